#include "Toolboxes.h"

#include "../app/GuardedMembers.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

void SetToolBarVisible(const char16_t* name, bool visible) {
  CScriptObjectProxy toolBars(u"ToolBars");
  CScriptObjectProxy toolbar(
      TryCallForObject(toolBars.Object(), u"Item", shared::ScriptArg::InitWideString(name)));
  TryPutBoolean(toolbar.Object(), u"Visible", visible);
}

}  // namespace core
