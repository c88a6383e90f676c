// The store view's transform and the conversions between client pixels and
// document units, each made through the store view with a device context
// bound to the store.
#include <algorithm>
#include <numeric>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "bwfdm/FdmView.h"

namespace {

constexpr double kDocUnitsPerMm = 40.0;
constexpr double kZoomBase = 1000.0;
// The scroll unit's first factor: 400 document units (1 cm) over the
// store's scale unit.
constexpr int64_t kScrollUnitLength = 400;
constexpr int64_t kMaxScrollUnit = 32767;
// The hit tolerance: 0.25 screen millimetres.
constexpr double kHitToleranceMm = 0.25;
constexpr size_t kToleranceFactors = 5;

}  // namespace

// The device-context bracket.

int CEditPane::AttachStoreDC() const {
  // Returns 1 if the bracket was already open and 0 if this call opened it. The caller hands that
  // value to DetachStoreDC, so in nested use only the outermost pair binds and releases the
  // context.
  if (storeDcAttached_) return 1;
  storeDcAttached_ = true;
  // During painting the paint context is used and stays with its owner. Otherwise one is taken
  // from the window, and windowDcTaken_ records that it must be given back.
  HDC dc = painting_ ? paintDC_ : nullptr;
  windowDcTaken_ = false;
  if (!dc && m_hWnd) {
    dc = ::GetDC(m_hWnd);
    windowDcTaken_ = dc != nullptr;
  }
  boundDC_ = dc;
  previousOutput_ = nullptr;
  if (dc && Store()) FdmSetDC(Store(), dc, &previousOutput_);
  return 0;
}

void CEditPane::DetachStoreDC(int keep) const {
  if (keep || !storeDcAttached_) return;
  // The store is unbound first, back to its previous context if it had one, and only then is the
  // window's context released, so the store is never left bound to a released one.
  if (boundDC_ && Store()) {
    previousOutput_ ? FdmSetDC(Store(), previousOutput_) : FdmReleaseDC(Store());
  }
  if (windowDcTaken_) ::ReleaseDC(m_hWnd, boundDC_);
  boundDC_ = nullptr;
  previousOutput_ = nullptr;
  windowDcTaken_ = false;
  storeDcAttached_ = false;
}

// Runs f inside the bracket and returns its result. The destructor of the local object detaches on
// every way out, after f's result has been computed, and leaves an outer bracket open.
template <typename F>
auto CEditPane::Converting(F f) const {
  struct Bracket {
    const CEditPane* pane;
    int kept;
    ~Bracket() { pane->DetachStoreDC(kept); }
  } bracket{this, AttachStoreDC()};
  return f(Store(), storeView_);
}

// Single values.

int32_t CEditPane::ClientToDocX(int32_t x) const {
  return Converting([x](HFDM s, int v) { return FdmToDocX(s, v, x); });
}
int32_t CEditPane::ClientToDocY(int32_t y) const {
  return Converting([y](HFDM s, int v) { return FdmToDocY(s, v, y); });
}
// The point is converted in place, as are the rectangles, lists and sizes below.
void CEditPane::ClientToDocPoint(POINT* point) const {
  Converting([point](HFDM s, int v) { return FdmDeviceToDocPoint(s, v, point); });
}
int32_t CEditPane::ClientToDocLengthX(int32_t pixels) const {
  return Converting([pixels](HFDM s, int v) { return FdmDeviceToDocLengthX(s, v, pixels); });
}
int32_t CEditPane::ClientToDocLengthY(int32_t pixels) const {
  return Converting([pixels](HFDM s, int v) { return FdmDeviceToDocLengthY(s, v, pixels); });
}
int32_t CEditPane::DocToClientX(int32_t x) const {
  return Converting([x](HFDM s, int v) { return FdmMapX(s, v, x); });
}
int32_t CEditPane::DocToClientY(int32_t y) const {
  return Converting([y](HFDM s, int v) { return FdmMapY(s, v, y); });
}
int32_t CEditPane::DocToClientLengthX(int32_t length) const {
  return Converting([length](HFDM s, int v) { return FdmDocToDeviceLengthX(s, v, length); });
}
int32_t CEditPane::DocToClientLengthY(int32_t length) const {
  return Converting([length](HFDM s, int v) { return FdmDocToDeviceLengthY(s, v, length); });
}

