// CBxFileBaseDialog: the base of the core's own file dialogs (open, save,
// insert, pick a file or a folder, and the same for internet addresses).
// The system's file dialog is never used.
//
// A caller fills the option block (FileDialogOptions, the first members of
// the dialog) after construction and before DoModal; after OK some of its
// fields hold the results. CBxFileCommonDialog::DoModal chooses the
// template and the masks; the window (FileDialogWindow.cpp) builds the
// toolbar, panes, bars and splitter from them and starts where the start
// order says (StartLocation).
//
// With PlainLayout the dialog drives the catalog browser
// (core/controls/CatalogBrowser.h): its file list 2051, folder tree 2053
// and location list 2052 are the plain controls of template 31036.
//
// The preview state: the file list marks its 500 ms preview timer here
// (list timer mark 1 while it runs); a preview in progress is "pending"
// until it is ended, then "busy" until the 20-second guard timer 2009 runs
// out; the preview pane has its own showing, locked and refresh-wanted
// flags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../framework/BxDialog.h"
#include "FileDialogDownload.h"
#include "FileDialogLayout.h"
#include "FindUtilityHandoff.h"
#include "PathUtilities.h"
#include "bwvda/VdaContainer.h"
#include "win/Help.h"

class CCatalogBrowser;
class CCatalogListView;
class CCatalogTreeView;
class CCatalogLocationCombo;
class CSplitterBar;
class CBxToolBarCtrl;
struct CatalogNotify;
class CxbwFileViewCtrl;
class CxbwDirectoryViewCtrl;
class CxbwDropDownPathViewCtrl;
namespace core::filedialog {
class CFileDialogCommands;
}

// Bits of FileDialogOptions::flags.
struct FileDialogFlags {
  static constexpr uint32_t MultiSelect = 0x1;
  static constexpr uint32_t WarnMissingFolder = 0x2;
  static constexpr uint32_t ShowFolderTree = 0x4;
  static constexpr uint32_t CenterOnMainWindow = 0x8;
  static constexpr uint32_t UrlMode = 0x10;
  static constexpr uint32_t NoSavedLayout = 0x40;
  static constexpr uint32_t SizeGrip = 0x80;
  static constexpr uint32_t StateInNamedValue = 0x100;
  static constexpr uint32_t SearchEnabled = 0x200;
  static constexpr uint32_t NoDocumentViews = 0x400;
  static constexpr uint32_t NoParentFolder = 0x800;
  static constexpr uint32_t KeepViewStyle = 0x1000;
  static constexpr uint32_t FolderHistory = 0x4000;
  static constexpr uint32_t PlainLayout = 0x8000;
  static constexpr uint32_t DetailsButton = 0x10000;
  static constexpr uint32_t ReturnOpenedFile = 0x20000;
  static constexpr uint32_t NoPasswordInquiry = 0x40000;
  static constexpr uint32_t EditableFileKind = 0x80000;
  static constexpr uint32_t EmptyNameTakesFolder = 0x100000;
  static constexpr uint32_t FileNameEdit = 0x400000;
  static constexpr uint32_t NoBodyTextSearch = 0x800000;
  static constexpr uint32_t NoHeading = 0x1000000;
  static constexpr uint32_t FindToolCommand = 0x10000000;
  static constexpr uint32_t MyhomeChange = 0x20000000;
};

// Location codes the catalog browser goes to.
inline constexpr uint16_t kLocationDesktop = 1280;
inline constexpr uint16_t kLocationMyhome = 4864;
inline constexpr uint16_t kLocationHistoryFiles = 5120;
inline constexpr uint16_t kLocationClipFolder = 5376;
inline constexpr uint16_t kLocationParent = 0xFF00;

// The option block. Texts are in the system code page.
struct FileDialogOptions {
  // 1 open an existing file, 2 save, 3 name a file to create, 11 select a
  // folder.
  uint16_t kind = 1;
  uint16_t reserved = 0;
  uint32_t flags = 0;
  std::vector<std::string> filterNames;
  // Patterns separated by ";" ("*.htm;*.html").
  std::string filterPattern;
  // Proposed at start; after OK the chosen name.
  std::string fileName;
  // Without the dot; the first is the default.
  std::vector<std::string> defaultExtensions;
  // A folder or a file path to start from.
  std::string initialPath;
  // Location code used when initialPath is empty (0: none).
  uint16_t initialLocation = 0;
  std::string initialFolder;
  // Location code used when no folder is given (0: the desktop).
  uint16_t defaultLocation = 0;
  // Window title; empty: the class's default caption.
  std::string caption;
  // State records under recordPath (0xFFFF: none); record2Items names the
  // items read from the second record.
  uint16_t recordId = 0xFFFF;
  uint16_t recordId2 = 0xFFFF;
  uint32_t record2Items = 0;
  std::string recordPath;
};

