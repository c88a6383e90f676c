/*
 * Routes the messages of the test windows through one procedure, which logs each and then asks an
 * optional handler before the default handling. The log and the handler are function-local
 * statics, so all test windows share them and they outlive a single test. SetUp therefore names
 * their resets on the state guard, and TearDown releases it.
 */
#include "WindowTestSupport.h"

namespace wintest {

namespace {

Handler& CurrentHandler() {
  static Handler handler;
  return handler;
}

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the handler runs, so messages the handler sends from inside come after this one
  // in the log.
  Log().push_back(Logged{hwnd, message, wParam, lParam});
  LRESULT result = 0;
  if (CurrentHandler() && CurrentHandler()(hwnd, message, wParam, lParam, &result)) return result;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

std::vector<Logged> LogOf(UINT message) {
  std::vector<Logged> out;
  for (const Logged& l : Log()) {
    if (l.message == message) out.push_back(l);
  }
  return out;
}

void SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

LPCWSTR RecordingClass() {
  // The initializer runs once per process. Later calls reuse its result, so a failed registration
  // fails the check below in each of them.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = 16;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"BwTestWindow";
    return RegisterClassExW(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return u"BwTestWindow";
}

HWND MakeTopLevel(int x, int y, int width, int height, DWORD style) {
  return CreateWindowExW(0, RecordingClass(), u"top", style, x, y, width, height, nullptr, nullptr,
                         nullptr, nullptr);
}

HWND MakeChild(HWND parent, int x, int y, int width, int height, DWORD style) {
  return CreateWindowExW(0, RecordingClass(), u"child", WS_CHILD | style, x, y, width, height,
                         parent, nullptr, nullptr, nullptr);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void WindowTest::SetUp() {
  BwUseManualClock(true);
  state_.AtEnd([] { BwUseManualClock(false); });
  // Undone last named first: the handler goes before the windows do.
  state_.Reset([] { Log().clear(); }).Reset(BwResetInput).Reset(BwResetWindows);
  state_.Reset([] { SetHandler(nullptr); });
}

void WindowTest::TearDown() { state_.Release(); }

}  // namespace wintest
