// The view entries: opening and closing views, their settings and state,
// and the store's output.
#include "bwfdm/FdmView.h"

#include "FdmPages.h"
#include "FdmSampleRequest.h"
#include "FdmStoreState.h"
#include "bwgci/GciContext.h"
#include "bwgci/GciDraw.h"

namespace fdm {

namespace {

constexpr uint16_t kAllPlanes = 0xFFFF;

// Metafile contexts are refused, as is a handle GDI does not know, for which the type is 0.
bool IsDeviceContext(HANDLE handle) {
  DWORD type = GetObjectType(handle);
  return type == OBJ_DC || type == OBJ_MEMDC;
}

// The device context a graphics context draws into; null for a handle that
// is no live graphics context, or one that draws nowhere.
HDC ContextDc(HGCI context) {
  HDC dc = nullptr;
  return GciGetDC(context, &dc) ? dc : nullptr;
}

// Also used for resolutions. Zero must be kept out because ViewMapping divides by the resolution
// one way and by the zoom the other.
void CheckZoom(int zoom) {
  if (zoom < 1 || zoom > FDM_MAX_ZOOM) Fail(FDM_ERROR_BAD_ARGUMENT);
}

// Runs change on the view and answers 1.
template <typename Change>
int ChangeView(HFDM store, int view, Change change) {
  // Change works on the live view, not a copy, so it must make its checks before its first
  // assignment.
  return Guarded(store, 0, [&] {
    change(store->views.Get(view));
    return 1;
  });
}

}  // namespace

// Looks the handle up again at each call, so a context that has since gone gives null, which
// ViewMapping takes as the screen's resolution.
HDC Output::Dc() const {
  if (!handle) return nullptr;
  if (graphicsContext) return ContextDc(static_cast<HGCI>(handle));
  return IsDeviceContext(handle) ? static_cast<HDC>(handle) : nullptr;
}

// The reference points into the table and holds until that view is erased.
View& ViewTable::Get(int id) {
  auto it = views.find(id);
  if (it == views.end()) Fail(FDM_ERROR_NO_VIEW);
  return it->second;
}

}  // namespace fdm

using fdm::ChangeView;
using fdm::Guarded;

// The view keeps its own copy of the page set structure. Its id comes from a counter that closing
// a view does not turn back, so a stale id is not mistaken for a newer view. The sample request
// runs after the guarded part, and only once a view exists.
int FdmOpenView(HFDM store, const FDMPAGESET* pageSet) {
  const int opened = Guarded(store, 0, [&] {
    if (!pageSet) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    fdm::PageFigureCount(*pageSet, 0);  // fails unless it is a page set
    fdm::View view;
    view.pageSet = *pageSet;
    int id = store->views.next++;
    store->views.views.emplace(id, view);
    return id;
  });
  if (opened) fdm::PutRequestedSample(store, pageSet);
  return opened;
}

int FdmCloseView(HFDM store, int view) {
  return Guarded(store, 0, [&] {
    // Erasing an unknown id would pass silently; this lookup makes it fail.
    store->views.Get(view);
    store->views.views.erase(view);
    return 1;
  });
}

int FdmSetViewTransform(HFDM store, int view, int page, int originX, int originY, int zoomX,
                        int zoomY) {
  // Zooms and page are all checked before anything is stored, so a refused call leaves the old
  // transform whole.
  return ChangeView(store, view, [&](fdm::View& v) {
    fdm::CheckZoom(zoomX);
    fdm::CheckZoom(zoomY);
    fdm::PageFigureCount(v.pageSet, page);  // fails for a slot the page set lacks
    v.page = page;
    v.originX = originX;
    v.originY = originY;
    v.zoomX = zoomX;
    v.zoomY = zoomY;
  });
}

int FdmOrd130(HFDM store, int view, int resolutionX, int resolutionY) {
  return ChangeView(store, view, [&](fdm::View& v) {
    fdm::CheckZoom(resolutionX);
    fdm::CheckZoom(resolutionY);
    v.resolutionX = resolutionX;
    v.resolutionY = resolutionY;
  });
}

int FdmOrd34(HFDM store, int view) {
  return ChangeView(store, view, [](fdm::View& v) { v.mode = 0; });
}

// Only 1 switches this on; 2 or -1 switches it off, unlike FdmSetViewMonochrome, where any nonzero
// value counts.
int FdmOrd50(HFDM store, int view, int fixedLinePatterns) {
  return ChangeView(store, view, [&](fdm::View& v) { v.fixedDashes = fixedLinePatterns == 1; });
}

