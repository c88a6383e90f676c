// The state of the document's edit commands: the document, its undo
// manager, the last point an edit used and the vertex ranges it works on.
#pragma once

#include <cstdint>

class CDravDoc;
class CUndoManager;

struct EditStatePoint {
  int32_t x;
  int32_t y;
};

class EditStateBlock {
 public:
  // The point an edit starts from before any edit set one.
  static constexpr EditStatePoint kNoPoint{-16384, -16384};

  // Binds the block; with reset the last point and the ranges return to
  // their initial state. False without a document or undo manager.
  bool Init(CDravDoc* document, CUndoManager* undo, bool reset);
  // Lets go of what the block holds; cannot fail.
  void Release();

  CDravDoc* GetDocument() const { return document_; }
  EditStatePoint GetLastPoint() const { return lastPoint_; }
  int GetRangeCount() const { return rangeCount_; }

 private:
  CDravDoc* document_ = nullptr;
  CUndoManager* undo_ = nullptr;
  EditStatePoint lastPoint_ = kNoPoint;
  int rangeCount_ = 0;
};
