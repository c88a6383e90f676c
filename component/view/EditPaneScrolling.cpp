// Scrolling a pane by scroll codes: the steps, page turning, linked
// scrolling of the view's panes and the scroll-bar notifications.
#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "bwctrl/CtlScroll.h"
#include "win/Input.h"
#include "win/ScrollBar.h"

namespace {

// Scroll codes.
constexpr int kToWorkStart = 2;
// Takes the view to the far corner of the work area; like kToWorkStart it is never linked, so it
// moves this pane alone.
constexpr int kToWorkEnd = 3;
constexpr int kPreviousPage = 4;
constexpr int kNextPage = 5;
constexpr int kVerticalThumb = 6;
constexpr int kLineUp = 7;
constexpr int kLineDown = 8;
constexpr int kHorizontalThumb = 9;
constexpr int kLineLeft = 10;
constexpr int kLineRight = 11;
constexpr int kBigUp = 12;
constexpr int kBigDown = 13;
constexpr int kBigLeft = 14;
constexpr int kBigRight = 15;
constexpr int kBigUpLeft = 16;
// Codes 17 and 18 have no constants of their own. Several tests take the whole range from
// kBigUpLeft to this code, so the four diagonals must stay consecutive.
constexpr int kBigDownRight = 19;
// A line step is a sixth of the client size.
constexpr int kLineStepDivisor = 6;
// Steps are taken in whole multiples of 16 pixels (rounded up).
constexpr int kStepRounding = 15;
// Bits of the view's linked-scroll mode.
constexpr int kLinkedVertical = 1;
// The two bits combine: a mode of 3 links both directions.
constexpr int kLinkedHorizontal = 2;
// Ranges of FindFirstNonEmptyPage and FindLastNonEmptyPage.
constexpr int kNormalPages = 1;
constexpr int kBackgroundPages = 2;
// The pane kinds that pair with each other.
constexpr int16_t kFirstPairKind = 1;
constexpr int16_t kSecondPairKind = 2;
// The view is split side by side.
constexpr int kSideBySide = 1;

// The scroll code of a vertical or horizontal line or page notification.
int LineCode(bool vertical, bool forward) {
  if (vertical) return forward ? kLineDown : kLineUp;
  return forward ? kLineRight : kLineLeft;
}

}  // namespace

// Entry point for scroll codes. The snap mark is kept as a client position, so it is dropped
// first: after a scroll it would stand for another document point. This happens even when the
// scroll lock then stops the move. Linked codes go through the view to its panes, others move this
// pane only.
void CEditPane::KeyScroll(int code, int amount) {
  ForgetSnapMark();
  CDravView* view = GetViewControl();
  if (view->GetScrollLock()) return;
  if (IsLinkedScroll(code)) {
    view->ScrollAllPanes(code, amount);
  } else {
    ScrollByCode(code, amount);
  }
  RepositionActiveItem();
}

// For the thumb codes, delta is relative to the bar's present position, while ScrollByCode expects
// an absolute one, so the two are added: a bar at 120 and a delta of -20 give 100. Other codes
// pass through unchanged.
void CEditPane::ScrollFromPosition(int code, int delta) {
  if (code == kVerticalThumb || code == kHorizontalThumb) {
    HWND bar = code == kVerticalThumb ? vScroll_ : hScroll_;
    if (!bar) return;
    CTLITEMINFO info{sizeof info, CTLIF_POS, 0, 0, 0, 0, 0};
    CtlGetItemInfo(bar, &info);
    delta += info.nPos;
    userScroll_ = 1;
  }
  KeyScroll(code, delta);
}

