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

bool IsToolBarVisible(const char16_t* name) {
  CScriptObjectProxy toolBars(u"ToolBars");
  CScriptObjectProxy toolbar(
      TryCallForObject(toolBars.Object(), u"Item", shared::ScriptArg::InitWideString(name)));
  return TryReadBoolean(toolbar.Object(), u"Visible").value_or(false);
}

}  // namespace core
