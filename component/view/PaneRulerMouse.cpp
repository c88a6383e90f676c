// The rulers' mouse: dragging the origin of the ruler's axis, dragging
// scale guides out of a ruler, moving them and dropping them off the ruler
// to delete them, switching the unit with a click on the horizontal
// ruler's unit cell, and the ruler shortcut menu.
#include <cstdlib>

#include "files/AutoBackup.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PaneBevel.h"
#include "view/PaneRuler.h"
#include "win/Image.h"
#include "win/Input.h"

namespace {

// The ruler shortcut menu and its alignment.
constexpr LONG kRulerMenuKind = 321;
constexpr LONG kRulerMenuAlignment = 1;
// COLORREF keeps its bytes as 0x00BBGGRR, so this is pure green. DrawTracking uses it in
// exclusive-or for the ruler mark and mixes it into the colour of the line across the pane.
constexpr COLORREF kRulerTrackColour = 0x00FF00;
// The tracking mark's tick along the ruler's outer edge, before and after
// the position.
constexpr int kRulerTrackTickBefore = 2;
constexpr int kRulerTrackTickAfter = 3;
// The cursors of the ruler's mouse (component cursor resources); the
// no-drop cursor is the system's.
constexpr WORD kRulerCursorOriginX = 317;
constexpr WORD kRulerCursorOriginY = 318;
constexpr WORD kRulerCursorGuideX = 235;
constexpr WORD kRulerCursorGuideY = 236;
constexpr WORD kRulerCursorUnit = 226;
constexpr WORD kRulerCursorNoDrop = 0;
// The tool-tip texts of the hovered origin and unit cell.
constexpr UINT kRulerTipOriginX = 149;
constexpr UINT kRulerTipOriginY = 150;
constexpr UINT kRulerTipUnit = 154;

}  // namespace

// Records the choice before it loads anything, so GetCursorResource answers the last requested
// resource even when no application is attached and the system's no-drop cursor is shown in its
// place.
void CPaneRuler::UseCursor(WORD resource) {
  cursorResource_ = resource;
  const CDravControlApp* app = pane_->GetApp();
  if (resource == kRulerCursorNoDrop || !app) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_NO));
    return;
  }
  ::SetCursor(app->GetCursorOfResource(resource));
}

// The point arrives in ruler coordinates and is mapped to the pane's window first. Under mouse
// capture it can lie anywhere on the screen, so a point outside the pane's client area leaves the
// coordinate window as it was.
void CPaneRuler::ShowCoordinates(POINT point) const {
  POINT inPane = point;
  ::MapWindowPoints(m_hWnd, pane_->m_hWnd, &inPane, 1);
  RECT client{};
  ::GetClientRect(pane_->m_hWnd, &client);
  if (!::PtInRect(&client, inPane)) return;
  if (CDravControlApp* app = pane_->GetApp()) {
    app->UpdateCoordinateWindow(pane_, pane_->ClientToDocX(inPane.x),
                                pane_->ClientToDocY(inPane.y));
  }
}

// Track and DropGuide both take their coordinate from here, so a guide lands where the tracking
// line was last shown for the same point. With snapping off, or when the pane finds nothing to
// snap to, the plain converted coordinate is the result.
int32_t CPaneRuler::SnappedDocOf(int position) {
  const int32_t doc = DocOf(position);
  if (!TheDravApp().Settings().snapRulerGuidesToRuler) return doc;
  // The other axis's value does not matter: only the ruler's axis is used.
  const POINT at = IsHorizontal() ? POINT{doc, 0} : POINT{0, doc};
  POINT snapped{};
  if (!pane_->SnapToRulerScale(&snapped, at)) return doc;
  return IsHorizontal() ? snapped.x : snapped.y;
}

// Called from OnMouseMove only while no drag runs, so the three results stay as they were before a
// drag until the first move after it. OnSetCursor reads them instead of testing the point again.
void CPaneRuler::UpdateHover(POINT point) {
  hoverGuide_ = HitGuide(point);
  hoverOrigin_ = HitsOrigin(point);
  hoverUnit_ = HitsUnitCell(point);
}