// Tells whether the view's mode links the direction of this code. The work-area, page-turn and
// first or last page codes match no case and yield 0.
int CEditPane::IsLinkedScroll(int code) const {
  const int mode = view_ ? view_->GetLinkedScrollMode() : 0;
  if (mode == 0) return 0;
  switch (code) {
    case kVerticalThumb:
    case kLineUp:
    case kLineDown:
    case kBigUp:
    case kBigDown:
      return (mode & kLinkedVertical) ? 1 : 0;
    case kHorizontalThumb:
    case kLineLeft:
    case kLineRight:
    case kBigLeft:
    case kBigRight:
      return (mode & kLinkedHorizontal) ? 1 : 0;
  }
  // A diagonal moves both axes, so one linked direction is enough to send it to the view's panes.
  if (code >= kBigUpLeft && code <= kBigDownRight) {
    return (mode & (kLinkedVertical | kLinkedHorizontal)) ? 1 : 0;
  }
  return 0;
}

// Maps 1 to the work area's end, 2 to the first page with figures and 3 to the last one; any other
// n goes to the work area's start.
void CEditPane::KeyScrollSpecial(int n) {
  constexpr int kCodes[] = {kToWorkStart, kToWorkEnd, kScrollFirstPageWithFigures,
                            kScrollLastPageWithFigures};
  KeyScroll(n >= 1 && n <= 3 ? kCodes[n] : kToWorkStart, 0);
}

// Steps.

int32_t CEditPane::GetLineStepX(int divisor) const {
  const int pixels = (ClientRect().right / std::max(divisor, 1) + kStepRounding) & ~kStepRounding;
  return ClientToDocLengthX(pixels);
}

int32_t CEditPane::GetLineStepY(int divisor) const {
  const int pixels = (ClientRect().bottom / std::max(divisor, 1) + kStepRounding) & ~kStepRounding;
  return ClientToDocLengthY(pixels);
}

// Returns the step as a positive length in document units; ScrollByCode supplies the sign. Codes
// that do not step give 0.
int32_t CEditPane::GetScrollStep(int code) const {
  // The setting is used as a divisor of the client size, so a larger ratio makes a smaller step.
  // Without an application object the step is about a whole client.
  const int big = app_ ? app_->Settings().autoScrollRatio : 1;
  int32_t step = 0;
  if (code == kLineUp || code == kLineDown) {
    step = GetLineStepY(kLineStepDivisor);
  } else if (code == kLineLeft || code == kLineRight) {
    // Diagonal codes take the vertical step, and ScrollByCode applies it to both axes.
    step = GetLineStepX(kLineStepDivisor);
  } else if (code == kBigUp || code == kBigDown || (code >= kBigUpLeft && code <= kBigDownRight)) {
    step = GetLineStepY(big);
  } else if (code == kBigLeft || code == kBigRight) {
    step = GetLineStepX(big);
  } else {
    return 0;
  }
  // The step becomes a whole number of scroll units, but at least one, so that a small step still
  // moves the view. With a unit of 50, 176 becomes 150 and 30 becomes 50.
  return step < scrollUnit_ ? scrollUnit_ : scrollUnit_ * (step / scrollUnit_);
}

// Holds for n of zero or more, since integer division truncates toward zero: with a unit of 50,
// 101 becomes 150 and 100 stays 100. The unit must not be zero.
int32_t CEditPane::RoundUpToScrollUnit(int32_t n) const {
  return scrollUnit_ * ((n + scrollUnit_ - 1) / scrollUnit_);
}

int32_t CEditPane::RoundDownToScrollUnit(int32_t n) const {
  return scrollUnit_ * (n / scrollUnit_);
}

// Shortens a horizontal move so that the view goes no further than the desk margin beyond the work
// area. With a margin worth 100, a visible left of 300 and a work area starting at 0, a delta of
// -500 becomes -400.
int32_t CEditPane::ClampScrollX(int32_t delta) const {
  FDMRECT work{};
  document_->GetWorkArea(&work);
  if (delta < 0) {
    const int32_t allowed = ClientToDocLengthX(deskMargins_[0]) + (state_.visible.left - work.left);
    return -std::min(-delta, allowed);
  }
  // The floor of 0 means that a view already past the right margin gets no further move to the
  // right, and is not pulled back either.
  const int32_t allowed =
      std::max(0, ClientToDocLengthX(deskMargins_[2]) - state_.visible.right + work.right);
  return std::min(delta, allowed);
}

