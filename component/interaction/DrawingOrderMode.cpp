/*
 * Replays the drawing of one page figure by figure. BuildList collects the numbers of the figures
 * that pass the plane and view-mark tests, and position_ is the index of the last entry shown.
 * Step moves the position, which invalidates the area of the entries that appear or vanish and
 * selects the new one; DrawFigures then paints the entries from 0 up to the position. The stopped_
 * flag ends the special painting, and each way out of the replay sets it.
 */
#include "interaction/DrawingOrderMode.h"

#include <algorithm>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PagePlaneSettings.h"

namespace {

constexpr uint32_t kReplayRunningCode = 0x2020041;
// The status box cells the replay disables.
constexpr int kReplayStatusCells = 85;
constexpr uint16_t kReplayReturnCommand = 32781;
constexpr int16_t kInputPlanesChoice = 1;
constexpr int16_t kSelectPlanesChoice = 2;
// Plane 15 (view objects) is always listed.
constexpr uint8_t kAlwaysListedPlane = 15;
// Display-flag bit 0: a view mark.
constexpr uint8_t kViewMarkFlag = 0x01;
constexpr int kHeadBytes = CDravDoc::kPlaneScanBytes;

}  // namespace

CDrawingOrderMode::CDrawingOrderMode(CDravDoc* document) : CMouseMode(document) {}

CDrawingOrderMode::~CDrawingOrderMode() = default;

BOOL CDrawingOrderMode::BeginMode() {
  if (!CMouseMode::BeginMode()) return FALSE;
  CDravDoc* document = GetDocument();
  document->EndTextEditing(false);
  // The controls over paste frames would cover the replay.
  controls_.Hide(document);
  // Must precede BuildList, which chooses the plane mask by this value.
  if (const CEditSetup* setup = document->GetEditSetup()) tracePlane_ = setup->m_tracePlane;
  // Without a list the controls hidden above have to come back, which EndPlayback does through
  // Stop.
  if (!BuildList()) {
    EndPlayback();
    return FALSE;
  }
  return TRUE;
}

void CDrawingOrderMode::Activate() {
  CDravDoc* document = GetDocument();
  document->PostUpdateCode(kReplayRunningCode);
  if (pane_) pane_->SetStatusBoxDisabled(kReplayStatusCells, 1);
  document->FireCurrentWindowLock(true, true);
}

