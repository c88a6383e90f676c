// CFactorTransformCommand: shears the target figures about the reference
// point with two factors: a point moves along x by the first factor times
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
// The run offers a CFactorTransformUndo; options d and e are carried into
// the record unchanged.
// Not built yet: waits for the transform commands' options d and e.
#pragma once

#include "edit/FigureTransformCommand.h"

class CFactorTransformCommand : public CFigureTransformCommand {
 public:
  // Modes of the parameter form (the factor not applied is 0), and the
  // drag form's constraint codes.
  static constexpr int kFirstOnly = 1;
  static constexpr int kSecondOnly = 2;
  static constexpr int kBoth = 3;

  explicit CFactorTransformCommand(CDravDoc* document) : CFigureTransformCommand(document) {}
  CFactorTransformCommand(CDravDoc* document, int mode, double firstPercent, double secondPercent,
                          FDMPOINT reference, int32_t copy, int16_t optionD, int16_t optionE,
                          int32_t flag);

  int Track(uint32_t keys, int32_t x, int32_t y, int constraint) override;
  bool TransformFigure(CFigureObject* figure) override;
  void BeginUndoGroup(void* argument) override;

  double GetFirstFactor() const { return first_; }
  double GetSecondFactor() const { return second_; }

 private:
  double first_ = 0;
  double second_ = 0;
  int16_t optionD_ = 0;
  int16_t optionE_ = 0;
  int32_t flag_ = 0;
};
