/*
 * Each pointer event reruns Hover, which puts the figure under the point into the working slot,
 * writes its class into the hit flags and sets the cursor. Click hovers first and then acts on
 * those flags, so a pick is judged at the point of the press itself. The first accepted pick moves
 * to the special target slot and the state turns to waiting for the second; a different second
 * figure fires the blend command while both slots are still filled. Cancelling, a page change or a
 * finished blend goes through EndTracking, which returns to waiting for the first pick.
 */
#include "interaction/BlendPickMode.h"

#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "shell/services/UserFeedback.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

namespace {

constexpr LONG kBlendGuidance = 39;
constexpr LONG kBlendSecondPickGuidance = 40;

bool IsFullTurn(const uint8_t* ellipse) {
  // Both values are widened to int, so an end below the start gives a negative difference instead
  // of wrapping at 16 bits.
  const int end = shared::ReadU16LE(ellipse + figures::kArcEndAt);
  const int start = shared::ReadU16LE(ellipse + figures::kArcStartAt);
  return end - start == figures::kFullArc;
}

// The class of a record; asOutline takes every ellipse as closed (a fill's
// boundary).
int Classify(CDravDoc* document, const uint8_t* record, bool asOutline) {
  // The lock is tested at each level of the recursion, so a locked outline or composite child
  // makes the whole figure unusable.
  if (shared::ReadU16LE(record) & figures::kFlagLocked) return CBlendPickMode::kUnusable;
  switch (static_cast<FigureKind>(RecordKind(record))) {
    case FigureKind::Line:
      return CBlendPickMode::kOpen;
    case FigureKind::Circle:
      return asOutline || IsFullTurn(record) ? CBlendPickMode::kClosed : CBlendPickMode::kOpen;
    case FigureKind::Polyline:
      return IsClosedPolyline(record) ? CBlendPickMode::kClosed : CBlendPickMode::kOpen;
    case FigureKind::Bezier:
      return IsClosedBezier(record) ? CBlendPickMode::kClosed : CBlendPickMode::kOpen;
    case FigureKind::Fill: {
      // Breaking out of the switch ends at kUnusable, so a fill with two outlines cannot be
      // picked.
      if (shared::ReadU16LE(record + figures::kFillOutlineCountAt) != 1) break;
      const uint8_t* outline = FillOutlineAt(record, 0);
      return outline ? Classify(document, outline, true) : CBlendPickMode::kUnusable;
    }
    case FigureKind::Composite: {
      if (shared::ReadU16LE(record + figures::kCompositeCountAt) != 1) break;
      // The child is unpacked into a buffer of the largest composite size and classified by the
      // same rules, nested composites included. asOutline is handed on, so an arc inside a
      // composite that bounds a fill still counts as closed.
      std::vector<uint8_t> child(shared::kMaxCompositeBytes);
      if (!figures::ExtractCompositeChild(document->FigureStore(), record, 0, child.data())) break;
      return Classify(document, child.data(), asOutline);
    }
    default:
      break;
  }
  return CBlendPickMode::kUnusable;
}

}  // namespace

int CBlendPickMode::ClassifyFigure(CDravDoc* document, const uint8_t* record) {
  // Starts without asOutline: a half circle on its own is open, while the same arc as the outline
  // of a fill is closed.
  return Classify(document, record, false);
}

CBlendPickMode::CBlendPickMode(CDravDoc* document) : CMouseMode(document) {}

// A destructor must not throw: what fails while the repeat event fires is
// dropped with the mode.
CBlendPickMode::~CBlendPickMode() {
  try {
    // kDone is set once a blend event has returned and is not cleared again, so the repeat event
    // fires once however many blends the mode made.
    if (flags_ & kDone) GetDocument()->FireRepeat();
  } catch (...) {
  }
}

void CBlendPickMode::Activate() {
  CSelectionManager* selection = GetSelectionManager();
  selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) return;
  // Redraws the selection on each way out from here, the early return and exceptions included. Its
  // destructor swallows errors because one thrown during unwinding would end the program.
  struct DisplayUpdate {
    CSelectionManager* selection;
    ~DisplayUpdate() {
      try {
        selection->UpdateSelectionDisplay();
      } catch (...) {
      }
    }
  } update{selection};
  selection->HideSelection();
  selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot);
  CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working) return;
  // The numbers are collected first, so that the item list is not changed while the loop walks it.
  // A record that cannot be read counts as unusable too.
  std::vector<int> unusable;
  for (const auto& item : working->Items()) {
    std::vector<uint8_t> record;
    if (!working->ReadRecord(item->GetNumber(), &record) ||
        ClassifyFigure(GetDocument(), record.data()) == kUnusable) {
      unusable.push_back(item->GetNumber());
    }
  }
  for (int figure : unusable) working->RemoveFigure(figure);
  selection->CommitWorkingSelection(1, 1);
}

