/*
 * Chamfers, rounds or sharpens one corner of a curve, a fill outline or a composite's child.
 * Execute reads the figure whole, edits its bytes and replaces it in the store; the preview runs
 * the same edit on a figure object's record. EditRecord chooses by kind and goes from a composite
 * into its child and from a fill into its outline, until EditCurve changes the points.
 * GatherCompositeCorner has to run before such an edit, since it sets the child, outline and
 * neighbour fields the later steps read.
 */
#include "edit/CornerCommand.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CornerCurve.h"
#include "edit/CornerGeometry.h"
#include "edit/engines/JoinEngine.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shared/PageSetRecord.h"
#include "shell/DravDoc.h"

using shared::FigureKind;

namespace {

constexpr int kCornerSevenths = 7;
constexpr int kLineRecordBytes = 32;

// The point of a line or polyline child (a line's points 0 and 1 its ends).
bool ChildPoint(const std::vector<uint8_t>& child, int index, FDMPOINT* point) {
  const FigureKind kind = figures::RecordKindOf(child.data());
  if (kind == FigureKind::Line) {
    if (index < 0 || index > 1) return false;
    *point = figures::ReadRecordPoint(child.data() + figures::kLineFirstAt +
                                      figures::kRecordPointBytes * index);
    return true;
  }
  // The index must lie below the stored point count. Other kinds are refused with the point left
  // untouched.
  if (kind != FigureKind::Polyline || index < 0 ||
      index >= shared::ReadU16LE(child.data() + figures::kCountAt)) {
    return false;
  }
  *point = figures::ReadRecordPoint(child.data() + figures::kListPointsAt +
                                    figures::kRecordPointBytes * index);
  return true;
}

// A line's last index is fixed at 1; for other kinds it comes from the stored count, so five
// points give 4.
int LastPointOf(const std::vector<uint8_t>& child) {
  return figures::RecordKindOf(child.data()) == FigureKind::Line
             ? 1
             : shared::ReadU16LE(child.data() + figures::kCountAt) - 1;
}

// A plain line from a to b with the head of a child.
std::vector<uint8_t> LineWithHeadOf(const std::vector<uint8_t>& child, FDMPOINT a, FDMPOINT b) {
  std::vector<uint8_t> line(child.begin(), child.begin() + figures::kAttributeHeadBytes);
  // The bytes behind the copied head start as zero, and only the fields set below get values.
  line.resize(kLineRecordBytes);
  const uint16_t kindWord = shared::ReadU16LE(line.data() + figures::kKindWordAt);
  // Only the kind bits are exchanged; the other bits of the word stay as the child had them.
  shared::PutU16LE(line.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Line)));
  // Only the line style's low byte: no decorations, type bytes or pattern.
  shared::PutU16LE(line.data() + figures::kStyleAt,
                   shared::ReadU16LE(line.data() + figures::kStyleAt) & 0x007F);
  // The head may carry the offset of the child's attached blocks, which this line does not have.
  shared::PutU16LE(line.data() + figures::kAttachedOffsetAt, 0);
  figures::PutRecordPoint(line.data() + figures::kLineFirstAt, a);
  figures::PutRecordPoint(line.data() + figures::kLineSecondAt, b);
  shared::PutU16LE(line.data() + figures::kLengthAt, kLineRecordBytes);
  return line;
}

}  // namespace

int32_t CCornerCommand::InterpolateSevenths(int k, int32_t from, int32_t to) {
  // k = 0 gives from and k = 7 gives to. From 0 to 70 with k = 3 the result is (210 + 0) / 7 = 30.
  // The division cuts toward zero.
  return (k * to + (kCornerSevenths - k) * from) / kCornerSevenths;
}

void CCornerCommand::SetParameters(int16_t mode, int16_t vertexGiven, int16_t round,
                                   int16_t radiusWay, int32_t size, int16_t vertex) {
  // This flag lets Execute run without an argument; it then goes through TreatWholeFigure.
  numbered_ = true;
  numberedCorner_ = NumberedCorner{mode, vertexGiven, round, radiusWay, size, vertex};
}

int CCornerCommand::CheckTargetsExist() {
  if (!CEditCommand::CheckTargetsExist()) return 0;
  if (GetTarget()->GetCount() != 1) ThrowDocumentError(kMoreThanOneFigureError);
  return 1;
}

int32_t CCornerCommand::GetSize() const {
  return parameters_.kind == CornerParameters::kChamfer ? chamferLength_ : radius_;
}

