// The single brace (special-figure kinds 36-39): two straight stems and
// four quarter arcs joined into one curve. Unturned it is an opening
// brace with its tip on the left; kind 37 is turned by a half turn (tip
// on the right), bracket type 2 by a further quarter turn; kinds 38 and 39
// draw like kind 36.
//
// The arcs' vertical radius r is the arc ratio (BraceRatio x 25, in
// 1/10000 of the height), their horizontal radius half the width, both
// held to 20..4000; the tip lies at the tip ratio (BraceBreath x 100) of
// the height, at least two arc heights from the top and the bottom (the
// brace grows when the frame is too low for that).
//
// Block: kind 36 whatever was drawn, the orientation as rotation, 56
// bytes, handle 0 (0, tip depth) and handle 1 (5000, arc height), both in
// 1/10000 of the height.
#pragma once

#include "figures/SingleBracketBase.h"
#include "figures/SpecialFigure.h"

class CBraceFigure : public CSingleBracketBase {
  DECLARE_DYNAMIC(CBraceFigure)

 public:
  static constexpr uint16_t kStoredKind = 36;
  static constexpr int kClosingKind = 37;
  static constexpr int kBlockBytes = 56;
  static constexpr int kTipHandle = 0;
  static constexpr int kArcHandle = 1;
  // BraceRatio and BraceBreath in 1/10000 of the height.
  static constexpr int32_t kArcRatioPerUnit = 25;
  static constexpr int32_t kTipRatioPerUnit = 100;

  explicit CBraceFigure(int kind) : CSingleBracketBase(kind, kStoredKind, kBlockBytes) {}

  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fitted and joined; non-zero only when one curve is left.
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  // Both handles set off by half a handle mark towards the tip's side.
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  // Handle 0 moves the tip (it stops two arc heights from the top and the
  // bottom), any other handle the arcs' height (up to half the shorter
  // arm). The curve is laid out again and its geometry copied over the
  // child, which keeps its attributes; nothing changes when the new curve
  // has another point count.
  void MoveShapeHandle(FDMPOINT point, int index) override;

 private:
  void SetBlockHandles(figures::SpecialFigureParameterBlock* block) const override;
  // Lays stems and arcs out in children 0-5 for the frame from corner1 to
  // corner2: mirror keeps the frame's direction (a frame drawn right to
  // left opens the other way) instead of moving the frame to the other
  // side of corner1; orient turns the brace to its orientation.
  bool Layout(FDMPOINT corner1, FDMPOINT corner2, int32_t arcRatio, int32_t tipRatio, bool mirror,
              bool orient);

  int32_t tipRatio_ = 0;
  int32_t arcRatio_ = 0;
  int32_t tipHandleY_ = 0;
  int32_t arcHandleY_ = 0;
};
