// The pane's small view operations: redraw and drawing quality, zoom
// setting and zoom about a point, geometry queries and point
// classification, drawing records at once, activation notices and the
// private zoom/pan mode.
#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "figures/FigureObject.h"
#include "view/errors/LibraryErrors.h"
#include "interaction/MouseMode.h"
#include "interaction/MouseModeFactory.h"
#include "view/PaneTargets.h"
#include "view/PaneUpdateCodes.h"
#include "shell/PasteFrameDrawing.h"
#include "bwfdm/FdmView.h"
#include "shared/ByteOrder.h"
#include "win/Input.h"

namespace {

// Store view drawing modes of the draw qualities 1 and 2.
constexpr int16_t kKeepQuality = -1;
constexpr int kDraftViewMode = 1;
constexpr int kSimplifiedViewMode = 49;
// The strip index of the pane that starts at 200 %.
constexpr int16_t kDoubleZoomStripIndex = 16385;
constexpr int16_t kDoubleZoom = 2000;
// A record whose kind word has bits 8-9 equal to 2 is drawn even while the
// document's contents are hidden.
constexpr uint16_t kKindWordDrawClassMask = 0x300;
constexpr uint16_t kKindWordAlwaysDrawn = 0x200;
constexpr int kKindWordOffset = 2;
// Drawing mode 1 of DrawRecordsNow draws at store view mode 0.
constexpr int kPlainDrawingMode = 1;
// The private zoom/pan mode.
constexpr int kZoomPanModeType = 77;
// Point classes.
constexpr int kOnPage = 0;
constexpr int kOnDesk = 1;
constexpr int kOutside = 2;

// Both ends of each range belong to it. With a page from 0 to 100 and desk lengths 20 and 30, the
// values -20 to -1 and 101 to 130 are on the desk and 131 is outside.
int ClassifyAxis(int32_t v, int32_t pageStart, int32_t pageEnd, int32_t deskBefore,
                 int32_t deskAfter) {
  if (v >= pageStart && v <= pageEnd) return kOnPage;
  if (v >= pageStart - deskBefore && v <= pageEnd + deskAfter) return kOnDesk;
  return kOutside;
}

// Swaps sides that come in reverse, so that IntersectRects may take the larger left and the
// smaller right without asking how a rectangle was dragged.
FDMRECT Ordered(const FDMRECT& r) {
  return FDMRECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
}

}  // namespace

// Redraw and quality.

void CEditPane::Invalidate(const FDMRECT* rect) {
  // A given rectangle goes to InvalidateDocRect, which makes its own checks. Null stands for the
  // whole client area.
  if (rect) {
    InvalidateDocRect(rect->left, rect->top, rect->right, rect->bottom);
    return;
  }
  // While updating or automatic redraw is off the request is dropped here and not remembered.
  // Whoever turns them on again has to invalidate afresh.
  if (!m_hWnd || !app_ || !app_->Settings().updating || !app_->GetAutoRedraw()) return;
  CWnd::Invalidate(TRUE);
}

// Another page than the current one is not on the screen, so a change to it needs no repaint.
void CEditPane::InvalidatePage(int page, const FDMRECT* rect) {
  if (page == state_.currentPage) Invalidate(rect);
}

void CEditPane::InvalidateAll() {
  // The bars are windows of their own and are marked without a look at the redraw settings. Those
  // settings hold back the pane's own area alone, in Invalidate.
  if (state_.scrollBars) {
    for (HWND bar : {vScroll_, hScroll_}) {
      if (bar) ::InvalidateRect(bar, nullptr, TRUE);
    }
  }
  InvalidateChildren();
  Invalidate(nullptr);
}

// UpdateWindow paints at once, but just what was marked before, so this has an effect after an
// invalidation such as InvalidateAll.
void CEditPane::UpdateAll() {
  if (state_.scrollBars) {
    for (HWND bar : {vScroll_, hScroll_}) {
      if (bar) ::UpdateWindow(bar);
    }
  }
  UpdateChildren();
  if (m_hWnd) UpdateWindow();
}

void CEditPane::InvalidateDocRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!m_hWnd || !app_ || !app_->Settings().updating || !app_->GetAutoRedraw()) return;
  UpdateScrollUnit();
  const RECT pixels{DocToClientX(left), DocToClientY(top), DocToClientX(right),
                    DocToClientY(bottom)};
  const RECT widened = WidenInvalidRect(pixels);
  InvalidateRect(&widened, TRUE);
}

