#include "MenuService.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"

namespace core {

int GetMenuObject(const shared::ScriptArg& value, IScriptObject** menu, int32_t) {
  *menu = nullptr;
  CScriptObjectProxy menuBars(u"MenuBars");
  shared::OwnedScriptValue found;
  const shared::ScriptArg* args[] = {&value};
  const int code = TryCallMethodByName(menuBars.Object(), u"Item", &found, 1, args);
  if (code != kCallDone) return code;
  if (SprTypeOf(found.tag) != kSprTypeObject || !SprValueIsValidRef(&found)) return kCallNoMember;
  *menu = found.payload.object;
  (*menu)->AddRef();
  return kCallDone;
}

int32_t GetPopupMenuHeight(IScriptObject* menu) {
  shared::OwnedScriptValue height;
  if (TryGetPropertyByName(menu, u"Height", &height) != kCallDone) return 0;
  try {
    return height.ToLong();
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

}  // namespace core
