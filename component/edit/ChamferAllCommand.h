// CChamferAllCommand: chamfers every vertex of the one selected figure, as
// one undoable change. Each vertex goes through the corner command that
// the corner mode runs for a single vertex, with the edit setup's chamfer
// size; a vertex the corner command refuses (a side too short for the
// size) is reported as an error event and the next vertex follows.
//
// The vertices of polylines and Bezier curves are chamfered (a closed
// one's first point, which its last repeats, too), and those of each
// outline of a fill and each polyline or Bezier child of a composite.
// Not built yet: waits for the corner mode's treatment of whole figures,
// which brings the rounding (type 2) and the removal of corners (type 3);
// the other types are refused and figures without vertices fail with
// 0x2020BC2.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

// The corner operation the command applies: the corner modes' type and
// the length along each edge, in document units.
struct CornerOperation {
  static constexpr int16_t kCut = 1;
  int16_t type = kCut;
  int32_t length = 0;
};

class CChamferAllCommand : public CEditCommand {
 public:
  CChamferAllCommand(CDravDoc* document, CornerOperation operation)
      : CEditCommand(document), operation_(operation) {}

  // Whether this form can apply the operation at all.
  static bool IsSupported(const CornerOperation& operation) {
    return operation.type == CornerOperation::kCut && operation.length > 0;
  }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // The vertices of the last run the corner command refused.
  int GetRefusedVertexCount() const { return refused_; }

 private:
  // Chamfers the inner vertices of the figure, or of its part (outline or
  // child) named by the selection item's child: 1 when the vertices were
  // visited, 0 when there were none, -1 when a read failed.
  int ChamferVertices(int part);

  CornerOperation operation_;
  int refused_ = 0;
};
