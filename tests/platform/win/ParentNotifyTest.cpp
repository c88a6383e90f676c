// A new child window is reported to its parents with WM_PARENTNOTIFY.
#include <gtest/gtest.h>

#include <vector>

#include "win/Dialog.h"
#include "win/Windows.h"

namespace {

struct Notice {
  HWND to;
  WPARAM wParam;
  LPARAM lParam;
};
// Kept in a function-local static because the window procedure receives nothing that leads back to
// the test. The list outlives every window, so the test clears it between its steps.
std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

// Handing the message on matters as much as recording it: DefWindowProcW of a child window sends
// WM_PARENTNOTIFY to that child's own parent. Records therefore come innermost parent first.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PARENTNOTIFY) Notices().push_back(Notice{hwnd, wParam, lParam});
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(ParentNotify, ANewChildIsReportedUpTheChainOfChildren) {
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = u"BwParentNotifyTest";
  RegisterClassExW(&wc);
  HWND top = CreateWindowExW(0, u"BwParentNotifyTest", u"", WS_POPUP, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
  HWND middle = CreateWindowExW(0, u"BwParentNotifyTest", u"", WS_CHILD, 0, 0, 50, 50, top,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].to, top);
  // The low word is the event and the high word the child's identifier, the 7 passed in the menu
  // argument.
  EXPECT_EQ(Notices()[0].wParam, MAKEWPARAM(WM_CREATE, 7));
  EXPECT_EQ(Notices()[0].lParam, reinterpret_cast<LPARAM>(middle));
  Notices().clear();
  HWND inner = CreateWindowExW(0, u"BwParentNotifyTest", u"", WS_CHILD, 0, 0, 10, 10, middle,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
  // One creation, two records: middle hears first, then top through middle's default handling.
  // lParam names inner both times.
  ASSERT_EQ(Notices().size(), 2u);
  EXPECT_EQ(Notices()[0].to, middle);
  EXPECT_EQ(Notices()[1].to, top);
  EXPECT_EQ(Notices()[1].lParam, reinterpret_cast<LPARAM>(inner));
  // A child that asks not to tell: nobody hears of it.
  Notices().clear();
  CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"BwParentNotifyTest", u"", WS_CHILD, 0, 0, 10, 10, middle,
                  nullptr, nullptr, nullptr);
  EXPECT_TRUE(Notices().empty());
  // A parent that asks not to tell stops the chain above itself.
  HWND quiet = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"BwParentNotifyTest", u"", WS_CHILD, 0, 0, 10,
                               10, top, nullptr, nullptr, nullptr);
  Notices().clear();
  CreateWindowExW(0, u"BwParentNotifyTest", u"", WS_CHILD, 0, 0, 5, 5, quiet, nullptr, nullptr,
                  nullptr);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].to, quiet);
  // Destroying top takes its descendants along, and the class can be unregistered only when no
  // window of it remains. The list is cleared last, since destroyed children may be reported too.
  DestroyWindow(top);
  UnregisterClassW(u"BwParentNotifyTest", nullptr);
  Notices().clear();
}

}  // namespace
