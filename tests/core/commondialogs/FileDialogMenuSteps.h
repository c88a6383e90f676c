// Reading the file dialogs' menus in tests: a core menu loaded from the
// resource modules, the commands of a menu in order (0 for a separator),
// an item's text and its marks.
#pragma once

#include <string>
#include <vector>

#include "../../core/framework/ResourceModules.h"
#include "win/Menu.h"

namespace filedialogmenutest {

// The core's menu id (the caller destroys it); null when no module has it.
inline HMENU LoadCoreMenu(UINT id) {
  HMODULE module = core::FindResourceModule(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(4));
  return module ? core::LoadMenuFromModule(module, MAKEINTRESOURCEA(id)) : nullptr;
}

inline std::vector<UINT> Commands(HMENU menu) {
  std::vector<UINT> ids;
  for (int at = 0; at < GetMenuItemCount(menu); ++at) {
    ids.push_back(GetMenuState(menu, static_cast<UINT>(at), MF_BYPOSITION) & MF_SEPARATOR
                      ? 0
                      : GetMenuItemID(menu, at));
  }
  return ids;
}

inline std::u16string Text(HMENU menu, UINT id) {
  WCHAR text[128]{};
  const int n = GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
  return std::u16string(text, static_cast<size_t>(n > 0 ? n : 0));
}

// The check, radio and grey marks of the item.
inline UINT Marks(HMENU menu, UINT id) {
  return GetMenuState(menu, id, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK | MF_GRAYED);
}

}  // namespace filedialogmenutest
