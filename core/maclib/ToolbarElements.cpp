#include "ToolbarElements.h"

#include "../app/GuardedMembers.h"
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
  CScriptObjectProxy toolBars(u"ToolBars");
  *collection =
      TryCallForObject(toolBars.Object(), u"CommandElements", shared::ScriptArg::InitLong(command));
  return *collection ? TRUE : FALSE;
}

void SetElementsValue(int32_t command, const shared::ScriptArg& value) {
  PutEveryElement(command, u"Value", value);
}

void SetElementsText(int32_t command, const char16_t* text) {
  PutEveryElement(command, u"Text", shared::ScriptArg::InitWideString(text));
}

}  // namespace core
