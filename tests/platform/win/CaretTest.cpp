// The caret: one per window thread, owned by one window, hidden by count.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win/Caret.h"

namespace {

using CaretTest = wintest::WindowTest;

// Showing and hiding work on a count. It is 1 for the new caret, 0 after the first show and still
// 0 after the second; two hides make it 2, one show leaves 1, so the caret is hidden, and the next
// show brings 0.
TEST_F(CaretTest, ANewCaretStartsHiddenAtTheOriginAndShowingUndoesOneHide) {
  HWND owner = wintest::MakeTopLevel(0, 0, 100, 100);
  ASSERT_TRUE(CreateCaret(owner, nullptr, 1, 16));
  EXPECT_EQ(BwGetCaretWindow(), owner);
  EXPECT_FALSE(BwIsCaretShown());
  // Starts away from the origin, so the zeros below must come from the call.
  POINT at{7, 7};
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  EXPECT_TRUE(ShowCaret(owner));
  EXPECT_TRUE(BwIsCaretShown());
  EXPECT_TRUE(ShowCaret(nullptr));  // a shown caret stays shown
  EXPECT_TRUE(HideCaret(nullptr));
  EXPECT_TRUE(HideCaret(owner));
  EXPECT_TRUE(ShowCaret(owner));
  EXPECT_FALSE(BwIsCaretShown());  // two hides, one show
  EXPECT_TRUE(ShowCaret(owner));
  EXPECT_TRUE(BwIsCaretShown());
  EXPECT_TRUE(SetCaretPos(3, 4));
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 3);
  EXPECT_EQ(at.y, 4);
  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretTest, OnlyTheOwnerShowsOrHidesItAndANewCaretReplacesTheOld) {
  HWND first = wintest::MakeTopLevel(0, 0, 100, 100);
  HWND second = wintest::MakeTopLevel(0, 0, 100, 100);
  EXPECT_FALSE(ShowCaret(first));  // no caret
  EXPECT_FALSE(SetCaretPos(1, 1));
  EXPECT_FALSE(CreateCaret(nullptr, nullptr, 1, 16));
  ASSERT_TRUE(CreateCaret(first, nullptr, 1, 16));
  // A caret exists now, so this refusal is about ownership, unlike the one above where there was
  // none to show.
  EXPECT_FALSE(ShowCaret(second));
  EXPECT_FALSE(HideCaret(second));
  // No DestroyCaret is needed first: the new caret takes the place of the old, and the former
  // owner loses its say.
  ASSERT_TRUE(CreateCaret(second, nullptr, 2, 10));
  EXPECT_EQ(BwGetCaretWindow(), second);
  EXPECT_FALSE(ShowCaret(first));
  // Destroying its window ends the caret.
  DestroyWindow(second);
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
  EXPECT_FALSE(DestroyCaret());
}

}  // namespace
