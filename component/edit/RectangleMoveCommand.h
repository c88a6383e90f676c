// CRectangleMoveCommand: moves the figures that lie in a rectangle by an
// offset; the keep flag leaves a copy in place.
//
// Least form: the command keeps its values; the move comes with the
// rectangle modes' edit commands, so a run fails with 0x2020BC2 and the
// figures stay where they are.
#pragma once

#include <cstdint>

#include "LeastEditCommand.h"
#include "bwfdm/FdmTypes.h"

class CRectangleMoveCommand : public CLeastEditCommand {
 public:
  CRectangleMoveCommand(CDravDoc* document, const FDMRECT& rectangle, FDMPOINT offset)
      : CLeastEditCommand(document), rectangle_(rectangle), offset_(offset) {}
  void SetKeep(int32_t keep) { keep_ = keep; }
  const FDMRECT& GetRectangle() const { return rectangle_; }
  FDMPOINT GetOffset() const { return offset_; }
  int32_t GetKeep() const { return keep_; }

 private:
  FDMRECT rectangle_;
  FDMPOINT offset_;
  int32_t keep_ = 0;
};
