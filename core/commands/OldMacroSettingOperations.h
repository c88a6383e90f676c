// The command layer's settings as the old-macro libraries read and write
// them through DRAV_OLDMACIF, by code, on the value passed by reference:
//
// - 22/23 the fuzzy-search rule flags: 22 answers the stored word, 23 builds
//   it from members 1-22 (1-11 bits 0-10, 12-17 bits 16-21, 18-20 bits
//   24-26, 21 bit 28, 22 bit 29; every other bit 0) and stores it.
// - 50/51 the automatic-backup options (record 5002) as members 1-5.
// - 58/59 field 4 of the trace dialog's record 22 as a plain 16-bit value.
// - the transformation dialogs' records as members 1, 2, ...: 66/67 shear
//   (164), 69/70 scale (165), 71/72 rotate (163), 73/74 mirror (162), 78/79
//   move/copy (161). A put loads the record first, so the fields a macro
//   does not reach keep their stored values.
// - 75/76 the measure-line input mode, the second word of the last input
//   modes; setting it also moves a pending measure-line command to the
//   command of the new mode.
// - 80 adds the new figures' gradation to the stored gradation list.
// - the parts codes 1, 2, 16-18, 24-28, 33, 34, 60 and 65
//   (CommandParamRecords.h).
// - 53 keeps a copy of the colour palette in use; 47 refreshes the palettes
//   and the colour tool controls when the palette in use differs from it.
//
// A member that cannot be read is taken as the empty value; a value that
// does not fit a 16-bit field (and, for 23 and 51, a missing member)
// raises a run-time error to the macro, and nothing is saved.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// Whether the code is one of the command layer's.
bool IsCommandLayerOldMacroCode(int32_t code);
// Runs the operation of a command-layer code on value (a get writes it, a
// set reads it).
void RunOldMacroSettingOperation(int32_t code, shared::ScriptValue& value);

void GetSearchRuleFlagsValue(shared::ScriptValue& value);
void SetSearchRuleFlagsValue(const shared::ScriptValue& value);

}  // namespace core
