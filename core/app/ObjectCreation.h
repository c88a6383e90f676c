// Outside objects made by ProgID through the run time's macro engine.
#pragma once

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr char16_t kDocumentUtilityProgId[] = u"BW.DocumentUtility.1";

// "CreateObject"(progId) of the global object "MacroEngine": the object
// made, with one reference for the caller, or null. A missing engine, a
// ProgID the engine cannot make and a run-time error inside it give null
// and report nothing; a result that is no object at all raises the run
// time's conversion error.
IScriptObject* CreateObjectByProgID(const shared::CScriptString& progId);
IScriptObject* CreateDocumentUtility();

}  // namespace core
