// The record of moving every selected figure by an offset of its own
// (category 15), as aligning the figures does. It keeps one snapshot (the
// figures keep their numbers) and, per figure, the offset that moves it
// back: the corner of its bounds when the group opens less the corner when
// it closes. Figures the alignment deleted (pushed off the page) are handed
// to the record before they go; undo puts them back at their numbers
// first, so that the snapshot names the figures again, and then moves the
// others back. Redo aligns again with the six options (alignment mode,
// reference shape, horizontal and vertical mode, horizontal and vertical
// position) and the rectangle kept here.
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
  ~CMoveEachFigureUndo() override;
  int GetCategory() override { return kCategory; }
  int GetUndoRedrawMode() override { return kRedrawBoth; }
  // State 0 and the corner of every figure's bounds.
  int Attach(CDravDoc* document) override;
  // Each remaining figure's offset back to its former corner.
  int Close(CDravDoc* document) override;
  // Puts the deleted figures back, then replays the snapshot.
  int Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  // Moves every figure back by its own offset.
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  // Figure number (of state 0's page, before any deletion) and its record
  // as stored, about to be deleted by the change. The copy holds what the
  // record names outside the store: a paste frame's item, an image frame's
  // image block.
  void KeepRemovedFigure(CDravDoc* document, int number, const std::vector<uint8_t>& record);

  const std::vector<FDMPOINT>& GetOffsets() const { return offsets_; }

 private:
  struct Removed {
    int number;
    FigureCopy record;
  };

  // The corners of the state 0 figures' bounds, in state order, each read
  // at its number less the deleted figures before it; a deleted figure's
  // corner is left (0, 0). False when a figure cannot be read.
  bool ReadCorners(CDravDoc* document, std::vector<FDMPOINT>& corners) const;
  bool IsRemoved(int number) const;

  std::array<int16_t, 6> options_;
  FDMRECT rect_;
  std::vector<FDMPOINT> offsets_;
  // In ascending order of number.
  std::vector<Removed> removed_;
};
