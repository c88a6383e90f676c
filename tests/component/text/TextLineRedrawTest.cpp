// The open frame's lines drawn again: paragraph-end marks in the active
// pane only, reversed and shaded runs, erased tails and lines, and ranges
// of lines redrawn whole or for their marks alone, seen in the pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextCaretFixture.h"
#include "TextPaneCanvas.h"
#include "bwgci/GciText.h"
#include "bwtex/TexFont.h"
#include "win/Paint.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
using Attrs = std::array<uint8_t, 20>;

class TextLineRedrawTest : public TextCaretTest {
 protected:
  void SetUp() override {
    TextCaretTest::SetUp();
    canvas_.Make(200, 200);
  }
  void Lay(std::u16string_view text) { LayEach(text, std::vector<Attrs>(text.size(), Plain())); }
  static Attrs Plain() { return textengine::Attributes(textengine::kSize); }
  // Pixels other than white in the cell of character k of the first line
  // (ten pixels a character).
  int InkInCell(int k) const { return 100 - canvas_.Count(kWhite, 10 * k, 0, 10 * k + 10, 10); }

  PaneCanvas canvas_;
};

TEST_F(TextLineRedrawTest, AParagraphEndShowsItsMarkInTheActivePaneOnly) {
  Lay(u"一\r二");
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
  EXPECT_GT(InkInCell(0), 0);
  EXPECT_EQ(InkInCell(1), 0) << "a pane that is not the active one";
  document_.active = pane_.get();
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
  EXPECT_GT(canvas_.Count(kBlack, 10, 0, 20, 10), 0);
  // On black the mark is white.
  pane_->background = kBlack;
  canvas_.Fill(kBlack, 0, 0, 200, 200);
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
  EXPECT_GT(canvas_.Count(kWhite, 10, 0, 20, 10), 0);
}

TEST_F(TextLineRedrawTest, ReversedCharactersStandInABoxOfTheirColourDrawnInTheBackgrounds) {
  Attrs reversed = Plain();
  reversed[textstore::kAttrRotationAt] = 0x80;
  shared::PutU32LE(reversed.data() + textstore::kAttrColourAt, kRed);
  LayEach(u"一二", {reversed, Plain()});
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
  const int red = canvas_.Count(kRed, 0, 0, 10, 10);
  const int white = canvas_.Count(kWhite, 0, 0, 10, 10);
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 0) << "the character in the background's colour";
  EXPECT_EQ(red + white, 100);
  EXPECT_EQ(canvas_.Count(kRed, 10, 0, 20, 10), 0);
}

TEST_F(TextLineRedrawTest, AShadedRunIsFilledWithThePatternsDotsInItsDecorationColour) {
  Attrs shaded = Plain();
  shaded[2] = 1 << 2;  // shading 1
  shared::PutU32LE(shaded.data() + textstore::kAttrDecoColourAt, kGreen);
  Attrs other = shaded;
  other[2] = 4 << 2;  // shading 4
  LayEach(u"\u3000\u3000", {shaded, other});
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
  const int first = canvas_.Count(kGreen, 0, 0, 10, 10);
  const int second = canvas_.Count(kGreen, 10, 0, 20, 10);
  EXPECT_GT(first, 10);
  EXPECT_LT(first, 90);
  EXPECT_GT(second, 10);
  EXPECT_LT(second, 90);
  // Two shadings, two patterns.
  std::vector<bool> a;
  std::vector<bool> b;
  for (int y = 2; y < 8; ++y) {
    for (int x = 2; x < 8; ++x) {
      a.push_back(canvas_.Pixel(x, y) == kGreen);
      b.push_back(canvas_.Pixel(x + 8, y) == kGreen);
    }
  }
  EXPECT_NE(a, b);
}

TEST_F(TextLineRedrawTest, ARedrawnTailIsErasedFromJustBeforeItsFirstCharacter) {
  Lay(u"一二三四");
  canvas_.Fill(kBlue, 0, 0, 200, 20);
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 3);
  // From the third character (200 units) on less 53 units the line is
  // the background's or ink, before it still blue.
  EXPECT_EQ(canvas_.Count(kBlue, 0, 0, 14, 10), 140);
  EXPECT_EQ(canvas_.Count(kBlue, 14, 0, 40, 10), 0);
  EXPECT_GT(InkInCell(2), 0);
}

