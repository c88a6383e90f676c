/*
 * Lays out a view as a grid of thumbnail panes, one for each normal page, background page or
 * plane, with a scroll control at the right edge. SetKind enters, changes and leaves the display:
 * it has SetColumns size the grid and create the panes, then AssignPages or AssignPlanes gives
 * each pane its content and hides the surplus ones. The panes are listed in panes_ but created and
 * destroyed through the view. Each kind has its own first shown and chosen item, held as an index
 * for pages and as a single bit for planes.
 */
#include "view/LayoutDisplay.h"

#include <algorithm>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "bwctrl/CtlScroll.h"
#include "win/SystemInfo.h"

namespace {

// The paper gets this much room around it in a cell (document units).
constexpr int32_t kPaperAllowance = 800;
constexpr int kScrollControlId = 0;
constexpr DWORD kScrollStyleShown = 0x10000001;
constexpr DWORD kScrollStyleHidden = 0x00000001;

}  // namespace

CLayoutDisplay::CLayoutDisplay(CDravView* view) : view_(view) {
  firstNormal_ = Document()->GetFirstPageIndex();
  currentNormal_ = firstNormal_;
  lastPage_ = firstNormal_;
}

// The view may have let its document go already: the thumbnails go without
// their ghost copies.
CLayoutDisplay::~CLayoutDisplay() {
  for (CEditPane* pane : panes_) view_->DestroyLayoutDisplayPane(pane);
  panes_.clear();
  // A child window goes with its parent, so the handle may no longer name a window here.
  if (scroll_ && IsWindow(scroll_)) DestroyWindow(scroll_);
}

CDravDoc* CLayoutDisplay::Document() const { return view_->GetDocument(); }

int CLayoutDisplay::LabelHeight() const { return GetSystemMetrics(SM_CYMENU); }

CEditPane* CLayoutDisplay::GetPane(int index) const {
  return index >= 0 && index < GetPaneCount() ? panes_[static_cast<size_t>(index)] : nullptr;
}

// Items.

int CLayoutDisplay::FirstItem(int kind) const {
  return kind == kNormalPages ? Document()->GetFirstPageIndex() : 1;
}

int CLayoutDisplay::LastItem(int kind) const {
  if (kind == kPlanes) return kPlaneCount;
  if (kind == kBackPages) return Document()->GetLastBackPageIndex();
  // A negative lastPage_ limits the display to the first page; a value past the document's end is
  // cut to its last page.
  const int last = lastPage_ < 0 ? FirstItem(kind) : lastPage_;
  return std::min(last, Document()->GetLastPageIndex());
}

int CLayoutDisplay::ItemCount(int kind) const { return LastItem(kind) - FirstItem(kind) + 1; }

int CLayoutDisplay::FirstShown(int kind) const {
  return kind == kNormalPages ? firstNormal_
         : kind == kBackPages ? firstBack_
                              : PlaneIndexOfBit(firstPlane_);
}

void CLayoutDisplay::SetFirstShown(int kind, int item) {
  if (kind == kNormalPages) firstNormal_ = item;
  if (kind == kBackPages) firstBack_ = item;
  if (kind == kPlanes) firstPlane_ = PlaneBitOfIndex(item);
}

int CLayoutDisplay::GetChosen() const {
  return kind_ == kBackPages ? currentBack_
         : kind_ == kPlanes  ? PlaneIndexOfBit(currentPlane_)
                             : currentNormal_;
}

void CLayoutDisplay::SetChosen(int kind, int item) {
  if (kind == kNormalPages) {
    // The call needs both pages, so it comes before currentNormal_ is overwritten.
    ChangeChosenPage(currentNormal_, item);
    currentNormal_ = item;
  }
  if (kind == kBackPages) currentBack_ = item;
  if (kind == kPlanes) currentPlane_ = PlaneBitOfIndex(item);
}

int CLayoutDisplay::GetFirst(int kind) const {
  return kind == kPlanes ? firstPlane_ : FirstShown(kind);
}

void CLayoutDisplay::SetFirst(int kind, int value) {
  if (CSelectionManager* selection = Document()->GetSelectionManager()) selection->HideSelection();
  if (kind == kPlanes) {
    // For planes the value is a bit, as GetFirst returns it, not an index.
    firstPlane_ = static_cast<uint16_t>(value);
    AssignPlanes(false);
  } else {
    SetFirstShown(kind, value);
    // Mode 0 keeps the given start, except that AssignPages rounds it down to the start of a row
    // and caps it near the end.
    AssignPages(kind, 0);
  }
  PaintLabels();
}

