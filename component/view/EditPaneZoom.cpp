// Choosing a zoom for a special-zoom code, placing the visible rectangle,
// keeping it inside the page or the work area, scrolling in whole pixels
// and driving the scroll bars.
#include <algorithm>
#include <cstdlib>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "bwctrl/CtlScroll.h"
#include "bwfdm/FdmView.h"
#include "win/Paint.h"

namespace {

// Both ChooseZoom and ApplyZoom apply this mask, so higher bits in a caller's code have no effect
// on the choice.
constexpr int kZoomCodeMask = 0xFF;
// The fixed zooms of codes 100 to 112.
constexpr int16_t kFixedZooms[] = {100,  250,  300,  500,  750,  1000, 1250,
                                   1500, 2000, 3000, 4000, 5000, 8000};
// Tied to the length of kFixedZooms: 112 - 100 = 12 is the index of its last entry, so a new code
// needs a new table entry as well.
constexpr int kLastFixedCode = 112;
// Fitting a rectangle leaves 5 % room: its size counts 105 / 100.
constexpr int64_t kFitRoomPercent = 105;
constexpr int64_t kPercent = 100;
// Pixels kept free around a fitted paper: 1, or with the desk top and its
// margin 8 (4 in a variation view).
constexpr int kFitMargin = 1;
// The margins are subtracted once from the client width and once from its height, so they are the
// total for both sides together.
constexpr int kDeskFitMargin = 8;
constexpr int kVariationDeskFitMargin = 4;
// With the desk top 20 mm of desk are fitted with the paper.
constexpr int32_t kDeskFitExtent = 800;
// Layout panes show the page from 10 mm before its corner.
constexpr int32_t kLayoutPageInset = 400;
// The allowance before the page, in pixels.
constexpr int kPageAllowance = 8;
constexpr int kVariationPageAllowance = 200;
constexpr int16_t kLayoutMinZoom = 1;

bool IsFitCode(int code) {
  return code >= CEditPane::kSpecialZoomWholePaper && code <= CEditPane::kSpecialZoomLastFit;
}
// The fit codes: whole, width or height, of the paper or of the print area.
constexpr int kFitWholePaper = CEditPane::kSpecialZoomWholePaper;
constexpr int kFitWholePrintArea = 5;
constexpr int kFitPaperWidth = 6;
constexpr int kFitPrintAreaWidth = 7;
constexpr int kFitPaperHeight = 8;
constexpr int kFitPrintAreaHeight = 9;

bool FitsPrintArea(int code) {
  return code == kFitWholePrintArea || code == kFitPrintAreaWidth || code == kFitPrintAreaHeight;
}
// The two whole codes answer true here and in FitsHeight, which makes ChooseZoom work out both
// axes and take the smaller zoom.
bool FitsWidth(int code) {
  return code == kFitWholePaper || code == kFitWholePrintArea || code == kFitPaperWidth ||
         code == kFitPrintAreaWidth;
}
bool FitsHeight(int code) {
  return code == kFitWholePaper || code == kFitWholePrintArea || code == kFitPaperHeight ||
         code == kFitPrintAreaHeight;
}

int32_t Width(const FDMRECT& r) { return r.right - r.left; }
int32_t Height(const FDMRECT& r) { return r.bottom - r.top; }

}  // namespace