// Works from the hover state of the last mouse move. Windows sends no WM_SETCURSOR while the mouse
// is captured, which is why the drag branches of OnMouseMove set their cursors themselves.
// Returning TRUE ends the cursor handling; otherwise the default handling picks the cursor.
BOOL CPaneRuler::OnSetCursor(CWnd*, UINT, UINT) {
  const bool horizontal = IsHorizontal();
  // The origin is asked before the guides, so where both lie within the aperture the origin's
  // cursor and tip are shown.
  if (hoverOrigin_ && !originDrag_) {
    UseCursor(horizontal ? kRulerCursorOriginX : kRulerCursorOriginY);
    tip_.UpdateTextFromResource(horizontal ? kRulerTipOriginX : kRulerTipOriginY);
    tip_.Activate(true);
    return TRUE;
  }
  if (hoverGuide_ >= 0) {
    UseCursor(horizontal ? kRulerCursorGuideX : kRulerCursorGuideY);
    return TRUE;
  }
  if (hoverUnit_) {
    UseCursor(kRulerCursorUnit);
    tip_.UpdateTextFromResource(kRulerTipUnit);
    tip_.Activate(true);
    return TRUE;
  }
  tip_.Activate(false);
  return static_cast<BOOL>(Default());
}

// True only when the ruler's pane is still listed in the view it is bound to. The button-down and
// mouse-move handlers return early without it, and the code behind them then uses the document and
// the bound view without null checks.
bool CPaneRuler::IsOwnPane() const {
  const CDravDoc* document = GetDocument();
  CDravView* view = document ? pane_->GetBoundView() : nullptr;
  return view && view->GetPaneIndex(pane_) >= 0;
}

// The axis position of the ruler goes into the pane's conversion unchanged. This relies on the
// client areas of ruler and pane starting at the same place along the axis.
int32_t CPaneRuler::DocOf(int position) const {
  return IsHorizontal() ? pane_->ClientToDocX(position) : pane_->ClientToDocY(position);
}

// A guide index means something only together with its page. Hit test, drag start, drop and
// refresh therefore all ask here for the page.
int CPaneRuler::CurrentPage() const {
  return pane_->IsBackgroundEditing() ? pane_->GetTrackedPage() : pane_->GetCurrentPage();
}

// Hit tests.

bool CPaneRuler::HitsOrigin(POINT point) const {
  const CDravDoc* document = GetDocument();
  if (!document) return false;
  // Both coordinates are converted because GetHitRect wants a point, but only the aperture's
  // extent along the ruler's own axis is compared below. The position across the ruler has no
  // influence.
  const POINT doc{pane_->ClientToDocX(point.x), pane_->ClientToDocY(point.y)};
  const FDMRECT aperture = pane_->GetHitRect(doc, TheDravApp().Settings().selectAperture);
  if (IsHorizontal()) {
    // User value 0 is converted as a real number and compared without rounding. The comparison is
    // strict: an origin exactly on the aperture's edge is not hit.
    const double origin = document->FromUserXReal(0);
    return origin > aperture.left && origin < aperture.right;
  }
  const double origin = document->FromUserYReal(0);
  return origin > aperture.top && origin < aperture.bottom;
}

int CPaneRuler::HitGuide(POINT point) const {
  const CDravDoc* document = GetDocument();
  const PagePlaneSettings* settings = document ? document->GetPageObject(CurrentPage()) : nullptr;
  if (!settings) return -1;
  const POINT doc{pane_->ClientToDocX(point.x), pane_->ClientToDocY(point.y)};
  const FDMRECT aperture = pane_->GetHitRect(doc, TheDravApp().Settings().selectAperture);
  // A horizontal ruler measures x, and the guides with a fixed x are the vertical ones; the
  // vertical ruler takes the horizontal guides in the same way.
  const uint16_t measured = IsHorizontal() ? ScaleGuide::kVertical : ScaleGuide::kHorizontal;
  for (size_t i = 0; i < settings->scaleGuides.size(); ++i) {
    const ScaleGuide& guide = settings->scaleGuides[i];
    if (guide.orientation != measured) continue;
    const bool inside = IsHorizontal()
                            ? guide.position > aperture.left && guide.position < aperture.right
                            : guide.position > aperture.top && guide.position < aperture.bottom;
    // The first match in list order wins when guides lie close together. The result indexes the
    // page's whole list, including guides of the other orientation, so it can be used on
    // scaleGuides directly.
    if (inside) return static_cast<int>(i);
  }
  return -1;
}

