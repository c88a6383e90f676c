/*
 * Connects a catalog source with the list, tree and location combo of a dialog. Create starts the
 * library, makes the source and an undisplayed window, and points the sink at that window; the
 * message map sends the CATM_ messages arriving there to their handlers. In the other direction,
 * user actions go to the source, often after the owner was asked by WM_NOTIFY and its answer read
 * back from the payload. Items, nodes and locations are kept as reference-counted library objects,
 * so much of the code is about who releases them. The destructor undoes the setup, ending with the
 * library.
 */
#include "CatalogBrowser.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../commondialogs/FileBaseDialog.h"
#include "CatalogListView.h"
#include "CatalogLocationCombo.h"
#include "CatalogObjects.h"
#include "CatalogSink.h"
#include "CatalogTreeView.h"
#include "bwvda/VdaFolderHistory.h"
#include "bwvda/VdaLibrary.h"
#include "bwvda/VdaSize.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/Text.h"
#include "win/TreeView.h"
#include "win/Version.h"
#include "win/Window.h"

namespace {

// The flags every source of the browser is made with, besides the caller's.
constexpr uint32_t kSourceFlags = 0x1100;
// The least row height, also used when the list's font cannot be measured.
constexpr int kMinimumRowHeight = 17;

// Covers both a view that was not attached and one whose window does not exist, so callers need a
// single test.
HWND WindowOf(const CWnd* view) { return view ? view->m_hWnd : nullptr; }

// The 8-bit text of the system code page for a UTF-16 text ("" when it
// cannot be converted).
std::string Narrow(const std::u16string& text) {
  return win::WideToAnsi(text).value_or(std::string());
}

}  // namespace

// The 1 x 1 child beside the views that tells the controller when the
// dialog repaints.
class CCatalogPaintProbe : public CWnd {
 public:
  explicit CCatalogPaintProbe(CCatalogBrowser* browser) : browser_(browser) {}

 protected:
  void OnPaint() {
    // Posted rather than sent, so the browser handles it after this paint message instead of in
    // the middle of it.
    if (browser_->m_hWnd) browser_->PostMessage(CATM_REPAINT);
    // The default handling validates the window; without it Windows would keep sending WM_PAINT.
    Default();
  }
  DECLARE_MESSAGE_MAP()

 private:
  // Not owned: the browser owns the probe and deletes it in its destructor.
  CCatalogBrowser* browser_;
};

BEGIN_MESSAGE_MAP(CCatalogPaintProbe, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCatalogBrowser, CWnd)
  ON_WM_DESTROY()
  ON_MESSAGE(CATM_SETCOLUMNS, OnSetColumns)
  ON_MESSAGE(CATM_SETITEMS, OnSetItems)
  ON_MESSAGE(CATM_SELECTITEM, OnSelectItem)
  ON_MESSAGE(CATM_SETVIEWMODE, OnSetViewMode)
  ON_MESSAGE(CATM_SETIMAGELIST, OnSetImageList)
  ON_MESSAGE(CATM_TREENODE, OnTreeNode)
  ON_MESSAGE(CATM_EXPANDNODE, OnExpandNode)
  ON_MESSAGE(CATM_SELECTNODE, OnSelectNode)
  ON_MESSAGE(CATM_SETLOCATION, OnSetLocation)
  ON_MESSAGE(CATM_SETEXPECTEDCOUNT, OnSetExpectedCount)
  ON_MESSAGE(CATM_UPDATEITEM, OnUpdateItem)
  ON_MESSAGE(CATM_CLEARITEMS, OnClearItems)
  ON_MESSAGE(CATM_STATUS, OnStatusMessage)
  ON_MESSAGE(CATM_RESULTHANDLES, OnResultHandles)
  ON_MESSAGE(CATM_NAVIGATE, OnNavigateMessage)
  ON_MESSAGE(CATM_DELETEITEM, OnDeleteItem)
  ON_MESSAGE(CATM_MESSAGE, OnMessageText)
  ON_MESSAGE(CATM_EDITLABEL, OnEditLabel)
  ON_MESSAGE(CATM_ENDCAPTURE, OnEndCapture)
  ON_MESSAGE(CATM_DELETENODE, OnDeleteNode)
  ON_MESSAGE(CATM_DESELECTALL, OnDeselectAll)
  ON_MESSAGE(CATM_INSERTNODES, OnInsertNodes)
  ON_MESSAGE(CATM_EVENT, OnEventMessage)
  ON_MESSAGE(CATM_REPAINT, OnRepaint)
END_MESSAGE_MAP()

CCatalogBrowser::CCatalogBrowser() = default;

