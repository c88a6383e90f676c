// The user of a modal dialog under fed input, for dialogs run through
// their own entry points: the steps start before the call that runs the
// dialog (see ModalDialogSteps.h). Also: the native control of a dialog
// item.
#pragma once

#include <functional>
#include <vector>

#include "BuiltInCtrl.h"
#include "ModalDialogSteps.h"
#include "win/Windows.h"

namespace dialogtest {

// Forgets the steps (a test's set-up and tear-down).
inline void ClearSteps() { testsupport::ForgetDialogSteps(); }
// The number of steps taken so far.
inline size_t NextStep() { return testsupport::NextDialogStep(); }
// Sets the steps and starts the first one's timer: the dialog to run next
// meets them. False when no timer could be set.
inline bool StartSteps(std::vector<std::function<void(HWND)>> steps) {
  return testsupport::StartDialogSteps(std::move(steps));
}

// The built-in control of item id of a dialog, as its class; null when it
// is none or of another class.
template <typename T>
T* Native(HWND dialog, UINT id) {
  IBxCtrl* part = FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id)));
  return part ? dynamic_cast<T*>(part->Control()) : nullptr;
}

}  // namespace dialogtest
