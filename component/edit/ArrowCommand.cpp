/*
 * Adds, deletes or restyles arrowheads on a composite whose child 0 is the figure's path and whose
 * later children are the heads. PrepareFromSelection turns a picked point into a placement or a
 * head index and stores it through SetArrowPoints. Execute then has ArrowStep load each target
 * figure, wrapping a plain one in a new composite, edit the children and replace the figure under
 * its own number. Outside style mode the target must hold exactly one figure.
 */
#include "edit/ArrowCommand.h"

#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/CompositeWorkFigure.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace {

// Display-flags bit 6 moves to the arrow composite with the figure.
constexpr uint8_t kArrowCarriedFlag = 0x40;
constexpr int kArrowPointBytes = 8;

void Raise(int32_t code) { ThrowDocumentError(static_cast<shared::DocumentErrorCode>(code)); }

bool CarriesHeadsInStyleMode(FigureKind kind) { return kind == FigureKind::Line; }

// Relies on the order of the enum: Line is included, Composite and everything after it is not.
bool CarriesHeads(FigureKind kind) {
  const auto code = static_cast<int>(kind);
  return code >= static_cast<int>(FigureKind::Line) &&
         code < static_cast<int>(FigureKind::Composite);
}

}  // namespace

CArrowCommand::CArrowCommand(CDravDoc* document) : CEditCommand(document) {
  if (const CArrowStyle* style = document ? document->GetChangeArrowStyle() : nullptr) {
    side_ = style->m_arrowSide;
  }
}

void CArrowCommand::SetArrowPoints(const Placement* placement, int16_t index, int16_t mode,
                                   int32_t bothEnds) {
  // Delete mode passes no placement, because the index alone names the head; first_ then keeps its
  // old value.
  if (placement) first_ = *placement;
  index_ = index;
  mode_ = mode;
  bothEnds_ = bothEnds;
  if (mode == kStyleMode) GetDocument()->TakePendingAttributeChanges();
}

// Call this after PrepareFromSelection, which clears the flag. The second head serves one add
// only, as ArrowStep clears the flag again.
void CArrowCommand::SetSecondArrow(const Placement& placement) {
  second_ = placement;
  hasSecond_ = 1;
}

int CArrowCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  // A placement or a head index belongs to one particular figure, so only style mode can run over
  // several.
  if (mode_ != kStyleMode && target->GetCount() != 1) return 0;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  // The numbers are copied first so that the loop does not walk the target's items while figures
  // are being replaced.
  std::vector<int> numbers;
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  for (int number : numbers) {
    // A skipped figure does not stop the run; a failed write ends it at once.
    if (ArrowStep(pageSet, page, number) == StepResult::kWriteFailed) return 0;
  }
  target->InvalidateCaches();
  if (mode_ == kStyleMode) document->AddPendingAttributeChanges(kArrowAttributeChange);
  return 1;
}

// Gives the composite to edit: a plain figure is wrapped in a new unit group, a unit group is
// taken as it is, and another composite is opened when it has a single child, which is then loaded
// the same way. On false the composite may be half filled and must be dropped.
bool CArrowCommand::LoadComposite(CCompositeWorkFigure* composite, const uint8_t* record) const {
  const FigureKind kind = figures::RecordKindOf(record);
  if (kind != FigureKind::Composite) {
    if (mode_ == kStyleMode ? !CarriesHeadsInStyleMode(kind) : !CarriesHeads(kind)) return false;
    composite->ResetRecord();
    if (!composite->AddChild(record, 1, 0, 1)) return false;
    uint8_t* own = composite->GetRecord();
    own[figures::kPlaneAt] = record[figures::kPlaneAt];
    // Only bit 6 comes from the figure, the other flags stay the composite's own: 0x01 here and
    // 0x42 in the figure give 0x41.
    own[figures::kDisplayFlagsAt] =
        static_cast<uint8_t>((own[figures::kDisplayFlagsAt] & ~kArrowCarriedFlag) |
                             (record[figures::kDisplayFlagsAt] & kArrowCarriedFlag));
    own[figures::kCompositeSubtypeAt] = figures::kUnitGroup;
    return true;
  }
  const int children = ContainerChildCount(record);
  if (record[figures::kCompositeSubtypeAt] == figures::kUnitGroup) {
    // A full group is raised as an error, not skipped, and in style mode too, since this test does
    // not look at the mode.
    if (children >= kMostChildren) Raise(kErrTooManyChildren);
    return composite->SetRecord(record);
  }
  if (children != 1) return false;
  std::vector<uint8_t> child;
  if (!CopyContainerChild(GetDocument()->GetStore(), record, 0, &child)) return false;
  return LoadComposite(composite, child.data());
}

