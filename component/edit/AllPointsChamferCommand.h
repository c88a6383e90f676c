// The all-points corner command: applies a corner operation to every
// vertex of the selected figures, record by record, in one undo group.
//
// Of the corner modes' operations (`CCornerMode`, types 1 cut, 2 round,
// 3 remove a cut) only the cut works, on the inner vertices of open
// polylines.
// Not built yet: waits for the corner modes, which bring closed polylines,
// the other figure kinds and the other two types. A vertex is cut only
// when both of its edges are at least twice the cut length, so that two
// cuts on one edge never cross.
#pragma once

#include <cstdint>

#include "edit/RecordEditCommand.h"
#include "bwfdm/FdmTypes.h"

// The corner operation the command applies: the corner modes' type and
// the length along each edge, in document units.
struct CornerOperation {
  static constexpr int16_t kCut = 1;
  int16_t type = kCut;
  int32_t length = 0;
};

class CAllPointsChamferCommand : public CRecordEditCommand {
 public:
  CAllPointsChamferCommand(CDravDoc* document, CornerOperation operation)
      : CRecordEditCommand(document), operation_(operation) {}

  // Whether this form can apply the operation at all.
  static bool IsSupported(const CornerOperation& operation) {
    return operation.type == CornerOperation::kCut && operation.length > 0;
  }

  int EditRecord(uint8_t* record, const PointRangeList& ranges) override;
  int AcceptFigure(CFigureObject*) override { return 1; }
  void RejectEdit() override {}

 private:
  CornerOperation operation_;
};
