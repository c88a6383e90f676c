// CCutAtPointCommand: cuts the one selected figure at a point on it, as one
// undoable change. A line, an arc or an open polyline becomes two figures
// meeting at the point; a closed polyline becomes one open polyline that
// starts and ends there; a full circle is first opened at the second point
// and then cut like an arc. The pieces take the figure's place and are
// selected.
//
// A Bezier curve is cut like a polyline, on an anchor or with a new anchor
// on the segment under the point. Inside a composite the child the
// selection names (and that child's child) is cut and the composite keeps
// the pieces in its place; a special figure loses its parameters first and
// is cut as what it is made of. Measure lines are not cut.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CCutAtPointCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  // The pieces would take a composite past 200 children.
  static constexpr shared::DocumentErrorCode kCompositeFullError = 0x2020B3C;
  // An arc of this span (3 degrees) or less is not cut, nor within
  // kEndGap (one degree) of its ends.
  static constexpr int kShortestArc = 192;
  static constexpr int kEndGap = 64;

  explicit CCutAtPointCommand(CDravDoc* document) : CEditCommand(document) {}
  // The cut point, and the point where a full circle opens first.
  void SetPoints(int32_t x, int32_t y, int32_t x2, int32_t y2) {
    first_ = {x, y};
    second_ = {x2, y2};
  }
  FDMPOINT GetFirstPoint() const { return first_; }
  FDMPOINT GetSecondPoint() const { return second_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // Opens the group with the head that cuts again for redo.
  void BeginUndoGroup(void* argument) override;

  // The pieces of the record cut at the point; none when the point is not
  // on it, is an open end, or the kind cannot be cut. tolerance is the
  // distance at which a point counts as on a segment.
  std::vector<std::vector<uint8_t>> CutRecord(const std::vector<uint8_t>& record,
                                              int32_t tolerance) const;

 private:
  // The composite with the child on childPath[depth] cut in place (one
  // piece); none when that child gives none.
  std::vector<std::vector<uint8_t>> CutComposite(std::vector<uint8_t> record, int32_t tolerance,
                                                 const std::vector<int>& childPath,
                                                 size_t depth) const;
  std::vector<std::vector<uint8_t>> CutLine(const std::vector<uint8_t>& record) const;
  std::vector<std::vector<uint8_t>> CutArc(std::vector<uint8_t> record) const;
  std::vector<std::vector<uint8_t>> CutPolyline(const std::vector<uint8_t>& record,
                                                int32_t tolerance) const;
  std::vector<std::vector<uint8_t>> CutBezier(const std::vector<uint8_t>& record,
                                              int32_t tolerance) const;
  int32_t HitTolerance() const;

  FDMPOINT first_{};
  FDMPOINT second_{};
};