int FdmOrd76(HFDM store, int view, int paintPattern) {
  return ChangeView(store, view, [&](fdm::View& v) { v.fixedPatterns = paintPattern == 1; });
}

// Tries the handle as a graphics context first, then as a device context. A handle that is neither
// fails before previous or the stored output is touched. A null handle is accepted and leaves the
// store without an output.
int FdmSetDC(HFDM store, HANDLE output, HANDLE* previous) {
  return Guarded(store, 0, [&] {
    fdm::Output made;
    if (output) {
      made.handle = output;
      made.graphicsContext = fdm::ContextDc(static_cast<HGCI>(output)) != nullptr;
      if (!made.graphicsContext && !fdm::IsDeviceContext(output)) {
        fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
      }
    }
    if (previous) *previous = store->views.output.handle;
    store->views.output = made;
    return 1;
  });
}

int FdmReleaseDC(HFDM store) {
  return Guarded(store, 0, [&] {
    // Releasing twice fails, whereas FdmSetDC with null succeeds even when there is no output.
    if (!store->views.output.handle) fdm::Fail(FDM_ERROR_NO_OUTPUT);
    store->views.output = {};
    return 1;
  });
}

// Keeps the low 16 bits: -1 selects all planes, 0x10000 none.
int FdmSetViewColor(HFDM store, int view, int planeMask) {
  return ChangeView(store, view,
                    [&](fdm::View& v) { v.planeMask = static_cast<uint16_t>(planeMask); });
}

int FdmSetViewPattern(HFDM store, int view, int backPages) {
  return ChangeView(store, view,
                    [&](fdm::View& v) { v.backPages = static_cast<uint16_t>(backPages); });
}

int FdmSetViewMonochrome(HFDM store, int view, int monochrome) {
  return ChangeView(store, view, [&](fdm::View& v) { v.monochrome = monochrome != 0; });
}

int FdmSetViewClip(HFDM store, int view, int left, int top, int right, int bottom) {
  return ChangeView(store, view, [&](fdm::View& v) { v.clip = RECT{left, top, right, bottom}; });
}

// Also cut to 16 bits; FdmOrd34 puts the mode back to 0.
int FdmSetViewMode(HFDM store, int view, int mode) {
  return ChangeView(store, view, [&](fdm::View& v) { v.mode = static_cast<uint16_t>(mode); });
}

int FdmSetViewBackground(HFDM store, int view, COLORREF colour) {
  return ChangeView(store, view, [&](fdm::View& v) { v.background = colour; });
}

int FdmSetFeedbackMode(HFDM store, int view, int on, COLORREF colour) {
  return ChangeView(store, view, [&](fdm::View& v) {
    v.feedback = on != 0;
    // Switching off drops the colour, so FdmGetViewState then reports 0 whatever was passed.
    v.feedbackColour = on ? colour : 0;
  });
}

int FdmGetViewState(HFDM store, int view, FDMVIEWSTATE* state) {
  return Guarded(store, 0, [&] {
    if (!state) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    // The state is filled by position, so the values below must stay in the order of
    // FDMVIEWSTATE's fields.
    const fdm::View& v = store->views.Get(view);
    *state = FDMVIEWSTATE{v.page,        v.originX,     v.originY,       v.zoomX, v.zoomY,
                          v.resolutionX, v.resolutionY, v.planeMask,     v.mode,  v.monochrome,
                          v.background,  v.feedback,    v.feedbackColour};
    return 1;
  });
}

int FdmGetScaleUnit(HFDM store) { return store ? FDM_SCALE_UNIT : 0; }

// Walks no pages: it only stores the callback for later. A null callback removes it and drops the
// context too.
int FdmEnumPages(HFDM store, FDMDRAWPROC callback, void* context) {
  return Guarded(store, 0, [&] {
    store->views.callback = fdm::DrawCallback{callback, callback ? context : nullptr};
    return 1;
  });
}

// Page slots run from 0 to the count inclusive. With a count of 3, page 0 leads to 1 and 2 leads
// to 3, while 3 and any negative page answer FDM_NO_NEXT_PAGE, as a failure does.
int FdmNextPageOf(HFDM store, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, FDM_NO_NEXT_PAGE, [&] {
    if (!pageSet) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    int last = fdm::PageSlotCount(*pageSet);
    return page >= 0 && page < last ? page + 1 : FDM_NO_NEXT_PAGE;
  });
}
