// The single parenthesis (special-figure kinds 32-35): a straight stroke
// with a quarter arc of an ellipse at each end, joined into one path.
// Unturned it is an opening parenthesis: the stroke on the left of the
// frame, both arcs bending to the right. Bracket type 2 (vertical text)
// turns it by a quarter turn, kind 33 (closing) by a half turn more;
// kinds 34 and 35 draw like kind 32.
//
// The arcs' vertical radius h is a share of the frame's height (the curve
// ratio, ParenthesisRatio x 50 in 1/10000), their horizontal radius the
// frame's width, both held to 20..4000; a frame lower than 2 h is
// stretched to 2 h, so the arcs meet. Block: kind 32 whatever was drawn,
// the orientation as rotation, 48 bytes, one handle (0, h in 1/10000 of
// the height) that sets the arcs' height.
#pragma once

#include "figures/SingleBracketBase.h"
#include "figures/SpecialFigure.h"

class CParenthesisFigure : public CSingleBracketBase {
  DECLARE_DYNAMIC(CParenthesisFigure)

 public:
  static constexpr uint16_t kStoredKind = 32;
  static constexpr int kClosingKind = 33;
  static constexpr int kBlockBytes = 48;

  explicit CParenthesisFigure(int kind) : CSingleBracketBase(kind, kStoredKind, kBlockBytes) {}

  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fitted and joined; non-zero only when one path is left.
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  // The handle stays in the half of the frame at the figure's start; the
  // path is laid out again and its geometry copied over the child, which
  // keeps its attributes. Nothing changes when the new path has another
  // point count.
  void MoveShapeHandle(FDMPOINT point, int index) override;

 private:
  void SetBlockHandles(figures::SpecialFigureParameterBlock* block) const override;
  // Lays the stroke and the arcs out in children 0-2 for the frame from
  // corner1 to corner2. keepSigns mirrors the shape for a frame drawn
  // right to left or bottom to top (instead of moving the frame to the
  // other side of corner1); turn turns it to its orientation.
  bool Layout(FDMPOINT corner1, FDMPOINT corner2, int32_t curveRatio, bool keepSigns, bool turn);

  int32_t curveRatio_ = 0;
  int32_t handleRatio_ = 0;
};