// Works out a zoom by measuring how much of the document the client area covers at the base zoom
// and scaling that by the extent to be fitted. The result is returned and not applied, but with
// centre set, the selection and all-figures codes also move state_.visible.left and top. A code
// with nothing to fit keeps the passed zoom, which still goes through the limits at the end.
int CEditPane::ChooseZoom(int zoom, int code, int centre) {
  code &= kZoomCodeMask;
  const int16_t saved = state_.zoom;
  const RECT client = ClientRect();
  const int width = client.right;
  const int height = client.bottom;
  int margin = kFitMargin;
  if (IsDeskTopInEffect() && state_.deskMargin) {
    margin = view_ && view_->IsVariationView() ? kVariationDeskFitMargin : kDeskFitMargin;
  }
  const int32_t zoomBase = document_ ? document_->GetZoomBase() : CDravDoc::kZoomBase;
  int result = zoom;
  // Measuring sets the transform to 100 % at origin (0, 0); the pane's own
  // mapping is put back afterwards.
  bool measured = false;
  if (code == kSpecialZoomSelection || code == kSpecialZoomAllFigures) {
    FDMRECT r{};
    bool have = false;
    if (code == kSpecialZoomSelection) {
      CSelectionManager* selection = document_ ? document_->GetSelectionManager() : nullptr;
      if (selection && selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0) {
        r = selection->GetSelectionRegion(CSelectionManager::kCurrentSlot);
        have = true;
      }
    } else if (document_) {
      RECT extent{};
      have = document_->GetFiguresExtent(state_.currentPage, GetViewPlaneMask(), &extent, 0,
                                         false) != 0;
      r = FDMRECT{extent.left, extent.top, extent.right, extent.bottom};
    }
    // The region is cut to the page first. One that is empty or lies outside the page leaves the
    // zoom as passed and keeps zero out of the divisions below.
    if (have && IntersectRects(&r, GetPageArea()) && Width(r) > 0 && Height(r) > 0) {
      state_.zoom = static_cast<int16_t>(zoomBase);
      SetTransform(0, 0, zoomBase);
      measured = true;
      const int64_t wd = ClientToDocLengthX(width);
      const int64_t hd = ClientToDocLengthY(height);
      // With a base of 1000, a client covering 4200 units and a region 2000 wide, the region
      // counts as 2100 and the zoom becomes 4200 * 1000 / 2100 = 2000.
      const int64_t zx = wd * zoomBase / (int64_t{Width(r)} * kFitRoomPercent / kPercent);
      const int64_t zy = hd * zoomBase / (int64_t{Height(r)} * kFitRoomPercent / kPercent);
      const int64_t fit = std::clamp<int64_t>(std::min(zx, zy), kMinZoom, kMaxZoom);
      result = static_cast<int>(fit);
      // Half the length visible at the new zoom is taken from the middle of the region. For a
      // region from 1000 to 3000, wd 4200, base 1000 and fit 2000, left is 2000 - 1050 = 950,
      // which leaves 50 units on either side. Right and bottom are left for StepPlacement, which
      // derives them from the new size.
      if (centre) {
        state_.visible.left =
            static_cast<int32_t>((r.left + r.right) / 2 - (wd * zoomBase / fit) / 2);
        state_.visible.top =
            static_cast<int32_t>((r.top + r.bottom) / 2 - (hd * zoomBase / fit) / 2);
      }
    }
  } else if (IsFitCode(code) && document_) {
    state_.zoom = static_cast<int16_t>(zoomBase);
    SetTransform(0, 0, zoomBase);
    measured = true;
    FDMRECT printable{};
    document_->GetPageRect(&printable, 0);
    const FDMRECT fitted = FitsPrintArea(code) ? printable : GetPageArea();
    const int32_t desk = IsDeskTopInEffect() ? kDeskFitExtent : 0;
    const int64_t extentX = int64_t{Width(fitted)} + desk;
    const int64_t extentY = int64_t{Height(fitted)} + desk;
    int64_t availableX = 0;
    int64_t availableY = 0;
    // The print-area codes ignore the margin: the whole fit gives up one pixel per axis, the
    // single-axis fits none. An axis left at 0 here is not read below, because FitsWidth or
    // FitsHeight excludes it.
    if (code == kFitWholePrintArea) {
      availableX = ClientToDocLengthX(width > 1 ? width - 1 : width);
      availableY = ClientToDocLengthY(height > 1 ? height - 1 : height);
    } else if (code == kFitPrintAreaWidth) {
      availableX = ClientToDocLengthX(width);
    } else if (code == kFitPrintAreaHeight) {
      availableY = ClientToDocLengthY(height);
    } else {
      // A window smaller than the margin still counts as one pixel, so the available length is not
      // measured from a negative number.
      availableX = ClientToDocLengthX(std::max(width - margin, 1));
      availableY = ClientToDocLengthY(std::max(height - margin, 1));
    }
    // -1 means that no axis has given a zoom yet. Zero is a real result for a tiny window and is
    // raised to the minimum at the end.
    int64_t fit = -1;
    if (FitsWidth(code) && extentX > 0) fit = availableX * zoomBase / extentX;
    // With both axes the tighter one wins: if the width allows 500 and the height 250, the zoom is
    // 250 and the whole rectangle shows.
    if (FitsHeight(code) && extentY > 0) {
      const int64_t fitY = availableY * zoomBase / extentY;
      fit = fit < 0 ? fitY : std::min(fit, fitY);
    }
    if (fit >= 0) result = static_cast<int>(std::min<int64_t>(fit, INT16_MAX));
  } else if (code >= kSpecialZoomFirstFixed && code <= kLastFixedCode) {
    result = kFixedZooms[code - kSpecialZoomFirstFixed];
  }
  // The zoom goes back before ApplyViewTransform, so that the mapping is rebuilt for the pane's
  // own zoom and not for the one used to measure.
  state_.zoom = saved;
  if (measured) ApplyViewTransform();
  // Layout panes take the zoom unrounded and may go down to 1, below the minimum of the other
  // panes.
  if (IsLayoutPane()) {
    if (result > kMaxZoom) return kMaxZoom;
    return result <= 0 ? kLayoutMinZoom : result;
  }
  if (result > kMaxZoom) return kMaxZoom;
  // Rounded to the nearest ten, with halves going up: 1234 gives 1230 and 1235 gives 1240.
  return result >= kMinZoom ? (result + 5) / 10 * 10 : kMinZoom;
}

