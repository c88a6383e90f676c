// CCatalogSink: what the catalog source reports to. The source calls it
// from its own thread, so no notification touches a window: each copies its
// arguments into a block, takes a reference on every object it passes on and
// posts a CATM_ message to the controller's window, whose handlers free the
// block and give the references back on the window thread, in the order of
// posting.
//
// One object answers two interfaces (ICatalogSink and ICatalogEventSink)
// with one reference count, counted with interlocked operations because
// the source's thread and the window thread both add and release.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "bwvda/VdaCatalog.h"

// The posted blocks (allocated with new by the sink, freed by the handler).
struct CatalogColumnRecord {
  int32_t width;
  int32_t format;  // low four bits
  const char16_t* heading;
  int32_t kind;
  int32_t order;
};
struct CatalogColumnsBlock {
  VdaObject set;
  VdaObject list;
  int count;
  std::vector<CatalogColumnRecord> descriptors;  // a block naming more than it holds is ignored
};
struct CatalogUpdateBlock {
  VdaObject item;
  LONG row;
};
struct CatalogItemsBlock {
  VdaObject items;
  LONG startRow;
  LONG reserved[2];
  VdaObject states;
};
struct CatalogNodeBlock {
  VdaObject node;
  LONG insertAfterIndex;  // -1 for TVI_FIRST, TVI_LAST and TVI_SORT
  LONG parent;
  LONG_PTR insertAfter;
};
struct CatalogNodesBlock {
  VdaObject nodes;
  LONG parent;
};
struct CatalogHandlesBlock {
  std::vector<VdaHandle> handles;  // a count beyond them is ignored
  LONG count;
};
struct CatalogEventBlock {
  VdaObject object;
  LONG value;
};

// Parent indexes that stand for the tree's root.
inline constexpr LONG kCatalogRootParent = static_cast<LONG>(0xFFFF0000u);

class CCatalogSink final : public ICatalogSink, public ICatalogEventSink {
 public:
  // A sink posting to window; its count starts at 0 (the maker takes the
  // first reference).
  explicit CCatalogSink(HWND window);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT QueryWindowObject(LONG first, LONG a, LONG b, LONG c, LONG d, LONG e,
                            LONG_PTR* out) override;
  HRESULT ClearItems(WPARAM wParam) override;
  HRESULT SetColumns(WPARAM wParam, VdaObject set, VdaObject list, const int32_t* order) override;
  HRESULT SetViewMode(WPARAM wParam, LPARAM lParam) override;
  HRESULT SetImageList(WPARAM wParam, HANDLE imageList, LPARAM ignored) override;
  HRESULT SetExpectedCount(WPARAM wParam, LONG count) override;
  HRESULT UpdateItem(WPARAM wParam, LONG row, VdaObject item) override;
  HRESULT SelectItem(WPARAM ignored, LONG row) override;
  HRESULT SetItems(WPARAM wParam, LONG startRow, VdaObject items, VdaObject states) override;
  HRESULT SetLocation(WPARAM wParam, VdaObject entry) override;
  HRESULT TreeNode(WPARAM wParam, LONG parent, LONG_PTR insertAfter, VdaObject node) override;
  HRESULT InsertNodes(WPARAM wParam, LONG parent, VdaObject nodes) override;
  HRESULT ExpandNode(WPARAM wParam, LONG node) override;
  HRESULT DeleteNode(WPARAM wParam, LONG node) override;
  HRESULT SelectNode(WPARAM wParam, LONG node) override;
  HRESULT OnStatus(WPARAM wParam, VdaObject status) override;
  HRESULT EndCapture(WPARAM ignored, WPARAM wParam, LPARAM lParam) override;
  HRESULT ResultHandles(WPARAM wParam, VdaHandle* handles, LONG count) override;
  HRESULT DeselectAll(WPARAM wParam) override;
  HRESULT EditLabel(WPARAM wParam, LONG row) override;
  HRESULT Navigate(LONG code, VdaObject object) override;
  HRESULT DeleteItem(WPARAM wParam, LONG row) override;
  HRESULT Message(WPARAM wParam, VdaObject text) override;
  // The secondary interface's one notification.
  HRESULT OnEvent(WPARAM wParam, VdaObject object, LONG value) override;

  // The window the posts go to; null stops them. A post from another
  // thread reads the window and posts under the same lock, so once the
  // window is detached no post is still under way: the drain that follows
  // the detach sees every block that was posted.
  void SetWindow(HWND window);
  HWND Window() const;
  // The references held now.
  ULONG References() const { return references_.load(); }
  // Test seam: runs on the posting thread each time a post is about to go
  // out, before the lock is taken (set it before the source reports).
  void SetPostSeam(std::function<void()> seam) { postSeam_ = std::move(seam); }

 private:
  ~CCatalogSink() = default;
  // Posts message to the window; false (nothing posted) without one.
  bool Post(UINT message, WPARAM wParam, LPARAM lParam);
  // Posts a block (null: nothing) with a reference taken on each object it
  // carries; when the post fails the block and the references go again.
  template <typename Block>
  void PostBlock(UINT message, WPARAM wParam, Block* block,
                 std::initializer_list<VdaObject> objects);
  // Posts an object as lParam with a reference taken on it, the same way.
  void PostObject(UINT message, WPARAM wParam, VdaObject object);

  std::atomic<ULONG> references_{0};
  mutable std::mutex windowLock_;
  HWND window_;
  std::function<void()> postSeam_;
};
