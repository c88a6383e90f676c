// CCatalogBrowser: the controller of the file dialogs' catalog browser. It
// owns a catalog source of the typed-data library (bwvda/VdaCatalog.h) and
// the sink the source reports to, keeps the rows of the current folder and
// the nodes of the folder tree, and drives three views that attach to it:
// the file list (CCatalogListView), the folder tree (CCatalogTreeView) and
// the location combo (CCatalogLocationCombo).
//
// The source calls its sink from its own thread; the sink only copies its
// arguments into a block and posts one of the CATM_ messages below to the
// controller's hidden window, so every view update happens on the window
// thread in the order the source reported.
//
// The controller tells the dialog that owns the views what happens through
// WM_NOTIFY codes CATN_ (payload: CatalogNotify).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bwvda/VdaCatalog.h"
#include "win/TreeView.h"
#include "zidu/Gdi.h"
#include "zidu/Wnd.h"

class CCatalogListView;
class CCatalogTreeView;
class CCatalogLocationCombo;
class CCatalogSink;
class CBxFileBaseDialog;

// Messages the sink posts to the controller's window.
inline constexpr UINT CATM_SETCOLUMNS = 0x433;
inline constexpr UINT CATM_SETITEMS = 0x434;
inline constexpr UINT CATM_SELECTITEM = 0x435;
inline constexpr UINT CATM_SETVIEWMODE = 0x436;
inline constexpr UINT CATM_SETIMAGELIST = 0x437;
inline constexpr UINT CATM_TREENODE = 0x438;
inline constexpr UINT CATM_EXPANDNODE = 0x439;
inline constexpr UINT CATM_SELECTNODE = 0x43A;
inline constexpr UINT CATM_SETLOCATION = 0x43B;
inline constexpr UINT CATM_SETEXPECTEDCOUNT = 0x43C;
inline constexpr UINT CATM_UPDATEITEM = 0x43D;
inline constexpr UINT CATM_CLEARITEMS = 0x43E;
inline constexpr UINT CATM_STATUS = 0x43F;
inline constexpr UINT CATM_RESULTHANDLES = 0x440;
inline constexpr UINT CATM_NAVIGATE = 0x441;
inline constexpr UINT CATM_DELETEITEM = 0x442;
inline constexpr UINT CATM_MESSAGE = 0x443;
inline constexpr UINT CATM_EDITLABEL = 0x444;
inline constexpr UINT CATM_ENDCAPTURE = 0x445;
inline constexpr UINT CATM_DELETENODE = 0x446;
inline constexpr UINT CATM_DESELECTALL = 0x447;
inline constexpr UINT CATM_INSERTNODES = 0x448;
inline constexpr UINT CATM_EVENT = 0x449;
inline constexpr UINT CATM_REPAINT = 0x44A;
// Messages a view receives from its drop target (the answer is the effect).
inline constexpr UINT CATM_DRAGENTER = 0x44C;
inline constexpr UINT CATM_DROP = 0x44D;
inline constexpr UINT CATM_DRAGOVER = 0x44E;
inline constexpr UINT CATM_DRAGLEAVE = 0x44F;

// Notification codes to the owner dialog.
inline constexpr int CATN_BUSY = -9999;
inline constexpr int CATN_IDLE = -9998;
inline constexpr int CATN_PROGRESS = -9997;
inline constexpr int CATN_STATUSTEXT = -9996;
inline constexpr int CATN_LISTRESULT = -9995;   // from the list view: {handles, count}
inline constexpr int CATN_LISTMENU = -9994;     // from the list view: {x, y} on the screen
inline constexpr int CATN_TREEMENU = -9993;     // from the tree view: {x, y} on the screen
inline constexpr int CATN_RESULT = -9992;
inline constexpr int CATN_MESSAGE = -9991;     // {0, 0, code, UTF-16 text}
inline constexpr int CATN_PROGRESSDONE = -9990;
inline constexpr int CATN_QUERY = -9989;
// Before the source lists (values[1] 1) or opens the selection (0): the
// owner may put a condition object in values[0] (a search condition
// record, or a list of patterns), whose one reference the browser gives
// back once the source took the request; without one the pattern list
// goes.
inline constexpr int CATN_BEFOREOPEN = -9988;
inline constexpr int CATN_ENDCAPTURE = -9987;
inline constexpr int CATN_VIEWMODE = -9986;
inline constexpr int CATN_FLAGS = -9985;
inline constexpr int CATN_CHAR = -9984;         // from the list view: {character, repeat, flags}
inline constexpr int CATN_LISTEVENT = -9983;    // from the list view: {object, value}
// An operation of the source failed: values[0] its result code (an
// HRESULT, as a 32-bit value), values[1] the operation's number (0-5 for
// the source's item operations; another number is passed on as it came),
// values[2] the path it worked on (const char16_t*, NUL-ended, valid
// during the notification only; 0 when none). The answer is ignored.
inline constexpr int CATN_FAILURE = -9982;

