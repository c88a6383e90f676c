// Text frames turned into outline figures by command 5751 over the
// selected frames: the glyphs' contours as Bezier curves joined in fills,
// the frame deleted, one undo group per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "TextFrameMaker.h"
#include "UndoFixture.h"
#include "bwtex/TexGlyphOutline.h"
#include "edit/UndoList.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "interaction/TextEditMode.h"
#include "shared/ByteOrder.h"

namespace {

using textmaker::FrameRecipe;
using undotest::Bytes;

constexpr int kBezierKind = 9;
constexpr int kFillKind = 10;
// A character the frame's fonts have no glyph for: its frame cannot be
// converted.
constexpr char16_t kNoGlyph = 0xE000;

class TextOutlinesTest : public undotest::UndoViewTest {
 protected:
  int AddFrame(const FrameRecipe& recipe) { return textmaker::AddFrame(doc, page, recipe); }
  static int Kind(const Bytes& record) { return shared::ReadU16LE(record.data() + 2) & 0x1F; }
  int Convert(std::initializer_list<int> frames) {
    SelectCurrent(frames);
    return doc->ExecuteEditCommandNumber(5751);
  }
};

// The curves of a fill, each checked to be a closed Bezier record whose
// anchors lie in the box.
void ExpectClosedCurvesWithin(const Bytes& fill, const FDMRECT& box, int curves) {
  ASSERT_EQ(shared::ReadU16LE(fill.data() + figures::kFillOutlineCountAt), curves);
  for (int i = 0; i < curves; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* curve = FillOutlineAt(fill.data(), i);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(shared::ReadU16LE(curve + 2) & 0x1F, kBezierKind);
    const uint16_t style = shared::ReadU16LE(curve + figures::kStyleAt);
    EXPECT_TRUE(style & figures::kBezierClosed);
    EXPECT_EQ(style & figures::kStyleLineMask, 8);
    const int anchors = shared::ReadU16LE(curve + figures::kCountAt);
    ASSERT_GE(anchors, 2);
    EXPECT_EQ(shared::ReadU16LE(curve + figures::kLengthAt), 24 * anchors + 2);
    const FDMPOINT first = figures::ReadRecordPoint(curve + figures::kListPointsAt);
    const FDMPOINT last = figures::ReadRecordPoint(curve + figures::kListPointsAt + 8 * (anchors - 1));
    EXPECT_EQ(first.x, last.x);
    EXPECT_EQ(first.y, last.y);
    for (int a = 0; a < anchors; ++a) {
      const FDMPOINT p = figures::ReadRecordPoint(curve + figures::kListPointsAt + 8 * a);
      EXPECT_GE(p.x, box.left);
      EXPECT_LE(p.x, box.right);
      EXPECT_GE(p.y, box.top);
      EXPECT_LE(p.y, box.bottom);
    }
  }
}

// The box of the anchors of a fill's curves.
FDMRECT AnchorBox(const Bytes& fill) {
  FDMRECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < shared::ReadU16LE(fill.data() + figures::kFillOutlineCountAt); ++i) {
    const uint8_t* curve = FillOutlineAt(fill.data(), i);
    for (int a = 0; a < shared::ReadU16LE(curve + figures::kCountAt); ++a) {
      const FDMPOINT p = figures::ReadRecordPoint(curve + figures::kListPointsAt + 8 * a);
      box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
             std::max(box.bottom, p.y)};
    }
  }
  return box;
}

}  // namespace

TEST_F(TextOutlinesTest, AnOBecomesOneFillOfTwoContoursInsideTheFrameAndTheFrameGoes) {
  const int frame = AddFrame({u"O"});
  const int before = doc->GetFigureCount(page);
  EXPECT_EQ(Convert({frame}), 1);
  const std::vector<Bytes> records = PageRecords(page);
  ASSERT_EQ(static_cast<int>(records.size()), before);  // the frame out, the fill in
  const Bytes& fill = records.back();
  ASSERT_EQ(Kind(fill), kFillKind);
  // The first character's cell lies at the frame's top left corner.
  const FDMRECT cell{textmaker::kFrameLeft, textmaker::kFrameTop,
                     textmaker::kFrameLeft + textmaker::Size(textmaker::kSizeTenths),
                     textmaker::kFrameTop + textmaker::Size(textmaker::kSizeTenths)};
  ExpectClosedCurvesWithin(fill, cell, 2);
  for (const Bytes& r : records) EXPECT_NE(Kind(r), 22);
  // The new figures are what the working selection holds.
  EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kWorkingSlot), 1);
}

