// The record of moving the selected points (category 48): the start point
// and the offset of the move and its copy flag. With the copy flag the
// command appended moved copies, which undo deletes, and the figures it
// worked on stay as they were; otherwise the record keeps copies of the
// figures before the change and undo puts them back. Redo moves the points
// again with both points and the flag.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "edit/MovePointsCommand.h"
#include "edit/SavedFiguresUndo.h"

class CTwoPointUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 48;

  CTwoPointUndo(FDMPOINT first, FDMPOINT second, int32_t newFigures)
      : first_(first), second_(second), newFigures_(newFigures) {}
  int GetCategory() override { return kCategory; }
  // With new figures state 0 alone.
  int Attach(CDravDoc* document) override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  // The figures are saved first unless the command adds new ones.
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  std::unique_ptr<CMovePointsCommand> MakeCommand(CDravDoc* document) const;

 private:
  static constexpr int32_t kNewFigures = 1;

  FDMPOINT first_;
  FDMPOINT second_;
  int32_t newFigures_;
};