// The payload of every CATN_ notification: the header, then five values
// whose meaning each code gives.
struct CatalogNotify {
  NMHDR hdr;
  LONG_PTR values[5];
};

// The owning file dialog's side of a preview: a preview under way is ended
// (and wanted again), a showing preview pane refreshed (and its refresh
// wanted again). False when the dialog had neither, and so leaves the
// preview to the caller.
bool CatalogHandPreviewToDialog(CBxFileBaseDialog& dialog);

class CCatalogBrowser : public CWnd {
 public:
  enum ViewKind { kListView = 0, kTreeView = 1, kComboView = 2 };

  // Makes the controller, its sink, the catalog source over folder (UTF-16,
  // or null) and its hidden window; null when the window cannot be made.
  // Without the library or its source the controller has no source (Source
  // is null) and its commands do nothing.
  static CCatalogBrowser* Create(uint32_t flags, const char16_t* folder, LONG reserved);

  // Views.
  void AttachView(int kind, CWnd* view);
  int AttachList(CCatalogListView* list, UINT id, CWnd* parent);
  int AttachTree(CCatalogTreeView* tree, UINT id, CWnd* parent);
  int AttachCombo(CCatalogLocationCombo* combo, UINT id, CWnd* parent);
  LONG AddRef();
  // Lowers the view count; the last release destroys the window and the
  // controller.
  LONG Release();
  void SetOwner(CWnd* owner);
  CWnd* Owner() const;
  CCatalogListView* ListView() const;
  CCatalogTreeView* TreeView() const;
  CCatalogLocationCombo* LocationCombo() const;

  // Starts the source's reports.
  void Start();

  // Navigation.
  BOOL Navigate(LONG code, VdaObject target);
  BOOL NavigatePath(const char* text);
  // The view's pattern list (UTF-16 wildcards; empty: every file): the
  // source gets it as a list of texts with every navigation for which the
  // owner hands over no condition record of its own, so that only the
  // matching files are listed. The current folder is listed again at once.
  BOOL SetPatternList(const std::vector<std::u16string>& patterns);
  // The same without listing again: the next navigation carries it.
  void KeepPatternList(const std::vector<std::u16string>& patterns) { patterns_ = patterns; }
  const std::vector<std::u16string>& PatternList() const { return patterns_; }
  BOOL NavigateObject(VdaObject object);
  // Selects the item the path names (by its name part, ignoring case) in
  // the file list: at once when the list holds it, else in the listings
  // that follow, until another navigation is asked for.
  void SelectExisting(const std::u16string& path);
  BOOL GoUp();
  void SelectLocation(int index);
  int SelectNode(int index);
  int ExpandNode(int index);
  // Opening items (a double click on a row, Enter or the open command on
  // the selection). While the owning file dialog's viewer pane downloads,
  // the download is stopped first and the opening held until the dialog
  // reports the download's end (Resume); a later opening replaces a held
  // one.
  void OpenItem(int row);
  void OpenSelection();
  // A request of the owner's OK: the source carries it out with the list's
  // selected items (withSelection, when any are selected) or with none,
  // and the condition record the owner hands over (CATN_BEFOREOPEN, value
  // 1 = 0). With no items the source searches by the record.
  void RequestWithRecord(bool withSelection);
  int SortByColumn(int column);
  void RenameItem(int row);
  void RenameNode(int index);
  BOOL Properties();
  BOOL PropertiesOfFolder();
  BOOL RunText1(const char* text);
  BOOL RunText2(const char* text);
  int BeginRename();
  void CommandOnSelection(int operation, int code);
  void CloseCatalog();
  int Query(int operation);