CCatalogBrowser::~CCatalogBrowser() {
  for (VdaObject* kept : {&items_, &nodes_, &locations_, &columnList_, &columnSet_}) {
    // The member is emptied before its object is released, so nothing reached during the release
    // finds the old pointer.
    VdaFreeObject(std::exchange(*kept, nullptr));
  }
  if (imageList_) {
    // The handle is the source's: the holder only lends it to the views.
    imageList_->m_hImageList = nullptr;
    delete imageList_;
  }
  if (sink_) {
    // The sink is reference counted and another holder may keep it alive, so it has to forget this
    // window before the reference is given up.
    sink_->SetWindow(nullptr);
    sink_->Release();
  }
  if (source_) source_->Release();
  delete paintProbe_;
  if (folderHistory_) VdaCloseFolderHistory(folderHistory_);
  // Puts back the window that SetOwner replaced, while the library is still in use.
  if (savedWindowKept_) VdaSetOption218(0, savedWindow_);
  // Pairs with the successful VdaInitialize in Create and comes last, because the steps above
  // still call the library.
  if (libraryInUse_) VdaTerminate();
}

// Answers null only when the window cannot be made. Without a usable library or source the browser
// is still returned, with source_ null, which is why the methods that use the source test it
// first.
CCatalogBrowser* CCatalogBrowser::Create(uint32_t flags, const char16_t* folder, LONG reserved) {
  auto* browser = new CCatalogBrowser;
  browser->sink_ = new CCatalogSink(nullptr);
  browser->sink_->AddRef();
  VDAVERSION version{};
  if (VdaGetVersion(&version) >= 0 && version.version == 1 && VdaInitialize() > 0) {
    browser->libraryInUse_ = true;
    if (VdaCreateCatalog(flags | kSourceFlags, reserved, folder, &browser->source_) < 0) {
      // The pointer is reset on failure, so that the tests of source_ do not depend on what the
      // failed call left there.
      browser->source_ = nullptr;
    }
    if ((flags & kKeepFolderHistory) && VdaOpenFolderHistory(&browser->folderHistory_) < 0) {
      browser->folderHistory_ = 0;
    }
  }
  // A child of the desktop without size or WS_VISIBLE: it exists to receive messages, not to be
  // seen.
  if (!browser->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), u"", WS_CHILD, 0, 0, 0, 0,
                         GetDesktopWindow(), 0)) {
    delete browser;
    return nullptr;
  }
  // The sink was made without a window and gets it now that the handle exists.
  browser->sink_->SetWindow(browser->m_hWnd);
  return browser;
}

// The kind must match the view's real class, since the casts are not checked. A null view detaches
// that kind.
void CCatalogBrowser::AttachView(int kind, CWnd* view) {
  if (kind == kListView) list_ = static_cast<CCatalogListView*>(view);
  if (kind == kTreeView) tree_ = static_cast<CCatalogTreeView*>(view);
  if (kind == kComboView) combo_ = static_cast<CCatalogLocationCombo*>(view);
  // One probe serves the browser. It is made with the first list or tree and placed in that view's
  // parent; if its creation fails, the next attachment tries again.
  if ((kind == kListView || kind == kTreeView) && view && !paintProbe_) {
    auto* probe = new CCatalogPaintProbe(this);
    if (!probe->CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, 0,
                         0, 1, 1, ::GetParent(view->m_hWnd), 0)) {
      delete probe;
      return;
    }
    paintProbe_ = probe;
  }
}

int CCatalogBrowser::AttachList(CCatalogListView* list, UINT id, CWnd* parent) {
  if (!list) return 0;
  const int subclassed = SubclassView(list, id, parent);
  if (subclassed < 0) return 0;
  list->SetController(this);
  Bind(kListView, list, parent);
  // The source numbers its views 1 list, 2 details, 3 and 4 the views
  // with the viewer and with document information: the list's own type
  // numbers (3 list, 4 report) would ask for those two.
  SetViewType((list->GetStyle() & LVS_TYPEMASK) == LVS_REPORT ? 2 : 1);
  // A failed registration switches the list's option off.
  if (list->DragOption() && !list->DropTarget()) list->EnableDrop(TRUE);
  return subclassed;
}

LONG CCatalogBrowser::AddRef() { return ++views_; }

void CCatalogBrowser::SetOwner(CWnd* owner) {
  // The first owner stays; later calls change nothing, so the window saved below is not
  // overwritten by a second owner's call.
  if (owner_ || !owner) return;
  owner_ = owner;
  HWND saved = nullptr;
  // The previous value is kept for the destructor. If it cannot be read, nothing is put back
  // later.
  if (VdaGetOption218(0, &saved) >= 0) {
    savedWindow_ = saved;
    savedWindowKept_ = true;
  }
  VdaSetOption218(0, owner->m_hWnd);
}

