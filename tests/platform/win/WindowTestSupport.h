// Shared helpers of the window-system tests: a window class whose procedure
// records every message it gets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ProcessStateGuard.h"
#include "win/Windows.h"

namespace wintest {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Messages seen by windows of the recording class.
std::vector<Logged>& Log();
// The messages of one kind in the log, in order.
std::vector<Logged> LogOf(UINT message);
// Called for every message before the default handling; answering true
// with *result set skips DefWindowProc.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
void SetHandler(Handler handler);

// The recording class "BwTestWindow" (registered on first use).
LPCWSTR RecordingClass();
HWND MakeTopLevel(int x, int y, int width, int height, DWORD style = WS_VISIBLE);
HWND MakeChild(HWND parent, int x, int y, int width, int height, DWORD style = WS_VISIBLE);
// Dispatches everything queued (and due) without waiting.
void Pump();

// Resets windows, input, the clock and the log around each test. A derived
// fixture names the further pieces it touches on state_.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  testsupport::ProcessStateGuard state_;
};

}  // namespace wintest