// Planes.

int CLayoutDisplay::PlaneIndexOfBit(uint16_t bit) {
  for (int index = 1; index <= kPlaneCount; ++index) {
    // Bit 4 is plane 3. A value with no bit or several bits set matches no plane and gives 0.
    if (bit == (1u << (index - 1))) return index;
  }
  return 0;
}

uint16_t CLayoutDisplay::PlaneBitOfIndex(int index) {
  return static_cast<uint16_t>(1u << (std::clamp(index, 1, kPlaneCount) - 1));
}

// Switching.

void CLayoutDisplay::SetKind(int16_t kind) {
  CDravDoc* document = Document();
  CEditPane* active = view_->GetActivePane();
  // Only entry from the normal layout records the pane and page to come back to; a change between
  // kinds keeps them. Background pages precede normal pages in the index, so one comparison tells
  // them apart.
  if (kind_ == kNone && active) {
    const int page = active->GetCurrentPage();
    previousOnBackPage_ = page <= document->GetLastBackPageIndex();
    if (previousOnBackPage_) {
      currentBack_ = page;
      currentNormal_ = document->GetFirstPageIndex();
    } else {
      currentNormal_ = page;
      currentBack_ = 1;
    }
    previousPane_ = active;
  }
  if (kind_ == kNormalPages) {
    if (CEditPane* chosen = view_->GetActivePane()) RemoveGhosts(chosen);
  }
  // Both are set before the grid is built, because SetPaneCount, AssignPlanes and
  // UpdateScrollControl read them.
  previousKind_ = kind_;
  kind_ = kind;
  if (kind == kNone) {
    // The thumbnails are hidden, not destroyed, so the next entry can use them again.
    for (CEditPane* pane : panes_) pane->ShowWindow(SW_HIDE);
    if (scroll_) ShowWindow(scroll_, SW_HIDE);
    view_->SetLayout(CDravView::kLayoutNormal);
    for (POSITION p = view_->GetFirstPanePosition(); p;) view_->GetNextPane(p)->ShowWindow(SW_SHOW);
    RECT client{};
    view_->GetClientRect(&client);
    view_->RecalcPaneLayout(0, client.right, client.bottom);
    // The pane may have left the view in the meantime, so its pointer is looked up before it is
    // used. After a page display it takes the page chosen there; after the plane display it keeps
    // its own.
    if (previousPane_ && view_->GetPaneIndex(previousPane_) >= 0) {
      if (previousKind_ == kNormalPages) previousPane_->SetCurrentPage(currentNormal_);
      if (previousKind_ == kBackPages) previousPane_->SetCurrentPage(currentBack_);
      view_->SetActivePane(previousPane_);
    }
    return;
  }
  if (kind != kPlanes) {
    document->EndTextEditing(true);
    CMouseMode* mode = document->GetCurrentMode();
    CSelectionManager* selection = document->GetSelectionManager();
    // While a mouse mode is tracking, the selection is left as it is.
    if (selection && !(mode && mode->GetState() == CMouseMode::kStateTracking)) {
      selection->HideSelection();
      selection->ClearSlot(CSelectionManager::kCurrentSlot);
    }
    lastPage_ = kLastShownPage;
  } else if (active) {
    const uint16_t mask = active->GetInputPlaneMask();
    // Isolates the lowest set bit: a mask of 6 (binary 110) gives 2, which is plane 2. An empty
    // mask gives 0 and falls back to plane 1 below.
    currentPlane_ = static_cast<uint16_t>(mask & (~mask + 1));
    if (!PlaneIndexOfBit(currentPlane_)) currentPlane_ = 1;
  }
  if (view_->GetLayout() == CDravView::kLayoutNormal) {
    for (POSITION p = view_->GetFirstPanePosition(); p;) view_->GetNextPane(p)->ShowWindow(SW_HIDE);
  }
  view_->SetLayout(CDravView::kLayoutDisplay);
  // The grid comes first: the assignments below divide by columns_ and walk the panes created
  // here.
  SetColumns(columns_);
  if (kind == kPlanes) {
    AssignPlanes(true);
  } else {
    AssignPages(kind, 1);
  }
  if (!scroll_ && view_->m_hWnd) {
    scroll_ = CtlCreate(kScrollStyleShown, 0, 0, 0, 0, view_->m_hWnd, kScrollControlId);
    // SetColumns placed the panes before the control existed, so placing runs again to give the
    // control its position.
    PlacePanes();
  }
  if (scroll_) ShowWindow(scroll_, SW_SHOW);
  PaintLabels();
  const int lastBack = document->GetLastBackPageIndex();
  // The document's number is relative to the last background page: with 3 background pages, index
  // 4 becomes page 1 and background page 3 becomes 0.
  if (kind == kNormalPages) document->SetCurrentPage(currentNormal_ - lastBack);
  if (kind == kBackPages) document->SetCurrentPage(currentBack_ - lastBack);
}

