// The record of moving every selected figure by an offset of its own
// (category 15), as aligning the figures against a rectangle does. It
// keeps one snapshot (the figures keep their numbers) and, per figure, the
// offset that moves it back: the corner of its bounds when the group
// opens less the corner when it closes.
//
// Not built yet: waits for the command that moves each figure, which
// offers this record and which redo runs again with the six options and
// the rectangle kept here; until then redo fails and the undo list drops
// the redo history.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/SelectionUndo.h"

class CMoveEachFigureUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 15;

  CMoveEachFigureUndo(const std::array<int16_t, 6>& options, const FDMRECT& rect)
      : options_(options), rect_(rect) {
    SetFlags(kSingleState);
  }
  int GetCategory() override { return kCategory; }
  int GetUndoRedrawMode() override { return kRedrawBoth; }
  // State 0 and the corner of every figure's bounds.
  int Attach(CDravDoc* document) override;
  // Each figure's offset back to its former corner.
  int Close(CDravDoc* document) override;
  // Moves every figure back by its own offset.
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  const std::vector<FDMPOINT>& GetOffsets() const { return offsets_; }

 private:
  // The corners of the state 0 figures' bounds, in state order; false when
  // a figure cannot be read.
  bool ReadCorners(CDravDoc* document, std::vector<FDMPOINT>& corners);

  std::array<int16_t, 6> options_;
  FDMRECT rect_;
  std::vector<FDMPOINT> offsets_;
};
