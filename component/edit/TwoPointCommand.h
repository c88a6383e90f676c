// CCategory48Command: the edit command that changes the selected figures
// by two points, or adds new figures for them with the new-figures flag.
// Its undo group is headed by CTwoPointUndo.
//
// Not built yet: waits for the two-point edit of the edit commands. Until
// then it is a CNotAvailableEditCommand that keeps its points and flag.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/NotAvailableEditCommand.h"

class CCategory48Command : public CNotAvailableEditCommand {
 public:
  CCategory48Command(CDravDoc* document, FDMPOINT first, FDMPOINT second)
      : CNotAvailableEditCommand(document), first_(first), second_(second) {}
  void SetNewFigures(int32_t flag) { newFigures_ = flag; }
  FDMPOINT GetFirstPoint() const { return first_; }
  FDMPOINT GetSecondPoint() const { return second_; }
  int32_t GetNewFigures() const { return newFigures_; }

 private:
  FDMPOINT first_;
  FDMPOINT second_;
  int32_t newFigures_ = 0;
};