bool CPaneRuler::HitsUnitCell(POINT point) const {
  if (!IsHorizontal() || !GetDocument()) return false;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // Both ends count as hits. With a client width of 400 and a box 30 wide, x from 370 to 400
  // belongs to the cell.
  return point.x >= client.right - GetUnitBoxWidth() && point.x <= client.right;
}

// Buttons.

void CPaneRuler::OnLButtonDown(UINT, CPoint point) {
  // Capture is taken before the hit tests and also when nothing is hit: a press on an empty part
  // of the ruler may become a new guide once the mouse reaches the pane, and OnMouseMove sees that
  // only while this window keeps receiving the moves.
  if (!IsOwnPane()) return;
  ::SetCapture(m_hWnd);
  const int guide = HitGuide(point);
  if (guide >= 0) {
    const PagePlaneSettings* settings = GetDocument()->GetPageObject(CurrentPage());
    // The drag works on a copy. The list entry stays untouched until DropGuide, so cancelling
    // needs no restore; draggedFrom_ keeps the old place for the repaint after a move or a delete.
    dragged_ = settings->scaleGuides[static_cast<size_t>(guide)];
    draggedIndex_ = guide;
    draggedFrom_ = dragged_.position;
    guideDrag_ = true;
    newGuide_ = false;
    UseCursor(IsHorizontal() ? kRulerCursorGuideX : kRulerCursorGuideY);
    ProhibitAutoBackup();
    // Notes that this ruler holds a ProhibitAutoBackup. Each way out of a drag checks the flag,
    // releases once and clears it, so the two calls stay paired.
    busy_ = true;
  } else if (HitsOrigin(point)) {
    originDrag_ = true;
    UseCursor(IsHorizontal() ? kRulerCursorOriginX : kRulerCursorOriginY);
    ProhibitAutoBackup();
    busy_ = true;
  } else if (HitsUnitCell(point)) {
    SwitchUnit();
  }
  Default();
}

// 0 -> 1; 1 -> 2 with a custom scale and the custom-unit flag, else 0;
// 2 -> 0.
void CPaneRuler::SwitchUnit() {
  CDravDoc* document = GetDocument();
  // The reference points into the document, so the switch below changes the document's unit
  // itself. A document with a custom scale and the custom-unit flag goes 0, 1, 2, 0; without
  // either of them it only alternates between 0 and 1.
  DocumentCoordinateState& c = document->Coordinates();
  switch (c.unit) {
    case DocumentUserUnit::kMillimetre:
      c.unit = DocumentUserUnit::kInch;
      break;
    case DocumentUserUnit::kInch:
      c.unit = c.customScale != 0 && c.customUnit != 0 ? DocumentUserUnit::kCustom
                                                       : DocumentUserUnit::kMillimetre;
      break;
    default:
      c.unit = DocumentUserUnit::kMillimetre;
      break;
  }
  document->UpdateUnitDigits();
  document->RefreshCoordinateWindowTitle();
  CDravView* view = pane_->GetBoundView();
  // The unit belongs to the document, and both rulers of a pane depend on it through their steps
  // and labels, so both are repainted in each pane of the bound view.
  for (POSITION p = view->GetFirstPanePosition(); p;) {
    CEditPane* pane = view->GetNextPane(p);
    for (CPaneRuler* ruler : {pane->GetHorizontalRuler(), pane->GetVerticalRuler()}) {
      if (ruler && ruler->m_hWnd) ::InvalidateRect(ruler->m_hWnd, nullptr, TRUE);
    }
  }
}