  // Requests of the file dialogs' commands (CatalogBrowserRequests.cpp);
  // each answers FALSE, with nothing asked, without a source, and FALSE
  // when the source fails. A new folder in the current folder (not while
  // the status flags forbid one).
  BOOL NewFolder();
  // Stops the source's listing or search under way.
  BOOL StopWork();
  // Carries out the item operation held for a download (value 0); FALSE
  // when none is held.
  BOOL Resume(LONG value);
  // Registers the current folder, or the list's selected items (the parent
  // entry left out; FALSE with none), in the clip folder.
  BOOL RegisterCurrentLocation();
  BOOL RegisterSelectedInClipFolder();
  // The source's clip folders (at most kCatalogClipFolderLimit): the text
  // shown (the display name, else the path) and the path.
  struct ClipFolder {
    std::u16string text;
    std::u16string path;
  };
  std::vector<ClipFolder> ClipFolders();
  // Goes to clip folder index; FALSE when the source has none there.
  BOOL GoToClipFolder(int index);
  // The source's sort columns by name, the current one (-1: none) and its
  // order flag.
  struct SortColumns {
    std::vector<std::u16string> names;
    int current = -1;
    bool orderFlag = false;
  };
  SortColumns SortColumnList();
  // Sorts by the current column again, which turns the order.
  BOOL ReverseSortOrder();
  // The source's view flags (0 without a source).
  DWORD ViewFlags();
  bool FoldersByName() { return (ViewFlags() & kCatalogViewFoldersByName) != 0; }
  // Folders by name when they follow the sort (the flags hold
  // kCatalogViewFoldersAsSorted), else with the sort.
  BOOL ToggleFoldersByName();
  // Lists the paths (UTF-16) as the view's content instead of a folder.
  BOOL ShowPaths(const std::vector<std::u16string>& paths);
  // The folder history the browser keeps when made with flag
  // kKeepFolderHistory: its handle from the typed-data library (0 when the
  // library gave none); each folder gone to by path is noted there.
  static constexpr uint32_t kKeepFolderHistory = 0x2000;
  bool KeepsFolderHistory() const { return folderHistory_ != 0; }
  // Clears the history, forgets its handle and lists the current folder
  // again; FALSE without a history.
  BOOL ClearFolderHistory();
  // Goes to the floppy drive the library reports: 1 gone, 0 when the
  // source refused, -1 when the machine has none.
  int GoToFloppyDrive();

  // Rows and nodes (null or 0 outside the arrays).
  int ItemCount() const;
  const VdaCatalogItem* Item(int row) const;
  VdaObject ItemObject(int row) const;
  int NodeCount() const;
  const VdaCatalogNode* Node(int index) const;
  VdaObject NodeObject(int index) const;
  int ItemKind(int row) const;
  uint32_t ItemFlags(int row) const;
  int ColumnCount() const;
  // The kind of the column shown at sub-item column (-1 outside).
  int ColumnKind(int column) const;
  int ViewMode() const;
  int RowHeight() const;
  // Asks the source for the parts of a row's item it has not delivered.
  void RequestItemData(int parts, int row);

  // Status texts.
  std::string TotalText() const;
  std::string SelectionText() const;
  void SetStatusTexts(const char* selection, const char* total, const char* free);
  SIZE DialogToPixels(SIZE size) const;
  static BOOL IsOldWindowsNT();

  // The state block the owning dialog keeps between uses: u16 version 1,
  // then the current folder as UTF-16 with its NUL. Empty while the source
  // names no folder.
  std::vector<uint8_t> StateBlock();
  // The folder of a block StateBlock made; false for a block of another
  // form or without a folder.
  static bool StateBlockFolder(const std::vector<uint8_t>& block, std::u16string* folder);
  // Goes back to the block's folder; FALSE, with nothing done, when the
  // block is not one StateBlock made or the source refuses.
  BOOL RestoreState(const std::vector<uint8_t>& block);

