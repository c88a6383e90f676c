#include "ToolbarElements.h"

#include "../proxies/ScriptCalls.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

void PutEveryElement(int32_t command, const char16_t* member, const shared::ScriptArg& value) {
  ForEachCommandElement(command, [&](IScriptObject* element) {
    const shared::ScriptArg* args[] = {&value};
    TryPutPropertyByName(element, member, 1, args);
  });
}

}  // namespace

BOOL GetCommandElements(int32_t command, IScriptObject** collection) {
  *collection = nullptr;
  CScriptObjectProxy toolBars(u"ToolBars");
  shared::OwnedScriptValue found;
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(command);
  const shared::ScriptArg* args[] = {&arg};
  if (TryCallMethodByName(toolBars.Object(), u"CommandElements", &found, 1, args) != kCallDone) {
    return FALSE;
  }
  if (SprTypeOf(found.tag) != kSprTypeObject || !SprValueIsValidRef(&found)) return FALSE;
  *collection = found.payload.object;
  (*collection)->AddRef();
  return TRUE;
}

void SetElementsValue(int32_t command, const shared::ScriptArg& value) {
  PutEveryElement(command, u"Value", value);
}

void SetElementsText(int32_t command, const char16_t* text) {
  PutEveryElement(command, u"Text", shared::ScriptArg::InitWideString(text));
}

}  // namespace core
