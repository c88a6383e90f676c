/*
 * Undoes and redoes a change by exchanging figures in the document with copies held in the record.
 * Attach captures the earlier state and copies its figures; undo deletes the later state's figures
 * and inserts those copies. The before-and-after head first copies whatever it is about to delete,
 * so each direction prepares the other. The paste head does the same for masters at the end of the
 * master list. A failed step ends the method with 0.
 */
#include "edit/SavedFiguresUndo.h"

#include <new>

#include "shell/DravDoc.h"
#include "interaction/Selection.h"

namespace {

// The redraw mode by which states hold figures.
int RedrawModeOf(bool before, bool after, int onlyBefore, int onlyAfter) {
  if (before && after) return CUndoRecord::kRedrawBoth;
  if (before) return onlyBefore;
  if (after) return onlyAfter;
  return CUndoRecord::kRedrawNothing;
}

}  // namespace

int CSavedFiguresUndo::GetUndoRedrawMode() {
  return RedrawModeOf(GetStateCount(kBefore) > 0, GetStateCount(kAfter) > 0, kRedrawSecond,
                      kRedrawFirst);
}

// The copies have to be taken here, before the command changes the figures, since undo has no
// other source for them.
int CSavedFiguresUndo::Attach(CDravDoc* document) {
  if (HasFlags(kReopened)) return 1;
  return CaptureSelection(document, kBefore) ? SaveBefore(document) : 0;
}

int CSavedFiguresUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  // Deletion comes first because both states can use the same figure numbers; inserting earlier
  // would shift the figures that state 1's numbers stand for.
  if (!DeleteStateFigures(document, kAfter, selection, 0)) return 0;
  if (!RestoreFigures(document, kBefore, before_ ? &*before_ : nullptr, selection)) return 0;
  FreeSavedCopies(0);
  return 1;
}

int CSavedFiguresUndo::SaveBefore(CDravDoc* document) {
  return SaveCopies(document, kBefore, before_);
}

int CSavedFiguresUndo::SaveCopies(CDravDoc* document, int state,
                                  std::optional<std::vector<FigureCopy>>& copies) {
  if (copies) return 1;
  try {
    copies.emplace(static_cast<size_t>(GetStateCount(state)));
    const int16_t page = GetStatePage(state);
    // Slot i pairs with the state's number i: for figures 2, 5 and 7 the loop reads 7 into slot 2,
    // 5 into slot 1 and 2 into slot 0.
    for (int i = GetStateCount(state) - 1; i >= 0; --i) {
      (*copies)[i] =
          ReadFigureCopy(document, page, static_cast<int16_t>(GetFigureNumber(state, i)), 1);
      if ((*copies)[i].empty()) return 0;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CSavedFiguresUndo::RestoreFigures(CDravDoc* document, int state,
                                      std::vector<FigureCopy>* copies, CSelection* selection) {
  const int count = GetStateCount(state);
  if (count <= 0) return 1;
  if (!copies || copies->size() != static_cast<size_t>(count)) return 0;
  const int16_t page = GetStatePage(state);
  // Ascending order lets each copy land at its final number: with 2, 5 and 7, inserting 5 before 2
  // would let the later insertion push it to 6.
  for (int i = 0; i < count; ++i) {
    FigureCopy& copy = (*copies)[i];
    if (copy.empty()) continue;
    if (!InsertFigureCopy(document, page, static_cast<int16_t>(GetFigureNumber(state, i)), copy)) {
      return 0;
    }
  }
  return BuildSelection(document, state, selection) ? 1 : 0;
}

void CSavedFiguresUndo::FreeCopies(std::optional<std::vector<FigureCopy>>& copies,
                                   int releaseItems) {
  if (!copies) return;
  for (auto copy = copies->rbegin(); copy != copies->rend(); ++copy) {
    ReleaseFigureCopy(*copy, releaseItems);
  }
  copies.reset();
}

int CSavedFiguresBeforeAfterUndo::GetRedoRedrawMode() {
  return RedrawModeOf(GetStateCount(kBefore) > 0, GetStateCount(kAfter) > 0, kRedrawFirst,
                      kRedrawSecond);
}

int CSavedFiguresBeforeAfterUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  // SaveAfter must precede the deletion, as it reads the figures from the document.
  if (!SaveAfter(document) || !DeleteStateFigures(document, kAfter, selection, 0) ||
      !RestoreFigures(document, kBefore, before_ ? &*before_ : nullptr, selection)) {
    return 0;
  }
  FreeSavedCopies(0);
  return 1;
}

int CSavedFiguresBeforeAfterUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  if (!SaveBefore(document) || !DeleteStateFigures(document, kBefore, selection, 0) ||
      !RestoreFigures(document, kAfter, after_ ? &*after_ : nullptr, selection)) {
    return 0;
  }
  FreeCopies(after_, 0);
  return 1;
}

int CSavedFiguresContinuedUndo::Close(CDravDoc* document) {
  // SaveCopies returns at once while an array is held, so the old one must go before SaveAfter can
  // read the figures anew.
  FreeCopies(after_, 1);
  if (HasFlags(kReopened)) return SaveAfter(document);
  return CSelectionUndo::Close(document);
}

int CMasterListFiguresUndo::Attach(CDravDoc* document) {
  // A reopened head keeps the count it noted when it was first attached.
  if (!HasFlags(kReopened)) mastersAppended_ = document->GetFigureCount(kMasterPage);
  return CSavedFiguresBeforeAfterUndo::Attach(document);
}

int CMasterListFiguresUndo::Close(CDravDoc* document) {
  mastersAppended_ = document->GetFigureCount(kMasterPage) - mastersAppended_;
  return CSelectionUndo::Close(document);
}

int CMasterListFiguresUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (!CSavedFiguresBeforeAfterUndo::UndoChange(document, selection)) return 0;
  if (mastersAppended_ == 0) return 1;
  try {
    if (!masters_) masters_.emplace(static_cast<size_t>(mastersAppended_));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int n = document->GetFigureCount(kMasterPage);
  // With 12 masters of which 2 were appended, number 11 goes into slot 1 and number 10 into slot
  // 0, so the array ends up in list order for redo.
  for (int i = mastersAppended_ - 1; i >= 0; --i) {
    (*masters_)[i] = ReadFigureCopy(document, kMasterPage, static_cast<int16_t>(n - 1), 1);
    if ((*masters_)[i].empty() || !document->DeleteFigure(kMasterPage, n - 1)) return 0;
    --n;
  }
  document->FireRedisplayRefFigPalette();
  return 1;
}

int CMasterListFiguresUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // Masters go back before the figures, so that reference figures find their sources again.
  if (mastersAppended_ != 0) {
    if (!masters_ || masters_->size() != static_cast<size_t>(mastersAppended_)) return 0;
    const int n = document->GetFigureCount(kMasterPage);
    for (int i = 0; i < mastersAppended_; ++i) {
      if (!InsertFigureCopy(document, kMasterPage, static_cast<int16_t>(n + i), (*masters_)[i])) {
        return 0;
      }
    }
    FreeCopies(masters_, 0);
    document->FireRedisplayRefFigPalette();
  }
  return CSavedFiguresBeforeAfterUndo::RedoChange(document, selection);
}