// A context help id for a control (0xFFFFFFFF: the dialog itself).
struct HelpIdPair {
  uint32_t control;
  uint32_t help;
};

// What the button "全ﾌｧｲﾙ検索(&Z)..." (2013) hands to RunWholeFileSearch:
// the record's size (28), the dialog's window, the current folder and the
// filter in use; the other words are 0.
struct WholeFileSearchRequest {
  uint32_t size = 28;
  HWND window = nullptr;
  uint32_t reserved = 0;
  std::u16string folder;
  std::u16string filter;
  uint32_t reserved2 = 0;
  uint32_t reserved3 = 0;
};

// What the start order chose (StartLocation).
struct FileDialogStart {
  enum Source {
    kInitialPath,
    kInitialLocation,
    kEngineState,
    kSavedFolder,
    kInitialFolder,
    kDefaultLocation,
    kDesktop,
  };
  Source source = kDesktop;
  std::string path;       // the folder for a path source
  uint16_t location = 0;  // the location code for a location source
  // The start path was no folder: message 0x040102ED follows with
  // WarnMissingFolder.
  bool pathMissing = false;
};

class CBxFileBaseDialog : public CBxDialog, public FileDialogOptions {
  DECLARE_DYNAMIC(CBxFileBaseDialog)

 public:
  // Templates: the plain layout and the two outside-view layouts.
  static constexpr UINT kPlainTemplate = 31036;
  static constexpr UINT kOutsideViewTemplate = 31030;
  static constexpr UINT kUrlTemplate = 31031;
  // The file view control (the catalog browser's file list).
  static constexpr UINT kFileViewId = 2001;
  // Controls of the plain layout.
  static constexpr UINT kNameFieldId = 2007;
  static constexpr UINT kNameEditId = 2008;
  static constexpr UINT kKindLabelId = 2009;
  static constexpr UINT kKindListId = 2010;
  // The panes of view styles 4 (the viewer) and 3 (document information).
  static constexpr UINT kViewerId = 2011;
  static constexpr UINT kInfoListId = 2012;
  static constexpr UINT kEditableKindListId = 2110;
  static constexpr UINT kFileListId = 2051;
  static constexpr UINT kLocationListId = 2052;
  static constexpr UINT kFolderTreeId = 2053;
  static constexpr UINT kSplitterId = 2054;
  static constexpr UINT kToolbarId = 2092;
  static constexpr UINT kStatusBarId = 2091;
  // The outside-view layout's button of the favourite folders.
  static constexpr UINT kFolderListButton = 2021;
  static constexpr UINT kFolderListMenu = 31749;
  // The push button of the clip folders, which carries kMenuKeyButtonText
  // while no menu bar is shown.
  static constexpr UINT kMenuKeyButtonId = 2061;
  static constexpr const char16_t* kMenuKeyButtonText = u"&L";
  static constexpr UINT kWholeFileSearchButton = 2013;
  // The outside-view layout's folder tree and location list, and the
  // address field of the address template.
  static constexpr UINT kDirectoryViewId = 2004;
  static constexpr UINT kPathViewId = 2003;
  static constexpr UINT kAddressFieldId = 2015;
  // The name label and its text for a folder selection.
  static constexpr UINT kNameLabelId = 2006;
  static constexpr UINT kFolderNameLabelString = 65351;
  // The toolbar's context help id: help asked for it is the help of the
  // button under the pointer.
  static constexpr DWORD kToolbarHelpId = 2999999999u;
  // The file view's context menus: addresses, a file, anything else.
  static constexpr UINT kAddressContextMenu = 31748;
  static constexpr UINT kFileContextMenu = 31744;
  static constexpr UINT kFolderContextMenu = 31747;
  // Its events the dialog handles: its folder changed, the user ended a
  // selection, opened an item (a double click), the context menu, the
  // selection changed.
  static constexpr DISPID kFileViewUpdateEvent = 1;
  static constexpr DISPID kFileViewSelectionDoneEvent = 2;
  static constexpr DISPID kFileViewOpenEvent = 3;
  static constexpr DISPID kFileViewContextMenuEvent = 7;
  static constexpr DISPID kFileViewSelectionEvent = 1002;
  // The folder tree's report that it shows another folder.
  static constexpr DISPID kDirectoryViewChangeEvent = 2;
  // The location list's report that the user chose another folder in it.
  static constexpr DISPID kPathViewChangeEvent = 1;
  // The file view's question before it acts on an item (4: the answer by
  // reference, then the item's type) and its report of an operation (5:
  // operation, item type, path, a second text, result).
  static constexpr DISPID kFileViewQueryEvent = 4;
  static constexpr DISPID kFileViewOperationEvent = 5;
  // A key pressed in the file view, the location list or the folder tree
  // (the stock key-down event: the key code by reference, the shift state).
  static constexpr DISPID kOutsideKeyDownEvent = -602;
  // The push buttons of templates without a toolbar window: one folder
  // up, new folder, view modes 1-4 (2023-2026), the view menu, Myhome, the
  // view style menu, and the buttons that carry a command of the toolbar.
  static constexpr UINT kUpPushButton = 2020;
  static constexpr UINT kNewFolderPushButton = 2022;
  static constexpr UINT kViewModePushButton = 2023;
  static constexpr int kViewModePushButtons = 4;
  static constexpr UINT kViewMenuPushButton = 2027;
  static constexpr UINT kViewMenu = 31745;
  static constexpr UINT kMyhomePushButton = 2055;
  static constexpr UINT kViewStylePushButton = 2056;
  static constexpr UINT kViewStyleMenu = 31755;
  static constexpr UINT kClipFolderMenu = 31756;
  // Window timers: each dies when it fires. 2001 brings the file view to
  // the folder tree's folder, 2002 refreshes the information pane after a
  // selection change, 2004 warns of a missing start folder, 2005-2008
  // apply a view style after the list switch.
  static constexpr UINT_PTR kFirstTimer = 2001;
  static constexpr UINT_PTR kFollowTreeTimer = 2001;
  static constexpr UINT kFollowTreeDelay = 500;
  static constexpr UINT_PTR kInfoPaneTimer = 2002;
  static constexpr UINT kInfoPaneDelay = 500;
  static constexpr UINT_PTR kMissingFolderTimer = 2004;
  static constexpr UINT_PTR kListSwitchTimer = 2005;
  static constexpr UINT_PTR kLastTimer = 2009;
  static constexpr UINT kMissingFolderDelay = 500;
  static constexpr UINT kListSwitchDelay = 500;
  static constexpr uint32_t kMissingFolderMessage = 0x040102ED;
  // The guard timer of an ended preview, one-shot.
  static constexpr UINT_PTR kPreviewGuardTimer = 2009;
  static constexpr UINT kPreviewGuardMilliseconds = 20000;
  // Busy bits of the dialog: the engine works, a preview of the pane, of
  // the preview window.
  static constexpr DWORD kBusyEngine = 0x1;
  static constexpr DWORD kBusyPreviewPane = 0x2;
  static constexpr DWORD kBusyPreviewWindow = 0x4;
  // toolbarMask while no mask was set.
  static constexpr uint32_t kNoToolbarMask = 0x80000000;
  // Commands of the window.
  static constexpr UINT kCommandFolderTree = 60201;
  static constexpr UINT kCommandListSwitch = 60278;  // 60278-60281 by style
  static constexpr UINT kCommandMenuBar = 60277;
  static constexpr UINT kCommandStatusBar = 60207;
  // The menu bar the menu button shows.
  static constexpr UINT kMenuBarMenu = 31750;
  // The splitter keeps this far from the file pane's left edge and from
  // the right margin.
  static constexpr int kSplitterLeftRoom = 110;
  static constexpr int kSplitterRightRoom = 260;
  static constexpr int kSplitterWidth = 5;
  static constexpr UINT kSplitterCursor = 32534;

