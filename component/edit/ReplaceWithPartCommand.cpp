/*
 * Replaces a target with scaled copies of the figures on one page of a part. CheckTargetsExist
 * rejects an unusable source first, then PrepareReplacement stores the figure count and joint
 * bounds that InsertReplacement relies on for its loop and its scale. A failed store call goes to
 * RaiseLastStoreError.
 */
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/ReplaceFiguresCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "interaction/Selection.h"
#include "shell/DravDoc.h"

namespace {

bool HasPageSet(const shared::PageSetRecord& pageSet) {
  // One nonzero block is enough; a record whose blocks are all 0 counts as no page set.
  for (uint32_t block : pageSet.blocks) {
    if (block) return true;
  }
  return false;
}

int32_t Width(const FDMRECT& r) { return r.right - r.left; }
int32_t Height(const FDMRECT& r) { return r.bottom - r.top; }

}  // namespace

int CReplaceWithPartCommand::CheckTargetsExist() {
  if (!HasPageSet(part_) || page_ < 0) return 0;
  return CReplaceFiguresCommand::CheckTargetsExist();
}

int CReplaceWithPartCommand::PrepareReplacement() {
  const FDMPAGESET set = ToStorePageSet(part_);
  figures_ = FdmGetFigureCount(GetDocument()->GetStore(), &set, page_);
  if (figures_ <= 0) return 0;
  FigureRecordTool(GetDocument()->FigureStore()).GetPageFiguresBounds(set, page_, &source_);
  // A flat part, such as a single horizontal line, passes; one with neither width nor height fails
  // the run.
  return Width(source_) > 0 || Height(source_) > 0 ? 1 : 0;
}

int CReplaceWithPartCommand::InsertReplacement(int number, uint8_t plane) {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  FDMRECT target = TargetRect();
  // Overwriting target here makes both the scale and the move below use the fitted extent.
  if (fit_ == 1) {
    const GeoRect fitted =
        FitRectInto(GeoRect{source_.left, source_.top, source_.right, source_.bottom},
                    GeoRect{target.left, target.top, target.right, target.bottom});
    target = FDMRECT{fitted.left, fitted.top, fitted.right, fitted.bottom};
  }
  // A side the part does not have (a flat part) keeps its size.
  const double sx = Width(source_) ? double(Width(target)) / Width(source_) : 1.0;
  const double sy = Height(source_) ? double(Height(target)) / Height(source_) : 1.0;
  // Scaled about the part's top-left corner, then moved onto the target's.
  FDMMATRIX scale{};
  FdmMatrixIdentity(&scale);
  scale.m00 = sx;
  scale.m11 = sy;
  // This offset keeps the left edge fixed while scaling. With source 100 to 300 and target 1000 to
  // 1100, sx is 0.5 and the offset 50, so 300 becomes 200 and the move by 900 brings it to 1100.
  scale.m02 = source_.left - sx * source_.left;
  scale.m12 = source_.top - sy * source_.top;
  scale.scaleX = sx;
  scale.scaleY = sy;
  std::vector<uint8_t> record;
  for (int i = 0; i < figures_; ++i) {
    // Read afresh for each target, since the transform and move alter the record in place and a
    // reused one would be scaled twice.
    if (!attribute_walk::ReadWhole(document, part_, page_, i, &record)) {
      document->RaiseLastStoreError();
    }
    record[figures::kPlaneAt] = plane;
    if (!FdmTransformFigure(store, record.data(), &scale) ||
        !FdmMoveFigure(store, record.data(), target.left - source_.left,
                       target.top - source_.top)) {
      document->RaiseLastStoreError();
    }
    InsertAt(number + i, record.data());
    // Three figures inserted from number 5 add 6 and 7 to the selection here; the first is left
    // out.
    if (i > 0) GetTarget()->InsertFigureAt(number + i, kItemAtTail);
  }
  return 1;
}