void CEditPane::InvalidateDocRectOnPage(int page, const FDMRECT& rect) {
  if (page == state_.currentPage) InvalidateDocRect(rect.left, rect.top, rect.right, rect.bottom);
}

void CEditPane::SetDrawQuality(int16_t quality) {
  // The value -1 leaves the stored quality alone and sends its mode to the store view again.
  // DrawRecordsNow relies on this to undo its temporary mode.
  if (quality != kKeepQuality) state_.draftMode = quality;
  const int mode = state_.draftMode == 1   ? kDraftViewMode
                   : state_.draftMode == 2 ? kSimplifiedViewMode
                                           : 0;
  if (HasStoreView()) FdmSetViewMode(Store(), storeView_, mode);
}

// The answer 0 has two meanings: the view draws in mode 0, or there is no store view whose state
// could be read.
int32_t CEditPane::GetStoreDrawingMode() const {
  FDMVIEWSTATE viewState{};
  if (!HasStoreView() || !FdmGetViewState(Store(), storeView_, &viewState)) return 0;
  return viewState.mode;
}

// Zoom.

void CEditPane::SetZoom(int zoom) {
  // The old zoom has to be saved before the new one is written below.
  state_.previousZoom = state_.zoom;
  // Outside a layout pane the zoom is rounded to the nearest 10: 1234 gives 1230 and 1235 gives
  // 1240.
  const int kept = IsLayoutPane() ? zoom : (zoom + 5) / 10 * 10;
  // The lower bound also catches what rounding made 0: a zoom of 4 becomes 0 and is held at 1,
  // since the conversions divide by the zoom.
  state_.zoom = static_cast<int16_t>(std::clamp(kept, 1, static_cast<int>(INT16_MAX)));
  // A zoom that comes from a special code does not count as the user's own. A caller that wants it
  // remembered clears the code first, as ZoomAtPoint does.
  if (state_.specialZoom == kSpecialZoomNone) state_.lastUserZoom = state_.zoom;
  layoutChanged_ = true;
}

void CEditPane::SetDefaultZoom() {
  // The zoom is written directly and not through SetZoom, so previousZoom and lastUserZoom keep
  // their values.
  state_.zoom = index_ == kDoubleZoomStripIndex ? kDoubleZoom : CDravDoc::kZoomBase;
  ResetViewOrigin();
}

// Records the code and nothing more. The zoom itself changes when the code is applied, as in
// ReapplyZoomSpecial.
void CEditPane::SetZoomSpecial(uint8_t code) {
  state_.previousSpecialZoom = state_.specialZoom;
  state_.specialZoom = code;
}

void CEditPane::ReapplyZoomSpecial() {
  ApplyZoom(state_.specialZoom, 0, 0);
  InvalidateAll();
}

void CEditPane::ZoomAtPoint(int zoom, POINT clientPoint) {
  // A request beyond a limit is cut to that limit. If the pane is already there, it returns before
  // anything is moved or redrawn.
  if (zoom > kMaxZoom) {
    if (state_.zoom >= kMaxZoom) return;
    zoom = kMaxZoom;
  } else if (zoom < kMinZoom) {
    if (state_.zoom <= kMinZoom) return;
    zoom = kMinZoom;
  }
  ForgetSnapMark();
  // The point must be turned into document units while the old zoom still holds. After SetZoom the
  // same client point would name another place.
  POINT at = clientPoint;
  ClientToDocPoint(&at);
  SetZoomSpecial(kSpecialZoomNone);
  SetZoom(zoom);
  ApplyViewTransform();
  // The client area is measured in document units at the new zoom, so it tells how much the pane
  // will show.
  RECT client = ClientRect();
  ClientRectToDoc(&client);
  // Puts the point in the middle of the pane, not back under the cursor. If the client spans 0 to
  // 999 and the point is at 3000, the new left is 3000 - 500 = 2500.
  PlaceVisibleCorner(POINT{at.x - static_cast<int32_t>((client.right - client.left + 1) * 0.5),
                           at.y - static_cast<int32_t>((client.bottom - client.top + 1) * 0.5)});
}

