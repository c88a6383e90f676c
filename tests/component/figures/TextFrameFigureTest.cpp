// Text frames as figures: where their record lives, their turned corners
// and snap points, the grid of characters that fits them, their
// information and their activation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "figures/FigureObjectFactory.h"
#include "figures/MeasureLabelBuilder.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "figures/TextFrameFigure.h"
#include "shell/services/UnitConversions.h"
#include "shared/ByteOrder.h"

namespace {

using namespace figtest;

// Whether the frame's record lies inside the object itself.
bool HeldInline(CTextFrameFigure& frame) {
  const auto* object = reinterpret_cast<const uint8_t*>(&frame);
  const uint8_t* record = frame.GetRecord();
  return record >= object && record < object + sizeof(frame);
}

class TextFrameFigureTest : public testing::Test {
 protected:
  // A simple frame (a label record carrying its text and fonts) of the
  // rectangle, character size 100, gap factor 205 and line gap 20.
  std::unique_ptr<CFigureObject> Frame(FDMRECT rect, uint16_t rotation = 0, bool named = false) {
    CMeasureLabelBuilder builder(&document_);
    EXPECT_EQ(builder.SetJapaneseFont(u"ＭＳ 明朝,標準"), 1);
    EXPECT_EQ(builder.SetLatinFont(u"ＭＳ ゴシック,標準"), 1);
    builder.CharStyle().charSize = 100;
    builder.CharStyle().charSpacing = 205;
    shared::PutU16LE(builder.Head().data() + 48, 20);
    shared::PutU16LE(builder.Head().data() + 36, 2 | (named ? 0x8000 : 0));
    const char16_t name[] = u"見出し";
    for (size_t i = 0; named && i < 3; ++i) shared::PutU16LE(&builder.FrameName()[2 * i], name[i]);
    std::vector<uint8_t> r(6500);
    EXPECT_EQ(builder.BuildLabelRecord("12.5", 0, 0, r.data(), 6500), 1);
    const int32_t sides[] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 8 + 4 * i, sides[i]);
    shared::PutU16LE(r.data() + 38, rotation);
    auto frame = CreateFigureObjectFromRecord(&document_, r.data());
    EXPECT_NE(frame, nullptr);
    return frame;
  }

  TestFigureDocument document_;
};

TEST_F(TextFrameFigureTest, RecordsAbove6500BytesLiveInTheirOwnBlock) {
  CTextFrameFigure frame;
  EXPECT_EQ(figures::RecordKindOf(frame.GetRecord()), shared::FigureKind::LargeTextFrame);
  EXPECT_TRUE(HeldInline(frame));
  frame.GetRecord()[6499] = 9;
  ASSERT_TRUE(frame.ReserveRecord(6501, 1));
  EXPECT_FALSE(HeldInline(frame));
  // The record moves along into the block, and back.
  EXPECT_EQ(figures::RecordKindOf(frame.GetRecord()), shared::FigureKind::LargeTextFrame);
  EXPECT_EQ(frame.GetRecord()[6499], 9);
  frame.GetRecord()[6500] = 7;  // the whole block is the record's
  ASSERT_TRUE(frame.ReserveRecord(6500, 1));
  EXPECT_TRUE(HeldInline(frame));
  EXPECT_EQ(frame.GetRecord()[6499], 9);
  EXPECT_FALSE(frame.ReserveRecord(-1, 1));
}

TEST_F(TextFrameFigureTest, HandlesAreTheCornersTurnedAboutTheCentre) {
  const FDMRECT rect{0, 0, 1000, 600};
  const FDMPOINT square[] = {{0, 0}, {1000, 0}, {1000, 600}, {0, 600}};
  for (uint16_t rotation : {0, 90, 30}) {
    SCOPED_TRACE(rotation);
    auto frame = Frame(rect, rotation);
    FDMPOINT* points = nullptr;
    int16_t count = 0;
    ASSERT_TRUE(frame->GetHandlePoints(&points, &count));
    ASSERT_EQ(count, 4);
    const double a = rotation * std::acos(-1.0) / 180;
    for (int i = 0; i < 4; ++i) {
      const double dx = square[i].x - 500.0, dy = square[i].y - 300.0;
      const double x = 500 + dx * std::cos(a) - dy * std::sin(a);
      const double y = 300 + dx * std::sin(a) + dy * std::cos(a);
      if (rotation == 0) {
        EXPECT_EQ(points[i].x, square[i].x) << i;
        EXPECT_EQ(points[i].y, square[i].y) << i;
      } else {
        EXPECT_NEAR(points[i].x, x, 1.0) << i;
        EXPECT_NEAR(points[i].y, y, 1.0) << i;
      }
    }
    FDMPOINT* edit = nullptr;
    ASSERT_TRUE(frame->GetEditPoints(&edit, &count));
    EXPECT_EQ(edit[1].x, points[1].x);
  }
}

TEST_F(TextFrameFigureTest, SnapPointsFollowTheTurnedCorners) {
  // Turned by 90 degrees the frame stands from (200, -200) to (800, 800).
  auto frame = Frame({0, 0, 1000, 600}, 90);
  FDMPOINT out{};
  ASSERT_TRUE(frame->GetNearestEndPoint(&out, {790, -150}));
  EXPECT_EQ(out.x, 800);
  EXPECT_EQ(out.y, -200);
  ASSERT_TRUE(frame->GetMidPoint(&out, {850, 250}));
  EXPECT_EQ(out.x, 800);
  EXPECT_EQ(out.y, 300);
  ASSERT_TRUE(frame->GetNearestPoint(&out, {850, 250}));
  EXPECT_EQ(out.x, 800);
  EXPECT_EQ(out.y, 250);
  // Beyond the side's end the nearest corner answers.
  ASSERT_TRUE(frame->GetNearestPoint(&out, {830, 900}));
  EXPECT_EQ(out.x, 800);
  EXPECT_EQ(out.y, 800);
  // The foot of a point off the frame on the side nearest to the other.
  ASSERT_TRUE(frame->GetPerpendicularFoot(&out, {850, 250}, {2000, 400}, 0));
  EXPECT_EQ(out.x, 800);
  EXPECT_EQ(out.y, 400);
  EXPECT_FALSE(frame->GetPerpendicularFoot(&out, {850, 250}, {2000, 1400}, 1));
}