CWnd* CCatalogBrowser::Owner() const { return owner_; }
CCatalogListView* CCatalogBrowser::ListView() const { return list_; }
CCatalogTreeView* CCatalogBrowser::TreeView() const { return tree_; }
CCatalogLocationCombo* CCatalogBrowser::LocationCombo() const { return combo_; }
ICatalogSource* CCatalogBrowser::Source() const { return source_; }

// The sender is the first of list, tree and combo that has a window. Without an owner window or
// such a view it returns 0 and leaves the payload alone, so callers then read back the values they
// had put in. The message is sent, not posted, so a payload on the caller's stack is enough.
LRESULT CCatalogBrowser::SendNotify(int code, CatalogNotify* payload) {
  CWnd* views[] = {list_, tree_, combo_};
  HWND from = nullptr;
  for (CWnd* view : views) {
    if (WindowOf(view)) {
      from = view->m_hWnd;
      break;
    }
  }
  if (!owner_ || !owner_->m_hWnd || !from) return 0;
  payload->hdr.hwndFrom = from;
  payload->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(from));
  payload->hdr.code = static_cast<UINT>(code);
  return ::SendMessageW(owner_->m_hWnd, WM_NOTIFY, payload->hdr.idFrom,
                        reinterpret_cast<LPARAM>(payload));
}

// Changes the owner makes to the values are dropped here; callers that need them fill a payload
// and use SendNotify themselves.
LRESULT CCatalogBrowser::NotifyOwner(int code, LONG_PTR v0, LONG_PTR v1, LONG_PTR v2, LONG_PTR v3,
                                     LONG_PTR v4) {
  CatalogNotify payload{{}, {v0, v1, v2, v3, v4}};
  return SendNotify(code, &payload);
}

BOOL CCatalogBrowser::NavigateWith(LONG code, VdaObject target, bool saveTwice) {
  if (!source_) return FALSE;
  // The item asked for belongs to the folder the list showed.
  askedName_.clear();
  // The columns are saved before the source is told to leave the folder they belong to.
  SaveColumns();
  if (saveTwice && viewMode_ == 2) SaveColumns();
  CatalogNotify payload{{}, {0, 1, 0, 0, 0}};
  SendNotify(CATN_BEFOREOPEN, &payload);
  // The owner may have put a filter object into the first value. If it left null, the kept
  // patterns take its place; either object is released here once the filter is set.
  auto object = reinterpret_cast<VdaObject>(payload.values[0]);
  if (!object) object = PatternListObject();
  source_->SetFilter(0, object);
  VdaFreeObject(object);
  if (source_->Navigate(code, target) < 0) return FALSE;
  // With this code the target is plain UTF-16 text rather than a library object, so it can go into
  // the history. Paths that could not be opened were turned away above.
  if (code == kCatalogGoToPath && folderHistory_ && target) {
    VdaAddFolderHistory(folderHistory_, static_cast<const char16_t*>(target));
  }
  return TRUE;
}

VdaObject CCatalogBrowser::PatternListObject() const {
  return patterns_.empty() ? nullptr : CatalogTextList(patterns_);
}

BOOL CCatalogBrowser::SetPatternList(const std::vector<std::u16string>& patterns) {
  // The patterns are kept even without a source, and PatternListObject reads them at the next
  // navigation.
  patterns_ = patterns;
  if (!source_) return FALSE;
  std::u16string folder;
  if (CurrentFolder(&folder) && !folder.empty()) {
    // Going to the current folder again sets the filter on the way, so the folder is opened anew
    // with the new patterns. Without a known folder the filter alone is set.
    return Navigate(kCatalogGoToPath, folder.data());
  }
  VdaObject list = PatternListObject();
  const HRESULT answer = source_->SetFilter(0, list);
  VdaFreeObject(list);
  return answer >= 0;
}

BOOL CCatalogBrowser::Navigate(LONG code, VdaObject target) {
  return NavigateWith(code, target, true);
}

BOOL CCatalogBrowser::NavigatePath(const char* text) {
  if (!text) return FALSE;
  std::u16string path;
  try {
    path = CatalogOemText(text);
  } catch (const std::bad_alloc&) {
    // Running out of memory during the conversion is reported as a failed navigation instead of
    // leaving as an exception.
    return FALSE;
  }
  return Navigate(kCatalogGoToPath, path.data()) ? 1 : 0;
}

void CCatalogBrowser::SelectExisting(const std::u16string& path) {
  const size_t separator = path.find_last_of(u"\\/");
  // "C:/data/plan.txt" gives "plan.txt", and a name without a separator is taken whole. The name
  // stays remembered until the next navigation clears it.
  askedName_ = separator == std::u16string::npos ? path : path.substr(separator + 1);
  SelectAskedRow(0, ItemCount());
}

