/*
 * Undoes and repeats the two division commands from the selection states and parameters kept in
 * their records. Undo deletes the figures of kAfter before it selects those of kBefore; redo
 * builds a new command and runs it on the selection it is given. For copies, Close captures
 * kAfter, and redo hands the kept frame links to RelinkOleFrames once the copies exist.
 */
#include "edit/DuplicateUndo.h"

#include "edit/DivideFigureCommand.h"

namespace {

// Only a quiet refusal comes back as 0; a document error raised by Run passes through to the
// caller.
int RunOn(CEditCommand& command, CSelection* selection) {
  if (!command.SetTarget(selection)) return 0;
  return command.Run(nullptr, 1) == 1 ? 1 : 0;
}

}  // namespace

int CDuplicateExUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (!DeleteStateFigures(document, kAfter, selection, 0)) return 0;
  return BuildSelection(document, kBefore, selection) ? 1 : 0;
}

int CDuplicateExUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  CDivisionMarksCommand command(document, count_, valueA_, valueB_, valueC_,
                                static_cast<uint32_t>(valueD_), mode_, &offset_);
  return RunOn(command, selection);
}

int CDuplicateOffsetUndo::Close(CDravDoc* document) {
  return CaptureSelection(document, kAfter, 1);
}

int CDuplicateOffsetUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (!DeleteStateFigures(document, kAfter, selection, 0)) return 0;
  return BuildSelection(document, kBefore, selection) ? 1 : 0;
}

int CDuplicateOffsetUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // A repeat binds the copies to the items the first run made instead of
  // copying the embedded objects again.
  CDivisionCopiesCommand command(document, count_, option_, valueA_, valueB_, &secondOffset_, mode_,
                                 &offset_, 0);
  if (!RunOn(command, selection)) return 0;
  return RelinkOleFrames(document, GetOleFrameLinks());
}
