/*
 * Turns figures about a reference point by an angle that comes either from the constructor or from
 * Track during a drag. TransformFigure does not use that angle directly: GetCopyAngle first
 * derives the current copy's share, from which the matrix is built.
 */
#include "edit/RotateCommand.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "figures/FigureObject.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr int32_t kUnitsPerDegree = 64;
// Shift turns in steps of 45 degrees.
constexpr int32_t kShiftStep = 45 * kUnitsPerDegree;

// The angle moved to the nearest multiple of step (a remainder of more than
// half a step goes on to the next one).
int32_t SnapToStep(int32_t angle, int32_t step) {
  // The remainder keeps the sign of the angle, so both directions snap alike. With step 2880, 5000
  // leaves 2120, more than 1440, and goes to 5760; 4320 leaves exactly 1440 and drops to 2880.
  const int32_t rest = angle % step;
  angle -= rest;
  if (std::abs(rest) > step / 2) angle += rest > 0 ? step : -step;
  return angle;
}

// Held to -11520..11520.
int32_t Normalise(int32_t angle) {
  // For example, 20000 becomes -3040. Both -11520 and 11520 stay as they are.
  if (angle < -shared::kFullTurn) angle += shared::kFullTurn;
  if (angle > shared::kFullTurn) angle -= shared::kFullTurn;
  if (angle > shared::kHalfTurn) angle -= shared::kFullTurn;
  if (angle < -shared::kHalfTurn) angle += shared::kFullTurn;
  return angle;
}

}  // namespace

CRotateCommand::CRotateCommand(CDravDoc* document, int32_t angle, FDMPOINT reference, int32_t copy,
                               int16_t multipleMode, int16_t copyCount, int32_t flag)
    : CFigureTransformCommand(document, copy, kTargetPage, multipleMode, copyCount),
      angle_(angle),
      flag_(flag) {
  SetReferencePoint(reference);
  SetStartPoint(reference);
}

int CRotateCommand::Track(uint32_t keys, int32_t x, int32_t y, int) {
  const FDMPOINT reference = GetReferencePoint();
  const FDMPOINT start = GetStartPoint();
  const FDMPOINT pointer{x, y};
  int32_t first = FdmVectorAngle(&reference, &start);
  int32_t last = FdmVectorAngle(&reference, &pointer);
  int32_t angle = last - first;
  if (keys & kShiftKey) angle = SnapToStep(angle, kShiftStep);
  angle = Normalise(angle);
  // Sorted only after the signed angle has been taken, so the direction of the turn is not lost.
  if (first > last) std::swap(first, last);
  // Directions 1000 and 22000 lie 21000 apart, so the arc becomes 22000 to 24040. The end may
  // therefore exceed a full turn, but it never lies below the start.
  if (last - first > shared::kHalfTurn - 1) {
    // The arc goes the short way round, through direction 0.
    const int32_t oldFirst = first;
    first = last;
    last = oldFirst + shared::kFullTurn;
  }
  // With Shift held the arc can move while the snapped angle stays the same, so all three values
  // are compared.
  const bool changed = angle != angle_ || first != startAngle_ || last != endAngle_;
  angle_ = angle;
  startAngle_ = first;
  endAngle_ = last;
  return changed ? 1 : 0;
}

int32_t CRotateCommand::GetCopyAngle() const {
  // Worked out in 64 bits, since a repeated copy multiplies the angle. A share of 30000 gives
  // 6960, and -5760 gives 17280.
  int64_t angle = CopyShare(int64_t{angle_}) % shared::kFullTurn;
  if (angle < 0) angle += shared::kFullTurn;
  return static_cast<int32_t>(angle);
}

bool CRotateCommand::TransformFigure(CFigureObject* figure) {
  if (!figure) return false;
  const FDMPOINT r = GetReferencePoint();
  const int32_t angle = GetCopyAngle();
  const double theta = angle * std::numbers::pi / shared::kHalfTurn;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  FDMMATRIX matrix;
  FdmMatrixIdentity(&matrix);
  matrix.m00 = c;
  matrix.m01 = -s;
  // The offsets keep the reference point in place. For (100, 50) at 90 degrees they are 150 and
  // -50, which map the point back onto itself.
  matrix.m02 = r.x - c * r.x + s * r.y;
  matrix.m10 = s;
  matrix.m11 = c;
  matrix.m12 = r.y - s * r.x - c * r.y;
  // The matrix holds its rotation in degrees, so 5760 is stored as 90.
  matrix.rotation = static_cast<double>(angle) / kUnitsPerDegree;
  return figure->Transform(&matrix);
}

void CRotateCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) {
    // Records the whole angle, not one copy's share, together with the copy mode and count.
    undo->AddRecord(std::make_unique<CRotateUndo>(angle_, GetReferencePoint(), GetCopyFlag(),
                                                  GetMultipleMode(), GetCopyCount()));
  }
}
