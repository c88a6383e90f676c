// CRotateCommand: turns the target figures about the reference point by an
// angle in 1/64 degree (23040 a full turn; positive angles turn clockwise on
// the page, whose y axis points down).
//
// The drag form tracks the pointer with the start point as where the drag
// started: the angle is the pointer's direction from the reference point
// less the start point's, in steps of 45 degrees while Shift is held, and
// held to -11520..11520. It also keeps the arc it swept for the guide: the
// two directions in ascending order, the arc going the short way round.
//
// Copy k of n turns by trunc(k/n x angle) (divided) or k x angle
// (repeated), taken modulo a full turn. The run offers a CRotateUndo with
// its parameters.
// Not built yet: waits for the program-wide angle snapping, which does not
// apply to the drag yet.
#pragma once

#include "edit/FigureTransformCommand.h"

class CRotateCommand : public CFigureTransformCommand {
 public:
  explicit CRotateCommand(CDravDoc* document) : CFigureTransformCommand(document) {}
  CRotateCommand(CDravDoc* document, int32_t angle, FDMPOINT reference, int32_t copy,
                 int16_t multipleMode, int16_t copyCount, int32_t flag);

  int Track(uint32_t keys, int32_t x, int32_t y, int constraint) override;
  bool TransformFigure(CFigureObject* figure) override;
  void BeginUndoGroup(void* argument) override;
  int32_t GetStartAngle() const override { return startAngle_; }
  int32_t GetEndAngle() const override { return endAngle_; }

  int32_t GetAngle() const { return angle_; }
  // The angle of the current copy, within 0 and a full turn.
  int32_t GetCopyAngle() const;

 private:
  int32_t angle_ = 0;
  int32_t startAngle_ = 0;
  int32_t endAngle_ = 0;
  int32_t flag_ = 0;
};
