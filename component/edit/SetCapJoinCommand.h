// CSetCapJoinCommand: gives lines, polylines, Bezier curves and the
// outlines of fills and composites a cap style at their end points and a
// join style at their inner vertices (styles 0 to 2; -1 leaves either as it
// is). It changes whole figures or, while the selection shows point handles
// (or a point number is given), only the selected points.
//
// The run takes an optional parameter record: u16 point number (0 all
// points, n the n-th point), i16 cap, i16 join. Without one the edit
// setup's ChangeCap and ChangeJoin are applied. With cap and join both -1
// nothing changes and the run succeeds.
//
// Where the styles live: a line's first cap in bits 8-9, its last in bits
// 10-11 of the style word; a polyline's and a Bezier curve's in their
// vertex-type array (one byte per point), which the command adds when it
// needs it; a Bezier curve without the array keeps the caps in bits 8-9 and
// 10-11 and the join in bits 12-13. Closed polylines and curves have no
// ends: their first and last points take the join. Traces and measure lines
// never change.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CSelectionItem;

struct CapJoinParams {
  uint16_t point = 0;
  int16_t cap = -1;
  int16_t join = -1;
};

class CSetCapJoinCommand : public CEditCommand {
 public:
  static constexpr int16_t kKeep = -1;
  // The only target figure cannot take caps and joins.
  static constexpr shared::DocumentErrorCode kNoCapsAndJoinsError = 0x2020CEF;
  // A record (or a fill holding it) would pass 6500 bytes with its array.
  static constexpr shared::DocumentErrorCode kTooLargeError = 0x2020BB0;
  // An outline or child cannot be read or put back.
  static constexpr shared::DocumentErrorCode kPartUnreadableError = 0x20209B9;

  explicit CSetCapJoinCommand(CDravDoc* document) : CEditCommand(document) {}

  // argument: a CapJoinParams, or null.
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }

  int16_t GetCap() const { return cap_; }
  int16_t GetJoin() const { return join_; }

 private:
  // Reduces every item to point index (fills and composites leave the
  // target); false when a figure cannot be read or has no such point.
  bool SelectSinglePoint(int index);
  // The styles on one record, on the points the item marks (every point
  // without an item); false when it is left as it was.
  bool ChangeRecord(uint8_t* record, const CSelectionItem* item) const;
  bool ChangeLine(uint8_t* record, const std::vector<bool>& marked) const;
  bool ChangePolyline(uint8_t* record, const std::vector<bool>& marked) const;
  bool ChangeBezier(uint8_t* record, const std::vector<bool>& marked, bool wholeFigure) const;
  bool ChangeFill(uint8_t* record, const CSelectionItem* item) const;
  bool ChangeComposite(uint8_t* record, const CSelectionItem* item) const;
  void ChangeTargets(bool selectedPoints);

  int16_t cap_ = kKeep;
  int16_t join_ = kKeep;
};
