/*
 * Keeps menus as item lists behind handles in the shared handle table, and builds, edits, queries
 * and tracks them through the Win32 menu calls. An item that opens a popup stores the handle of
 * another menu, so menus form trees that command searches and destruction walk recursively. Binary
 * templates are parsed into the same objects that the append and insert calls fill. Tracking draws
 * nothing itself: it sends the owner window the usual menu messages and takes the choice from an
 * installed user callback or, failing that, a responder.
 */
#include "win/Menu.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "HandleTable.h"
#include "WindowManager.h"
#include "win/ByteOrder.h"
#include "win/Window.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::u16string text;
  HMENU popup = nullptr;
};

struct MenuObject {
  bool popup = false;
  std::vector<MenuItem> items;
};

constexpr UINT kNoItem = 0xFFFFFFFFu;
// MF_END is left out on purpose: it closes a list in the template and is not a state of the item.
constexpr WORD kTemplateFlagsKept =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK;

// Null when the handle names no menu. The shared pointer keeps the object alive for the caller
// even if the handle is removed meanwhile, which DestroyMenu relies on.
std::shared_ptr<MenuObject> FindMenu(HMENU menu) {
  return HandleTable::Instance().GetAs<MenuObject>(BwHandleValue(menu), HandleKind::kMenu);
}

HMENU NewMenu(bool popup) {
  auto object = std::make_shared<MenuObject>();
  object->popup = popup;
  return BwHandleFromValue<HMENU>(HandleTable::Instance().Add(HandleKind::kMenu, object));
}

// The item of a command id, searched depth first through the popups.
MenuItem* ItemByCommand(MenuObject& menu, UINT id) {
  for (MenuItem& item : menu.items) {
    // An item with a popup has no command id of its own, so it is only descended into and never
    // returned.
    if (!(item.flags & MF_POPUP)) {
      if (item.id == id) return &item;
      continue;
    }
    if (auto sub = FindMenu(item.popup)) {
      if (MenuItem* found = ItemByCommand(*sub, id)) return found;
    }
  }
  return nullptr;
}

// By position only this menu's own items count; by command the popups are searched too. The
// pointer goes into the item vector, so it is valid only until that menu's items are inserted,
// removed or destroyed.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
  auto object = FindMenu(menu);
  if (!object) return nullptr;
  if (flags & MF_BYPOSITION) return item < object->items.size() ? &object->items[item] : nullptr;
  return ItemByCommand(*object, item);
}

// The menu an item goes into, with the item made of the flags, the command
// id or popup and the text; null (ERROR_INVALID_HANDLE) when the menu or
// the popup named does not exist.
std::shared_ptr<MenuObject> MenuForNewItem(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text,
                                           MenuItem* entry) {
  auto object = FindMenu(menu);
  // With MF_POPUP the item argument is a menu handle, not a command id. It is checked before the
  // entry is filled, so a bad handle leaves the menu untouched.
  if (!object || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(item)))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // MF_BYPOSITION says how the caller names a place and is no state of the item; stored, it would
  // show up in GetMenuState.
  entry->flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP)
    entry->popup = reinterpret_cast<HMENU>(item);
  else
    entry->id = static_cast<UINT>(item);
  if (!(flags & MF_SEPARATOR) && text) entry->text = text;
  return object;
}

// Reads a template's items into menu, from at up to the item flagged
// MF_END; false when the template runs past limit or nests too deep.
class TemplateReader {
 public:
  TemplateReader(const BYTE* data, size_t limit) : data_(data), limit_(limit) {}

  // Each entry is a flags word, then an id word unless it is a popup, then text ending in a zero
  // word. The entries of a popup follow its text directly, so the recursion picks up at the
  // current offset and the outer list goes on where it stops.
  bool Items(HMENU menu, int depth) {
    if (depth > kMaxDepth) return false;
    while (true) {
      WORD flags = 0;
      if (!Word(&flags)) return false;
      MenuItem item;
      item.flags = flags & kTemplateFlagsKept;
      if (!(flags & MF_POPUP) && !Word(&item.id)) return false;
      if (!Text(&item.text)) return false;
      if (flags & MF_POPUP) {
        item.popup = NewMenu(true);
        // The popup is attached before its items are read. If the nested read fails, DestroyMenu
        // on the root still reaches the half-built popup and releases it.
        FindMenu(menu)->items.push_back(item);
        if (!Items(item.popup, depth + 1)) return false;
      } else {
        // A plain entry with id 0 and no text stands for a separator in a template.
        if (item.id == 0 && item.text.empty()) item.flags |= MF_SEPARATOR;
        FindMenu(menu)->items.push_back(item);
      }
      // Tests the raw flags, because the item's copy has lost MF_END. On a popup entry the flag
      // ends the list that holds the popup, after the nested list has been read.
      if (flags & MF_END) return true;
    }
  }

