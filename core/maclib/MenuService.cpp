#include "MenuService.h"

#include "../app/GuardedMembers.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

int GetMenuObject(const shared::ScriptArg& value, IScriptObject** menu, int32_t) {
  CScriptObjectProxy menuBars(u"MenuBars");
  *menu = TryCallForObject(menuBars.Object(), u"Item", value);
  return *menu ? kCallDone : kCallNoMember;
}

int32_t GetPopupMenuHeight(IScriptObject* menu) { return TryReadLong(menu, u"Height").value_or(0); }

}  // namespace core
