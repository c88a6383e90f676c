#include "InplaceServer.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

// A value read by name as a boolean; false when it cannot be read.
bool BooleanProperty(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  if (TryGetPropertyByName(object, name, &value) != kCallDone || value.IsMissing()) return false;
  try {
    return value.ToBoolean();
  } catch (const CSprException&) {
    SprClearErrorState();
    return false;
  }
}

int32_t DocumentCount() {
  CScriptObjectProxy documents(u"Documents");
  shared::OwnedScriptValue count;
  if (TryGetPropertyByName(documents.Object(), u"Count", &count) != kCallDone) return 0;
  try {
    return count.ToLong();
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

}  // namespace

BOOL IsInplaceServer() {
  if (DocumentCount() < 1) return FALSE;
  const CDocumentProxy document;
  return BooleanProperty(document.Object(), u"xbwInplaceServer") ? TRUE : FALSE;
}

void DravIsInplaceServer(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetBoolean(IsInplaceServer() != FALSE);
}

}  // namespace core
