// CChamferAllCommand: chamfers every vertex of the one selected figure, as
// one undoable change. Each vertex goes through the corner command that
// the corner mode runs for a single vertex, with the edit setup's chamfer
// size; a vertex the corner command refuses (a side too short for the
// size) is reported as an error event and the next vertex follows.
//
// Not built yet: waits for the corner mode's treatment of whole figures,
// which brings the rounding (type 2) and the removal of corners (type 3),
// the outlines of fills and the children of composites, and the closing
// vertex of a closed figure; until then only the inner vertices of
// polylines and Bezier curves are chamfered, the other types are refused
// and other figures fail with 0x2020BC2.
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
  CornerOperation operation_;
  int refused_ = 0;
};
