/*
 * Moves figures, or copies of them, by one offset that comes either from the pointer or from
 * stored parameters. Track keeps params_.offset up to date during a drag, and TransformFigure
 * applies each copy's share of it. PrepareTargets narrows the selection before the run,
 * BeginUndoGroup records the parameters, and AfterTransform passes the undo group's head on to the
 * region service when asked.
 */
#include "edit/DragTransformCommand.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/DeleteFiguresCommand.h"
#include "edit/RegionService.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "shell/DravDoc.h"
#include "shell/services/AngleSnap.h"
#include "shell/services/DocumentError.h"
#include "view/EditPane.h"

namespace {

// Shift moves along the nearest multiple of this angle.
constexpr int kMoveSnapDegrees = 45;

}  // namespace

CDragTransformCommand::CDragTransformCommand(CDravDoc* document, const DragTransformParams& params)
    : CFigureTransformCommand(document, params.copy, params.page, params.multipleMode,
                              params.copyCount),
      params_(params) {
  // Takes the count back from the base, so that the parameters recorded for undo agree with the
  // count the base works with.
  params_.copyCount = GetCopyCount();
}

int CDragTransformCommand::Track(uint32_t keys, int32_t x, int32_t y, int) {
  FDMPOINT point{x, y};
  const FDMPOINT reference = GetReferencePoint();
  // The snap comes before the subtraction, so the offset is that of the turned point. Unsnapped,
  // reference (100, 100) and pointer (150, 130) give (50, 30).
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
    // The share is computed in 64 bits so that it can be range checked before narrowing. A
    // repeated copy 2 with offset 2000000000 gives 4000000000, above INT32_MAX, and raises the
    // error before the figure is moved.
    const int64_t part = CopyShare(int64_t{whole});
    if (part < INT32_MIN || part > INT32_MAX) ThrowDocumentError(kInvalidResultError);
    return static_cast<int32_t>(part);
  };
  const FDMPOINT offset{share(params_.offset.x), share(params_.offset.y)};
  return figure->Move(offset);
}

// Answers 1 even when the point leaves the offset unchanged, unlike Track.
int CDragTransformCommand::SetDragPoint(uint32_t keys, int32_t x, int32_t y, int) {
  Track(keys, x, y, 0);
  return 1;
}

int CDragTransformCommand::PrepareTargets() {
  CSelection* target = GetTarget();
  if (!target) return kPrepareFailed;
  if (params_.planeFilter == 1) {
    std::array<uint8_t, FDM_HEAD_BYTES> head{};
    // Numbers are collected first and removed in a second loop, because RemoveFigure would change
    // the list being walked. With plane option 3 and targets on planes 3, 1 and 3, only the second
    // is dropped.
    std::vector<int> dropped;
    for (const auto& item : target->Items()) {
      const int n = item->GetNumber();
      if (n < 0 ||
          !GetDocument()->ReadFigureFrom(&target->GetPageSet(), target->GetPage(), n, head.data(),
                                         static_cast<int>(head.size()), FDM_PART_HEAD)) {
        return kPrepareFailed;
      }
      if (head[figures::kPlaneAt] != params_.planeOption) dropped.push_back(n);
    }
    for (int n : dropped) target->RemoveFigure(n);
  }
  return CFigureTransformCommand::PrepareTargets();
}

void CDragTransformCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!undo) return;
  DragTransformParams recorded = params_;
  // The copy flag is read from the base at this moment; in the drag form params_.copy is still its
  // default 0.
  recorded.copy = GetCopyFlag();
  groupHead_ = undo->AddRecord(std::make_unique<CDragTransformUndo>(recorded));
}

int CDragTransformCommand::AfterTransform(CSelection* target) {
  if (params_.regionFlag != 1) return 1;
  FDMRECT extent{};
  if (!target->GetDataRegion(&extent)) return 0;
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  // With no active pane to supply a mask, all input planes are passed.
  const uint16_t planes = pane ? pane->GetInputPlaneMask() : CDeleteFiguresCommand::kAllInputPlanes;
  return CRegionService(GetDocument()).Apply(target->GetPage(), extent, planes, groupHead_);
}