TEST_F(TextLineRedrawTest, AOneLineFramesErasedTailReachesFiftyUnitsFurtherAcrossItsLine) {
  pane_->origin.y = -1000;  // the line 100 pixels down
  for (const int direction : {1, 2}) {
    SCOPED_TRACE(direction);
    SetDirection(direction);
    Lay(u"一二三四");
    canvas_.Fill(kBlue, 0, 0, 200, 200);
    editor->DrawLine(pane_.get(), canvas_.dc(), 1, 3);
    // Rows erased or inked in the tail, right of its first character.
    const int rows = 200 - canvas_.Count(kBlue, 35, 0, 36, 200);
    const int line = editor->Line(1).height / kPixel;
    const int reach = direction == 1 ? 5 : 5 + 50;
    EXPECT_NEAR(rows, line + 2 * reach / kPixel, 1);
  }
}

TEST_F(TextLineRedrawTest, ModeTwoRedrawsOnlyTheParagraphEndsMarks) {
  document_.active = pane_.get();
  Lay(u"一\r二\r");
  editor->RedrawLines(pane_.get(), canvas_.dc(), 1, 0, 3, 2);
  EXPECT_EQ(InkInCell(0), 0) << "no character";
  EXPECT_GT(InkInCell(1), 0) << "the mark";
  canvas_.Clear();
  canvas_.Fill(kBlue, 0, 0, 200, 200);
  editor->RedrawLines(pane_.get(), canvas_.dc(), 1, 0, 3, 1);
  // Mode 1 paints the frame's background first and draws the characters.
  EXPECT_EQ(canvas_.Count(kBlue, 0, 0, 100, 100), 0);
  EXPECT_GT(InkInCell(0), 0);
}

TEST_F(TextLineRedrawTest, ATransparentFrameIsNotFilledBeforeItsLinesAreDrawn) {
  Lay(u"一");
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    canvas_.Fill(kGreen, 0, 0, 200, 200);
    editor->WorkRecord()[25] = transparent ? 0x80 : 0;
    editor->RedrawLines(pane_.get(), canvas_.dc(), 1, 0, 1, 0);
    // Inside the frame, past its text: what lay under it shows through a
    // transparent frame only.
    EXPECT_EQ(canvas_.Pixel(80, 5) == kGreen, transparent);
    EXPECT_GT(InkInCell(0), 0);
  }
}

TEST_F(TextLineRedrawTest, ARedrawStopsWhereTheTextEndsBeforeItsLines) {
  Lay(u"一\r二\r三");
  ASSERT_EQ(editor->LineCount(), 3);
  SetText(u"一");  // the lines are not laid out again yet
  editor->RedrawLines(pane_.get(), canvas_.dc(), 1, 0, 3, 1);
  EXPECT_GT(InkInCell(0), 0);
  EXPECT_EQ(canvas_.Count(PaneCanvas::kWhite, 0, 10, 100, 40), 30 * 100) << "only line 1";
}

TEST_F(TextLineRedrawTest, ALineIsErasedAndRedrawnInEveryPaneOfTheCaretsPage) {
  Lay(u"一二");
  document_.panes = {pane_.get()};
  editor->RestoreCaret(window_);
  HDC window = GetDC(window_);
  ASSERT_NE(window, nullptr);
  const RECT area{0, 0, 100, 20};
  HBRUSH white = CreateSolidBrush(kWhite);
  FillRect(window, &area, white);
  DeleteObject(white);
  auto ink = [&] {
    int n = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) n += GetPixel(window, x, y) != kWhite;
    }
    return n;
  };
  editor->DrawLineInAllPanes(1, 0);
  EXPECT_GT(ink(), 0);
  editor->EraseLineInAllPanes(1);
  EXPECT_EQ(ink(), 0);
  editor->RedrawLinesInAllPanes(1, 0, 1, 2);  // marks only: none on this line
  EXPECT_EQ(ink(), 0);
  editor->RedrawLinesInAllPanes(1, 0, 1, 0);
  EXPECT_GT(ink(), 0);
  ReleaseDC(window_, window);
}

