// The default window procedure asks for the context menu when Shift+F10 is
// pressed; a child window that does not answer hands the request to its
// parent.
#include <gtest/gtest.h>

#include <vector>

#include "WindowTestSupport.h"
#include "win/Windows.h"

namespace {

class ContextMenuRequest : public wintest::WindowTest {};

TEST_F(ContextMenuRequest, ShiftF10AsksTheWindowThenItsParent) {
  HWND top = wintest::MakeTopLevel(100, 50, 200, 200);
  HWND child = wintest::MakeChild(top, 20, 30, 80, 60, WS_VISIBLE | WS_CHILD);
  SetFocus(child);
  wintest::Log().clear();
  BwFeedKey(VK_SHIFT, true);
  BwFeedKey(VK_F10, true);
  BwFeedKey(VK_F10, false);
  BwFeedKey(VK_SHIFT, false);
  wintest::Pump();
  // F10 alone asks for nothing.
  BwFeedKey(VK_F10, true);
  BwFeedKey(VK_F10, false);
  wintest::Pump();
  const std::vector<wintest::Logged> asked = wintest::LogOf(WM_CONTEXTMENU);
  ASSERT_EQ(asked.size(), 2u);
  const HWND expected[] = {child, top};
  for (size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(asked[i].hwnd, expected[i]);
    EXPECT_EQ(reinterpret_cast<HWND>(asked[i].wParam), child);
    EXPECT_EQ(asked[i].lParam, -1);
  }
}

}  // namespace