BOOL CCatalogBrowser::GoUp() {
  VdaObject up = nullptr;
  if (VdaCreateObject(1, kVdaTagBinary, sizeof(uint32_t), &up) < 0) return FALSE;
  const BOOL done = Navigate(kCatalogGoUp, up);
  VdaFreeObject(up);
  return done;
}

void CCatalogBrowser::SelectLocation(int index) {
  if (index == currentLocation_) return;
  VdaObject list = nullptr;
  LONG current = -1;
  if (!source_ || source_->GetLocations(0, &list, &current) < 0) return;
  // Releases the list on each way out below, so the entry passed to Navigate stays valid during
  // the call.
  CatalogHeld guard{list};
  if (index < 0 || static_cast<uint32_t>(index) >= CatalogListCount(list)) return;
  // The current location stays the source's until it has gone elsewhere.
  if (index == current) {
    // The source is already there, so just the remembered index is brought into line.
    currentLocation_ = current;
    return;
  }
  VdaObject entry = CatalogListSlots(list)[index];
  if (entry && Navigate(kCatalogGoToEntry, entry)) currentLocation_ = index;
}

int CCatalogBrowser::SelectNode(int index) {
  if (index == selectedNode_ || index == lastSelectedNode_) return 0;
  // Remembered before navigating: a call for the same node that arrives while Navigate runs
  // returns at once instead of navigating again.
  lastSelectedNode_ = index;
  if (VdaObject node = NodeObject(index)) Navigate(kCatalogGoToEntry, node);
  selectedNode_ = index;
  return 0;
}

int CCatalogBrowser::ExpandNode(int index) {
  const VdaCatalogNode* node = Node(index);
  // Only a node whose child count is -1 is passed to the source. The answer 1 means that the
  // request went out, not that it succeeded.
  if (!node || node->childCount != -1 || !source_) return 0;
  source_->ExpandNode(0, NodeObject(index));
  return 1;
}

// Answers true when the operation was kept for Resume, and the caller must then not run it itself.
// An owner that is no file dialog, or one with no download running or stopping, gets false. There
// is room for one operation; a new one replaces the old.
bool CCatalogBrowser::HoldForDownload(std::function<void()> operation) {
  auto* dialog = dynamic_cast<CBxFileBaseDialog*>(owner_);
  if (!dialog) return false;
  core::filedialog::CFileDialogDownload& download = dialog->Download();
  if (!download.Downloading() && !download.Stopping()) return false;
  // The operation and the waiting mark are in place before the stop is requested, in case the stop
  // completes during the call.
  heldOperation_ = std::move(operation);
  download.SetOperationWaiting(true);
  download.StopDownload();
  return true;
}

BOOL CCatalogBrowser::Resume(LONG value) {
  // A value other than 0 leaves the operation held.
  if (value != 0 || !heldOperation_) return FALSE;
  // Taken out of the member before it runs, so the operation can itself hold a new one without
  // destroying the function being executed.
  const std::function<void()> operation = std::exchange(heldOperation_, nullptr);
  operation();
  return TRUE;
}

void CCatalogBrowser::OpenItem(int row) {
  if (!source_) return;
  VdaObject item = ItemObject(row);
  // The row list lends its item, so the held opening needs a reference of its own. std::function
  // copies what it stores; the shared pointer lets the copies share that one reference, which goes
  // when the last copy does.
  if (item && VdaAddObjectReference(item) >= 0) {
    // The held opening keeps its item: the rows may be listed anew meanwhile.
    const auto held = std::make_shared<CatalogHeld>(item);
    if (HoldForDownload([this, held] { OpenItemObject(held->object); })) return;
  }
  OpenItemObject(item);
}

void CCatalogBrowser::OpenItemObject(VdaObject item) {
  // Tested again because a held opening runs later than the test in OpenItem.
  if (!source_) return;
  SaveColumns();
  // The second value is 1 for a single item, as for a navigation, and 0 when OpenItemsWithRecord
  // opens a selection.
  CatalogNotify payload{{}, {0, 1, 0, 0, 0}};
  SendNotify(CATN_BEFOREOPEN, &payload);
  if (viewMode_ == 2) SaveColumns();
  auto object = reinterpret_cast<VdaObject>(payload.values[0]);
  source_->OpenItem(0, item, object);
  VdaFreeObject(object);
}

void CCatalogBrowser::OpenSelection() {
  if (!source_) return;
  VdaObject items = SelectedItems(0);
  if (!items) return;
  // Owns the selection list until this function returns, or as long as the held operation lives,
  // so both ways of opening use a valid list.
  const auto held = std::make_shared<CatalogHeld>(items);
  if (HoldForDownload([this, held] { OpenItemsWithRecord(held->object); })) return;
  OpenItemsWithRecord(items);
}