  explicit CBxFileBaseDialog(UINT templateId = 0, CWnd* parent = nullptr);
  ~CBxFileBaseDialog() override;

  // Masks the template choice writes: panes and fields (paneMask bit 0x1 a
  // file view, 0x8 a directory view, 0x40 the name combo 2007, 0x80 the
  // name edit 2008; paneMask2 bits 0x3FF00 the date search fields), the
  // toolbar buttons, and the panes shown without a saved layout (0x1 the
  // menu bar, 0x2 the folder tree, 0x4 the status bar).
  uint32_t paneMask = 0;
  uint32_t paneMask2 = 0;
  uint32_t toolbarMask = kNoToolbarMask;
  uint32_t defaultPanes = 0;
  void SetToolbarMask(uint32_t mask) { toolbarMask = mask; }

  // The catalog browser of the dialog (null: none). With PlainLayout the
  // window makes it at start; a dialog without the window may be given one.
  void SetBrowser(CCatalogBrowser* browser) { browser_ = browser; }
  CCatalogBrowser* Browser() const { return browser_; }
  // The flags the browser is made with: 0x4008 for kinds 0 and 1, 0x4018
  // for 2 and 3, 0x4028 for 11; plus 0x4 in UrlMode, 0x1000 with a location
  // list, 0x8000 with NoParentFolder, 0x2000 with FolderHistory, 0x2 when
  // initialFolder is empty and defaultLocation is Myhome.
  uint32_t EngineFlags(bool withLocationList) const;

