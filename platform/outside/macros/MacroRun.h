// Running a macro of the stand-in engine: the note of a run, and the
// statements of a macro's script the stand-in follows.
#pragma once

#include <cstdint>
#include <string>

#include "com/Dispatch.h"

namespace outside {

// The run's note: `Name(arg, arg)` with the arguments first to last (a
// by-reference argument as its value): a text in double quotes, a number in
// decimal, a boolean as True or False, an object as "object", a null object
// as "Nothing", an empty value as "Empty".
std::u16string DescribeMacroRun(const std::u16string& name, const VARIANT* args, UINT count);

// Follows the script, one statement a line. The stand-in knows one
// statement:
//   Raise number[, "description"[, "help file"[, help context[, source]]]]
// which raises that run-time error through the macro run time (recorded
// with the result code 0x800A0000 | number, then thrown as the run time's
// exception), as an error a macro does not handle; the run ends there.
// Other lines do nothing.
void RunMacroScript(const std::u16string& script);

// Raises the run-time error as `Raise number` does.
[[noreturn]] void RaiseMacroError(int32_t number);

}  // namespace outside
