// FileViewBridge: ties the file dialogs' list view (files) and tree view
// (folders) to the outside file list service (outside/FileListService.h).
// It turns the views' selection into item lists of the data-container
// library, has the service carry out numbered file operations on them,
// computes which operations are unavailable now and reports the list's
// column layout back.
//
// The bridge is shared by the dialog's window wrappers (FileViewWindowRef)
// through its reference count; the last Release deletes it.
//
// Rows: list row r is entry r of the list items ('LST'), a tree item's
// data word is its index into the tree items. A list whose count passes
// its bytes counts as empty; an item whose flags or text are missing makes
// everything unavailable (-1) while it is selected, focused or asked for.
//
// The owner dialog answers two requests, sent to it as WM_NOTIFY with a
// FileViewRequest: kFileViewMessageRequest fills text with the message to
// hand to the service (answer nonzero when it did), kFileViewMayRunRequest
// asks whether operation may run (answer nonzero: yes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bwvda/VdaContainer.h"
#include "outside/FileListService.h"
#include "win/Notify.h"
#include "win/TreeView.h"
#include "zidu/OleDropTarget.h"

inline constexpr UINT kFileViewMessageRequest = static_cast<UINT>(-9988);
inline constexpr UINT kFileViewMayRunRequest = static_cast<UINT>(-9989);
// WM_USER + 63: an item list posted to a window (lParam the 'LST', which
// holds a reference the receiver drops).
inline constexpr UINT kFileViewItemListMessage = 1087;

struct FileViewRequest {
  NMHDR header;
  int operation;
  const void* data;
  char16_t text[260];
};

// Unavailable-operation bits.
inline constexpr DWORD kFileOpA = 0x01;
inline constexpr DWORD kFileOpB = 0x02;
inline constexpr DWORD kFileOpC = 0x04;
inline constexpr DWORD kFileOpFocusedItem = 0x08;
inline constexpr DWORD kFileOpD = 0x10;
inline constexpr DWORD kFileOpCapability2000 = 0x20;
inline constexpr DWORD kFileOpSingleItem = 0x40;
inline constexpr DWORD kFileOpNoRealSelection = 0x80;
inline constexpr DWORD kFileOpEmptyList = 0x100;
inline constexpr DWORD kFileOpEverything = 0xFFFFFFFFu;

// Option bit that forbids the "remove" form of operation C.
inline constexpr DWORD kFileViewNoRemoveOption = 0x2000;

class FileViewWindowRef;

class FileViewBridge {
 public:
  enum AttachKind { kListWindow = 0, kTreeWindow = 1, kThirdWindow = 2 };
  enum class Operation { kA, kB, kCPlain, kCWithItems, kD };

  // The service is held (a reference taken); context goes with the column
  // layout. The new bridge holds no reference until a window is attached.
  FileViewBridge(outside::IFileListService* service, LONG context, DWORD options);
  FileViewBridge(const FileViewBridge&) = delete;
  FileViewBridge& operator=(const FileViewBridge&) = delete;

  // Takes a reference, stores the window and remembers its owner dialog;
  // the first list or tree window also makes the bridge's hidden 1 x 1
  // child beside it.
  void Attach(AttachKind kind, HWND window, HWND owner);
  // Forgets the window of that kind.
  void Detach(AttachKind kind);
  ULONG AddRef() { return ++references_; }
  // At zero the bridge destroys its own windows and deletes itself.
  ULONG Release();

  // The service's rows: the list items, tree items and column descriptions
  // ('LST' objects; the bridge takes a reference and drops the previous).
  void SetListItems(VdaObject items) { Replace(listItems_, items); }
  void SetTreeItems(VdaObject items) { Replace(treeItems_, items); }
  void SetColumns(VdaObject columns) { Replace(columns_, columns); }

  // New item lists (the caller frees them); null when nothing qualifies or
  // an item is missing. Filter bit 0 skips rows of kind 15, bit 1 of 14.
  VdaObject GetFocusedListItem();
  VdaObject GetSelectedListItems(int filter);
  VdaObject GetSelectedTreeItem();

  // The unavailable-operation mask (kFileOp bits), kFileOpEverything
  // (-1) when everything is.
  DWORD GetUnavailableOperations();
  // The owner's answer to kFileViewMayRunRequest.
  BOOL MayRun(int permission);
  // Carries out the operation on what the focused view selects; nothing
  // happens without a service, when the operation is unavailable or the
  // owner refuses.
  void Run(Operation operation);