  // The start order: initialPath, initialLocation, the browser's state of
  // the saved layout (when the browser can go back to it: a sound block
  // whose folder exists), the folder of the saved layout, initialFolder,
  // defaultLocation, the desktop; a path counts when it is a folder (an
  // address in UrlMode is taken as it is; the plain layout's browser is
  // given a path untested, and one it refuses counts as no folder).
  FileDialogStart StartLocation() const;

  // The folder shown: the browser's, else the one the file view reports,
  // else the one the dialog went to last.
  void GetCurrentFolder(std::string& out) const;
  // The path of the item selected in the file list: 1 a file, 2 a folder,
  // -1 nothing selected (out is then emptied).
  int GetSelectedItemPath(std::string& out);
  // Context help ids, applied when the window starts (at once while it
  // runs). Ids given for the push buttons that stand in for the toolbar are
  // also the help of the toolbar's button of the same command.
  void SetHelpIds(const HelpIdPair* pairs, int count);
  // The help id of a toolbar button's command (0: none).
  DWORD ToolbarButtonHelpId(UINT command) const;
  // The file name text as last accepted.
  void GetFileNameText(std::string& out) const { out = fileNameText_; }
  // Puts text into the name field and keeps it as the file name text.
  void SetFileNameText(const char* text);
  // Makes a filter of a typed text ("" gives "*.*", ".txt" gives "*.txt"
  // and the name field holds it); the filter in use changes when the
  // result differs from it, ignoring case.
  void SetFilter(const char* text);
  const std::string& Filter() const { return filter_; }
  // Applies a pattern list ("*.htm;*.html") as the filter in use: the
  // browser lists only the matching files. Nothing happens when it equals
  // the filter in use, ignoring case.
  void SetFilterPattern(const std::string& pattern);
  // The pattern of a file kind's name: the text after its last "(",
  // without the closing ")"; empty when it has none.
  static std::string KindPattern(const std::string& kindName);

  // A nesting count of modeless children and launched operations; the
  // browser is told busy on every BeginBusy and idle when the count falls
  // to 0.
  void BeginBusy();
  void EndBusy();
  int BusyCount() const { return busyCount_; }

  // The preview and download state, which the downloads keep.
  CBxFilePreviewState& PreviewState() { return download_.State(); }
  const CBxFilePreviewState& PreviewState() const { return download_.State(); }
  DWORD BusyBits() const { return busyBits_; }
  // Sets and clears busy bits. While a bit is set the cursor over the
  // dialog is the working-in-background arrow; when the last one clears
  // the cursor is set anew by moving it to where it is.
  void SetBusyBits(DWORD set, DWORD clear);

  // Only while a preview is pending: starts the guard timer, turns the
  // pending preview into a busy one, sends the default command when the
  // browser's command state has bit 0, and clears the pane's busy bit.
  void EndPendingPreview();
  // Only while the preview pane is showing: starts the guard timer,
  // refreshes the pane, sends the default command as EndPendingPreview
  // does, and clears the preview window's busy bit.
  void RefreshPreviewPane();