void CBlendPickMode::ShowGuidance() {
  GetDocument()->FireGuidance(kBlendGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

void CBlendPickMode::Hover(int page, int32_t x, int32_t y) {
  // Cleared first, so a miss, an unreadable record or an unusable figure all end as no hit.
  // kClosedHit is set only together with kHit.
  flags_ &= static_cast<uint8_t>(~(kHit | kClosedHit));
  CSelectionManager* selection = GetSelectionManager();
  // The general pick runs only when no point handle gave a figure. Either way the result is read
  // back as item 0 of the working slot.
  if (PickHandleFigure(page, x, y) ||
      selection->PickAt(PagePick{static_cast<int16_t>(page), x, y, 0})) {
    CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
    const CSelectionItem* item = working ? working->GetItemAt(0) : nullptr;
    std::vector<uint8_t> record;
    if (item && working->ReadRecord(item->GetNumber(), &record)) {
      const int figureClass = ClassifyFigure(GetDocument(), record.data());
      if (figureClass != kUnusable) flags_ |= kHit;
      if (figureClass == kClosed) flags_ |= kClosedHit;
    }
  }
  int cursor = kNoHitCursor;
  if (flags_ & kHit) {
    // The cursor tells both class and step: over a full circle it is 131 before the first pick and
    // 132 before the second.
    const bool first = state_ == kWaitingFirst;
    if (flags_ & kClosedHit) {
      cursor = first ? kClosedFirstCursor : kClosedSecondCursor;
    } else {
      cursor = first ? kOpenFirstCursor : kOpenSecondCursor;
    }
  }
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) pane->SetCursorShape(cursor);
}

bool CBlendPickMode::PickHandleFigure(int page, int32_t x, int32_t y) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  const HandleListTable* lists = pane ? pane->GetHandleLists() : nullptr;
  const HandleItem* handle =
      lists ? lists->HitTestHandles(HandleListTable::kSelectionHandles, FDMPOINT{x, y}) : nullptr;
  if (!handle || handle->type < kFirstPointHandle || handle->type > kLastPointHandle) return false;
  CSelectionManager* selection = GetSelectionManager();
  // The slot is emptied before adding, so an earlier hover's figure cannot remain as item 0, the
  // one Hover classifies.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return selection->AddToWorkingSelection(static_cast<int16_t>(page), handle->path[0]) != 0;
}

bool CBlendPickMode::HitIsFirstPick() const {
  CSelectionManager* selection = GetSelectionManager();
  const CSelectionItem* first = selection->GetFirstItem(CSelectionManager::kSpecialTargetSlot);
  const CSelectionItem* hit = selection->GetFirstItem(CSelectionManager::kWorkingSlot);
  // Number and page must both agree; the same number on another page is a different figure.
  return first && hit && first->GetNumber() == hit->GetNumber() &&
         selection->GetSelectionPage(CSelectionManager::kSpecialTargetSlot) ==
             selection->GetSelectionPage(CSelectionManager::kWorkingSlot);
}

// Also runs when the first figure is clicked again, which simply keeps it as the first pick and
// goes on waiting for the second.
void CBlendPickMode::TakeFirstPick() {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  state_ = kWaitingSecond;
  document->LoadViewAccelerators(kTrackingAccelerators);
  document->FireGuidance(kBlendSecondPickGuidance);
  // The swap saves the hovered figure in the target slot and must come before the copy, which
  // overwrites the working slot with the current selection. The working slot then takes the page
  // of the first pick.
  selection->SwapSlots(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot);
  selection->SetSlotPage(
      CSelectionManager::kWorkingSlot,
      static_cast<int16_t>(selection->GetSelectionPage(CSelectionManager::kSpecialTargetSlot)));
  selection->UpdateSelectionDisplay();
}

void CBlendPickMode::Click(int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  if (!(flags_ & kHit)) {
    BeepForKind(kBeepDefault);
    return;
  }
  if (state_ == kWaitingFirst || HitIsFirstPick()) {
    TakeFirstPick();
    return;
  }
  GetSelectionManager()->UpdateSelectionDisplay();
  // While the event runs, kFiring turns EndTracking into a no-op, so a handler that causes a
  // cancel or page change cannot reset the pick under the command.
  flags_ |= kFiring;
  try {
    GetDocument()->FireStdFunction(kBlendCommand);
  } catch (...) {
    flags_ &= static_cast<uint8_t>(~kFiring);
    throw;
  }
  // Must be cleared before EndTracking, which would otherwise return at once and leave the mode
  // waiting for a second pick.
  flags_ &= static_cast<uint8_t>(~kFiring);
  flags_ |= kDone;
  EndTracking(true);
  // The state is back at the first pick, so hovering again gives the cursor its first-pick shape
  // without a mouse movement.
  Hover(page, x, y);
}

void CBlendPickMode::EndTracking(bool reset) {
  if (flags_ & kFiring) return;
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  if (state_ == kWaitingSecond) {
    document->LoadViewAccelerators(kIdleAccelerators);
    document->FireGuidance(kBlendGuidance);
    selection->UpdateSelectionDisplay();
  } else if (reset) {
    selection->HideSelection();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->UpdateSelectionDisplay();
  }
  state_ = kWaitingFirst;
}

int CBlendPickMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}
// Releases and double clicks only refresh the hit and cursor; the pick itself is made on the
// press.
int CBlendPickMode::OnLButtonUp(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}
int CBlendPickMode::OnRButtonUp(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}
int CBlendPickMode::OnLButtonDblClk(UINT, int page, int32_t x, int32_t y) {
  Hover(page, x, y);
  return 1;
}
int CBlendPickMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  Click(page, x, y);
  return 1;
}
int CBlendPickMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) {
  Click(page, x, y);
  return 1;
}
int CBlendPickMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}
int CBlendPickMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  EndTracking(false);
  return 0;
}
int CBlendPickMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  EndTracking(false);
  return 1;
}
int CBlendPickMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}
int CBlendPickMode::OnPageChanged(CEditPane*) {
  EndTracking(false);
  return 1;
}

void CBlendPickMode::End() {
  // Comes before the guidance is cleared, because ending a pick in progress shows the first-pick
  // guidance again.
  EndTracking(false);
  GetDocument()->FireGuidance(kNoGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

int CBlendPickMode::OnContextMenu(int, int screenX, int screenY) {
  // Between the two picks the request is answered without telling the host.
  if (state_ == kWaitingFirst) {
    GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 0);
  }
  return 1;
}
