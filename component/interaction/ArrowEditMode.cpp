/*
 * Adds or deletes an arrowhead at each click, double click, Enter or Space, which all go through
 * Click. Pick finds the figure and leaves it in the working selection slot; Click works out where
 * the head goes, aims the arrow command at that slot, runs it and commits the slot. Mouse moves
 * use the same Pick to choose the cursor, so they refill the slot as well. The command object is
 * kept between clicks, so every run sets its points, option and second head anew.
 */
#include "interaction/ArrowEditMode.h"

#include <vector>

#include "edit/ArrowCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"

namespace {

// The pick codes: the figure or its first child, a group's children.
constexpr uint32_t kAddPickCode = 0x3000009;
constexpr uint32_t kDeletePickCode = 0x4000009;
// Posted after a run whether it succeeded or threw; the cancel notice comes from the right button,
// Backspace and Escape.
constexpr LPARAM kDoneNotice = 0;
constexpr LPARAM kCancelNotice = 1;
// ArrowInsWay: 1 at the nearer end, 3 two heads at the point.
constexpr int16_t kAtNearerEnd = 1;
constexpr int16_t kTwoHeads = 3;
// HeadStyle 5 (dots) has no direction to show.
constexpr int16_t kDotHeadStyle = 5;

}  // namespace

CArrowEditMode::CArrowEditMode(CDravDoc* document, int16_t type)
    : CMouseMode(document), type_(type) {}

CArrowEditMode::~CArrowEditMode() {
  CDravDoc* document = GetDocument();
  if (!document) return;
  // An exception leaving a destructor would end the program, so failures of these calls are
  // swallowed.
  try {
    document->FireGuidance(kNoGuidance);
    document->FireOperationGuidance(kNoGuidance);
    GetSelectionManager()->SetFeedbackState(0);
  } catch (...) {
  }
}

void CArrowEditMode::Activate() {
  CSelectionManager* selection = GetSelectionManager();
  selection->SetFeedbackState(0);
  selection->HideSelection();
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0) {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
}

void CArrowEditMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  document->FireGuidance(kIdleGuidance);
  const CArrowStyle* style = document->GetChangeArrowStyle();
  const bool directed = style && style->m_headStyle != kDotHeadStyle;
  document->FireOperationGuidance(type_ == kAddType && directed ? kAddGuidance : kNoGuidance);
}

// On false, picked may be partly filled and must not be used.
bool CArrowEditMode::Pick(int page, int32_t x, int32_t y, Picked* picked) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  if (!pane) return false;
  CSelectionManager* selection = GetSelectionManager();
  // An earlier pick must go first, or the count of one demanded below could include it.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  const FDMRECT square{x, y, x, y};
  const uint32_t code = type_ == kDeleteType ? kDeletePickCode : kAddPickCode;
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), square, FDMPOINT{x, y}, code, 1, 0)) {
    return false;
  }
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working || working->GetCount() != 1) return false;
  const CSelectionItem* item = working->Items().front().get();
  picked->number = item->GetNumber();
  if (type_ == kDeleteType) {
    const CSelectionItem* head = item->FirstChild();
    // Child 0 is the path that carries the heads, so a hit on it deletes nothing; a hit on child 2
    // gives head 2.
    if (!head || head->GetNumber() < 1) return false;
    picked->head = head->GetNumber();
    return true;
  }
  std::vector<uint8_t> head(CDravDoc::kPlaneScanBytes);
  if (document->ReadFigure(page, picked->number, head.data(), static_cast<int>(head.size()),
                           FDM_PART_HEAD) <= 0) {
    return false;
  }
  if (figures::RecordKindOf(head.data()) != shared::FigureKind::Composite) {
    picked->hitValue = item->GetHitValue();
    return true;
  }
  const CSelectionItem* child = item->FirstChild();
  if (!child) return false;
  // In a composite the path is a child, so the hit value comes from there; Click later uses it
  // against the record of child 0.
  picked->hitValue = child->GetHitValue();
  return true;
}

int CArrowEditMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  Picked picked;
  const bool over = Pick(page, x, y, &picked);
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    pane->SetCursorShape(over ? kFigureCursor : kCursor);
  }
  return 1;
}

