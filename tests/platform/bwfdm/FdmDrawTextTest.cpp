// Text frames: where their characters land, their colours, backgrounds,
// decorations and rotation, and their text read from either place.
#include <gtest/gtest.h>

#include <cstdint>

#include "FrameRecords.h"
#include "ViewTestSupport.h"
#include "bwfdm/FdmStore.h"

namespace fdmviewtest {

namespace drawtext {

using namespace fdmframetest;

constexpr COLORREF kBase = 0x80FF80;
constexpr COLORREF kBrown = 0x204080;
// 10.5 points in document units.
const int kSize = TenthPointsToUnits(105);

class FdmDrawText : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    MakeSurface(300, 160);
    Place(-100, -100, 2000);
  }
  static Attributes Ink(COLORREF colour) {
    Attributes a;
    a.size = kSize;
    a.colour = colour;
    return a;
  }
  RECT Device(FDMRECT r) {
    return RECT{FdmMapX(store_, view_, r.left), FdmMapY(store_, view_, r.top),
                FdmMapX(store_, view_, r.right), FdmMapY(store_, view_, r.bottom)};
  }
  static bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }
  Rec BlueSquare(FDMRECT r) {
    FillSetup fill;
    fill.colour = kBlue;
    return Refreshed(Fill({Unframed(Square(r.left, r.top, r.right, r.bottom))}, fill));
  }
};

// A measure-line label: "12.5" at 10.5 points with 20 % spacing in a frame
// one line high.
TEST_F(FdmDrawText, ASelfContainedFrameKeepsItsCharactersInsideIt) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 800, kSize};
  setup.frameSpacing = 205;
  Rec label = SimpleTextFrame(setup, u"12.5", Ink(kBlack));
  // A label of n characters without a name is 418 + 2n bytes long, its own
  // text inside it.
  ASSERT_EQ(label.bytes.size(), 418u + 2 * 4);
  ASSERT_EQ(label.ReadU16LE(4), 418 + 2 * 4);
  ASSERT_EQ(Draw(label), 1);
  RECT ink = surface_->BoundsOf(kBlack);
  EXPECT_TRUE(Inside(ink, Device(setup.rect)));
  // Four characters of half a size and their spacing reach about 341 units.
  EXPECT_GT(surface_->Count(kBlack), 150);
  EXPECT_GT(ink.right, FdmMapX(store_, view_, 250));
  EXPECT_LT(ink.right, FdmMapX(store_, view_, 360));
  // Every other pixel is the opaque frame's white or the page's.
  EXPECT_EQ(surface_->Count(kBlack) + surface_->Count(kWhite), 300 * 160);
}

TEST_F(FdmDrawText, WhiteCharactersTakeTheBaseColourAndBlackOnesOnBlackTurnWhite) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 1200, 400};
  setup.transparent = true;
  MakeSurface(300, 160, kBlack);
  ASSERT_EQ(FdmSetViewBackground(store_, view_, kBase), 1);
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"文字", Ink(kWhite))), 1);
  EXPECT_GT(surface_->Count(kBase), 100);
  EXPECT_EQ(surface_->Count(kWhite), 0);

  MakeSurface(300, 160, kBlack);
  ASSERT_EQ(FdmSetViewBackground(store_, view_, kBlack), 1);
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"文字", Ink(kBlack))), 1);
  EXPECT_GT(surface_->Count(kWhite), 100);
}

TEST_F(FdmDrawText, AnOpaqueFrameHidesWhatLiesBelowAndATransparentOneDoesNot) {
  FDMRECT square{100, 50, 900, 350};
  TextFrameSetup setup;
  setup.rect = {0, 0, 1200, 400};
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    MakeSurface(300, 160);
    setup.transparent = transparent;
    ASSERT_EQ(Draw(BlueSquare(square)), 1);
    int blue = surface_->Count(kBlue);
    ASSERT_GT(blue, 0);
    ASSERT_EQ(Draw(SimpleTextFrame(setup, u"ab", Ink(kRed))), 1);
    EXPECT_GT(surface_->Count(kRed), 0);
    if (transparent) {
      // Only the characters cover the square.
      EXPECT_GE(surface_->Count(kBlue) + surface_->Count(kRed), blue);
      EXPECT_LT(surface_->Count(kBlue), blue);
    } else {
      EXPECT_EQ(surface_->Count(kBlue), 0);
    }
  }
}