int32_t CEditPane::ClampScrollY(int32_t delta) const {
  FDMRECT work{};
  document_->GetWorkArea(&work);
  if (delta < 0) {
    const int32_t allowed = ClientToDocLengthY(deskMargins_[1]) + (state_.visible.top - work.top);
    return -std::min(-delta, allowed);
  }
  const int32_t allowed =
      std::max(0, ClientToDocLengthY(deskMargins_[3]) - state_.visible.bottom + work.bottom);
  return std::min(delta, allowed);
}

// One pane.

void CEditPane::ScrollByCode(int code, int amount) {
  CDravDoc* document = GetDocument();
  // Comes before GetScrollStep, which rounds the step to scrollUnit_.
  UpdateScrollUnit();
  const int32_t step = GetScrollStep(code);
  FDMRECT work{};
  document->GetWorkArea(&work);
  const RECT client = ClientRect();
  int32_t x = state_.visible.left;
  int32_t y = state_.visible.top;
  switch (code) {
    case kToWorkStart:
      x = work.left;
      y = work.top;
      break;
    case kToWorkEnd:
      // Subtracting the client size in document units puts the work area's end at the client's far
      // edge: an end of 21000 and a client worth 8000 give 13000.
      x = work.right - ClientToDocLengthX(client.right);
      y = work.bottom - ClientToDocLengthY(client.bottom);
      break;
    case kVerticalThumb:
      // A thumb amount is an absolute distance in pixels from the start of the work area, not a
      // change from the present position.
      y = work.top + ClientToDocLengthY(amount);
      break;
    case kHorizontalThumb:
      x = work.left + ClientToDocLengthX(amount);
      break;
    case kLineUp:
    case kBigUp:
      y -= step;
      break;
    case kLineDown:
    case kBigDown:
      y += step;
      break;
    case kLineLeft:
    case kBigLeft:
      x -= step;
      break;
    case kLineRight:
    case kBigRight:
      x += step;
      break;
    case kBigUpLeft:
    case kBigUpLeft + 1:
    case kBigUpLeft + 2:
    case kBigDownRight: {
      // 16 up-left, 17 down-left, 18 up-right, 19 down-right.
      const int diagonal = code - kBigUpLeft;
      x += diagonal < 2 ? -step : step;
      y += diagonal % 2 == 0 ? -step : step;
      break;
    }
    case kPreviousPage:
    case kNextPage:
      // Not built yet: waits for the figure-stepping display's stepping,
      // which brings that pane's previous and next figure.
      if (kind_ != kKindFigureStepping) TurnPage(code == kNextPage);
      return;
    case kScrollFirstPageWithFigures:
    case kScrollLastPageWithFigures: {
      if (document->GetPageLock() || kind_ == kKindFigureStepping) return;
      const bool first = code == kScrollFirstPageWithFigures;
      const int range = GetPageClass() == kPageClassBackground ? kBackgroundPages : kNormalPages;
      int page =
          first ? document->FindFirstNonEmptyPage(range) : document->FindLastNonEmptyPage(range);
      // A negative result means that no page was found; the current page is then kept and only its
      // position changes.
      if (page < 0) page = state_.currentPage;
      if (first) {
        ComputePageOrigin(&x, &y, 0, 1);
      } else {
        x = work.right - ClientToDocLengthX(client.right);
        y = work.bottom - ClientToDocLengthY(client.bottom);
      }
      ShowPageSynced(page, x, y, 0, state_.zoom);
      return;
    }
    default:
      return;
  }
  ShowPoint(state_.currentPage, x, y, 0, state_.zoom);
}

