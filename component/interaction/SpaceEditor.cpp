/*
 * Shifts the figures beyond a band so that space opens or closes on a page. ShiftSpaceWith turns
 * the two points into a Shift, lets Collect find the figures concerned, saves the collected ones
 * in an undo record and then has Apply move or delete them. Collect and Apply both judge figures
 * by Test, so nothing may alter the page between the two passes. Collect changes no figure, which
 * is why a refusal by the host can simply return.
 */
#include "interaction/SpaceEditor.h"

#include <algorithm>
#include <memory>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/SpaceUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

// The store's figure information: bounds left, right, top, bottom from 6,
// the plane at 22.
constexpr size_t kInfoBytes = 24;
constexpr int kInfoLeftAt = 6;
constexpr int kInfoRightAt = 10;
constexpr int kInfoTopAt = 14;
constexpr int kInfoBottomAt = 18;
// The page's plane flags held while the figures move.
constexpr int kMovingPlaneFlags = 7;
constexpr int kQuestionButtons = 1;
constexpr int kPresetAnswer = 1;

}  // namespace

// One shift, fixed before the first figure is tested. The band is normalised so that left does not
// exceed right nor top bottom, and at most one of dx and dy is nonzero.
struct CSpaceEditor::Shift {
  int16_t page;
  FDMRECT band;
  int32_t dx;
  int32_t dy;
  int mode;
  int direction;
  int region;
  uint16_t planeMask;
  int flag;
  FDMRECT workArea;
};

CSpaceEditor::CSpaceEditor(CDravDoc* document) : document_(document) {}

int CSpaceEditor::ShiftSpace(int16_t page, FDMPOINT start, FDMPOINT end, int mode, int direction,
                             int region, int flag) {
  uint16_t mask = kAllPlanes;
  if (document_ && !document_->GetActivePaneSelectPlanes(&mask)) mask = kAllPlanes;
  return ShiftSpaceWith(page, start, end, mode, direction, region, mask, flag);
}

int CSpaceEditor::Test(const Shift& shift, int figure) {
  uint8_t info[kInfoBytes] = {};
  uint8_t head[FDM_HEAD_BYTES] = {};
  if (!document_->ReadFigureHeader(shift.page, figure, info) ||
      document_->ReadFigure(shift.page, figure, head, sizeof head, FDM_PART_HEAD) <= 0) {
    document_->RaiseLastStoreError();
  }
  if (shared::ReadU16LE(head) & figures::kFlagLocked) return 0;
  const int plane = head[figures::kPlaneAt];
  // Plane 1 is bit 0 of the mask, so plane 3 needs bit value 4; a figure with a plane number
  // outside 1 to 16 stays put.
  if (plane < 1 || plane > 16 || !(shift.planeMask & (1u << (plane - 1)))) return 0;
  // The store's order is left, right, top, bottom, while FDMRECT takes left, top, right, bottom.
  const FDMRECT b{shared::ReadI32LE(info + kInfoLeftAt), shared::ReadI32LE(info + kInfoTopAt),
                  shared::ReadI32LE(info + kInfoRightAt), shared::ReadI32LE(info + kInfoBottomAt)};
  const FDMRECT& band = shift.band;
  bool affected;
  // For a band from x 100 to 150, inserting moves a figure whose left edge is 100 or more,
  // removing one whose left edge is 150 or more. A figure that starts before that limit stays even
  // if it reaches into the band.
  if (shift.direction == kHorizontal) {
    affected = (shift.region == kWholePage || (b.top >= band.top && band.bottom >= b.bottom)) &&
               (shift.mode == kRemove ? b.left >= band.right : b.left >= band.left);
  } else {
    // The vertical test is strict where the horizontal one is not.
    affected = (shift.region == kWholePage || (b.left >= band.left && band.right >= b.right)) &&
               (shift.mode == kRemove ? band.bottom < b.top : band.top < b.top);
  }
  if (!affected) return 0;
  if (shift.flag == 0) {
    const CSelection* working =
        document_->GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
    if (working && working->GetPage() == shift.page && working->FindItem(figure)) return 0;
  }
  const FDMRECT& area = shift.workArea;
  // Touching the work area's edge still counts as inside: with the right edge at 1000 and dx 50, a
  // figure ending at 950 moves and one ending at 951 gets -1.
  const bool inside = b.left + shift.dx >= area.left && b.right + shift.dx <= area.right &&
                      b.top + shift.dy >= area.top && b.bottom + shift.dy <= area.bottom;
  return inside ? 1 : -1;
}

