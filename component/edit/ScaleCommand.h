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
// Copy k of n scales each axis by k/n x (factor - 1) + 1 (divided) or
// k x (factor - 1) + 1 (repeated). Unequal factors drop a special figure's
// parameters. Text frames are laid out again at the smaller of the two
// percentages (each its own in text scaling mode 2): mode 0 scales their
// character sizes (within 1 to 250 pt), modes 1 and 2 keep them. The run
// offers a CScaleUndo with its parameters.
#pragma once

#include <utility>
#include <vector>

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
  // The parameter form; percentages of 100 leave an axis unchanged. A kind
  // outside 1-4 raises 0x2020BE9.
  CScaleCommand(CDravDoc* document, int32_t value, int mode, double xPercent, double yPercent,
                FDMPOINT reference, int32_t copy, int16_t multipleMode, int16_t copyCount,
                int32_t flag);

  int Track(uint32_t keys, int32_t x, int32_t y, int constraint) override;
  bool TransformFigure(CFigureObject* figure) override;
  void BeginUndoGroup(void* argument) override;

  double GetScaleX() const { return scaleX_; }
  double GetScaleY() const { return scaleY_; }

 protected:
  int AfterFigure(CFigureObject* figure) override;
  int RelayoutCompositeText(const std::vector<uint8_t>& before, CFigureObject* figure) override;
  int RelayoutTextFrame(int page, int index, const std::vector<uint8_t>& before) override;
  // The text percentages of the current copy: x and y.
  std::pair<int, int> TextPercentages() const;
  int32_t GetOptionWord() const { return value_; }

 private:
  // The factors of the current copy.
  double CopyScaleX() const { return CopyShare(scaleX_ - 1.0) + 1.0; }
  double CopyScaleY() const { return CopyShare(scaleY_ - 1.0) + 1.0; }

  int32_t value_;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  int32_t flag_ = 0;
};
