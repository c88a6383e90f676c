// How a file dialog of the plain layout acts on what the user does and on
// what its catalog reports: the numbered commands 60160-60294 of its
// menus, context menus, toolbar and keys (RunFileCommand), the keys that
// become commands (TranslateFileDialogKey), the catalog's notifications,
// the name history of the name field and the copied name lists.
//
// CFileDialogCommands belongs to one dialog (CBxFileBaseDialog::Commands)
// and reads the dialog's window parts; its operations (deleting,
// launching, registering places, the menus and their item states, the
// reports of failures) are in FileDialogOperations.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileDialogInfoPanes.h"
#include "FileDialogOperations.h"
#include "FileDialogSearch.h"
#include "win/Window.h"

class CBxFileBaseDialog;
struct CatalogNotify;
struct DISPPARAMS;

namespace core::filedialog {

// The first and last command the dialog handles itself.
inline constexpr UINT kFirstFileCommand = 60160;
inline constexpr UINT kLastFileCommand = 60294;

// What the outside file view lists (its property 10): a folder's content,
// the drives.
inline constexpr short kFileViewListsFolder = 2;
inline constexpr short kFileViewListsDrives = 3;

// The catalog's new folder command.
inline constexpr UINT kNewFolderCommand = 60191;

// The kind OnBeforePopupMenu is asked with for a menu: 1 and 2 the file
// view's context menus (2 the one off a file), 3, 4, 11 and 16 the push
// buttons' menus, 12, 13 and 15 the catalog's context menus on a file, a
// folder and the folder tree, 14 any other menu.
int PopupMenuKind(UINT menuId);

// Where a key arrived: the control last reported as focused.
enum class KeyFocus { kFileList, kFolderTree, kLocationList, kOther };

// Modifier bits of a key.
inline constexpr UINT kKeyShift = 0x1;
inline constexpr UINT kKeyCtrl = 0x2;
inline constexpr UINT kKeyAlt = 0x4;

struct FileDialogKeyContext {
  KeyFocus focus = KeyFocus::kOther;
  // The focus is on the list or tree itself (not on an edit inside it).
  bool onControl = true;
  uint32_t flags = 0;  // FileDialogFlags
  // The system has a desktop shell (not Win32s or Windows NT before 4.0).
  bool desktopShell = true;
  bool locationList = false;
  uint32_t engineState = 0;
  // The toolbar is in its menu mode (a flyout of it is open): only the
  // list and details styles run, and nothing beeps.
  bool toolbarMenuMode = false;
};

// What a key does: a command to run (0: none), or a beep instead; with
// endMenuMode the toolbar's menu mode ends first. A key command dropped in
// the menu mode is swallowed: the focused control does not get it either.
struct FileDialogKeyAction {
  UINT command = 0;
  bool beep = false;
  bool endMenuMode = false;
  bool swallowed = false;
};

// The key's command for a WM_KEYDOWN with the engine present.
FileDialogKeyAction TranslateFileDialogKey(UINT key, UINT modifiers,
                                           const FileDialogKeyContext& context);

// The name history of the name field keeps this many names.
inline constexpr int kNameHistoryLength = 8;

class CFileDialogCommands {
 public:
  explicit CFileDialogCommands(CBxFileBaseDialog& dialog) : dialog_(dialog) {}

  // A command 60160-60294; FALSE for one the dialog does not handle here.
  BOOL RunFileCommand(UINT id);
  // A key message before the controls see it; TRUE when it was taken.
  BOOL TranslateKey(const MSG& msg);
  // A notification of the catalog (codes -9999 to -9983 from the file list
  // or the folder tree); TRUE when handled, with *result the answer.
  BOOL OnEngineNotify(CatalogNotify& notify, LRESULT* result);
  // A menu of the dialog is about to open.
  void OnInitMenuPopup(HMENU menu);
  // From a menu's opening until it closed: help asked meanwhile is taken
  // without showing anything.
  bool MenuOpen() const { return menuOpen_; }
  // A menu item was highlighted (WM_MENUSELECT with the item's command or
  // position and flags): the status bar shows the item's status text in
  // its simple mode. The menu's closing (flags 0xFFFF, no menu) ends the
  // mode.
  void OnMenuSelect(UINT item, UINT itemFlags, HMENU menu);
  // The status text of a command: the sort columns (60225-60233) and the
  // order (60234) name the catalog's columns, the clip folders
  // (60215-60223) their folders, the drive list (60211) of an old system
  // its own text; any other command of 60160-60927 the string of its
  // number (empty when there is none).
  std::u16string MenuStatusText(UINT command);
  // Timer 2003.
  void OnPopupGuardTimer() { popupGuard_.Expire(); }
  // A press of a popup button: false while the guard of a popup that just
  // closed is set (the press only clears it).
  bool TakePopupPress() { return popupGuard_.TakePress(); }
  // A button's popup closed: the guard holds for the next 300 ms.
  void OnButtonPopupClosed() { popupGuard_.PopupClosed(dialog_.m_hWnd); }

