// The layout display's scrolling and key navigation.
#include <algorithm>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/LayoutDisplay.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "bwctrl/CtlScroll.h"
#include "win/Input.h"
#include "win/ScrollBar.h"

namespace {

constexpr uint32_t kPageDragCommand = 0x2020094;

}  // namespace

// Steps are counted in rows from the kind's first item, and the kept position is read back from
// the first shown item. Targets may overshoot either end, since ScrollToRow clamps them. Nothing
// moves while the active pane may not leave its page; without an active pane that test is skipped.
void CLayoutDisplay::ScrollRows(int code, int position) {
  CEditPane* active = view_->GetActivePane();
  if (active && !active->CanChangePage(active->GetCurrentPage())) return;
  if (kind_ == kNone) return;
  const int b = FirstShown(kind_) - FirstItem(kind_);
  if (kind_ == kPlanes) {
    CMouseMode* mode = Document()->GetCurrentMode();
    CSelectionManager* selection = Document()->GetSelectionManager();
    if (selection && !(mode && mode->GetState() == CMouseMode::kStateTracking)) {
      selection->HideSelection();
    }
  }
  // Rounds up so that a partly filled last row counts: 10 items in 4 columns make 3 rows, and with
  // 2 rows on screen the last row to start from is 1.
  const int rowsInAll = (ItemCount(kind_) + columns_ - 1) / columns_;
  const int end = std::max(0, rowsInAll - rows_);
  const int current = b / columns_;
  switch (code) {
    case kScreenUp:
      if (current > 0) ScrollToRow(current - rows_);
      break;
    case kScreenDown:
      if (current < end) ScrollToRow(current + rows_);
      break;
    case kToPosition:
    case 9:
      ScrollToRow(position);
      break;
    case kRowUp:
      if (current > 0) ScrollToRow(current - 1);
      break;
    case kRowDown:
      if (current < end) ScrollToRow(current + 1);
      break;
    default:
      break;
  }
}

void CLayoutDisplay::ScrollToRow(int row) {
  const int e = FirstItem(kind_);
  const int l = LastItem(kind_);
  // The last screen stays full; the first row is the range's start.
  const int lastFirst = e + columns_ * std::max(0, (l - e) / columns_ - rows_ + 1);
  // With items 1 to 10, 4 columns and 2 rows, lastFirst is 5, so row 2 (item 9) is pulled back to
  // 5 and a negative row to 1. A range shorter than the screen stays at its first item.
  const int first = std::clamp(e + columns_ * row, e, std::max(e, lastFirst));
  // The first plane is kept as a bit, not an index, so it is converted before it is stored.
  SetFirst(kind_, kind_ == kPlanes ? PlaneBitOfIndex(first) : first);
}

void CLayoutDisplay::OnVScroll(int notification, int position, HWND) {
  switch (notification) {
    case SB_LINEUP:
      ScrollRows(kRowUp, position);
      break;
    case SB_LINEDOWN:
      ScrollRows(kRowDown, position);
      break;
    case SB_PAGEUP:
    case CTLN_PAGEPREV:
      ScrollRows(kScreenUp, position);
      break;
    case SB_PAGEDOWN:
    case CTLN_PAGENEXT:
      ScrollRows(kScreenDown, position);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      ScrollRows(kToPosition, position);
      break;
    case SB_ENDSCROLL:
      ReleaseCapture();
      break;
    default:
      break;
  }
}

// One message moves one row whatever the size of delta; the row codes ignore the position.
void CLayoutDisplay::OnWheel(int delta) { ScrollRows(delta < 0 ? kRowDown : kRowUp, 0); }

// Works on local copies, g for the first shown item and f for the chosen one, and stores them at
// the end. If g is unchanged only the frame and the active pane move; otherwise SetFirst scrolls
// the grid.
void CLayoutDisplay::NavigateKey(UINT key) {
  if (kind_ == kNone || view_->IsDragging()) return;
  const int e = FirstItem(kind_);
  const int l = LastItem(kind_);
  const int screen = columns_ * rows_;
  int g = FirstShown(kind_);
  int f = GetChosen();
  const int shownBefore = g;
  switch (key) {
    case VK_PRIOR:
      // Both values move by the same amount, so the choice keeps its cell. When a whole screen
      // does not fit above, a single row is tried.
      if (g - screen >= e) {
        g -= screen;
        f -= screen;
      } else if (g - columns_ >= e) {
        g -= columns_;
        f -= columns_;
      }
      break;
    case VK_NEXT:
      if (g + screen <= l) {
        g += screen;
        // The last screen may be partly filled: with items 1 to 10 and a screen of 8, g 1 and f 4
        // become 9 and 10, not 12.
        f = std::min(f + screen, l);
      } else {
        f = g;
      }
      break;
    case VK_LEFT:
      if (f > e) {
        // Scrolls back a row only when the choice leaves the first shown cell: in 4 columns from
        // item 1, g and f both 5 become g 1 and f 4.
        if ((f - e) % columns_ == 0 && f == g) g -= columns_;
        --f;
      }
      break;
    case VK_UP:
      if (f - columns_ >= e) {
        f -= columns_;
        if (f < g) g -= columns_;
      }
      break;
    case VK_RIGHT:
      if (f < l) {
        ++f;
        if (f > g + screen - 1) g += columns_;
      }
      break;
    case VK_DOWN:
      if (f + columns_ <= l) {
        f += columns_;
        if (f > g + screen - 1) g += columns_;
      }
      break;
    default:
      return;
  }
  SetChosen(kind_, f);
  if (g == shownBefore) {
    CEditPane* pane = GetPane(f - g);
    if (pane) {
      view_->SetActivePane(pane);
      Highlight(pane, kActiveHighlight);
    }
    return;
  }
  SetFirst(kind_, kind_ == kPlanes ? PlaneBitOfIndex(g) : g);
  // SetCurrentPage is given the slot less the background pages: with 3 of them, slot 5 is passed
  // as 2.
  if (kind_ != kPlanes) Document()->SetCurrentPage(f - Document()->GetLastBackPageIndex());
}

int CLayoutDisplay::HitLabelStrip(int x, int y) const {
  if (kind_ != kNormalPages || view_->IsCommandProhibited(kPageDragCommand)) return 0;
  CEditPane* active = view_->GetActivePane();
  if (!active || !active->m_hWnd) return 0;
  RECT pane{};
  active->GetWindowRect(&pane);
  POINT corners[2] = {{pane.left, pane.top}, {pane.right, pane.bottom}};
  // The window rectangle is in screen coordinates, while x and y are compared in the view's client
  // coordinates. The thumbnail itself counts as a hit along with the strip below it.
  for (POINT& corner : corners) ::ScreenToClient(view_->m_hWnd, &corner);
  return x >= corners[0].x && x < corners[1].x && y >= corners[0].y &&
                 y < corners[1].y + LabelHeight()
             ? 1
             : 0;
}
