// CArrowCommand: adds an arrowhead to the selected figure, deletes one, or
// gives lines arrowheads by the change arrow style.
//
// The command is prepared from the single selected figure as the macro
// commands prepare it and keeps what it was given.
// Not built yet: waits for the arrow composites of the edit commands. Until
// then its change fails as every not-available edit command's does.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"
#include "bwfdm/FdmTypes.h"

class CArrowCommand : public CNotAvailableEditCommand {
 public:
  // Modes: add, delete, by style.
  static constexpr int16_t kAddMode = 56;
  static constexpr int16_t kDeleteMode = 57;
  static constexpr int16_t kStyleMode = 58;
  // The kind of a macro's preparation that deletes the arrowhead there.
  static constexpr int kDeleteKind = 4;
  // The macro entry with more than one figure selected.
  static constexpr int32_t kErrMoreThanOneFigure = 0x2020FC1;

  explicit CArrowCommand(CDravDoc* document);

  // The macro entry: kind k (1 or 2 arrowheads at both ends, 3 one end, 4
  // delete), the figure's point number n (0: use point) and the point. The
  // current selection must hold one figure (more raise
  // kErrMoreThanOneFigure); 1 when the command is ready, 0 when there is
  // no figure or neither a point number nor a point.
  int PrepareFromSelection(int kind, int pointNumber, const FDMPOINT* point);

  int16_t GetMode() const { return mode_; }
  int16_t GetSide() const { return side_; }
  int32_t GetBothEnds() const { return bothEnds_; }
  int GetPointNumber() const { return pointNumber_; }
  FDMPOINT GetPoint() const { return point_; }

 private:
  int16_t side_ = 0;
  int16_t mode_ = kAddMode;
  int32_t bothEnds_ = 0;
  int pointNumber_ = 0;
  FDMPOINT point_{};
};
