/*
 * Undoes a clipping transformation in one of two ways, depending on whether it made copies, and
 * redoes it by running a fresh command.
 */
#include "edit/ClippingTransformUndo.h"

int CClippingTransformUndo::Attach(CDravDoc* document) {
  if (MakesCopies()) return CaptureSelection(document, kBefore);
  return CSavedFiguresUndo::Attach(document);
}

int CClippingTransformUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (!MakesCopies()) return CSavedFiguresUndo::UndoChange(document, selection);
  // The build is skipped when the delete fails.
  return DeleteStateFigures(document, kAfter, selection, 0) &&
                 BuildSelection(document, kBefore, selection)
             ? 1
             : 0;
}

int CClippingTransformUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // Saved before the command changes the figures; if that fails, redo stops without running it.
  if (!SaveBefore(document)) return 0;
  std::unique_ptr<CClipTransformCommand> command = MakeCommand(document);
  command->SetTarget(selection);
  return command->Run(nullptr, 1);
}

std::unique_ptr<CClipTransformCommand> CClippingTransformUndo::MakeCommand(
    CDravDoc* document) const {
  return std::make_unique<CClipTransformCommand>(document, area_, displacement_, MakesCopies());
}