// Unlike OpenSelection this does not wait for a download, and without a selection it passes null
// items on.
void CCatalogBrowser::RequestWithRecord(bool withSelection) {
  if (!source_) return;
  VdaObject items = withSelection ? SelectedItems(0) : nullptr;
  CatalogHeld itemsGuard{items};
  OpenItemsWithRecord(items);
}

// Relies on source_ being set; OpenSelection and RequestWithRecord test it before they come here.
void CCatalogBrowser::OpenItemsWithRecord(VdaObject items) {
  SaveColumns();
  CatalogNotify payload{{}, {0, 0, 0, 0, 0}};
  SendNotify(CATN_BEFOREOPEN, &payload);
  auto object = reinterpret_cast<VdaObject>(payload.values[0]);
  source_->OpenItems(0, items, object);
  VdaFreeObject(object);
}

int CCatalogBrowser::SortByColumn(int column) {
  VdaObject columns = nullptr;
  LONG value = 0;
  if (!source_ || source_->GetColumns(0, &columns, &value) < 0) return 0;
  CatalogHeld columnsGuard{columns};
  // The column is an index into the source's own column list, so it is checked against that list's
  // length.
  if (column < 0 || static_cast<uint32_t>(column) >= CatalogListCount(columns)) return 0;
  VdaObject descriptor = CatalogListSlots(columns)[column];
  if (!descriptor) return 0;
  VdaObject key = nullptr;
  if (VdaCreateObject(1, kVdaTagSortKey, sizeof(VdaCatalogSortKey), &key) < 0) return 0;
  // The key points to the descriptor, which therefore gets its own reference. The guards release
  // in reverse order, the key before the descriptor and the descriptor before the column list.
  VdaAddObjectReference(descriptor);
  CatalogHeld descriptorGuard{descriptor};
  CatalogHeld keyGuard{key};
  *static_cast<VdaCatalogSortKey*>(key) = VdaCatalogSortKey{descriptor, 0, kCatalogSortKeyOrder};
  const int rows = list_ && list_->m_hWnd
                       ? static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT))
                       : 0;
  VdaObject states = nullptr;
  LONG count = 0;
  // One 32-bit word per row, so 3 rows take 12 bytes. If the block cannot be made, the sort still
  // goes out with no states and a count of 0.
  if (rows > 0 && VdaCreateObject(1, kVdaTagBinary, static_cast<uint32_t>(rows) * 4, &states) >= 0) {
    auto* words = static_cast<uint32_t*>(states);
    for (int row = 0; row < rows; ++row) {
      // The mask keeps the low four state bits of the row.
      words[row] = static_cast<uint32_t>(list_->SendMessage(LVM_GETITEMSTATE, row, 0xF));
    }
    count = rows;
  }
  CatalogHeld statesGuard{states};
  source_->Sort(0x100, key, states, count);
  return 1;
}

// The text of a view's label editor; nullopt without one, so that no
// rename to an empty name goes out when the editor is already gone.
static std::optional<std::u16string> EditText(CWnd* edit) {
  if (!edit || !edit->m_hWnd) return std::nullopt;
  const int length = std::max(GetWindowTextLengthW(edit->m_hWnd), 0);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  // Cut to the characters really copied, which drops the terminating null and allows for a text
  // that became shorter since it was measured.
  text.resize(static_cast<size_t>(std::max(GetWindowTextW(edit->m_hWnd, text.data(), length + 1), 0)));
  return text;
}

void CCatalogBrowser::RenameItem(int row) {
  VdaObject item = ItemObject(row);
  if (!source_ || !WindowOf(list_) || !item) return;
  // The first argument of Rename is 0 for an item of the list and 1 for a node of the tree.
  if (const auto text = EditText(list_->EditControl())) source_->Rename(0, item, text->c_str());
}

void CCatalogBrowser::RenameNode(int index) {
  VdaObject node = NodeObject(index);
  if (!source_ || !WindowOf(tree_) || !node) return;
  if (const auto text = EditText(tree_->EditControl())) source_->Rename(1, node, text->c_str());
}

BOOL CCatalogBrowser::Properties() {
  if (!source_) return FALSE;
  // The focus decides what is meant: the list's selection or the tree's current node, each with
  // its own command code. Focus elsewhere gives FALSE.
  const HWND focus = GetFocus();
  VdaObject items = nullptr;
  LONG code = 0;
  if (WindowOf(list_) && focus == list_->m_hWnd) {
    items = SelectedItems(0);
    code = 10;
  } else if (WindowOf(tree_) && focus == tree_->m_hWnd) {
    items = CurrentNode();
    code = 266;
  } else {
    return FALSE;
  }
  // Releases the objects of either branch, so CurrentNode has to hand over a reference just as
  // SelectedItems does.
  CatalogHeld guard{items};
  return source_->Command(code, items) >= 0;
}

