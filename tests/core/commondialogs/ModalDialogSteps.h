// Runs a framework dialog modally while the user takes steps in it: one
// step per turn of its loop (a thread timer, due at once on the test
// clock), so that the input fed by a step is handled before the next one
// looks. The last step should end the dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../core/framework/BxDialog.h"
#include "../../core/framework/BxDlgItem.h"
#include "win/Input.h"
#include "win/Timer.h"
#include "win/Windows.h"

namespace testsupport {

using DialogStep = std::function<void(HWND)>;

inline std::vector<DialogStep>& DialogSteps() {
  static std::vector<DialogStep> steps;
  return steps;
}
inline size_t& NextDialogStep() {
  static size_t next = 0;
  return next;
}
// Forgets the steps a test left (a guard's reset).
inline void ForgetDialogSteps() {
  DialogSteps().clear();
  NextDialogStep() = 0;
}
inline void TakeDialogStep(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (NextDialogStep() >= DialogSteps().size()) return;
  const DialogStep step = DialogSteps()[NextDialogStep()++];
  step(GetActiveWindow());
  if (NextDialogStep() < DialogSteps().size()) SetTimer(nullptr, 0, 10, &TakeDialogStep);
}

// Sets the steps and starts the first one's timer: the dialog to run next
// meets them. False when no timer could be set.
inline bool StartDialogSteps(std::vector<DialogStep> steps) {
  DialogSteps() = std::move(steps);
  NextDialogStep() = 0;
  return SetTimer(nullptr, 0, 10, &TakeDialogStep) != 0;
}

// The dialog's result.
inline INT_PTR RunDialogWithSteps(CBxDialog& dialog, std::vector<DialogStep> steps) {
  EXPECT_TRUE(StartDialogSteps(std::move(steps)));
  return dialog.DoModal();
}

// The item of the dialog window (null when there is none).
inline CBxDlgItem* DialogItem(HWND window, UINT id) {
  CBxDialog* dialog = CBxDialog::FromDialogWindow(window);
  return dialog ? dialog->FindItem(id) : nullptr;
}

// The item's text, "<no item>" when there is none.
inline std::u16string DialogItemText(HWND window, UINT id) {
  CBxDlgItem* item = DialogItem(window, id);
  return item ? item->GetWindowText() : u"<no item>";
}

// A click in the middle of the item of the dialog window.
inline void ClickDialogItem(HWND window, UINT id) {
  CBxDlgItem* item = DialogItem(window, id);
  if (!item) {
    ADD_FAILURE() << "no dialog item " << id;
    return;
  }
  RECT r{};
  item->GetWindowRect(&r);
  BwFeedClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace testsupport