void CPaneRuler::OnMouseMove(UINT flags, CPoint point) {
  if (!IsOwnPane()) return;
  const bool horizontal = IsHorizontal();
  if (!guideDrag_ && !originDrag_) UpdateHover(point);
  if (guideDrag_) {
    Track(&point);
    // The cursor follows Track, because Track has just set inPage_ and inPane_ for this point. A
    // guide needs a place on the visible part of the page, an origin only one inside the pane.
    UseCursor(!inPage_ ? kRulerCursorNoDrop : horizontal ? kRulerCursorGuideX : kRulerCursorGuideY);
  } else if (originDrag_) {
    Track(&point);
    UseCursor(!inPane_     ? kRulerCursorNoDrop
              : horizontal ? kRulerCursorOriginX
                           : kRulerCursorOriginY);
  } else if (flags & MK_LBUTTON) {
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    CDravView* view = pane_->GetBoundView();
    if (view->FindPaneAtScreenPoint(&screen) == pane_) {
      CPaneRuler* other = IsHorizontal() ? pane_->GetVerticalRuler() : pane_->GetHorizontalRuler();
      if (other) {
        ::ReleaseCapture();
        // A guide pulled out of the horizontal ruler is horizontal, and its y is measured by the
        // vertical ruler, so that one carries on the drag. Capture is released here first and
        // TakeNewGuide takes it for the other window, which then receives the further moves and
        // the button-up.
        other->TakeNewGuide(IsHorizontal() ? ScaleGuide::kHorizontal : ScaleGuide::kVertical);
      }
    }
  } else {
    SetMark(&point);
  }
  ShowCoordinates(point);
}

// Position 0 is only a placeholder: DropGuide fills in the real one, and the guide is not in the
// page's list before that. Index -1 together with newGuide_ makes DropGuide append instead of
// changing an entry.
void CPaneRuler::TakeNewGuide(uint16_t orientation) {
  CDravDoc* document = GetDocument();
  dragged_ = ScaleGuide{};
  dragged_.document = document;
  dragged_.page = document->GetPageObject(CurrentPage());
  dragged_.orientation = orientation;
  dragged_.position = 0;
  draggedIndex_ = -1;
  guideDrag_ = true;
  newGuide_ = true;
  ::SetCapture(m_hWnd);
  ProhibitAutoBackup();
  busy_ = true;
}

void CPaneRuler::OnLButtonUp(UINT, CPoint point) {
  if (guideDrag_) {
    DropGuide(point);
  } else if (originDrag_) {
    // The origin must be set while the drag's last tracking result still stands; flag, backup hold
    // and capture are given up afterwards, also when DropOrigin returns early.
    DropOrigin(point);
    originDrag_ = false;
    if (busy_) ReleaseAutoBackup();
    busy_ = false;
    ::ReleaseCapture();
  } else if (::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
  }
}

// Before the ruler's start the guide is deleted; past its end it keeps its
// place; elsewhere it moves there when the place is visible in the pane,
// else it goes back (a new guide is dropped).
void CPaneRuler::DropGuide(POINT point) {
  // The exclusive-or marks are erased before anything changes, since they vanish only when drawn
  // again over the same pixels.
  Track(nullptr);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int along = Along(point);
  const int start = IsHorizontal() ? client.left : client.top;
  const int end = IsHorizontal() ? client.right : client.bottom;
  CDravDoc* document = GetDocument();
  const int page = CurrentPage();
  // With a ruler client range of 0 to 500, a release at 0 or less deletes an existing guide, 1 to
  // 499 places it, and 500 or more changes nothing. A new guide released at 0 or less is just
  // forgotten, as it was never in the list.
  if (along <= start) {
    if (!newGuide_ && draggedIndex_ >= 0) {
      document->RemoveScaleGuide(page, draggedIndex_);
      RefreshGuide(draggedFrom_);
    }
  } else if (along < end) {
    const int32_t position = SnappedDocOf(along);
    const RECT visible = pane_->GetVisibleRect();
    const bool inside = IsHorizontal() ? position >= visible.left && position <= visible.right
                                       : position >= visible.top && position <= visible.bottom;
    PagePlaneSettings* settings = document->GetPageObject(page);
    if (inside && settings) {
      document->SetModifiedAndClearUndo();
      if (newGuide_) {
        dragged_.position = position;
        settings->scaleGuides.push_back(dragged_);
      } else if (static_cast<size_t>(draggedIndex_) < settings->scaleGuides.size()) {
        settings->scaleGuides[static_cast<size_t>(draggedIndex_)].position = position;
        // The old place is repainted here and the new one below; a new guide has no old place.
        RefreshGuide(draggedFrom_);
      }
      RefreshGuide(position);
    }
  }
  EndGuideDrag();
}

