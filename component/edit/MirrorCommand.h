// CMirrorCommand: mirrors the target figures about the axis through
// the reference point and the second point (the start point); when the two
// coincide the figures stay as they are.
//
// Axis kinds: 1 a vertical axis, 2 a horizontal one, both through the
// first point (the second point is not read), 3 the axis through the two
// points. The drag form tracks the pointer: kind 1 puts the axis
// through the pointer's x, kind 2 through its y, kind 3 takes the pointer
// as the second point (with Shift turned about the reference point to the
// nearest multiple of 45 degrees).
//
// Mirroring drops a special figure's parameters (about a vertical or
// horizontal axis those that do not survive it, about any other axis all
// of them); an axis kind outside 1-3 fails the run. The run offers a
// CAxisTransformUndo.
#pragma once

#include "edit/FigureTransformCommand.h"

class CMirrorCommand : public CFigureTransformCommand {
 public:
  static constexpr int kVerticalAxis = 1;
  static constexpr int kHorizontalAxis = 2;
  static constexpr int kTwoPointAxis = 3;

  CMirrorCommand(CDravDoc* document, int mode, FDMPOINT reference, FDMPOINT second, int32_t copy,
                 int32_t flag);

  int Track(uint32_t keys, int32_t x, int32_t y, int constraint) override;
  bool TransformFigure(CFigureObject* figure) override;
  void BeginUndoGroup(void* argument) override;

  int GetMode() const { return mode_; }

 protected:
  int AfterFigure(CFigureObject* figure) override;

 private:
  int mode_;
  int32_t flag_;
};
