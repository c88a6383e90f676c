// What the drawing and attribute dialogs take from the frame's event
// handling: the range dialog's hook on the figure-selection mode, the
// range unit and range status the component reports, and the dialog
// group "N" of the macro dialogs; and the start of the add-arrow input
// mode ("矢印追加").
//
// Not built yet: waits for the range dialog, the figure dialogs and the
// add-arrow input mode. Until then the hooks do nothing, group "N" answers
// 1 (the data is not written back) and starting the add-arrow mode only
// counts the start.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// 1 when the figure-selection mode begins, 0 when it ends.
void RangeDialogHook(int32_t on);
void OnRangeUnitChanged(int32_t unit);
void OnRangeStatusChanged(int32_t status);
// 0 when the data is to be written back.
int32_t FigureDialogGroupN(int32_t message, shared::ScriptValue& data);
// Starts the add-arrow input mode (type 1: from the attribute lists).
void StartAddArrowMode(int32_t type);
// The starts since the process began.
int32_t AddArrowModeStarts();

}  // namespace core