void CPaneRuler::EndGuideDrag() {
  guideDrag_ = false;
  newGuide_ = false;
  draggedIndex_ = -1;
  if (busy_) ReleaseAutoBackup();
  busy_ = false;
  // Capture is released only if this ruler still has it, so another window's capture is not taken
  // away.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Can be called without a drag, when it just erases a tracking mark that is still drawn. A guide
// drag gives up capture through EndGuideDrag; for an origin drag the caller does it, as
// OnRButtonDown shows.
void CPaneRuler::CancelDrag() {
  Track(nullptr);
  if (guideDrag_) EndGuideDrag();
  if (originDrag_) {
    originDrag_ = false;
    if (busy_) ReleaseAutoBackup();
    busy_ = false;
  }
}

void CPaneRuler::DropOrigin(POINT point) {
  Track(nullptr);
  // Track(nullptr) returns before it touches inPane_, so this still tells whether the last tracked
  // point lay in the pane.
  if (!inPane_) return;
  CDravDoc* document = GetDocument();
  DocumentCoordinateState& c = document->Coordinates();
  const int32_t d = DocOf(Along(point));
  const bool horizontal = IsHorizontal();
  const bool reversed = horizontal ? c.xReversed : c.yReversed;
  const int32_t size = horizontal ? document->GetPageWidth() : document->GetPageHeight();
  // The origin is stored as a distance from the page edge where the axis starts. On a page 1000
  // wide, a drop 200 past kPageOrigin stores 200, or 800 when the axis is reversed.
  const int32_t origin = reversed ? size - d + CDravDoc::kPageOrigin : d - CDravDoc::kPageOrigin;
  int32_t& stored = horizontal ? c.originX : c.originY;
  if (stored == origin) return;
  stored = origin;
  // The origin is shared by all views of the document. In each pane only the ruler of the changed
  // axis is repainted, and the pane itself only when it displays the grid.
  for (POSITION v = document->GetFirstViewPosition(); v;) {
    auto* view = static_cast<CDravView*>(document->GetNextView(v));
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      CPaneRuler* ruler = horizontal ? pane->GetHorizontalRuler() : pane->GetVerticalRuler();
      if (ruler && ruler->m_hWnd) ::InvalidateRect(ruler->m_hWnd, nullptr, TRUE);
      if (pane->GetDisplayGrid() && pane->m_hWnd) pane->Invalidate(TRUE);
    }
  }
}

