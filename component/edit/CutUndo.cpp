/*
 * Undoes and redoes the three kinds of cut. Redo builds the edit command anew from the stored
 * points and options, gives it the selection as its target and counts only a run result of 1 as
 * success. Copies are saved before that run, because the run changes the figures they are taken
 * from.
 */
#include "edit/CutUndo.h"

#include "edit/CutAtCrossingsCommand.h"
#include "edit/CutAtPointCommand.h"
#include "edit/CutByRectangleCommand.h"

int CCutAtPointUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  if (!SaveBefore(document)) return 0;
  CCutAtPointCommand command(document);
  command.SetPoints(first_.x, first_.y, second_.x, second_.y);
  if (!command.SetTarget(selection)) return 0;
  return command.Run(nullptr, 1) == 1 ? 1 : 0;
}

int CCutUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (!DeleteStateFigures(document, kAfter, selection, 0)) return 0;
  int done = 0;
  // Figures that were kept whole are still on the page, so they need only be selected again.
  if (options_ & kKeepFigures) {
    done = BuildSelection(document, kBefore, selection) ? 1 : 0;
  } else {
    done = RestoreFigures(document, kBefore, before_ ? &*before_ : nullptr, selection);
  }
  // The copies go only after a successful undo; a later redo that replaces figures saves new ones.
  if (done) FreeSavedCopies(0);
  return done;
}

int CCutUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  if (!(options_ & kKeepFigures) && !SaveBefore(document)) return 0;
  std::unique_ptr<CEditCommand> command = MakeCommand(document);
  if (!command->SetTarget(selection)) return 0;
  return command->Run(nullptr, 1) == 1 ? 1 : 0;
}

std::unique_ptr<CEditCommand> CCutAtIntersectionsUndo::MakeCommand(CDravDoc* document) const {
  auto command = std::make_unique<CCutAtCrossingsCommand>(document, GetOptions() & kKeepFigures,
                                                          GetOptions() & kDeletePieces);
  command->SetPoint(point_.x, point_.y);
  return command;
}

std::unique_ptr<CEditCommand> CCutByRectangleUndo::MakeCommand(CDravDoc* document) const {
  auto command = std::make_unique<CCutByRectangleCommand>(document, GetOptions() & kKeepFigures,
                                                          GetOptions() & kDeletePieces);
  command->SetRectangle(first_.x, first_.y, second_.x, second_.y);
  return command;
}
