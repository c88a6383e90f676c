/*
 * Turns the state of a file dialog into the look of its menus, and the commands chosen there into
 * questions, message boxes and calls on the catalog browser. When a menu is about to show,
 * OnInitMenuPopup has MenuContext take one snapshot of focus, selection, flags and engine state,
 * which UpdateFileMenu applies item by item through UpdateMenuItem. TrackMenu shows button and
 * context popups and hands the chosen number to its caller, which sends it to the dialog window as
 * WM_COMMAND. Without a browser, going up and deleting fall to the file view. Failure codes become
 * message ids in ChooseEngineErrorMessage, and ReportEngineError then shows the box.
 */
#include "FileDialogOperations.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "../controls/CatalogBrowser.h"
#include "../controls/CatalogBrowserMenus.h"
#include "../framework/ResourceModules.h"
#include "../framework/Toolbar.h"
#include "FileAccess.h"
#include "FileBaseDialog.h"
#include "FileDialogCommands.h"
#include "FindUtilityHandoff.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "win/ListControls.h"
#include "win/Shell.h"
#include "win/StatusBar.h"
#include "win/Text.h"
#include "win/Timer.h"

namespace core::filedialog {

namespace {

// Two commands may share one bit: 60199 and 60204 are both greyed by kInfoStyle.
struct CommandBit {
  UINT command;
  uint32_t bit;
};

// The commands an engine state bit greys.
constexpr std::array<CommandBit, 21> kCommandBits{{
    {60191, EngineStateBits::kNewFolder},
    {60192, EngineStateBits::kCut},
    {60193, EngineStateBits::kCopy},
    {60194, EngineStateBits::kPaste},
    {60195, EngineStateBits::kDelete},
    {60196, EngineStateBits::kRename},
    {60198, EngineStateBits::kStop},
    {60199, EngineStateBits::kInfoStyle},
    {60200, EngineStateBits::kViewerStyle},
    {60201, EngineStateBits::kFolderTree},
    {60202, EngineStateBits::kListStyle},
    {60203, EngineStateBits::kDetailsStyle},
    {60204, EngineStateBits::kInfoStyle},
    {60205, EngineStateBits::kViewerStyle},
    {60212, EngineStateBits::kParentFolder},
    {60213, EngineStateBits::kRegisterPlace},
    {60239, EngineStateBits::kFoldersByName},
    {60240, EngineStateBits::kClearSearch},
    {60241, EngineStateBits::kPasteIntoFolder},
    {60288, EngineStateBits::kCopyList},
    {60289, EngineStateBits::kCopyNames},
}};

// Base of a family of codes; adding 0x25 gives 0x800F0025. The top bit is set, so these codes pass
// the failure test in ChooseEngineErrorMessage.
constexpr uint32_t kFacilityCode = 0x800F0000;

// Several menus may be asked about under one kind: 31744 and 31748 both give 1.
struct MenuKind {
  UINT menu;
  int kind;
};
// The kinds OnBeforePopupMenu is asked with.
constexpr std::array<MenuKind, 10> kPopupMenuKinds{{
    {31744, 1},
    {31745, 3},
    {31747, 2},
    {31748, 1},
    {31749, 4},
    {31751, 12},
    {31752, 13},
    {31754, 15},
    {31755, 11},
    {31756, 16},
}};
// Must differ from the kinds in the table, so that a menu not listed there can be told apart.
constexpr int kOtherMenuKind = 14;

// The string is loaded as ANSI and widened, because the menu and status bar calls here take
// UTF-16.
std::u16string ResourceText(UINT id) {
  std::string text;
  core::LoadResourceStringA(text, id);
  return win::AnsiToWideLenient(text);
}

// Sets the state both ways, so an item greyed at an earlier opening is enabled again once its
// reason is gone.
void Grey(HMENU menu, UINT command, bool grey) {
  ::EnableMenuItem(menu, command, MF_BYCOMMAND | (grey ? MF_GRAYED : MF_ENABLED));
}

// Removes the item and the separator after it (or, with before, the one
// before it); nothing when the menu does not hold the item itself.
void RemoveWithSeparator(HMENU menu, UINT command, bool before = false) {
  // The count goes stale at the removal, but the loop returns right after it, so it is not used
  // again.
  const int count = ::GetMenuItemCount(menu);
  for (int at = 0; at < count; ++at) {
    // Searches this menu alone, by position: the position is what leads to the neighbouring
    // separator, which has no command number to find it by.
    if (::GetMenuItemID(menu, at) != command) continue;
    ::RemoveMenu(menu, static_cast<UINT>(at), MF_BYPOSITION);
    // After the removal the following item has moved up into the free place. With the command at
    // 4, the separator after it is now at 4 and the one before it still at 3.
    const int separator = before ? at - 1 : at;
    // The neighbour may be missing, when the item was first or last, or may be an ordinary item;
    // then only the command goes.
    if (separator >= 0 && separator < ::GetMenuItemCount(menu) &&
        (::GetMenuState(menu, static_cast<UINT>(separator), MF_BYPOSITION) & MF_SEPARATOR)) {
      ::RemoveMenu(menu, static_cast<UINT>(separator), MF_BYPOSITION);
    }
    return;
  }
}

// ModifyMenuW sets the item's state along with its text, so the grey bits are read first and
// passed on. A check mark is not carried over.
void ReplaceText(HMENU menu, UINT command, const std::u16string& text) {
  const UINT state = ::GetMenuState(menu, command, MF_BYCOMMAND);
  // GetMenuState answers with all bits set when the menu has no such item.
  if (state == 0xFFFFFFFFu) return;
  ::ModifyMenuW(menu, command, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_DISABLED)),
                command, text.c_str());
}

}  // namespace