void CDrawingOrderMode::ShowGuidance() {
  GetDocument()->FireGuidance(kNoGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

void CDrawingOrderMode::End() {
  CDravDoc* document = GetDocument();
  document->CancelUpdateCode(kReplayRunningCode);
  // The pane is null here if it was destroyed during the replay.
  if (pane_) pane_->SetStatusBoxDisabled(kReplayStatusCells, 0);
  document->FireCurrentWindowLock(false, true);
  document->FireRepeat();
  // The mode is already being left, so no return command is asked for.
  if (!stopped_) Stop(false);
  // A replay stopped by its pane's end still holds the view's setting.
  controls_.Restore();
}

bool CDrawingOrderMode::BuildList() {
  CDravDoc* document = GetDocument();
  pane_ = document->GetActiveViewPane();
  if (!pane_ || !pane_->m_hWnd) return false;
  page_ = pane_->GetCurrentPage();
  list_.clear();
  marker_ = kBeforeFirst;
  // The view planes are the default for any other setting. Where the document keeps planes per
  // page, the page's own masks replace those of the pane, by the same choice.
  uint16_t planes = pane_->GetViewPlaneMask();
  if (tracePlane_ == kInputPlanesChoice) planes = pane_->GetInputPlaneMask();
  if (tracePlane_ == kSelectPlanesChoice) planes = pane_->GetSelectPlanes();
  if (document->HasPerPagePlaneSettings()) {
    if (const PagePlaneSettings* settings = document->GetPageObject(page_)) {
      planes = tracePlane_ == kInputPlanesChoice    ? settings->inputPlanes
               : tracePlane_ == kSelectPlanesChoice ? settings->selectPlanes
                                                    : settings->viewPlanes;
    }
  }
  const bool viewMarksListed = document->GetDisplayView() != 0;
  const int count = document->GetFigureCount(page_);
  list_.reserve(static_cast<size_t>(count));
  std::vector<uint8_t> head(kHeadBytes);
  for (int figure = 0; figure < count; ++figure) {
    // One unreadable figure gives up the whole list, so a replay never runs with gaps.
    if (document->ReadFigure(page_, figure, head.data(), kHeadBytes, FDM_PART_HEAD) <= 0) {
      list_.clear();
      return false;
    }
    const uint8_t plane = head[figures::kPlaneAt];
    // Plane n is bit n - 1 of the mask: plane 3 with mask 0x0004 gives 4 >> 2 = 1 and is listed.
    // Plane 0 and planes above 16 are left out.
    const bool inPlanes = plane == kAlwaysListedPlane ||
                          (plane >= 1 && plane <= 16 && (planes >> (plane - 1) & 1) != 0);
    const bool viewMark = (head[figures::kDisplayFlagsAt] & kViewMarkFlag) != 0;
    if (!inPlanes || (viewMark && !viewMarksListed)) continue;
    // The marker is an index into the list, not a figure number, and is taken before the entry is
    // added. With figure 0 filtered out and figure 2 the view mark, the list is {1, 2} and the
    // marker 1. Of several marks the last one counts.
    if (viewMark) marker_ = static_cast<int32_t>(list_.size());
    list_.push_back(static_cast<int16_t>(figure));
  }
  // The replay starts with nothing shown; the repaint below clears the pane down to that state.
  position_ = kBeforeFirst;
  stopped_ = false;
  CSelectionManager* selection = GetSelectionManager();
  selection->SetFeedbackState(0);
  ClearSelection();
  pane_->InvalidateAll();
  return true;
}

// The moves return 1 even when they only beep at either end, so reaching an end does not close the
// replay. An unknown number or an exception does. Stopping leaves the selection alone, so the last
// figure shown remains selected.
int CDrawingOrderMode::Step(int number, int32_t n) {
  int result = 0;
  try {
    switch (number) {
      case kShowAll:
        result = ShowAll();
        break;
      case kShowNone:
        result = ShowNone();
        break;
      case kForward:
        result = Forward(n);
        break;
      case kBack:
        result = Back(n);
        break;
      case kStop:
        Stop(true);
        return 1;
      default:
        EndPlayback();
        return 0;
    }
  } catch (...) {
    EndPlayback();
    throw;
  }
  if (!result) EndPlayback();
  return result;
}

int CDrawingOrderMode::ShowAll() {
  if (list_.empty() || position_ == LastIndex()) {
    MessageBeep(0);
    return 1;
  }
  ClearSelection();
  const int32_t old = position_;
  position_ = LastIndex();
  // The position before the first entry is negative, and RedrawRange ignores a negative start,
  // hence the lower limit of 0.
  RedrawRange(std::max(old, 0), position_);
  SelectPosition();
  GetDocument()->NotifySelectionChanged(1);
  return 1;
}

int CDrawingOrderMode::ShowNone() {
  if (list_.empty() || position_ == kBeforeFirst) {
    MessageBeep(0);
    return 1;
  }
  ClearSelection();
  const int32_t old = position_;
  position_ = kBeforeFirst;
  // The entries up to the old position vanish, so exactly their area is repainted.
  RedrawRange(0, old);
  return 1;
}

int CDrawingOrderMode::Forward(int32_t n) {
  if (position_ >= LastIndex()) {
    MessageBeep(0);
    return 1;
  }
  const int32_t old = position_;
  // The sum is made in 64 bits so that a huge step cannot overflow, and a negative step counts as
  // 0. From position 1 with last index 4, a step of 2 gives 3 and a step of 10 gives 4.
  position_ = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(position_) + std::max(n, 0), LastIndex()));
  // The replay does not rest on the view mark unless it is the last entry. With the mark at 3, one
  // step from 2 lands on 4, and both 3 and 4 are redrawn.
  if (position_ == marker_ && marker_ != LastIndex()) ++position_;
  ClearSelection();
  RedrawRange(old + 1, position_);
  SelectPosition();
  GetDocument()->NotifySelectionChanged(1);
  return 1;
}

int CDrawingOrderMode::Back(int32_t n) {
  if (position_ == kBeforeFirst) {
    MessageBeep(0);
    return 1;
  }
  const int32_t old = position_;
  position_ = static_cast<int32_t>(
      std::max<int64_t>(static_cast<int64_t>(position_) - std::max(n, 0), kBeforeFirst));
  // Going back passes the view mark as well: with the mark at 3, one step from 4 lands on 2. A
  // mark at index 0 leads to the position before the first entry.
  if (position_ >= 0 && position_ == marker_) --position_;
  ClearSelection();
  RedrawRange(position_ + 1, old);
  if (position_ >= 0) SelectPosition();
  // The argument tells whether a position with a figure remains.
  GetDocument()->NotifySelectionChanged(position_ >= 0 ? 1 : 0);
  return 1;
}

void CDrawingOrderMode::ClearSelection() {
  CSelectionManager* selection = GetSelectionManager();
  selection->HideSelectionOverlay();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
}