  // The file view of the outside-view layout moved to another folder: the
  // folder tree, the location list and the address field follow, and the
  // information pane is refreshed. Nothing with PlainLayout.
  virtual void OnFolderChanged();
  // Brings the dialog's dependent items up to date with the file view's
  // current item (its folder).
  virtual void UpdateFromFileView();
  // Rebuilds the information pane for the selected item
  // (FileDialogInfoPanes.cpp).
  virtual void RefreshInfoPane(int x, int y);
  // Opens the file view's context menu at x, y (screen): 31748 for
  // addresses, 31744 on a file, 31747 otherwise.
  virtual void ShowContextMenu(int x, int y);
  // Asked before a popup menu opens, with its kind (1 and 2 the file
  // view's context menus, 3, 4, 11 and 16 the push buttons' menus, 12 to 15
  // the catalog's context menus) and the screen point it opens at, which a
  // class may move; FALSE keeps the menu closed. The base agrees.
  virtual BOOL OnBeforePopupMenu(int menuKind, POINT* at);
  // The file list's selection changed: for kinds 1 and 3 the name field
  // shows the focused file's name (emptied for a folder or nothing), with
  // MultiSelect the selected files' names, quoted when there are several;
  // for kind 11 the current folder (in UrlMode only an address, with one
  // "/" at its end). The field is written as a program writes it, not as
  // typing, so no search starts.
  virtual void OnFileSelectionChanged();
  // The browser accepted items (a double click or Enter on them): their
  // file uses and count. 1 accepts them (a single item's path goes into
  // the name history and the dialog ends with OK), 2 cancels the dialog,
  // anything else leaves it open. The save and open dialogs take the
  // items themselves and never ask.
  virtual int AcceptChosenItems(const VdaHandle* items, int count);
  // The whole-file search the button 2013 asks for; the family does
  // nothing with it (a dialog derived from the open dialog carries it
  // out). The dialog keeps the request until it is destroyed.
  virtual void RunWholeFileSearch(WholeFileSearchRequest* request);
  // Reads (load) or writes the saved layout; nothing with NoSavedLayout.
  // Reading happens once per object, before the window opens; writing when
  // the window is destroyed. When writing, part tells how the dialog
  // ended: kLayoutPartOk, or kLayoutPartCancelled for any other end (and
  // always kLayoutPartOk when reading).
  static constexpr int kLayoutPartOk = 0;
  static constexpr int kLayoutPartCancelled = 1;
  virtual void LoadLayoutState(bool load, int part);

  // The window. View styles: 1 list, 2 details, 3 with document
  // information, 4 with viewer; the browser numbers them 1, 2, 4, 3.
  static int EngineViewOfStyle(int style);
  // The toolbar's height from the template's: 24 for 24 or less, 27 for 26
  // to 28, else as given.
  static int ToolbarHeight(int given);
  int ViewStyle() const { return viewStyle_; }
  bool FolderTreeShown() const { return treeShown_; }
  bool MenuBarShown() const { return menuBar_ != nullptr; }
  bool StatusBarShown() const { return statusBar_ != nullptr; }
  // The band the splitter's left edge stays in, in client coordinates.
  std::pair<int, int> SplitterLimits() const;
  // Goes to the folder (the browser, when there is one).
  void GoToFolder(const char* path);
  // The commands, keys and catalog notifications (FileDialogCommands.h).
  core::filedialog::CFileDialogCommands& Commands();

  // The viewers' downloads (FileDialogDownload.cpp), the viewer window
  // (FileViewerWindow.cpp), the find utility (FindUtilityHandoff.cpp) and
  // the search fields (FileDialogSearch.cpp).
  core::filedialog::CFileDialogDownload& Download() { return download_; }
  // Opens the viewer window on the path, or shows the path in the open
  // one and activates it; an empty path leaves the window as it is.
  void OpenViewerWindow(const char* path);
  // The viewer window's placement when it closed, for the next one.
  void SetViewerPlacement(const RECT& placement) { viewerPlacement_ = placement; }
  // Command 60283: the current folder (or the focused list's selected
  // folder) and the chosen kind go to the find utility.
  core::filedialog::FindToolStart RunFindTool();
  const core::filedialog::FindToolResult& FindToolResults() const { return findTool_; }
  bool FindToolInstalled() const { return findToolInstalled_; }
  // The typed text of the kind list becomes its top entry and the filter.
  void ApplyTypedFileType(const std::string& text);
  // The date mode of list 2072 from today: mode 0 disables the date fields,
  // 1 enables them as they are, 2-10 fill them with the mode's range. Only
  // with SearchEnabled and date fields.
  void SetDateSearchMode(int mode, core::paths::Date today);
  // Puts the text at the top of the string search history (combo 2087,
  // nine entries); nothing for an empty text or without the combo.
  void AddSearchHistory(const std::string& text);
  const std::vector<std::string>& SearchHistory() const { return searchHistory_; }
  // The search rows (FileDialogSearchFields.cpp): shown or hidden with the
  // search pane (60206, SearchEnabled only); shown, the buttons below move
  // down and the window grows by the rows' height.
  virtual void ShowSearchFields(bool show);
  bool SearchFieldsShown() const { return searchShown_; }
  // The search fields follow the engine's state bits: each is disabled
  // while its bit is set (0x200 subfolders, 0x100 body text, 0x80 the
  // search text, 0x8000 the clear button); while 0x1000 is set the date
  // mode is "しない".
  void UpdateSearchFieldStates(uint32_t state, uint32_t changed);
  // Clears the search (2090, 60240): the date fields as at start, the
  // check boxes and the search text cleared, the name field emptied and
  // focused.
  void ClearSearch();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // OK in the plain layout while the folder tree had the focus last: a
  // kind 11 dialog selects its name field, and OK goes no further (true).
  bool OkStopsAtFolderTree();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void LayoutItemOnSize(CBxDlgItem* item, int dx, int dy) override;
  BOOL PreTranslateHook(MSG* msg) override;

