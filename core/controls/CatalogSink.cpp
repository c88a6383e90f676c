/*
 * Carries a catalog source's reports to the browser's window by turning them into posted messages,
 * so that the source's thread does not wait for the window's. Reports with several values travel
 * in a heap block, and objects travel with a reference added for the trip. Once a post succeeds,
 * the block and the references belong to the window's handler; when it fails they are given back
 * at once. The window handle is shared between threads and read and changed under windowLock_.
 * Reports answer 0 even when they were dropped, so the source learns nothing of a closed window.
 */
#include "CatalogSink.h"

#include <algorithm>
#include <memory>
#include <new>

#include "CatalogBrowser.h"
#include "CatalogObjects.h"
#include "win/Window.h"
#include "zidu/Wnd.h"

namespace {

// Takes a reference on an object the block passes on (null stays null).
void Hold(VdaObject object) {
  if (object) VdaAddObjectReference(object);
}

}  // namespace

CCatalogSink::CCatalogSink(HWND window) : window_(window) {}

// The two interfaces are separate bases, so each pointer is cast to its own before it is stored.
// IUnknown is answered through ICatalogSink every time, as COM identity requires.
HRESULT CCatalogSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_ICatalogSink) {
    *object = static_cast<ICatalogSink*>(this);
  } else if (iid == IID_ICatalogEventSink) {
    *object = static_cast<ICatalogEventSink*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG CCatalogSink::AddRef() { return references_.fetch_add(1) + 1; }

ULONG CCatalogSink::Release() {
  // The new count comes from the subtraction itself. Reading references_ again could see another
  // thread's change, or an object already deleted.
  const ULONG left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

// Post holds the same lock while it posts, so once this returns no message can still go to the
// previous window.
void CCatalogSink::SetWindow(HWND window) {
  std::lock_guard lock(windowLock_);
  window_ = window;
}

HWND CCatalogSink::Window() const {
  std::lock_guard lock(windowLock_);
  return window_;
}

// The seam runs before the lock is taken, so it may call SetWindow itself. Without a window, or
// when the post fails, the answer is false and the caller keeps what it wanted to send.
bool CCatalogSink::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  if (postSeam_) postSeam_();
  std::lock_guard lock(windowLock_);
  return window_ && ::PostMessageW(window_, message, wParam, lParam);
}

template <typename Block>
void CCatalogSink::PostBlock(UINT message, WPARAM wParam, Block* block,
                             std::initializer_list<VdaObject> objects) {
  if (!block) return;
  // The references are added before the post, because the window's thread may handle the message
  // and free the block before PostMessageW returns. For the same reason nothing touches the block
  // after a successful post.
  for (VdaObject object : objects) Hold(object);
  if (Post(message, wParam, reinterpret_cast<LPARAM>(block))) return;
  for (VdaObject object : objects) VdaFreeObject(object);
  delete block;
}

void CCatalogSink::PostObject(UINT message, WPARAM wParam, VdaObject object) {
  Hold(object);
  if (!Post(message, wParam, reinterpret_cast<LPARAM>(object))) VdaFreeObject(object);
}

HRESULT CCatalogSink::QueryWindowObject(LONG first, LONG, LONG, LONG, LONG, LONG, LONG_PTR* out) {
  if (out) *out = 0;
  // A zero handle is answered with success and a zero result, unlike a handle that names no window
  // object.
  if (!first) return 0;
  // The source names the window by its handle; the framework's lookup
  // needs none of the five further values. The framework's window objects
  // belong to the window thread: asked from any other thread, the
  // source's own included, none is found.
  const HWND window = Window();
  if (!window || ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId()) {
    return kVdaErrorBase + 0x09;
  }
  // Window handles have 32 significant bits, so widening the LONG with its sign gives back the
  // full handle on 64-bit Windows.
  const auto named = reinterpret_cast<HWND>(static_cast<LONG_PTR>(first));
  CWnd* object = CWnd::FromHandlePermanent(named);
  if (!object) return kVdaErrorBase + 0x09;
  if (out) *out = reinterpret_cast<LONG_PTR>(object->m_hWnd);
  return 0;
}

HRESULT CCatalogSink::ClearItems(WPARAM wParam) {
  Post(CATM_CLEARITEMS, wParam, 0);
  return 0;
}

HRESULT CCatalogSink::SetColumns(WPARAM wParam, VdaObject set, VdaObject list,
                                 const int32_t* order) {
  // The source's thread has nothing to catch with: memory running out
  // drops this report only.
  std::vector<VdaObject> columns;
  std::unique_ptr<CatalogColumnsBlock> made;
  try {
    columns = CatalogListEntries(list);
    // The block belongs to made before its descriptors are sized, so an allocation failing there
    // frees it too.
    made.reset(new CatalogColumnsBlock{set, list, static_cast<int>(columns.size()), {}});
    made->descriptors.resize(columns.size());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  CatalogColumnsBlock* block = made.release();
  for (size_t j = 0; j < columns.size(); ++j) {
    CatalogColumnRecord& record = block->descriptors[j];
    // A column whose object does not pass the check keeps its default record, so the later ones
    // stay at their own positions.
    if (const auto* column = CatalogRecordOf<VdaCatalogColumn>(columns[j], kVdaTagCatalogColumn)) {
      record.width = column->width;
      // Only the low four bits pass: a format of 0x12 arrives as 2.
      record.format = column->format & 0xF;
      // Only a heading inside its descriptor's bytes is passed on.
      if (!CatalogRecordText(columns[j], column->heading).empty()) record.heading = column->heading;
      record.kind = column->kind;
    }
    // A given order must have a number for each column of the list and is read only during this
    // call. Without one the columns keep the list's order: 0, 1, 2.
    record.order = order ? order[j] : static_cast<int32_t>(j);
  }
  // The headings point into the column objects' bytes, so the reference on the list, which holds
  // its columns, must last as long as the block.
  PostBlock(CATM_SETCOLUMNS, wParam, block, {set, list});
  return 0;
}

HRESULT CCatalogSink::SetViewMode(WPARAM wParam, LPARAM lParam) {
  Post(CATM_SETVIEWMODE, wParam, lParam);
  return 0;
}

HRESULT CCatalogSink::SetImageList(WPARAM wParam, HANDLE imageList, LPARAM) {
  Post(CATM_SETIMAGELIST, wParam, reinterpret_cast<LPARAM>(imageList));
  return 0;
}

HRESULT CCatalogSink::SetExpectedCount(WPARAM wParam, LONG count) {
  Post(CATM_SETEXPECTEDCOUNT, wParam, count);
  return 0;
}

HRESULT CCatalogSink::UpdateItem(WPARAM wParam, LONG row, VdaObject item) {
  // If the block can't be allocated, PostBlock returns before taking a reference, so nothing is
  // left to undo.
  PostBlock(CATM_UPDATEITEM, wParam, new (std::nothrow) CatalogUpdateBlock{item, row}, {item});
  return 0;
}

HRESULT CCatalogSink::SelectItem(WPARAM, LONG row) {
  // Here wParam carries the row and the first argument is dropped, unlike the other row reports,
  // which put the row in lParam.
  Post(CATM_SELECTITEM, static_cast<WPARAM>(row), 0);
  return 0;
}

HRESULT CCatalogSink::SetItems(WPARAM wParam, LONG startRow, VdaObject items, VdaObject states) {
  PostBlock(CATM_SETITEMS, wParam,
            new (std::nothrow) CatalogItemsBlock{items, startRow, {0, 0}, states}, {items, states});
  return 0;
}

HRESULT CCatalogSink::SetLocation(WPARAM wParam, VdaObject entry) {
  // Only an early way out: the window may still go before the post, which checks it again under
  // the lock.
  if (!entry || !Window()) return 0;
  PostObject(CATM_SETLOCATION, wParam, entry);
  return 0;
}

HRESULT CCatalogSink::TreeNode(WPARAM wParam, LONG parent, LONG_PTR insertAfter, VdaObject node) {
  // TVI_FIRST, TVI_LAST and TVI_SORT (-0xFFFF to -0xFFFD) name no node.
  const bool special = insertAfter >= -0xFFFF && insertAfter <= -0xFFFD;
  PostBlock(CATM_TREENODE, wParam,
            new (std::nothrow) CatalogNodeBlock{
                // The block carries the position twice, as a node number and as given. Node 12
                // gives 12 and 12; TVI_LAST (-0xFFFE) gives -1 and -0xFFFE.
                node, special ? -1 : static_cast<LONG>(insertAfter), parent, insertAfter},
            {node});
  return 0;
}

HRESULT CCatalogSink::InsertNodes(WPARAM wParam, LONG parent, VdaObject nodes) {
  PostBlock(CATM_INSERTNODES, wParam, new (std::nothrow) CatalogNodesBlock{nodes, parent}, {nodes});
  return 0;
}

HRESULT CCatalogSink::ExpandNode(WPARAM wParam, LONG node) {
  Post(CATM_EXPANDNODE, wParam, node);
  return 0;
}

HRESULT CCatalogSink::DeleteNode(WPARAM wParam, LONG node) {
  Post(CATM_DELETENODE, wParam, node);
  return 0;
}

HRESULT CCatalogSink::SelectNode(WPARAM wParam, LONG node) {
  Post(CATM_SELECTNODE, wParam, node);
  return 0;
}

HRESULT CCatalogSink::OnStatus(WPARAM wParam, VdaObject status) {
  PostObject(CATM_STATUS, wParam, status);
  return 0;
}

HRESULT CCatalogSink::EndCapture(WPARAM, WPARAM wParam, LPARAM lParam) {
  Post(CATM_ENDCAPTURE, wParam, lParam);
  return 0;
}

// Moves the handles from the caller's array into the block. Until they are copied the array is
// untouched, so running out of memory leaves them with the caller. A count of 0 still posts an
// empty block.
HRESULT CCatalogSink::ResultHandles(WPARAM wParam, VdaHandle* handles, LONG count) {
  if (count < 0 || (count > 0 && !handles)) return 0;
  auto* block = new (std::nothrow) CatalogHandlesBlock{{}, count};
  if (!block) return 0;
  try {
    block->handles.assign(handles, handles + count);
  } catch (const std::bad_alloc&) {
    delete block;
    return 0;
  }
  // The browser owns the handles now.
  std::fill(handles, handles + count, kVdaNoHandle);
  // The caller's array no longer names the handles, so when the post fails they have to be closed
  // here or they would stay open.
  if (!Post(CATM_RESULTHANDLES, wParam, reinterpret_cast<LPARAM>(block))) {
    CatalogCloseHandles(block->handles);
    delete block;
  }
  return 0;
}

HRESULT CCatalogSink::DeselectAll(WPARAM wParam) {
  Post(CATM_DESELECTALL, wParam, 0);
  return 0;
}

HRESULT CCatalogSink::EditLabel(WPARAM wParam, LONG row) {
  Post(CATM_EDITLABEL, wParam, row);
  return 0;
}

HRESULT CCatalogSink::Navigate(LONG code, VdaObject object) {
  // The code takes the place of wParam in the message, since this report has no such argument.
  PostObject(CATM_NAVIGATE, static_cast<WPARAM>(code), object);
  return 0;
}

HRESULT CCatalogSink::DeleteItem(WPARAM wParam, LONG row) {
  Post(CATM_DELETEITEM, wParam, row);
  return 0;
}

HRESULT CCatalogSink::Message(WPARAM wParam, VdaObject text) {
  PostObject(CATM_MESSAGE, wParam, text);
  return 0;
}

HRESULT CCatalogSink::OnEvent(WPARAM wParam, VdaObject object, LONG value) {
  PostBlock(CATM_EVENT, wParam, new (std::nothrow) CatalogEventBlock{object, value}, {object});
  return 0;
}
