// The application library's menu service: the menu objects of the host's
// menu bars and popup menus, which answer "TrackPopup"(alignment, 2, x,
// y), "Activate" and "Name".
//
// A menu is the member of the run time's "MenuBars" collection that its
// default member "Item" answers for the value (a menu bar kind, a popup menu
// id or a menu name); the height of a popup menu is its "Height". The library
// loads a sub-menu from its menu files, which do not exist here: a loaded
// sub-menu is kept by its "Name" in the list of loaded sub-menus.
#pragma once

#include <cstdint>
#include <string_view>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

// The second argument of GetMenuObject the core passes.
inline constexpr int32_t kMenuObjectFlag = 1;

// menu receives the object AddRef'd (null when there is none); 0 when
// found, else 1.
int GetMenuObject(const shared::ScriptArg& value, IScriptObject** menu, int32_t flag);
// The popup menu's height in pixels; 0 when it cannot be read.
int32_t GetPopupMenuHeight(IScriptObject* menu);

// Loads the sub-menu into the menu; nothing when either object is missing
// or the sub-menu has no name.
void xbwLoadSubMenu(IScriptObject* menu, IScriptObject* subMenu);
// Whether a sub-menu of that name (exact) was loaded.
bool IsSubMenuLoaded(std::u16string_view name);

}  // namespace core