// Answers kSkipped for a figure that cannot be read or does not suit the mode, and raises when a
// suitable figure cannot take its heads. Nothing is written to the document before the final
// replace.
CArrowCommand::StepResult CArrowCommand::ArrowStep(const shared::PageSetRecord& pageSet, int page,
                                                   int number) {
  CDravDoc* document = GetDocument();
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  if (document->ReadFigureFrom(&pageSet, page, number, record.data(),
                               static_cast<int>(record.size()), FDM_PART_WHOLE) != 1) {
    return StepResult::kSkipped;
  }
  CCompositeWorkFigure composite;
  composite.SetDocument(document);
  // Style and side have to be set before any head is built below.
  if (const CArrowStyle* style = document->GetChangeArrowStyle()) composite.SetArrowStyle(*style);
  composite.SetEndType(side_);
  // Index 0 is the path and may not be removed: with three children, only 1 and 2 are accepted.
  if (mode_ == kDeleteMode) {
    if (figures::RecordKindOf(record.data()) != FigureKind::Composite ||
        !composite.SetRecord(record.data()) || index_ < 1 || index_ >= composite.ChildCount() ||
        !composite.RemoveChild(index_)) {
      return StepResult::kSkipped;
    }
  } else if (!LoadComposite(&composite, record.data())) {
    return StepResult::kSkipped;
  }
  if (mode_ == kAddMode) {
    // The two heads get opposite end values: with option_ 0 the first passes 1 and the second 0,
    // otherwise the reverse. The second is not tried when the first failed.
    const int added = composite.AddHeadAtPoint(first_.point, first_.from, first_.to,
                                               option_ == 0 ? 1 : 0, bothEnds_);
    const int addedSecond = !added || !hasSecond_ ||
                            composite.AddHeadAtPoint(second_.point, second_.from, second_.to,
                                                     option_ == 0 ? 0 : 1, bothEnds_);
    // Cleared before the raise, so a failed add leaves no second head behind for the next run.
    hasSecond_ = 0;
    if (!added || !addedSecond) Raise(kErrCannotPlace);
  } else if (mode_ == kStyleMode) {
    // LoadComposite accepts any unit group, so the path inside it still has to be checked for
    // being a line.
    if (!CarriesHeadsInStyleMode(figures::RecordKindOf(composite.GetChild(0)))) {
      return StepResult::kSkipped;
    }
    if (!composite.SetHeadsOfArrowLine(side_)) Raise(kErrStyleFailed);
  }
  std::vector<uint8_t> result(composite.GetRecord(),
                              composite.GetRecord() + composite.GetRecordSize());
  // With the last head gone the wrapper is dropped: a group of a line and one head, with index 1
  // deleted, is stored as the bare line. A composite with attached data stays, as unwrapping would
  // lose that data.
  if (mode_ != kAddMode && composite.ChildCount() == 1 &&
      shared::ReadU16LE(composite.GetRecord() + figures::kCompositeAttachedSizeAt) == 0) {
    result.assign(shared::kMaxCompositeBytes, 0);
    if (!composite.ExtractChild(0, result.data())) return StepResult::kWriteFailed;
  }
  if (!document->ReplaceFigureIn(&pageSet, page, number, result.data())) {
    return StepResult::kWriteFailed;
  }
  document->SetModified();
  return StepResult::kWritten;
}

