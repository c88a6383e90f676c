/*
 * Translates the move values into drag transform parameters and leaves the whole run to the base
 * class; a move from (10, 20) to (15, 12) gives the offset (5, -8).
 */
#include "edit/MoveCommand.h"

namespace {

DragTransformParams MoveParams(const MoveCommandValues& values) {
  DragTransformParams params;
  params.offset = FDMPOINT{values.to.x - values.from.x, values.to.y - values.from.y};
  params.copy = values.remain;
  params.multipleMode = values.multipleMode;
  params.copyCount = values.copyCount;
  params.page = CFigureTransformCommand::kTargetPage;
  params.planeOption = values.targetPlane;
  params.flag = CMoveCommand::kMoveFlag;
  return params;
}

}  // namespace

CMoveCommand::CMoveCommand(CDravDoc* document, const MoveCommandValues& values)
    : CDragTransformCommand(document, MoveParams(values)) {}
