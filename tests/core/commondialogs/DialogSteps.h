// The user of a modal dialog under fed input: the steps the user takes in
// the open dialog, one per turn of its loop (a thread timer, due at once on
// the test clock), so that the input fed by a step is handled before the
// next one looks. Each step gets the active window. Also: the native
// control of a dialog item.
#pragma once

#include <functional>
#include <vector>

#include "BuiltInCtrl.h"
#include "win/Timer.h"
#include "win/Windows.h"

namespace dialogtest {

inline std::vector<std::function<void(HWND)>>& Steps() {
  static std::vector<std::function<void(HWND)>> steps;
  return steps;
}
inline size_t& NextStep() {
  static size_t next = 0;
  return next;
}
inline void TakeStep(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (NextStep() >= Steps().size()) return;
  const auto step = Steps()[NextStep()++];
  step(GetActiveWindow());
  if (NextStep() < Steps().size()) SetTimer(nullptr, 0, 10, &TakeStep);
}
// Forgets the steps (a test's set-up and tear-down).
inline void ClearSteps() {
  Steps().clear();
  NextStep() = 0;
}
// Sets the steps and starts the first one's timer: the dialog to run next
// meets them. False when no timer could be set.
inline bool StartSteps(std::vector<std::function<void(HWND)>> steps) {
  Steps() = std::move(steps);
  NextStep() = 0;
  return SetTimer(nullptr, 0, 10, &TakeStep) != 0;
}

// The built-in control of item id of a dialog, as its class; null when it
// is none or of another class.
template <typename T>
T* Native(HWND dialog, UINT id) {
  IBxCtrl* part = FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id)));
  return part ? dynamic_cast<T*>(part->Control()) : nullptr;
}

}  // namespace dialogtest
