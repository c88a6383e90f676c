#include "edit/ScaleCommand.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "figures/FigureObject.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"

namespace {

// The distance between two coordinates, which may exceed any 32-bit value.
double Span(int32_t a, int32_t b) { return std::abs(static_cast<double>(int64_t{a} - b)); }

// The factor that takes the handle's distance from the fixed point to the
// pointer's along one axis; 1 when the handle lies on the fixed point's
// axis.
double FreeFactor(int32_t pointer, int32_t handle, int32_t fixed) {
  if (handle == fixed) return 1.0;
  return static_cast<double>(int64_t{pointer} - fixed) /
         static_cast<double>(int64_t{handle} - fixed);
}

}  // namespace

CScaleCommand::CScaleCommand(CDravDoc* document, int32_t value, int mode, double xPercent,
                             double yPercent, FDMPOINT reference, int32_t copy, int16_t optionD,
                             int16_t optionE, int32_t flag)
    : CFigureTransformCommand(document, copy, kTargetPage),
      value_(value),
      optionD_(optionD),
      optionE_(optionE),
      flag_(flag) {
  const double x = xPercent / kPercent;
  const double y = yPercent / kPercent;
  switch (mode) {
    case kBothByFirst:
      scaleX_ = scaleY_ = x;
      break;
    case kFirstOnly:
      scaleX_ = x;
      break;
    case kSecondOnly:
      scaleY_ = y;
      break;
    default:
      scaleX_ = x;
      scaleY_ = y;
      break;
  }
  SetReferencePoint(reference);
  SetStartPoint(reference);
}

int CScaleCommand::Track(uint32_t keys, int32_t x, int32_t y, int constraint) {
  const FDMPOINT handle = GetStartPoint();
  const FDMPOINT fixed = GetReferencePoint();
  double sx = FreeFactor(x, handle.x, fixed.x);
  double sy = FreeFactor(y, handle.y, fixed.y);
  const bool shift = (keys & kShiftKey) != 0;
  const bool proportional =
      (constraint == kProportionalCorner && !shift) || (constraint == kFreeCorner && shift);
  switch (constraint) {
    case kProportionalCorner:
    case kFreeCorner:
      if (proportional) {
        // The axis in which the pointer moved relatively further decides; a
        // selection without extent along one axis scales by the other's.
        const double across = Span(x, fixed.x) * Span(handle.y, fixed.y);
        const double down = Span(handle.x, fixed.x) * Span(y, fixed.y);
        const bool byY = handle.x == fixed.x || (handle.y != fixed.y && across < down);
        sx = sy = byY ? sy : sx;
      }
      break;
    case kHorizontalEdge:
      sy = 1.0;
      break;
    case kVerticalEdge:
      sx = 1.0;
      break;
    default:
      return 0;
  }
  const bool changed = sx != scaleX_ || sy != scaleY_;
  scaleX_ = sx;
  scaleY_ = sy;
  return changed ? 1 : 0;
}

bool CScaleCommand::TransformFigure(CFigureObject* figure) {
  if (!figure) return false;
  const FDMPOINT r = GetReferencePoint();
  FDMMATRIX matrix;
  FdmMatrixIdentity(&matrix);
  matrix.m00 = scaleX_;
  matrix.m02 = r.x - scaleX_ * r.x;
  matrix.m11 = scaleY_;
  matrix.m12 = r.y - scaleY_ * r.y;
  matrix.scaleX = scaleX_;
  matrix.scaleY = scaleY_;
  return figure->Transform(&matrix);
}

void CScaleCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) {
    undo->AddRecord(std::make_unique<CScaleUndo>(value_, scaleX_, scaleY_, GetReferencePoint(),
                                                 GetCopyFlag(), optionD_, optionE_));
  }
}
