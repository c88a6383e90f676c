// CSkewCommand: slants the target figures about the reference point with
// two ratios: a point moves along x by the first factor times
// its distance below the reference point, and along y by the second factor
// times its distance right of it.
//
// The drag form tracks the pointer with the start point as the dragged
// handle and the reference point as the fixed point, under constraint
// codes: 1 a horizontal shear (the first factor is the pointer's
// horizontal displacement over the handle's height above the fixed point),
// 2 a vertical shear (the second factor likewise across), 3 both (with
// Shift the pointer first goes to the nearest multiple of 90 degrees about
// the handle). A handle at no distance from the fixed point along the
// measured axis shears nothing.
//
// Copy k of n slants by k/n of the ratios (divided) or k times them
// (repeated). A skewed special figure becomes a plain composite. The run
// offers a CFactorTransformUndo with its parameters.
#pragma once

#include "edit/FigureTransformCommand.h"

class CSkewCommand : public CFigureTransformCommand {
 public:
  // Modes of the parameter form (the factor not applied is 0), and the
  // drag form's constraint codes.
  static constexpr int kFirstOnly = 1;
  static constexpr int kSecondOnly = 2;
  static constexpr int kBoth = 3;

  explicit CSkewCommand(CDravDoc* document) : CFigureTransformCommand(document) {}
  // A kind outside 1-3 raises 0x2020BE9.
  CSkewCommand(CDravDoc* document, int mode, double firstPercent, double secondPercent,
               FDMPOINT reference, int32_t copy, int16_t multipleMode, int16_t copyCount,
               int32_t flag);

  int Track(uint32_t keys, int32_t x, int32_t y, int constraint) override;
  bool TransformFigure(CFigureObject* figure) override;
  void BeginUndoGroup(void* argument) override;

  double GetFirstFactor() const { return first_; }
  double GetSecondFactor() const { return second_; }

 protected:
  int AfterFigure(CFigureObject* figure) override;

 private:
  double first_ = 0;
  double second_ = 0;
  int32_t flag_ = 0;
};