void CDrawingOrderMode::SelectPosition() {
  if (position_ < 0 || position_ == marker_ || !pane_) return;
  CSelectionManager* selection = GetSelectionManager();
  SelectionContext context;
  context.pageSet = GetDocument()->GetPageSet();
  context.pane = pane_;
  context.code = kWholePageCode;
  context.page = page_;
  // The callers have cleared the slot, so the toggle adds the figure instead of removing it.
  selection->ToggleFigure(CSelectionManager::kCurrentSlot, list_[static_cast<size_t>(position_)],
                          context);
  selection->UpdateSelectionDisplay();
}

// Joins the bounds of the entries into one rectangle. An empty range does nothing, and bounds that
// cannot be read fall back to repainting the whole pane.
void CDrawingOrderMode::RedrawRange(int32_t first, int32_t last) {
  if (!pane_ || first > last || first < 0) return;
  CDravDoc* document = GetDocument();
  FDMRECT area{};
  bool any = false;
  for (int32_t index = first; index <= last && index <= LastIndex(); ++index) {
    // The store's information block gives the figure's bounds from its
    // index (a head read holds only the record's first bytes).
    uint8_t info[FDM_FIGURE_INFO_BYTES] = {};
    if (!document->ReadFigureHeader(page_, list_[static_cast<size_t>(index)], info)) {
      pane_->InvalidateAll();
      return;
    }
    const FDMRECT bounds{shared::ReadI32LE(info + FDM_BOUNDS_LEFT),
                         shared::ReadI32LE(info + FDM_BOUNDS_TOP),
                         shared::ReadI32LE(info + FDM_BOUNDS_RIGHT),
                         shared::ReadI32LE(info + FDM_BOUNDS_BOTTOM)};
    // The first bounds are taken over as they are; joining them with the zeroed rectangle would
    // stretch the area to the origin.
    if (!any) {
      area = bounds;
      any = true;
      continue;
    }
    area.left = std::min(area.left, bounds.left);
    area.top = std::min(area.top, bounds.top);
    area.right = std::max(area.right, bounds.right);
    area.bottom = std::max(area.bottom, bounds.bottom);
  }
  if (any) pane_->InvalidateDocRect(area.left, area.top, area.right, area.bottom);
}

// Returns 0 without drawing for another pane or after the stop. A figure that fails ends the
// drawing there, but the answer is still 1.
int CDrawingOrderMode::DrawFigures(HDC, CEditPane* pane) {
  if (stopped_ || pane != pane_) return 0;
  for (int32_t index = 0; index <= position_ && index <= LastIndex(); ++index) {
    if (!DrawFigure(list_[static_cast<size_t>(index)])) break;
  }
  return 1;
}

bool CDrawingOrderMode::DrawFigure(int figure) {
  CDravDoc* document = GetDocument();
  std::vector<uint8_t> head(kHeadBytes);
  // The head is read first because the figure's kind decides which parts are loaded.
  if (document->ReadFigure(page_, figure, head.data(), kHeadBytes, FDM_PART_HEAD) <= 0)
    return false;
  // Composites whole, other kinds without their attachments.
  const int parts = figures::RecordKindOf(head.data()) == shared::FigureKind::Composite
                        ? FDM_PART_WHOLE
                        : FDM_PART_RECORD;
  std::unique_ptr<CFigureObject> object =
      document->LoadFigureObject(&document->GetPageSet(), page_, figure, parts);
  if (!object) return false;
  return pane_->DrawFigureRecord(object->GetRecord()) != 0;
}

void CDrawingOrderMode::OnPaneDestroyed(CEditPane* pane) {
  if (pane != pane_ || stopped_) return;
  CDravDoc* document = GetDocument();
  document->PostHostNotify(0);
  ClearSelection();
  // Both members are set before the message, which is sent and not posted: an End that runs inside
  // it finds the replay stopped and no pane to use. No member is touched after it.
  stopped_ = true;
  pane_ = nullptr;
  if (CDravView* view = document->GetActiveView()) {
    if (view->m_hWnd) ::SendMessageW(view->m_hWnd, WM_COMMAND, kReplayReturnCommand, 0);
  }
}

// Stop does not touch the selection, so it is cleared here.
void CDrawingOrderMode::EndPlayback() {
  ClearSelection();
  Stop(true);
}

void CDrawingOrderMode::Stop(bool toSelectMode) {
  // Set before the repaint below: UpdateWindow paints at once, and DrawFigures must already
  // decline.
  stopped_ = true;
  CDravDoc* document = GetDocument();
  controls_.Restore();
  if (pane_ && pane_->m_hWnd) {
    pane_->InvalidateAll();
    ::UpdateWindow(pane_->m_hWnd);
  }
  if (toSelectMode) {
    document->PostViewCommand(kReplayReturnCommand);
    document->PostHostNotify(0);
  }
}

