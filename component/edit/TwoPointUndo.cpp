/*
 * Undoes and repeats a move of points in one of two ways, chosen by newFigures_. With 1 the state
 * after the command tells undo which figures to delete; otherwise the base's saved copies go back.
 */
#include "edit/TwoPointUndo.h"

int CTwoPointUndo::Attach(CDravDoc* document) {
  if (newFigures_ == kNewFigures) return CaptureSelection(document, kBefore);
  return CSavedFiguresUndo::Attach(document);
}

int CTwoPointUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (newFigures_ != kNewFigures) return CSavedFiguresUndo::UndoChange(document, selection);
  return DeleteStateFigures(document, kAfter, selection, 0) &&
                 BuildSelection(document, kBefore, selection)
             ? 1
             : 0;
}

int CTwoPointUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // Saving comes before Run, which changes the figures.
  if (newFigures_ == 0 && !SaveBefore(document)) return 0;
  std::unique_ptr<CMovePointsCommand> command = MakeCommand(document);
  if (!command->SetTarget(selection)) return 0;
  return command->Run(nullptr, 1) == 1 ? 1 : 0;
}

std::unique_ptr<CMovePointsCommand> CTwoPointUndo::MakeCommand(CDravDoc* document) const {
  return std::make_unique<CMovePointsCommand>(document, first_, second_, newFigures_);
}