// An empty client area is refused before anything changes, the fitting
// codes' placement among it.
int CEditPane::ApplyZoom(int code, int unplaced, int keepCentre) {
  // Without a store view there is nothing to zoom and the call counts as done; 0 is kept for a
  // client area that has no usable size.
  if (!HasStoreView()) return 1;
  const RECT client = ClientRect();
  if (client.right <= 0 || client.bottom <= 0) return 0;
  // This has to come before StepPlacement, which for the selection and all-figures codes uses the
  // corner that ChooseZoom stored in state_.visible.
  const int newZoom = ChooseZoom(state_.zoom, code, 1);
  ResetViewOrigin();
  // Measured while the old zoom is still set, since StepPlacement scales these lengths from the
  // old zoom to the new one.
  const int32_t oldWidth = ClientToDocLengthX(client.right);
  const int32_t oldHeight = ClientToDocLengthY(client.bottom);
  if (oldWidth <= 0 || oldHeight <= 0) return 0;
  StepPlacement(code & kZoomCodeMask, unplaced, keepCentre, oldWidth, oldHeight, newZoom);
  return 1;
}

// Sets the zoom, derives the new visible size from the old one, picks a top-left corner by pane
// kind and code, then limits it to the page and shows it. With kSpecialZoomNone the zoom stays and
// just the placement is done.
void CEditPane::StepPlacement(int code, int unplaced, int keepCentre, int32_t oldWidth,
                              int32_t oldHeight, int newZoom) {
  const int oldZoom = state_.zoom;
  if (code != kSpecialZoomNone) SetZoom(newZoom);
  // The visible length shrinks as the zoom grows: 4200 units at zoom 1000 become 2100 at zoom
  // 2000. The divisor is read back from state_.zoom, so it is the value in force after SetZoom.
  const auto width = static_cast<int32_t>(int64_t{oldWidth} * oldZoom / state_.zoom);
  const auto height = static_cast<int32_t>(int64_t{oldHeight} * oldZoom / state_.zoom);
  // The placement measures at the new zoom, with the new visible size.
  const RECT old = state_.visible;
  state_.visible.right = state_.visible.left + width;
  state_.visible.bottom = state_.visible.top + height;
  ApplyViewTransform();
  const FDMRECT area = GetPageArea();
  // The centring branches need the middle of the rectangle as it was; state_.visible already has
  // the new size. An old span from 0 to 4200 has its middle at 2100, so a new width of 2100 starts
  // at 1050.
  const RECT& v = old;
  int32_t x = v.left;
  int32_t y = v.top;
  auto centreOn = [&](int32_t cx, int32_t cy) {
    x = cx - width / 2;
    y = cy - height / 2;
  };
  if (IsLayoutPane()) {
    RecalcScrolling();
    ComputePageOrigin(&x, &y, 0, 1);
  } else if (view_ && view_->GetLinkedScrollMode() != 0) {
    // The linked panes keep their top-left corner.
  } else if (code == kSpecialZoomSelection || code == kSpecialZoomAllFigures) {
    // ChooseZoom placed it.
  } else if (IsDeskTopInEffect()) {
    // A first placement centres the paper or the print area for the fit codes and starts at the
    // page origin for others. A pane already placed keeps its middle when asked to or when
    // fitting, and otherwise its corner.
    if (unplaced) {
      if (IsFitCode(code) && !FitsPrintArea(code)) {
        centreOn((area.left + area.right) / 2, (area.top + area.bottom) / 2);
      } else if (FitsPrintArea(code)) {
        FDMRECT printable{};
        document_->GetPageRect(&printable, 0);
        centreOn(Width(printable) / 2 + CDravDoc::kPageOrigin,
                 Height(printable) / 2 + CDravDoc::kPageOrigin);
      } else {
        ComputePageOrigin(&x, &y, 0, 1);
      }
    } else if (keepCentre || IsFitCode(code)) {
      centreOn((v.left + v.right) / 2, (v.top + v.bottom) / 2);
    }
  } else if (keepCentre) {
    // Just the part of the page that was in view decides the centre, so blank space beside the
    // page does not pull it away. With a page from 0 to 1000 and a view from 0 to 4000, the centre
    // is 500 and not 2000.
    FDMRECT shown{v.left, v.top, v.right, v.bottom};
    if (IntersectRects(&shown, area)) {
      centreOn((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    } else {
      centreOn((v.left + v.right) / 2, (v.top + v.bottom) / 2);
    }
  } else if (unplaced && FitsPrintArea(code)) {
    x = y = CDravDoc::kPageOrigin;
  } else {
    // Here unplaced serves as the recompute argument: at 0 the current corner comes back
    // unchanged.
    ComputePageOrigin(&x, &y, 0, unplaced);
  }
  if (!IsLayoutPane()) {
    // Limited just when the page is larger than the view, which also keeps the clamp's lower bound
    // below its upper one. For a page from 0 to 8000 and a width of 2100, x stays within 0 to
    // 5900.
    if (width < Width(area)) x = std::clamp(x, area.left, area.right - width);
    if (height < Height(area)) y = std::clamp(y, area.top, area.bottom - height);
  }
  state_.visible = RECT{x, y, x + width, y + height};
  RecalcScrolling();
  // The target is the corner already stored, so the scroll distance is zero; the call serves to
  // refresh the mapping, the scroll bars and the active item.
  ShowPoint(state_.currentPage, state_.visible.left, state_.visible.top, 0, state_.zoom);
}

void CEditPane::ZoomAtClientCentre(int zoom) {
  // A zoom above the current one is ignored here, while an equal one still goes through and
  // repaints.
  if (zoom > state_.zoom) return;
  ZoomAboutClientCentre(zoom);
  InvalidateAll();
}

void CEditPane::ZoomAboutClientCentre(int zoom) {
  RECT client = ClientRect();
  ClientRectToDoc(&client);
  // The centre must be read in document units before SetZoom, because the same client pixels cover
  // another part of the document afterwards.
  const int32_t cx = (client.left + client.right) / 2;
  const int32_t cy = (client.top + client.bottom) / 2;
  SetZoom(zoom);
  RecalcScrolling();
  RECT& v = state_.visible;
  // RecalcScrolling has measured the rectangle again at the new zoom, so this is the new size, to
  // be laid around the old centre.
  const int32_t width = v.right - v.left;
  const int32_t height = v.bottom - v.top;
  v.left = cx - width / 2;
  v.top = cy - height / 2;
  // Without a desk there is nothing to show before the page, so an axis that would start there, or
  // that is longer than the page, starts at the page edge.
  if (!IsDeskTopInEffect()) {
    const FDMRECT area = GetPageArea();
    if (area.left >= v.left || Width(area) < width) v.left = area.left;
    if (area.top >= v.top || Height(area) < height) v.top = area.top;
  }
  v.right = v.left + width;
  v.bottom = v.top + height;
  ShowPoint(state_.currentPage, v.left, v.top, 0, state_.zoom);
}

int CEditPane::BeginInteractiveZoomIn(int zoom, uint8_t code) {
  if (!document_) return 0;
  // Pending before the mode starts: the mode takes its target from it.
  pendingZoom_ = static_cast<int16_t>(std::clamp(zoom, 0, static_cast<int>(INT16_MAX)));
  pendingZoomCode_ = code;
  pendingZoomFlag_ = 1;
  int started = 0;
  // The flag must not outlive a failed start, whether SetInputMode returns 0 or throws; otherwise
  // IsInteractiveZoom could answer true for a zoom-in mode begun in another way.
  try {
    started = document_->SetInputMode(kZoomInModeType);
  } catch (...) {
    pendingZoomFlag_ = 0;
    throw;
  }
  if (!started) pendingZoomFlag_ = 0;
  return started;
}

bool CEditPane::IsInteractiveZoom() const {
  // The flag alone is not enough, since the document may have changed its input mode after the
  // zoom was begun.
  return pendingZoomFlag_ != 0 && document_ && document_->GetInputModeType() == kZoomInModeType;
}

// Hands back a top-left corner through x and y without touching state_.visible; the caller decides
// whether to move there. With recompute 0 it returns the present corner, and toBottomRight gives
// the corner that lines up the client's far edges with the page's.
void CEditPane::ComputePageOrigin(int32_t* x, int32_t* y, int toBottomRight, int recompute) {
  UpdateScrollUnit();
  if (!recompute) {
    *x = state_.visible.left;
    *y = state_.visible.top;
    return;
  }
  const FDMRECT area = GetPageArea();
  const RECT client = ClientRect();
  if (toBottomRight) {
    *x = area.right - ClientToDocLengthX(client.right);
    *y = area.bottom - ClientToDocLengthY(client.bottom);
    return;
  }
  if (IsLayoutPane()) {
    // When zoomed out so far that one pixel covers more than the inset, a whole pixel is used, so
    // the gap stays visible.
    const int32_t inset = std::max(ClientToDocLengthX(1), kLayoutPageInset);
    *x = area.left - inset;
    *y = area.top - inset;
    return;
  }
  *x = *y = CDravDoc::kPageOrigin;
  if (!state_.marginArea || !document_) return;
  FDMRECT paper{};
  document_->GetPageRect(&paper, CDravDoc::kPaperRectMode);
  // How far the paper reaches out before the page origin, as a positive length.
  const int32_t marginLeft = CDravDoc::kPageOrigin - paper.left;
  const int32_t marginTop = CDravDoc::kPageOrigin - paper.top;
  const bool landscape = Height(paper) < Width(paper);
  const RECT& v = state_.visible;
  // The shorter side of the paper decides: height for landscape, width otherwise. A portrait paper
  // 8400 wide fits a view 9000 wide even if its height does not.
  const bool fits = landscape ? Height(paper) < v.bottom - v.top : Width(paper) < v.right - v.left;
  if (fits) {
    *x -= marginLeft;
    *y -= marginTop;
  }
  const bool variation = view_ && view_->IsVariationView();
  const int32_t allowance =
      ClientToDocLengthX(variation ? kVariationPageAllowance : kPageAllowance);
  // With the desk, the allowance comes on top of any margin already taken off. Without it, a paper
  // that does not fit shows at most the allowance of its margin: a margin of 200 with an allowance
  // of 80 moves the corner by 80, a margin of 50 by 50.
  if (IsDeskTopInEffect()) {
    *x -= allowance;
    *y -= allowance;
  } else if (!fits) {
    *x -= std::min(marginLeft, allowance);
    *y -= std::min(marginTop, allowance);
  }
}

// Scrolls so that a point of the given page comes to the top-left corner (anchor 0) or the centre
// (anchor 1) of the view; with another anchor, x and y are themselves the distance to scroll. The
// zoom argument takes effect just when the page changes.
int CEditPane::ShowPoint(int page, int32_t x, int32_t y, int anchor, int zoom) {
  if (!document_) return 0;
  const bool switched = page != state_.currentPage;
  if (switched) {
    if (!SetCurrentPage(page, 0)) return 0;
    const FDMRECT area = GetPageArea();
    // Page areas can differ, so the extent's start is set again for the new page from the margins
    // that ClampVisibleRect stored in pixels.
    scrollExtent_.left = area.left - ClientToDocLengthX(deskMargins_[0]);
    scrollExtent_.top = area.top - ClientToDocLengthY(deskMargins_[1]);
    const int16_t shown = state_.zoom;
    SetZoom(zoom);
    if (state_.zoom != shown) ApplyViewTransform();
  }
  const RECT& v = state_.visible;
  int32_t dx = x;
  int32_t dy = y;
  if (anchor == 0) {
    dx = x - v.left;
    dy = y - v.top;
  } else if (anchor == 1) {
    dx = x - ((v.left + v.right) >> 1);
    dy = y - ((v.top + v.bottom) >> 1);
  }
  // dx and dy come back as the distance scrolled after limits and pixel rounding; the window
  // contents below are shifted by that and not by the request.
  ScrollByDoc(&dx, &dy);
  ApplyViewTransform();
  UpdateScrollBars();
  if (switched) {
    // After a page change the pixels on screen belong to another page, so everything is repainted
    // instead of shifted.
    InvalidateAll();
    if (document_) {
      document_->FireChangePage(page);
      document_->FireRedrawScrollPallet(this, false);
    }
    if (view_) UpdateEmbeddedControls(view_, view_->GetEmbeddedControlsWord());
  } else if (app_ && app_->Settings().updating) {
    ScrollWindowBy(dx, dy);
  }
  RepositionActiveItem();
  return 1;
}

void CEditPane::RepositionActiveItem() const {
  if (CDravItemContainer* items = document_ ? document_->GetItemContainer() : nullptr) {
    items->RepositionActiveItem();
  }
}

// Takes the wanted distances and replaces them with the ones used. At 20 units to a pixel, a
// request for 45 becomes 2 pixels and so 40 units, and a request for 5 becomes 0.
void CEditPane::ScrollByDoc(int32_t* dx, int32_t* dy) {
  if (*dx) *dx = ClampScrollX(*dx);
  if (*dy) *dy = ClampScrollY(*dy);
  // The conversions below run with the store DC attached; the returned value must go back to
  // DetachStoreDC once they are done.
  const int kept = AttachStoreDC();
  RECT& v = state_.visible;
  const int32_t pixelsX = DocToClientLengthX(*dx);
  const int32_t pixelsY = DocToClientLengthY(*dy);
  // An axis moves only by whole pixels, and not at all when they are none.
  *dx = pixelsX ? ClientToDocX(pixelsX) - v.left : 0;
  *dy = pixelsY ? ClientToDocY(pixelsY) - v.top : 0;
  DetachStoreDC(kept);
  v.left += *dx;
  v.right += *dx;
  v.top += *dy;
  v.bottom += *dy;
  // The 0 lets the view stay outside the work area; the call still renews its size, the scroll
  // extent and the desk margins.
  ClampVisibleRect(0);
}

void CEditPane::ScrollWindowBy(int32_t dx, int32_t dy) {
  if (!m_hWnd || (dx == 0 && dy == 0)) return;
  // The magnitude is converted and the sign put back, so that equal scrolls in opposite directions
  // give the same number of pixels.
  const int32_t pixelsX = dx < 0 ? -DocToClientLengthX(-dx) : DocToClientLengthX(dx);
  const int32_t pixelsY = dy < 0 ? -DocToClientLengthY(-dy) : DocToClientLengthY(dy);
  if (pixelsX == 0 && pixelsY == 0) return;
  ::ScrollWindow(m_hWnd, -pixelsX, -pixelsY, nullptr, nullptr);
  ScrollRulersBy(pixelsX, pixelsY);
  // Paints the strip uncovered by the scroll at once, so successive scrolls do not leave it blank.
  UpdateWindow();
}

// An unplaced pane (all four -16384) stays unplaced: its first size
// message places it.
int CEditPane::ClampVisibleRect(int keepInside) {
  // Fits the visible rectangle to the client size, limits its corner and derives the scroll extent
  // and desk margins from the result. The return value has bit 1 set if the left edge moved and
  // bit 2 if the top did.
  if (!IsPlaced() || !HasStoreView()) return 0;
  UpdateScrollUnit();
  ApplyViewTransform();
  const FDMRECT area = GetPageArea();
  RECT client = ClientRect();
  ClientRectToDoc(&client);
  // The size comes from the client area at the current mapping, not from the stored rectangle, so
  // a resize or a new zoom is picked up here.
  const int32_t wv = client.right - client.left;
  const int32_t hv = client.bottom - client.top;
  int32_t left = state_.visible.left;
  int32_t top = state_.visible.top;
  std::array<int32_t, 4> desk{};  // document lengths: left, top, right, bottom
  if (IsDeskTopInEffect()) {
    FDMRECT work{};
    document_->GetWorkArea(&work);
    desk = {area.left - work.left, area.top - work.top, work.right - area.right,
            work.bottom - area.bottom};
    if (!IsLayoutPane()) {
      // A view wider than the work area centres it, whatever keepInside says. With a work width of
      // 10000 and a view of 10301, the spare 301 is split into 150 on the left and 151 on the
      // right.
      if (Width(work) < wv) {
        const int32_t spare = wv - Width(work);
        desk[0] += spare / 2;
        desk[2] += spare - spare / 2;
        left = area.left - desk[0];
      } else if (keepInside) {
        // This branch is reached when the work area is at least as wide as the view, so the
        // clamp's bounds are in order.
        left = std::clamp(left, work.left, work.right - wv);
      }
      if (Height(work) < hv) {
        const int32_t spare = hv - Height(work);
        desk[1] += spare / 2;
        desk[3] += spare - spare / 2;
        top = area.top - desk[1];
      } else if (keepInside) {
        top = std::clamp(top, work.top, work.bottom - hv);
      }
    }
  } else if (kind_ != kKindSlideShow) {
    // Without a desk the view may not start before the page, and a page narrower than the view is
    // held at its left edge. The far edge is not limited here.
    if (left != area.left && (left < area.left || Width(area) < wv)) left = area.left;
    if (top != area.top && (top < area.top || Height(area) < hv)) top = area.top;
  }
  const int moved = (left != state_.visible.left ? 1 : 0) | (top != state_.visible.top ? 2 : 0);
  state_.visible = RECT{left, top, left + wv, top + hv};
  scrollExtent_ =
      FDMRECT{area.left - desk[0], area.top - desk[1], area.right + desk[2], area.bottom + desk[3]};
  // Also kept in pixels, so that ShowPoint can turn them back into document lengths after a page
  // change.
  deskMargins_ = {DocToClientLengthX(desk[0]), DocToClientLengthY(desk[1]),
                  DocToClientLengthX(desk[2]), DocToClientLengthY(desk[3])};
  return moved;
}

int CEditPane::RecalcScrolling() {
  // Clamping comes first because the mapping, the clip and the scroll bars all follow from the
  // corner and size it settles.
  const int moved = ClampVisibleRect(1);
  ApplyViewTransform();
  SetViewClip();
  UpdateScrollBars();
  return moved;
}

void CEditPane::UpdateScrollBars() {
  if (!HasStoreView()) return;
  FDMRECT work{};
  document_->GetWorkArea(&work);
  const FDMRECT area = GetPageArea();
  // Work area and page are turned into client pixels, and the bars then count from the start of
  // the work area. With the work area at -100, the page from -20 to 480 and the visible corner at
  // 0, the range is 80 to 580 and the position 100.
  RECT workClient{work.left, work.top, work.right, work.bottom};
  RECT pageClient{area.left, area.top, area.right, area.bottom};
  DocRectToClient(&workClient);
  DocRectToClient(&pageClient);
  const RECT client = ClientRect();
  auto set = [](HWND bar, int from, int to, int position, int visible) {
    if (!bar) return;
    // An end of 0 is passed as -1. The client length serves as the page size, with negative values
    // raised to 0.
    CTLITEMINFO info{sizeof info,
                     CTLIF_RANGE | CTLIF_PAGE | CTLIF_POS,
                     from,
                     to > 0 ? to : -1,
                     static_cast<UINT>(std::max(visible, 0)),
                     position,
                     0};
    CtlSetItemInfo(bar, &info, TRUE);
  };
  const int32_t visibleLeft = DocToClientX(state_.visible.left);
  const int32_t visibleTop = DocToClientY(state_.visible.top);
  set(hScroll_, std::abs(pageClient.left - workClient.left),
      std::abs(pageClient.right - workClient.left), visibleLeft - workClient.left, client.right);
  set(vScroll_, std::abs(pageClient.top - workClient.top),
      std::abs(pageClient.bottom - workClient.top), visibleTop - workClient.top, client.bottom);
  // The input mode is told last, when the scroll bars are up to date, and also when the pane has
  // no bars.
  if (CMouseMode* mode = document_->GetCurrentMode()) mode->OnScrolled();
}
