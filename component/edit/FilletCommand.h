// CFilletCommand: joins two figures, each a line or an arc, at the corner
// where they meet or would meet, as one undoable change: both are extended or trimmed to their
// crossing (connect, mode 1), the corner is cut off by a new line at the
// chamfer distances from the crossing (chamfer, mode 2), or rounded by a
// new arc of the fillet radius (fillet, mode 3). The fillet mode picks the
// two figures near the corner; each pick tells which part of its figure
// stays: the end on the crossing's side of the pick moves to the corner.
// The mode, the two chamfer distances and the radius are read from the
// edit setup (FilletMode, FilletLen1-3) when the command runs.
//
// Errors: a figure that is neither a line nor an arc, or two full circles,
// 0x2020BC2; figures that do not meet 0x2020C2C; a corner angle outside 30 to
// 150 degrees (29 to 151 for a fillet) 0x2021178; distances or a radius
// too large for the lines (past the part from the seventh point next to
// the crossing to the staying end) 0x2020C2D; a page that cannot take
// another figure 0x2020CAA.
//
// With an arc the two figures meet at a crossing of the line, or the other
// arc, with the arc's whole ellipse (the one nearest the arc's pick by
// angle); the arc's start or end goes there so that its picked part
// stays, a full circle being opened opposite the corner. A chamfer then
// takes its distance along the arc itself (along an ellipse too), a fillet
// of a line and an arc is the circle touching the line and the arc's
// ellipse; two arcs take no fillet (0x2020BC2).
// A distance past the arc's longest chord (twice its larger radius), or
// leaving less than a degree or a seventh of the arc, raises 0x2020C2D, as
// does a fillet that finds no such circle (inside an ellipse, none where
// the ellipse bends more sharply than the radius). Edited arcs take word 6
// bit 8.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"

namespace fillet {
struct Figure;
}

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
  // The corner of two lines, and of a line and an arc or two arcs; the
  // figures edited in place, a new line or arc in added. False when the
  // corner cannot be made.
  bool JoinLines(fillet::Figure* lines, std::vector<uint8_t>* added) const;
  bool JoinWithArcs(fillet::Figure* shapes, std::vector<uint8_t>* added) const;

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