  // Source state and commands.
  LONG SetViewType(LONG type);
  LONG SaveColumns();
  VdaObject SelectedItems(int flags);
  VdaObject FocusedItem();
  VdaObject CurrentNode();
  DWORD CommandState();
  // Folds the disabled commands into the caller's command flags word (a
  // set bit disables, as in CommandState): the mask itself, then, while
  // the owning file dialog has a preview under way (pending or busy, or a
  // busy bit), cut, paste and delete (bits 1, 2, 4), which would take the
  // item from under the preview, and with the source's no-paste status
  // flag paste (bit 2). Answers bit 5 of the mask (properties not
  // available).
  BOOL MergeCommandFlags(DWORD* flags);
  void CopyItems();
  void CutItems();
  // Into the focused folder or tree node, or into the current folder when
  // nothing is selected.
  void PasteItems();
  // Into the current folder, whatever is selected.
  void PasteIntoCurrentFolder();
  void DeleteItems();
  uint32_t StatusFlags() const;
  // The owning dialog's busy flag: set while it runs a modeless child or a
  // launched operation.
  void SetBusy(BOOL busy) { ownerBusy_ = busy != FALSE; }
  BOOL IsBusy() const { return ownerBusy_; }

  // The source's accessors: the selection's data block (the caller frees
  // it) and its length, a row's text (system code page), the current
  // folder, a text (from the OEM code page) with a value, and a mode. FALSE
  // without source or when it fails.
  BOOL SelectionData(VdaObject* data, LONG* length);
  BOOL RowText(LONG row, std::string* text);
  BOOL CurrentFolder(std::u16string* folder);
  // The user's new Myhome (a folder path): the typed-data library keeps it
  // as the Myhome in use, which the Myhome location and the file dialogs'
  // default start read from then on. FALSE when the library refuses it.
  BOOL SetMyhome(const std::u16string& path);
  BOOL SetSourceText(const char* text, LONG value);
  BOOL SetSourceMode(LONG value);

  // Preview of the focused row (the list view's timer and clicks).
  void SetPreviewSwitch(LONG value);
  LONG PreviewSwitch() const;
  void Preview();

  // Cut marks of the list's rows and the tree's node.
  void ClearCutMarks();

  // The location list the combo shows when it drops down.
  void RefillLocations();
  // Gives back the kept location list.
  void ReleaseLocations();
  BOOL HoldsLocations() const;
  int CurrentLocation() const;

  // The source (no reference added); null when none.
  ICatalogSource* Source() const;

  // Sends a CATN_ notification from the first attached view with a window.
  LRESULT NotifyOwner(int code, LONG_PTR v0 = 0, LONG_PTR v1 = 0, LONG_PTR v2 = 0,
                      LONG_PTR v3 = 0, LONG_PTR v4 = 0);

 protected:
  CCatalogBrowser();
  ~CCatalogBrowser() override;
  DECLARE_MESSAGE_MAP()

 private:
  friend class CCatalogPaintProbe;