// Moves one page within the current page's own class, so normal and background pages are never
// mixed by a turn. A locked document does not turn pages.
void CEditPane::TurnPage(bool next) {
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  const bool normal = GetPageClass() == kPageClassNormal;
  const int first = normal ? document->GetFirstPageIndex() : document->GetFirstBackPageIndex();
  const int last = normal ? document->GetPageSlotCount() - 2 : document->GetLastBackPageIndex();
  if (document->GetPageLock()) return;
  // GetKeyState is negative while the key is down. The page-turn option inverts the key's meaning:
  // with the option set, plain turning goes to the page origin and Ctrl keeps the present
  // position.
  bool corner = GetKeyState(VK_CONTROL) < 0;
  if (app_ && app_->GetPageTurnOption() != 0) corner = !corner;
  int page = state_.currentPage;
  if (next) {
    if (kind_ == kKindFigureStepping) return;
    ++page;
    if (page > last) return;
  } else {
    --page;
  }
  if (page >= first) {
    int32_t x = state_.visible.left;
    int32_t y = state_.visible.top;
    if (corner) {
      ComputePageOrigin(&x, &y, 0, 1);
      RECT& v = state_.visible;
      // The right side is built in full before it is assigned, so the old width and height are
      // kept while the rectangle moves to the new origin.
      v = RECT{x, y, x + (v.right - v.left), y + (v.bottom - v.top)};
      RecalcScrolling();
    }
    ShowPoint(page, x, y, 0, state_.zoom);
  }
  if (CDravItemContainer* items = document->GetItemContainer()) items->DeactivateActiveItem();
  UpdateEmbeddedControls(view, view->GetEmbeddedControlsWord());
}

// The background edit mode is set before the test for the current page, so it is brought up to
// date even when the page does not change.
void CEditPane::GoToPage(int page) {
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  if (page < 1 || page > document->GetLastPageIndex()) return;
  backEditMode_ = GetPageClass(page) == kPageClassBackground ? 1 : 0;
  if (page == state_.currentPage) return;
  if (view->GetLayout() == CDravView::kLayoutDisplay) {
    // In the display layout the document changes the page, and it takes an index counted from the
    // first normal page.
    document->SetCurrentPage(page - document->GetFirstPageIndex());
    return;
  }
  int32_t x = 0;
  int32_t y = 0;
  const bool topLeft = app_ && app_->GetPageTurnOption() != 0;
  ComputePageOrigin(&x, &y, 0, topLeft ? 1 : 0);
  RECT& v = state_.visible;
  v = RECT{x, y, x + (v.right - v.left), y + (v.bottom - v.top)};
  RecalcScrolling();
  ShowPoint(page, x, y, 0, state_.zoom);
}

// Several panes.

CEditPane* CEditPane::FindPairedPane() const {
  if (!view_ || (kind_ != kFirstPairKind && kind_ != kSecondPairKind)) return nullptr;
  const int16_t other = kind_ == kFirstPairKind ? kSecondPairKind : kFirstPairKind;
  for (POSITION p = view_->GetFirstPanePosition(); p;) {
    CEditPane* pane = view_->GetNextPane(p);
    if (pane->GetType() == other) return pane;
  }
  return nullptr;
}

void CEditPane::ShowPageSynced(int page, int32_t x, int32_t y, int anchor, int zoom) {
  ShowPoint(page, x, y, anchor, zoom);
  CEditPane* partner = FindPairedPane();
  if (!partner || view_->GetLinkedScrollMode() == 0 || zoom != state_.zoom) return;
  // Read after ShowPoint, so this is the pane's new position. The partner keeps its own page and
  // zoom and takes over one coordinate: the left edge when split side by side, the top edge
  // otherwise.
  const RECT& mine = state_.visible;
  const RECT& theirs = partner->GetVisibleRect();
  if (view_->GetSplitOrientation() == kSideBySide) {
    partner->ShowPoint(partner->GetCurrentPage(), mine.left, theirs.top, 0, partner->GetZoom());
  } else {
    partner->ShowPoint(partner->GetCurrentPage(), theirs.left, mine.top, 0, partner->GetZoom());
  }
}

