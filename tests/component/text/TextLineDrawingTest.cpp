// The open frame's lines drawn into a pane: the batches the characters go
// to the graphics library in, and the output record each character's style
// and the frame's writing mode give.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "TextCaretFixture.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciText.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 200;

class TextLineDrawingTest : public TextCaretTest {
 protected:
  void SetUp() override {
    TextCaretTest::SetUp();
    GciBitmapDescription d{kWidth, kHeight, 24, 0xFFFFFF, nullptr, 0};
    bitmap_ = GciCreateBitmap(nullptr, &d);
    ASSERT_NE(bitmap_, nullptr);
    ASSERT_TRUE(GciGetDC(bitmap_, &dc_));
    BwGciRecordTextCalls(true);
  }
  void TearDown() override {
    BwGciRecordTextCalls(false);
    GciFreeBitmap(bitmap_);
    TextCaretTest::TearDown();
  }
  static std::array<uint8_t, 20> Plain() { return textengine::Attributes(textengine::kSize); }
  const std::vector<BwGciTextCall>& Calls() const { return BwGciTextCalls(); }
  // The output record of one character drawn in writing mode direction.
  GciTextOutput OutputOf(const std::array<uint8_t, 20>& attrs, int direction) {
    BwGciRecordTextCalls(true);
    SetDirection(direction);
    LayEach(u"一", {attrs});
    editor->DrawLine(pane_.get(), dc_, 1, 0);
    EXPECT_EQ(Calls().size(), 1u);
    return Calls().empty() ? GciTextOutput{} : Calls()[0].output;
  }

  HGCI bitmap_ = nullptr;
  HDC dc_ = nullptr;
};

TEST_F(TextLineDrawingTest, ABatchFlushesAt100Entries) {
  // The 150 characters within the pane's 200 pixels.
  pane_->scale = 100;
  SetRect(0, 0, 30000, 10000);
  LayEach(std::u16string(150, u'一'), std::vector<std::array<uint8_t, 20>>(150, Plain()));
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].glyphs.size(), 100u);
  EXPECT_EQ(Calls()[1].glyphs.size(), 50u);
}

TEST_F(TextLineDrawingTest, EveryChangeOfTheOutputRecordFlushesTheBatch) {
  auto red = Plain();
  shared::PutU32LE(red.data() + textstore::kAttrColourAt, 0x0000FF);
  auto big = textengine::Attributes(2 * textengine::kSize);
  auto scaled = Plain();
  scaled[textstore::kAttrHScaleAt] = 1;
  auto turned = Plain();
  turned[textstore::kAttrRotationAt] = 9;
  LayEach(u"一一一一一一一一", {Plain(), Plain(), red, Plain(), big, scaled, turned, turned});
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  std::vector<size_t> counts;
  for (const BwGciTextCall& c : Calls()) counts.push_back(c.glyphs.size());
  EXPECT_EQ(counts, (std::vector<size_t>{2, 1, 1, 1, 1, 2}));
}

TEST_F(TextLineDrawingTest, RotationIsTheStyleTimes50PlusTheWritingModesTurn) {
  struct Case {
    int direction;
    uint8_t rotation;
    int expected;
  };
  for (const Case& c :
       {Case{1, 2, 100}, Case{3, 2, 1900}, Case{4, 2, 1000}, Case{5, 2, 2800}, Case{5, 70, 2600}}) {
    SCOPED_TRACE(c.direction);
    auto a = Plain();
    a[textstore::kAttrRotationAt] = c.rotation;
    EXPECT_EQ(OutputOf(a, c.direction).rotation, c.expected);
  }
}