  // The name field's id: the edit 2008 with FileNameEdit (when the
  // template has it), else the combo box 2007.
  UINT NameFieldId() const;
  // Selects the name field's whole text and focuses it.
  void SelectNameField();

  // Kind-dependent start-up: the name field gets the focus for kind 2;
  // every kind other than 1 clears SearchEnabled; a folder selection (11)
  // of the outside-view layout labels the name field for folders and
  // starts with the folder tree shown unless the saved layout says
  // otherwise.
  virtual void SetupForKind();
  // Places the optional parts and builds the toolbar.
  virtual void ArrangeControls();
  // Which controls move or grow with the window's right and bottom edges;
  // each class adds the rows it owns. A control the template lacks is
  // skipped.
  virtual void SetResizeRules();
  // The context help of the built-in templates, set at start before the
  // pairs a caller gave (SetHelpIds), which therefore win; the base has
  // none, each dialog class gives its own.
  virtual void SetTemplateHelpIds() {}
  // Fills the toolbar window with the buttons of toolbarMask.
  virtual void CollectToolbarButtons();
  // A template without the toolbar window: its push buttons that stand in
  // for the toolbar's buttons (2020, 2055-2062) show as toolbarMask has
  // their command's bit. Nothing while no mask was set, nor for a mask of
  // none of the toolbar's bits.
  virtual void ArrangeToolbarButtons();

  // The file view's events: 1 (no arguments) and 7 (x, y).
  void OnFileViewUpdate();
  void OnFileViewContextMenu(LONG x, LONG y);
  // The file view's selection changed (1002): the information pane is
  // refreshed 500 ms after the last change (timer 2002), and the name
  // follows unless several items may be chosen.
  void OnFileViewSelectionChange();
  // The user ended a selection in the file view (2): with MultiSelect the
  // selected names follow.
  void OnFileViewSelectionDone();
  // The user opened the file view's item (3): the name follows and OK
  // runs; a save dialog takes a focused file's name into the name field
  // and gives it the focus instead.
  void OnFileViewOpen();
  // The folder tree's change (any arguments): timer 2001 starts again, so
  // that the file view follows once the user stops moving in the tree.
  void OnDirectoryViewChange();
  // The location list's change (1): the file view follows it at once.
  void OnPathViewChange();
  // Slot of the family's start-up, run once the window is arranged (with
  // its status bar) and before a stored size is applied: a class may give
  // the window another initial size (ResizeInitialWindow). The base keeps
  // the arranged size.
  virtual void ScaleInitialSize() {}
  // Sizes the window at start; the controls follow as on the user's
  // resizing, and the size becomes the least the user can give it.
  void ResizeInitialWindow(SIZE size);
  // Makes the window taller at start by pixels (nothing for 0 or less):
  // the room is added below the controls, none of which moves, and the
  // least height grows with it.
  void GrowInitialWindow(int pixels);
  DECLARE_EVENTSINK_MAP()

  // What the saved layout gave at start: the folder, the window's size
  // (0: none), the view style (0: none), the folder tree and the menu bar
  // and status bar (-1: none).
  std::string savedFolder_;
  // The name history (newest first) and the file kind chosen last.
  std::vector<std::string> savedNameHistory_;
  // The browser's state block of the saved layout (empty: none), and
  // whether the browser refused it at start.
  std::vector<uint8_t> savedEngineState_;
  bool engineStateRefused_ = false;
  // The start paths the plain layout's browser refused: the start order
  // takes them as no folder.
  std::vector<std::string> refusedStartPaths_;
  std::string savedKindText_;
  SIZE savedSize_{0, 0};
  int savedViewStyle_ = 0;
  int savedTreeShown_ = -1;
  int savedMenuBar_ = -1;
  int savedStatusBar_ = -1;