BOOL CCatalogBrowser::PropertiesOfFolder() {
  // Uses the list's command code without items, wherever the focus is.
  return source_ && source_->Command(10, nullptr) >= 0;
}

BOOL CCatalogBrowser::RunText(const char* text, bool second) {
  if (!source_ || !text) return FALSE;
  const std::u16string wide = CatalogOemText(text);
  VdaObject object = nullptr;
  if (VdaObjectFromText(wide.c_str(), 1, 0, &object) < 0) return FALSE;
  CatalogHeld guard{object};
  return (second ? source_->RunText2(0, object) : source_->RunText1(0, object)) >= 0;
}

BOOL CCatalogBrowser::RunText1(const char* text) { return RunText(text, false); }
BOOL CCatalogBrowser::RunText2(const char* text) { return RunText(text, true); }

int CCatalogBrowser::BeginRename() {
  // The owner has to allow the renaming; without one Query answers 0 and no editor opens.
  if (!Query(3)) return 0;
  const HWND focus = GetFocus();
  if (WindowOf(list_) && focus == list_->m_hWnd) return list_->BeginEditFocused();
  if (WindowOf(tree_) && focus == tree_->m_hWnd) return tree_->BeginEditCurrent();
  return 0;
}

void CCatalogBrowser::CommandOnSelection(int operation, int code) {
  if (!source_) return;
  // Operation 5 is sent without items and needs neither a selection nor the focus, so it is dealt
  // with before the list is looked at.
  if (operation == 5) {
    if (Query(5)) source_->Command(12, nullptr);
    return;
  }
  LONG command = 0;
  if (operation == 6) command = 0;
  else if (operation == 8) command = 2;
  else if (operation == 7) command = 13;
  else return;
  // The remaining operations act on the list's selection and go out only while the list has the
  // focus. Operation 7 with two rows selected sends command 13 with a list of two items; with the
  // focus in the tree it sends nothing.
  if (!Query(operation) || !WindowOf(list_) || GetFocus() != list_->m_hWnd) return;
  VdaObject items = SelectedItems(0);
  if (!items) return;
  CatalogHeld guard{items};
  if (CatalogListCount(items) > 0) source_->Command(command, items);
}

void CCatalogBrowser::CloseCatalog() {
  // Saved while the source is still open.
  SaveColumns();
  if (source_) source_->CloseSource(0);
}

int CCatalogBrowser::Query(int operation) {
  // The operation travels in the second value and the answer comes back in the first. That starts
  // at 0, so an owner that does not answer refuses the operation.
  CatalogNotify payload{{}, {0, operation, 0, 0, 0}};
  SendNotify(CATN_QUERY, &payload);
  return static_cast<int>(payload.values[0]);
}

// The item and node arrays are the controller's own lists: made by it,
// their count cut to their bytes when copied and set by it when grown, so
// their count word is read as it stands.
static int OwnListCount(VdaObject list) {
  // The first 32-bit word of a list object is its count; no list counts as empty.
  return list ? static_cast<int>(*static_cast<const uint32_t*>(list)) : 0;
}

int CCatalogBrowser::ItemCount() const { return OwnListCount(items_); }

// The object is lent by the list: a caller that keeps it beyond the next change of the items must
// add a reference, as OpenItem does. Rows outside the list give null.
VdaObject CCatalogBrowser::ItemObject(int row) const {
  if (row < 0 || row >= ItemCount()) return nullptr;
  return CatalogListSlots(items_)[row];
}

const VdaCatalogItem* CCatalogBrowser::Item(int row) const {
  return CatalogRecordOf<VdaCatalogItem>(ItemObject(row), kVdaTagCatalogItem);
}

int CCatalogBrowser::NodeCount() const { return OwnListCount(nodes_); }

VdaObject CCatalogBrowser::NodeObject(int index) const {
  if (index < 0 || index >= NodeCount()) return nullptr;
  return CatalogListSlots(nodes_)[index];
}

const VdaCatalogNode* CCatalogBrowser::Node(int index) const {
  return CatalogRecordOf<VdaCatalogNode>(NodeObject(index), kVdaTagCatalogNode);
}

int CCatalogBrowser::ItemKind(int row) const {
  const VdaCatalogItem* item = Item(row);
  // The kind is in the low four bits, so a word of 0x12 gives 2. A missing item gives 0.
  return item ? static_cast<int>(item->kind & 0xF) : 0;
}

uint32_t CCatalogBrowser::ItemFlags(int row) const {
  const VdaCatalogItem* item = Item(row);
  return item ? item->flags : 0;
}