  // Hands the owner's message text to the service and notifies it; TRUE
  // when the service took both.
  BOOL ShowServiceMessage(const void* data);
  // In report view: the column widths (dialog units) and order to the
  // service, then its layout update; answers 1. The other views answer
  // their codes (icon 0, small icon 5, list 3) and save nothing; -1 without
  // a list window or service.
  int SaveColumnLayout();
  // The service's selection block and its length; FALSE without a service
  // or when it fails.
  BOOL GetSelectionData(VdaObject* data, LONG* length);
  // Takes a reference on the list and posts kFileViewItemListMessage with
  // it; FALSE (and no reference kept) when it cannot be posted.
  BOOL PostItemList(HWND window, WPARAM wParam, VdaObject list);

  // Text accessors of the service: a row's text (system code page), the
  // current folder, a text to set (from the OEM code page) and a mode.
  BOOL GetRowText(LONG row, std::string* text);
  BOOL GetCurrentFolder(std::u16string* folder);
  BOOL SetText(const char* text, LONG value);
  BOOL SetMode(LONG value);

  HWND ListWindow() const { return list_; }
  HWND TreeWindow() const { return tree_; }
  HWND HiddenWindow() const { return hidden_; }
  ULONG References() const { return references_; }
  // Counts bridges alive, for tests of the last release.
  static int LiveCount();

 private:
  struct ItemInfo {
    VdaObject object;
    uint32_t flags;
    uint32_t capabilities;
  };
  ~FileViewBridge();
  static void Replace(VdaObject& slot, VdaObject list);
  // The entries of a list as far as its bytes hold its count; empty when
  // the count passes them.
  static std::vector<VdaObject> Entries(VdaObject list);
  std::optional<ItemInfo> ListItem(int row) const;
  std::optional<ItemInfo> TreeItem(HTREEITEM item) const;
  HTREEITEM CurrentTreeItem() const;
  int ListCount() const;
  int SelectedCount() const;
  std::vector<int> SelectedRows() const;
  int NextRow(int start, UINT flags) const;
  DWORD ListUnavailable();
  DWORD TreeUnavailable();
  DWORD ServiceItemFlags(LONG selector, VdaObject item);
  LRESULT Ask(UINT code, int operation, const void* data, FileViewRequest* request);
  VdaObject ListOfRows(const std::vector<int>& rows);
  void MoveFocusAfterOperation(int focused);

  outside::IFileListService* service_;
  LONG context_;
  DWORD options_;
  ULONG references_ = 0;
  HWND owner_ = nullptr;
  friend class FileViewWindowRef;
  // The wrapper of each attached window (list, tree, third), whose
  // preparation step runs before an operation on its window.
  FileViewWindowRef* wrappers_[3] = {};
  HWND list_ = nullptr;
  HWND tree_ = nullptr;
  HWND third_ = nullptr;
  HWND hidden_ = nullptr;
  VdaObject columns_ = nullptr;
  VdaObject listItems_ = nullptr;
  VdaObject treeItems_ = nullptr;
};

// A dialog's hold of the bridge for one of its windows: attaches on
// construction, detaches and releases on destruction.
class FileViewWindowRef {
 public:
  // With acceptDrops a list window's wrapper registers a drop target for
  // the window; when the registration fails (the window has a target
  // already) the target goes again and the wrapper takes no drops.
  // Not built yet: the target refuses every drag until the file dialogs
  // handle drops on their list.
  FileViewWindowRef(FileViewBridge* bridge, FileViewBridge::AttachKind kind, HWND window,
                    HWND owner, bool acceptDrops = false);
  virtual ~FileViewWindowRef();
  FileViewWindowRef(const FileViewWindowRef&) = delete;
  FileViewWindowRef& operator=(const FileViewWindowRef&) = delete;

  // The window's own step before the bridge carries out an operation on
  // what the window selects (the focused window's); nothing here.
  virtual void PrepareOperation(FileViewBridge::Operation operation) {}

  // The registered drop target; null when the wrapper takes no drops.
  COleDropTarget* DropTarget() const { return dropTarget_; }

 private:
  FileViewBridge* bridge_;
  FileViewBridge::AttachKind kind_;
  COleDropTarget* dropTarget_ = nullptr;
};
