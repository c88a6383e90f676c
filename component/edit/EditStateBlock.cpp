/*
 * Binds the edit state to a document and its undo manager, and unbinds it.
 */
#include "edit/EditStateBlock.h"

bool EditStateBlock::Init(CDravDoc* document, CUndoManager* undo, bool reset) {
  if (!document || !undo) return false;
  document_ = document;
  undo_ = undo;
  if (reset) {
    lastPoint_ = kNoPoint;
    rangeCount_ = 0;
  }
  return true;
}

// Leaves lastPoint_ as it is; an Init with reset returns it to kNoPoint.
void EditStateBlock::Release() {
  document_ = nullptr;
  undo_ = nullptr;
  rangeCount_ = 0;
}
