/*
 * Moves selected points by one offset, set by the constructor or by pointer tracking. Execute
 * first saves the gradations of the target's fills, then lets the base class run the edit, which
 * the EditRecord, AcceptFigure and WriteBack overrides serve. With the copy flag WriteBack only
 * collects the moved records in copies_, and AppendCopies adds them to the page afterwards.
 */
#include "edit/MovePointsCommand.h"

#include <cstring>
#include <memory>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/TwoPointUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "interaction/Selection.h"
#include "objectmodel/attributes/Gradation.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DocumentState.h"
#include "shell/DravDoc.h"

CMovePointsCommand::CMovePointsCommand(CDravDoc* document, FDMPOINT start)
    : CMovePointsCommand(document, start, FDMPOINT{0, 0}, 0) {}

CMovePointsCommand::CMovePointsCommand(CDravDoc* document, FDMPOINT start, FDMPOINT offset,
                                       int32_t copy)
    : CRecordEditCommand(document), start_(start), offset_(offset), copy_(copy) {}

CMovePointsCommand::~CMovePointsCommand() = default;

void CMovePointsCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  // The record takes the offset as it is now, so the offset must be final before the group opens.
  if (OwnsUndoGroup() && undo)
    undo->AddRecord(std::make_unique<CTwoPointUndo>(start_, offset_, copy_));
}

int CMovePointsCommand::TrackPoint(UINT, int32_t x, int32_t y, int) {
  // Measured from the fixed start point, so repeated calls do not add up: start (10, 10) and
  // pointer (14, 7) give (4, -3) whatever came before.
  const FDMPOINT offset{x - start_.x, y - start_.y};
  const bool changed = offset.x != offset_.x || offset.y != offset_.y;
  offset_ = offset;
  return changed ? 1 : 0;
}

int CMovePointsCommand::Execute(void* argument) {
  // Both maps are emptied so that a second run of the command does not append the copies of the
  // first.
  gradations_.clear();
  copies_.clear();
  // The gradations have to be read while the fills are still unmoved.
  if (!SaveGradations()) return 0;
  if (!CRecordEditCommand::Execute(argument)) return 0;
  if (copy_ && !AppendCopies()) return 0;
  // The points moved: the target's extents are read anew, and the top-left
  // corner of what it names now is the last input point.
  GetTarget()->InvalidateRegions();
  GetDocument()->SetLastPoint(GetTarget()->GetDataRegionOrigin());
  return 1;
}

int CMovePointsCommand::SaveGradations() {
  CSelection* target = GetTarget();
  for (const auto& item : target->Items()) {
    std::unique_ptr<CFigureObject> figure = GetDocument()->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item->GetNumber(), FDM_PART_RECORD);
    // One figure that cannot be loaded fails the whole run, before a point has been moved.
    if (!figure) return 0;
    auto* fill = dynamic_cast<CFillFigure*>(figure.get());
    if (!fill || CFillFigure::GetFillType(fill->GetRecord()) != CFillFigure::kGradationFill) {
      continue;
    }
    auto gradation = std::make_unique<CGradation>();
    if (!fill->GetGradationInfo(gradation.get())) return 0;
    gradations_[item->GetNumber()] = std::move(gradation);
  }
  return 1;
}

int CMovePointsCommand::EditRecord(uint8_t* record, const PointRangeList& ranges) {
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(GetDocument(), record);
  if (!figure) return kStop;
  if (!figure->MovePointRanges(offset_, &ranges)) return kStop;
  // A plain record keeps its length; a measure line, laid out again, may
  // not.
  std::memcpy(record, figure->GetRecord(), shared::ReadU16LE(figure->GetRecord() + figures::kLengthAt));
  return kEdited;
}

bool CMovePointsCommand::EditsCompositeWhole(const uint8_t* record) const {
  return record[figures::kCompositeSubtypeAt] == figures::kMeasureLine;
}

// Missing bounds answer 0, while a figure outside the work area raises the document error instead.
// A figure that still lies partly inside is accepted.
int CMovePointsCommand::AcceptFigure(CFigureObject* figure) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(GetDocument()->FigureStore(), figure->GetRecord(), bounds, 0)) return 0;
  if (GetDocument()->ClassifyBoundsInWorkArea(bounds) == kRectOutsideWorkArea) {
    ThrowDocumentError(kInvalidFigureError);
  }
  return 1;
}

int CMovePointsCommand::WriteBack(CSelectionItem& item, CFigureObject* figure,
                                  uint16_t oldLength) {
  figure->RefreshPointSelection(&item, CFigureObject::kRefreshAfterPointMove);
  // Only fills that SaveGradations found have an entry; other figures go straight on to the write.
  const auto saved = gradations_.find(item.GetNumber());
  if (saved != gradations_.end()) {
    auto* fill = dynamic_cast<CFillFigure*>(figure);
    if (!fill || !FdmRefreshFigure(GetDocument()->FigureStore(), fill->GetRecord(), 0) ||
        !fill->ApplyGradation(*saved->second)) {
      return 0;
    }
  }
  if (!copy_) return CRecordEditCommand::WriteBack(item, figure, oldLength);
  const uint8_t* record = figure->GetRecord();
  // The figure on the page is left alone. The map is keyed by figure number, so AppendCopies later
  // walks the records in ascending order.
  copies_[item.GetNumber()].assign(record, record + shared::ReadU16LE(record + figures::kLengthAt));
  return 1;
}

int CMovePointsCommand::AppendCopies() {
  CSelection* target = GetTarget();
  // The count before appending is the number of the first copy: on a page of 8 figures, the copies
  // of figures 2 and 5 become 8 and 9.
  const int first = GetDocument()->GetFigureCount(target->GetPage());
  for (auto& [number, record] : copies_) {
    if (!GetDocument()->AppendFigureTo(&target->GetPageSet(), target->GetPage(), record.data())) {
      return 0;
    }
  }
  // The selection follows the copies, item by item in figure order.
  int next = first;
  // This pairs items with copies correctly only while the items stand in ascending figure number,
  // the order in which the map was appended.
  for (const auto& item : target->Items()) item->SetNumber(static_cast<int16_t>(next++));
  return 1;
}

// Answers 1 even when the offset is unchanged, unlike TrackPoint.
int CMovePointsCommand::SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) {
  TrackPoint(keys, x, y, option);
  return 1;
}

int CMovePointsCommand::PreviewFigureWith(CFigureObject* figure, int) {
  const CSelection* target = GetTarget();
  const CSelectionItem* item = target ? target->GetItemAt(0) : nullptr;
  // The preview covers the first selected item only, and without one there are no ranges to move.
  if (!figure || !item) return 0;
  const PointRangeList ranges = item->GetRanges();
  return figure->MovePointRanges(offset_, &ranges) ? 1 : 0;
}