  // The chosen name moves to the top of the name field's list (a name that
  // reads the same as a path goes first), which keeps kNameHistoryLength
  // names; the field shows it.
  void AddFileNameHistory(const std::string& name);
  // One CR LF line per item of the file list (all, or the selected ones),
  // in the details style every column in display order separated by TAB,
  // special items left out; as CF_TEXT on the clipboard. False when there
  // was nothing to copy or the clipboard refused.
  bool CopyFileNamesToClipboard(bool selectedOnly);
  // Before OK goes on: false when OK must do nothing more (a save dialog of
  // the plain layout without a name, message 0x040102C9).
  bool ConfirmOk();
  // In the plain layout: whether the control focused last before OK is the
  // folder tree.
  bool OkFromFolderTree();
  // OK goes through: the name in the name field goes to the name history,
  // OK's search condition record is built (the search text goes to the
  // search history) and the search state word is cleared.
  void OnOkAccepted();
  // OK's request to the catalog: a search condition record for OK goes
  // with the list's selection when OK chooses, and without items (a search
  // by the record) when OK searches or nothing is selected; then the
  // dialog's file name is emptied and the search state word cleared, and a
  // kind 1 dialog gives the file list the focus. Nothing is asked when no
  // record can be built.
  void RunOkRequest();

  // The search state word (kSearchNameTyped, kSearchFieldEdited) and the
  // OK button's caption, which with SearchEnabled follows it and the focus:
  // "検索" while IsChoiceOk holds, else "OK".
  // A control's command: an edit of the name field or of a search field.
  void OnFieldCommand(UINT id, UINT code);
  // A search starts (the current folder is listed again with the search
  // condition record) after the search is cleared (60240, 2090), a date
  // mode is chosen or a date field is edited by the user.
  void StartSearchAfter(UINT id, UINT code);
  // The dialog itself wrote the name field.
  void OnNameFieldWritten();
  uint32_t SearchState() const { return searchState_; }
  // The name a search condition record carries (BuildSearchRecord): none
  // without a name field or where the name does not take part; an empty
  // text where it takes part without a name. A listing takes only a
  // pattern the user typed (the field keeps whatever it holds); a typed
  // name left goes into the name history.
  std::optional<std::u16string> SearchName(bool forOk);
  // OK searches (the caption "検索") rather than choosing the list's items.
  bool OkSearches() const { return IsChoiceOk(CaptionContext()); }

  // The user changed the file list's selection: the information pane's
  // timer (2002) starts again, so the pane follows once the selection rests.
  void OnListSelectionChanged();
  // The viewer pane of the fourth view style.
  CViewerPane& ViewerPane() { return viewerPane_; }
  // A key the file list reports (LVN_KEYDOWN): Shift+1 asks the password
  // of the protected document the viewer pane waits with.
  void OnFileListKey(UINT key);

  // The outside-view layout (FileDialogFileViewOperations.cpp): the file
  // view's question before it acts on an item (event 4: FALSE is answered
  // for an address item, type 3, in UrlMode), its report of an operation
  // (event 5), and the keys pressed in the file view, the location list or
  // the folder tree. Each answers FALSE when the arguments are not the
  // event's.
  BOOL OnFileViewQuery(DISPPARAMS* params);
  BOOL OnFileViewOperation(DISPPARAMS* params);
  BOOL OnOutsideViewKey(UINT control, DISPPARAMS* params);
  // A new folder in the file view's current folder (button 2022, and
  // 60191 without the catalog), named in the new folder dialog.
  void CreateNewFolder();