// The special zoom code stays as the caller left it, and so decides in SetZoom whether this zoom
// is remembered as the user's.
void CEditPane::ZoomToCorner(int zoom, POINT corner) {
  ForgetSnapMark();
  SetZoom(zoom);
  ApplyViewTransform();
  PlaceVisibleCorner(corner);
}

// Expects the new zoom to be set and the transform applied, as both zoom methods above do, because
// the size of the visible rectangle is taken from the client area at the current zoom.
void CEditPane::PlaceVisibleCorner(POINT corner) {
  RECT client = ClientRect();
  ClientRectToDoc(&client);
  state_.visible.left = corner.x;
  state_.visible.top = corner.y;
  // Only the size of the converted client area is used, not its place. If it maps to 200 to 1200
  // and the corner is at 500, the visible range becomes 500 to 1500.
  state_.visible.right = corner.x + (client.right - client.left);
  state_.visible.bottom = corner.y + (client.bottom - client.top);
  // Client (0, 0) follows the visible rectangle's new corner.
  ApplyViewTransform();
  if (view_) UpdateEmbeddedControls(view_, 0);
  RecalcScrolling();
  InvalidateAll();
  if (view_) UpdateEmbeddedControls(view_, view_->GetEmbeddedControlsWord());
}

void CEditPane::ZoomFromPageCentre(int zoom) {
  const FDMRECT area = GetPageArea();
  // Zooming in is merely prepared here: the cursor goes to the page centre and the zoom waits in
  // the pending fields. Zooming out, or keeping the zoom, takes effect at once further down.
  if (zoom > state_.zoom) {
    const RECT client = ClientRect();
    const int32_t width = DocLengthToClientAtZoom(state_.visible.right - state_.visible.left, zoom);
    const int32_t height =
        DocLengthToClientAtZoom(state_.visible.bottom - state_.visible.top, zoom);
    // If what is visible now would still fit the client area at the larger zoom, nothing is
    // prepared and the cursor stays.
    if (width <= client.right && height <= client.bottom) return;
    POINT centre{DocToClientX((area.left + area.right) / 2),
                 DocToClientY((area.top + area.bottom) / 2)};
    // SetCursorPos takes screen coordinates, so the client point has to be converted first.
    if (m_hWnd) ::ClientToScreen(m_hWnd, &centre);
    SetCursorPos(centre.x, centre.y);
    pendingZoom_ = static_cast<int16_t>(zoom);
    pendingZoomCode_ = kSpecialZoomNone;
    pendingZoomFlag_ = 1;
    return;
  }
  // The new zoom is in force before ComputePageOrigin is asked for the corner to show.
  SetZoom(zoom);
  ApplyViewTransform();
  int32_t x = 0;
  int32_t y = 0;
  ComputePageOrigin(&x, &y, 0, 1);
  state_.visible.left = x;
  state_.visible.top = y;
  ShowPoint(state_.currentPage, x, y, 0, state_.zoom);
  InvalidateAll();
}

// Geometry.

FDMRECT CEditPane::GetPageArea() const {
  // Without a document these values remain, so the area is a single point and not an error.
  FDMRECT area{PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced,
               PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced};
  if (document_) document_->GetPageRect(&area, state_.marginArea ? CDravDoc::kPaperRectMode : 0);
  return area;
}

int CEditPane::GetWorkRect(FDMRECT* rect) const {
  // On a null pointer or without a document the answer is 0 and the rectangle is left as it was.
  if (!rect || !document_) return 0;
  document_->GetWorkArea(rect);
  return 1;
}

FDMRECT CEditPane::GetVisibleDocRect() const {
  FDMRECT visible{state_.visible.left, state_.visible.top, state_.visible.right,
                  state_.visible.bottom};
  // The result of the intersection is not reported. When the page is scrolled wholly out of view,
  // the returned rectangle has left above right or top above bottom, and callers must allow for
  // that.
  IntersectRects(&visible, GetPageArea());
  return visible;
}

POINT CEditPane::GetVisibleCentre() const {
  return POINT{(state_.visible.left + state_.visible.right) / 2,
               (state_.visible.top + state_.visible.bottom) / 2};
}

