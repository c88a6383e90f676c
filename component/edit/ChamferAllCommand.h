// CChamferAllCommand: treats every corner of the one selected figure as
// one undoable change: chamfers it (type 1), rounds it (type 2) or takes a
// chamfer or rounding back (type 3). Each corner goes through the corner
// command that the corner mode runs for a single vertex; a corner it
// refuses (a side too short for the size, an angle outside 30-150
// degrees) is reported as an error event and the next corner follows.
//
// The corners are the inner vertices of polylines and Bezier curves (a
// closed one's first point, which its last repeats, too), of each outline
// of a fill and of each polyline or Bezier child of a composite; a Bezier
// anchor counts only between two straight segments. They are found again
// by their points before each run, since a rounded polyline becomes a
// composite of its pieces and the arc.
//
// A corner is picked by its vertex, which is never a chamfer or rounding
// made earlier, so type 3 leaves every sharp vertex as it is. Figures
// without corners fail with 0x2020BC2.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"

// The corner operation the command applies: the corner modes' type, the
// edit setup's chamfer way (1 drag, 2 setback, 3 radius) and chamfer size
// in document units.
struct CornerOperation {
  static constexpr int16_t kCut = 1;
  static constexpr int16_t kRound = 2;
  static constexpr int16_t kRemove = 3;
  static constexpr int16_t kSetbackWay = 2;
  int16_t type = kCut;
  int16_t way = kSetbackWay;
  int32_t size = 0;
};

class CChamferAllCommand : public CEditCommand {
 public:
  // A corner whose sides meet at less than 30 or more than 150 degrees.
  static constexpr shared::DocumentErrorCode kChamferAngleError = 0x2021154;
  static constexpr shared::DocumentErrorCode kRoundAngleError = 0x2020CB2;

  CChamferAllCommand(CDravDoc* document, CornerOperation operation)
      : CEditCommand(document), operation_(operation) {}

  // Whether the operation is one of the three types, with a size for the
  // two that make a corner.
  static bool IsSupported(const CornerOperation& operation) {
    if (operation.type == CornerOperation::kRemove) return true;
    return (operation.type == CornerOperation::kCut || operation.type == CornerOperation::kRound) &&
           operation.size > 0;
  }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // The corners of the last run the corner command refused.
  int GetRefusedVertexCount() const { return refused_; }

 private:
  // Where a corner lies now: the part (outline or child; -1 for the figure
  // itself), the vertex and the far ends of its two sides.
  struct CornerPlace {
    int part = -1;
    int vertex = -1;
    FDMPOINT before{};
    FDMPOINT after{};
  };
  bool ReadFigure(std::vector<uint8_t>* record);
  // The corner at point in the figure as it is now; false when no part has
  // a corner there any more.
  bool FindCorner(const std::vector<uint8_t>& record, FDMPOINT point, CornerPlace* place);
  // Runs the corner command on one corner, reporting a refusal.
  void TreatCorner(const CornerPlace& place, FDMPOINT point);

  CornerOperation operation_;
  int refused_ = 0;
};
