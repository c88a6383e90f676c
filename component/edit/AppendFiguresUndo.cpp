/*
 * Undo records for figures added to a page, either appended at its end or inserted at one
 * position. A record keeps copies of the added figures: undo deletes the figures from the page,
 * and redo puts duplicates of the copies back. For appended figures Attach has to run before they
 * are added and Close after, because the difference between two figure counts tells how many there
 * are. Undo finds them again by position alone, so it relies on the page being as the group left
 * it.
 */
#include "edit/AppendFiguresUndo.h"

#include <new>

#include "edit/DeleteFiguresCommand.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FrameRecord.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

namespace {

// A copy a redo puts into the store: the saved copy with an image block of
// its own, so that the store and the record never share one. The block is
// logged with the transaction the redo runs in: a redo that fails, also
// part-way, is rolled back, and the blocks of the copies it made go with
// their figures.
FigureCopy PlacedCopyOf(CDravDoc* document, const FigureCopy& saved) {
  FigureCopy placed = saved;
  if (!DuplicateImageBlock(placed)) return placed;
  try {
    document->GetUndoManager()->RegisterImageBlock(CUndoList::kFreeOnRollback, placed.data());
  } catch (...) {
    // The new block is not registered at this point, so a rollback would not release it; it has to
    // be freed here before the error goes on.
    MiscBlockFree(shared::ReadU32LE(placed.data() + figures::kImageBlockAt));
    throw;
  }
  return placed;
}

// The delete an undo of appended figures runs. The group added every one
// of them, so every one goes, locked or not; the user's delete leaves
// locked figures alone, which here would leave a figure behind that a redo
// then appends a second time.
class CAppendedFiguresDeleteCommand : public CDeleteFiguresCommand {
 public:
  explicit CAppendedFiguresDeleteCommand(CDravDoc* document) : CDeleteFiguresCommand(document, 0) {}
  int CheckTargets() override {
    // Any non-empty target passes without the base class's check; an empty one still gets the base
    // class's answer.
    return GetTarget()->GetCount() > 0 ? 1 : CDeleteFiguresCommand::CheckTargets();
  }
  int PrepareTargets() override { return GetTarget() ? kPrepared : kPrepareFailed; }
};

}  // namespace

int CAppendFiguresUndo::Attach(CDravDoc* document) {
  CEditPane* pane = document->GetActiveViewPane();
  if (!pane) return 0;
  page_ = pane->GetCurrentPage();
  // Until Close runs, count_ holds the page's figure count from before the group.
  count_ = static_cast<int16_t>(document->GetFigureCount(page_));
  return 1;
}

