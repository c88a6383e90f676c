// CCutByRectangleCommand: cuts every selected figure along a rectangle.
// What lies inside is taken out and appended at the end of the page, where
// it is selected; what lies outside takes the figure's place. The keep flag
// leaves the figures whole and only adds the inside pieces; the discard
// flag throws the inside pieces away and selects nothing anew. A figure
// the rectangle does not reach stays as it is.
//
// Lines, circles and arcs, point sets, polylines, free curves, Bezier
// curves, fills and composites (not measure lines) are cut. A composite's
// inside and outside parts each stay one composite with the blocks it
// carried; a special figure loses its parameters first and is cut as what
// it is made of.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CCutByRectangleCommand : public CEditCommand {
 public:
  static constexpr uint16_t kKeep = 0x1;
  static constexpr uint16_t kDiscard = 0x2;

  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr int kMaxPageFigures = 30000;

  // Discard wins over keep, as for the cut at crossings.
  CCutByRectangleCommand(CDravDoc* document, int keep, int discard)
      : CEditCommand(document),
        flags_(static_cast<uint16_t>((discard ? kDiscard : 0) | (keep && !discard ? kKeep : 0))) {}
  void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    first_ = {x1, y1};
    second_ = {x2, y2};
  }
  FDMPOINT GetFirstCorner() const { return first_; }
  FDMPOINT GetSecondCorner() const { return second_; }
  uint16_t GetFlags() const { return flags_; }

  // Whether a record of this head can be cut: lines, arcs, point sets,
  // polylines, free curves, Bezier curves, fills and composites other than
  // measure lines.
  static bool CanCut(const uint8_t* head);

  // Keeps only the figures that can be cut; none left fails the run
  // (0x2020BC2).
  int PrepareTargets() override;
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // The inside pieces are the selection the user sees; nothing with
  // discard.
  void AfterExecute() override;
  void BeginUndoGroup(void* argument) override;

 private:
  // A figure that is not cut stays as it is.
  void KeepUncut(int index);

  FDMPOINT first_{};
  FDMPOINT second_{};
  // Inside pieces of the last run.
  int taken_ = 0;
  uint16_t flags_;
};