FDMRECT CEditPane::GetHitRect(POINT point, int level) const {
  constexpr int kMaxDoublings = 20;
  // Levels below 2 use the plain tolerance and each further level doubles it: 5 gives 5, 10 and 20
  // at levels 1, 2 and 3. The cap on the doublings keeps the shift within 64 bits.
  const int64_t t =
      level >= 2 ? int64_t{hitTolerance_} << std::min(level - 1, kMaxDoublings) : hitTolerance_;
  // A point near the edge of the 32-bit range is clamped, so the rectangle cannot wrap round and
  // turn inside out.
  auto at = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return FDMRECT{at(point.x - t), at(point.y - t), at(point.x + t), at(point.y + t)};
}

int CEditPane::ClassifyPoint(int32_t x, int32_t y) const {
  if (!document_) return kOutside;
  const int32_t origin = CDravDoc::kPageOrigin;
  const auto& desk = document_->GetWorkSpaceLengths();  // left, top, right, bottom
  const int cx = ClassifyAxis(x, origin, document_->GetPageWidth() + origin, desk[0], desk[2]);
  const int cy = ClassifyAxis(y, origin, document_->GetPageHeight() + origin, desk[1], desk[3]);
  // The classes grow outwards from 0 to 2, so the larger one is the class of the point: x on the
  // page and y on the desk give the desk.
  return std::max(cx, cy);
}

// Looks at the two ends alone. If both are on the page, so is all between them, but a line that
// crosses the page with both ends outside counts as outside.
int CEditPane::ClassifySegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  return std::max(ClassifyPoint(x1, y1), ClassifyPoint(x2, y2));
}