void CPaneRuler::OnRButtonDown(UINT, CPoint) {
  CDravDoc* document = GetDocument();
  if (!document) return;
  // The flag spans one right click: cleared at the press, set when the press cancels a drag, and
  // cleared again after OnRButtonUp has asked for the menu.
  int32_t& suppress = document->EventState().swallowShortcutMenu;
  suppress = 0;
  if (guideDrag_) {
    CancelDrag();
    suppress = 1;
  } else if (originDrag_) {
    CancelDrag();
    suppress = 1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  Default();
}

// A right click that cancelled a drag shows no menu.
void CPaneRuler::OnRButtonUp(UINT, CPoint point) {
  CDravDoc* document = GetDocument();
  if (!document) return;
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  document->FireShortcutMenuRequired(kRulerMenuKind, screen.x, screen.y, kRulerMenuAlignment);
  document->EventState().swallowShortcutMenu = 0;
}

// Tracking: the mark on the ruler and a line across the pane, both in
// exclusive-or so that drawing them again erases them.
void CPaneRuler::DrawTracking(int position) {
  if (m_hWnd && IsWindowVisible(m_hWnd)) {
    RECT ruler{};
    ::GetClientRect(m_hWnd, &ruler);
    HDC dc = ::GetDC(m_hWnd);
    // The old drawing mode is put back before the DC is released, here and for the pane below.
    const int oldRop = SetROP2(dc, R2_XORPEN);
    const int thickness = Thickness();
    if (IsHorizontal()) {
      DrawPaneLine(dc, position - kRulerTrackTickBefore, ruler.top, position + kRulerTrackTickAfter,
                   ruler.top, kRulerTrackColour);
      DrawPaneLine(dc, position, 1, position, thickness - 1, kRulerTrackColour);
    } else {
      DrawPaneLine(dc, ruler.left, position - kRulerTrackTickBefore, ruler.left,
                   position + kRulerTrackTickAfter, kRulerTrackColour);
      DrawPaneLine(dc, 1, position, thickness - 1, position, kRulerTrackColour);
    }
    SetROP2(dc, oldRop);
    ::ReleaseDC(m_hWnd, dc);
  }
  if (!pane_->m_hWnd) return;
  RECT client{};
  ::GetClientRect(pane_->m_hWnd, &client);
  HDC dc = ::GetDC(pane_->m_hWnd);
  const int oldRop = SetROP2(dc, R2_XORPEN);
  // The guide colour in exclusive-or would leave no trace for the usual
  // black guides: the line takes it mixed with the tracking green.
  const auto colour = static_cast<COLORREF>(pane_->GetScaleGuideBorder(1)) ^ kRulerTrackColour;
  const POINT from = IsHorizontal() ? POINT{position, client.top} : POINT{client.left, position};
  const POINT to = IsHorizontal() ? POINT{position, client.bottom} : POINT{client.right, position};
  CEditPane::DrawLine(dc, from, to, colour, CEditPane::kGridDashStyle);
  SetROP2(dc, oldRop);
  ::ReleaseDC(pane_->m_hWnd, dc);
}

// At most one tracking mark is on screen: the previous one is erased at its stored position before
// a new one is drawn. Null only erases and leaves inPane_ and inPage_ as they were.
void CPaneRuler::Track(const POINT* point) {
  if (trackPosition_ != kNoMark) DrawTracking(trackPosition_);
  trackPosition_ = kNoMark;
  if (!point) return;
  const int32_t doc = SnappedDocOf(Along(*point));
  // The snapped coordinate is converted back to pixels, so the line jumps to the ruler's scale
  // rather than following the pointer exactly.
  const int position = IsHorizontal() ? pane_->DocToClientX(doc) : pane_->DocToClientY(doc);
  RECT client{};
  if (pane_->m_hWnd) ::GetClientRect(pane_->m_hWnd, &client);
  const int low = IsHorizontal() ? client.left : client.top;
  const int high = IsHorizontal() ? client.right : client.bottom;
  // The upper end is exclusive because client.right and client.bottom lie one pixel past the area;
  // the page test below includes both ends.
  inPane_ = position >= low && position < high;
  const RECT visible = pane_->GetVisibleRect();
  const bool onPage = IsHorizontal() ? doc >= visible.left && doc <= visible.right
                                     : doc >= visible.top && doc <= visible.bottom;
  inPage_ = inPane_ && onPage;
  trackPosition_ = position;
  DrawTracking(position);
}

void CPaneRuler::RefreshGuide(int32_t position) {
  CDravDoc* document = GetDocument();
  const int page = CurrentPage();
  for (POSITION v = document->GetFirstViewPosition(); v;) {
    auto* view = static_cast<CDravView*>(document->GetNextView(v));
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      if (pane->GetCurrentPage() != page || !pane->m_hWnd) continue;
      // Each pane converts the position itself, since the same document coordinate can lie at
      // different pixels in different panes.
      const int at = IsHorizontal() ? pane->DocToClientX(position) : pane->DocToClientY(position);
      CPaneRuler* ruler = IsHorizontal() ? pane->GetHorizontalRuler() : pane->GetVerticalRuler();
      if (ruler && ruler->m_hWnd && pane->GetDisplayScale()) {
        // The band grows with the ruler's thickness: for 18 pixels, 18 * 4 / 15 is 4 in integer
        // division, plus 1 gives 5, so the band runs from 5 before the guide to 5 after it, end
        // excluded.
        const int half = ruler->Thickness() * 4 / 15 + 1;
        RECT band{};
        ::GetClientRect(ruler->m_hWnd, &band);
        if (IsHorizontal()) {
          band.left = at - half;
          band.right = at + half;
        } else {
          band.top = at - half;
          band.bottom = at + half;
        }
        ::InvalidateRect(ruler->m_hWnd, &band, TRUE);
      }
      RECT line{};
      ::GetClientRect(pane->m_hWnd, &line);
      if (IsHorizontal()) {
        // The right edge of a RECT is exclusive, so this covers three pixels: the guide's own and
        // one on each side.
        line.left = at - 1;
        line.right = at + 2;
      } else {
        line.top = at - 1;
        line.bottom = at + 2;
      }
      ::InvalidateRect(pane->m_hWnd, &line, FALSE);
    }
  }
}
