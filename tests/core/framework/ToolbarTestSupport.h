// Shared helpers of the toolbar tests: an owner window that records the
// toolbar's notifications and commands and answers them as a test asks, a
// toolbar created in it through CBxToolBarCtrl, and fed mouse input.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ProcessStateGuard.h"
#include "Toolbar.h"

namespace toolbartest {

// One notification (WM_NOTIFY) or command (WM_COMMAND: code kCommand) the
// owner received.
struct Heard {
  UINT code;
  int index;
  std::vector<uint8_t> record;  // a copy of the notification's record
  WPARAM wParam;
  LPARAM lParam;
  template <typename T>
  T As() const {
    T value{};
    std::memcpy(&value, record.data(), std::min(sizeof(T), record.size()));
    return value;
  }
};
inline constexpr UINT kCommand = 0x10000;

using Answer = std::function<LRESULT(void* record)>;

class Owner : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<Heard> heard;
  std::map<UINT, Answer> answers;
  // The codes heard, in order (commands as kCommand + id).
  std::vector<UINT> Codes() const;
  std::vector<Heard> Of(UINT code) const;
};

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A toolbar of the owner at (x, y) of its client area; the test resource
  // module is its resource module.
  std::unique_ptr<CBxToolBarCtrl> MakeToolbar(int x, int y, int width, int height, UINT id);
  LRESULT Send(HWND bar, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageW(bar, message, wParam, lParam);
  }
  template <typename T>
  LRESULT SendRecord(HWND bar, UINT message, WPARAM wParam, T* record) const {
    return SendMessageW(bar, message, wParam, reinterpret_cast<LPARAM>(record));
  }
  int AddButton(CBxToolBarCtrl& bar, UINT command, WORD style = 0, WORD state = kTbstEnabled,
                WORD layoutFlags = 0, WORD behaviour = 0) const {
    return bar.InsertButton(command, layoutFlags, style, state, behaviour, 0, 0, -1);
  }
  // Lays the toolbar out on one horizontal line.
  void LayOut(HWND bar) const;
  RECT ItemRect(HWND bar, int index) const;
  // The screen point of a client point of window.
  POINT OnScreen(HWND window, POINT client) const;
  void MoveTo(HWND window, POINT client) const;
  void Press(HWND window, POINT client) const;
  void Release(HWND window, POINT client) const;
  void Click(HWND window, POINT client) const;
  static void Pump();

  testsupport::ProcessStateGuard state_;
  Owner owner_;
  HMODULE module_ = nullptr;
};

POINT Center(const RECT& r);

// A copy of a packed record's field, which a test compares by value.
template <typename T>
T Val(T value) {
  return value;
}

}  // namespace toolbartest