// Underline kind 1: style 1, a pen of 9 units, its lower edge h/32 below
// the characters' cells (h their height, the cells standing on the line at
// the frame's top plus h).
TEST_F(FdmDrawText, UnderlineKind1LiesH32BelowTheCharacters) {
  MakeSurface(400, 300);
  Place(-100, -100, 6000);
  TextFrameSetup setup;
  setup.rect = {0, 0, 600, 300};
  setup.transparent = true;
  Attributes a = Ink(kBlack);
  a.underline = 1;
  a.decoration = kRed;
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"ab", a)), 1);
  RECT line = surface_->BoundsOf(kRed);
  ASSERT_GT(line.bottom, line.top);
  double pen = 9, below = kSize + kSize / 32.0;
  EXPECT_NEAR(line.bottom, FdmMapY(store_, view_, int(below + 0.5)), 1);
  EXPECT_NEAR(line.bottom - line.top, FdmDocToDeviceLengthY(store_, view_, int(pen)), 1);
  EXPECT_EQ(line.left, FdmMapX(store_, view_, 0));
  // Under both characters: two half-width advances of the Gothic face.
  EXPECT_NEAR(line.right, FdmMapX(store_, view_, kSize), 1);
  // The characters themselves stand above it.
  EXPECT_LE(surface_->BoundsOf(kBlack).bottom, line.top);
}

// Rotation 90 turns the text a quarter turn clockwise about the frame's
// centre: a row of strokes becomes a column, its middle turned with it.
TEST_F(FdmDrawText, Rotation90TurnsTheTextAboutTheFramesCentre) {
  MakeSurface(300, 300);
  Place(-500, -500, 2000);
  TextFrameSetup setup;
  setup.rect = {0, 0, 900, 300};
  setup.transparent = true;
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"一一一", Ink(kBlack))), 1);
  RECT flat = surface_->BoundsOf(kBlack);
  MakeSurface(300, 300);
  setup.rotation = 90;
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"一一一", Ink(kBlack))), 1);
  RECT turned = surface_->BoundsOf(kBlack);
  EXPECT_GT(flat.right - flat.left, 3 * (flat.bottom - flat.top));
  EXPECT_GT(turned.bottom - turned.top, 3 * (turned.right - turned.left));
  EXPECT_NEAR(turned.bottom - turned.top, flat.right - flat.left, 2);
  double cx = FdmMapX(store_, view_, 450), cy = FdmMapY(store_, view_, 150);
  double fx = (flat.left + flat.right) / 2.0 - cx, fy = (flat.top + flat.bottom) / 2.0 - cy;
  EXPECT_NEAR((turned.left + turned.right) / 2.0 - cx, -fy, 2);
  EXPECT_NEAR((turned.top + turned.bottom) / 2.0 - cy, fx, 2);
}

TEST_F(FdmDrawText, ReversedCharactersStandInABoxOfTheirColourInTheBaseColour) {
  MakeSurface(300, 160, kBrown);
  TextFrameSetup setup;
  setup.rect = {0, 0, 1200, 400};
  setup.transparent = true;
  Attributes a = Ink(kRed);
  a.reverse = true;
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"文字", a)), 1);
  RECT box = surface_->BoundsOf(kRed), glyphs = surface_->BoundsOf(kWhite);
  EXPECT_GT(surface_->Count(kRed), 0);
  EXPECT_GT(surface_->Count(kWhite), 0);
  EXPECT_TRUE(Inside(glyphs, box));
}

// A simple frame lays each paragraph out as a line of its own, the next
// line a pitch (the line spacing and the size) further: below in
// horizontal writing, to the left in vertical writing, whose lines run
// down from the frame's right edge.
TEST_F(FdmDrawText, ParagraphsOfASimpleFrameAreLinesAPitchApart) {
  MakeSurface(300, 300);
  Place(-100, -100, 1000);
  TextFrameSetup setup;
  setup.rect = {0, 0, 2000, 2000};
  setup.lineSpacing = 100;
  setup.transparent = true;
  Attributes first = Ink(kBlack);
  Rec horizontal = SimpleTextFrame(setup, u"一一\r一一", first);
  ASSERT_EQ(Draw(horizontal), 1);
  RECT both = surface_->BoundsOf(kBlack);
  MakeSurface(300, 300);
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"一一", first)), 1);
  RECT one = surface_->BoundsOf(kBlack);
  EXPECT_EQ(both.left, one.left);
  EXPECT_EQ(both.right, one.right);
  EXPECT_NEAR(both.bottom - one.bottom, FdmDocToDeviceLengthY(store_, view_, kSize + 100), 1);

  MakeSurface(300, 300);
  setup.composition = 0x0100;  // vertical
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"一\r一", first)), 1);
  RECT columns = surface_->BoundsOf(kBlack);
  EXPECT_LE(columns.right, FdmMapX(store_, view_, 2000));
  EXPECT_GT(columns.right, FdmMapX(store_, view_, 2000 - kSize));
  EXPECT_NEAR(columns.right - columns.left,
              FdmDocToDeviceLengthX(store_, view_, kSize + 100) + (one.right - one.left) / 2, 2);
}

