/*
 * Rebuilds the items of a menu that depend on what the browser's source holds at the moment. Both
 * inserting functions look for their anchor item first and leave the menu alone without it, then
 * remove what a former call inserted and put the new items before the anchor. Removal goes by
 * command number, so a menu needs the same firstCommand each time, and its range must hold no
 * other commands. Nothing is remembered between calls; the menu itself is the state.
 */
#include "CatalogBrowserMenus.h"

#include <string>

#include "../framework/ResourceModules.h"
#include "win/Text.h"

namespace {

constexpr UINT kSortItemLimit = 9;

// The position of the menu's own item command; -1 when it has none.
int PositionOf(HMENU menu, UINT command) {
  // Only the menu's own level is searched: GetMenuItemID gives -1 for an item that opens a
  // submenu.
  const int count = ::GetMenuItemCount(menu);
  for (int at = 0; at < count; ++at) {
    if (::GetMenuItemID(menu, at) == command) return at;
  }
  return -1;
}

// Removes the commands first..first+count-1 and, when any went and
// separator is set, the separator they left before anchor.
void RemoveInserted(HMENU menu, UINT first, UINT count, bool separator, UINT anchor) {
  bool removed = false;
  for (UINT command = first; command < first + count; ++command) {
    while (::RemoveMenu(menu, command, MF_BYCOMMAND)) removed = true;
  }
  if (!removed || !separator) return;
  const int at = PositionOf(menu, anchor);
  // Position 0 has nothing before it, and any other kind of item there is left standing.
  if (at > 0 && (::GetMenuState(menu, static_cast<UINT>(at - 1), MF_BYPOSITION) & MF_SEPARATOR)) {
    ::RemoveMenu(menu, static_cast<UINT>(at - 1), MF_BYPOSITION);
  }
}

std::u16string ResourceText(UINT id) {
  std::string text;
  core::LoadResourceStringA(text, id);
  return win::AnsiToWideLenient(text);
}

// A single "&" in a menu text underlines the next character, so "R&D" must go in as "R&&D".
std::u16string Ampersands(const std::u16string& text) {
  std::u16string doubled;
  for (char16_t unit : text) {
    doubled.push_back(unit);
    if (unit == u'&') doubled.push_back(u'&');
  }
  return doubled;
}

}  // namespace

void CatalogInsertClipFolderItems(HMENU menu, UINT anchor, UINT firstCommand,
                                  CCatalogBrowser& browser) {
  if (PositionOf(menu, anchor) < 0) return;
  RemoveInserted(menu, firstCommand, kCatalogClipFolderLimit, true, anchor);
  const std::vector<CCatalogBrowser::ClipFolder> folders = browser.ClipFolders();
  if (folders.empty()) return;
  UINT command = firstCommand;
  for (const CCatalogBrowser::ClipFolder& folder : folders) {
    // The digit is the command's distance from firstCommand: the third folder reads "&3 " and its
    // name, and 3 becomes its access key.
    const std::u16string text = u"&" + std::u16string(1, static_cast<char16_t>(u'1' + command - firstCommand)) +
                                u" " + Ampersands(folder.text);
    ::InsertMenuW(menu, anchor, MF_BYCOMMAND | MF_STRING, command, text.c_str());
    ++command;
  }
  ::InsertMenuW(menu, anchor, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

void CatalogInsertSortItems(HMENU menu, UINT reverse, UINT firstCommand, UINT reverseText,
                            UINT ascending, UINT descending, CCatalogBrowser& browser) {
  if (PositionOf(menu, reverse) < 0) return;
  RemoveInserted(menu, firstCommand, kSortItemLimit, false, reverse);
  ::EnableMenuItem(menu, reverse, MF_BYCOMMAND | MF_GRAYED);
  const CCatalogBrowser::SortColumns columns = browser.SortColumnList();
  UINT command = firstCommand;
  for (const std::u16string& name : columns.names) {
    if (command >= firstCommand + kSortItemLimit) break;
    ::InsertMenuW(menu, reverse, MF_BYCOMMAND | MF_STRING, command, Ampersands(name).c_str());
    ++command;
  }
  // Without a current column there is no order to turn.
  if (columns.current < 0 || columns.current >= static_cast<int>(command - firstCommand)) return;
  // command - 1 is the last item inserted, and current is known to lie within that range.
  const UINT current = firstCommand + static_cast<UINT>(columns.current);
  ::CheckMenuRadioItem(menu, firstCommand, command - 1, current, MF_BYCOMMAND);
  std::u16string text = ResourceText(reverseText);
  const size_t at = text.find(u"%s");
  if (at != std::u16string::npos) {
    text.replace(at, 2, ResourceText(columns.orderFlag ? ascending : descending));
  }
  ::ModifyMenuW(menu, reverse, MF_BYCOMMAND | MF_STRING, reverse, text.c_str());
  ::EnableMenuItem(menu, reverse, MF_BYCOMMAND | MF_ENABLED);
}
