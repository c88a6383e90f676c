// The selection snapshot records of the commands that copy or move the
// selected figures to other pages or planes. Undo restores the figures
// from what the record saved or deletes the copies; redo runs the command
// again with the stored parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/SelectionUndo.h"

// Category 9: copies of the figures appended to every page of a range.
// Undo deletes, on every page of the range but the figures' own, as many
// figures from the end as the record's state 0 holds; the paste frames
// among the copies are linked when the group closes.
class CCopyToPagesUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 9;

  CCopyToPagesUndo(int16_t first, int16_t last) : first_(first), last_(last) {}
  int GetCategory() override { return kCategory; }
  // The number of links the copies will need, then state 0.
  int Attach(CDravDoc* document) override;
  // Links of the paste frames among the copies; no state 1.
  int Close(CDravDoc* document) override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  int16_t first_;
  int16_t last_;
  int32_t linkCount_ = 0;
};

// Category 10: figure j of the selection went to the end of page first +
// j, moved (move flag 1) or copied.
class CDistributeToPagesUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 10;

  CDistributeToPagesUndo(int16_t first, int32_t move) : first_(first), move_(move) {}
  int GetCategory() override { return kCategory; }
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  // Takes each moved figure from the end of its page back to its number.
  int MoveBack(CDravDoc* document);

  int16_t first_;
  int32_t move_;
};

// Category 11: the selected figures moved onto another plane. The plane
// byte of each is saved when the group opens and put back by undo.
class CChangePlaneUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 11;

  explicit CChangePlaneUndo(int16_t plane) : plane_(plane) {}
  int GetCategory() override { return kCategory; }
  // State 0 of the current selection, which the command works on, and the
  // plane bytes of its figures.
  int Attach(CDravDoc* document) override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  int16_t plane_;
  std::vector<uint8_t> planes_;
};
