// How a pane paints itself: desk, page background and the layers under the
// figures are drawn off screen and copied in one block, so the pane never
// flickers; the figures, the costly part, are drawn once straight into the
// window, clipped to the paint rectangle and to the page; scale guides and
// the overlays of the document's modes come last. Every drawing into the
// pane window is bracketed so that the component's crosshair is taken off
// first and put back afterwards.
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "bwfdm/FdmView.h"
#include "geometry/GeometryTypes.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "interaction/SnapMarker.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/PasteFrameDrawing.h"
#include "view/EditPane.h"
#include "view/PagePlaneSettings.h"
#include "view/PaneBevel.h"
#include "view/PaneCrosshair.h"
#include "view/PaneRuler.h"
#include "win/Input.h"
#include "win/Paint.h"

namespace {

// The mode type whose mode draws the page's figures itself.
constexpr int kDrawsFiguresItselfMode = 64;
// The page shadow is this wide, narrower in a variation view.
constexpr int32_t kShadowWidth = 8;
constexpr int32_t kVariationShadowWidth = 4;
// The page's top-left corner in document coordinates.
constexpr int32_t kPageOrigin = -16384;
// View objects: the current one and the others, the corner mark's length
// in pixels.
constexpr COLORREF kCurrentViewObjectColour = 0xFF0000;
// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and the current object's 0xFF0000 is
// blue.
constexpr COLORREF kViewObjectColour = 0x0000FF;
constexpr int32_t kViewObjectMarkPixels = 24;
// This mode skips the page test in DrawViewObject; mode 0 and the current-object mode both keep
// it.
constexpr int kPrintViewObjectMode = 1;
constexpr int kCurrentViewObjectMode = 2;
// Bit 15 of the store view's colour mask draws the current view object
// over the planes hidden from the pane.
constexpr int kViewObjectPlaneBit = 0x8000;
constexpr uint8_t kAllPlanesByte = 255;
// The view-object record fields the drawing reads.
constexpr uint32_t kViewObjectRecordBytes = 96;
// Byte offsets into the record: the corner is two 32-bit values at 0 and 4, the region four at 16
// to 31; the page and the region flag are 16-bit.
constexpr uint32_t kViewObjectCornerAt = 0;
constexpr uint32_t kViewObjectRegionAt = 16;
constexpr uint32_t kViewObjectPageAt = 34;
constexpr uint32_t kViewObjectHasRegionAt = 44;
// A polyline record (kind 6): attribute head, point count at 16, points
// from 18; style bit 10 closes it.
constexpr uint16_t kPolylineKind = 6;
// Combined with the kind before it is stored, so a polyline's kind word reads 0x6006.
constexpr uint16_t kRecordKindFlags = 0x6000;
constexpr uint32_t kRecordKindAt = 2;
constexpr uint32_t kRecordSizeAt = 4;
constexpr uint32_t kRecordStyleAt = 6;
constexpr uint32_t kRecordWeightAt = 8;
constexpr uint32_t kRecordColourAt = 10;
constexpr uint32_t kPolylineCountAt = 16;
constexpr uint32_t kPolylinePointsAt = 18;
constexpr uint16_t kPolylineClosed = 0x0400;
constexpr uint16_t kViewObjectWeight = 0;
// The first-page mark's side.
constexpr int kFirstPageMarkPixels = 12;
// The extra pixels the background fill reaches right and down.
constexpr int kFillOverhang = 2;

// Rectangles that merely share an edge, or an empty one, do not count as meeting.
bool Meets(const RECT& a, const RECT& b) {
  RECT both{};
  return IntersectRect(&both, &a, &b) != 0;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Draws a line in the pen of colour, restoring the pen.
void Segment(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  CEditPane::DrawLine(dc, POINT{x1, y1}, POINT{x2, y2}, colour, 0);
}

}  // namespace

// One crosshair serves all panes, so its owner, hide count, reasons, clip and last position are
// shared state, built on the first call.
PaneCrosshair& TheCrosshair() {
  static PaneCrosshair crosshair;
  return crosshair;
}

// The paint message.

void CEditPane::OnPaint() {
  // Turns away a paint that arrives while this pane is still inside one, which would overwrite
  // paintDC_ and paintRect_ under the outer call.
  if (painting_) return;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  // BeginPaint and EndPaint are still paired here, because they validate the update region;
  // without them Windows would keep sending paint messages.
  if (kind_ == kKindHidden) {
    EndPaint(m_hWnd, &paint);
    return;
  }
  if (kind_ == kKindSlideShow && view_ && view_->GetSlideShowPlayer()) {
    PaintSlidePicture(dc);
    EndPaint(m_hWnd, &paint);
    return;
  }
  painting_ = 1;
  paintDC_ = dc;
  // The crosshair returns last, because it is made by inverting pixels: it has to go over the
  // finished picture. Both the normal path and a failure inside the bracket end here.
  auto finish = [&] {
    paintDC_ = nullptr;
    EndPaint(m_hWnd, &paint);
    EndDrawing();
    painting_ = 0;
  };
  // This runs before BeginDrawing, so its handler must not call EndDrawing: that would lower a
  // hide count this call has not raised. It undoes only the paint DC and the painting flag.
  try {
    PlaceOnFirstPaint();
  } catch (...) {
    paintDC_ = nullptr;
    EndPaint(m_hWnd, &paint);
    painting_ = 0;
    throw;
  }
  BeginDrawing();
  try {
    paintRect_ = paint.rcPaint;
    // A slide-show pane gets this far only without a player, and then nothing is drawn, though the
    // bracket still closes normally.
    if (kind_ != kKindSlideShow) PaintContents(dc);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  // The window is enabled once, after a first paint that ran to its end. The early returns above
  // and a thrown exception do not reach this point.
  if (!firstPaintDone_) {
    EnableWindow(m_hWnd, TRUE);
    firstPaintDone_ = 1;
  }
  if (document_) document_->FireRedrawScrollPallet(this, false);
}

void CEditPane::PlaceOnFirstPaint() {
  if (kind_ != kKindEdit && kind_ != kKindFigureStepping) return;
  if (!view_ || view_->IsFirstPaintPlaced()) return;
  // Set before the work starts, so a paint caused by the rearranging below does not place the view
  // a second time.
  view_->SetFirstPaintPlaced();
  // The system's scroll-bar size may have changed since the panes were
  // laid out (the view is created before it is shown).
  RECT bar{};
  if (vScroll_ && ::GetWindowRect(vScroll_, &bar) &&
      bar.right - bar.left != GetSystemMetrics(SM_CYHSCROLL)) {
    view_->RearrangePanes();
  }
  const uint8_t code = state_.specialZoom;
  // For this range of special zoom codes the visible rectangle is left as it stands.
  if (code >= kSpecialZoomWholePaper && code <= kSpecialZoomLastFit) return;
  int32_t x = 0;
  int32_t y = 0;
  ComputePageOrigin(&x, &y, 0, 1);
  RECT& v = state_.visible;
  // Moves the visible rectangle to the computed origin and keeps its size: 0 to 800 moved to x =
  // -100 becomes -100 to 700. Scrolling is recalculated afterwards because it has to follow the
  // new rectangle.
  v = RECT{x, y, x + (v.right - v.left), y + (v.bottom - v.top)};
  RecalcScrolling();
  if (GetDisplayScale()) {
    for (CWnd* ruler :
         {static_cast<CWnd*>(GetVerticalRuler()), static_cast<CWnd*>(GetHorizontalRuler())}) {
      // A ruler may be absent or have no window yet, so both are tested.
      if (ruler && ruler->m_hWnd) ::InvalidateRect(ruler->m_hWnd, nullptr, TRUE);
    }
  }
}

// The order is the stacking order. The off-screen block is copied opaquely and would wipe out
// anything drawn earlier, so figures, snap mark, guides, mode drawing and overlays follow it.
void CEditPane::PaintContents(HDC dc) {
  SetViewPlanes(GetViewPlaneMask());
  DrawOffScreen(dc);
  DrawPageFigures(dc);
  const POINTS mark = GetSnapMarkPosition();
  if (mark.x != CSnapMarker::kNoPoint || mark.y != CSnapMarker::kNoPoint) {
    const int half = CSnapMarker::kMarkSize / 2;
    RECT square{mark.x - half, mark.y - half, mark.x + half, mark.y + half};
    RECT shown{};
    // PATINVERT combines the brush with the screen by exclusive or, so a second pass over the same
    // pixels undoes the first. The square is therefore cut to the paint rectangle, and pixels
    // outside it, which were not repainted, stay untouched.
    if (IntersectRect(&shown, &square, &paintRect_)) {
      HBRUSH brush = CreateSolidBrush(CSnapMarker::kMarkColour);
      HGDIOBJ old = SelectObject(dc, brush);
      PatBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
             PATINVERT);
      SelectObject(dc, old);
      DeleteObject(brush);
    }
    // The position is dropped even when the square lies outside the paint rectangle.
    ForgetSnapMark();
  }
  if (!IsLayoutPane()) DrawScaleGuides(dc);
  CDravDoc* document = GetDocument();
  // A mode that draws over the page (the open text frame) draws again.
  if (CMouseMode* mode = document->GetCurrentMode()) mode->OnPaintPane(this, dc);
  if (CModeOverlayManager* overlays = document->GetOverlayManager()) {
    overlays->PaintOverlays(this, view_ && view_->AcceptsFeedbackDrawing() ? 1 : 0);
  }
  // Recorded only after everything is drawn, so a paint that throws leaves the previous record for
  // WasPaintedWith to compare.
  paintedPageSet_ = document->GetPageSet();
}

// Before the first completed paint the answer is false, whatever the stored page set holds.
bool CEditPane::WasPaintedWith(const shared::PageSetRecord& pageSet) const {
  return firstPaintDone_ && CDravDoc::IsSamePageSet(paintedPageSet_, pageSet);
}

void CEditPane::DrawOffScreen(HDC dc) {
  // The bitmap covers the paint rectangle only, its logical space the
  // client's: a repaint of a small area costs that area.
  const RECT area = paintRect_;
  const int width = std::max<LONG>(area.right - area.left, 0);
  const int height = std::max<LONG>(area.bottom - area.top, 0);
  if (width == 0 || height == 0) return;
  HDC memory = CreateCompatibleDC(dc);
  // A failed memory DC gives a null bitmap too, so the single test below covers both failures.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  // Shifts client coordinates onto the small bitmap: with area.left at 300, client x 310 lands on
  // bitmap column 10. Drawing code can thus go on using client coordinates, and the BitBlt below
  // names area.left and area.top as its source for the same reason.
  SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
  // The old bitmap goes back first, since a bitmap still selected into a DC cannot be deleted.
  auto release = [&] {
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
  };
  try {
    DrawBackground(memory);
    DrawLayers(memory);
  } catch (...) {
    release();
    throw;
  }
  BitBlt(dc, area.left, area.top, width, height, memory, area.left, area.top, SRCCOPY);
  release();
}

void CEditPane::DrawPageFigures(HDC dc) {
  if (!HasStoreView()) return;
  const RECT whole = paintRect_;
  RECT clipped{};
  // Narrows the paint rectangle to the page for the time of the drawing: a paint of 0 to 500 over
  // a page at 100 to 400 leaves 100 to 400. Without overlap it becomes empty, and DrawFigures then
  // skips the store's drawing call.
  if (!IntersectRect(&clipped, &whole, &pageClientRect_)) clipped = RECT{};
  paintRect_ = clipped;
  try {
    WithStoreOutput(dc, [&] {
      CDravDoc* document = GetDocument();
      if (document->GetInputModeType() == kDrawsFiguresItselfMode) {
        DrawFiguresByMode(dc);
      } else {
        DrawFigures();
      }
      // Given back before the edit frame, which is drawn against the full paint rectangle rather
      // than the part on the page.
      paintRect_ = whole;
      // While the document edits a figure for another application, the
      // edited area is framed on the first normal page.
      if (document->GetFigureEditExecution() && !IsSlideMode() && !IsBackgroundEditing() &&
          state_.currentPage == document->GetFirstPageIndex()) {
        DrawFigureEditFrame();
      }
    });
  } catch (...) {
    paintRect_ = whole;
    throw;
  }
  paintRect_ = whole;
}

// Draws the figures of one area by lending it to DrawPageFigures as the paint rectangle. It fills
// no background and opens no drawing bracket of its own.
void CEditPane::PaintPageFigures(HDC dc, const RECT& area) {
  const RECT saved = paintRect_;
  paintRect_ = area;
  try {
    DrawPageFigures(dc);
  } catch (...) {
    paintRect_ = saved;
    throw;
  }
  paintRect_ = saved;
}

// Points the store's output at dc while draw runs, then puts back the earlier DC and both binding
// members, also when draw throws. Because the earlier values are kept locally, calls can be
// nested.
void CEditPane::WithStoreOutput(HDC dc, const std::function<void()>& draw) {
  HANDLE previous = nullptr;
  FdmSetDC(Store(), dc, &previous);
  const HDC keptBound = boundDC_;
  boundDC_ = dc;
  // The drawing inside holds the store's output: coordinate conversions
  // and line drawing in between must neither rebind it to the window nor
  // release it.
  const bool keptAttached = storeDcAttached_;
  storeDcAttached_ = true;
  auto restore = [&] {
    FdmReleaseDC(Store());
    // A null handle means no DC was set before, so the release alone restores that state.
    if (previous) FdmSetDC(Store(), previous);
    boundDC_ = keptBound;
    storeDcAttached_ = keptAttached;
  };
  try {
    draw();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// Desk and page.

void CEditPane::DrawBackground(HDC dc) {
  const RECT client = ClientRect();
  const COLORREF desk = app_ ? app_->GetDeskColour() : GetBackgroundColor();
  FillPaneRect(dc, client, IsLayoutPane() ? GetBackgroundColor() : desk);
  // A locked display gets one flat colour over the whole client, and the page fill is skipped.
  if (app_ && app_->IsDisplayLocked()) {
    const COLORREF colour = GetAmbientBackColour();
    FillPaneRect(
        dc,
        RECT{client.left, client.top, client.right + kFillOverhang, client.bottom + kFillOverhang},
        colour);
    return;
  }
  if (!HasStoreView()) return;
  SetViewClip();
  const RECT page = pageClientRect_;
  if (!Meets(page, client)) {
    FillPaneRect(dc, client, desk);
    return;
  }
  // The desk is filled only where some of it can show; a page covering the whole client would
  // paint over it at once. The page must come second, as its fill lies on top of the desk.
  if (!Contains(page, client)) FillPaneRect(dc, client, desk);
  FillPaneRect(dc,
               RECT{page.left, page.top, page.right + kFillOverhang, page.bottom + kFillOverhang},
               GetBackgroundColor());
}

void CEditPane::DrawLayers(HDC dc) {
  if (!HasStoreView()) return;
  if (!IsLayoutPane() && state_.background && state_.grid) PaintGrid(dc);
  if (!IsLayoutPane() && state_.assistLines && state_.background) {
    // The assist lines go through the store and take no DC, so its output has to be turned to the
    // off-screen bitmap first. The grid, frame and shadow get the DC directly.
    WithStoreOutput(dc, [&] { DrawAssistLines(); });
  }
  DrawMarginFrame(dc);
  DrawPageShadow(dc);
  if (IsLayoutPane()) return;
  WithStoreOutput(dc, [&] {
    if (state_.viewObjects && state_.background) DrawViewObjects();
    // Drawn after the others and regardless of the viewObjects setting. When both run, the current
    // object is first drawn in the common colour and then covered in its own.
    DrawCurrentViewObject();
  });
  CDravDoc* document = GetDocument();
  if (document->GetShowBackPages() && GetPageClass() == kPageClassNormal &&
      state_.currentPage == document->GetFirstPageIndex()) {
    DrawFirstPageMark(dc);
  }
}

void CEditPane::DrawFirstPageMark(HDC dc) {
  // A small triangle in the page's top-left corner: the page the
  // background pages begin their numbering with.
  const RECT page = pageClientRect_;
  const COLORREF colour = app_ ? app_->GetShadowColour() : CDravControlApp::kDefaultShadowColour;
  // Each row is one pixel shorter than the one above: 12 pixels wide at row 0, 1 pixel at row 11.
  for (int row = 0; row < kFirstPageMarkPixels; ++row) {
    FillPaneRect(
        dc,
        RECT{page.left, page.top + row, page.left + kFirstPageMarkPixels - row, page.top + row + 1},
        colour);
  }
}

void CEditPane::DrawMarginFrame(HDC dc) {
  if (!state_.marginArea || !state_.marginFrame || !document_) return;
  FDMRECT print{};
  document_->GetPageRect(&print, 0);
  // Only the size of the rectangle is used, laid off from the page origin. The extra pixel on each
  // side puts the frame just outside: an edge at client x 50 is drawn at 49.
  const int32_t left = DocToClientX(kPageOrigin) - 1;
  const int32_t top = DocToClientY(kPageOrigin) - 1;
  const int32_t right = DocToClientX(print.right - print.left + kPageOrigin) + 1;
  const int32_t bottom = DocToClientY(print.bottom - print.top + kPageOrigin) + 1;
  COLORREF contrast = 0;
  GetBackgroundColor(nullptr, &contrast);
  const RECT client = ClientRect();
  auto inX = [&](int32_t x) { return x >= client.left && x < client.right; };
  auto inY = [&](int32_t y) { return y >= client.top && y < client.bottom; };
  // Each side is drawn only if its fixed coordinate falls inside the client, so a side scrolled
  // out of view is skipped while the others remain.
  if (inY(top)) Segment(dc, left, top, right, top, contrast);
  if (inX(right)) Segment(dc, right, top, right, bottom, contrast);
  // Runs one pixel further than the top line so that the bottom right corner is covered, since GDI
  // lines leave out their end pixel.
  if (inY(bottom)) Segment(dc, left, bottom, right + 1, bottom, contrast);
  if (inX(left)) Segment(dc, left, top, left, bottom, contrast);
}

void CEditPane::DrawPageShadow(HDC dc) {
  if (!state_.deskMargin) return;
  // The desk-top condition applies to ordinary panes only; a layout pane needs just the desk
  // margin.
  if (!IsLayoutPane() && !IsDeskTopInEffect()) return;
  const int32_t s = view_ && view_->IsVariationView() ? kVariationShadowWidth : kShadowWidth;
  const RECT page = pageClientRect_;
  const int32_t l = page.left - 1, t = page.top - 1, r = page.right - 1, b = page.bottom - 1;
  const RECT client = ClientRect();
  const COLORREF shadow = app_ ? app_->GetShadowColour() : CDravControlApp::kDefaultShadowColour;
  // Two bands make the shadow, one right of the page and one below, both shifted by its width. For
  // a page at 100, 50 to 500, 650 and a width of 8 they are 500, 57 to 508, 658 and 107, 650 to
  // 501, 658.
  for (const RECT& band :
       {RECT{r + 1, t + s, r + 1 + s, b + 1 + s}, RECT{l + s, b + 1, r + 2, b + 1 + s}}) {
    RECT shown{};
    if (IntersectRect(&shown, &band, &client)) FillPaneRect(dc, shown, shadow);
  }
  COLORREF contrast = 0;
  GetBackgroundColor(nullptr, &contrast);
  // The outline comes after the bands because its right and bottom lines lie on their first column
  // and row.
  Segment(dc, l, t, r + 1, t, contrast);
  Segment(dc, r + 1, t, r + 1, b + 1, contrast);
  Segment(dc, l, b + 1, r + 1, b + 1, contrast);
  Segment(dc, l, t, l, b + 1, contrast);
}

// View objects.

int CEditPane::DrawViewObjects() {
  CDravDoc* document = GetDocument();
  const uint32_t count = document->GetViewObjectCount();
  for (uint32_t i = 0; i < count; ++i) {
    // A zero result ends the loop, so one unreadable or undrawable object stops the rest. Objects
    // of other pages return 1 and do not.
    if (!DrawViewObject(static_cast<int>(i), 0)) return 0;
  }
  return 1;
}

int CEditPane::DrawCurrentViewObject() {
  CDravDoc* document = GetDocument();
  const int16_t current = document->GetCurrentViewObject();
  // A negative index means that there is no current object; an index past the count is refused as
  // well.
  if (current < 0 || static_cast<uint32_t>(current) >= document->GetViewObjectCount()) return 0;
  const uint16_t mask = GetViewPlaneMask();
  // Bit 15 is the sign bit of a 16-bit value, so a non-negative mask lacks it: 0x0003 is widened
  // to 0x8003, while 0x8003 is left alone.
  const bool widen = static_cast<int16_t>(mask) >= 0;
  if (widen) FdmSetViewColor(Store(), storeView_, mask | kViewObjectPlaneBit);
  int result = 0;
  try {
    result = DrawViewObject(current, kCurrentViewObjectMode);
  } catch (...) {
    // The narrower mask must return on failure too, or later drawing would keep the added plane
    // bit.
    if (widen) FdmSetViewColor(Store(), storeView_, mask);
    throw;
  }
  if (widen) FdmSetViewColor(Store(), storeView_, mask);
  return result;
}

int CEditPane::DrawViewObject(int index, int mode) {
  CDravDoc* document = GetDocument();
  uint8_t record[kViewObjectRecordBytes];
  if (index < 0 || !document->ReadViewObject(record, static_cast<uint32_t>(index))) return 0;
  // The print view draws every page's objects; a pane only its page's.
  if (mode != kPrintViewObjectMode &&
      shared::ReadI16LE(record + kViewObjectPageAt) != state_.currentPage) {
    return 1;
  }
  const COLORREF colour =
      mode == kCurrentViewObjectMode ? kCurrentViewObjectColour : kViewObjectColour;
  if (shared::ReadI16LE(record + kViewObjectHasRegionAt) != 0) {
    const int32_t l = shared::ReadI32LE(record + kViewObjectRegionAt);
    const int32_t t = shared::ReadI32LE(record + kViewObjectRegionAt + 4);
    const int32_t r = shared::ReadI32LE(record + kViewObjectRegionAt + 8);
    const int32_t b = shared::ReadI32LE(record + kViewObjectRegionAt + 12);
    // The first corner is repeated as the fifth point, and the record is marked closed as well.
    const FDMPOINT points[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    return DrawPolylineRecord(points, 5, true, colour, kViewObjectWeight, kAllPlanesByte) ? 1 : 0;
  }
  const int32_t left = shared::ReadI32LE(record + kViewObjectCornerAt);
  const int32_t top = shared::ReadI32LE(record + kViewObjectCornerAt + 4);
  // Converting a pixel length at the current scale keeps the mark about the same size on screen at
  // any zoom.
  const int32_t length = ClientToDocLengthX(kViewObjectMarkPixels);
  // A corner stored near the end of the range keeps its mark within it.
  const int32_t markBottom = geometry::SaturatedInt32(double{top} + length);
  // The sum is formed in double, where it cannot wrap: 2147483600 plus 1000 gives 2147484600,
  // which is then held at 2147483647.
  const int32_t markRight = geometry::SaturatedInt32(double{left} + length);
  // One bent line: up to the corner from below, then to the right.
  const FDMPOINT points[] = {{left, markBottom}, {left, top}, {markRight, top}};
  return DrawPolylineRecord(points, 3, false, colour, kViewObjectWeight, kAllPlanesByte) ? 1 : 0;
}

int CEditPane::DrawPolylineRecord(const FDMPOINT* points, int count, bool closed, COLORREF colour,
                                  uint16_t weight, uint8_t plane) {
  if (!HasStoreView() || count < 2) return 0;
  // The size is 18 bytes plus 8 for each point, so 3 points take 42. Fields not written below stay
  // zero. The size is stored in 16 bits, which holds for up to 8189 points.
  std::vector<uint8_t> record(kPolylinePointsAt + 8 * static_cast<size_t>(count), 0);
  record[0] = plane;
  shared::PutU16LE(record.data() + kRecordKindAt, kRecordKindFlags | kPolylineKind);
  shared::PutU16LE(record.data() + kRecordSizeAt, static_cast<uint16_t>(record.size()));
  shared::PutU16LE(record.data() + kRecordStyleAt, closed ? kPolylineClosed : 0);
  shared::PutU16LE(record.data() + kRecordWeightAt, weight);
  shared::PutI32LE(record.data() + kRecordColourAt, static_cast<int32_t>(colour));
  shared::PutU16LE(record.data() + kPolylineCountAt, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    // Point i starts at 18 + 8 * i, so point 2 has x at 34 and y at 38. These offsets are not
    // multiples of four, hence the bytewise writes.
    shared::PutI32LE(record.data() + kPolylinePointsAt + 8 * i, points[i].x);
    shared::PutI32LE(record.data() + kPolylinePointsAt + 8 * i + 4, points[i].y);
  }
  return DrawFigureRecord(record.data());
}

// Takes no DC: the figure goes wherever the store's output is bound, so callers run inside
// WithStoreOutput.
int CEditPane::DrawFigureRecord(const uint8_t* record) {
  if (!HasStoreView() || !record) return 0;
  InstallDrawCallback(Store(), GetDocument());
  return FdmDrawFigureInView(Store(), storeView_, record);
}

// Figures.

int CEditPane::DrawFigures() {
  CDravDoc* document = GetDocument();
  if (!document->GetDisplayContents() || !HasStoreView()) return 0;
  InstallDrawCallback(Store(), document);
  const RECT client = ClientRect();
  int result = 0;
  if (paintRect_.right > paintRect_.left && paintRect_.bottom > paintRect_.top) {
    // The store's clip gets right and bottom edges one greater than the paint rectangle's: 0 to
    // 100 is passed as 0 to 101.
    FdmSetViewClip(Store(), storeView_, paintRect_.left, paintRect_.top, paintRect_.right + 1,
                   paintRect_.bottom + 1);
    result = FdmDrawView(Store(), storeView_);
  }
  // Opens the clip to the whole client again, even if nothing was drawn, so that later store
  // drawing is not cut to this paint's area.
  FdmSetViewClip(Store(), storeView_, 0, 0, client.right + 1, client.bottom + 1);
  // Only the low 16 bits are returned, so a store result of -1 comes back as 65535.
  return static_cast<uint16_t>(result);
}

int CEditPane::DrawFiguresOfPage(int page) {
  CDravDoc* document = GetDocument();
  if (!HasStoreView()) return FDM_NO_NEXT_PAGE;
  // The cast relies on the document's page set record and FDMPAGESET having the same layout; a
  // change to one must be matched in the other.
  const auto* pageSet = reinterpret_cast<const FDMPAGESET*>(&document->GetPageSet());
  const int next = FdmNextPageOf(Store(), pageSet, page);
  if (next == FDM_NO_NEXT_PAGE) return FDM_NO_NEXT_PAGE;
  // The page is switched only for the drawing. The view transform is applied after each change of
  // currentPage, on success and on failure, so that the store view and the state agree.
  const int16_t kept = state_.currentPage;
  state_.currentPage = static_cast<int16_t>(next);
  ApplyViewTransform();
  int result = 0;
  try {
    result = DrawFigures();
  } catch (...) {
    state_.currentPage = kept;
    ApplyViewTransform();
    throw;
  }
  state_.currentPage = kept;
  ApplyViewTransform();
  return result;
}

void CEditPane::DrawScaleGuides(HDC dc) {
  if (!state_.scaleGuides || IsSlideMode() || !document_) return;
  const PagePlaneSettings* page = document_->GetPageObject(state_.currentPage);
  if (!page) return;
  for (const ScaleGuide& guide : page->scaleGuides) {
    DrawScaleGuide(dc, guide.orientation, guide.position);
  }
}

// The drawing bracket and the crosshair.

void CEditPane::BeginDrawing() {
  PaneCrosshair& crosshair = TheCrosshair();
  // Only the outermost bracket takes the crosshair off; nested ones just raise the count. The
  // drawing comes before the count changes, while the crosshair is still on screen.
  if (crosshair.hideCount == 0) DrawCrosshair(false);
  ++crosshair.hideCount;
}

void CEditPane::EndDrawing() {
  PaneCrosshair& crosshair = TheCrosshair();
  --crosshair.hideCount;
  // An unmatched call is held at zero. A negative count would make the next BeginDrawing miss its
  // test for zero and draw over the crosshair.
  if (crosshair.hideCount <= 0) {
    crosshair.hideCount = 0;
    DrawCrosshair(true);
  }
}

void CEditPane::SetCrosshairHidden(uint16_t reasons, int show, int redraw) {
  PaneCrosshair& crosshair = TheCrosshair();
  if (show) {
    // The bits are cleared first because DrawCrosshair does nothing while a reason is set. With
    // reasons 0x3, showing for 0x1 leaves 0x2, and the crosshair stays hidden.
    crosshair.hideReasons = static_cast<uint16_t>(crosshair.hideReasons & ~reasons);
    if (redraw) DrawCrosshair(true);
    return;
  }
  // Here the order is reversed: once the reason is set, DrawCrosshair would refuse to erase.
  if (redraw) DrawCrosshair(false);
  crosshair.hideReasons = static_cast<uint16_t>(crosshair.hideReasons | reasons);
}

void CEditPane::SetCrosshairClip(const RECT* rect) {
  PaneCrosshair& crosshair = TheCrosshair();
  const bool wasDrawn = crosshair.drawn;
  // The lines must be erased with the clip they were drawn with; inverting other lengths would
  // leave pieces behind.
  if (wasDrawn) DrawCrosshair(false);
  // The given rectangle counts its right and bottom pixels as inside, so one is added; null
  // selects the whole client.
  crosshair.clip =
      rect ? RECT{rect->left, rect->top, rect->right + 1, rect->bottom + 1} : ClientRect();
  if (wasDrawn) DrawCrosshair(true);
}

void CEditPane::ReleaseCrosshair(CEditPane* pane) {
  PaneCrosshair& crosshair = TheCrosshair();
  // A null pane releases the crosshair from whichever pane owns it.
  if (pane && pane != crosshair.owner) return;
  // Erased while the owner is still recorded, because DrawCrosshair acts only for the owner. The
  // flag is then cleared in case that call returned early.
  if (crosshair.owner) crosshair.owner->DrawCrosshair(false);
  crosshair.drawn = false;
  crosshair.owner = nullptr;
}

void CEditPane::TakeCrosshair() {
  PaneCrosshair& crosshair = TheCrosshair();
  if (crosshair.owner == this) return;
  ReleaseCrosshair(nullptr);
  crosshair.owner = this;
  if (!m_hWnd) return;
  crosshair.clip = ClientRect();
  // Inside an open drawing bracket the crosshair is not drawn here, so the drawing under way does
  // not run over it.
  if (crosshair.hideCount == 0) DrawCrosshair(true);
}

void CEditPane::DrawCrosshair(bool on) {
  PaneCrosshair& crosshair = TheCrosshair();
  if (crosshair.owner != this || !m_hWnd || crosshair.hideReasons != 0) return;
  // Erasing uses the recorded position, not the cursor's, since the mouse may have moved since the
  // lines were drawn.
  POINT at = crosshair.position;
  if (on) {
    // Drawing twice would erase the lines, so a crosshair already shown is left alone.
    if (crosshair.drawn || !app_ || !view_ || app_->GetActiveView() != view_) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(m_hWnd, &cursor);
    const RECT& c = crosshair.clip;
    if (cursor.x < c.left || cursor.x >= c.right || cursor.y < c.top || cursor.y >= c.bottom) {
      return;
    }
    at = cursor;
  } else if (!crosshair.drawn) {
    return;
  }
  // The bars: one inverted line across the clip on each axis.
  HDC dc = GetDC(m_hWnd);
  // R2_NOT inverts the screen, so the same call draws and erases. The pixel where the bars cross
  // is inverted twice and keeps its colour.
  const int saved = SetROP2(dc, R2_NOT);
  const RECT& c = crosshair.clip;
  MoveToEx(dc, c.left, at.y, nullptr);
  LineTo(dc, c.right, at.y);
  MoveToEx(dc, at.x, c.top, nullptr);
  LineTo(dc, at.x, c.bottom);
  SetROP2(dc, saved);
  ReleaseDC(m_hWnd, dc);
  // Flag and position change together after the lines are made; the next erase depends on both
  // matching the screen.
  crosshair.drawn = on;
  crosshair.position = at;
}