int CArrowEditMode::Click(UINT keys, int page, int32_t x, int32_t y) {
  Picked picked;
  if (!Pick(page, x, y, &picked)) {
    MessageBeep(0);
    return 0;
  }
  CDravDoc* document = GetDocument();
  const CArrowStyle* style = document->GetChangeArrowStyle();
  // Deleting, or adding without a style, counts as way 1, which below means no second head.
  const int16_t way = type_ == kAddType && style ? style->m_arrowInsWay : kAtNearerEnd;
  CArrowCommand::Placement placement{{x, y}, {}, {}};
  CArrowCommand::Placement second{};
  int endFlag = 0;
  if (type_ == kAddType) {
    std::vector<uint8_t> record(shared::kMaxCompositeBytes);
    if (document->ReadFigure(page, picked.number, record.data(), static_cast<int>(record.size()),
                             FDM_PART_WHOLE) <= 0) {
      return 0;
    }
    std::vector<uint8_t> path = record;
    if (figures::RecordKindOf(record.data()) == shared::FigureKind::Composite) {
      // Tested before the command is touched: 199 members pass, 200 throw and the figure stays as
      // it was.
      if (ContainerChildCount(record.data()) >= kMostMembers) {
        ThrowDocumentError(static_cast<shared::DocumentErrorCode>(kErrTooManyMembers));
      }
      if (!CopyContainerChild(document->GetStore(), record.data(), 0, &path)) return 0;
    }
    FigureRecordTool tool(document->GetStore());
    const int mode = way == kAtNearerEnd ? 0 : 1;
    if (!tool.GetArrowPlacement(&placement, path.data(), picked.hitValue, &endFlag, mode)) {
      return 0;
    }
    // Ways 2 and 3 both take this step, but second is handed to the command by way 3 alone.
    if (way != kAtNearerEnd &&
        !tool.GetArrowSegmentEnds(&placement, &second, path.data(), picked.hitValue)) {
      return 0;
    }
    // For ways 2 and 3 Shift flips only the flag and the point stays; for way 1 a flag of 0
    // becomes 1 and the point moves to that end.
    if (keys & MK_SHIFT) {
      endFlag = endFlag ? 0 : 1;
      // At an end, Shift takes the head to the figure's other end.
      if (way == kAtNearerEnd && !tool.GetArrowEnd(path.data(), endFlag, &placement.point)) {
        return 0;
      }
    }
  }
  if (state_ != kIdle) return 0;
  if (!command_) command_ = std::make_unique<CArrowCommand>(document);
  // A delete passes no placement and names the head by its child index; an add leaves that index
  // at -1.
  command_->SetArrowPoints(type_ == kAddType ? &placement : nullptr, picked.head, type_,
                           way > kAtNearerEnd ? 1 : 0);
  command_->SetOption(endFlag);
  if (way == kTwoHeads) {
    command_->SetSecondArrow(second);
  } else {
    // Without this, a second head from an earlier way 3 click would stay in the reused command.
    command_->ClearSecondArrow();
  }
  CSelectionManager* selection = GetSelectionManager();
  try {
    command_->SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
    selection->HideSelection();
    command_->Run(nullptr, 1);
    selection->CommitWorkingSelection(1, 1);
    selection->UpdateSelectionDisplay();
  } catch (...) {
    // The commit may not have happened, so the slot is emptied to leave no stale pick behind, and
    // the host is notified before the error goes on.
    if (CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot)) {
      working->RemoveAll();
    }
    state_ = kIdle;
    document->PostHostNotify(kDoneNotice);
    throw;
  }
  committed_ = 1;
  document->PostHostNotify(kDoneNotice);
  return 1;
}

int CArrowEditMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Click(keys, page, x, y);
}

// Windows can report the second press of a quick pair as a double click, so it has to work as a
// click of its own.
int CArrowEditMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  return Click(keys, page, x, y);
}

int CArrowEditMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return Click(modifiers, page, x, y);
}

int CArrowEditMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return Click(modifiers, page, x, y);
}

int CArrowEditMode::NotifyHostIfAsked() {
  if (!IsHostNotifyMode()) return 0;
  GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

int CArrowEditMode::OnRButtonDown(UINT, int, int32_t, int32_t) { return NotifyHostIfAsked(); }

int CArrowEditMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return NotifyHostIfAsked(); }

int CArrowEditMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  state_ = kIdle;
  // Unlike the right button, this does not ask for host notify mode; only an internal call keeps
  // it quiet.
  if (!IsInternalCall()) GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

void CArrowEditMode::End() {
  // committed_ is set only after a run that did not throw, so a mode left without one fires no
  // repeat event.
  if (committed_) GetDocument()->FireRepeat();
  state_ = kIdle;
}

int CArrowEditMode::OnContextMenu(int, int screenX, int screenY) {
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 1);
  return 1;
}