  // Operations (FileDialogOperations.cpp).
  void GoToLocation(uint16_t code, bool focusList);
  void GoUpOneFolder();
  void DeleteSelection();
  void LaunchSelection();
  // The viewer window on the first selected item (opened or activated).
  void ViewSelection();
  void RegisterPlace(bool selection);
  // A popup button's menu (menu kind for OnBeforePopupMenu) below the
  // toolbar button of command button, or below the push button of that id,
  // unless the press only clears the guard.
  void ShowButtonPopup(UINT menuId, UINT button);
  // The catalog's context menu at the screen point.
  void ShowContextMenu(UINT menuId, int x, int y);
  // A failure the catalog reported for an operation on path.
  void ReportEngineError(uint32_t code, int operation, const std::string& path);
  FileMenuContext MenuContext() const;
  // The folder the find utility searches instead of the current one: the
  // first selected item of the file list while the list has the focus,
  // when it is a folder (not a special item); empty otherwise.
  std::string SelectedFolderToSearch() const;

 private:
  // The dialog reads the file list's selection through the same services.
  friend class ::CBxFileBaseDialog;
  uint32_t EngineState() const;
  // The path of a row of the file list (the current folder joined with its
  // name); empty when the row has no item.
  std::string ItemPath(int row) const;
  // The row is neither a special item nor a folder.
  bool ItemIsFileLike(int row) const;
  // The selected rows of the file list, in order.
  std::vector<int> SelectedRows() const;
  KeyFocus FocusKind(bool* onControl) const;
  // The toolbar answers its menu-mode query: one of its flyouts is open.
  bool ToolbarMenuMode() const;
  void RunNetworkDialog(bool connect);
  // The Myhome change dialog; its OK lists the current folder again.
  void RunMyhomeChange();
  void UpdateToolbarStates();
  // Re-captions OK when the focus moved to another control.
  void TrackFocus();
  void UpdateOkCaption();
  OkCaptionContext CaptionContext() const;
  // The engine moved to another folder: the window's title becomes the
  // title it had at start, " - " and the folder's name.
  void ShowFolderInTitle();
  // The menu's first popup, chosen from at the screen point, once the
  // dialog agreed to its opening (OnBeforePopupMenu with the menu's kind);
  // 0: none. *opened (when given) tells whether the menu opened.
  UINT TrackMenu(UINT menuId, int x, int y, bool* opened = nullptr);

  // What the outside file view lists and has selected.
  struct FileViewState {
    bool present = false;
    bool focused = false;
    short listing = 0;  // kFileViewListsFolder, kFileViewListsDrives
    bool selected = false;
    std::vector<std::string> names;  // the selected items' names
  };
  FileViewState ReadFileView() const;
  // The selected items of the file view deleted after the user's answer.
  void DeleteInFileView();
  // The file view's label editing of its focused item, while it has a
  // selection.
  void RenameInFileView();
  // One folder up in the file view, or in UrlMode from the address field.
  void FileViewGoUp();
  // Deletes an address; one the library opens (opens) in the second form.
  // A failure shows its message and answers false; a success refreshes
  // the file view.
  bool DeleteAddress(const std::string& path, bool opens);

  CBxFileBaseDialog& dialog_;
  CViewerPane viewerPane_{dialog_};
  CPopupReopenGuard popupGuard_;
  bool menuOpen_ = false;
  // Deferred requests: 0x1 document information, 0x2 launch.
  uint32_t deferred_ = 0;
  uint32_t lastEngineState_ = 0;
  uint32_t searchState_ = 0;
  // The control that had the focus last, other than OK, and the one that
  // had it when it was last looked at.
  UINT focusId_ = 0;
  UINT shownFocusId_ = 0;
  // The window's title before the first folder was shown in it.
  std::optional<std::u16string> title_;
  // The search condition record last handed to the catalog.
  std::unique_ptr<SearchConditionRecord> engineRecord_;
  // The record of OK's request while the catalog asks for it.
  std::unique_ptr<SearchConditionRecord> okRecord_;
};

}  // namespace core::filedialog
