// The value edit under the user's hands: digits, the point and the signs
// typed, the value completed when the field is left, and the spin buttons
// stepping it within its range with the events the dialog hears.
#include <gtest/gtest.h>

#include <string>

#include "BWEditValue10.h"
#include "ControlRoad.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace {

using controltest::ControlRoadTest;

// Each test builds a fresh value edit in the dialog, sends it key messages or mouse input, and
// compares three things: the text shown, the stored integer (property 0) and the change events
// collected by the dialog. Text and integer differ by the decimal places, so 12.34 with two places
// is stored as 1234. Moving the focus to the dialog ends an entry. Repeats of a held button run on
// a manual clock, so time passes only where a test advances it, and a press needs its release
// before the next one.
constexpr UINT kDecimalKey = 0x6E;
constexpr UINT kSubtractKey = 0x6D;
constexpr UINT kAddKey = 0x6B;

class ValueEditInput : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    // The way back to the real clock is registered before the manual one starts, so the setting
    // does not outlast the test.
    guard_.Reset([] { BwUseManualClock(false); });
    BwUseManualClock(true);
  }
  // A value edit with its spin buttons at (10, 10)-(110, 32), painted so
  // that the buttons have their place.
  CBxAliasWnd& MakeEdit() {
    CBxAliasWnd& edit = Make(u"BWEditValue10", 340, {10, 10, 110, 32});
    UpdateWindow(edit.GetSafeHwnd());
    return edit;
  }
  static std::u16string Text(HWND hwnd) {
    char16_t text[32] = {};
    SendMessageW(hwnd, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The message is sent, not posted, so the edit has handled the key on return and the text can be
  // compared at once.
  static void Key(HWND hwnd, UINT key) { SendMessageW(hwnd, WM_KEYDOWN, key, 0); }
  size_t ValueEvents() const {
    size_t count = 0;
    // The dialog's list holds events from its controls together; the count goes by dispid 1 alone
    // and does not tell one edit from another.
    for (const auto& e : dialog_.events) count += e.dispid == 1 ? 1 : 0;
    return count;
  }
  // The centre of the increment button, in screen coordinates.
  static POINT UpButton(CBxAliasWnd& edit) {
    const RECT spin = Control<BWEditValue10>(edit).SpinRect();
    // Two pixels below the top edge lies in the upper button. SpinRect is in client coordinates,
    // hence the conversion for the mouse feed.
    POINT at{(spin.left + spin.right) / 2, spin.top + 2};
    ClientToScreen(edit.GetSafeHwnd(), &at);
    return at;
  }
  static void Press(POINT at) {
    BwFeedMouseMove(at.x, at.y);
    BwFeedMouseButton(VK_LBUTTON, true);
    controltest::Pump();
  }
  // No position is given: the button goes up wherever the last Press left the pointer.
  static void Release() {
    BwFeedMouseButton(VK_LBUTTON, false);
    controltest::Pump();
  }
};

TEST_F(ValueEditInput, TypedDecimalsAreCompletedWhenTheFieldIsLeft) {
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  edit.SetProperty(25, VT_I2, 2);
  SetFocus(hwnd);
  const std::pair<UINT, std::u16string> steps[] = {
      {'1', u"1"}, {'2', u"12"}, {kDecimalKey, u"12."}, {'3', u"12.3"}};
  for (const auto& [key, shown] : steps) {
    Key(hwnd, key);
    EXPECT_EQ(Text(hwnd), shown);
  }
  EXPECT_EQ(ValueEvents(), 3u);  // each digit changed the value; the point did not
  SetFocus(dialog_.GetSafeHwnd());
  // With two places the typed 12.3 counts as 12.30, which is stored as 1230.
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 1230);
  EXPECT_EQ(Text(hwnd), u"12.30");
  EXPECT_EQ(ValueEvents(), 3u);  // completing changes what is typed, not the value read
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_VALUECHANGE), 3u);
}

TEST_F(ValueEditInput, FewerPlacesShowTheValueAsItIsRead) {
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  edit.SetProperty(25, VT_I2, 2);
  edit.SetProperty(0, VT_I4, 1234);
  ASSERT_EQ(Text(hwnd), u"12.34");
  // One place fewer: the stored 1234 now reads 123.4, and the field shows
  // just that, before and after the user passes through it.
  edit.SetProperty(25, VT_I2, 1);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 1234);
  EXPECT_EQ(Text(hwnd), u"123.4");
  SetFocus(hwnd);
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_EQ(Text(hwnd), u"123.4");
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 1234);
  EXPECT_EQ(ValueEvents(), 0u);
}

TEST_F(ValueEditInput, ADigitBeyondTheFigureStartsANewNumber) {
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  // Property 24 limits the digits to three, so a fourth key replaces 123 instead of extending it
  // or being ignored.
  edit.SetProperty(24, VT_I2, 3);
  SetFocus(hwnd);
  for (UINT key : {'1', '2', '3'}) Key(hwnd, key);
  EXPECT_EQ(Text(hwnd), u"123");
  Key(hwnd, 0x64);  // keypad 4
  EXPECT_EQ(Text(hwnd), u"4");
}