void CCornerCommand::TrackPoint(int32_t x, int32_t y) {
  const corner::Corner c{parameters_.corner, parameters_.side1, parameters_.side2};
  int32_t size = 0;
  // A point outside the corner's angle leaves the size at 0, which EditCurve takes as no change
  // for a new corner and as a return to the sharp one for an existing corner.
  if (corner::InsideAngle(c, {x, y})) {
    // The size stays one unit short of the shorter usable side. With sides of 100 and 60 and the
    // pointer 80 away, the limit is 59 and so is the size; the outer max keeps a negative limit
    // from giving a negative size.
    const int32_t limit =
        std::min(corner::UsableSide(c.point, c.side1), corner::UsableSide(c.point, c.side2)) - 1;
    size = std::max(0, std::min(FigureRecordTool::Distance(c.point, {x, y}), limit));
  }
  switch (parameters_.kind) {
    case CornerParameters::kChamfer:
      chamferLength_ = size;
      break;
    case CornerParameters::kRound:
      // The distance along the side becomes a radius through the tangent of the half angle: 100 at
      // 45 degrees gives 100, at 30 degrees 58, before the clamp. Zero bypasses the clamp, which
      // would otherwise raise it to the smallest radius.
      radius_ =
          size == 0
              ? 0
              : std::clamp(static_cast<int32_t>(std::lround(size * std::tan(corner::HalfAngle(c)))),
                           kMinDragRadius, kMaxDragRadius);
      break;
    default:
      chamferLength_ = 0;
      break;
  }
}

int CCornerCommand::SetDragPoint(uint32_t, int32_t x, int32_t y, int) {
  TrackPoint(x, y);
  return 1;
}

int CCornerCommand::PreviewFigureWith(CFigureObject* figure, int) { return ApplyToFigure(figure); }

int CCornerCommand::ApplyToFigure(CFigureObject* figure) {
  // Stays set until Execute clears it. It makes EditCurve show a polyline's arc by chords and
  // keeps EditCompositeCorner from unwrapping a lone child.
  preview_ = true;
  uint8_t* own = figure->GetRecord();
  // The edit runs on a copy, so a refused corner leaves the figure's own record as it was.
  std::vector<uint8_t> record(own, own + figures::RecordByteSize(GetDocument()->GetStore(), own));
  // As for the run, a special figure loses its parameters and the corner
  // inside a composite or a fill is named by the selection.
  if (!DropSpecialParameters(&record)) return 0;
  CSelection* target = GetTarget();
  // Without exactly one selected figure nothing is gathered, and the child and outline fields keep
  // their earlier values.
  if (target && target->GetCount() == 1 &&
      !GatherCompositeCorner(record.data(), *target->Items().front())) {
    return 0;
  }
  if (!EditRecord(&record, GetSize())) return 0;
  return figure->SetRecord(record.data()) ? 1 : 0;
}

bool CCornerCommand::EditRecord(std::vector<uint8_t>* record, int32_t size) {
  switch (figures::RecordKindOf(record->data())) {
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      return EditCurve(record, size);
    case FigureKind::Fill:
      return EditFillOutline(record, size);
    case FigureKind::Composite:
      return EditCompositeCorner(record, size);
    default:
      return false;
  }
}

bool CCornerCommand::EditCurve(std::vector<uint8_t>* record, int32_t size) {
  // A new corner of size 0 counts as success with the record unchanged.
  if (!parameters_.existing && size == 0) return true;
  const cornercurve::Curve curve = cornercurve::ReadCurve(record->data());
  cornercurve::CornerAt at{};
  if (!cornercurve::LocateCorner(curve, parameters_, &at)) return false;
  // The corner is built from the curve's own points around the located position, not from the
  // sides held in the parameters.
  const corner::Corner c{at.corner, curve.points[static_cast<size_t>(at.before)],
                         curve.points[static_cast<size_t>(at.after)]};
  if (parameters_.existing && size == 0) {
    return cornercurve::RestoreSharpCorner(record, curve, at, parameters_.corner);
  }
  if (parameters_.kind == CornerParameters::kChamfer) {
    // No points means the chamfer cannot be made at this size; the record is then still unchanged.
    const auto points = corner::ChamferPoints(c, size, preview_);
    if (!points) return false;
    *record = cornercurve::WithCornerPoints(curve, at, points->first, points->second);
    return true;
  }
  const auto rounding = corner::RoundingPoints(c, size, preview_);
  if (!rounding) return false;
  if (curve.bezier) {
    *record = cornercurve::RoundBezier(curve, at, *rounding);
    return true;
  }
  // Inside a fill the outline stays one curve: the arc becomes a Bezier
  // segment of the outline made a Bezier.
  if (insideFill_) {
    *record = cornercurve::RoundBezier(cornercurve::AsBezier(curve), at, *rounding);
    return true;
  }
  // A rounded polyline becomes a composite, which the preview's polyline
  // object cannot hold: the preview shows the arc by chord points.
  if (preview_) {
    *record = cornercurve::WithRoundingChords(curve, at, *rounding);
    return true;
  }
  return cornercurve::RoundInto(record, GetDocument()->GetStore(), curve, at, *rounding);
}

