// CSetCapJoinCommand: gives the selected figures a cap style at their end
// points and a join style at their inner vertices (-1 leaves either as it
// is). Styles are 0 to 2.
//
// The run takes an optional parameter record: u16 point number (0 all
// points, n the n-th point), i16 cap, i16 join; with cap and join both -1
// nothing changes and the run succeeds.
//
// Lines (the first cap in bits 8-9, the last in bits 10-11 of the style
// word; a point number of 1 or 2 changes only that end's cap) and Bezier
// curves kept without a point attribute array (caps in bits 8-9 and 10-11,
// the join in bits 12-13 of the style word; whole figures only) are
// changed. A single target figure of a kind that takes no caps and joins
// raises 0x2020CEF.
// Not built yet: waits for the line cap and join command itself, which
// brings polylines, Bezier curves with a point attribute array or with a
// point number, the outlines of fills, the children of composites and the
// run without a record (the edit setup's ChangeCap and ChangeJoin). Such
// figures are left as they are.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

struct CapJoinParams {
  uint16_t point = 0;
  int16_t cap = -1;
  int16_t join = -1;
};

class CSetCapJoinCommand : public CEditCommand {
 public:
  static constexpr int16_t kKeep = -1;

  explicit CSetCapJoinCommand(CDravDoc* document) : CEditCommand(document) {}

  // argument: a CapJoinParams, or null.
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }

  int16_t GetCap() const { return cap_; }
  int16_t GetJoin() const { return join_; }

 private:
  // The record with the styles applied; false when its kind is left as it
  // is.
  bool Apply(uint8_t* record) const;

  uint16_t point_ = 0;
  int16_t cap_ = kKeep;
  int16_t join_ = kKeep;
};
