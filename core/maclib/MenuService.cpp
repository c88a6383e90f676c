/*
 * Finds menu objects in the "MenuBars" collection, reads their height and remembers which
 * sub-menus were loaded. The list of names is process-wide and only grows. Loading and querying
 * share it, and loading uses the query to keep each name once.
 */
#include "MenuService.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../app/GuardedMembers.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

namespace {

std::vector<std::u16string>& LoadedSubMenus() {
  static std::vector<std::u16string> names;
  return names;
}

}  // namespace

int GetMenuObject(const shared::ScriptArg& value, IScriptObject** menu, int32_t) {
  CScriptObjectProxy menuBars(u"MenuBars");
  *menu = TryCallForObject(menuBars.Object(), u"Item", value);
  return *menu ? kCallDone : kCallNoMember;
}

int32_t GetPopupMenuHeight(IScriptObject* menu) { return TryReadLong(menu, u"Height").value_or(0); }

void xbwLoadSubMenu(IScriptObject* menu, IScriptObject* subMenu) {
  if (!menu || !subMenu) return;
  shared::CScriptString name;
  // The name is the only key of the list, so a sub-menu without one could not be found again.
  if (!TryReadText(subMenu, u"Name", name) || name.View().empty()) return;
  std::vector<std::u16string>& loaded = LoadedSubMenus();
  // Loading the same sub-menu again adds nothing.
  if (!IsSubMenuLoaded(name.View())) loaded.emplace_back(name.View());
}

bool IsSubMenuLoaded(std::u16string_view name) {
  const std::vector<std::u16string>& loaded = LoadedSubMenus();
  return std::find(loaded.begin(), loaded.end(), name) != loaded.end();
}

}  // namespace core
