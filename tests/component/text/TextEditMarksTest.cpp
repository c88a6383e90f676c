// The edit marks of the open frame seen in a pane's pixels: the rulers'
// ticks and numbers, the overflow mark, column separators and one-line
// outlines, all drawn by exclusive or so that drawing them again takes them
// away, and the line ruler brought up to date tick by tick.
#include <gtest/gtest.h>

#include <vector>

#include "TextCaretFixture.h"
#include "TextPaneCanvas.h"
#include "win/Paint.h"

namespace {

class TextEditMarksTest : public TextCaretTest {
 protected:
  void SetUp() override {
    TextCaretTest::SetUp();
    canvas_.Make(200, 200);
    // The frame at (40, 40)-(140, 140) in the pane's pixels.
    SetRect(400, 400, 1400, 1400);
  }
  void Lay(std::u16string_view text) {
    SetText(text);
    editor->Reflow(1, 0, editor->CharCount() + 1, 0);
  }
  void Marks(int mode) { editor->DrawEditMarksInPane(pane_.get(), canvas_.dc(), mode); }
  bool Marked(int x, int y) const { return canvas_.Marked(x, y); }
  std::vector<uint8_t> Snapshot() const { return canvas_.Snapshot(); }
  // What showing the marks of the frame as it now is draws on a blank
  // pane; the pane keeps what it showed.
  std::vector<uint8_t> FreshMarks() {
    const std::vector<uint8_t> kept = Snapshot();
    canvas_.Clear();
    Marks(CTextFrameEditor::kMarksAfresh);
    std::vector<uint8_t> fresh = Snapshot();
    canvas_.Restore(kept);
    return fresh;
  }
  // Groups of neighbouring columns in [from, to) with a marked pixel in
  // rows [top, bottom): the digits of a ruler number.
  int Blobs(int from, int to, int top, int bottom) const {
    int blobs = 0;
    bool inside = false;
    for (int x = from; x < to; ++x) {
      bool any = false;
      for (int y = top; y < bottom; ++y) any = any || Marked(x, y);
      if (any && !inside) ++blobs;
      inside = any;
    }
    return blobs;
  }

