/*
 * Runs one page through the figure store's drawing into a device context and returns 1 or 0. The
 * page is selected first, then the view opened and the context bound; a failure at any of these
 * ends the pass early. PassView closes the view on every return after it opened.
 */
#include "edit/PageDrawingPass.h"

#include "shell/DravDoc.h"
#include "shell/PasteFrameDrawing.h"
#include "geometry/PlaneMasks.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"

namespace {

constexpr int kOneToOne = 1024;
constexpr int kAllPlanes = 0xFFFF;

// A view of the store, closed when the pass ends whatever happened.
class PassView {
 public:
  PassView(HFDM store, const FDMPAGESET& set) : store_(store), view_(FdmOpenView(store, &set)) {}
  ~PassView() {
    // An id of 0 means that no view opened.
    if (view_) FdmCloseView(store_, view_);
  }
  PassView(const PassView&) = delete;
  PassView& operator=(const PassView&) = delete;
  int id() const { return view_; }

 private:
  HFDM store_;
  int view_;
};

}  // namespace

int RunPageDrawingPass(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, HDC dc) {
  if (!document || !dc) return 0;
  HFDM store = document->GetStore();
  FDMPAGESET set = ToStorePageSet(pageSet);
  if (!FdmSelectPage(store, &set, page)) return 0;
  PassView view(store, set);
  if (!view.id()) return 0;
  HANDLE previous = nullptr;
  if (!FdmSetDC(store, dc, &previous)) return 0;
  InstallDrawCallback(store, document);
  // Stops at the first failing step, but the result is held until the context is released and the
  // previous one bound again.
  int done = FdmSetViewTransform(store, view.id(), page, 0, 0, kOneToOne, kOneToOne) &&
             FdmSetViewColor(store, view.id(), kAllPlanes) && FdmFlushView(store, view.id());
  FdmReleaseDC(store);
  if (previous) FdmSetDC(store, previous);
  return done ? 1 : 0;
}