// Moves this pane, then the others by ShowPoint directly, so the call does not come back here
// through them. The flag covers the whole run and must be cleared at the end.
void CEditPane::ScrollToLinked(int32_t x, int32_t y, int) {
  if (IsLayoutPane()) return;
  linkedScrolling_ = 1;
  ForgetSnapMark();
  ShowPoint(state_.currentPage, x, y, 0, state_.zoom);
  const int mode = view_ ? view_->GetLinkedScrollMode() : 0;
  if (mode != 0) {
    for (POSITION p = view_->GetFirstPanePosition(); p;) {
      CEditPane* pane = view_->GetNextPane(p);
      if (pane == this) continue;
      const RECT& v = pane->GetVisibleRect();
      // A pane keeps its own coordinate in a direction that is not linked: mode 1 passes on y
      // only, mode 2 x only, and mode 3 both.
      const int32_t paneX = mode == kLinkedVertical ? v.left : x;
      const int32_t paneY = mode == kLinkedHorizontal ? v.top : y;
      pane->ShowPoint(pane->GetCurrentPage(), paneX, paneY, 0, pane->GetZoom());
    }
  }
  linkedScrolling_ = 0;
}

// Scroll-bar notifications.

int CEditPane::OnHScrollBar(int code, int position, HWND control) {
  return ScrollBarNotice(code, position, control, false);
}

int CEditPane::OnVScrollBar(int code, int position, HWND control) {
  return ScrollBarNotice(code, position, control, true);
}

// Turns a notification into a scroll code for KeyScroll. A refused focus change returns -1 and
// scrolls nothing; a notification from another control is ignored.
int CEditPane::ScrollBarNotice(int code, int position, HWND control, bool vertical) {
  CDravView* view = GetViewControl();
  if (view->SetFocusPane(this) == -1) return -1;
  HWND bar = vertical ? vScroll_ : hScroll_;
  if (!bar || control != bar) return 0;
  // Done once per scroll action, until SB_ENDSCROLL clears the flag. Only the vertical bar takes
  // the mouse capture here.
  if (!scrollTracking_) {
    scrollTracking_ = 1;
    if (vertical) ::SetCapture(bar);
  }
  int scroll = 0;
  int amount = position;
  const int thumb = vertical ? kVerticalThumb : kHorizontalThumb;
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      scroll = LineCode(vertical, false);
      userScroll_ = 1;
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      scroll = LineCode(vertical, true);
      userScroll_ = 1;
      break;
    // The final position is read from the bar itself and replaces the position passed in.
    case SB_THUMBPOSITION: {
      GetDocument()->FireRedrawScrollPallet(this, true);
      CTLITEMINFO info{sizeof info, CTLIF_POS, 0, 0, 0, 0, 0};
      CtlGetItemInfo(bar, &info);
      amount = info.nPos;
      scroll = thumb;
      userScroll_ = 1;
      break;
    }
    case SB_THUMBTRACK:
      // While the thumb is dragged the contents follow only if the setting asks for it; otherwise
      // the pane waits for SB_THUMBPOSITION.
      if (app_ && app_->Settings().scrollContents) {
        scroll = thumb;
        userScroll_ = 1;
      }
      break;
    case SB_ENDSCROLL:
      scrollTracking_ = 0;
      if (::GetCapture() == bar) ::ReleaseCapture();
      break;
    case CTLN_PAGEPREV:
      if (vertical) scroll = kPreviousPage;
      break;
    case CTLN_PAGENEXT:
      if (vertical) scroll = kNextPage;
      break;
  }
  if (scroll) KeyScroll(scroll, amount);
  return 0;
}