TEST_F(TextLineRedrawTest, ARedrawInThePanesStartsFromTheResetTextState) {
  Attrs red = Plain();
  shared::PutU32LE(red.data() + textstore::kAttrColourAt, kRed);
  red[textstore::kAttrHScaleAt] = 1;  // 50 per cent wide
  LayEach(u"一", {red});
  document_.panes = {pane_.get()};
  editor->RestoreCaret(window_);
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
  ASSERT_EQ(editor->BatchState().colour, kRed);
  ASSERT_EQ(editor->BatchState().scaleX, 512);
  // Only the paragraph-end marks, of which no pane here is the active one:
  // no character is output after the reset.
  editor->RedrawLinesInAllPanes(1, 0, 1, 2);
  const GciTextOutput& state = editor->BatchState();
  EXPECT_EQ(editor->BatchCount(), 0);
  EXPECT_EQ(state.colour, 255u);
  EXPECT_EQ(state.scaleX, 1024);
  EXPECT_EQ(state.scaleY, 1024);
  uint8_t description[CTextFrameEditor::kFontDescriptionBytes];
  editor->FontDescriptionOf(editor->JapaneseFont(), description);
  const auto japanese = TexLogFontOf(description, 0);
  EXPECT_EQ(std::memcmp(&state.font, &japanese, sizeof japanese), 0);
}

TEST_F(TextLineRedrawTest, ALayoutPagesPaneRedrawsWholeLinesWhereOthersDrawOnlyMarks) {
  document_.active = pane_.get();
  Lay(u"一\r二\r");
  pane_->displayMode = 1;
  canvas_.Fill(kBlue, 0, 0, 200, 200);
  editor->RedrawLines(pane_.get(), canvas_.dc(), 1, 0, 3, 2);
  EXPECT_EQ(canvas_.Count(kBlue, 0, 0, 100, 100), 0) << "the frame filled first";
  EXPECT_GT(InkInCell(0), 0) << "the characters";
  // The other layout displays keep the marks-only redraw.
  pane_->displayMode = 2;
  canvas_.Fill(kBlue, 0, 0, 200, 200);
  editor->RedrawLines(pane_.get(), canvas_.dc(), 1, 0, 3, 2);
  EXPECT_EQ(canvas_.Count(kBlue, 0, 0, 10, 10), 100);
}

TEST_F(TextLineRedrawTest, ALineIsDrawnOnlyInsideThePanesVisibleRectangle) {
  Lay(u"一二三四");
  // The pane shows 15 pixels across from the document's origin.
  pane_->scrolls = true;
  pane_->width = 15;
  editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
  EXPECT_GT(InkInCell(0), 0);
  EXPECT_EQ(canvas_.Count(kWhite, 16, 0, 40, 10), 24 * 10);
}

}  // namespace

// A line drawn into a clip of one character's cell sends the graphics
// library only that character and the neighbours whose reach (a border's
// pen, an italic widening: less than a cell) meets the clip, and leaves the
// same pixels in the clip as the line drawn whole; in a horizontal frame
// the clip is a band of columns, in a vertical one a band of rows.
TEST_F(TextLineRedrawTest, ALineDrawnIntoAClipSendsOnlyTheCharactersMeetingIt) {
  const std::u16string text = u"一二三四五六七八九十百千万甲乙丙丁戊己庚";
  struct Case {
    int direction;
    FDMRECT frame;
    RECT clip;
  };
  for (const Case& c : {Case{1, {0, 0, 3000, 1000}, {100, 0, 110, 200}},
                        Case{0, {0, 0, 1000, 3000}, {0, 100, 200, 110}}}) {
    SCOPED_TRACE(c.direction);
    SetDirection(c.direction);
    SetRect(c.frame.left, c.frame.top, c.frame.right, c.frame.bottom);
    Lay(text);
    ASSERT_EQ(editor->LineCount(), 1);
    canvas_.Clear();
    editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
    const std::vector<uint8_t> whole = canvas_.Snapshot();
    canvas_.Clear();
    BwGciRecordTextCalls(true);
    const int saved = SaveDC(canvas_.dc());
    IntersectClipRect(canvas_.dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
    RestoreDC(canvas_.dc(), saved);
    std::u16string sent;
    for (const BwGciTextCall& call : BwGciTextCalls()) {
      for (const GciGlyph& g : call.glyphs) sent += g.code;
    }
    BwGciRecordTextCalls(false);
    // The clip covers the eleventh character's cell.
    EXPECT_EQ(sent, text.substr(9, 3));
    int differing = 0;
    int ink = 0;
    for (int y = 0; y < canvas_.height(); ++y) {
      for (int x = 0; x < canvas_.width(); ++x) {
        const bool inside =
            x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        const COLORREF before = canvas_.Pixel(whole, x, y);
        if (inside) ink += before != kWhite;
        differing += canvas_.Pixel(x, y) != (inside ? before : kWhite);
      }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differing, 0);
  }
}