// 31751 gives 12; a menu not in the table, such as 31746, gives 14.
int PopupMenuKind(UINT menuId) {
  for (const MenuKind& entry : kPopupMenuKinds) {
    if (entry.menu == menuId) return entry.kind;
  }
  return kOtherMenuKind;
}

// 0 for a command without a fixed bit. Masking the engine state with 0 never finds a bit set, so
// such a command is not greyed on the engine's account.
uint32_t EngineStateBitOf(UINT command) {
  for (const CommandBit& entry : kCommandBits) {
    if (entry.command == command) return entry.bit;
  }
  return 0;
}

// Works in two steps: the code picks a message, then an operation from 0 to 5 replaces it whole.
// Cases that return instead of breaking skip the second step. ReportEngineError shows nothing when
// the id is 0.
EngineErrorMessage ChooseEngineErrorMessage(uint32_t code, int operation, int kind,
                                            bool myhomeChange) {
  EngineErrorMessage message;
  // The top bit marks failure in an HRESULT; a success code leaves the message as constructed.
  if (!(code & 0x80000000u)) return message;
  switch (code) {
    case 0x80030002:
      message.id = 0x0401042E;
      break;
    case 0x80030008:
    case 0x8007000E:
      message.id = 0x040102EE;
      break;
    case 0x800706F9:
      message.id = 0x040102C8;
      message.insert = EngineErrorMessage::kDriveInsert;
      break;
    case kFacilityCode + 0x06:
      // Kind 11 is worded differently here and in the default case; the other codes do not look at
      // the kind in this step.
      message.id = kind == 11 ? 0x040102C7 : 0x040102C6;
      break;
    case kFacilityCode + 0x07:
      message.id = 0x040102C4;
      break;
    case kFacilityCode + 0x16:
      message.id = 0x0401036D;
      break;
    case kFacilityCode + 0x1E:
      message.id = 0x040102C2;
      break;
    case kFacilityCode + 0x1F:
      message.id = 0x040102C3;
      break;
    case kFacilityCode + 0x25:
      message.id = 0x040102C1;
      break;
    case kFacilityCode + 0x2B:
      message.id = 0x0401038F;
      break;
    case kFacilityCode + 0x33:
      message.id = 0x04010432;
      break;
    case kFacilityCode + 0x34:
      message.id = 0x0401036A;
      break;
    case kFacilityCode + 0x35:
      message.id = 0x0401036B;
      break;
    // Returns rather than breaks, so no operation can give this code a message after all.
    case kFacilityCode + 0x36:
      return message;
    case kFacilityCode + 0x37:
      message.id = 0x0401036C;
      break;
    // Has a message only where the change can be offered. The early return also keeps
    // offersMyhomeChange set, which the operation cases would overwrite with false.
    case kFacilityCode + 0x3C:
      if (!myhomeChange) return message;
      message.id = 0x04010649;
      message.offersMyhomeChange = true;
      return message;
    default:
      message.id = kind == 11 ? 0x040102C1 : 0x040102C0;
      break;
  }
  // The operation words the message more closely.
  switch (operation) {
    // The whole struct is assigned, so an insert picked above is lost as well: 0x800706F9 with
    // operation 0 ends as 0x040102F5 with the path, not as 0x040102C8 with the drive.
    case 0:
      message = {0x040102F5, 1, EngineErrorMessage::kPathInsert, false};
      break;
    case 1:
      // One code has its own text for operations 1 and 2; the other failures that get this far
      // share one text per operation.
      message = {code == 0x80030050 ? 0x04010430u : 0x0401041Eu, 1, EngineErrorMessage::kNoInsert,
                 false};
      break;
    case 2:
      message = {code == 0x80030050 ? 0x04010431u : 0x0401041Fu, 1, EngineErrorMessage::kNoInsert,
                 false};
      break;
    case 3:
      message = {0x040102F1, 1, EngineErrorMessage::kNoInsert, false};
      break;
    case 4:
      message = {0x0401042F, 1, EngineErrorMessage::kNoInsert, false};
      break;
    case 5: {
      // Starts from the general id and narrows it by code. For kFacilityCode + 0x2B this gives the
      // same id as the first step, but with button set -1.
      uint32_t id = 0x04010368;
      if (code == kFacilityCode + 0x25 || code == 0x80030106) id = 0x04010390;
      if (code == kFacilityCode + 0x2B) id = 0x0401038F;
      message = {id, -1, EngineErrorMessage::kNoInsert, false};
      break;
    }
    // An operation outside 0 to 5 keeps the message chosen by code alone.
    default:
      break;
  }
  return message;
}

