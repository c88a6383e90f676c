// The spiral (special-figure kind 9): 2 n half circles winding out from a
// centre, each v = 10000 / (4 n - 2) wider in radius than the one before,
// the last cut to a quarter, laid out in the square 0..10000 and scaled
// into the dragged frame. When the drag ends the arcs are joined into one
// path, which is what is stored: the spiral keeps no parameters and has no
// handles.
//
// MaxSpiralSize(n) caps the frame on both axes so that the largest arc's
// radius stays within the 25400 an ellipse record holds.
#pragma once

#include "figures/SpecialFigure.h"

class CSpiralFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CSpiralFigure)

 public:
  static constexpr int kGuidance = 46;
  // Winding 1 turns clockwise on the page; 2, and any other value, the
  // other way.
  static constexpr int kClockwise = 1;
  static constexpr int kCounterClockwise = 2;
  // A spiral of more turns would have more arcs than a composite holds.
  static constexpr int kMinTurns = 1;
  static constexpr int kMaxTurns = 100;

  // The largest extent of a spiral of turns turns on either axis: 25400
  // for one turn, 42333 for three.
  static int32_t MaxSpiralSize(int turns);

  // 0, nothing built, for a turn count outside 1-100.
  int BeginShape(FDMPOINT start) override;
  // Lays the arcs out and scales them into the frame (at most
  // MaxSpiralSize on each axis) whose top-left is the smaller corner.
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fitted and joined; the figure becomes the one path (0 when the arcs
  // do not join into one).
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  int RebuildShape(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override { return 1; }
  int GetShapeHandles(FDMPOINT**, int16_t*, int32_t) override { return 0; }
  // BoxMode 1: from corner to corner; otherwise the start is the centre
  // and the drag stops at half MaxSpiralSize from it on each axis.
  void GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT* point) override;
  int GetOperationGuidance() override { return kGuidance; }
  // The spiral's bounds (composite or path) must reach the minimum size.
  int CanFinish() override { return CanFinishWhole(); }

  // The macro builders' spiral: turns and winding given, the arcs begun at
  // p1 without line attributes, laid out and finished in the frame p1-p2.
  // 0, nothing built, for a turn count outside 1-100.
  int BuildSpiralFromValues(FDMPOINT p1, FDMPOINT p2, int fill, int turns, int winding);

 private:
  static constexpr int32_t kLayoutSide = 10000;
  static constexpr int32_t kLayoutHalf = 5000;
  // The radius an ellipse record holds at most, times 10000.
  static constexpr double kMaxScaledRadius = 254000000.0;
  static constexpr double kLayoutScale = 0.0001;

  static int Winding(int way) { return way == kClockwise ? kClockwise : kCounterClockwise; }
  int AppendArcs(FDMPOINT centre, bool withLineAttributes);
  bool LayoutArcs();

  int turns_ = 0;
  int winding_ = kClockwise;
};
