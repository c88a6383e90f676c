// Parallel lines (special-figure kind 26): n lines s apart, symmetric
// about the dragged line. With n odd the dragged line itself is child 0
// and the others lie at s, 2 s, ... on each side; with n even children 0
// and 1 lie at s / 2 on either side and the others s, 2 s, ... beyond
// them.
//
// Block: kind 26, 56 bytes, s as first parameter, the two ends of the
// centre line as handles. The figure keeps no rotation: a turn moves the
// ends, which the block takes from the children again.
#pragma once

#include "figures/SpecialFigure.h"

class CParallelLinesFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CParallelLinesFigure)

 public:
  static constexpr uint16_t kKind = 26;
  static constexpr int kBlockBytes = 56;
  static constexpr int kGuidance = 41;

  bool GetReferencePoint(FDMPOINT* out) override;
  // ParaLineNum lines of the input's attributes at start, ParaLineWidth
  // apart; 0, nothing built, for a count below 1.
  int BeginShape(FDMPOINT start) override;
  // Lays the children out along the line from corner1 to corner2.
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  // Handle 0 moves the start, handle 1 the end of the centre line.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // The block's handles from the centre line of the children.
  int SyncParameters() override;
  void ConstrainProportional(FDMPOINT start, FDMPOINT* point) override;
  void SnapDrag(FDMPOINT start, FDMPOINT* point, int step) override;
  int GetOperationGuidance() override { return kGuidance; }
  int CanFinish() override { return 1; }

  // The macro builders' lines: count plain lines from p1 to p2 (no line
  // attributes) spacing user units apart, laid out. 0, nothing built, for
  // a count below 1.
  int BuildParallelLines(FDMPOINT p1, FDMPOINT p2, int count, double spacing);

  int32_t GetSpacing() const { return spacing_; }

 private:
  int AppendLines(int count, FDMPOINT at, bool withLineAttributes);
  // The centre line (child 0, or the middle of children 0 and 1).
  bool CentreLine(FDMPOINT* start, FDMPOINT* end);
  // Writes the block with the two ends as handles, measured in the frame
  // from corner A with the flip signs.
  int WriteEnds(figures::SpecialFigureParameterBlock* block, FDMPOINT start, FDMPOINT end);

  int32_t spacing_ = 0;
  FDMPOINT start_{};
  FDMPOINT end_{};
};