// The shell reports success as a value above 32, answered here with 0 for no message. Of the
// failures, 31 gives 0x040102D7, while an unlisted one such as 5 gives 0x040102D8.
uint32_t ShellLaunchMessage(INT_PTR result) {
  if (result > 32) return 0;
  switch (result) {
    case 0:
    case 8:
      return 0x040102EE;
    case 2:
      return 0x040102C5;
    case 3:
      return 0x040102C4;
    case 31:
      return 0x040102D7;
    default:
      return 0x040102D8;
  }
}

// Takes the bare kind: a caller holding an item's whole kind word must mask it with 0xF first.
bool IsSpecialKind(int kind) {
  return kind == static_cast<int>(kCatalogKindSpecial) ||
         kind == static_cast<int>(kCatalogKindParent);
}

// Greys, checks, rewords or removes one item. Cases that return are finished; those that break are
// the view styles, which share the code after the switch. An unknown command is left untouched,
// and where a case tests engine first, an item without an engine keeps the state it had.
void UpdateMenuItem(HMENU menu, UINT command, const FileMenuContext& context) {
  const uint32_t flags = context.flags;
  const uint32_t s = context.engineState;
  const bool engine = context.hasEngine;
  // False without an engine, whatever the state word holds.
  auto bitSet = [&](uint32_t bit) { return engine && (s & bit) != 0; };
  // Needs the flag as well as the count, so a dialog for single selection does not grey items for
  // this reason.
  const bool severalInView = (flags & FileDialogFlags::MultiSelect) && context.fileViewSelected > 1;
  switch (command) {
    // The file view's own items; nothing changes without a file view.
    case 60160:
    case 60161:
    case 60162:
    case 60164:
    case 60165:
      if (!context.fileView) return;
      // 60164 depends on the view style alone; the selection plays no part.
      if (command == 60164) {
        Grey(menu, command, context.viewStyle == 3 || context.viewStyle == 4);
      } else {
        // 60160 and 60161 need a usable item, and each command here but 60160 is also greyed for a
        // multiple selection. With three usable items selected, 60160 stays enabled and 60161 is
        // greyed.
        const bool unusable = (command == 60160 || command == 60161) && !context.fileViewItemUsable;
        Grey(menu, command, unusable || (command != 60160 && severalInView));
      }
      return;
    case 60189:
    case 60190:
      // firstSelectedNotFile looks at the first selected row only; the rows after it do not count.
      Grey(menu, command,
           !context.listFocused || context.selectedCount == 0 || context.firstSelectedNotFile);
      return;
    case 60191:
    case 60192:
    case 60193:
    case 60194:
    case 60195:
    case 60196:
    case 60198:
    case 60203:
    case 60213:
    case 60241:
    case 60288:
    case 60289:
      if (engine) Grey(menu, command, bitSet(EngineStateBitOf(command)));
      // 60203 has been greyed here and goes on to the shared code for its check mark, which is why
      // the greying there leaves it out.
      if (command == 60203) break;  // also a view style
      return;
    case 60197:
      // Removed rather than greyed, since the flags rule the command out for this dialog
      // altogether.
      if (!(flags & FileDialogFlags::MultiSelect)) {
        RemoveWithSeparator(menu, command);
        return;
      }
      Grey(menu, command, !context.listFocused);
      return;
    case 61472:
    case 61488:
    case 61728:
      Grey(menu, command, true);
      return;
    case 60199:
    case 60200:
      // Greyed without an engine, unlike the group above. An empty selection does not grey these
      // two; only a first row that is not a file does.
      Grey(menu, command,
           !engine || bitSet(EngineStateBitOf(command)) || !context.listFocused ||
               (context.selectedCount > 0 && context.firstSelectedNotFile));
      return;
    case 60201:
      ::CheckMenuItem(menu, command, MF_BYCOMMAND | (context.treeShown ? MF_CHECKED : 0));
      if (engine) Grey(menu, command, bitSet(EngineStateBitOf(command)));
      return;
    case 60202:
    case 60204:
    case 60205:
      break;
    case 60206:
      if (!(flags & FileDialogFlags::SearchEnabled)) {
        RemoveWithSeparator(menu, command);
        return;
      }
      ::CheckMenuItem(menu, command, MF_BYCOMMAND | (context.searchShown ? MF_CHECKED : 0));
      return;
    case 60207:
      ::CheckMenuItem(menu, command, MF_BYCOMMAND | (context.statusBarShown ? MF_CHECKED : 0));
      return;
    case 60240:
      if (!(flags & FileDialogFlags::SearchEnabled)) {
        RemoveWithSeparator(menu, command);
        return;
      }
      if (engine) Grey(menu, command, bitSet(EngineStateBitOf(command)));
      return;
    case 60211:
      // The replacement does not depend on the old text, so repeating it at each opening does no
      // harm.
      if (context.oldShell) ReplaceText(menu, command, ResourceText(65411));
      return;
    case 60212:
      if (flags & FileDialogFlags::NoParentFolder) {
        RemoveWithSeparator(menu, command);
        return;
      }
      if (engine) Grey(menu, command, bitSet(EngineStateBitOf(command)));
      return;
    case 60214: {
      // The bit depends on the focus, so this command is not in kCommandBits and EngineStateBitOf
      // would give 0 for it.
      const uint32_t bit = context.treeFocused ? EngineStateBits::kRegisterPlace
                                               : EngineStateBits::kRegisterSelection;
      const bool grey = bitSet(bit);
      std::u16string text;
      // The general text serves when there is no single place to name, and also when the item is
      // greyed, so that a greyed item names no place.
      if (context.registerPath.empty() || grey) {
        text = ResourceText(65413);
      } else {
        std::string shortened;
        core::paths::ShortenForDisplay(&shortened, context.registerPath, 3, 200, true);
        text = win::AnsiToWideLenient(shortened) + ResourceText(65414);
      }
      ReplaceText(menu, command, text);
      // Must follow ReplaceText, which carries over the grey state from before this update.
      if (engine) Grey(menu, command, grey);
      return;
    }
    case 60237:
      RemoveWithSeparator(menu, command);
      // 60283 may still be waiting its turn in UpdateFileMenu's list; its own case then finds no
      // such item and does nothing.
      if (!(flags & FileDialogFlags::FindToolCommand)) RemoveWithSeparator(menu, 60283);
      return;
    case 60238:
      RemoveWithSeparator(menu, command);
      return;
    case 60239:
      ::CheckMenuItem(menu, command, MF_BYCOMMAND | (context.foldersByName ? MF_CHECKED : 0));
      if (engine) Grey(menu, command, bitSet(EngineStateBitOf(command)));
      return;
    case 60283: {
      if (!(flags & FileDialogFlags::FindToolCommand)) {
        RemoveWithSeparator(menu, command);
        return;
      }
      FindToolMenuContext find;
      find.installed = context.findToolInstalled;
      // The engine state goes in as 0 without an engine, so leftover bits have no say.
      find.engineState = engine ? s : 0;
      find.listFocused = context.listFocused;
      find.itemSelected = context.selectedCount > 0;
      find.specialItem = context.firstSelectedSpecial;
      // firstSelectedNotFile covers special entries as well as folders, so the special ones are
      // taken out: a parent entry gives specialItem true and folderItem false.
      find.folderItem = context.firstSelectedNotFile && !context.firstSelectedSpecial;
      Grey(menu, command, !FindToolCommandEnabled(find));
      return;
    }
    case 60292:
      if (!(flags & FileDialogFlags::MyhomeChange)) RemoveWithSeparator(menu, command);
      return;
    case 60293:
      // Greyed without a history. Since MenuContext grants one only when there is a browser, a
      // missing engine greys the item too.
      Grey(menu, command, !context.folderHistory || bitSet(EngineStateBits::kFolderHistory));
      return;
    default:
      return;
  }
  // The view styles 60202-60205.
  if ((command == 60204 || command == 60205) && (flags & FileDialogFlags::NoDocumentViews)) {
    RemoveWithSeparator(menu, command);
    return;
  }
  if (engine && command != 60203) Grey(menu, command, bitSet(EngineStateBitOf(command)));
  // Style 1 belongs to 60202 and style 4 to 60205. The others are unchecked one by one, because
  // the radio call below spans a single command and clears no neighbours. The old shell gets a
  // plain check mark instead of the radio one.
  if (command != static_cast<UINT>(60201 + context.viewStyle)) {
    ::CheckMenuItem(menu, command, MF_BYCOMMAND);
  } else if (context.oldShell) {
    ::CheckMenuItem(menu, command, MF_BYCOMMAND | MF_CHECKED);
  } else {
    ::CheckMenuRadioItem(menu, command, command, command, MF_BYCOMMAND);
  }
}

