#include "Toolboxes.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

void SetToolBarVisible(const char16_t* name, bool visible) {
  CScriptObjectProxy toolBars(u"ToolBars");
  shared::OwnedScriptValue found;
  const shared::ScriptArg arg = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* args[] = {&arg};
  if (TryCallMethodByName(toolBars.Object(), u"Item", &found, 1, args) != kCallDone) return;
  if (SprTypeOf(found.tag) != kSprTypeObject || !SprValueIsValidRef(&found)) return;
  const shared::ScriptArg shown = shared::ScriptArg::InitBool(visible);
  const shared::ScriptArg* put[] = {&shown};
  TryPutPropertyByName(found.payload.object, u"Visible", 1, put);
}

}  // namespace core