  bool Word(WORD* out) {
    // The subtraction cannot wrap: the offset moves only after this test, by the two bytes it
    // found, so it stays at or below the limit. A single trailing byte counts as the end.
    if (limit_ - at_ < 2) return false;
    *out = win::ReadU16LE(data_ + at_);
    at_ += 2;
    return true;
  }
  bool Word(UINT* out) {
    WORD w = 0;
    if (!Word(&w)) return false;
    *out = w;
    return true;
  }

 private:
  // The root is depth 0, so popups may nest 32 levels below it; one more fails the template
  // instead of deepening the recursion.
  static constexpr int kMaxDepth = 32;

  // Fails when the limit comes before the terminating zero word.
  bool Text(std::u16string* out) {
    for (WORD c = 0; Word(&c);) {
      if (c == 0) return true;
      out->push_back(static_cast<char16_t>(c));
    }
    return false;
  }

  const BYTE* data_;
  size_t limit_;
  size_t at_ = 0;
};

HMENU LoadTemplate(const void* menuTemplate, size_t limit) {
  if (!menuTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  TemplateReader reader(static_cast<const BYTE*>(menuTemplate), limit);
  WORD version = 1, offset = 0;
  // Both header words must be 0, which means the items start right after them.
  if (!reader.Word(&version) || !reader.Word(&offset) || version != 0 || offset != 0) {
    // Not built yet: waits for a caller with extended (version 1) templates.
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HMENU menu = NewMenu(false);
  if (!reader.Items(menu, 0)) {
    DestroyMenu(menu);
    // Set after the cleanup, so that a failure inside DestroyMenu cannot replace this code.
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return menu;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  auto object = FindMenu(menu);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle goes first, while the local pointer keeps the items readable. A popup that leads
  // back to this menu then finds no such handle, and the recursion ends.
  HandleTable::Instance().Remove(BwHandleValue(menu));
  for (const MenuItem& item : object->items) {
    if (item.popup) DestroyMenu(item.popup);
  }
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
  MenuItem entry;
  auto object = MenuForNewItem(menu, flags, item, text, &entry);
  if (!object) return FALSE;
  object->items.push_back(entry);
  return TRUE;
}

namespace {

// The index of the item named by position or by command id among the
// menu's own items; -1 when there is none.
int OwnItemIndex(const MenuObject& object, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) return item < object.items.size() ? static_cast<int>(item) : -1;
  for (size_t i = 0; i < object.items.size(); ++i) {
    const MenuItem& entry = object.items[i];
    if (!entry.popup && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
  MenuItem entry;
  auto object = MenuForNewItem(menu, flags, item, text, &entry);
  if (!object) return FALSE;
  size_t at = object->items.size();
  if (flags & MF_BYPOSITION) {
    // A position past the end appends: with three items, 0xFFFFFFFF becomes 3.
    at = std::min<size_t>(position, object->items.size());
  } else {
    // By command the new item goes in front of the one found; with no match nothing is inserted.
    const int found = OwnItemIndex(*object, position, MF_BYCOMMAND);
    if (found < 0) return FALSE;
    at = static_cast<size_t>(found);
  }
  object->items.insert(object->items.begin() + static_cast<std::ptrdiff_t>(at), entry);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  auto object = FindMenu(menu);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const int index = OwnItemIndex(*object, item, flags);
  if (index < 0) return FALSE;
  // Only detaches the item. A popup it opened stays alive under its own handle, whereas
  // DestroyMenu and ModifyMenuW destroy it.
  object->items.erase(object->items.begin() + index);
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  auto object = FindMenu(menu);
  return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto object = FindMenu(menu);
  if (!object || position < 0 || static_cast<size_t>(position) >= object->items.size())
    return kNoItem;
  const MenuItem& item = object->items[position];
  // A popup item answers the same value as a bad position, so GetSubMenu is needed to tell them
  // apart.
  return (item.flags & MF_POPUP) ? kNoItem : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto object = FindMenu(menu);
  if (!object || position < 0 || static_cast<size_t>(position) >= object->items.size())
    return nullptr;
  return object->items[position].popup;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int max, UINT flags) {
  const MenuItem* found = FindItem(menu, item, flags);
  if (!found) return 0;
  const int length = static_cast<int>(found->text.size());
  // Without a buffer the answer is the full length, not counting the terminator.
  if (!text) return length;
  if (max <= 0) return 0;
  // The maximum includes the terminator: for "Open" and a maximum of 3, "Op" is copied and 2
  // returned.
  const int n = std::min(length, max - 1);
  std::copy_n(found->text.begin(), n, text);
  text[n] = u'\0';
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* found = FindItem(menu, item, flags);
  return found ? found->flags : kNoItem;
}

HMENU LoadMenuIndirectW(const void* menuTemplate) {
  // A bare pointer carries no size, so only MF_END stops the reading and the caller must pass a
  // complete template.
  return LoadTemplate(menuTemplate, std::numeric_limits<size_t>::max());
}

// Template text is UTF-16 in both variants, so there is nothing to convert.
HMENU LoadMenuIndirectA(const void* menuTemplate) { return LoadMenuIndirectW(menuTemplate); }

HMENU LoadMenuW(HINSTANCE module, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, RT_MENU);
  if (!found) return nullptr;
  // The resource size bounds the reader, so a truncated template fails with ERROR_INVALID_DATA.
  return LoadTemplate(LockResource(LoadResource(module, found)), SizeofResource(module, found));
}

HMENU LoadMenuA(HINSTANCE module, LPCSTR name) {
  HRSRC found = FindResourceA(module, name, reinterpret_cast<LPCSTR>(RT_MENU));
  if (!found) return nullptr;
  return LoadTemplate(LockResource(LoadResource(module, found)), SizeofResource(module, found));
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* found = FindItem(menu, item, enable);
  if (!found) return kNoItem;
  constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;
  const UINT before = found->flags & kStateBits;
  // Replaces both state bits at once, so passing neither enables the item. The earlier bits are
  // returned: enabling a grayed item answers MF_GRAYED.
  found->flags = (found->flags & ~kStateBits) | (enable & kStateBits);
  return before;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* found = FindItem(menu, item, check);
  if (!found) return kNoItem;
  const UINT before = found->flags & MF_CHECKED;
  // The radio mark is dropped as well, so an item marked by CheckMenuRadioItem gets a plain check
  // mark or none.
  found->flags = (found->flags & ~(MF_CHECKED | MFT_RADIOCHECK)) | (check & MF_CHECKED);
  return before;
}

// Marks one item of a range and clears the rest, looking only at this menu's own items. With ids
// 10 to 12 and 11 to check, 10 and 12 lose their marks and 11 gets the radio mark. The range and
// the item are both positions or both ids, depending on MF_BYPOSITION.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  auto object = FindMenu(menu);
  if (!object || check < first || check > last) return FALSE;
  const auto keyAt = [&](size_t position) {
    return (flags & MF_BYPOSITION) ? static_cast<UINT>(position) : object->items[position].id;
  };
  const auto marks = [&](size_t position) {
    return !(object->items[position].flags & (MF_POPUP | MF_SEPARATOR));
  };
  // The item to mark must exist before any mark in the range is cleared.
  MenuItem* checked = nullptr;
  for (size_t position = 0; position < object->items.size() && !checked; ++position) {
    if (marks(position) && keyAt(position) == check) checked = &object->items[position];
  }
  if (!checked) return FALSE;
  for (size_t position = 0; position < object->items.size(); ++position) {
    const UINT key = keyAt(position);
    if (!marks(position) || key < first || key > last) continue;
    object->items[position].flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
  }
  // Comes after the loop, which clears the chosen item along with the others.
  checked->flags |= MF_CHECKED | MFT_RADIOCHECK;
  return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
  MenuItem entry;
  auto object = MenuForNewItem(menu, flags, item, text, &entry);
  if (!object) return FALSE;
  // By command no popup item is found, so replacing one takes MF_BYPOSITION.
  const int index = OwnItemIndex(*object, position, flags);
  if (index < 0) return FALSE;
  // The popup of a replaced item goes with it, unless the new item opens
  // the same popup.
  const HMENU replacedPopup = object->items[static_cast<size_t>(index)].popup;
  object->items[static_cast<size_t>(index)] = entry;
  if (replacedPopup && replacedPopup != entry.popup) DestroyMenu(replacedPopup);
  return TRUE;
}

namespace {

// A local static is built on first use, so a responder can be set even from the initializer of a
// global in another source.
BwPopupMenuResponder& PopupResponder() {
  static BwPopupMenuResponder responder;
  return responder;
}

}  // namespace

void BwSetPopupMenuResponder(BwPopupMenuResponder responder) {
  PopupResponder() = std::move(responder);
}

namespace {

BwPopupMenuUser& PopupUser() {
  static BwPopupMenuUser user;
  return user;
}

}  // namespace

void BwSetPopupMenuUser(BwPopupMenuUser user) { PopupUser() = std::move(user); }

// Sends what a window sees when an item is highlighted: WM_INITMENUPOPUP first if the item opens a
// popup, then WM_MENUSELECT. With TPM_NONOTIFY nothing is sent, and the result only tells whether
// the position exists.
BOOL BwPopupMenuSession::Select(HMENU menu, int position) {
  const MenuItem* item = position >= 0 ? FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION)
                                       : nullptr;
  if (!item) return FALSE;
  const bool notify = !(flags_ & TPM_NONOTIFY);
  if (item->popup && notify) {
    SendMessageW(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item->popup),
                 MAKELPARAM(position, 0));
  }
  // Asked again because the window procedure may have destroyed the window during the message
  // before.
  if (notify && IsWindow(window_)) {
    const UINT flags = (item->flags & ~MF_END) | MF_HILITE | (item->popup ? MF_POPUP : 0);
    // WM_MENUSELECT names a popup by its position and a command by its id.
    const WORD id = item->popup ? static_cast<WORD>(position) : static_cast<WORD>(item->id);
    SendMessageW(window_, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(menu));
  }
  return TRUE;
}

LRESULT BwPopupMenuSession::Type(char16_t character, HMENU menu) {
  const LRESULT answer = SendMessageW(window_, WM_MENUCHAR, MAKEWPARAM(character, MF_POPUP),
                                      reinterpret_cast<LPARAM>(menu));
  // The high word of the answer is the action and the low word a position: 2 with MNC_EXECUTE
  // picks the third item. A position holding a popup executes nothing.
  const WORD action = HIWORD(answer);
  if (action == MNC_CLOSE) closed_ = true;
  if (action == MNC_EXECUTE) {
    const MenuItem* item = FindItem(menu, LOWORD(answer), MF_BYPOSITION);
    if (item && !item->popup) executed_ = item->id;
  }
  return answer;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*) {
  if (!FindMenu(menu) || !window || !IsWindow(window)) return FALSE;
  const bool notify = !(flags & TPM_NONOTIFY);
  if (notify) SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  // Copies: the user or responder may set another one while it answers.
  const BwPopupMenuUser user = PopupUser();
  const BwPopupMenuResponder responder = PopupResponder();
  UINT chosen = 0;
  if (user) {
    BwPopupMenuSession session(menu, window, flags);
    session.at_ = POINT{x, y};
    chosen = user(session);
    // A choice returned by the user wins. One made by typing counts only if the session was not
    // closed.
    if (!chosen && !session.Closed()) chosen = session.Executed();
  } else if (responder) {
    chosen = responder(menu, POINT{x, y});
  }
  // 0 means nothing was chosen and is not looked up, since separators can carry id 0. The lookup
  // follows the callback because that may have changed the menu.
  const MenuItem* item = chosen ? FindItem(menu, chosen, MF_BYCOMMAND) : nullptr;
  if (!item || (item->flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP))) chosen = 0;
  // The window may have gone while the menu was shown.
  if (notify && IsWindow(window)) SendMessageW(window, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  // With TPM_RETURNCMD the command is the return value and no WM_COMMAND is sent.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && IsWindow(window)) SendMessageW(window, WM_COMMAND, chosen, 0);
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  auto w = win::detail::FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Reverting drops the window's copy and answers null; the next plain call builds a new default
  // menu.
  if (revert) {
    if (w->systemMenu) DestroyMenu(w->systemMenu);
    w->systemMenu = nullptr;
    return nullptr;
  }
  // The program may have destroyed the menu through its handle, so a stored handle is reused only
  // while it is still a menu.
  if (w->systemMenu && IsMenu(w->systemMenu)) return w->systemMenu;
  struct Entry {
    UINT id;
    const char16_t* text;
  };
  static constexpr Entry kItems[] = {
      {SC_RESTORE, u"元のサイズに戻す(&R)"}, {SC_MOVE, u"移動(&M)"},
      {SC_SIZE, u"サイズ変更(&S)"},          {SC_MINIMIZE, u"最小化(&N)"},
      {SC_MAXIMIZE, u"最大化(&X)"},          {0, nullptr},
      {SC_CLOSE, u"閉じる(&C)\tAlt+F4"},
  };
  HMENU menu = CreatePopupMenu();
  for (const Entry& entry : kItems) {
    if (entry.text)
      AppendMenuW(menu, MF_STRING, entry.id, entry.text);
    else
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  w->systemMenu = menu;
  return menu;
}