// Works through sub-menus by recursion, each with its own handle, since RemoveWithSeparator
// searches only the menu it is given.
void UpdateFileMenu(HMENU menu, const FileMenuContext& context) {
  // Items may go while the loop runs: the commands are read first.
  std::vector<UINT> commands;
  const int count = ::GetMenuItemCount(menu);
  for (int at = 0; at < count; ++at) {
    if (HMENU sub = ::GetSubMenu(menu, at)) {
      UpdateFileMenu(sub, context);
      continue;
    }
    const UINT command = ::GetMenuItemID(menu, at);
    // Separators report 0, and items without a command number report all bits set.
    if (command != 0 && command != 0xFFFFFFFFu) commands.push_back(command);
  }
  for (UINT command : commands) UpdateMenuItem(menu, command, context);
}

// True when the press may open the popup. A set guard uses up one press: after PopupClosed the
// first call gives false and the next gives true. This stops the click that closed a popup from
// opening it again at once.
bool CPopupReopenGuard::TakePress() {
  if (!set_) return true;
  set_ = false;
  return false;
}

// The guard is set even without a window; only the timer needs one.
void CPopupReopenGuard::PopupClosed(HWND window) {
  set_ = true;
  if (window) ::SetTimer(window, kTimer, kMilliseconds, nullptr);
}

