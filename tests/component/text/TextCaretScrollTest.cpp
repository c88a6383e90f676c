// The caret kept in view: the pane scrolls by a step or jumps, across and
// then down, until the caret's cell lies a quarter of the pane inside it;
// measuring and thawing do not scroll.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TextCaretFixture.h"

namespace {

using Requests = std::vector<std::pair<int, int32_t>>;

class TextCaretScrollTest : public TextCaretTest {
 protected:
  void SetUp() override {
    TextCaretTest::SetUp();
    // 40 by 60 pixels of the pane: 400 by 600 units.
    pane_->scrolls = true;
    pane_->width = 40;
    pane_->height = 60;
    SetRect(0, 0, 5000, 5000);  // fifty characters a line
    Lay(std::u16string(50, u'一') + u"\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r末");
    editor->RestoreCaret(window_);
    pane_->requests.clear();
  }
};

TEST_F(TextCaretScrollTest, TheCaretBringsThePaneAcrossByStepsOrJumps) {
  struct Case {
    const char* what;
    POINT origin;
    int index;
    Requests requests;
  };
  // Character k's cell starts at x = 100 (k - 1); a quarter of the pane is
  // 100 units, and steps up to two quarters are scrolled, more jumped.
  for (const Case& c : {
           Case{"in view", {0, 0}, 2, {}},
           Case{"with a character's room", {0, 0}, 4, {}},
           // The cell's left (400), a character and a quarter past the
           // pane's right (400).
           Case{"a step right", {0, 0}, 5, {{ITextFramePane::kScrollRight, 200}}},
           Case{"a jump right", {0, 0}, 30, {{ITextFramePane::kScrollJumpX, 2700}}},
           // The cell's left less a quarter.
           Case{"in view from the left", {600, 0}, 7, {}},
           Case{"a step left", {600, 0}, 6, {{ITextFramePane::kScrollLeft, 200}}},
           Case{"a jump left", {2000, 0}, 2, {{ITextFramePane::kScrollJumpX, 0}}},
       }) {
    SCOPED_TRACE(c.what);
    pane_->origin = c.origin;
    pane_->requests.clear();
    editor->SetCaret(1, c.index);
    EXPECT_EQ(pane_->requests, c.requests);
  }
}

TEST_F(TextCaretScrollTest, DownwardsTheCaretGoesAQuarterOfThePaneInside) {
  editor->SetCaret(1, 1);
  ASSERT_TRUE(pane_->requests.empty());
  // Lines follow every 200 units: the fourth one's cell ends below the
  // pane's 600 units, and the pane steps down by that and a quarter.
  for (int k = 0; k < 3; ++k) editor->MoveCaret(textcaret::kMoveDown);
  const textcaret::TextCaret& caret = Caret();
  ASSERT_EQ(caret.line, 4);
  ASSERT_GT(caret.bottom, 600);
  EXPECT_EQ(pane_->requests,
            (Requests{{ITextFramePane::kScrollDown, caret.bottom + 600 / 4 - 600}}));
  EXPECT_GE(caret.top, pane_->origin.y);
  EXPECT_LE(caret.bottom, pane_->origin.y + 600);
  // The text's end is far down: one jump, then in view.
  pane_->requests.clear();
  editor->MoveCaret(textcaret::kMoveTextEnd);
  ASSERT_EQ(pane_->requests.size(), 1u);
  EXPECT_EQ(pane_->requests[0].first, ITextFramePane::kScrollJumpY);
  EXPECT_GE(Caret().top, pane_->origin.y);
  EXPECT_LE(Caret().bottom, pane_->origin.y + 600);
  // And up to the start again, never above 0.
  pane_->requests.clear();
  editor->MoveCaret(textcaret::kMoveTextStart);
  ASSERT_FALSE(pane_->requests.empty());
  EXPECT_EQ(pane_->origin.y, 0);
}

TEST_F(TextCaretScrollTest, MeasuringAndThawingDoNotScroll) {
  pane_->origin = POINT{2000, 0};
  textcaret::TextCaret quiet;
  editor->HitTestPointQuiet(150, 50, &quiet);
  EXPECT_TRUE(pane_->requests.empty());
  editor->SetCaret(1, 25);
  pane_->requests.clear();
  editor->FreezeCaret();
  pane_->origin = POINT{0, 0};
  editor->ThawCaret();
  EXPECT_TRUE(pane_->requests.empty());
  // A click does.
  editor->HitTestPoint(150, 50, &quiet);
  EXPECT_TRUE(pane_->requests.empty()) << "the clicked point is in view";
  pane_->origin = POINT{2000, 0};
  editor->HitTestPoint(150, 50, &quiet);
  EXPECT_FALSE(pane_->requests.empty());
}

}  // namespace