int CSpaceEditor::Collect(const Shift& shift, CSelection& collected) {
  bool asked = false;
  int counted = 0;
  for (int n = document_->GetFigureCount(shift.page) - 1; n >= 0; --n) {
    const int test = Test(shift, n);
    if (test == 0) continue;
    ++counted;
    // Figures that merely move are collected just for a removal; for an insertion they are only
    // counted. Three moving and one leaving figure on insert thus give four counted and one
    // collected.
    if (test == 1 && shift.mode != kRemove) continue;
    // Walking from the last figure down and adding at the head keeps the
    // collected figures in page order, as the undo re-inserts them.
    collected.AddFigure(n, 1, 0);
    if (test == 1 || asked) continue;
    asked = true;
    // A replayed shift repeats a change the user agreed to.
    CUndoManager* undo = document_->GetUndoManager();
    if (undo && undo->IsReplaying()) continue;
    if (document_->FireInquire(kLeavingQuestion, kQuestionButtons, kPresetAnswer) != kGoOnAnswer) {
      return 0;
    }
  }
  return counted > 0 ? 1 : -1;
}

void CSpaceEditor::Apply(const Shift& shift) {
  HFDM store = document_->GetStore();
  CUndoManager* undo = document_->GetUndoManager();
  CSelectionManager* selection = document_->GetSelectionManager();
  // Downwards, so that deleting a figure does not renumber those still to be visited.
  for (int n = document_->GetFigureCount(shift.page) - 1; n >= 0; --n) {
    const int test = Test(shift, n);
    if (test == 0) continue;
    if (test < 0) {
      if (undo) undo->RegisterImageBlockOf(CUndoList::kFreeOnCommit, n, shift.page);
      if (!document_->DeleteFigure(shift.page, n)) document_->RaiseLastStoreError();
      // Keeps the working slot in step with the deletion, since Test looks figures up there when
      // flag is 0.
      selection->OnFigureDeleted(CSelectionManager::kWorkingSlot, shift.page, n);
      continue;
    }
    std::unique_ptr<CFigureObject> figure =
        document_->LoadFigureObject(&document_->GetPageSet(), shift.page, n, FDM_PART_WHOLE);
    if (!figure || !FdmMoveFigure(store, figure->GetRecord(), shift.dx, shift.dy) ||
        !document_->ReplaceFigure(shift.page, n, figure->GetRecord())) {
      document_->RaiseLastStoreError();
    }
  }
}

int CSpaceEditor::ShiftSpaceWith(int16_t page, FDMPOINT start, FDMPOINT end, int mode,
                                 int direction, int region, uint16_t planeMask, int flag) {
  if (!document_ || !document_->GetSelectionManager()) return 0;
  CUndoManager* undo = document_->GetUndoManager();
  if (!undo) return 0;
  Shift shift{page,
              {std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
               std::max(start.y, end.y)},
              0,
              0,
              mode,
              direction,
              region,
              planeMask,
              flag,
              {}};
  // A band from 100 to 150 gives a shift of 50 on insert and -50 on remove.
  const int32_t sign = mode == kRemove ? -1 : 1;
  if (direction == kHorizontal) {
    shift.dx = sign * (shift.band.right - shift.band.left);
  } else {
    shift.dy = sign * (shift.band.bottom - shift.band.top);
  }
  document_->GetWorkArea(&shift.workArea);
  CSelection collected(document_);
  collected.InitForPage(page);
  const int found = Collect(shift, collected);
  // Nothing to shift (-1) counts as done and answers 1; a refusal (0) answers 0.
  if (found <= 0) return found < 0 ? 1 : 0;

  std::unique_ptr<CSpaceRecord> made;
  if (mode == kRemove) {
    made = std::make_unique<CSpaceRemoveRecord>(page, start, end, direction);
  } else {
    made =
        std::make_unique<CSpaceInsertRecord>(page, start, end, direction, region, planeMask, flag);
  }
  // The undo manager owns the record from here on. A null answer skips the saving of figures, and
  // the shift still runs.
  auto* record = static_cast<CSpaceRecord*>(undo->AddRecord(std::move(made)));
  const FDMPAGESET set = ToStorePageSet(document_->GetPageSet());
  HFDM store = document_->GetStore();
  try {
    if (record && !record->SaveFigures(document_, &collected)) {
      undo->AbortGroup();
      return 0;
    }
    FdmSetPlaneFlags(store, &set, page, 1, kMovingPlaneFlags);
    try {
      Apply(shift);
    } catch (...) {
      // The flags are reset on this path too, before the outer handler aborts the undo group.
      FdmSetPlaneFlags(store, &set, page, 0, kMovingPlaneFlags);
      throw;
    }
    FdmSetPlaneFlags(store, &set, page, 0, kMovingPlaneFlags);
  } catch (...) {
    undo->AbortGroup();
    throw;
  }
  undo->EndGroup();
  document_->UpdateEmbeddedControls(document_->GetEmbeddedControlsWord());
  document_->GetSelectionManager()->InvalidateRegions(CSelectionManager::kCurrentSlot);
  document_->SetModified();
  document_->RedrawPanesOfPage(page);
  document_->CloseAllOleItems();
  document_->RefreshOleCommandStates();
  return 1;
}