namespace {

std::string Shortened(const std::string& text) {
  std::string out;
  core::paths::ShortenForDisplay(&out, text, 3, 200, false);
  return out;
}

// Returns the number of the answer; the callers here go ahead only on 5.
int AskWithPlace(uint32_t id, const std::string& place) {
  // Held in a local so that the pointer in the insert stays valid while the box is shown.
  const std::string shortened = Shortened(place);
  const core::messages::MessageInsert inserts[] = {{"PLACE01", shortened.c_str()}};
  return core::messages::ShowMessageBox(id, inserts, 1, 0, 0, nullptr);
}

// Starting at -1 includes row 0, and each row found is the start of the next search, so the rows
// come in ascending order and front() is the topmost selected one. Empty without a list.
std::vector<int> SelectedListRows(HWND list) {
  std::vector<int> rows;
  if (!list) return rows;
  for (auto row = static_cast<int>(
           ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       row >= 0; row = static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM,
                                                       static_cast<WPARAM>(row), LVNI_SELECTED))) {
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

// Empty without a browser, an item or a text in its column 1, which is taken as the file name.
std::string CFileDialogCommands::ItemPath(int row) const {
  CCatalogBrowser* browser = dialog_.Browser();
  const VdaCatalogItem* item = browser ? browser->Item(row) : nullptr;
  if (!item || !item->columns[1]) return {};
  std::string folder;
  dialog_.GetCurrentFolder(folder);
  const std::string name = win::WideToAnsi(item->columns[1]).value_or(std::string());
  // Without a current folder the name is returned alone, as a relative path.
  return folder.empty() ? name : core::paths::JoinPath(folder, name);
}

std::vector<int> CFileDialogCommands::SelectedRows() const {
  return SelectedListRows(::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId));
}

// The kind is tested first, so special and parent entries never reach the file system. Anything
// else that is not an existing folder counts as a file, even if nothing exists at its path.
bool CFileDialogCommands::ItemIsFileLike(int row) const {
  CCatalogBrowser* browser = dialog_.Browser();
  const VdaCatalogItem* item = browser ? browser->Item(row) : nullptr;
  if (!item) return false;
  const uint32_t kind = item->kind & 0xF;
  if (kind == kCatalogKindSpecial || kind == kCatalogKindParent) return false;
  return !core::files::FolderExists(ItemPath(row));
}

// Gives a path only when the list has the focus and its first selected row is an existing folder;
// in other cases the result is empty. Further selected rows are ignored.
std::string CFileDialogCommands::SelectedFolderToSearch() const {
  HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
  if (!list || ::GetFocus() != list) return {};
  const std::vector<int> rows = SelectedRows();
  CCatalogBrowser* browser = dialog_.Browser();
  const VdaCatalogItem* item = browser && !rows.empty() ? browser->Item(rows.front()) : nullptr;
  if (!item) return {};
  if (IsSpecialKind(static_cast<int>(item->kind & 0xF))) return {};
  const std::string path = ItemPath(rows.front());
  return core::files::FolderExists(path) ? path : std::string();
}

void CFileDialogCommands::GoToLocation(uint16_t code, bool focusList) {
  CCatalogBrowser* browser = dialog_.Browser();
  if (!browser) return;
  browser->Navigate(code, nullptr);
  // The focus moves only after the browser has been told to navigate.
  if (focusList) {
    if (HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId)) ::SetFocus(list);
  }
}

void CFileDialogCommands::GoUpOneFolder() {
  // UpdateMenuItem removes the menu item under the same flag; testing it here also holds back
  // calls that do not come from the menu, and covers the file view's way up.
  if (dialog_.flags & FileDialogFlags::NoParentFolder) return;
  if (CCatalogBrowser* browser = dialog_.Browser()) {
    browser->GoUp();
    return;
  }
  FileViewGoUp();
}

