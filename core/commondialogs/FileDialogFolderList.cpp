/*
 * Keeps a list of folders in the registry as numbered text values, with separate keys for local
 * folders and for addresses. The commands read the key afresh each time, so a change made by one
 * is seen by the next. Numbers start at 1 and must have no gaps, because reading stops at the
 * first missing value. Menu entries and values are tied by number, through the distance of a
 * command id from kEditFolderListCommand. The dialog edits a copy in its list control and writes
 * it back only on OK.
 */
#include "FileDialogFolderList.h"

#include <algorithm>
#include <optional>

#include "../app/NameCompare.h"
#include "../app/RegistryKeys.h"
#include "FileAccess.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "win/Menu.h"
#include "win/Text.h"

IMPLEMENT_DYNAMIC(CFolderListDialog, CBxDialog)

BEGIN_MESSAGE_MAP(CFolderListDialog, CBxDialog)
ON_BN_CLICKED(CFolderListDialog::kDeleteId, OnDelete)
ON_BN_CLICKED(CFolderListDialog::kMoveUpId, OnMoveUp)
ON_BN_CLICKED(CFolderListDialog::kMoveDownId, OnMoveDown)
END_MESSAGE_MAP()

namespace core {

namespace {

// What the confirmation answers for "yes".
constexpr int kConfirmed = 5;
// The insert of the confirmation and how its folder is shortened.
constexpr char kPlaceInsert[] = "PLACE01";
constexpr int kConfirmShortening = 3;
constexpr int kConfirmWidth = 200;
constexpr int kMenuShortening = 2;
// What opening a listed folder may answer besides success: the data
// library's code for a folder, which the dialog can still show.
constexpr uint32_t kOpenedFolderCode = 2148466718u;
// The limits are given in bytes, while ReadBounded counts UTF-16 units of two bytes each.
constexpr int kFolderValueUnits = kFolderValueBytes / 2;
constexpr int kFolderCountUnits = kFolderCountBytes / 2;

// The digits are plain ASCII, so widening them one by one is exact: 3 gives the prefix followed by
// "3".
std::u16string FolderValueName(int n) {
  std::u16string name = kFolderValuePrefix;
  for (char c : std::to_string(n)) name.push_back(static_cast<char16_t>(c));
  return name;
}

// A value read into the room the list gives it: cut there when longer
// (a value stored without its NUL included).
std::optional<std::u16string> ReadBounded(CBxCommonKey& key, const char16_t* name, int units) {
  std::u16string buffer(static_cast<size_t>(units), u'\0');
  if (key.ReadString(nullptr, name, buffer.data(), units, nullptr) <= 0) return std::nullopt;
  // Cuts the buffer at the first NUL. The string's own terminator ends the search even when the
  // value filled all the room.
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return buffer;
}

// The capacity "FolderCount" gives: decimal digits only; anything else
// leaves the default.
int CapacityOf(CBxCommonKey& key) {
  const std::optional<std::u16string> text = ReadBounded(key, kFolderCountValue, kFolderCountUnits);
  // At most nine digits are taken, so the sum below cannot overflow: 999999999 still fits an int,
  // while ten digits might not.
  if (!text || text->empty() || text->size() > 9) return kDefaultFolderListCapacity;
  int capacity = 0;
  for (char16_t c : *text) {
    if (c < u'0' || c > u'9') return kDefaultFolderListCapacity;
    // "25" gives 2, then 2 * 10 + 5 = 25. A stored "0" is valid and gives a capacity of 0, not the
    // default.
    capacity = capacity * 10 + (c - u'0');
  }
  return capacity;
}

std::vector<std::u16string> ReadFolders(CBxCommonKey& key, int capacity) {
  std::vector<std::u16string> folders;
  for (int n = 1; n <= capacity; ++n) {
    std::optional<std::u16string> folder =
        ReadBounded(key, FolderValueName(n).c_str(), kFolderValueUnits);
    // A gap ends the list: with values 1, 2 and 4 stored, two folders are returned.
    if (!folder) break;
    folders.push_back(std::move(*folder));
  }
  return folders;
}

int ShowFolderListMessage(uint32_t id, const messages::MessageInsert* inserts = nullptr) {
  return messages::ShowMessageBox(id, inserts, 1, 0, 0, nullptr);
}

std::u16string ShortenedForDisplay(const std::u16string& text, int mode, int width) {
  std::string shortened;
  paths::ShortenForDisplay(&shortened, win::WideToAnsiLenient(text), mode, width, true);
  return win::AnsiToWideLenient(shortened);
}

}  // namespace

const char16_t* FolderListKeyPath(bool urlMode) {
  return urlMode ? kUrlFolderListKey : kFolderListKey;
}

int ReadFolderListCapacity(bool urlMode) {
  CBxCommonKey key;
  if (!key.Open(FolderListKeyPath(urlMode), kKeyRead)) return kDefaultFolderListCapacity;
  return CapacityOf(key);
}

std::vector<std::u16string> ReadFolderList(bool urlMode) {
  CBxCommonKey key;
  if (!key.Open(FolderListKeyPath(urlMode), kKeyRead)) return {};
  return ReadFolders(key, CapacityOf(key));
}

// Puts the current folder at the head of the list once the user has confirmed. The checks for a
// usable folder and for room come first, so the question is asked only when the folder can be
// added.
void AddCurrentFolderToList(const FolderListCommandTarget& target) {
  std::u16string folder = target.currentFolder;
  if (folder.empty()) {
    ShowFolderListMessage(kNoUsableFolderMessage);
    return;
  }
  if (target.urlMode) {
    if (paths::GetPathKind(win::WideToAnsiLenient(folder)) != paths::kAddressPathKind) {
      ShowFolderListMessage(kNoUsableFolderMessage);
      return;
    }
    // Addresses are stored with forward slashes, and the later comparison with the listed entries
    // uses that form too.
    std::replace(folder.begin(), folder.end(), u'\\', u'/');
  }
  std::vector<std::u16string> folders;
  int capacity = kDefaultFolderListCapacity;
  {
    CBxCommonKey key;
    if (key.Open(FolderListKeyPath(target.urlMode), kKeyRead)) {
      capacity = CapacityOf(key);
      if (capacity > 0) folders = ReadFolders(key, capacity);
    }
  }
  // Requires one free place even if the folder is already listed. The list written below therefore
  // has at most capacity entries.
  if (capacity <= 0 || static_cast<int>(folders.size()) >= capacity) {
    ShowFolderListMessage(kFolderListFullMessage);
    return;
  }
  const std::string place =
      win::WideToAnsiLenient(ShortenedForDisplay(folder, kConfirmShortening, kConfirmWidth));
  const messages::MessageInsert insert{kPlaceInsert, place.c_str()};
  if (ShowFolderListMessage(kAddFolderConfirmMessage, &insert) != kConfirmed) return;

  // The new folder goes first, and an entry with the same name in any case is dropped: adding b to
  // A, B, C writes b, A, C.
  std::vector<std::u16string> written{folder};
  for (const std::u16string& listed : folders) {
    if (!SameNameIgnoringCase(listed, folder)) written.push_back(listed);
  }
  CBxCommonKey key;
  if (!key.Open(FolderListKeyPath(target.urlMode), kKeyWriteCreate)) return;
  for (size_t i = 0; i < written.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (key.WriteText(nullptr, FolderValueName(n).c_str(), written[i].c_str()) != ERROR_SUCCESS) {
      // Values after a failed write keep their earlier text.
      break;
    }
  }
}

void GoToListedFolder(const FolderListCommandTarget& target, UINT commandId) {
  if (commandId < kFirstListedFolderCommand || commandId > kLastListedFolderCommand) return;
  // Reverses the numbering of FillFolderListMenu, where entry n has the id kEditFolderListCommand
  // + n.
  const int n = static_cast<int>(commandId - kEditFolderListCommand);
  std::optional<std::u16string> folder;
  {
    CBxCommonKey key;
    if (!key.Open(FolderListKeyPath(target.urlMode), kKeyRead)) return;
    folder = ReadBounded(key, FolderValueName(n).c_str(), kFolderValueUnits);
  }
  if (!folder) return;
  // An address is handed to the callback without trying to open it first; only local folders are
  // tested.
  if (target.urlMode) {
    if (target.takeAddress) target.takeAddress(*folder);
    return;
  }
  const int result = files::TryOpenFile(win::WideToAnsiLenient(*folder));
  // The code is above the largest int, so it arrives as a negative number, -2146500578, and must
  // be compared as unsigned.
  if (result >= 0 || static_cast<uint32_t>(result) == kOpenedFolderCode) {
    if (target.goToFolder) target.goToFolder(*folder);
  } else {
    ShowFolderListMessage(kFolderUnreachableMessage);
  }
}

int FillFolderListMenu(HMENU menu, bool urlMode) {
  if (!menu) return 0;
  const std::vector<std::u16string> folders = ReadFolderList(urlMode);
  // The menu has commands for twenty folders; a larger capacity lists no
  // more than those, so that no entry takes another command's number.
  const int shown = std::min<int>(static_cast<int>(folders.size()),
                                  kLastListedFolderCommand - kEditFolderListCommand);
  // Entries are inserted at the top, ahead of what the menu already holds: three folders take
  // positions 0 to 2 and the separator position 3. An empty list leaves the menu as it was.
  for (int n = 1; n <= shown; ++n) {
    const std::u16string text = ShortenedForDisplay(folders[static_cast<size_t>(n - 1)],
                                                    kMenuShortening, kFolderMenuTextWidth);
    InsertMenuW(menu, static_cast<UINT>(n - 1), MF_BYPOSITION | MF_STRING,
                kEditFolderListCommand + static_cast<UINT>(n), text.c_str());
  }
  if (shown > 0) {
    InsertMenuW(menu, static_cast<UINT>(shown), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  }
  return shown;
}

// True means that the id belongs to the folder list, even if the command then failed or was
// cancelled; false leaves it to the caller.
bool HandleFolderListCommand(const FolderListCommandTarget& target, UINT commandId) {
  if (commandId == kAddFolderToListCommand) {
    AddCurrentFolderToList(target);
  } else if (commandId == kEditFolderListCommand) {
    CFolderListDialog dialog(target.urlMode, target.parent);
    dialog.DoModal();
  } else if (commandId >= kFirstListedFolderCommand && commandId <= kLastListedFolderCommand) {
    GoToListedFolder(target, commandId);
  } else {
    return false;
  }
  return true;
}

}  // namespace core

using namespace core;

CFolderListDialog::CFolderListDialog(bool urlList, CWnd* parent)
    : CBxDialog(kTemplateId, parent), urlList_(urlList) {}

CFolderListDialog::~CFolderListDialog() = default;

void CFolderListDialog::DoDataExchange(CDataExchange* dx) {
  DDX_AliasWnd(dx, kListId, list_);
  DDX_ItemRef(dx, kDeleteId, deleteButton_);
  DDX_ItemRef(dx, IDOK, okButton_);
  DDX_AliasWnd(dx, kMoveUpId, moveUpButton_);
  DDX_AliasWnd(dx, kMoveDownId, moveDownButton_);
}

BOOL CFolderListDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  list_.SetListFlag7(TRUE);
  list_.SetListFlag4(TRUE);
  list_.SetListFlag5(TRUE);
  {
    CBxCommonKey key;
    if (key.Open(FolderListKeyPath(urlList_), kKeyRead)) {
      // Kept in the member because OnOK uses the same limit when it deletes and writes the values.
      capacity_ = CapacityOf(key);
      for (const std::u16string& folder : ReadFolders(key, capacity_)) {
        // List positions start at 1, so the count plus 1 appends and keeps the stored order.
        list_.InsertListTextAt(folder.c_str(), list_.GetItemCount() + 1);
      }
    }
  }
  if (list_.GetItemCount() > 0) {
    list_.SetListIndex(1);
  } else if (deleteButton_) {
    deleteButton_->EnableWindow(FALSE);
  }
  moveUpButton_.SetStyleBits128(kMoveButtonStyle, FALSE);
  moveUpButton_.CallDirect3(kMoveUpPicture, 0, TRUE);
  moveDownButton_.SetStyleBits128(kMoveButtonStyle, FALSE);
  moveDownButton_.CallDirect3(kMoveDownPicture, 0, TRUE);
  return TRUE;
}

