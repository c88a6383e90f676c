// What the user sees right after start-up when no files were given: the
// start dialog (332) with its four choices (a new document on a paper of
// his choice, a template, the documents of the last run, the open dialog)
// and its two toggles, and command 3109 that switches the dialog on and
// off for the next starts.
#pragma once

#include <cstdint>
#include <functional>

#include "win/WinTypes.h"

namespace core {

inline constexpr uint32_t kStartDialogId = 332;
inline constexpr uint32_t kToggleStartDialogCommand = 3109;

// The start dialog's choices.
inline constexpr int16_t kStartNewDocument = 0;
inline constexpr int16_t kStartFromTemplate = 1;
inline constexpr int16_t kStartContinueLastRun = 2;
inline constexpr int16_t kStartOpenFile = 3;
inline constexpr int16_t kStartClose = 4;

// The start dialog's values: the choice and its two toggles, 1005
// "次回起動時から表示しない" and 1006 "簡易メニューにする" (which starts as
// record 5056 has it).
struct StartDialogValues {
  int16_t choice = kStartClose;
  BOOL doNotShowAgain = FALSE;
  BOOL simpleMenus = FALSE;
};

// Runs dialog 332 (CStartDialog) on values and answers its result (1
// chosen; the dialog runner's refusal, -1, leaves values as they were).
int RunStartDialog(StartDialogValues& values);
// Test seam: while set, RunStartDialog answers through the function
// instead of the dialog (null: the dialog again).
using StartDialogStandIn = std::function<int(StartDialogValues&)>;
void SetStartDialogStandIn(StartDialogStandIn standIn);

// Runs the start dialog with the macro queue held and carries out the
// choice and the toggles; then reopens the modeless dialogs of the last
// run and gives the focus back to the document window. 1 when a document
// was made or the open dialog ran (or a template command's answer), else
// 0. Nothing (0) for an outside tool's or embedded start, transparency
// editing, or while record 5055 is 0.
int32_t RunStartAction();

// Command 3109: record 5055 switched; 1.
int ToggleStartDialogCommand(uint32_t command);

}  // namespace core