bool CCornerCommand::EditFillOutline(std::vector<uint8_t>* record, int32_t size) {
  std::unique_ptr<CFigureObject> object =
      CreateFigureObjectFromRecord(GetDocument(), record->data());
  auto* fill = dynamic_cast<CFillFigure*>(object.get());
  if (!fill || fillOutline_ < 0 || fillOutline_ >= fill->GetOutlineCount()) return false;
  std::vector<uint8_t> outline(CDravDoc::kFigureRecordBytes);
  if (!fill->CopyOutline(fillOutline_, outline.data())) return false;
  // The buffer was made large enough for any outline the copy may deliver; the record's own length
  // field says how much of it counts.
  outline.resize(shared::ReadU16LE(outline.data() + figures::kLengthAt));
  const FigureKind kind = figures::RecordKindOf(outline.data());
  if (kind != FigureKind::Polyline && kind != FigureKind::Bezier) return false;
  // Set only around this call: it makes EditCurve answer a rounding with a Bezier instead of a
  // composite, which could not be spliced in as an outline.
  insideFill_ = true;
  const bool edited = EditCurve(&outline, size);
  insideFill_ = false;
  if (!edited || !fill->SpliceOutline(fillOutline_, outline.data())) return false;
  // The refresh works on a full-size buffer, and the length is read only afterwards, so the cut
  // follows the refreshed record.
  std::vector<uint8_t> rebuilt(fill->GetRecord(), fill->GetRecord() + CDravDoc::kFigureRecordBytes);
  FdmRefreshFigure(GetDocument()->GetStore(), rebuilt.data(), 0);
  rebuilt.resize(shared::ReadU16LE(rebuilt.data() + figures::kLengthAt));
  *record = rebuilt;
  return true;
}

bool CCornerCommand::EditCompositeCorner(std::vector<uint8_t>* record, int32_t size) {
  if (figures::IsSpecialFigureWithParameters(record->data())) return false;
  HFDM store = GetDocument()->GetStore();
  // All steps change this copy, enlarged to the greatest composite size so that children can grow.
  // The caller's record is replaced only at the end, so a failure halfway does not reach it.
  std::vector<uint8_t> composite(*record);
  composite.resize(shared::kMaxCompositeBytes);
  // An arc between two pieces is first turned back into one polyline with a chord. From then on
  // compositeChild_ names that polyline and the corner is edited like any other.
  if (parameters_.twoChildren && !JoinAroundArc(&composite)) return false;
  if (compositeChild_ < 0 || compositeChild_ >= ContainerChildCount(composite.data())) return false;
  std::vector<uint8_t> child;
  if (!CopyContainerChild(store, composite.data(), compositeChild_, &child)) return false;
  child.resize(shared::ReadU16LE(child.data() + figures::kLengthAt));
  const FigureKind kind = figures::RecordKindOf(child.data());
  // A composite inside the composite is refused, so the recursion through EditRecord goes no
  // deeper than a fill's outline.
  if (kind != FigureKind::Polyline && kind != FigureKind::Bezier && kind != FigureKind::Fill) {
    return false;
  }
  if (!EditRecord(&child, size)) return false;
  if (figures::RecordKindOf(child.data()) != FigureKind::Composite) {
    if (figures::ResizeCompositeChild(store, composite.data(), compositeChild_, child.data()) !=
        figures::ChildResize::kDone) {
      return false;
    }
  } else {
    // A rounded polyline: its pieces take the child's place, its arc goes
    // behind the other children.
    child.resize(shared::kMaxCompositeBytes);
    if (!figures::RemoveCompositeChild(store, composite.data(), compositeChild_)) return false;
    // The pieces keep their order from the removed child's position on: for child 2 they land at 2
    // and 3, and the arc is appended at the end.
    int at = compositeChild_;
    std::vector<std::vector<uint8_t>> arcs;
    for (int i = 0; i < ContainerChildCount(child.data()); ++i) {
      std::vector<uint8_t> part;
      if (!CopyContainerChild(store, child.data(), i, &part)) return false;
      if (figures::RecordKindOf(part.data()) == FigureKind::Circle) {
        arcs.push_back(part);
      } else if (!figures::InsertCompositeChild(store, composite.data(), at++, part.data())) {
        return false;
      }
    }
    for (const auto& arc : arcs) {
      if (!figures::AppendCompositeChild(store, composite.data(), arc.data())) return false;
    }
  }
  figures::RefreshCompositeBounds(store, composite.data());
  // Joining or sharpening can leave a single child, which then needs no composite around it. The
  // preview keeps the composite, as its figure object was given one.
  if (!preview_) figures::UnwrapSingleChild(store, composite.data());
  composite.resize(figures::RecordByteSize(store, composite.data()));
  *record = composite;
  return true;
}