// The grid.

void CLayoutDisplay::SetColumns(int columns) {
  if (columns < 1) return;
  // The count comes from a macro as it was given: bounded here, it can
  // neither overflow nor ask the view for a pane per pixel.
  columns = std::min(columns, kMaxThumbnails);
  RECT client{};
  view_->GetClientRect(&client);
  int w = client.right - GetSystemMetrics(SM_CYHSCROLL);
  if (w == 0) w = 1;
  const int h = client.bottom ? client.bottom : 1;
  const int label = LabelHeight();
  const int64_t paperWidth = Document()->GetPageWidth() + kPaperAllowance;
  const int64_t paperHeight = Document()->GetPageHeight() + kPaperAllowance;
  cellWidth_ = std::max(1, w / columns);
  // The cell takes the proportions of the paper with its allowance. With w = 800, 4 columns and a
  // paper of 20000 by 30000 including the allowance, a cell is 200 by 300; the 64-bit paper sizes
  // keep the product from overflowing.
  cellHeight_ = std::max<int>(1, static_cast<int>(cellWidth_ * paperHeight / paperWidth));
  // When not even one row with its label fits, the height decides and the width follows from it.
  if (h < cellHeight_ + label) {
    cellHeight_ = std::max(1, h - label);
    cellWidth_ = std::max<int>(1, static_cast<int>(cellHeight_ * paperWidth / paperHeight));
  }
  // With h = 700, cells 300 high and labels of 20, two rows fit. The upper bound is at least 1
  // because columns was capped at kMaxThumbnails, which std::clamp needs for valid bounds.
  rows_ = std::clamp(h / (cellHeight_ + label), 1, kMaxThumbnails / columns);
  columns_ = columns;
  // columns_ and rows_ must be current by now, since adding panes assigns pages or planes at once.
  SetPaneCount(columns_ * rows_);
  PlacePanes();
  UpdateScrollControl((FirstShown(kind_) - FirstItem(kind_)) / columns_);
  UpdateColumnCommands();
}

void CLayoutDisplay::SetPaneCount(int count) {
  constexpr int kWholePaperZoom = 4;
  const int kept = std::min(count, GetPaneCount());
  for (int i = 0; i < kept; ++i) panes_[static_cast<size_t>(i)]->ApplyZoom(kWholePaperZoom, 0, 0);
  if (count > GetPaneCount()) {
    while (GetPaneCount() < count) {
      CEditPane* pane = view_->CreatePane(kind_ == kNone ? kNormalPages : kind_);
      // After a failed creation there are fewer panes than cells, so loops over the grid go by
      // GetPaneCount, not by columns_ * rows_.
      if (!pane) break;
      pane->SetDisplayFlag(displayFlag_);
      panes_.push_back(pane);
    }
    if (kind_ == kPlanes) {
      AssignPlanes(false);
    } else if (kind_ != kNone) {
      AssignPages(kind_, 0);
    }
    return;
  }
  while (GetPaneCount() > count) {
    CEditPane* pane = panes_.back();
    // Removed from the list first, so panes_ never holds a destroyed pane.
    panes_.pop_back();
    if (Document()->GetForePageOutline()) RemoveGhosts(pane);
    view_->DestroyLayoutDisplayPane(pane);
  }
}

