// Records that keep copies of the figure records of the state before a
// change: undo deletes the figures as the change left them and inserts the
// copies at their former numbers, which restores the former order because
// the numbers of a state ascend. The generic group heads of the undo list
// and the records of commands that replay themselves build on it.
#pragma once

#include <optional>
#include <vector>

#include "edit/SelectionUndo.h"

class CSavedFiguresUndo : public CSelectionUndo {
 public:
  ~CSavedFiguresUndo() override { FreeSavedCopies(1); }

  // 2 when both states hold figures, 3 when only state 0 does, 1 when only
  // state 1 does, 4 when neither.
  int GetUndoRedrawMode() override;
  // Captures state 0 and saves copies of its figures. A reopened head keeps
  // what it captured when it was first attached.
  int Attach(CDravDoc* document) override;
  // Deletes the figures of state 1 and puts the copies back.
  int UndoChange(CDravDoc* document, CSelection* selection) override;

  // Copies of the figures of state 0, the last first; 1 when they are held
  // already, 0 when one cannot be taken (those taken stay held).
  virtual int SaveBefore(CDravDoc* document);
  // Inserts the copies at the state's numbers, ascending, and refills the
  // selection with the state; 1 at once for a state without figures.
  virtual int RestoreFigures(CDravDoc* document, int state, std::vector<FigureCopy>* copies,
                             CSelection* selection);

  bool HoldsBeforeCopies() const { return before_.has_value(); }

 protected:
  // Copies of the state's figures into copies (made when missing).
  int SaveCopies(CDravDoc* document, int state, std::optional<std::vector<FigureCopy>>& copies);
  // Releases the copies, the last first, and drops the array; releaseItems
  // 0 after the copies went back into the store.
  void FreeCopies(std::optional<std::vector<FigureCopy>>& copies, int releaseItems);
  void FreeSavedCopies(int releaseItems) { FreeCopies(before_, releaseItems); }

  std::optional<std::vector<FigureCopy>> before_;
};

// Category 49: the generic head that also keeps the records after the
// change, so that redo can put them back. After the first undo exactly one
// of the two copy arrays is held: the copies of the state the store does
// not show.
class CSavedFiguresBeforeAfterUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 49;

  ~CSavedFiguresBeforeAfterUndo() override { FreeCopies(after_, 1); }

  int GetCategory() override { return kCategory; }
  // 2 when both states hold figures, 1 when only state 0 does, 3 when only
  // state 1 does, 4 when neither.
  int GetRedoRedrawMode() override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  // Copies of the figures of state 1.
  int SaveAfter(CDravDoc* document) { return SaveCopies(document, kAfter, after_); }

  bool HoldsAfterCopies() const { return after_.has_value(); }

 protected:
  std::optional<std::vector<FigureCopy>> after_;
};

// Category 49 opened for a request of category 51 that could not continue
// the newest group. Reopened by a later request, it keeps state 1 as first
// captured and saves the copies of its figures anew when that group closes.
class CSavedFiguresContinuedUndo : public CSavedFiguresBeforeAfterUndo {
 public:
  int Close(CDravDoc* document) override;
};

// Category 52 (a paste): masters that the change appended to the master
// list (page 0), which reference figures refer to, are taken off by undo,
// the last first, and appended again by redo, beside what the category 49
// head does with the selection's figures.
class CMasterListFiguresUndo : public CSavedFiguresBeforeAfterUndo {
 public:
  static constexpr int kCategory = 52;

  ~CMasterListFiguresUndo() override { FreeCopies(masters_, 1); }

  int GetCategory() override { return kCategory; }
  // Notes how many figures the master list holds before the change.
  int Attach(CDravDoc* document) override;
  // The change appended the figures the master list holds beyond that.
  int Close(CDravDoc* document) override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  int GetAppendedMasterCount() const { return mastersAppended_; }

 private:
  static constexpr int16_t kMasterPage = 0;

  std::optional<std::vector<FigureCopy>> masters_;
  int32_t mastersAppended_ = 0;
};
