/*
 * Asks a script engine object to make an object from its ProgID and turns the script value it
 * answers into a plain interface pointer.
 */
#include "ObjectCreation.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

IScriptObject* CreateObjectByProgID(const shared::CScriptString& progId) {
  CScriptObjectProxy engine(TryGetGlobalObject(u"MacroEngine"));
  shared::OwnedScriptValue made;
  const shared::ScriptArg arg = shared::ScriptArg::InitWideString(progId.Text());
  const shared::ScriptArg* args[] = {&arg};
  // The status is tested first, so made is looked at just after a completed call.
  if (TryCallMethodByName(engine.Object(), u"CreateObject", &made, 1, args) != kCallDone ||
      made.IsMissing()) {
    return nullptr;
  }
  IScriptObject* stored = nullptr;
  shared::StoreValueObject(made, stored);
  return stored;
}

IScriptObject* CreateDocumentUtility() {
  return CreateObjectByProgID(shared::CScriptString(kDocumentUtilityProgId));
}

}  // namespace core
