// The Tab order of a dialog's controls: tab stops in child order, hidden
// and disabled controls passed over, control parents entered, wrapping at
// both ends.
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "win/MessageBox.h"
#include "win/Windows.h"

namespace {

using wintest::MakeChild;
using wintest::MakeTopLevel;

class DialogNavigation : public wintest::WindowTest {};

TEST_F(DialogNavigation, TabItemsFollowChildOrderAndWrap) {
  // Child order is GW_CHILD, then GW_HWNDNEXT: a new child comes first, so
  // the controls are made from the last to the first.
  HWND dialog = MakeTopLevel(0, 0, 200, 200);
  HWND last = MakeChild(dialog, 0, 140, 10, 10, WS_VISIBLE | WS_TABSTOP);
  HWND group = MakeChild(dialog, 0, 80, 50, 50, WS_VISIBLE | WS_TABSTOP);
  SetWindowLongW(group, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
  HWND inner = MakeChild(group, 0, 0, 10, 10, WS_VISIBLE | WS_TABSTOP);
  MakeChild(dialog, 0, 60, 10, 10, WS_VISIBLE | WS_TABSTOP | WS_DISABLED);  // disabled
  MakeChild(dialog, 0, 40, 10, 10, WS_TABSTOP);                             // hidden
  MakeChild(dialog, 0, 20, 10, 10, WS_VISIBLE);                             // no tab stop
  HWND first = MakeChild(dialog, 0, 0, 10, 10, WS_VISIBLE | WS_TABSTOP);
  ASSERT_EQ(GetWindow(dialog, GW_CHILD), first);

  struct Case {
    HWND control;
    BOOL previous;
    HWND next;
  };
  const Case cases[] =
      {
          {nullptr, FALSE, first}, {nullptr, TRUE, last}, {first, FALSE, inner},
          {inner, FALSE, last},    {last, FALSE, first},  {first, TRUE, last},
          {group, FALSE, first},  // a control parent is no tab item itself
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control << " " << c.previous);
    EXPECT_EQ(GetNextDlgTabItem(dialog, c.control, c.previous), c.next);
  }
}

TEST_F(DialogNavigation, ADialogWithoutTabItemsGivesNull) {
  HWND dialog = MakeTopLevel(0, 0, 200, 200);
  MakeChild(dialog, 0, 0, 10, 10, WS_VISIBLE);
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), nullptr);
  EXPECT_EQ(GetNextDlgTabItem(nullptr, nullptr, FALSE), nullptr);
}

}  // namespace

namespace {

// A modeless dialog's messages taken from the queue: Esc on the dialog or
// one of its controls is the cancel button's command, other messages reach
// their window, and a message for another window is left to the caller.
TEST_F(DialogNavigation, DialogMessagesTurnEscIntoTheCancelCommand) {
  HWND dialog = wintest::MakeTopLevel(0, 0, 200, 200);
  HWND control = wintest::MakeChild(dialog, 0, 0, 10, 10);
  HWND other = wintest::MakeTopLevel(300, 0, 50, 50);
  constexpr UINT kOwn = WM_USER + 7;
  struct Case {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    BOOL taken;
    size_t cancels;    // WM_COMMAND IDCANCEL at the dialog
    size_t delivered;  // the message itself at its window
  };
  const Case cases[] = {
      {control, WM_KEYDOWN, VK_ESCAPE, TRUE, 1, 0},
      {dialog, WM_KEYDOWN, VK_ESCAPE, TRUE, 1, 0},
      {control, kOwn, 0, TRUE, 0, 1},
      {other, WM_KEYDOWN, VK_ESCAPE, FALSE, 0, 0},
      {other, kOwn, 0, FALSE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    wintest::Log().clear();
    MSG msg{c.hwnd, c.message, c.wParam, 0, 0, POINT{}};
    EXPECT_EQ(IsDialogMessageW(dialog, &msg), c.taken);
    size_t cancels = 0;
    for (const wintest::Logged& m : wintest::LogOf(WM_COMMAND)) {
      cancels += m.hwnd == dialog && LOWORD(m.wParam) == IDCANCEL;
    }
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(wintest::LogOf(c.message).size(), c.delivered);
  }
}

}  // namespace
