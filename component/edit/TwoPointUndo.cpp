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
  if (newFigures_ == 0 && !SaveBefore(document)) return 0;
  std::unique_ptr<CCategory48Command> command = MakeCommand(document);
  command->SetTarget(selection);
  return command->Run(nullptr, 1);
}

std::unique_ptr<CCategory48Command> CTwoPointUndo::MakeCommand(CDravDoc* document) const {
  auto command = std::make_unique<CCategory48Command>(document, first_, second_);
  command->SetNewFigures(newFigures_);
  return command;
}
