// The macro-callable end of transparency editing for a word processor.
#pragma once

#include "shared/ScriptValue.h"

namespace core {

// Quit codes the root object's "Quit" receives when transparency editing
// ends: accepted (mode 1) and aborted.
inline constexpr int32_t kQuitTransparencyAccepted = 2;
inline constexpr int32_t kQuitTransparencyAborted = 3;

// DRAV_TRANSPARENCYEDIT(state, mode), both converted to 32-bit integers
// (a missing one as the empty value). State 0 ends the editing: while a
// dialog run by its caller is open, or the chart command library holds a
// chart being edited (when mode is not 1), the master of the editing is
// told it failed (its link read from the document); otherwise mode 1 quits with 2 after setting
// "IsQuitFromUI", and any other mode first puts the document's
// "xbwTEMngIACorRT" FALSE and quits with 3. Other states do nothing.
// Nothing is caught; the result is left as the run time set it.
void DravTransparencyEdit(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