// Spaces and tabs of a simple frame take the frame's Japanese font, as
// typed ones do: a space between two full-width characters is as wide
// whatever the Latin font.
TEST_F(FdmDrawText, SpacesOfASimpleFrameTakeItsJapaneseFont) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 1200, 400};
  setup.transparent = true;
  std::vector<RECT> drawn;
  for (const char16_t* latin : {u"ＭＳ 明朝", u"Times New Roman"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(latin)));
    setup.latin = Font{1, latin};
    MakeSurface(300, 160);
    ASSERT_EQ(Draw(SimpleTextFrame(setup, u"一 一", Ink(kBlack))), 1);
    drawn.push_back(surface_->BoundsOf(kBlack));
  }
  EXPECT_EQ(drawn[0].left, drawn[1].left);
  EXPECT_EQ(drawn[0].right, drawn[1].right);
}

// Two lines of a full frame: the second stands at its stored offset.
FullText TwoLines() {
  FullText t;
  t.units = u"\rAB\rCD\r\r";
  Attributes black, red;
  black.size = red.size = kSize;
  red.colour = kRed;
  t.attributes = {black, black, black, black, red, red, red, red};
  t.fonts = std::vector<int16_t>(t.units.size(), 1);
  t.table = {Font{0, u"ＭＳ 明朝"}, Font{1, u"ＭＳ ゴシック"}};
  t.lines = {
      {0}, {1, 0, 0, 1000, kSize, kSize, kSize}, {4, 300, 100, 1000, kSize, kSize, kSize}, {7}};
  return t;
}

TEST_F(FdmDrawText, FullFramesDrawTheirStoredLinesFromTheRecordOrTheTextBlock) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 1000, 600};
  FullText text = TwoLines();
  ASSERT_EQ(Draw(FullTextFrame(setup, text, true)), 1);
  RECT first = surface_->BoundsOf(kBlack), second = surface_->BoundsOf(kRed);
  EXPECT_GE(first.top, FdmMapY(store_, view_, 0));
  EXPECT_LE(first.bottom, FdmMapY(store_, view_, kSize) + 1);
  EXPECT_GE(second.top, FdmMapY(store_, view_, 300));
  EXPECT_LE(second.bottom, FdmMapY(store_, view_, 300 + kSize) + 1);
  EXPECT_GE(second.left, FdmMapX(store_, view_, 100));
  std::vector<COLORREF> inRecord = surface_->Pixels();

  // The same text in the page set's text block, a kind-20 frame naming it.
  MakeSurface(300, 160);
  uint32_t at = AppendTextArea(set_, text);
  ASSERT_EQ(Draw(FullTextFrame(setup, text, false, at)), 1);
  EXPECT_TRUE(surface_->Pixels() == inRecord);
}

// A superscript group's parts stand at the group's place, each across the
// line by its stored offset and type: "二" of type 7 on the line's
// reference, "三" of type 4 centred half a size below it, "四" of type 1
// hanging a size below it; "五" follows the group's stored width (two
// sizes).
TEST_F(FdmDrawText, ASuperscriptGroupsPartsStandStackedAtItsPlace) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 2000, 1000};
  setup.transparent = true;
  const auto s = static_cast<char16_t>(kSize);
  FullText t;
  t.units = u"\r一";
  t.units += std::u16string{28,     16,     39, static_cast<char16_t>(2 * s), s, 0, 0, 0, 0x0701,
                            static_cast<char16_t>(s / 2), 0x0401, s, 0x0101, 3, 16, 28};
  t.units += u"二三四\x1D\x03\x1D五\r\r";
  t.attributes = std::vector<Attributes>(t.units.size(), Ink(kBlack));
  t.attributes[18] = Ink(kRed);
  t.attributes[19] = Ink(kGreen);
  t.attributes[20] = Ink(kBlue);
  t.attributes[24] = Ink(kBrown);
  t.fonts = std::vector<int16_t>(t.units.size(), 0);
  t.table = {Font{0, u"ＭＳ 明朝"}, Font{1, u"ＭＳ ゴシック"}};
  const int end = static_cast<int>(t.units.size()) - 1;
  t.lines = {{0}, {1, 0, 0, 2000, kSize, 3 * kSize, 3 * kSize, 4 * kSize}, {end}};
  ASSERT_EQ(Draw(FullTextFrame(setup, t, true)), 1);
  struct Case {
    COLORREF colour;
    int left, top;  // the cell's corner in sizes
  } cases[] = {{kRed, 1, 0}, {kGreen, 1, 1}, {kBlue, 1, 2}, {kBrown, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    const RECT ink = surface_->BoundsOf(c.colour);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_TRUE(Inside(ink, Device({c.left * kSize, c.top * kSize, (c.left + 1) * kSize + 1,
                                    (c.top + 1) * kSize + 1})));
  }
}

