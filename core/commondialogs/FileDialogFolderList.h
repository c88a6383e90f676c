// The favourite folders of the file dialogs with the outside views: one
// list of folders and, for the dialogs that name internet addresses
// (UrlMode), one of addresses, shared with the maker's other programs
// through the machine's settings ("Common\FileList", "Common\URLFileList").
//
// A list key holds "FolderCount", its capacity as decimal text (20 when the
// value is missing), and "Folder1", "Folder2", ... newest first without
// gaps: reading stops at the first value that cannot be read and at the
// capacity. A value is read into 1024 bytes (511 characters and the NUL),
// so a longer value, or one stored without its NUL, is cut there.
//
// The list is offered at the top of the menu of the toolbar button 2021
// (commands 60169-60188 for Folder1-Folder20); 60167 adds the current
// folder, 60168 edits the list in dialog 31026 (CFolderListDialog). The
// list lives only in the registry: each command reads it again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../framework/AliasWnd.h"
#include "../framework/BxDialog.h"
#include "../framework/BxDlgItem.h"
#include "win/WinTypes.h"

namespace core {

inline constexpr char16_t kFolderListKey[] = u"Common\\FileList";
inline constexpr char16_t kUrlFolderListKey[] = u"Common\\URLFileList";
inline constexpr char16_t kFolderCountValue[] = u"FolderCount";
inline constexpr char16_t kFolderValuePrefix[] = u"Folder";
inline constexpr int kDefaultFolderListCapacity = 20;
// The room of the values' reads, in bytes.
inline constexpr int kFolderCountBytes = 32;
inline constexpr int kFolderValueBytes = 1024;

inline constexpr UINT kAddFolderToListCommand = 60167;
inline constexpr UINT kEditFolderListCommand = 60168;
// Command kEditFolderListCommand + n goes to Folder<n>.
inline constexpr UINT kFirstListedFolderCommand = 60169;
inline constexpr UINT kLastListedFolderCommand = 60188;

// The messages of the folder list commands.
inline constexpr uint32_t kNoUsableFolderMessage = 0x040102CB;
inline constexpr uint32_t kFolderListFullMessage = 0x040102CC;
inline constexpr uint32_t kAddFolderConfirmMessage = 0x040102CD;
inline constexpr uint32_t kFolderUnreachableMessage = 0x040102ED;

// The menu entries: shortened to this width (path-middle shortening), with
// "&" doubled.
inline constexpr int kFolderMenuTextWidth = 400;

const char16_t* FolderListKeyPath(bool urlMode);
// The capacity of the list: "FolderCount" when it reads as decimal text,
// else 20.
int ReadFolderListCapacity(bool urlMode);
// The listed folders, newest first.
std::vector<std::u16string> ReadFolderList(bool urlMode);

// What the file dialog gives the folder list commands.
struct FolderListCommandTarget {
  bool urlMode = false;
  // The dialog's current folder (GetCurrentFolder).
  std::u16string currentFolder;
  // The owner of the list editor and the message boxes (may be null).
  CWnd* parent = nullptr;
  // Shows a listed folder (GoToFolder).
  std::function<void(const std::u16string& folder)> goToFolder;
  // UrlMode: a listed address becomes the file-name text and OK is
  // pressed.
  std::function<void(const std::u16string& address)> takeAddress;
};

// Command 60167: puts the current folder at the top of the list after the
// user confirmed it; a folder listed already moves to the top. An empty
// folder (in UrlMode: one that is no address) shows 0x040102CB; a full
// list, or a capacity of 0, 0x040102CC. "FolderCount" is not written.
void AddCurrentFolderToList(const FolderListCommandTarget& target);
// Commands 60169-60188: goes to the listed folder of the command; nothing
// when it cannot be read. A folder that cannot be opened shows 0x040102ED.
void GoToListedFolder(const FolderListCommandTarget& target, UINT commandId);
// Inserts the listed folders at the top of menu (the menu of toolbar
// button 2021) as commands 60169 on, and a separator after them when there
// was one; answers the number of folders inserted.
int FillFolderListMenu(HMENU menu, bool urlMode);
// Carries out 60167, 60168 (the list editor, run modally) or 60169-60188;
// false for any other command.
bool HandleFolderListCommand(const FolderListCommandTarget& target, UINT commandId);

}  // namespace core

// Dialog 31026: the user deletes and reorders the listed folders; OK
// deletes the old values (Folder1 on, while a deletion succeeds) and
// writes the edited list from Folder1 on. Cancel changes nothing.
class CFolderListDialog : public CBxDialog {
  DECLARE_DYNAMIC(CFolderListDialog)

 public:
  static constexpr UINT kTemplateId = 31026;
  static constexpr UINT kListId = 2149;
  static constexpr UINT kMoveUpId = 2150;
  static constexpr UINT kMoveDownId = 2151;
  static constexpr UINT kDeleteId = 2152;
  // The move buttons' pictures and their picture-button style (system
  // colours, never the default button).
  static constexpr UINT kMoveUpPicture = 32520;
  static constexpr UINT kMoveDownPicture = 32521;
  static constexpr DWORD kMoveButtonStyle = 48;

  CFolderListDialog(bool urlList, CWnd* parent);
  ~CFolderListDialog() override;

  bool UrlList() const { return urlList_; }
  int Capacity() const { return capacity_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  // The Delete key in the list deletes as the button does.
  BOOL PreTranslateHook(MSG* msg) override;

  void OnDelete();
  void OnMoveUp();
  void OnMoveDown();
  DECLARE_MESSAGE_MAP()

 private:
  void MoveSelected(int step);

  bool urlList_;
  int capacity_ = core::kDefaultFolderListCapacity;
  CBxAliasWnd list_;
  CBxDlgItemRef deleteButton_;
  CBxDlgItemRef okButton_;
  CBxAliasWnd moveUpButton_;
  CBxAliasWnd moveDownButton_;
};
