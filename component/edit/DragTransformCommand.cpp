#include "edit/DragTransformCommand.h"

#include <memory>

#include "shell/services/AngleSnap.h"
#include "figures/FigureObject.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"

namespace {

// Shift moves along the nearest multiple of this angle.
constexpr int kMoveSnapDegrees = 45;

}  // namespace

CDragTransformCommand::CDragTransformCommand(CDravDoc* document, const DragTransformParams& params)
    : CFigureTransformCommand(document, params.copy, params.page), params_(params) {}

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
  return figure && figure->Move(params_.offset);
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
