// Calls into the host's run time by name: a method of a run-time object
// called with values put on the run time's value stack.
#pragma once

#include <vector>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

// Calls the method name of object with args (copied, owned by the frame)
// into result, which is released and set empty first; a scratch result is
// used when result is null. FALSE, with nothing invoked, when the object
// does not know the name. The value stack is given back also when the
// method raises; the exception then passes on unchanged.
bool CallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                      const std::vector<const SprValue*>& args);