  PaneCanvas canvas_;
};

TEST_F(TextEditMarksTest, EveryFifthTickIsLongAndEveryTenthNumberedWith100InThreeDigits) {
  // Five pixels a character: 101 steps of the character ruler from x = 20.
  canvas_.Make(560, 140);
  pane_->scale = 20;
  SetRect(400, 400, 400 + 100 * textengine::kSize, 2400);
  Lay(u"一");
  Marks(CTextFrameEditor::kMarksAfresh);
  const int rulerTop = 20 - 1 - 6;  // the frame's top, one pixel, six more
  for (int j = 0; j <= 100; ++j) {
    SCOPED_TRACE(j);
    const int x = 20 + 5 * j;
    const bool longTick = j % 5 == 0;
    // A long tick runs from the ruler's line to the frame; a short one
    // leaves half the gap out.
    for (int y = rulerTop + 1; y < rulerTop + 6; ++y) {
      EXPECT_EQ(Marked(x, y), longTick || y >= rulerTop + 3) << y;
    }
    const int digits = j == 0 ? 1 : j < 100 ? 2 : 3;
    if (j % 10 == 0) {
      EXPECT_EQ(Blobs(x - 12, x + 13, rulerTop - 9, rulerTop - 2), digits);
    } else if (j % 5 == 0) {
      EXPECT_EQ(Blobs(x - 3, x + 4, rulerTop - 9, rulerTop - 2), 0);
    }
  }
  // The line ruler down the left numbers the first line's top 0.
  EXPECT_EQ(Blobs(0, 13, 20 - 4, 20 + 3), 1);
}

TEST_F(TextEditMarksTest, MarksAreDrawnByExclusiveOrInTheColourThePanesBackgroundAsks) {
  Lay(u"一");
  // On a light pane 0xFFFF00 (white turns red); on a black one 0x00FFFF.
  Marks(CTextFrameEditor::kMarksAfresh);
  EXPECT_EQ(canvas_.Pixel(40, 38), 0x0000FFu);
  Marks(CTextFrameEditor::kMarksToggle);
  pane_->background = 0;
  canvas_.Fill(0, 0, 0, 200, 200);
  Marks(CTextFrameEditor::kMarksAfresh);
  EXPECT_EQ(canvas_.Pixel(40, 38), 0x00FFFFu);
  // The overflow mark left of a vertical frame, seven and six pixels out.
  pane_->background = 0xFFFFFF;
  canvas_.Clear();
  SetDirection(0);
  Lay(std::u16string(150, u'一'));
  ASSERT_EQ(editor->OverflowState(), 1);
  Marks(CTextFrameEditor::kMarksAfresh);
  for (int x : {40 - 7, 40 - 6}) {
    for (int y = 41; y < 41 + 20; ++y) EXPECT_TRUE(Marked(x, y)) << x << "," << y;
  }
  EXPECT_FALSE(Marked(40 - 5, 45));
}

TEST_F(TextEditMarksTest, ToggledMarksLeaveThePaneAsItWas) {
  for (int direction : {1, 0}) {
    SCOPED_TRACE(direction);
    SetDirection(direction);
    canvas_.Clear();
    Lay(u"一二三\r四五");
    editor->DrawLine(pane_.get(), canvas_.dc(), 1, 0);
    const std::vector<uint8_t> before = Snapshot();
    Marks(CTextFrameEditor::kMarksAfresh);
    EXPECT_NE(Snapshot(), before);
    Marks(CTextFrameEditor::kMarksToggle);
    EXPECT_EQ(Snapshot(), before);
    Marks(CTextFrameEditor::kMarksToggle);
    EXPECT_NE(Snapshot(), before);
    Marks(CTextFrameEditor::kMarksToggle);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(TextEditMarksTest, NothingIsDrawnWhileEditDisplayIsOff) {
  Lay(u"一二三");
  document_.editDisplay = false;
  for (int mode : {CTextFrameEditor::kMarksAfresh, CTextFrameEditor::kMarksToggle,
                   CTextFrameEditor::kMarksLineRuler}) {
    Marks(mode);
    EXPECT_EQ(Snapshot(), std::vector<uint8_t>(Snapshot().size(), 0xFF)) << mode;
  }
}

TEST_F(TextEditMarksTest, TheOverflowMarkComesWhenTheTextStopsFittingAndGoesWhenItFits) {
  SetRect(400, 400, 1400, 700);  // ten characters a line, two lines
  Lay(u"一二");
  ASSERT_NE(editor->OverflowState(), 1);
  Marks(CTextFrameEditor::kMarksAfresh);
  // Two strokes four and five pixels under the frame, a fifth of it long.
  auto overflowMarked = [&] {
    int marked = 0;
    for (int y : {70 + 4, 70 + 5}) {
      for (int x = 41; x < 41 + 20; ++x) marked += Marked(x, y);
    }
    return marked;
  };
  EXPECT_EQ(overflowMarked(), 0);
  Lay(std::u16string(40, u'一'));
  ASSERT_EQ(editor->OverflowState(), 1);
  Marks(CTextFrameEditor::kMarksLineRuler);
  EXPECT_EQ(overflowMarked(), 40);
  EXPECT_EQ(Snapshot(), FreshMarks());
  Lay(u"一");
  Marks(CTextFrameEditor::kMarksLineRuler);
  EXPECT_EQ(overflowMarked(), 0);
  EXPECT_EQ(Snapshot(), FreshMarks());
}

TEST_F(TextEditMarksTest, UpdatingTheLineRulerAfterANewLineTogglesOnlyItsTicks) {
  Lay(u"一\r二");
  Marks(CTextFrameEditor::kMarksAfresh);
  const std::vector<uint8_t> before = Snapshot();
  Lay(u"一\r二\r三");
  Marks(CTextFrameEditor::kMarksLineRuler);
  const std::vector<uint8_t> after = Snapshot();
  EXPECT_EQ(after, FreshMarks());
  // Every changed pixel lies in the ruler left of the frame, below the
  // second line's top.
  int changed = 0;
  const int secondTop = 40 + (editor->Line(2).offset + editor->Line(2).areaLeft) / kPixel;
  PaneCanvas earlier;
  earlier.Make(canvas_.width(), canvas_.height());
  earlier.Restore(before);
  for (int y = 0; y < canvas_.height(); ++y) {
    for (int x = 0; x < canvas_.width(); ++x) {
      if (earlier.Pixel(x, y) == canvas_.Pixel(x, y)) continue;
      ++changed;
      EXPECT_LT(x, 40) << x << "," << y;
      EXPECT_GT(y, secondTop - 5) << x << "," << y;
    }
  }
  EXPECT_GT(changed, 0);
}

TEST_F(TextEditMarksTest, FramesThatGrowWithTheirTextShowShortRulersOnly) {
  // Ten pixels a character: the frame's left at x = 40, its top at y = 40.
  const int rulerTop = 40 - 1 - 6;
  const int rulerLeft = 40 - 1 - 6;
  for (const int fitMode : {0, 1, 2}) {
    SCOPED_TRACE(fitMode);
    canvas_.Clear();
    SetRect(400, 400, 1400, 1400);
    editor->WorkRecord()[62] = static_cast<uint8_t>(fitMode);
    Lay(u"一\r二\r三");
    Marks(CTextFrameEditor::kMarksAfresh);
    // The character ruler along the top goes on past the first character
    // except in fit mode 2; the line ruler down the left past the first
    // line only in fit mode 0.
    EXPECT_EQ(Marked(40 + 5, rulerTop), true);
    EXPECT_EQ(Marked(40 + 30, rulerTop), fitMode != 2);
    EXPECT_EQ(Marked(rulerLeft, 40 + 5), true);
    EXPECT_EQ(Marked(rulerLeft, 40 + 25), fitMode == 0);
    // Such frames have no line ruler to bring up to date.
    const std::vector<uint8_t> before = Snapshot();
    Lay(u"一\r二\r三\r四");
    Marks(CTextFrameEditor::kMarksLineRuler);
    EXPECT_EQ(Snapshot() == before, fitMode != 0);
  }
}

TEST_F(TextEditMarksTest, ALinePositionKeptUnderAnotherLineNumberIsDrawnAgain) {
  SetLineSpacing(0);
  SetText(u"一\r二", 3 * textengine::kSize);
  editor->Reflow(1, 0, editor->CharCount() + 1, 0);
  const int16_t tallSecond = editor->Line(2).offset;
  Marks(CTextFrameEditor::kMarksAfresh);
  Lay(u"一\r二\r三\r四");
  // The second tall line's top is the third short line's.
  ASSERT_EQ(editor->Line(3).offset, tallSecond);
  Marks(CTextFrameEditor::kMarksLineRuler);
  EXPECT_EQ(Snapshot(), FreshMarks());
}

TEST_F(TextEditMarksTest, ShowingTheMarksDrawsThemInTheActivePanesWindow) {
  Lay(u"一二");
  HDC window = GetDC(window_);
  ASSERT_NE(window, nullptr);
  const COLORREF before = GetPixel(window, 40, 38);  // the first long tick
  editor->ShowEditMarks();
  EXPECT_EQ(GetPixel(window, 40, 38), before) << "no active pane: nothing drawn";
  document_.active = pane_.get();
  editor->ShowEditMarks();
  EXPECT_NE(GetPixel(window, 40, 38), before);
  editor->HideEditMarks();
  EXPECT_EQ(GetPixel(window, 40, 38), before);
  ReleaseDC(window_, window);
}

TEST_F(TextEditMarksTest, AnAreaRedrawnWithoutMarksShowsThemOnceAfterThePanesPaint) {
  Lay(u"一二\r三");
  document_.active = pane_.get();
  HDC window = GetDC(window_);
  ASSERT_NE(window, nullptr);
  // The pane's paint: the page (white) and the open frame over it, its
  // marks with it.
  document_.paint = [&] {
    const RECT all{0, 0, 400, 400};
    HBRUSH white = CreateSolidBrush(PaneCanvas::kWhite);
    FillRect(window, &all, white);
    DeleteObject(white);
    editor->RedrawFrameInPane(pane_.get(), window);
  };
  auto pixels = [&] {
    std::vector<COLORREF> out;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) out.push_back(GetPixel(window, x, y));
    }
    return out;
  };
  document_.paint();
  const std::vector<COLORREF> shown = pixels();
  ASSERT_NE(GetPixel(window, 40, 38), PaneCanvas::kWhite) << "the marks are on screen";
  const FDMRECT area{300, 300, 1500, 1500};
  editor->RedrawAreaWithoutMarks(area);
  ASSERT_EQ(document_.invalidated.size(), 1u);
  EXPECT_EQ(document_.invalidated[0].left, area.left);
  EXPECT_EQ(document_.invalidated[0].bottom, area.bottom);
  EXPECT_EQ(pixels(), shown);
  EXPECT_FALSE(editor->MarksSuppressed());
  // Screen updating off: nothing is invalidated.
  document_.updating = false;
  editor->RedrawAreaWithoutMarks(area);
  EXPECT_EQ(document_.invalidated.size(), 1u);
  document_.updating = true;
  ReleaseDC(window_, window);
}

TEST_F(TextEditMarksTest, ColumnsAreSeparatedByDottedLinesAtTheirInnerEdges) {
  shared::PutU16LE(editor->WorkRecord() + 54, 2);
  shared::PutU16LE(editor->WorkRecord() + 56, 100);  // the gap
  Lay(u"一二");
  Marks(CTextFrameEditor::kMarksAfresh);
  // Columns of (1000 - 100) / 2: the first ends at 85, the second starts
  // at 95 pixels.
  for (int x : {85, 95}) {
    int marked = 0;
    for (int y = 40; y < 140; ++y) marked += Marked(x, y);
    EXPECT_EQ(marked, 50) << x;
  }
  for (int y = 40; y < 140; ++y) EXPECT_FALSE(Marked(90, y)) << y;
}

TEST_F(TextEditMarksTest, AVerticalFramesCharacterRulerRunsDownItsRightSide) {
  SetDirection(0);
  Lay(u"一二");
  Marks(CTextFrameEditor::kMarksAfresh);
  const int right = 140 + 1 + 6;
  // Step 0 long, step 1 short, from the frame out to the ruler.
  for (int x = 141; x < right; ++x) EXPECT_TRUE(Marked(x, 40)) << x;
  for (int x = 141; x < right; ++x) EXPECT_EQ(Marked(x, 50), x < right - 3) << x;
  // The line ruler along the top starts at the frame's right.
  for (int y = 33 + 1; y < 39; ++y) EXPECT_TRUE(Marked(140, y)) << y;
}

TEST_F(TextEditMarksTest, AOneLineFrameIsOutlinedFromBeforeItsTextWithALineAcrossItsMiddle) {
  SetDirection(2);
  Lay(u"一二");
  const std::vector<uint8_t> before = Snapshot();
  Marks(CTextFrameEditor::kMarksAfresh);
  // Twelve pixels before the text on the left, the frame's right, and a
  // line down the middle.
  EXPECT_TRUE(Marked(28, 90));
  EXPECT_TRUE(Marked(140, 90));
  EXPECT_TRUE(Marked((28 + 140) / 2, 90));
  EXPECT_FALSE(Marked(60, 90));
  Marks(CTextFrameEditor::kMarksLineRuler);  // no line ruler: nothing changes
  Marks(CTextFrameEditor::kMarksToggle);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
