// CRectangleMoveCommand: moves the figures that lie in a rectangle by an
// offset; the keep flag leaves the figures in place and moves copies. The
// caller selects the figures of the rectangle and runs the command on that
// selection; the move is the drag transform's, with its undo record.
#pragma once

#include <cstdint>

#include "edit/DragTransformCommand.h"
#include "bwfdm/FdmTypes.h"

class CRectangleMoveCommand : public CDragTransformCommand {
 public:
  CRectangleMoveCommand(CDravDoc* document, const FDMRECT& rectangle, FDMPOINT offset)
      : CDragTransformCommand(document, MoveBy(offset)), rectangle_(rectangle) {}
  void SetKeep(int32_t keep) {
    keep_ = keep;
    SetCopyFlag(keep);
  }
  const FDMRECT& GetRectangle() const { return rectangle_; }
  int32_t GetKeep() const { return keep_; }

 private:
  static DragTransformParams MoveBy(FDMPOINT offset) {
    DragTransformParams params;
    params.offset = offset;
    return params;
  }

  FDMRECT rectangle_;
  int32_t keep_ = 0;
};
