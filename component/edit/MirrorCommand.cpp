/*
 * Reflects figures across a line held as two points, the base class's reference and start point.
 * The constructor sets them and Track moves them during a drag. TransformFigure derives the matrix
 * from them afresh for each figure, AfterFigure then drops parameters according to the axis kind,
 * and BeginUndoGroup hands the same two points to the undo record.
 */
#include "edit/MirrorCommand.h"

#include <memory>

#include "shell/services/AngleSnap.h"
#include "figures/FigureObject.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"

namespace {

constexpr int kAxisSnapDegrees = 45;
// The special-figure parameter modes a mirror drops by.
constexpr int16_t kDropUnequal = 1;
constexpr int16_t kDropAlways = 0;

}  // namespace

CMirrorCommand::CMirrorCommand(CDravDoc* document, int mode, FDMPOINT reference, FDMPOINT second,
                               int32_t copy, int32_t flag)
    : CFigureTransformCommand(document, copy, kTargetPage), mode_(mode), flag_(flag) {
  // A vertical or horizontal axis runs through the first point: its second
  // point lies one unit along the axis, so that the run and its redo (which
  // keeps the two points) mirror about that axis.
  if (mode == kVerticalAxis) second = FDMPOINT{reference.x, reference.y + 1};
  if (mode == kHorizontalAxis) second = FDMPOINT{reference.x + 1, reference.y};
  SetReferencePoint(reference);
  SetStartPoint(second);
}

int CMirrorCommand::Track(uint32_t keys, int32_t x, int32_t y, int) {
  FDMPOINT reference = GetReferencePoint();
  FDMPOINT second = GetStartPoint();
  switch (mode_) {
    case kVerticalAxis:
      // Both points take the same x while their y values stay one unit apart, so the axis remains
      // vertical and never shrinks to a point.
      reference.x = second.x = x;
      break;
    case kHorizontalAxis:
      reference.y = second.y = y;
      break;
    case kTwoPointAxis:
      second = FDMPOINT{x, y};
      if (keys & kShiftKey) SnapPointToAngle(reference, &second, kAxisSnapDegrees, 0);
      break;
    default:
      return 0;
  }
  // The old points are read before they are overwritten, so that the answer is 1 only when the
  // axis really moved.
  const FDMPOINT oldReference = GetReferencePoint();
  const FDMPOINT oldSecond = GetStartPoint();
  SetReferencePoint(reference);
  SetStartPoint(second);
  const bool changed = reference.x != oldReference.x || reference.y != oldReference.y ||
                       second.x != oldSecond.x || second.y != oldSecond.y;
  return changed ? 1 : 0;
}

bool CMirrorCommand::TransformFigure(CFigureObject* figure) {
  if (!figure) return false;
  const FDMPOINT r = GetReferencePoint();
  const FDMPOINT b = GetStartPoint();
  // The normal of the axis; the reflection across the line through r.
  const double nx = static_cast<double>(r.y) - b.y;
  const double ny = static_cast<double>(b.x) - r.x;
  const double length = nx * nx + ny * ny;
  FDMMATRIX matrix;
  FdmMatrixIdentity(&matrix);
  // Coinciding points give length 0; the matrix then stays the identity and the division is
  // skipped. With r (10, 0) and b (10, 1), nx is -1 and ny is 0, so m00 is -1, m11 is 1 and m02 is
  // 20: x becomes 20 - x and y is kept.
  if (length != 0) {
    matrix.m00 = (ny * ny - nx * nx) / length;
    matrix.m11 = -matrix.m00;
    matrix.m01 = matrix.m10 = -2 * nx * ny / length;
    matrix.m02 = r.x - (matrix.m00 * r.x + matrix.m01 * r.y);
    matrix.m12 = r.y - (matrix.m10 * r.x + matrix.m11 * r.y);
  }
  return figure->Transform(&matrix);
}

int CMirrorCommand::AfterFigure(CFigureObject* figure) {
  switch (mode_) {
    case kVerticalAxis:
    case kHorizontalAxis:
      return figure->DropSpecialFigureParameters(kDropUnequal, 1) ? 1 : 0;
    case kTwoPointAxis:
      // The kind decides here, not the direction: a two-point axis that happens to be vertical
      // still uses kDropAlways.
      return figure->DropSpecialFigureParameters(kDropAlways, 1) ? 1 : 0;
    default:
      return 0;
  }
}

void CMirrorCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) {
    undo->AddRecord(
        std::make_unique<CAxisTransformUndo>(GetStartPoint(), GetReferencePoint(), GetCopyFlag()));
  }
}
