// Owning holders of the references the command methods take on macro
// objects, released on every way out of a method.
#pragma once

#include <memory>

#include "bwpre/MacroCommandObjects.h"
#include "bwpre/ScriptObject.h"

struct MacroObjectRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
using ScriptObjectRef = std::unique_ptr<IScriptObject, MacroObjectRelease>;
using ParametersRef = std::unique_ptr<IMacroCommandParameters, MacroObjectRelease>;
