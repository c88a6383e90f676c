// The command layer's settings as the old-macro libraries read and write
// them through DRAV_OLDMACIF, by code: the automatic-backup options (50
// answers the five values as members 1 to 5 of an array, 51 sets those of
// them that are given) and the measure-line input code, the second word of
// the last-input-modes record (75 reads it, 76 sets it).
//
// Not built yet: waits for the command layer's other settings of these
// codes (the colour palette, dialog records 22 and 161-165, the gradation
// table and the other codes of IsCommandLayerOldMacroCode), and for the
// measure-line input command. Until then those codes change nothing and
// leave the value as it was, and setting the input code does not switch a
// running measure-line input command.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// Whether the code is one of the command layer's.
bool IsCommandLayerOldMacroCode(int32_t code);
// Runs the operation of a command-layer code on value (a get writes it, a
// set reads it).
void RunOldMacroSettingOperation(int32_t code, shared::ScriptValue& value);

}  // namespace core
