// The document's undo manager: the undo lists of the document's edits and
// the mark of the state that was last saved.
//
// This holds what the document control relies on so far: binding to the
// document (initialisation fails without one) and the change note that
// forgets (0) or sets (1) the saved point. Undo records and groups come with
// the edit commands.
#pragma once

class CDravDoc;

class CUndoManager {
 public:
  explicit CUndoManager(CDravDoc* document) : document_(document) {}

  bool Init();
  // 0: no undo or redo position counts as saved; 1: the current position is
  // the saved one.
  void NoteChange(int saved);
  bool IsAtSavedPoint() const { return atSavedPoint_; }

 private:
  CDravDoc* document_;
  bool atSavedPoint_ = false;
};