TEST_F(TextOutlinesTest, EachCharacterIsAFillInWritingOrderAndSpacesMakeNothing) {
  const int frame = AddFrame({u"I O"});
  const int before = doc->GetFigureCount(page);
  EXPECT_EQ(Convert({frame}), 1);
  const std::vector<Bytes> records = PageRecords(page);
  ASSERT_EQ(static_cast<int>(records.size()), before + 1);
  const Bytes& i = records[records.size() - 2];
  const Bytes& o = records.back();
  ASSERT_EQ(Kind(i), kFillKind);
  ASSERT_EQ(Kind(o), kFillKind);
  EXPECT_EQ(shared::ReadU16LE(i.data() + figures::kFillOutlineCountAt), 1);
  EXPECT_EQ(shared::ReadU16LE(o.data() + figures::kFillOutlineCountAt), 2);
  // The "O" stands to the right of the "I", past the space's cell.
  EXPECT_GT(AnchorBox(o).left - AnchorBox(i).right, textmaker::Size(textmaker::kSizeTenths) / 4);
  // Each fill keeps the box of its curves.
  for (const Bytes* fill : {&i, &o}) {
    const FDMRECT anchors = AnchorBox(*fill);
    EXPECT_LE(shared::ReadI32LE(fill->data() + figures::kFillBoundsAt), anchors.left);
    EXPECT_LE(shared::ReadI32LE(fill->data() + figures::kFillBoundsAt + 4), anchors.top);
    EXPECT_GE(shared::ReadI32LE(fill->data() + figures::kFillBoundsAt + 8), anchors.right);
    EXPECT_GE(shared::ReadI32LE(fill->data() + figures::kFillBoundsAt + 12), anchors.bottom);
  }
}

// The members of an even-spacing group are characters like any other; its
// header and trailer make nothing.
TEST_F(TextOutlinesTest, AnEvenSpacingGroupsMembersBecomeFills) {
  std::u16string text = u"I";
  text += std::u16string{28, 8, 38, 0x8003, 0, 2, 8, 28};
  text += u"OI";
  text += u"\x1D\x02\x1D";
  const int frame = AddFrame({text});
  const int before = doc->GetFigureCount(page);
  EXPECT_EQ(Convert({frame}), 1);
  const std::vector<Bytes> records = PageRecords(page);
  ASSERT_EQ(static_cast<int>(records.size()), before + 2);
  std::vector<int> contours;
  for (size_t k = records.size() - 3; k < records.size(); ++k) {
    ASSERT_EQ(Kind(records[k]), kFillKind);
    contours.push_back(shared::ReadU16LE(records[k].data() + figures::kFillOutlineCountAt));
  }
  EXPECT_EQ(contours, (std::vector<int>{1, 2, 1}));
}

// A superscript group's parts become fills where the pane draws them: an
// "O" of type 7 standing on the line's reference above an "O" of type 1
// hanging from it, both at the group's place.
TEST_F(TextOutlinesTest, ASuperscriptGroupsStackedPartsBecomeFills) {
  const auto size = static_cast<char16_t>(textmaker::Size(textmaker::kSizeTenths));
  std::u16string text = u"I";
  text += std::u16string{28, 16, 39, size, size, 0, 0, 0, 0x0701, 0, 0x0101, 0, 0, 2, 16, 28};
  text += u"OO";
  text += u"\x1D\x02\x1D";
  const int frame = AddFrame({text});
  const int before = doc->GetFigureCount(page);
  EXPECT_EQ(Convert({frame}), 1);
  const std::vector<Bytes> records = PageRecords(page);
  ASSERT_EQ(static_cast<int>(records.size()), before + 2);
  const Bytes& upper = records[records.size() - 2];
  const Bytes& lower = records.back();
  ASSERT_EQ(Kind(upper), kFillKind);
  ASSERT_EQ(Kind(lower), kFillKind);
  const FDMRECT up = AnchorBox(upper);
  const FDMRECT down = AnchorBox(lower);
  EXPECT_EQ(up.left, down.left);
  EXPECT_EQ(up.right, down.right);
  EXPECT_LT(up.bottom, down.top);
  EXPECT_GT(up.left, AnchorBox(records[records.size() - 3]).right);
}

