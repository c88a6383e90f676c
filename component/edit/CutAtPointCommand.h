// CCutAtPointCommand: cuts the one selected figure at a point on it (a
// full circle between two points).
//
// Not built yet: waits for the cut modes' edit commands. Until then the
// command keeps its two points, a run fails with 0x2020BC2 and the figure
// stays whole.
#pragma once

#include "edit/NotAvailableEditCommand.h"
#include "bwfdm/FdmTypes.h"

class CCutAtPointCommand : public CNotAvailableEditCommand {
 public:
  explicit CCutAtPointCommand(CDravDoc* document) : CNotAvailableEditCommand(document) {}
  void SetPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    first_ = {x1, y1};
    second_ = {x2, y2};
  }
  FDMPOINT GetFirstPoint() const { return first_; }
  FDMPOINT GetSecondPoint() const { return second_; }

 private:
  FDMPOINT first_{};
  FDMPOINT second_{};
};