 private:
  friend class core::filedialog::CFileDialogCommands;
  // The browser's notification of accepted items (AcceptChosenItems).
  void OnChosenItems(const CatalogNotify& notify);
  std::unique_ptr<core::filedialog::CFileDialogCommands> commands_;
  // The command-state step both operations end with.
  void SendDefaultCommandIfAllowed();
  // Where and how the saved layout is kept, from the option block.
  core::FileDialogLayoutOptions LayoutOptions() const;
  // The toolbar's bit of toolbarMask for a button's command (0: none).
  static uint32_t ToolbarButtonBit(UINT command);
  // The name field follows the selection as for a dialog of the kind.
  void NameFollowsSelection(uint16_t asKind);
  // The favourite folders' commands 60167-60188 and the menu of the
  // outside-view layout's button 2021.
  bool RunFolderListCommand(UINT id);
  void ShowFolderListMenu();
  // The push buttons 2023-2027 and 2055-2062: false for any other id.
  bool RunPushButton(UINT id);
  // The outside views of the template (FileDialogOutsideViews.cpp): bound
  // to the controls the template made; null when it has none.
  void BindOutsideViews();
  CxbwFileViewCtrl* FileView() const { return fileView_.get(); }
  // The file view goes to the folder; the other views follow.
  void GoToOutsideFolder(const std::string& folder);
  // A location code for the outside file view, which lists folders only:
  // Myhome is the folder the typed-data library names as the one in use,
  // the desktop the shell's desktop folder. Not built yet: the history
  // files and the clip folder name no folder here, and a desktop the shell
  // does not keep leaves the file view where it starts.
  void GoToOutsideLocation(uint16_t code);
  // Timer 2001: the file view follows the folder tree.
  void FollowDirectoryView();
  // The file view goes to another view's folder when the two differ,
  // ignoring case; with equal folders a file view whose address lies on a
  // removable drive lists it again, since the medium may have changed.
  void FollowOutsideFolder(const std::string& folder);
  // The selection handling after the file view moved: the information
  // pane's refresh starts again (timer 2002) and, unless several items may
  // be chosen, the name follows (in UrlMode only while the view shows an
  // address); a folder on a removable drive is opened once, with the
  // message of a failure shown.
  void AfterFileViewMoved();
  // The file view's columns from the shared layout: its column text and
  // number, and each width known; back into the shared layout when the
  // window closes (a width or text the view does not report keeps the one
  // read).
  void ApplyFileViewColumns();
  void TakeFileViewColumns();
  // The address field shows an address with one "/" at its end.
  void ShowAddress(const std::string& address);
  // The help ids given before the window existed, and the help of the
  // toolbar's button under the pointer.
  void ApplyHelpIds();
  BOOL OnToolbarHelp(const HELPINFO& info);
  // The panes either side of the splitter: the file list and folder tree
  // of the plain layout, else the outside file view and directory view.
  UINT FilePaneId() const;
  UINT TreePaneId() const;
  // Window services (FileDialogWindow.cpp).
  void MakeEngine();
  void ApplyStartLocation();
  void MakeSplitter();
  void ApplyStoredSize();
  void LayoutPanes();
  void OnTimerFired(UINT_PTR timer);
  void OnListSwitch();
  // The list switch button carries the style's command and bitmap.
  void ShowSwitchStyle(int style);
  void SetViewStyle(int style, bool toEngine);
  void ShowFolderTree(bool show);
  void ShowMenuBar(bool show);
  void ShowStatusBar(bool show);
  // The two-pixel line (shadow over highlight) across the top of the
  // client area while the menu bar is shown.
  void PaintMenuBarLine();
  // Gives the clip-folder push button its Alt+L text while no menu bar is
  // shown, an empty text while one is.
  void LabelMenuKeyButton();
  // The status bar's three parts end at a third and two thirds of the
  // window's width and at the right edge.
  void SetStatusBarParts();
  // The file kind row: filled from filterNames, or hidden with the rows
  // below it moved up by its height.
  void ArrangeKindRow();
  // The kind list the flags choose (null when the template lacks it) and
  // the text of its entry index.
  HWND KindList() const;
  static std::string KindListText(HWND list, int index);
  // The name field's list: filled from the saved name history at start,
  // read back when the window closes. The proposed name goes into the
  // name field; an open or new-file dialog with the browser also selects
  // it in the list when it is a file in initialPath.
  void FillNameHistory();
  std::vector<std::string> NameHistory() const;
  std::string KindText() const;
  // The user chose a file kind: its pattern becomes the filter.
  void OnKindChosen();
  // A drop-down list of the dialog opens: it shows up to 7 rows (10 for
  // the kind list) and is as wide as its widest item.
  void SizeDropList(HWND combo);
  void OnSize(int width, int height);
  BOOL OnCommand(UINT id);
  LRESULT OnNotify(NMHDR* header);
  // The toolbar's questions: its buttons' tips, the flyout of the styles
  // on the list switch's arrow and the style chosen in it.
  LRESULT OnToolbarNotify(NMHDR* header);
  // The flyout: one button per style offered, a column; null when it
  // cannot be made.
  HWND OpenStyleFlyout();
  // The browser with its views and the menu bar go with the window.
  void ReleaseWindowParts();