int32_t CEditPane::ScreenMmToDocLength(double millimetres) const {
  // Needs no device context, only the zoom. A quarter millimetre is 0.25 * 40 = 10 units at zoom
  // 1000, 5 at 2000 and 20 at 500. A zoom below 1 counts as 1, which keeps the divisor above zero;
  // fractions are cut off.
  return static_cast<int32_t>(millimetres * kDocUnitsPerMm /
                              (std::max<int16_t>(state_.zoom, 1) / kZoomBase));
}

// Points, rectangles and lists.

void CEditPane::DocToClientPoint(POINT* point) const {
  Converting([point](HFDM s, int v) { return FdmDocToDevicePoint(s, v, point); });
}

void CEditPane::ClientRectToDoc(RECT* rect) const {
  // Only the top-left and bottom-right corners are converted, both in one bracket. They are not
  // reordered afterwards.
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  Converting([&corners](HFDM s, int v) { return FdmDeviceToDocPoints(s, v, corners, 2); });
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CEditPane::DocRectToClient(RECT* rect) const {
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  Converting([&corners](HFDM s, int v) { return FdmPointToDevice(s, v, corners, 2); });
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CEditPane::DocToClientXs(int32_t* values, int count) const {
  Converting([=](HFDM s, int v) { return FdmDocToDeviceXs(s, v, values, count); });
}
void CEditPane::ClientToDocXs(int32_t* values, int count) const {
  Converting([=](HFDM s, int v) { return FdmDeviceToDocXs(s, v, values, count); });
}
void CEditPane::DocToClientYs(int32_t* values, int count) const {
  Converting([=](HFDM s, int v) { return FdmDocToDeviceYs(s, v, values, count); });
}
void CEditPane::ClientToDocYs(int32_t* values, int count) const {
  Converting([=](HFDM s, int v) { return FdmDeviceToDocYs(s, v, values, count); });
}
void CEditPane::DocToClientPoints(POINT* points, int count) const {
  Converting([=](HFDM s, int v) { return FdmPointToDevice(s, v, points, count); });
}
void CEditPane::ClientToDocPoints(POINT* points, int count) const {
  Converting([=](HFDM s, int v) { return FdmDeviceToDocPoints(s, v, points, count); });
}

void CEditPane::DocToClientLengthsX(int32_t* values, int count) const {
  // The bracket surrounds the whole loop, so the context is bound once and not once per value. A
  // count of zero leaves the list untouched.
  Converting([=](HFDM s, int v) {
    for (int i = 0; i < count; ++i) values[i] = FdmDocToDeviceLengthX(s, v, values[i]);
    return 1;
  });
}
void CEditPane::ClientToDocLengthsX(int32_t* values, int count) const {
  Converting([=](HFDM s, int v) {
    for (int i = 0; i < count; ++i) values[i] = FdmDeviceToDocLengthX(s, v, values[i]);
    return 1;
  });
}
void CEditPane::DocToClientLengthsY(int32_t* values, int count) const {
  Converting([=](HFDM s, int v) {
    for (int i = 0; i < count; ++i) values[i] = FdmDocToDeviceLengthY(s, v, values[i]);
    return 1;
  });
}
void CEditPane::ClientToDocLengthsY(int32_t* values, int count) const {
  Converting([=](HFDM s, int v) {
    for (int i = 0; i < count; ++i) values[i] = FdmDeviceToDocLengthY(s, v, values[i]);
    return 1;
  });
}
void CEditPane::DocToClientSizes(SIZE* sizes, int count) const {
  // Width and height go through separate conversions, one for each axis.
  Converting([=](HFDM s, int v) {
    for (int i = 0; i < count; ++i) {
      sizes[i] =
          SIZE{FdmDocToDeviceLengthX(s, v, sizes[i].cx), FdmDocToDeviceLengthY(s, v, sizes[i].cy)};
    }
    return 1;
  });
}
void CEditPane::ClientToDocSizes(SIZE* sizes, int count) const {
  Converting([=](HFDM s, int v) {
    for (int i = 0; i < count; ++i) {
      sizes[i] =
          SIZE{FdmDeviceToDocLengthX(s, v, sizes[i].cx), FdmDeviceToDocLengthY(s, v, sizes[i].cy)};
    }
    return 1;
  });
}

// At another zoom: the transform is set to it for the conversion and then
// put back as it was.

int32_t CEditPane::ClientLengthToDocAtZoom(int32_t pixels, int16_t zoom) {
  // Zero origins are enough, because a length does not depend on the origin. state_.zoom is left
  // alone, and from it ApplyViewTransform rebuilds the regular transform; without that call later
  // conversions would use the borrowed zoom.
  SetTransform(0, 0, zoom);
  const int32_t length = ClientToDocLengthX(pixels);
  ApplyViewTransform();
  return length;
}

int32_t CEditPane::DocLengthToClientAtZoom(int32_t length, int16_t zoom) {
  SetTransform(0, 0, zoom);
  const int32_t pixels = DocToClientLengthX(length);
  ApplyViewTransform();
  return pixels;
}

// The transform.

int CEditPane::TransformPage() const {
  // While the background is being edited on a page of the background class, the transform refers
  // to the tracked page instead of the current one.
  return IsBackgroundEditing() && GetPageClass() == kPageClassBackground ? trackedPage_
                                                                         : state_.currentPage;
}

void CEditPane::SetTransform(int originX, int originY, int zoom) const {
  if (!HasStoreView()) return;
  FdmSetViewTransform(Store(), storeView_, TransformPage(), originX, originY, zoom, zoom);
}

// Works in two passes. A transform with zero origins shows at which client pixel the visible
// area's corner falls, and that pixel becomes the origin of the second. If visible.left maps to
// 100 in the first pass, originX is 100. Run it after a change of zoom, visible area or page.
void CEditPane::ApplyViewTransform() {
  if (!HasStoreView()) return;
  const bool editingBackground = IsBackgroundEditing() && GetPageClass() == kPageClassBackground;
  FdmSetViewMonochrome(Store(), storeView_, editingBackground ? 1 : 0);
  SetTransform(0, 0, state_.zoom);
  // Held across both passes, so the two conversions reuse one context and the final transform is
  // set while it is still bound.
  const int kept = AttachStoreDC();
  const int32_t originX = DocToClientX(state_.visible.left);
  const int32_t originY = DocToClientY(state_.visible.top);
  SetTransform(originX, originY, state_.zoom);
  DetachStoreDC(kept);
  // The order is left, right, top, bottom, which differs from that of a RECT.
  visibleCopy_ = {state_.visible.left, state_.visible.right, state_.visible.top,
                  state_.visible.bottom};
  // The tolerances are fixed distances on the screen, so their length in document units changes
  // with the zoom and is worked out again here: 10 units at zoom 1000, 5 at 2000.
  hitTolerance_ = ScreenMmToDocLength(kHitToleranceMm);
  for (size_t i = 0; i < kToleranceFactors; ++i) {
    // Each factor is halved before conversion: 0.5 at zoom 1000 gives 0.25 mm, or 10 units.
    // Without the application object the sizes become 0.
    const double factor = app_ ? app_->Settings().factors[i] : 0.0;
    toleranceSizes_[i] = ScreenMmToDocLength(factor / 2);
  }
}

// Moves only the store's transform to zero origins. visibleCopy_ and the tolerances keep their
// values, and ApplyViewTransform brings the origin back.
void CEditPane::ResetViewOrigin() { SetTransform(0, 0, state_.zoom); }

void CEditPane::UpdateScrollUnit() {
  const int64_t zoomBase = document_ ? document_->GetZoomBase() : CDravDoc::kZoomBase;
  // Each factor is the smallest multiplier that makes a division come out whole. With a scale unit
  // of 10, 400 / 10 = 40; with zoom 750 and a base of 1000, 1000 / 250 = 4. The scroll unit is
  // then 160.
  const int64_t first = kScrollUnitLength / std::gcd(int64_t{storeScaleUnit_}, kScrollUnitLength);
  const int64_t second = zoomBase / std::gcd(int64_t{state_.zoom}, zoomBase);
  // The product is formed in 64 bits and limited before it is narrowed, so a large one ends at
  // 32767 instead of overflowing.
  scrollUnit_ = static_cast<int32_t>(std::clamp<int64_t>(first * second, 1, kMaxScrollUnit));
}

void CEditPane::SetViewClip() {
  if (!HasStoreView()) return;
  // Both rectangles are kept in client pixels and hold only for the transform in force now, so
  // this must run again after the transform changes.
  const FDMRECT area = GetPageArea();
  pageClientRect_ = RECT{area.left, area.top, area.right, area.bottom};
  DocRectToClient(&pageClientRect_);
  scrollExtentClientRect_ =
      RECT{scrollExtent_.left, scrollExtent_.top, scrollExtent_.right, scrollExtent_.bottom};
  DocRectToClient(&scrollExtentClientRect_);
  const RECT client = ClientRect();
  // The clip extends one pixel beyond the client area on the right and at the bottom: a client
  // area of 800 by 600 gives 801 and 601.
  FdmSetViewClip(Store(), storeView_, 0, 0, client.right + 1, client.bottom + 1);
}