TEST_F(TextOutlinesTest, AFrameOfParagraphEndsOnlyMakesNothingAndIsStillDeleted) {
  const int frame = AddFrame({u"\r\r"});
  std::vector<Bytes> others = PageRecords(page);
  others.erase(others.begin() + frame);
  EXPECT_EQ(Convert({frame}), 1);
  EXPECT_EQ(PageRecords(page), others);
}

TEST_F(TextOutlinesTest, AFailedFrameIsRolledBackWhileTheOthersConvertEachInItsOwnUndoGroup) {
  std::vector<TexContour> contours;
  const auto mincho = textmaker::Face(u"ＭＳ 明朝,標準");
  ASSERT_EQ(TexGetGlyphOutline(mincho.data(), kNoGlyph, 1024, &contours), 0);

  const int a = AddFrame({u"O"});
  const int b = AddFrame({std::u16string(u"O") + kNoGlyph, 0, 0, 1, textmaker::kSizeTenths, true,
                          -4000, -16000});
  const int c = AddFrame({u"O", 0, 0, 1, textmaker::kSizeTenths, true, -4000, -9000});
  const std::vector<Bytes> start = PageRecords(page);
  EXPECT_EQ(Convert({a, b, c}), 1);
  const std::vector<Bytes> after = PageRecords(page);
  // a and c went, b stayed as it was, two fills came.
  ASSERT_EQ(after.size(), start.size());
  EXPECT_EQ(after[static_cast<size_t>(a)], start[static_cast<size_t>(b)]);
  EXPECT_EQ(Kind(after[after.size() - 1]), kFillKind);
  EXPECT_EQ(Kind(after[after.size() - 2]), kFillKind);

  // The frames go from the last: one undo gives a back (c stays
  // converted), a second gives the start.
  Manager()->Undo(0);
  const std::vector<Bytes> once = PageRecords(page);
  ASSERT_EQ(once.size(), start.size());
  EXPECT_EQ(once[static_cast<size_t>(a)], start[static_cast<size_t>(a)]);
  EXPECT_EQ(Kind(once.back()), kFillKind);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), start);
}

TEST_F(TextOutlinesTest, WithoutASelectionTheCommandRaisesNothingSelected) {
  AddFrame({u"O"});
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  const std::vector<Bytes> start = PageRecords(page);
  EXPECT_EQ(seltest::RaisedCode([&] { doc->ExecuteEditCommandNumber(5751); }), 0x2020B21u);
  EXPECT_EQ(PageRecords(page), start);
}

// A turned frame's outlines turn with it about the frame's centre: the
// centre of the 'O' of a frame turned by a quarter or a half lies where the
// unturned one's centre goes by that turn.
TEST_F(TextOutlinesTest, TheOutlinesTurnWithTheFrameAboutItsCentre) {
  auto centreOf = [&](int rotation) {
    const int frame = AddFrame({u"O", rotation});
    EXPECT_EQ(Convert({frame}), 1);
    const FDMRECT box = AnchorBox(PageRecords(page).back());
    return FDMPOINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  };
  const FDMPOINT straight = centreOf(0);
  const double cx = textmaker::kFrameLeft + textmaker::kFrameWidth / 2.0;
  const double cy = textmaker::kFrameTop + textmaker::kFrameHeight / 2.0;
  const double dx = straight.x - cx;
  const double dy = straight.y - cy;
  struct Case {
    int rotation;
    double x, y;
  };
  for (const Case& c : {Case{90, cx - dy, cy + dx}, Case{180, cx - dx, cy - dy}}) {
    SCOPED_TRACE(c.rotation);
    const FDMPOINT turned = centreOf(c.rotation);
    EXPECT_NEAR(turned.x, c.x, 2);
    EXPECT_NEAR(turned.y, c.y, 2);
  }
}
