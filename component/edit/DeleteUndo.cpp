/*
 * Puts deleted figures back or deletes them again, undoing the nested shift first because it was
 * made after the figures had gone.
 */
#include "edit/DeleteUndo.h"

int CDeleteUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  if (nested_) {
    short page = -1;
    FDMRECT area{};
    if (!nested_->Undo(document, &page, &area, &page, &area)) return 0;
  }
  return CSavedFiguresUndo::UndoChange(document, selection);
}

int CDeleteUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  if (!SaveBefore(document)) return 0;
  return DeleteStateFigures(document, kBefore, selection, nested_ ? 1 : 0);
}