bool CEditPane::IsInPageRect(int32_t x, int32_t y) const {
  const FDMRECT area = GetPageArea();
  return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

bool CEditPane::IsInPageClientRect(int32_t x, int32_t y) const {
  // Uses the stored client rectangle of the page and converts nothing, so the answer is as fresh
  // as that rectangle.
  const RECT& r = pageClientRect_;
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The first rectangle is overwritten even when the answer is 0. Edges that touch count as common:
// 0 to 10 and 10 to 20 leave 10 to 10 and answer 1, unlike the Win32 IntersectRect.
int CEditPane::IntersectRects(FDMRECT* first, const FDMRECT& second) {
  const FDMRECT a = Ordered(*first);
  const FDMRECT b = Ordered(second);
  const FDMRECT common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
  *first = common;
  return common.left <= common.right && common.top <= common.bottom ? 1 : 0;
}

int CEditPane::SplitPageNumber(int* page) const {
  const int pageClass = GetPageClass(*page);
  // A normal page is counted from the last background page: with that at 8, page 10 becomes 2.
  // Pages of another class keep their number.
  if (pageClass == kPageClassNormal && document_) *page -= document_->GetLastBackPageIndex();
  return pageClass;
}

int32_t CEditPane::GetClientWidthDoc() const {
  // The result is a length in client units, worked out from the visible document rectangle and not
  // from the window.
  return DocToClientLengthX(state_.visible.right - state_.visible.left);
}

int32_t CEditPane::GetClientHeightDoc() const {
  return DocToClientLengthY(state_.visible.bottom - state_.visible.top);
}

// Drawing at once.

int CEditPane::DrawFiguresByMode(HDC dc) {
  CDravDoc* document = GetDocument();
  if (!document->GetDisplayContents() || !HasStoreView()) return 0;
  // The callback has to be in place before either path below draws through the store.
  InstallDrawCallback(Store(), document);
  // A mode that answers 0 leaves the figures to the pane (a stopped replay).
  CMouseMode* mode = document->GetCurrentMode();
  if (!mode || !mode->DrawFigures(dc, this)) return DrawFigures();
  const RECT client = ClientRect();
  // After the mode has drawn, the clip is set to the whole client area again, whatever the mode
  // left. The clip's far edges lie one past those of ClientRect.
  FdmSetViewClip(Store(), storeView_, 0, 0, client.right + 1, client.bottom + 1);
  return 0;
}

int CEditPane::DrawRecordsNow(const uint8_t* const* records, int count, int mode) {
  if (count < 1 || !records || !records[0]) return 0;
  CDravDoc* document = GetDocument();
  // The first record decides for the whole array. A kind word of 0x1234 masked with 0x300 gives
  // 0x200 and is drawn even when contents are hidden, while 0x0300 is not.
  const uint16_t kindWord = shared::ReadU16LE(records[0] + kKindWordOffset);
  const bool alwaysDrawn = (kindWord & kKindWordDrawClassMask) == kKindWordAlwaysDrawn;
  if (!alwaysDrawn && !document->GetDisplayContents()) return 0;
  if (!app_ || !app_->Settings().updating || !app_->GetAutoRedraw()) return 0;
  if (!HasStoreView()) return 0;
  const FDMRECT area = GetPageArea();
  RECT pageRect{area.left, area.top, area.right, area.bottom};
  DocRectToClient(&pageRect);
  const RECT client = ClientRect();
  RECT shown{};
  // With no part of the page on the screen it leaves before the device context is attached, so
  // there is nothing to undo.
  if (!IntersectRect(&shown, &pageRect, &client)) return 0;
  const int kept = AttachStoreDC();
  // Undoes both temporary changes. It runs on success and on an exception alike, or the store view
  // would keep mode 0 and the attached device context.
  auto restore = [&] {
    if (mode == kPlainDrawingMode) SetDrawQuality(kKeepQuality);
    DetachStoreDC(kept);
  };
  try {
    if (mode == kPlainDrawingMode) FdmSetViewMode(Store(), storeView_, 0);
    InstallDrawCallback(Store(), document);
    FdmSetViewClip(Store(), storeView_, shown.left, shown.top, shown.right + 1, shown.bottom + 1);
    if (!FdmDrawRecords(Store(), storeView_, reinterpret_cast<const void* const*>(records),
                        count)) {
      RaiseFigureStoreError(Store());
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return 1;
}

int CEditPane::DrawFigureNow(CFigureObject* figure, int mode) {
  if (!figure) return 0;
  // A figure without a record passes a null first entry, which DrawRecordsNow turns away with 0.
  const uint8_t* record = figure->GetRecord();
  return DrawRecordsNow(&record, 1, mode);
}

// Activation.

void CEditPane::NotifyActivated() {
  CDravDoc* document = GetDocument();
  if (CMouseMode* mode = document->GetCurrentMode()) mode->OnPaneActivated(this);
  // Each code is settled anew from this pane's state, whether its condition holds or not, so that
  // nothing from the pane active before remains.
  PostOrCancel(kPaneMarginAreaOffCode, state_.marginArea == 0);
  PostOrCancel(kPaneSplitHorizontalOffCode, state_.splitBesideHorizontal == 0);
  PostOrCancel(kPaneSplitVerticalOffCode, state_.splitBesideVertical == 0);
  PostOrCancel(kPaneSplitBothCode,
               state_.splitBesideVertical == 1 && state_.splitBesideHorizontal == 1);
  PostOrCancel(kPaneBackgroundPageCode, GetPageClass() != kPageClassNormal);
}

void CEditPane::NotifyDeactivated() {
  // The update codes are not touched here. The next pane to be activated settles them.
  if (CMouseMode* mode = GetDocument()->GetCurrentMode()) mode->OnPaneDeactivated(this);
}

// The private zoom/pan mode.

int CEditPane::StartPrivateZoomPan(int, int) {
  CDravDoc* document = GetDocument();
  std::unique_ptr<CMouseMode> mode;
  try {
    mode = CreateMouseMode(document, DescribeMouseMode(kZoomPanModeType, nullptr, 0));
  } catch (CException* e) {
    // MFC exceptions are thrown as pointers and freed through Delete. Here they turn into the
    // answer 0, while exceptions of other types pass on to the caller.
    e->Delete();
    return 0;
  }
  if (!mode) return 0;
  // The mode begins while the local pointer still owns it. If BeginMode throws, the new mode is
  // freed and privateMode_ is unchanged.
  mode->BeginMode();
  privateMode_ = std::move(mode);
  document->PostUpdateCode(kPanePrivateModeCode);
  return 1;
}

void CEditPane::EndPrivateZoomPan() {
  // Without a private mode nothing happens, so the call may be repeated.
  if (!privateMode_) return;
  // The private mode is ended and destroyed before the document's own mode is activated, so the
  // two do not overlap.
  privateMode_->End();
  privateMode_.reset();
  CDravDoc* document = GetDocument();
  if (CMouseMode* mode = document->GetCurrentMode()) mode->Activate();
  document->CancelUpdateCode(kPanePrivateModeCode);
}
