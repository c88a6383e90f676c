// The dialog manager's state that the start sequence and the settings
// accessors use: the hidden-dialog list and the state of the parts
// palette (dialog 172).
//
// Least form of the dialog manager: it keeps the hidden-dialog list; no
// dialog is open yet, so the parts palette is never in its second state.
#pragma once

#include <array>
#include <cstdint>

#include "ComponentSettings.h"

namespace core {

// The dialogs hidden at the last quit, ended by -1 (20 entries at most).
std::array<int32_t, kHiddenDialogIdCount>& HiddenDialogIds();

// True while the parts palette is open in its second state, in which the
// parts-file accessors use record 5059 instead of 5000.
bool PartsPaletteUsesSecondList();

}  // namespace core
