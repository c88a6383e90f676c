// The dialog manager's state that the start sequence and the settings
// accessors use: the hidden-dialog list and the state of the parts
// palette (dialog 172).
//
// Least form of the dialog manager: it keeps the hidden-dialog list; no
// dialog is open yet, so the parts palette is never in its second state.
// Dialogs built by their callers run through RunDialogById.
#pragma once

#include <array>
#include <cstdint>

#include "ComponentSettings.h"
#include "zidu/Dialog.h"

namespace core {

// The dialogs hidden at the last quit, ended by -1 (20 entries at most).
std::array<int32_t, kHiddenDialogIdCount>& HiddenDialogIds();

// True while the parts palette is open in its second state, in which the
// parts-file accessors use record 5059 instead of 5000.
bool PartsPaletteUsesSecondList();

// The answer of RunDialogById when it runs nothing.
inline constexpr int kDialogNotRun = -1;

// Runs dialog id. A dialog object the caller built runs modally inside a
// modal state announced to the drawing component (its begin and end always
// paired, also when the run raises), and its end code is answered: 1 OK,
// 2 cancel, or the id of another closing button.
// Least form: the dialogs made by id (palettes and tool windows) are not
// built yet, so without a dialog object nothing runs and kDialogNotRun is
// answered; parent is not used yet.
int RunDialogById(int id, CDialog* dialog, CWnd* parent);

}  // namespace core
