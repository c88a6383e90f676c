// A window that an object of static lifetime destroys while the program
// ends, unregistering its class and removing its hook as an unloading
// module does: the window layer's tables made during the run (the top-level
// windows, the timers, the message queues, the classes, the hooks) must
// still be there for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace {

// Made before main, so destroyed after everything the run makes.
constexpr char16_t kClassName[] = u"BwWindowAtProgramEnd";

struct WindowDestroyedAtEnd {
  HWND hwnd = nullptr;
  HHOOK hook = nullptr;
  ~WindowDestroyedAtEnd() {
    if (!hwnd) return;
    if (!DestroyWindow(hwnd)) std::fputs("the window was not destroyed\n", stderr);
    if (!UnregisterClassW(kClassName, nullptr))
      std::fputs("the class was not unregistered\n", stderr);
    if (!UnhookWindowsHookEx(hook)) std::fputs("the hook was not removed\n", stderr);
  }
};
WindowDestroyedAtEnd windowDestroyedAtEnd;

LRESULT PassOn(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
constexpr UINT_PTR kTimerId = 7;
constexpr UINT kTimerMs = 1000;

class WindowAtProgramEnd : public wintest::WindowTest {};

TEST_F(WindowAtProgramEnd, AStaticObjectDestroysItsWindowAndRemovesItsClassAndHookCleanly) {
  const testsupport::ProgramResult child = testsupport::RunForked([] {
    // A class of its own: the recording class's log is itself a static.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, kClassName, u"", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    if (!hwnd) std::exit(3);
    SetFocus(hwnd);
    if (GetActiveWindow() != hwnd || !SetTimer(hwnd, kTimerId, kTimerMs, nullptr) ||
        !PostMessageW(hwnd, WM_USER, 0, 0)) {
      std::exit(4);
    }
    windowDestroyedAtEnd.hook = SetWindowsHookExW(WH_MOUSE, PassOn, nullptr, GetCurrentThreadId());
    if (!windowDestroyedAtEnd.hook) std::exit(5);
    windowDestroyedAtEnd.hwnd = hwnd;
  });
  EXPECT_EQ(child.exitCode, 0) << child.output;
  EXPECT_EQ(child.output.find("Sanitizer"), std::string::npos) << child.output;
  EXPECT_EQ(child.output.find("was not"), std::string::npos) << child.output;
}

}  // namespace