  // The search rows at start: the date modes, the stored text history,
  // the date fields at today, disabled, and the rows shown as stored.
  void ArrangeSearchFields();
  void ResetDateFields();
  // The date fields as the mode sets them, without taking their changes
  // for the user's edits.
  void SetDateFields(int mode);
  void EnableSearchItem(UINT id, bool enable);
  // A notification or command of the search rows; FALSE for another.
  BOOL OnSearchFieldCommand(UINT id, UINT code, HWND control);
  RECT searchRows_{};  // the rows' area at start; empty: no rows
  bool searchShown_ = false;
  int savedSearchShown_ = -1;
  int dateMode_ = 0;  // the date mode chosen last
  bool fillingDates_ = false;

  std::unique_ptr<CxbwFileViewCtrl> fileView_;
  std::unique_ptr<CxbwDirectoryViewCtrl> directoryView_;
  std::unique_ptr<CxbwDropDownPathViewCtrl> pathView_;
  std::vector<HelpIdPair> helpIds_;
  std::unique_ptr<WholeFileSearchRequest> wholeFileSearch_;
  // Button 2013: the request is made and handed on.
  void OnWholeFileSearch();
  core::filedialog::CFileDialogDownload download_{*this};
  std::optional<RECT> viewerPlacement_;
  core::filedialog::FindToolResult findTool_;
  bool findToolInstalled_ = false;
  std::vector<std::string> searchHistory_;
  core::FileDialogSavedLayout layout_;
  bool endedWithOk_ = false;
  CCatalogBrowser* browser_ = nullptr;
  std::unique_ptr<CCatalogListView> list_;
  std::unique_ptr<CCatalogTreeView> tree_;
  std::unique_ptr<CCatalogLocationCombo> combo_;
  std::unique_ptr<CSplitterBar> splitter_;
  std::unique_ptr<CBxToolBarCtrl> toolbar_;
  std::unique_ptr<CBxToolBarCtrl> styleFlyout_;
  // The tip text the toolbar shows now.
  std::u16string tipText_;
  std::string tipTextAnsi_;
  DWORD busyBits_ = 0;
  int busyCount_ = 0;
  std::string filter_ = "*.*";
  // Set once the start location was applied.
  bool startDone_ = false;
  std::string fileNameText_;
  std::string currentFolder_;
  int viewStyle_ = 1;
  int lastListStyle_ = 1;
  // The style the list-switch button carries (1-4).
  int switchStyle_ = 1;
  bool treeShown_ = false;
  // SetupForKind asks for the folder tree at start.
  bool treeForKind_ = false;
  HMENU menuBar_ = nullptr;
  HWND statusBar_ = nullptr;
  // While set, a size change moves no control: the status bar takes or
  // gives back the height the window gains or loses.
  bool holdLayout_ = false;
  int splitterX_ = 0;
  // The client and window sizes at start: the window cannot become
  // smaller.
  SIZE initialSize_{0, 0};
  // Set while the menu bar or the search rows size the window, which the
  // least size then spares.
  bool menuBarSizing_ = false;
  SIZE initialWindowSize_{0, 0};
  SIZE lastClient_{0, 0};
  // The window's place at the last sizing: a width change with the right
  // edge kept is a drag of the left border.
  RECT lastWindow_{};
  RECT filePane_{};  // the panes' area at start, client coordinates
  int rightMargin_ = 0;
};