// Only the question is worded here; the browser's DeleteItems takes no argument and works out
// itself what to delete.
void CFileDialogCommands::DeleteSelection() {
  CCatalogBrowser* browser = dialog_.Browser();
  if (!browser) {
    DeleteInFileView();
    return;
  }
  HWND tree = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFolderTreeId);
  HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
  // 0 is not the confirming answer, so nothing is deleted unless a box sets it to 5.
  int answer = 0;
  // The focus is read before a box opens, since the box takes it. With the focus in the tree the
  // current folder is meant; with the focus anywhere else the list's selection is.
  if (tree && ::GetFocus() == tree) {
    std::string folder;
    dialog_.GetCurrentFolder(folder);
    answer = AskWithPlace(0x040102D4, folder);
  } else {
    const std::vector<int> rows = SelectedListRows(list);
    if (rows.empty()) return;
    // Several rows get a question without a name; a single one is named, with separate wording for
    // a folder and a file.
    if (rows.size() > 1) {
      answer = core::messages::ShowMessageBox(0x040102D2, nullptr, 1, 0, 0, nullptr);
    } else {
      const std::string path = ItemPath(rows.front());
      const bool folder = core::files::FolderExists(path);
      answer = AskWithPlace(folder ? 0x040102D4 : 0x040102D3, path);
    }
  }
  if (answer == 5) browser->DeleteItems();
}

void CFileDialogCommands::ViewSelection() {
  std::string path;
  dialog_.GetSelectedItemPath(path);
  dialog_.OpenViewerWindow(path.c_str());
}

void CFileDialogCommands::LaunchSelection() {
  std::string path;
  // -1 means there is no path to launch.
  if (dialog_.GetSelectedItemPath(path) == -1) return;
  SHELLEXECUTEINFOA info;
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL_SHELL;
  ::ShellExecuteExA(&info);
  // The outcome is judged by hInstApp, where the shell leaves a value above 32 on success.
  if (const uint32_t message = ShellLaunchMessage(info.hInstApp)) {
    core::messages::ShowMessageBox(message, nullptr, 1, 0, 0, nullptr);
  }
}

// With selection true it registers the selected item, or after a different question the current
// location when no row is selected. With selection false the rows are not even read, and the
// current location is offered by its path.
void CFileDialogCommands::RegisterPlace(bool selection) {
  CCatalogBrowser* browser = dialog_.Browser();
  if (!browser) return;
  std::string place;
  dialog_.GetCurrentFolder(place);
  HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
  const std::vector<int> rows = selection ? SelectedListRows(list) : std::vector<int>{};
  if (selection && rows.empty()) {
    if (core::messages::ShowMessageBox(0x0401041D, nullptr, 1, 0, 0, nullptr) == 5) {
      browser->RegisterCurrentLocation();
    }
  } else if (selection) {
    // The question names only the first selected row, without its folder; the browser is then told
    // to register its own selection.
    if (AskWithPlace(0x0401041C, core::paths::GetNamePart(ItemPath(rows.front()))) == 5) {
      browser->RegisterSelectedInClipFolder();
    }
  } else if (AskWithPlace(0x0401041C, place) == 5) {
    browser->RegisterCurrentLocation();
  }
}

// Returns 0 when the menu is missing, refused or dismissed; opened tells a refused popup from a
// dismissed one.
UINT CFileDialogCommands::TrackMenu(UINT menuId, int x, int y, bool* opened) {
  HMODULE module = core::FindResourceModule(MAKEINTRESOURCEA(menuId), MAKEINTRESOURCEA(4));
  HMENU menu = module ? core::LoadMenuFromModule(module, MAKEINTRESOURCEA(menuId)) : nullptr;
  // opened is not written on this path, so a caller must set it to false beforehand, as
  // ShowButtonPopup does.
  if (!menu) return 0;
  // The resource is a menu whose first entry holds the popup. The popup belongs to it, so
  // destroying the outer menu after tracking frees both.
  HMENU popup = ::GetSubMenu(menu, 0);
  POINT at{x, y};
  // The point goes in by address and is read again afterwards, so the dialog can move the popup as
  // well as refuse it.
  const bool open = popup && dialog_.OnBeforePopupMenu(PopupMenuKind(menuId), &at);
  if (opened) *opened = open;
  // TPM_RETURNCMD makes the call return the chosen number instead of posting a WM_COMMAND, so the
  // command runs once, sent by the caller after the menu is destroyed.
  const UINT chosen = open ? static_cast<UINT>(::TrackPopupMenu(popup, TPM_RETURNCMD, at.x, at.y, 0,
                                                                dialog_.m_hWnd, nullptr))
                           : 0;
  ::DestroyMenu(menu);
  return chosen;
}