BOOL CFolderListDialog::PreTranslateHook(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_DELETE || !list_.m_hWnd) return FALSE;
  // The key counts only in the list or a child of it, so Delete pressed in another control keeps
  // its usual effect.
  if (msg->hwnd != list_.m_hWnd && !::IsChild(list_.m_hWnd, msg->hwnd)) return FALSE;
  OnDelete();
  return TRUE;
}

void CFolderListDialog::OnDelete() {
  const LONG selected = list_.GetListIndex();
  if (selected <= 0) return;
  list_.DeleteListItem(selected);
  const LONG count = list_.GetItemCount();
  if (count > 0) {
    // The selection stays at the same position, or moves to the new last item: of four, deleting
    // the second selects the former third, and deleting the fourth selects the third.
    list_.SetListIndex(std::min(selected, count));
    return;
  }
  if (deleteButton_) deleteButton_->EnableWindow(FALSE);
  // The button just disabled may have had the focus, and a disabled window takes no keyboard
  // input.
  if (okButton_) okButton_->SetFocus();
}

void CFolderListDialog::OnMoveUp() { MoveSelected(-1); }

void CFolderListDialog::OnMoveDown() { MoveSelected(1); }

void CFolderListDialog::MoveSelected(int step) {
  const LONG selected = list_.GetListIndex();
  const LONG other = selected + step;
  // Rejects a missing selection and a move past either end, so the first item cannot go up nor the
  // last one down.
  if (selected <= 0 || other < 1 || other > list_.GetItemCount()) return;
  // The items stay in place and only their texts are exchanged, so both are read before either is
  // written. Moving item 3 up swaps texts 3 and 2.
  const CString moved = list_.GetListItemText(selected);
  const CString swapped = list_.GetListItemText(other);
  list_.SetListItemText(selected, swapped);
  list_.SetListItemText(other, moved);
  // The selection follows the moved text, so repeated clicks carry the same folder further.
  list_.SetListIndex(other);
  list_.EnsureListItemVisible(other);
}

void CFolderListDialog::OnOK() {
  CBxCommonKey key;
  if (key.Open(FolderListKeyPath(urlList_), kKeyWriteCreate)) {
    // The old values are deleted first, or a shortened list would keep its old tail: after cutting
    // six folders to four, values 5 and 6 would still be read.
    for (int n = 1; n <= capacity_; ++n) {
      if (!key.DeleteValue(nullptr, FolderValueName(n).c_str())) break;
    }
    const LONG count = list_.GetItemCount();
    for (int n = 1; n <= capacity_ && n <= count; ++n) {
      const CString folder = list_.GetListItemText(n);
      // An empty text ends the writing, so the stored numbers stay without gaps.
      if (folder.IsEmpty()) break;
      if (key.WriteText(nullptr, FolderValueName(n).c_str(), folder) != ERROR_SUCCESS) break;
    }
    key.Close();
  }
  // The dialog closes even when the key could not be opened or a write failed.
  CBxDialog::OnOK();
}