int CCatalogBrowser::ColumnCount() const { return columnCount_; }

int CCatalogBrowser::ColumnKind(int column) const {
  // Checked against the vector itself and not columnCount_, as the two are separate members.
  if (column < 0 || static_cast<size_t>(column) >= columnKinds_.size()) return -1;
  return columnKinds_[column];
}

int CCatalogBrowser::ViewMode() const { return viewMode_; }

int CCatalogBrowser::RowHeight() const {
  if (!WindowOf(list_)) return 0;
  HDC dc = GetDC(list_->m_hWnd);
  if (!dc) return kMinimumRowHeight;
  auto font = reinterpret_cast<HFONT>(list_->SendMessage(WM_GETFONT));
  // A new device context has the system font, so the list's font must be selected before
  // measuring.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  const BOOL read = GetTextMetricsW(dc, &metrics);
  if (old) SelectObject(dc, old);
  ReleaseDC(list_->m_hWnd, dc);
  if (!read) return kMinimumRowHeight;
  // A font 20 pixels high gives rows of 21; one of 12 would give 13 and is raised to 17.
  return std::max(static_cast<int>(metrics.tmHeight) + 1, kMinimumRowHeight);
}

void CCatalogBrowser::RequestItemData(int parts, int row) {
  if (source_) source_->RequestItemData(parts, row);
}

// "合計%d個(%s)" and "合計%d個", or the selection's "%d個(%s)選択" and
// "%d個選択", over rows; "" when a row's item is missing.
std::string CCatalogBrowser::CountText(const std::vector<int>& rows, bool selection) const {
  int count = 0;
  uint32_t low = 0;
  uint32_t high = 0;
  for (int row : rows) {
    const VdaCatalogItem* item = Item(row);
    if (!item) return {};
    // The entry for the parent folder is recognised only in row 0 and adds neither to the count
    // nor to the size.
    if (row == 0 && (item->kind & 0xF) == kCatalogKindParent) continue;
    ++count;
    VdaAddSize64(&low, &high, item->sizeLow, item->sizeHigh);
  }
  const std::u16string number = win::Utf8ToWide(std::to_string(count));
  std::u16string text;
  // Both halves are tested, as a total of exactly 4 GiB has a low half of 0. Three rows whose
  // sizes are all zero give "合計3個", or "3個選択" for a selection, and no counted rows give an empty
  // text.
  if (low || high) {
    VdaObject size = nullptr;
    if (VdaFormatSize(low, high, 16, &size) < 0) return {};
    const std::u16string sizeText = CatalogObjectText(size);
    VdaFreeObject(size);
    text = selection ? number + u"個(" + sizeText + u")選択"
                     : u"合計" + number + u"個(" + sizeText + u")";
  } else if (count) {
    text = selection ? number + u"個選択" : u"合計" + number + u"個";
  }
  return Narrow(text);
}

std::string CCatalogBrowser::TotalText() const {
  // A hidden list or one without items yields an empty text, not a count of zero.
  if (!WindowOf(list_) || !IsWindowVisible(list_->m_hWnd) || !items_) return {};
  std::vector<int> rows(static_cast<size_t>(ItemCount()));
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = static_cast<int>(row);
  return CountText(rows, false);
}

std::string CCatalogBrowser::SelectionText() const {
  if (!WindowOf(list_) || !IsWindowVisible(list_->m_hWnd) || !items_) return {};
  return CountText(SelectedRows(), true);
}

std::vector<int> CCatalogBrowser::SelectedRows() const {
  std::vector<int> rows;
  if (!WindowOf(list_)) return rows;
  // The count is a second limit beside the -1 that ends the search, so the walk cannot collect
  // more rows than the list reported as selected.
  const int count = static_cast<int>(list_->SendMessage(LVM_GETSELECTEDCOUNT));
  for (int row = static_cast<int>(list_->SendMessage(LVM_GETNEXTITEM, -1, LVNI_SELECTED));
       row >= 0 && static_cast<int>(rows.size()) < count;
       row = static_cast<int>(list_->SendMessage(LVM_GETNEXTITEM, row, LVNI_SELECTED))) {
    rows.push_back(row);
  }
  return rows;
}

void CCatalogBrowser::SetStatusTexts(const char* selection, const char* total, const char* free) {
  const char* texts[] = {selection, total, free};
  for (int pane = 0; pane < 3; ++pane) {
    // A null text leaves its pane alone, while an empty one is still sent. The texts need to live
    // only until the call returns, because the notification is sent and not posted.
    if (texts[pane]) {
      NotifyOwner(CATN_STATUSTEXT, 0, 0, pane, reinterpret_cast<LONG_PTR>(texts[pane]), 0);
    }
  }
}