// Points count from 1, so n = 2 on a line reads 8 bytes past the first point. Only the upper limit
// is tested here; the caller must pass n of at least 1. The point is written only on success.
bool CArrowCommand::VertexPoint(const uint8_t* record, int n, FDMPOINT* point) const {
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Line:
      if (n > 2) return false;
      *point =
          figures::ReadRecordPoint(record + figures::kLineFirstAt + kArrowPointBytes * (n - 1));
      return true;
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      if (n > shared::ReadU16LE(record + figures::kCountAt)) return false;
      *point =
          figures::ReadRecordPoint(record + figures::kListPointsAt + kArrowPointBytes * (n - 1));
      return true;
    // Only the first outline counts, and a fill without outlines has no points.
    case FigureKind::Fill: {
      const uint8_t* outline = shared::ReadU16LE(record + figures::kFillOutlineCountAt) > 0
                                   ? FillOutlineAt(record, 0)
                                   : nullptr;
      return outline && VertexPoint(outline, n, point);
    }
    case FigureKind::Composite: {
      // Child 0 is the path in a unit group; any other composite qualifies only when that child is
      // its sole one.
      if (record[figures::kCompositeSubtypeAt] != figures::kUnitGroup &&
          ContainerChildCount(record) != 1) {
        return false;
      }
      std::vector<uint8_t> child;
      return CopyContainerChild(GetDocument()->GetStore(), record, 0, &child) &&
             VertexPoint(child.data(), n, point);
    }
    default:
      return false;
  }
}

// Answers 1 once the mode, index or placement for Execute is stored, and 0 when the pick leads to
// nothing usable; more than one selected figure is raised as an error.
int CArrowCommand::PrepareFromSelection(int kind, int pointNumber, const FDMPOINT* point) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = document->GetSelectionManager();
  const int count = selection ? selection->GetSelectionCount(CSelectionManager::kCurrentSlot) : 0;
  if (count > 1) Raise(kErrMoreThanOneFigure);
  if (count < 1 || (pointNumber <= 0 && !point)) return 0;
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  const shared::PageSetRecord pageSet = current->GetPageSet();
  const int16_t page = current->GetPage();
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  if (document->ReadFigureFrom(&pageSet, page, current->Items().front()->GetNumber(), record.data(),
                               static_cast<int>(record.size()), FDM_PART_WHOLE) != 1) {
    return 0;
  }
  FDMPOINT at = point ? *point : FDMPOINT{};
  // A positive point number wins over a point given along with it.
  if (pointNumber > 0 && !VertexPoint(record.data(), pointNumber, &at)) return 0;

  // The figure and the part of it at the point, picked as the mode picks.
  CEditPane* pane = document->GetActiveViewPane();
  if (!pane) return 0;
  const uint32_t code = kind == kDeleteKind ? kDeletePickCode : kAddPickCode;
  // The pick lands in the working slot, so whatever that slot held is lost; the current selection
  // is only read.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  const FDMRECT square{at.x, at.y, at.x, at.y};
  const bool hit = selection->SelectAt(pane, page, square, at, code, 1, 0) != 0;
  const CSelection* picked = selection->GetSelection(CSelectionManager::kWorkingSlot);
  if (!hit || !picked || picked->GetCount() != 1) return 0;
  const CSelectionItem* item = picked->Items().front().get();
  if (kind == kDeleteKind) {
    // Child number 0 is the path, so a hit on the line itself deletes nothing.
    const CSelectionItem* head = item->FirstChild();
    if (!head || head->GetNumber() < 1) return 0;
    SetArrowPoints(nullptr, head->GetNumber(), kDeleteMode, 0);
    return 1;
  }
  // The head goes on the figure's path: a composite's first child.
  std::vector<uint8_t> path = record;
  // The hit value must belong to the record it is used with: once the path is taken out of a
  // composite, the value comes from the picked child as well.
  int32_t hitValue = item->GetHitValue();
  if (figures::RecordKindOf(record.data()) == FigureKind::Composite) {
    if (!CopyContainerChild(document->GetStore(), record.data(), 0, &path)) return 0;
    if (const CSelectionItem* child = item->FirstChild()) hitValue = child->GetHitValue();
  }
  FigureRecordTool tool(document->GetStore());
  Placement placement{at, {}, {}};
  int endFlag = 0;
  const bool withEnds = kind == 1 || kind == 2;
  if (!tool.GetArrowPlacement(&placement, path.data(), hitValue, &endFlag, 1)) return 0;
  if (withEnds && !tool.GetArrowSegmentEnds(&placement, &second_, path.data(), hitValue)) {
    return 0;
  }
  hasSecond_ = 0;
  // Adding uses no head index, hence -1. The end flag found with the placement becomes the option
  // that ArrowStep turns into the end values.
  SetArrowPoints(&placement, -1, kAddMode, withEnds ? 1 : 0);
  SetOption(endFlag);
  return 1;
}
