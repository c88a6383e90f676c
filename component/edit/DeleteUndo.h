// Category 31: the delete command's record. It keeps copies of the deleted
// figures, which undo puts back at their former numbers; redo deletes the
// same figures again. When the delete closed up the space the figures left,
// the region service's record of that shift is nested in this one and is
// undone first.
#pragma once

#include <memory>

#include "edit/SavedFiguresUndo.h"

class CDeleteUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 31;

  int GetCategory() override { return kCategory; }
  int GetRedoRedrawMode() override { return kRedrawFirst; }
  // The record takes ownership.
  void AttachNested(CUndoRecord* record) override { nested_.reset(record); }
  // The nested record first (its pages and areas are not used), then the
  // copies back; 0 when the nested record cannot be undone.
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  // Saves the figures again and deletes them, closing up the space when a
  // nested record says the first delete did.
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  std::unique_ptr<CUndoRecord> nested_;
};