SIZE CCatalogBrowser::DialogToPixels(SIZE size) const {
  if (!owner_ || !owner_->m_hWnd) return SIZE{0, 0};
  // With the rectangle at the origin, its converted right and bottom edges are the width and
  // height. The conversion depends on the owner dialog's font; without an owner window the size is
  // 0 x 0.
  RECT rect{0, 0, size.cx, size.cy};
  MapDialogRect(owner_->m_hWnd, &rect);
  return SIZE{rect.right, rect.bottom};
}

BOOL CCatalogBrowser::IsOldWindowsNT() {
  OSVERSIONINFOW info{};
  // Must be set before the call, which fails without the size.
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return FALSE;
  // Version 3.51 of Windows NT has major version 3 and gives TRUE, 4.0 gives FALSE. A version that
  // cannot be read also counts as not old.
  return info.dwPlatformId == VER_PLATFORM_WIN32s ||
         (info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion <= 3);
}

void CCatalogBrowser::SetPreviewSwitch(LONG value) { previewSwitch_ = value; }
LONG CCatalogBrowser::PreviewSwitch() const { return previewSwitch_; }

bool CatalogHandPreviewToDialog(CBxFileBaseDialog& dialog) {
  CBxFilePreviewState& state = dialog.PreviewState();
  // Both marks are read first, because the calls below work on the same state and might change it.
  const bool pending = state.pending;
  const bool showing = state.pane.showing;
  if (pending) {
    dialog.EndPendingPreview();
    // Set after the pending preview was ended, so that ending it cannot clear the new wish.
    state.wanted = TRUE;
  }
  if (showing) {
    dialog.RefreshPreviewPane();
    state.pane.refreshWanted = TRUE;
  }
  return pending || showing;
}

void CCatalogBrowser::Preview() {
  if (previewSwitch_ != 1 || !WindowOf(list_)) return;
  // The focused row counts here, whether or not it is selected.
  const int row = static_cast<int>(list_->SendMessage(LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
  if (row < 0) return;
  if (ItemKind(row) == static_cast<int>(kCatalogKindParent)) {
    // Static, because its address goes out in the notification and stays valid after this function
    // returns.
    static const VdaHandle kNoResult = kVdaNoHandle;
    list_->NotifyParent(CATN_LISTRESULT, reinterpret_cast<LONG_PTR>(&kNoResult), 1);
    return;
  }
  // A file dialog that is still busy with a preview, or whose pane is
  // locked, only notes that one is wanted; one with a preview under way
  // or a showing pane takes the preview itself. Only an idle dialog (or an
  // owner that is no file dialog) has the source preview the item.
  if (auto* dialog = dynamic_cast<CBxFileBaseDialog*>(owner_)) {
    CBxFilePreviewState& state = dialog->PreviewState();
    if (state.busy || state.pane.locked) {
      if (state.busy) state.wanted = TRUE;
      if (state.pane.locked) state.pane.refreshWanted = TRUE;
      return;
    }
    if (CatalogHandPreviewToDialog(*dialog)) return;
  }
  VdaObject focused = FocusedItem();
  // Releases the focused item's reference on return, also when there is no source to preview it.
  CatalogHeld guard{focused};
  if (source_ && focused) source_->Command(5, focused);
}

void CCatalogBrowser::RefillLocations() {
  if (!WindowOf(combo_) || !source_) return;
  VdaObject list = nullptr;
  LONG current = -1;
  // On failure the kept list and the combo stay as they were; the old list is released only once a
  // new one is there.
  if (source_->GetLocations(0, &list, &current) < 0 || !list) return;
  // The kept list takes the reference GetLocations gave.
  ReleaseLocations();
  locations_ = list;
  // Each entry until the first empty one; the combo widens its open list
  // to the widest.
  for (VdaObject object : CatalogListEntries(list)) {
    const auto* fields = CatalogRecordOf<VdaCatalogLocation>(object, kVdaTagCatalogLocation);
    if (!fields) break;
    const std::u16string text = CatalogRecordText(object, fields->text);
    // The record is copied so that its text can point to the converted string. That string lasts
    // until the end of this pass, so the combo must not keep the pointer.
    VdaCatalogLocation location = *fields;
    location.text = text.c_str();
    if (combo_->AddLocation(location) < 0) break;
  }
  // A current index of -1 clears the combo's selection.
  combo_->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(current));
  currentLocation_ = current;
}

void CCatalogBrowser::ReleaseLocations() { VdaFreeObject(std::exchange(locations_, nullptr)); }
BOOL CCatalogBrowser::HoldsLocations() const { return locations_ != nullptr; }
int CCatalogBrowser::CurrentLocation() const { return currentLocation_; }