void CFileDialogCommands::ShowButtonPopup(UINT menuId, UINT button) {
  if (!popupGuard_.TakePress()) return;
  // Stays the screen's origin when the button is neither on the toolbar nor among the dialog's
  // items.
  POINT at{0, 0};
  int index = -1;
  if (dialog_.toolbar_ && dialog_.toolbar_->FindCommand(button, 1, &index) > 0 && index >= 0) {
    RECT r{};
    dialog_.toolbar_->SendMessage(BFXTB_GETITEMRECT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(&r));
    // The popup hangs from the button's lower left corner. The toolbar gives the rectangle in its
    // own client coordinates, while TrackPopupMenu wants screen ones.
    at = {r.left, r.bottom};
    ::ClientToScreen(dialog_.toolbar_->m_hWnd, &at);
  } else if (CBxDlgItem* item = dialog_.FindItem(button)) {
    // A push button may be windowless: its item gives its place.
    RECT r{};
    item->GetWindowRect(&r);
    at = {r.left, r.bottom};
  }
  bool opened = false;
  const UINT chosen = TrackMenu(menuId, at.x, at.y, &opened);
  // Set only if the popup really opened, or a refused one would cost the user the next press. It
  // comes before the command is sent, since SendMessageW does not return until the command is
  // done.
  if (opened) popupGuard_.PopupClosed(dialog_.m_hWnd);
  if (chosen) ::SendMessageW(dialog_.m_hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// x and y are screen coordinates. No reopen guard is needed, as no button is pressed to open this
// menu.
void CFileDialogCommands::ShowContextMenu(UINT menuId, int x, int y) {
  const UINT chosen = TrackMenu(menuId, x, y);
  if (chosen) ::SendMessageW(dialog_.m_hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void CFileDialogCommands::ReportEngineError(uint32_t code, int operation, const std::string& path) {
  const EngineErrorMessage message = ChooseEngineErrorMessage(
      code, operation, dialog_.kind, (dialog_.flags & FileDialogFlags::MyhomeChange) != 0);
  // Success codes and the deliberately silent ones end here.
  if (!message.id) return;
  std::string place;
  if (message.insert == EngineErrorMessage::kDriveInsert) {
    dialog_.GetCurrentFolder(place);
    // The first two characters serve as the drive: "C:\Work" gives "C:".
    place = Shortened(place.substr(0, 2));
  } else if (message.insert == EngineErrorMessage::kPathInsert) {
    place = Shortened(path);
  }
  const core::messages::MessageInsert inserts[] = {{"PLACE01", place.c_str()}};
  const int answer = core::messages::ShowMessageBox(
      message.id, message.insert == EngineErrorMessage::kNoInsert ? nullptr : inserts,
      message.buttonSet, 0, 0, nullptr);
  // Answer 5 counts only for the message that makes the offer; from other boxes it has no effect.
  if (message.offersMyhomeChange && answer == 5) RunMyhomeChange();
}

FileMenuContext CFileDialogCommands::MenuContext() const {
  FileMenuContext context;
  CCatalogBrowser* browser = dialog_.Browser();
  HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
  HWND tree = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFolderTreeId);
  // Read once, so the list and the tree are compared with the same window.
  const HWND focus = ::GetFocus();
  context.hasEngine = browser != nullptr;
  context.engineState = EngineState();
  context.flags = dialog_.flags;
  context.oldShell = CCatalogBrowser::IsOldWindowsNT() != FALSE;
  context.listFocused = list && focus == list;
  context.treeFocused = tree && focus == tree;
  context.treeShown = dialog_.treeShown_;
  context.searchShown = dialog_.SearchFieldsShown();
  context.statusBarShown = dialog_.StatusBarShown();
  context.viewStyle = dialog_.viewStyle_;
  const std::vector<int> rows = SelectedListRows(list);
  context.selectedCount = static_cast<int>(rows.size());
  // False when nothing is selected, so callers that need a selection must also test selectedCount.
  context.firstSelectedNotFile = !rows.empty() && !ItemIsFileLike(rows.front());
  context.firstSelectedSpecial =
      browser && !rows.empty() && IsSpecialKind(browser->ItemKind(rows.front()));
  context.folderHistory = (dialog_.flags & FileDialogFlags::FolderHistory) != 0 && browser &&
                          browser->KeepsFolderHistory();
  context.foldersByName = browser && browser->FoldersByName();
  context.findToolInstalled = dialog_.FindToolInstalled();
  const FileViewState view = ReadFileView();
  if (view.present) {
    context.fileView = true;
    context.fileViewSelected = static_cast<int>(view.names.size());
    std::string path;
    // Usable needs a selected item and the focus in the view. A listing of drives never qualifies,
    // and in a folder listing the item must also still exist on disk; path only carries it to that
    // test.
    context.fileViewItemUsable =
        view.selected && view.focused && view.listing != kFileViewListsDrives &&
        !(view.listing == kFileViewListsFolder &&
          (dialog_.GetSelectedItemPath(path) == -1 || !core::files::ItemExists(path)));
  }
  // The tree stands for the current folder, and the list counts only with exactly one row
  // selected. Otherwise the path stays empty and item 60214 shows its general text.
  if (context.treeFocused) {
    dialog_.GetCurrentFolder(context.registerPath);
  } else if (rows.size() == 1) {
    context.registerPath = ItemPath(rows.front());
  }
  return context;
}

namespace {

// Status texts of the menu items that name what the catalog holds.
constexpr UINT kClipFolderStatus = 65421;
constexpr UINT kSortColumnStatus = 65422;
// Takes two values in this order: the column's name, then the text for the direction.
constexpr UINT kSortOrderStatus = 65423;
constexpr UINT kDriveListStatus = 65424;
// OnInitMenuPopup passes 65415 and 65416 as plain numbers; they must change together with these
// two constants.
constexpr UINT kAscendingText = 65415;
constexpr UINT kDescendingText = 65416;
// The commands whose status text is the string of their own number.
constexpr UINT kFirstStatusCommand = 60160;
constexpr UINT kLastStatusCommand = 60927;
// WM_MENUSELECT's flags when the menu closes.
constexpr UINT kMenuClosedFlags = 0xFFFF;

// The text with each "%s" in turn replaced by the next value; a "%s" left
// without a value stays as it is.
std::u16string FillPlaceholders(std::u16string text, std::initializer_list<std::u16string> values) {
  size_t from = 0;
  for (const std::u16string& value : values) {
    const size_t at = text.find(u"%s", from);
    if (at == std::u16string::npos) break;
    text.replace(at, 2, value);
    // The search goes on behind the inserted value, so a "%s" inside a name is not filled: "%s
    // (%s)" with "a%s" and "b" gives "a%s (b)".
    from = at + value.size();
  }
  return text;
}

}  // namespace

// The numbered ranges are tested first, because they lie within 60160 to 60927 and would otherwise
// get the string of their own number. An empty result shows a blank status line.
std::u16string CFileDialogCommands::MenuStatusText(UINT command) {
  CCatalogBrowser* browser = dialog_.Browser();
  if (command >= 60225 && command <= 60233) {
    if (!browser) return {};
    const CCatalogBrowser::SortColumns columns = browser->SortColumnList();
    // The number counts from the start of the range, so 60227 names column 2, counted from 0.
    const size_t index = command - 60225;
    if (index >= columns.names.size()) return {};
    return FillPlaceholders(ResourceText(kSortColumnStatus), {columns.names[index]});
  }
  if (command == 60234) {
    if (!browser) return {};
    const CCatalogBrowser::SortColumns columns = browser->SortColumnList();
    // The current column may be negative or beyond the list; without a column to name there is no
    // text.
    if (columns.current < 0 || columns.current >= static_cast<int>(columns.names.size())) {
      return {};
    }
    return FillPlaceholders(ResourceText(kSortOrderStatus),
                            {columns.names[static_cast<size_t>(columns.current)],
                             ResourceText(columns.orderFlag ? kAscendingText : kDescendingText)});
  }
  if (command >= 60215 && command <= 60223) {
    if (!browser) return {};
    const std::vector<CCatalogBrowser::ClipFolder> folders = browser->ClipFolders();
    const size_t index = command - 60215;
    if (index >= folders.size()) return {};
    return FillPlaceholders(ResourceText(kClipFolderStatus), {folders[index].text});
  }
  // Goes with the replaced menu text that UpdateMenuItem gives 60211 under the same condition.
  if (command == 60211 && CCatalogBrowser::IsOldWindowsNT()) return ResourceText(kDriveListStatus);
  if (command >= kFirstStatusCommand && command <= kLastStatusCommand) return ResourceText(command);
  return {};
}

void CFileDialogCommands::OnMenuSelect(UINT item, UINT itemFlags, HMENU menu) {
  // This test must come first: 0xFFFF also contains the MF_POPUP and MF_SEPARATOR bits, so a
  // closing menu would look like a sub-menu.
  const bool closed = itemFlags == kMenuClosedFlags && !menu;
  // Cleared before the status bar is looked at, so that a dialog without one also learns that its
  // menu has closed.
  if (closed) menuOpen_ = false;
  HWND bar = dialog_.statusBar_;
  if (!bar) return;
  if (closed) {
    ::SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    return;
  }
  // An item that opens a sub-menu is named by its position: it has no text.
  const std::u16string text =
      (itemFlags & (MF_POPUP | MF_SEPARATOR)) ? std::u16string() : MenuStatusText(item);
  ::SendMessageW(bar, SB_SIMPLE, TRUE, 0);
  ::SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
}

void CFileDialogCommands::OnInitMenuPopup(HMENU menu) {
  menuOpen_ = true;
  // The update runs before the insertions, so it does not work on items about to be added in this
  // call.
  UpdateFileMenu(menu, MenuContext());
  if (CCatalogBrowser* browser = dialog_.Browser()) {
    // 60215 here and 60225 below are also the numbers MenuStatusText subtracts to find a folder or
    // column, so both places must change together.
    CatalogInsertClipFolderItems(menu, 60224, 60215, *browser);
    CatalogInsertSortItems(menu, 60234, 60225, 65425, 65415, 65416, *browser);
  }
}

}  // namespace core::filedialog