TEST_F(TextLineDrawingTest, SlantAndScalesFollowTheStyleCodes) {
  struct Case {
    uint8_t italic;
    int slant;
  };
  for (const Case& c : {Case{0, 0}, Case{3, -200}, Case{9, 100}}) {
    auto a = Plain();
    a[textstore::kAttrItalicAt] = static_cast<uint8_t>(c.italic << 4);
    EXPECT_EQ(OutputOf(a, 1).slant, c.slant) << int{c.italic};
  }
  auto a = Plain();
  a[textstore::kAttrHScaleAt] = 1;   // 50 per cent
  a[textstore::kAttrVScaleAt] = 31;  // 200 per cent
  GciTextOutput out = OutputOf(a, 1);
  EXPECT_EQ(out.scaleX, 512);
  EXPECT_EQ(out.scaleY, 2048);
  a[textstore::kAttrVScaleAt] = 5;  // 70 per cent, to the nearest unit
  EXPECT_EQ(OutputOf(a, 1).scaleY, 717);
  out = OutputOf(a, 4);  // the turned mode swaps them
  EXPECT_EQ(out.scaleX, 717);
  EXPECT_EQ(out.scaleY, 512);
  a[textstore::kAttrRotationAt] = 18;  // a character turned by 90 degrees swaps them back
  out = OutputOf(a, 4);
  EXPECT_EQ(out.scaleX, 512);
  EXPECT_EQ(out.scaleY, 717);
}

TEST_F(TextLineDrawingTest, WhiteTextTakesTheBackgroundAndBlackOnBlackIsWhite) {
  auto white = Plain();
  shared::PutU32LE(white.data() + textstore::kAttrColourAt, 0xFFFFFF);
  pane_->background = 0x00FF00;
  EXPECT_EQ(OutputOf(white, 1).colour, 0x00FF00u);
  pane_->background = 0;
  EXPECT_EQ(OutputOf(Plain(), 1).colour, 0xFFFFFFu);
  pane_->background = 0xFFFFFF;
  EXPECT_EQ(OutputOf(Plain(), 1).colour, 0u);
}

