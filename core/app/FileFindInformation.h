// The file-find information: one process-wide value, a record the
// file-find tool's macros hand over (DRAV_SETCFINDINFORMATION) or empty.
// It is empty at load and released when the core ends.
#pragma once

#include "shared/ScriptValue.h"

namespace core {

// The information now: an owned record (0x80800013) or the empty value.
const shared::ScriptValue& FileFindInformation();
// Releases what it holds and makes it empty.
void ReleaseFileFindInformation();

// DRAV_SETCFINDINFORMATION(info): the information is released and made
// empty; a record argument (type 19) is then copied into it, element by
// element. Any other argument, or none, leaves it empty; it never fails on
// the argument's type.
void DravSetCFindInformation(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
