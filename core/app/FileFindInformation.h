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
// element, and the answer is 0. An empty or missing argument leaves it empty
// and answers 0; an argument of any other type leaves it empty and answers
// its type - 19 (a long, type 5: -14), so a caller can tell what it passed.
void DravSetCFindInformation(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