TEST_F(ValueEditInput, MinusNeedsOffsetEntryOrANegativeMinimum) {
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  SetFocus(hwnd);
  Key(hwnd, '5');
  Key(hwnd, kSubtractKey);
  EXPECT_EQ(Text(hwnd), u"5");
  // The main keyboard's minus depends on the layout, so its key code is looked up; it must be
  // ignored just like the keypad's.
  Key(hwnd, static_cast<UINT>(VkKeyScanA('-')));
  EXPECT_EQ(Text(hwnd), u"5");

  // Property 23 admits signs. Leaving and re-entering the field starts a fresh entry, so the next
  // sign stands before 0 and not before the earlier 5.
  edit.SetProperty(23, VT_BOOL, TRUE);
  SetFocus(dialog_.GetSafeHwnd());
  SetFocus(hwnd);
  Key(hwnd, kAddKey);
  EXPECT_EQ(Text(hwnd), u"+0");  // the sign before the empty entry's 0
  Key(hwnd, kAddKey);
  EXPECT_EQ(Text(hwnd), u"0");
  // Repeating a sign removes it, while the opposite sign replaces it: plus, minus, 7 gives -7.
  Key(hwnd, kAddKey);
  Key(hwnd, kSubtractKey);
  Key(hwnd, '7');
  EXPECT_EQ(Text(hwnd), u"-7");
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_EQ(edit.GetProperty(0, VT_I4), -7);
}

TEST_F(ValueEditInput, BackspaceClearsTheWholeValue) {
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  edit.SetProperty(0, VT_I4, 345);
  SetFocus(hwnd);
  // One key empties the entry: 345 becomes 0, not 34.
  Key(hwnd, VK_BACK);
  EXPECT_EQ(Text(hwnd), u"0");
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 0);
}

TEST_F(ValueEditInput, AShortBufferTakesTheCharactersThatFit) {
  CBxAliasWnd& edit = MakeEdit();
  edit.SetProperty(25, VT_I2, 2);
  edit.SetProperty(0, VT_I4, 1234);
  // Filled with x so that the comparison below holds only if the edit writes the terminator
  // itself. Of 12.34, two characters and the terminator fit.
  char16_t text[3] = {u'x', u'x', u'x'};
  EXPECT_EQ(SendMessageW(edit.GetSafeHwnd(), WM_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(std::u16string(text), u"12");
}

TEST_F(ValueEditInput, OneClickAtTheTopWrapsAndHoldingStopsAtTheLimit) {
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  edit.SetProperty(1, VT_I4, 10);
  edit.SetProperty(0, VT_I4, 10);
  Press(UpButton(edit));
  Release();
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 0);
  EXPECT_EQ(GetFocus(), hwnd);  // the spin took the focus for the field

  // The limit is approached from 9 this time: the press reaches 10, and the repeats due within
  // 2000 ms must not wrap to 0 as the single click did.
  edit.SetProperty(0, VT_I4, 9);
  Press(UpButton(edit));
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 10);
  BwAdvanceClock(2000);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 10);
  Release();
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 10);
}

TEST_F(ValueEditInput, AutomaticStepsGoToTheNextTenAndBackToOneOnRelease) {
  CBxAliasWnd& edit = MakeEdit();
  edit.SetProperty(10, VT_BOOL, TRUE);
  // From 23 the press goes to 30, not 33; from there each step adds a full ten.
  edit.SetProperty(0, VT_I4, 23);
  Press(UpButton(edit));
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 30);
  EXPECT_EQ(Control<BWEditValue10>(edit).CurrentStep(), 10);
  BwAdvanceClock(500);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 40);
  Release();
  EXPECT_EQ(Control<BWEditValue10>(edit).CurrentStep(), 1);
  Press(UpButton(edit));  // a new press: again to the next ten
  Release();
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 50);
}

TEST_F(ValueEditInput, HeldStepsRepeatAfterAPauseAndReportAsChangeEventDeterSays) {
  struct Case {
    BOOL deter;
    size_t whileHeld;
    size_t afterRelease;
  };
  // Three steps are made in each case. Without deterring, each one reports; with it, none does
  // while the button is held and the release reports once.
  const Case cases[] = {{FALSE, 3, 3}, {TRUE, 0, 1}};
  UINT id = 360;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deter);
    // Events of the previous case's edit would otherwise be counted again.
    dialog_.events.clear();
    CBxAliasWnd& edit = Make(u"BWEditValue10", id++, {10, 40, 110, 62});
    UpdateWindow(edit.GetSafeHwnd());
    edit.SetProperty(19, VT_BOOL, c.deter);
    Press(UpButton(edit));
    EXPECT_EQ(edit.GetProperty(0, VT_I4), 1);
    BwAdvanceClock(499);
    EXPECT_EQ(edit.GetProperty(0, VT_I4), 1);  // the first repeat waits 500 ms
    BwAdvanceClock(1);
    EXPECT_EQ(edit.GetProperty(0, VT_I4), 2);
    BwAdvanceClock(50);
    EXPECT_EQ(edit.GetProperty(0, VT_I4), 3);
    EXPECT_EQ(ValueEvents(), c.whileHeld);
    Release();
    EXPECT_EQ(ValueEvents(), c.afterRelease);
    // The next edit takes the same rectangle and must be the one under the pointer.
    DestroyWindow(edit.GetSafeHwnd());
  }
}

TEST_F(ValueEditInput, AHeldButtonPausesAtEachMultipleOfTen) {
  CBxAliasWnd& edit = MakeEdit();
  edit.SetProperty(0, VT_I4, 7);
  Press(UpButton(edit));  // 8
  BwAdvanceClock(500);    // 9
  BwAdvanceClock(50);     // 10
  ASSERT_EQ(edit.GetProperty(0, VT_I4), 10);
  // Between 9 and 10 the repeat took 50 ms; after reaching 10 the next one takes 500 ms, so 11
  // appears only with the last millisecond.
  BwAdvanceClock(499);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 10);
  BwAdvanceClock(1);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 11);
  Release();
}

}  // namespace