// A damaged record whose third line starts back at the first line's
// characters draws them once: the third line holds only what no earlier
// line drew.
TEST_F(FdmDrawText, ALineRecordThatGoesBackDrawsNoCharacterTwice) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 1000, 600};
  setup.transparent = true;
  FullText text = TwoLines();
  text.lines.insert(text.lines.end() - 1, StoredLineRecord{1, 450, 0, 1000, kSize, kSize, kSize});
  ASSERT_EQ(Draw(FullTextFrame(setup, text, true)), 1);
  EXPECT_LE(surface_->BoundsOf(kBlack).bottom, FdmMapY(store_, view_, kSize) + 1);
  EXPECT_GE(surface_->BoundsOf(kRed).top, FdmMapY(store_, view_, 300));
}

// A tab reaches the next stop, two pitches (of the frame's size and
// spacing) on from the line's start. A frame as wide as the document
// itself lays its tabs out as well.
TEST_F(FdmDrawText, ATabReachesTheNextStopOfTwoPitches) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 1200, 400};
  setup.transparent = true;
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"\tb", Ink(kBlack))), 1);
  RECT b = surface_->BoundsOf(kBlack);
  EXPECT_GE(b.left, FdmMapX(store_, view_, 2 * kSize));
  EXPECT_LT(b.right, FdmMapX(store_, view_, 2 * kSize + kSize / 2) + 1);

  MakeSurface(300, 160, kBrown);
  setup.rect = {INT32_MIN, 0, INT32_MAX, 400};
  setup.transparent = false;
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"a\tb\t", Ink(kBlack))), 1);
  int rows = FdmMapY(store_, view_, 400) - FdmMapY(store_, view_, 0);
  EXPECT_EQ(surface_->Count(kWhite), 300 * rows);
}

// Text that cannot be read whole draws nothing, not even a background.
TEST_F(FdmDrawText, TextThatCannotBeReadDrawsNothing) {
  TextFrameSetup setup;
  setup.rect = {0, 0, 1000, 600};
  FullText text = TwoLines();
  Rec beyond = FullTextFrame(setup, text, false, 1 << 20);
  Rec shortRuns = FullTextFrame(setup, text, true);
  shortRuns.bytes.resize(shortRuns.bytes.size() - 200);
  shortRuns.I32(4, int32_t(shortRuns.bytes.size()));
  Rec noRun = FullTextFrame(setup, text, true);
  noRun.U16(72 + 4 * 24, 0);  // the first attribute item's run
  for (const Rec* r : {&beyond, &shortRuns, &noRun}) {
    MakeSurface(300, 160, kBrown);
    ASSERT_EQ(Draw(*r), 1);
    EXPECT_EQ(surface_->Count(kBrown), 300 * 160);
  }
}

// While its text is being edited a frame shows only its background.
TEST_F(FdmDrawText, AFrameBeingEditedDrawsOnlyItsBackground) {
  MakeSurface(300, 160, kBrown);
  TextFrameSetup setup;
  setup.rect = {0, 0, 1000, 600};
  setup.composition |= 0x4000;
  ASSERT_EQ(Draw(SimpleTextFrame(setup, u"文字", Ink(kBlack))), 1);
  EXPECT_EQ(surface_->Count(kBlack), 0);
  RECT frame = Device(setup.rect);
  EXPECT_EQ(surface_->Count(kWhite), (frame.right - frame.left) * (frame.bottom - frame.top));
}

}  // namespace drawtext

}  // namespace fdmviewtest