void CLayoutDisplay::PlacePanes() {
  const int label = LabelHeight();
  for (int i = 1; i <= GetPaneCount(); ++i) {
    // Cells count from 1, row by row. In 3 columns, pane 5 gets column 2 and row 2, so it sits one
    // cell width in and one cell height plus label down.
    const int column = (i - 1) % columns_ + 1;
    const int row = (i + columns_ - 1) / columns_;
    const int top = (cellHeight_ + label) * (row - 1);
    CEditPane* pane = panes_[static_cast<size_t>(i - 1)];
    if (pane->m_hWnd) {
      ::MoveWindow(pane->m_hWnd, cellWidth_ * (column - 1), top, cellWidth_, cellHeight_, TRUE);
    }
  }
  if (!scroll_) return;
  RECT client{};
  view_->GetClientRect(&client);
  const int width = GetSystemMetrics(SM_CYHSCROLL);
  ::MoveWindow(scroll_, client.right - width, 0, width, client.bottom, TRUE);
}

void CLayoutDisplay::UpdateScrollControl(int row) {
  if (!scroll_ || kind_ == kNone) return;
  const int items = kind_ == kNormalPages && lastPage_ < 0 ? 1 : ItemCount(kind_);
  CTLITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = CTLIF_RANGE | CTLIF_PAGE | CTLIF_POS;
  info.nMin = 0;
  // The range is in rows, rounded up: 10 items in 4 columns make 3 rows, so nMax is 2.
  info.nMax = (items + columns_ - 1) / columns_ - 1;
  info.nPage = static_cast<UINT>(rows_);
  info.nPos = row;
  CtlSetItemInfo(scroll_, &info, TRUE);
}

// Giving the thumbnails their pages and planes.

void CLayoutDisplay::AssignPages(int kind, int mode) {
  if (kind != kNormalPages && kind != kBackPages) return;
  const int e = FirstItem(kind);
  const int d = LastItem(kind);
  const int g = kind == kNormalPages ? currentNormal_ : currentBack_;
  const int columns = columns_;
  const int count = GetPaneCount();
  int f = FirstShown(kind);
  if (kind == kNormalPages) {
    // Mode 2 always starts at the row of the chosen page, mode 1 only when that page is outside
    // the cells, and mode 0 keeps the start. With e = 4, 4 columns and page 13 chosen, the start
    // becomes 12.
    if (mode == 2 || (mode == 1 && (g < f || g > f + count - 1)))
      f = e + columns * ((g - e) / columns);
  } else if (mode != 0) {
    // Background pages have no visibility test: any mode but 0 moves to the chosen page's row.
    f = columns * ((g - 1) / columns) + 1;
  }
  if (f > e) {
    // Rounds the start down to a row and caps it so that the last page's row is the grid's last.
    // For pages 4 to 23 in 4 columns and 2 rows, a start of 21 rounds to 20 and is capped at 16,
    // showing 16 to 23. When all rows fit, the cap falls to e or below and e is used.
    f = std::min(columns * ((d - e) / columns - rows_ + 1) + e, columns * ((f - e) / columns) + e);
    if (f < e) f = e;
  }
  SetFirstShown(kind, f);
  UpdateScrollControl((f - e) / columns);
  previousOnBackPage_ = kind == kBackPages;
  for (int i = 0; i < count; ++i) {
    CEditPane* pane = panes_[static_cast<size_t>(i)];
    const int page = f + i;
    if (page < e || page > d) {
      pane->ShowWindow(SW_HIDE);
      continue;
    }
    pane->ShowWindow(SW_SHOW);
    pane->SetType(static_cast<int16_t>(kind));
    // The thumbnails take over the plane masks and background pages of the pane the display was
    // entered from, as long as the view still has it.
    if (previousPane_ && view_->GetPaneIndex(previousPane_) >= 0) {
      pane->SetSelectPlanes(previousPane_->GetSelectPlanes());
      pane->SetViewPlanes(previousPane_->GetViewPlaneMask());
      pane->SetInputPlaneMask(previousPane_->GetInputPlaneMask());
      pane->SetViewBackPages(previousPane_->GetViewBackPages());
    }
    pane->SetCurrentPage(page);
    if (pane->m_hWnd) pane->Invalidate(TRUE);
  }
}

