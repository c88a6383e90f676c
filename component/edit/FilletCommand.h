// CFilletCommand: joins two lines at the corner where they meet or would
// meet, as one undoable change: both are extended or trimmed to their
// crossing (connect, mode 1), the corner is cut off by a new line at the
// chamfer distances from the crossing (chamfer, mode 2), or rounded by a
// new arc of the fillet radius (fillet, mode 3). The fillet mode picks the
// two figures near the corner; each pick tells which part of its figure
// stays: the end on the crossing's side of the pick moves to the corner.
// The mode, the two chamfer distances and the radius are read from the
// edit setup (FilletMode, FilletLen1-3) when the command runs.
//
// Errors: a figure that is neither a line nor an arc, or two full circles,
// 0x2020BC2; lines that do not meet 0x2020C2C; a corner angle outside 30 to
// 150 degrees (29 to 151 for a fillet) 0x2021178; distances or a radius
// too large for the lines (past the part from the seventh point next to
// the crossing to the staying end) 0x2020C2D; a page that cannot take
// another figure 0x2020CAA.
// Not built yet: waits for the line-ellipse and ellipse-ellipse crossings
// and the tangent circle of a line and an arc; a pick on an arc fails the
// run (0x2020BC2).
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"

class CFilletCommand : public CEditCommand {
 public:
  static constexpr int16_t kConnect = 1;
  static constexpr int16_t kChamfer = 2;
  static constexpr int16_t kFillet = 3;
  static constexpr shared::DocumentErrorCode kNoCrossingError = 0x2020C2C;
  static constexpr shared::DocumentErrorCode kAngleError = 0x2021178;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr int kMaxPageFigures = 30000;

  explicit CFilletCommand(CDravDoc* document) : CEditCommand(document) {}

  // The two picks: figure numbers on the target's page and the points.
  void SetPicks(int32_t figure1, int32_t x1, int32_t y1, int32_t figure2, int32_t x2, int32_t y2);

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }

 private:
  int16_t mode_ = kConnect;
  int32_t distance1_ = 0;
  int32_t distance2_ = 0;
  int32_t radius_ = 0;
  int16_t page_ = 0;
  int32_t figure1_ = 0;
  FDMPOINT pick1_{};
  int32_t figure2_ = 0;
  FDMPOINT pick2_{};
};