  // The source opens items (null: none) with the owner's condition record.
  void OpenItemsWithRecord(VdaObject items);
  void OpenItemObject(VdaObject item);
  // True when the owning file dialog's viewer pane downloads (or its stop
  // waits for the end): the download is stopped, the dialog told that an
  // operation waits, and the operation kept for Resume.
  bool HoldForDownload(std::function<void()> operation);
  // Message handlers of the window (one per CATM_ message).
  LRESULT OnSetColumns(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetItems(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetViewMode(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
  LRESULT OnTreeNode(WPARAM wParam, LPARAM lParam);
  LRESULT OnInsertNodes(WPARAM wParam, LPARAM lParam);
  LRESULT OnExpandNode(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelectNode(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteNode(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnClearItems(WPARAM wParam, LPARAM lParam);
  LRESULT OnUpdateItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnStatusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnResultHandles(WPARAM wParam, LPARAM lParam);
  LRESULT OnNavigateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMessageText(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndCapture(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeselectAll(WPARAM wParam, LPARAM lParam);
  LRESULT OnEditLabel(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetLocation(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetExpectedCount(WPARAM wParam, LPARAM lParam);
  LRESULT OnEventMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnRepaint(WPARAM wParam, LPARAM lParam);
  void OnDestroy();

  // Sends the notification with payload (its header filled here).
  LRESULT SendNotify(int code, CatalogNotify* payload);
  BOOL NavigateWith(LONG code, VdaObject target, bool saveTwice);
  // The pattern list as a list object of texts (the caller frees it);
  // null when there are no patterns.
  VdaObject PatternListObject() const;
  BOOL RunText(const char* text, bool second);
  std::string CountText(const std::vector<int>& rows, bool selection) const;
  std::vector<int> SelectedRows() const;
  // The item array made or grown to hold count entries (new slots empty);
  // false, with the array given back, when the library refuses.
  bool GrowItems(uint32_t count);
  bool GrowNodes(uint32_t count);
  // Appends list rows from first (the list's row count) to the array's end
  // at once (callback texts), then places them in the small-icon column
  // and tracks the widest text in list view.
  void InsertRows(int first, int end, int* widest);
  // Selects the row among first to end (the rows a listing brought) whose
  // name SelectExisting asked for.
  void SelectAskedRow(int first, int end);
  // The focused row (-1: none).
  int FocusedRow() const;
  bool ListHasWindow() const;
  // The width of a text in the list's font.
  int ListTextWidth(const std::u16string& text) const;
  // The tree's drop-highlighted item, else its caret; the node index of a
  // tree item (-1 when it names none).
  HTREEITEM CurrentTreeItem() const;
  int NodeIndexOf(HTREEITEM item) const;
  // Subclasses the dialog item id of parent for a view without a window:
  // 1 when it did, 0 when the view had a window, -1 when it failed.
  static int SubclassView(CWnd* view, UINT id, CWnd* parent);
  // Counts the view, attaches it and makes the framework object of its
  // parent window (else parent) the owner.
  void Bind(int kind, CWnd* view, CWnd* parent);
  // Stores node (the caller's reference) at its own index and inserts its
  // tree item (mask as for InsertNodeItem) under the node parentIndex
  // names, after what after finds (false: nowhere to go). A node already
  // at that index goes first with its tree item. The node is given back
  // when it finds no place.
  void PutNode(VdaObject node, UINT mask, LONG parentIndex,
               const std::function<bool(HTREEITEM*)>& after);
  // Inserts a node's tree item (mask: which of its fields) with the node
  // index as parameter; the new item or null.
  HTREEITEM InsertNodeItem(HTREEITEM parent, HTREEITEM after, const VdaCatalogNode& node,
                           UINT mask);
  DWORD ListCommandState();
  DWORD TreeCommandState();
  void RunCommand(int operation, DWORD refusedBit, LONG code, LONG treeCode);
  HTREEITEM NodeHandle(int index) const;

  LONG views_ = 0;
  CWnd* owner_ = nullptr;
  // The item operation held for a download (empty: none).
  std::function<void()> heldOperation_;
  CCatalogListView* list_ = nullptr;
  CCatalogTreeView* tree_ = nullptr;
  CCatalogLocationCombo* combo_ = nullptr;
  VdaObject items_ = nullptr;
  VdaObject nodes_ = nullptr;
  VdaObject columnSet_ = nullptr;
  VdaObject columnList_ = nullptr;
  int columnCount_ = 0;
  std::vector<int> columnKinds_;
  int expectedCount_ = 0;
  VdaObject locations_ = nullptr;
  int currentLocation_ = -1;
  int viewMode_ = 1;
  uint32_t statusFlags_ = 0;
  int selectedNode_ = -1;
  int lastSelectedNode_ = -1;
  int firstRelayoutRow_ = -1;
  // The name SelectExisting waits for (empty: none).
  std::u16string askedName_;
  bool firstSelectionDone_ = false;
  bool savedWindowKept_ = false;
  HWND savedWindow_ = nullptr;
  CImageList* imageList_ = nullptr;
  CWnd* paintProbe_ = nullptr;
  ICatalogSource* source_ = nullptr;
  CCatalogSink* sink_ = nullptr;
  bool libraryInUse_ = false;
  LONG previewSwitch_ = 0;
  bool ownerBusy_ = false;
  std::vector<std::u16string> patterns_;
  int32_t folderHistory_ = 0;
};