struct Drawn {
  char16_t code;
  int x, y;
  bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> DrawnGlyphs(const std::vector<BwGciTextCall>& calls) {
  std::vector<Drawn> drawn;
  for (const BwGciTextCall& c : calls) {
    for (const auto& g : c.glyphs) {
      drawn.push_back(
          {static_cast<char16_t>(g.code), static_cast<int>(g.x), static_cast<int>(g.y)});
    }
  }
  return drawn;
}

// The members of an even-spacing group are drawn with the gaps its header
// keeps (21 after the first member, 20 after the second).
TEST_F(TextLineDrawingTest, AnEvenSpacingGroupsMembersAreDrawn) {
  std::u16string text = u"一";
  text += std::u16string{28, 8, 38, 0x8003, 20, 1 << 8 | 3, 8, 28};
  text += u"二三四";
  text += u"\x1D\x03\x1D";
  text += u"五";
  LayEach(text, std::vector<std::array<uint8_t, 20>>(text.size(), Plain()));
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  const std::vector<Drawn> drawn = DrawnGlyphs(Calls());
  std::u16string codes;
  std::vector<int> xs;
  for (const Drawn& d : drawn) {
    codes += d.code;
    xs.push_back(d.x);
  }
  EXPECT_EQ(codes, u"一二三四五");
  EXPECT_EQ(xs, (std::vector<int>{5, 15, 27, 39, 49}));
}

// A superscript group's parts are drawn from the group's cell, each across
// the line by its offset and standing on, centred on or hanging from it by
// its type: "一二" of type 7 at offset 0, "三" of type 4 at 50, "四五" of
// type 1 at 100; the line's reference lies 100 down.
TEST_F(TextLineDrawingTest, ASuperscriptGroupsPartsAreDrawnStacked) {
  std::u16string text = u"甲";
  text += std::u16string{28, 16, 39, 200, 100, 0, 0, 0, 0x0702, 50, 0x0401, 100, 0x0102, 5, 16, 28};
  text += u"一二三四五";
  text += u"\x1D\x05\x1D";
  text += u"乙";
  LayEach(text, std::vector<std::array<uint8_t, 20>>(text.size(), Plain()));
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  EXPECT_EQ(DrawnGlyphs(Calls()), (std::vector<Drawn>{{u'甲', 5, 10},
                                                      {u'一', 15, 5},
                                                      {u'二', 25, 5},
                                                      {u'三', 15, 15},
                                                      {u'四', 15, 25},
                                                      {u'五', 25, 25},
                                                      {u'乙', 35, 10}}));
  // A part of type 0 is not drawn.
  BwGciRecordTextCalls(true);
  text[1 + 10] = 0x0001;
  LayEach(text, std::vector<std::array<uint8_t, 20>>(text.size(), Plain()));
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  std::u16string codes;
  for (const Drawn& d : DrawnGlyphs(Calls())) codes += d.code;
  EXPECT_EQ(codes, u"甲一二四五乙");
}

// A paragraph end in the active pane is the edit-mark font's letter 'A'
// (character set 224) at the frame's character size, whatever its own,
// black on the pane's white, drawn alone at its cell's centre.
TEST_F(TextLineDrawingTest, AParagraphEndIsTheEditMarkFontsLetterAAtTheFramesSize) {
  document_.active = pane_.get();
  LayEach(u"一\r", {Plain(), textengine::Attributes(2 * textengine::kSize)});
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  std::vector<BwGciTextCall> marks;
  for (const BwGciTextCall& c : Calls()) {
    if (std::u16string_view(c.output.font.lfFaceName) == u"BrinEditMark") marks.push_back(c);
  }
  ASSERT_EQ(marks.size(), 1u);
  const BwGciTextCall& mark = marks[0];
  EXPECT_EQ(mark.output.font.lfCharSet, 224);
  EXPECT_EQ(mark.output.size, textengine::kSize / kPixel);
  EXPECT_EQ(mark.output.colour, 0x000000u);
  ASSERT_EQ(mark.glyphs.size(), 1u);
  EXPECT_EQ(mark.glyphs[0].code, u'A');
  const int32_t cellX = editor->Line(1).startX + editor->Slot(0).advance + editor->Slot(0).spacing;
  EXPECT_EQ(mark.glyphs[0].x, (cellX + editor->Slot(1).advance / 2) / kPixel);
}

TEST_F(TextLineDrawingTest, CharactersLandOnTheirCellsAndNothingIsDrawnWithUpdatingOff) {
  LayEach(u"一二", {Plain(), Plain()});
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  ASSERT_EQ(Calls().size(), 1u);
  const auto& glyphs = Calls()[0].glyphs;
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].x, 50 / 10);  // the cell's centre in client pixels
  EXPECT_EQ(glyphs[1].x, 150 / 10);
  EXPECT_EQ(Calls()[0].output.size, textengine::kSize / 10);
  BwGciRecordTextCalls(true);
  editor->DrawLine(pane_.get(), dc_, 1, 2);  // from the second character
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].glyphs.size(), 1u);
  BwGciRecordTextCalls(true);
  document_.updating = false;
  editor->DrawLine(pane_.get(), dc_, 1, 0);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(TextLineDrawingTest, AVerticalFramesFirstLineIsItsRightmostColumnReadTopToBottom) {
  SetDirection(0);
  SetRect(0, 0, 1000, 1000);
  LayEach(u"一二\r三四", std::vector<std::array<uint8_t, 20>>(5, Plain()));
  ASSERT_EQ(editor->LineCount(), 2);
  std::vector<GciGlyph> glyphs;
  for (int line : {1, 2}) {
    BwGciRecordTextCalls(true);
    editor->DrawLine(pane_.get(), dc_, line, 0);
    for (const BwGciTextCall& c : Calls())
      glyphs.insert(glyphs.end(), c.glyphs.begin(), c.glyphs.end());
  }
  ASSERT_EQ(glyphs.size(), 4u);
  // Within the frame, the first line at its right edge, each line downwards.
  EXPECT_EQ(glyphs[0].x, glyphs[1].x);
  EXPECT_LT(glyphs[0].y, glyphs[1].y);
  EXPECT_EQ(glyphs[2].x, glyphs[3].x);
  EXPECT_LT(glyphs[2].y, glyphs[3].y);
  EXPECT_GT(glyphs[0].x, glyphs[2].x);
  EXPECT_EQ(glyphs[0].y, glyphs[2].y);
  EXPECT_EQ(glyphs[0].x, 95);  // half a character in from the right
  EXPECT_EQ(glyphs[0].y, 5);
  EXPECT_EQ(Calls()[0].output.rotation, 0);
}

}  // namespace
