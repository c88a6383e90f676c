#include "edit/CutUndo.h"

int CCutUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (!DeleteStateFigures(document, kAfter, selection, 0)) return 0;
  int done = 0;
  if (options_ & kKeepFigures) {
    done = BuildSelection(document, kBefore, selection) ? 1 : 0;
  } else {
    done = RestoreFigures(document, kBefore, before_ ? &*before_ : nullptr, selection);
  }
  if (done) FreeSavedCopies(0);
  return done;
}

int CCutUndo::RedoChange(CDravDoc* document, CSelection*) {
  if (!(options_ & kKeepFigures) && !SaveBefore(document)) return 0;
  // Not built yet: waits for the cut commands, which redo would run again.
  return 0;
}
