#include "edit/DragTransformCommand.h"

#include <cstdint>
#include <memory>

#include "shell/services/AngleSnap.h"
#include "figures/FigureObject.h"
#include "shell/services/DocumentError.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"

namespace {

// Shift moves along the nearest multiple of this angle.
constexpr int kMoveSnapDegrees = 45;

}  // namespace

CDragTransformCommand::CDragTransformCommand(CDravDoc* document, const DragTransformParams& params)
    : CFigureTransformCommand(document, params.copy, params.page, params.multipleMode,
                              params.copyCount),
      params_(params) {
  params_.copyCount = GetCopyCount();
}

int CDragTransformCommand::Track(uint32_t keys, int32_t x, int32_t y, int) {
  FDMPOINT point{x, y};
  const FDMPOINT reference = GetReferencePoint();
  if (keys & kShiftKey) SnapPointToAngle(reference, &point, kMoveSnapDegrees, 0);
  const FDMPOINT offset{point.x - reference.x, point.y - reference.y};
  const bool changed = offset.x != params_.offset.x || offset.y != params_.offset.y;
  params_.offset = offset;
  return changed ? 1 : 0;
}

bool CDragTransformCommand::TransformFigure(CFigureObject* figure) {
  if (!figure) return false;
  // A copy's offset past 32 bits leaves the store's coordinates: the
  // result is invalid.
  auto share = [&](int32_t whole) {
    const int64_t part = CopyShare(int64_t{whole});
    if (part < INT32_MIN || part > INT32_MAX) ThrowDocumentError(kInvalidResultError);
    return static_cast<int32_t>(part);
  };
  const FDMPOINT offset{share(params_.offset.x), share(params_.offset.y)};
  return figure->Move(offset);
}

int CDragTransformCommand::SetDragPoint(uint32_t keys, int32_t x, int32_t y, int) {
  Track(keys, x, y, 0);
  return 1;
}

void CDragTransformCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!undo) return;
  DragTransformParams recorded = params_;
  recorded.copy = GetCopyFlag();
  undo->AddRecord(std::make_unique<CDragTransformUndo>(recorded));
}