TEST_F(TextFrameFigureTest, GridOfASimpleFrame) {
  auto frame = Frame({0, 0, 1000, 600});
  int32_t columns = 0, lines = 0;
  ASSERT_TRUE(static_cast<CTextFrameFigure*>(frame.get())->GetFrameGrid(&columns, &lines));
  EXPECT_EQ(columns, 8);
  EXPECT_EQ(lines, 5);
  CShapeInfo info;
  ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_columnCount, 8);
  EXPECT_EQ(info.m_lineCount, 5);
}

// The grid from a normal frame's own fields, and with a negative gap.
TEST_F(TextFrameFigureTest, GridOfNormalFramesAndNegativeGaps) {
  struct Case {
    bool simple;
    int16_t factor;
    int32_t columns;
  } cases[] = {
      {false, 205, 8},    // gap 20: 1020 / 120
      {true, -205, 12},   // gap -20: 1001 / 80
      {false, -1024, 0},  // gap -100: no pitch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    auto frame = Frame({0, 0, 1000, 600});
    uint8_t* r = frame->GetRecord();
    if (!c.simple) {
      shared::PutI16LE(r + 32, 1);
      shared::PutU16LE(r + 52, 100);
      shared::PutI16LE(r + 50, c.factor);
      shared::PutU16LE(r + 56, 0);
    } else {
      shared::PutI16LE(r + 58, c.factor);
    }
    int32_t columns = -1, lines = -1;
    const bool grid = static_cast<CTextFrameFigure*>(frame.get())->GetFrameGrid(&columns, &lines);
    EXPECT_EQ(grid, c.columns != 0);
    if (grid) {
      EXPECT_EQ(columns, c.columns);
      EXPECT_EQ(lines, 5);
    }
  }
}

TEST_F(TextFrameFigureTest, InformationOfALabel) {
  auto frame = Frame({0, 0, 1000, 600}, 90, true);
  CShapeInfo info;
  ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_shapeType, 9);
  EXPECT_EQ(info.ShapeTypeString(), u"簡易文字枠");
  EXPECT_EQ(info.m_charactersCount, 4);
  EXPECT_EQ(info.m_charSize, InternalToTenthPoint(100) * 0.1);
  EXPECT_EQ(info.m_fontSize, info.m_charSize);
  EXPECT_EQ(info.m_lineSpacing, InternalToTenthPoint(20) * 0.1);
  EXPECT_EQ(info.m_charSpacing, 20);
  EXPECT_EQ(info.m_textFrameAngle, 270);
  EXPECT_EQ(info.m_textFrameTransparent, 0);
  EXPECT_EQ(std::u16string(info.m_textFrameName), u"見出し");
  // Japanese and kana from the first entry, Latin and numerals the second.
  EXPECT_EQ(std::u16string(info.m_kanjiFont), u"ＭＳ 明朝");
  EXPECT_EQ(std::u16string(info.m_kanaFont), u"ＭＳ 明朝");
  EXPECT_EQ(std::u16string(info.m_alphabetFont), u"ＭＳ ゴシック");
  EXPECT_EQ(std::u16string(info.m_numericFont), u"ＭＳ ゴシック");
}

// A named frame whose name cannot be read (its data in a text block the
// document does not give) leaves its name and fonts as they were.
TEST_F(TextFrameFigureTest, UnreadableNameStopsBeforeTheFonts) {
  auto frame = Frame({0, 0, 1000, 600}, 0, true);
  shared::PutU32LE(frame->GetRecord() + 26, 0);
  CShapeInfo info;
  info.m_kanjiFont[0] = u'x';
  info.m_textFrameName[0] = u'y';
  ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_charactersCount, 4);
  EXPECT_EQ(std::u16string(info.m_kanjiFont), u"x");
  EXPECT_EQ(std::u16string(info.m_textFrameName), u"y");
}

TEST_F(TextFrameFigureTest, ApplyInfoMovesTheCornerAndSetsTransparency) {
  auto frame = Frame({400, 400, 1400, 1000});
  CShapeInfo snapshot;
  ASSERT_EQ(frame->FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
  ASSERT_EQ(frame->FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
  document_.shapeInfo.m_left += 1.0;  // 40 units
  document_.shapeInfo.m_width *= 2;   // not applied to a text frame
  document_.shapeInfo.m_textFrameTransparent = 1;
  ASSERT_TRUE(frame->ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadI32LE(frame->GetRecord() + 8), 440);
  EXPECT_EQ(shared::ReadI32LE(frame->GetRecord() + 16), 1440);
  EXPECT_EQ(shared::ReadU16LE(frame->GetRecord() + 24), 0x8000);
  document_.shapeInfo.m_textFrameTransparent = 0;
  ASSERT_TRUE(frame->ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadU16LE(frame->GetRecord() + 24), 0);
}

TEST_F(TextFrameFigureTest, ActivatingPostsTheEditTextCommand) {
  auto frame = Frame({0, 0, 1000, 600});
  frame->Activate();
  ASSERT_EQ(document_.viewCommands.size(), 1u);
  EXPECT_EQ(document_.viewCommands[0], 32785);
}

}  // namespace
