// CTearMoveCommand: tears the figures of a rectangle off along its edges
// and moves the torn parts by an offset; remain keeps the original.
//
// Not built yet: waits for the tear mode's edit commands. Until then the
// command keeps its values, a run fails with 0x2020BC2 and the figures stay
// whole.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"
#include "bwfdm/FdmTypes.h"

class CTearMoveCommand : public CNotAvailableEditCommand {
 public:
  CTearMoveCommand(CDravDoc* document, const FDMRECT& rectangle, int32_t dx, int32_t dy,
                   int32_t remain)
      : CNotAvailableEditCommand(document),
        rectangle_(rectangle),
        dx_(dx),
        dy_(dy),
        remain_(remain) {}
  const FDMRECT& GetRectangle() const { return rectangle_; }
  int32_t GetDx() const { return dx_; }
  int32_t GetDy() const { return dy_; }
  int32_t GetRemain() const { return remain_; }

 private:
  FDMRECT rectangle_;
  int32_t dx_;
  int32_t dy_;
  int32_t remain_;
};
