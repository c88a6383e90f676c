#include "Toolboxes.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

void ShowToolbox(const char16_t* name) {
  CScriptObjectProxy toolBars(u"ToolBars");
  shared::OwnedScriptValue found;
  const shared::ScriptArg arg = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* args[] = {&arg};
  if (TryCallMethodByName(toolBars.Object(), u"Item", &found, 1, args) != kCallDone) return;
  if (SprTypeOf(found.tag) != kSprTypeObject || !SprValueIsValidRef(&found)) return;
  const shared::ScriptArg visible = shared::ScriptArg::InitBool(true);
  const shared::ScriptArg* put[] = {&visible};
  TryPutPropertyByName(found.payload.object, u"Visible", 1, put);
}

}  // namespace core
