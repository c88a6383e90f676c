// CScaleCommand: scales the target figures about the reference point by a
// factor per axis.
//
// The drag form tracks the pointer with the start point as the dragged
// handle and the reference point as the fixed point, under constraint
// codes: 1 a corner that keeps the proportions (free with Shift), 2 an edge
// that moves horizontally (y unchanged), 3 one that moves vertically (x
// unchanged), 4 a free corner (proportional with Shift). A free factor is
// the pointer's distance from the fixed point over the handle's, 1 when the
// handle lies on the fixed point's axis; a proportional factor follows the
// axis in which the pointer moved relatively further.
//
// The run offers a CScaleUndo; the option word (the text scaling option of
// the drag form) and options d and e are carried into the record unchanged.
// Not built yet: waits for the transform commands' text scaling and
// options d and e.
#pragma once

#include "edit/FigureTransformCommand.h"

class CScaleCommand : public CFigureTransformCommand {
 public:
  // Percentage modes of the parameter form.
  static constexpr int kBothByFirst = 1;
  static constexpr int kFirstOnly = 2;
  static constexpr int kSecondOnly = 3;
  static constexpr int kBothSeparately = 4;
  // Constraint codes of the drag form.
  static constexpr int kProportionalCorner = 1;
  static constexpr int kHorizontalEdge = 2;
  static constexpr int kVerticalEdge = 3;
  static constexpr int kFreeCorner = 4;

  // The drag form with the program-wide scale option word.
  CScaleCommand(CDravDoc* document, int32_t value)
      : CFigureTransformCommand(document), value_(value) {}
  // The parameter form; percentages of 100 leave an axis unchanged.
  CScaleCommand(CDravDoc* document, int32_t value, int mode, double xPercent, double yPercent,
                FDMPOINT reference, int32_t copy, int16_t optionD, int16_t optionE, int32_t flag);

  int Track(uint32_t keys, int32_t x, int32_t y, int constraint) override;
  bool TransformFigure(CFigureObject* figure) override;
  void BeginUndoGroup(void* argument) override;

  double GetScaleX() const { return scaleX_; }
  double GetScaleY() const { return scaleY_; }

 private:
  int32_t value_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  int16_t optionD_ = 0;
  int16_t optionE_ = 0;
  int32_t flag_ = 0;
};