int CAppendFiguresUndo::Close(CDravDoc* document) {
  // From here on count_ is the number of figures added: 5 before and 8 now give 3. Zero or less
  // means there is nothing to record.
  count_ = static_cast<int16_t>(document->GetFigureCount(page_) - count_);
  if (count_ <= 0) return 0;
  FreeCopies(1);
  try {
    copies_.resize(static_cast<size_t>(count_));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return SaveAppended(document);
}

int CAppendFiguresUndo::SaveAppended(CDravDoc* document) {
  // The appended figures are the last count_ on the page: with 8 figures and 3 added, they are
  // numbers 5, 6 and 7.
  const int first = document->GetFigureCount(page_) - count_;
  try {
    for (int i = 0; i < count_; ++i) {
      copies_[i] = ReadFigureCopy(document, page_, static_cast<int16_t>(first + i), 1);
      if (copies_[i].empty()) return 0;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void CAppendFiguresUndo::FreeCopies(int freeArray) {
  for (auto copy = copies_.rbegin(); copy != copies_.rend(); ++copy) ReleaseFigureCopy(*copy, 1);
  // With freeArray 0 the emptied slots stay, so that SaveAppended can fill them again by index.
  if (freeArray == 1) copies_.clear();
}

int CAppendFiguresUndo::DeleteFigures(CDravDoc* document, int first, int count, short* firstPage,
                                      FDMRECT* firstArea) {
  CSelection selection(document);
  selection.Init(PageContext(document, page_, kWholePageCode));
  for (int n = first; n < first + count; ++n) {
    if (!selection.ToggleFigure(n, kItemAtTail)) return 0;
  }
  *firstPage = page_;
  // The area has to be taken while the figures still exist, before the command deletes them.
  selection.GetRegion(firstArea);
  CAppendedFiguresDeleteCommand command(document);
  command.SetTarget(&selection);
  return command.Run(nullptr, 1) == 1 ? 1 : 0;
}

int CAppendFiguresUndo::Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short*,
                             FDMRECT*) {
  return DeleteFigures(document, document->GetFigureCount(page_) - count_, count_, firstPage,
                       firstArea);
}

int CAppendFiguresUndo::Redo(CDravDoc* document, short*, FDMRECT*, short* secondPage,
                             FDMRECT* secondArea) {
  CSelectionManager* selection = document->GetSelectionManager();
  if (!selection) return 0;
  // Read before anything is appended, so that copy i becomes figure n + i.
  const int n = document->GetFigureCount(page_);
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  CSelection* working = selection->PrepareSlot(CSelectionManager::kWorkingSlot,
                                               PageContext(document, page_, kWholePageCode), 1);
  if (!working) return 0;
  for (size_t i = 0; i < copies_.size(); ++i) {
    FigureCopy placed = PlacedCopyOf(document, copies_[i]);
    if (!document->AppendFigure(page_, placed.data())) return 0;
    // Noted only once the document has accepted the figure.
    NoteCopyPutBack(copies_[i]);
    working->AddFigure(n + static_cast<int>(i), kItemAtTail, 1);
  }
  *secondPage = page_;
  working->GetRegion(secondArea);
  // The selection is built even when it is not wanted afterwards, because the region to report is
  // read from it.
  if (HasFlags(kNoSelectionAfterRedo)) selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return 1;
}

CAppendFiguresSelectUndo::CAppendFiguresSelectUndo(CDravDoc* document, int category)
    : CAppendFiguresUndo(category) {
  if (document->GetApp()->Settings().selectAfterDraw == 0) SetFlags(kNoSelectionAfterRedo);
}

int CAppendFiguresContinuedUndo::Attach(CDravDoc* document) {
  if (HasFlags(kReopened)) return 1;
  return CAppendFiguresSelectUndo::Attach(document);
}

int CAppendFiguresContinuedUndo::Close(CDravDoc* document) {
  if (!HasFlags(kReopened)) return CAppendFiguresSelectUndo::Close(document);
  // A reopened record keeps its page and count, so the old copies are released and the same last
  // count_ figures are saved afresh.
  FreeCopies(0);
  return SaveAppended(document);
}

CInsertFigureUndo::CInsertFigureUndo(int16_t page, int16_t index) : CAppendFiguresUndo(4) {
  page_ = page;
  // In this class count_ is the inserted figure's position, not a number of figures.
  count_ = index;
}

int CInsertFigureUndo::Attach(CDravDoc* document) {
  FreeCopies(1);
  copies_.push_back(ReadFigureCopy(document, page_, count_, 1));
  return copies_.front().empty() ? 0 : 1;
}

int CInsertFigureUndo::Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short*,
                            FDMRECT*) {
  // Deletes exactly one figure, starting at the stored position.
  return DeleteFigures(document, count_, 1, firstPage, firstArea);
}

int CInsertFigureUndo::Redo(CDravDoc* document, short*, FDMRECT*, short* secondPage,
                            FDMRECT* secondArea) {
  CSelectionManager* selection = document->GetSelectionManager();
  if (!selection || copies_.empty()) return 0;
  FigureCopy placed = PlacedCopyOf(document, copies_.front());
  if (!document->InsertFigure(page_, count_, placed.data())) return 0;
  NoteCopyPutBack(copies_.front());
  // The figure is selected just long enough to read its region; the slot is cleared again below.
  selection->AddToWorkingSelection(page_, count_);
  *secondPage = page_;
  *secondArea = selection->GetSelectionRegion(CSelectionManager::kWorkingSlot);
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return 1;
}
