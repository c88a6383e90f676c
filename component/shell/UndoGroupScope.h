// One undo group of a document step: opened with the category, closed by
// End, aborted by Abort or when an exception leaves the step first.
#pragma once

#include "edit/UndoManager.h"

class UndoGroupScope {
 public:
  UndoGroupScope(CUndoManager* undo, int category) : undo_(undo) {
    undo_->BeginGroup(category, nullptr);
  }
  // The exception that ends the step passes on; a failure of the abort
  // itself (the history is then cleared) must not replace it.
  ~UndoGroupScope() {
    if (!open_) return;
    try {
      undo_->AbortGroup();
    } catch (...) {
    }
  }
  UndoGroupScope(const UndoGroupScope&) = delete;
  UndoGroupScope& operator=(const UndoGroupScope&) = delete;

  void End() {
    open_ = false;
    undo_->EndGroup();
  }
  void Abort() {
    open_ = false;
    undo_->AbortGroup();
  }

 private:
  CUndoManager* undo_;
  bool open_ = true;
};
