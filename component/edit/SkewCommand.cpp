/*
 * Slants figures by two shear ratios, which come either from percentages given to the constructor
 * or from Track while the pointer is dragged. TransformFigure turns the current ratios into a
 * matrix for each figure, scaled by that copy's share, and AfterFigure then drops special
 * parameters. BeginUndoGroup stores the full ratios with the copy settings, so they must be final
 * by the time the undo group opens.
 */
#include "edit/SkewCommand.h"

#include <cstdint>
#include <memory>

#include "shell/services/AngleSnap.h"
#include "figures/FigureObject.h"
#include "shell/services/DocumentError.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"

namespace {

constexpr int kShearSnapDegrees = 90;
// A slant always drops a special figure's parameters.
constexpr int16_t kDropAlways = 2;

// The pointer's displacement from the handle over the handle's distance
// from the fixed point; 0 for a handle at no distance.
double Ratio(int32_t pointer, int32_t handle, int32_t handleAcross, int32_t fixedAcross) {
  // Guards the division. The 64-bit differences below cannot overflow for far apart 32-bit
  // coordinates. Pointer 150, handle 100, handle across 300 and fixed across 100 give 50 / 200 =
  // 0.25.
  if (handleAcross == fixedAcross) return 0.0;
  return static_cast<double>(int64_t{pointer} - handle) /
         static_cast<double>(int64_t{handleAcross} - fixedAcross);
}

}  // namespace

CSkewCommand::CSkewCommand(CDravDoc* document, int mode, double firstPercent, double secondPercent,
                           FDMPOINT reference, int32_t copy, int16_t multipleMode,
                           int16_t copyCount, int32_t flag)
    : CFigureTransformCommand(document, copy, kTargetPage, multipleMode, copyCount),
      first_(mode == kSecondOnly ? 0.0 : firstPercent / kPercent),
      second_(mode == kFirstOnly ? 0.0 : secondPercent / kPercent),
      flag_(flag) {
  // No kind leaves the ratios unset.
  if (mode < kFirstOnly || mode > kBoth) ThrowDocumentError(kBadKindError);
  SetReferencePoint(reference);
  SetStartPoint(reference);
}

int CSkewCommand::Track(uint32_t keys, int32_t x, int32_t y, int constraint) {
  const FDMPOINT handle = GetStartPoint();
  const FDMPOINT fixed = GetReferencePoint();
  FDMPOINT pointer{x, y};
  double first = 0.0;
  double second = 0.0;
  switch (constraint) {
    case kFirstOnly:
      first = Ratio(pointer.x, handle.x, handle.y, fixed.y);
      break;
    case kSecondOnly:
      second = Ratio(pointer.y, handle.y, handle.x, fixed.x);
      break;
    case kBoth:
      // Snapping leaves the pointer displaced along one axis only, so one of the two ratios
      // becomes 0.
      if (keys & kShiftKey) SnapPointToAngle(handle, &pointer, kShearSnapDegrees, 0);
      first = Ratio(pointer.x, handle.x, handle.y, fixed.y);
      second = Ratio(pointer.y, handle.y, handle.x, fixed.x);
      break;
    default:
      return 0;
  }
  // Both ratios are replaced, so a single-axis constraint clears whatever the other axis had
  // before.
  const bool changed = first != first_ || second != second_;
  first_ = first;
  second_ = second;
  return changed ? 1 : 0;
}

bool CSkewCommand::TransformFigure(CFigureObject* figure) {
  if (!figure) return false;
  const FDMPOINT r = GetReferencePoint();
  const double first = CopyShare(first_);
  const double second = CopyShare(second_);
  FDMMATRIX matrix;
  FdmMatrixIdentity(&matrix);
  // The translation terms keep the reference point in place. With ratio 0.5 and reference (100,
  // 200), m02 is -100, so the point (300, 400) goes to x = 300 + 200 - 100 = 400.
  matrix.m01 = first;
  matrix.m02 = -first * r.y;
  matrix.m10 = second;
  matrix.m12 = -second * r.x;
  return figure->TransformEx(&matrix);
}

int CSkewCommand::AfterFigure(CFigureObject* figure) {
  return figure->DropSpecialFigureParameters(kDropAlways, 1) ? 1 : 0;
}

void CSkewCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) {
    undo->AddRecord(std::make_unique<CFactorTransformUndo>(
        first_, second_, GetReferencePoint(), GetCopyFlag(), GetMultipleMode(), GetCopyCount()));
  }
}
