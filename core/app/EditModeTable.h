// The edit modes of the drawing component and what they stand for in the
// core: the command number that starts each mode and the component method
// that enters it in a document; and the one-decimal text of the toolbox
// size boxes.
#pragma once

#include <cstdint>
#include <span>

#include "shared/ScriptString.h"

namespace core {

// A row of the edit-mode table.
struct EditModeEntry {
  int32_t mode;
  int32_t command;
  int32_t method;
};

// The table's rows in the order they are searched (they are not sorted),
// without the end row.
std::span<const EditModeEntry> EditModeRows();

// The first row's command or method of the mode; 0 when the mode has no
// row or the row has 0 there.
int32_t CommandForEditMode(int32_t mode);
int32_t MethodForEditMode(int32_t mode);

// The value rounded to one decimal (0.05 added, then cut to tenths) as its
// integer part, "." and the tenths digit; a negative value, one that is
// not a number or one beyond 10^12 gives "0.0".
void FormatOneDecimal(double value, shared::CScriptString& text);

}  // namespace core