void CLayoutDisplay::AssignPlanes(bool recentre) {
  if (kind_ != kPlanes) return;
  const int page = previousKind_ == kBackPages ? currentBack_ : currentNormal_;
  int first = PlaneIndexOfBit(firstPlane_);
  // Starts at the row of the chosen plane: plane 6 in 4 columns gives 5.
  if (recentre) first = columns_ * ((PlaneIndexOfBit(currentPlane_) - 1) / columns_) + 1;
  // Caps the start so that the last plane's row is the grid's last. If kPlaneCount were 14, 4
  // columns and 2 rows would give a cap of 9. The lower bound also turns the 0 of an unmatched bit
  // into plane 1.
  first = std::max(1, std::min(1 - columns_ * (rows_ - (kPlaneCount - 1) / columns_ - 1), first));
  firstPlane_ = PlaneBitOfIndex(first);
  UpdateScrollControl((first - 1) / columns_);
  for (int i = 0; i < GetPaneCount(); ++i) {
    CEditPane* pane = panes_[static_cast<size_t>(i)];
    const int plane = first + i;
    if (plane > kPlaneCount) {
      pane->ShowWindow(SW_HIDE);
      continue;
    }
    const uint16_t bit = PlaneBitOfIndex(plane);
    pane->ShowWindow(SW_SHOW);
    pane->SetCurrentPage(page);
    // All three masks get the same single bit, which ties the cell to its one plane.
    pane->SetSelectPlanes(bit);
    pane->SetInputPlaneMask(bit);
    pane->SetViewPlanes(bit);
    if (pane->m_hWnd) pane->Invalidate(TRUE);
  }
}

void CLayoutDisplay::Refresh() {
  suspended_ = false;
  if (kind_ == kPlanes) {
    AssignPlanes(false);
  } else if (kind_ != kNone) {
    AssignPages(kind_, 0);
  }
  PaintLabels();
}

CEditPane* CLayoutDisplay::GetCompanionPane() const {
  if (kind_ != kNormalPages && kind_ != kBackPages) return nullptr;
  // The pointer is only compared by the view here, so one that has left the view gives null.
  if (!previousPane_ || view_->GetPaneIndex(previousPane_) < 0) return nullptr;
  return previousPane_;
}

void CLayoutDisplay::ReplaceCompanionPane(CEditPane* pane) {
  previousPane_ = pane;
  const CDravDoc* document = Document();
  // The rest applies only while the chosen page is the document's special page; it is then
  // replaced by the new pane's page if that is a normal page, else by the first page.
  if (currentNormal_ != document->GetSpecialPageIndex()) return;
  const int page = pane ? pane->GetCurrentPage() : 0;
  const bool onNormalPage =
      page >= document->GetFirstPageIndex() && page <= document->GetLastPageIndex();
  SetCurrentNormalPage(onNormalPage ? page : document->GetFirstPageIndex());
}

void CLayoutDisplay::Suspend() {
  // The flag stays set until Refresh clears it.
  suspended_ = true;
  PaintLabels();
}

// Column commands.

void CLayoutDisplay::UpdateColumnCommands() {
  CDravDoc* document = Document();
  // At most one of the two codes stays posted: posting one cancels the other, and a count in
  // between cancels both.
  if (columns_ == 1) {
    document->PostUpdateCode(kOneColumnCode);
    document->CancelUpdateCode(kManyColumnsCode);
  } else if (columns_ >= kManyColumns) {
    document->PostUpdateCode(kManyColumnsCode);
    document->CancelUpdateCode(kOneColumnCode);
  } else {
    document->CancelUpdateCode(kOneColumnCode);
    document->CancelUpdateCode(kManyColumnsCode);
  }
}

void CLayoutDisplay::SetLastPage(int page) {
  lastPage_ = page;
  Refresh();
}

void CLayoutDisplay::SetDisplayFlag(int32_t flag) {
  // Stored as well as applied, because SetPaneCount hands it to panes created later.
  displayFlag_ = flag;
  for (CEditPane* pane : panes_) pane->SetDisplayFlag(flag);
}

// Following the document.

void CLayoutDisplay::SetCurrentNormalPage(int page) {
  SetChosen(kNormalPages, page);
  // Mode 1 scrolls only if the page is out of sight. In another kind the page is just remembered.
  if (kind_ == kNormalPages) AssignPages(kNormalPages, 1);
}

void CLayoutDisplay::SetCurrentBackPage(int page) {
  currentBack_ = page;
  if (kind_ == kBackPages) AssignPages(kBackPages, 1);
}

void CLayoutDisplay::ShowDocumentPage(int page) {
  // The page's range decides which choice changes; the kind on display does not switch.
  if (page <= Document()->GetLastBackPageIndex()) {
    SetCurrentBackPage(page);
  } else {
    SetCurrentNormalPage(page);
  }
  PaintLabels();
}