// Unlike the helper of the same name in command_records, this one tests the special kind first. A
// kind outside the set comes back unchanged with true, and EditCompositeCorner refuses it later.
bool CCornerCommand::DropSpecialParameters(std::vector<uint8_t>* record) const {
  if (!figures::IsSpecialFigureWithParameters(record->data())) return true;
  CCompositeFigure special;
  special.SetDocument(GetDocument());
  if (!special.SetRecord(record->data())) return false;
  // Other special figures keep their parameters, and the corner refuses
  // them.
  if (!special.IsSpecialKindInSetA()) return true;
  if (!special.DropSpecialFigureParameters(0, 1)) return false;
  const uint8_t* plain = special.GetRecord();
  record->assign(plain, plain + figures::RecordByteSize(GetDocument()->GetStore(), plain));
  return true;
}

// Undoes an earlier rounding that stands as an arc child between two pieces. The pieces are joined
// through a straight chord in a composite of their own, the chord is found again in the resulting
// polyline, and that polyline takes the place of the arc and the pieces.
bool CCornerCommand::JoinAroundArc(std::vector<uint8_t>* composite) {
  HFDM store = GetDocument()->GetStore();
  const int arc = compositeChild_;
  if (arc < 0 || neighbours_[0].child < 0 || neighbours_[1].child < 0) return false;
  std::vector<uint8_t> arcRecord;
  if (!CopyContainerChild(store, composite->data(), arc, &arcRecord) ||
      figures::RecordKindOf(arcRecord.data()) != FigureKind::Circle) {
    return false;
  }
  std::vector<uint8_t> sides[2];
  FDMPOINT ends[2]{};
  for (int i = 0; i < 2; ++i) {
    if (!CopyContainerChild(store, composite->data(), neighbours_[i].child, &sides[i]) ||
        !ChildPoint(sides[i], neighbours_[i].point, &ends[i])) {
      return false;
    }
  }
  // Both ends of the arc may meet the same child, which must then be added and removed only once.
  const bool oneChild = neighbours_[0].child == neighbours_[1].child;
  std::vector<uint8_t> joined(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(joined.data());
  if (!figures::AppendCompositeChild(store, joined.data(), sides[0].data()) ||
      !figures::AppendCompositeChild(store, joined.data(),
                                     LineWithHeadOf(sides[0], ends[0], ends[1]).data()) ||
      (!oneChild && !figures::AppendCompositeChild(store, joined.data(), sides[1].data()))) {
    return false;
  }
  CCompositeFigure chain;
  chain.SetDocument(GetDocument());
  // The join has to leave exactly one child; if a gap remains, the pieces do not form one curve
  // and the corner is refused.
  if (!chain.SetRecord(joined.data()) ||
      !JoinEngine::JoinChildren(GetDocument(), &chain, JoinEngine::kMakePolylines, 0, nullptr) ||
      ContainerChildCount(chain.GetRecord()) != 1) {
    return false;
  }
  std::vector<uint8_t> polyline;
  if (!CopyContainerChild(store, chain.GetRecord(), 0, &polyline) ||
      figures::RecordKindOf(polyline.data()) != FigureKind::Polyline) {
    return false;
  }
  // The chord of the arc is the corner made earlier.
  const int count = shared::ReadU16LE(polyline.data() + figures::kCountAt);
  // The join may run the chain either way, so the chord is sought in both directions. If it lies
  // between points 2 and 3, second becomes 3.
  int second = -1;
  for (int i = 1; i < count && second < 0; ++i) {
    FDMPOINT a{};
    FDMPOINT b{};
    ChildPoint(polyline, i - 1, &a);
    ChildPoint(polyline, i, &b);
    const bool forward =
        a.x == ends[0].x && a.y == ends[0].y && b.x == ends[1].x && b.y == ends[1].y;
    const bool backward =
        a.x == ends[1].x && a.y == ends[1].y && b.x == ends[0].x && b.y == ends[0].y;
    if (forward || backward) second = i;
  }
  if (second < 0) return false;
  std::vector<int> gone = {arc, neighbours_[0].child};
  if (!oneChild) gone.push_back(neighbours_[1].child);
  // Removal goes from the highest index down, because each removal shifts the children behind it.
  // For 5, 2 and 3 the order is 5, 3, 2.
  std::sort(gone.begin(), gone.end(), std::greater<int>());
  for (int index : gone) {
    if (!figures::RemoveCompositeChild(store, composite->data(), index)) return false;
  }
  // The last entry is the lowest index. Nothing in front of it was removed, so it is still valid
  // as the polyline's place.
  if (!figures::InsertCompositeChild(store, composite->data(), gone.back(), polyline.data())) {
    return false;
  }
  // EditCompositeCorner and LocateCorner go on with these two values, so they are set only once
  // the composite is complete.
  compositeChild_ = gone.back();
  parameters_.second = second;
  return true;
}

bool CCornerCommand::GatherCompositeCorner(const uint8_t* record, const CSelectionItem& item) {
  // Cleared on every call, since JoinAroundArc overwrites compositeChild_ and a plain curve must
  // not inherit a child or outline from an earlier pass.
  compositeChild_ = -1;
  fillOutline_ = -1;
  neighbours_[0] = neighbours_[1] = CornerEnd{};
  const FigureKind kind = figures::RecordKindOf(record);
  if (kind != FigureKind::Fill && kind != FigureKind::Composite) return true;
  if (kind == FigureKind::Composite && parameters_.twoChildren) {
    // The selected arc, and the selected point of each child meeting it.
    int found = 0;
    for (const auto& child : item.Children()) {
      std::vector<uint8_t> part;
      if (!CopyContainerChild(GetDocument()->GetStore(), record, child->GetNumber(), &part)) {
        return false;
      }
      if (figures::RecordKindOf(part.data()) == FigureKind::Circle) {
        compositeChild_ = child->GetNumber();
      } else if (found < 2) {
        neighbours_[found++] = {child->GetNumber(), child->GetCurrentVertex()};
        if (found == 1) {
          // A lone piece meets the arc with both its ends.
          const int other = neighbours_[0].point == 0 ? LastPointOf(part) : 0;
          neighbours_[1] = {child->GetNumber(), other};
        }
      } else {
        // A third piece beside the arc leaves open which two form the corner.
        return false;
      }
    }
    return compositeChild_ >= 0 && found > 0;
  }
  // Exactly one child (an outline of a fill) names the corner's curve.
  if (item.GetChildCount() != 1) return false;
  const CSelectionItem& child = *item.Children().front();
  if (kind == FigureKind::Fill) {
    fillOutline_ = child.GetNumber();
    return true;
  }
  compositeChild_ = child.GetNumber();
  // For a fill inside a composite the grandchild names the outline. Without it fillOutline_ stays
  // -1 and EditFillOutline refuses.
  if (child.GetChildCount() == 1) fillOutline_ = child.Children().front()->GetNumber();
  return true;
}

int CCornerCommand::Execute(void* argument) {
  CDravDoc* document = GetDocument();
  if (!document) ThrowDocumentError(kNoDocumentError);
  CSelection* target = GetTarget();
  if (!target || target->GetCount() != 1) return 0;
  // The argument points to the corner's size; without it the numbered parameters must have been
  // set.
  if (!argument && !numbered_) return 0;
  // An earlier preview may have left this set, and the run would then store chord points in place
  // of an arc.
  preview_ = false;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const int number = target->Items().front()->GetNumber();
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  if (document->ReadFigureFrom(&pageSet, page, number, record.data(),
                               static_cast<int>(record.size()), FDM_PART_WHOLE) != 1) {
    return 0;
  }
  record.resize(figures::RecordByteSize(document->GetStore(), record.data()));
  // Both steps apply only to a corner named by the selection; the numbered way hands the record to
  // TreatWholeFigure as it was read.
  if (argument && (!DropSpecialParameters(&record) ||
                   !GatherCompositeCorner(record.data(), *target->Items().front()))) {
    return 0;
  }
  const bool edited = argument ? EditRecord(&record, *static_cast<const int32_t*>(argument))
                               : TreatWholeFigure(&record);
  if (!edited) return 0;
  // The store is first changed here, so a refusal in the steps above leaves the stored figure
  // alone.
  if (!document->ReplaceFigureIn(&pageSet, page, number, record.data())) return 0;
  target->InvalidateCaches();
  return 1;
}
