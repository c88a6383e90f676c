/*
 * Lets the user click a corner, or the segment or arc that already replaces one, and rounds,
 * chamfers or restores it. Click reads the settings, PickCorner narrows the working selection to
 * one corner through FindCorner, TakeCurve and TakeArc, and ComputeGeometry derives the corner
 * point and the far end of each side. The result goes to CCornerCommand in RunCommand, or to the
 * tracker when the size is set by dragging. The pick leaves its findings in members that
 * ResetCorner clears, so picking, geometry and command must run in that order.
 */
#include "interaction/CornerMode.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "figures/CompositeFigure.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "files/AutoBackup.h"
#include "interaction/CornerTracker.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace {

constexpr LPARAM kCornerDoneNotice = 0;
// Angles are counted in 64ths of a degree: 180 * 64 = 11520.
constexpr int kHalfTurn = 11520;
constexpr int kFullTurn = 23040;
// The pick square first at one pixel, then at the selection aperture.
constexpr int kExactAperture = 1;
constexpr int kSelectionAperture = 0;

bool SamePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

// A Bezier segment is straight when both its handles lie on their anchors.
bool Straight(const cornercurve::Curve& c, int segment) {
  // A curve without handles is straight at any index. For a Bezier, an index outside its segments
  // answers false, so callers need no range check of their own.
  if (!c.bezier) return true;
  if (segment < 0 || segment >= static_cast<int>(c.controls.size())) return false;
  for (const FDMPOINT& handle : c.controls[static_cast<size_t>(segment)]) {
    // Handles are held relative to their anchors, so (0,0) means the handle lies on its anchor.
    if (handle.x != 0 || handle.y != 0) return false;
  }
  return true;
}

bool IsCurveKind(FigureKind kind) {
  return kind == FigureKind::Polyline || kind == FigureKind::Bezier;
}

// The end of a line or polyline member within kTouching of point: 0 its
// first point, 1 its last; -1 when neither (or a degenerate end segment).
struct MemberEnd {
  int point = -1;  // the touching point's index in the member
  FDMPOINT touching{};
  FDMPOINT other{};
};
// The first point is tested before the last, so it wins when both are near. For a five-point
// polyline touching with its last point, end gets point 4 as touching and point 3 as other; the
// line from touching to other gives the side's direction.
bool MemberEndAt(const std::vector<uint8_t>& member, FDMPOINT point, MemberEnd* end) {
  const FigureKind kind = figures::RecordKindOf(member.data());
  if (kind == FigureKind::Line) {
    const FDMPOINT a = figures::ReadRecordPoint(member.data() + figures::kLineFirstAt);
    const FDMPOINT b = figures::ReadRecordPoint(member.data() + figures::kLineSecondAt);
    if (FigureRecordTool::Distance(a, point) <= CCornerMode::kTouching) {
      *end = MemberEnd{0, a, b};
      return true;
    }
    if (FigureRecordTool::Distance(b, point) <= CCornerMode::kTouching) {
      *end = MemberEnd{1, b, a};
      return true;
    }
    return false;
  }
  if (kind != FigureKind::Polyline) return false;
  const cornercurve::Curve c = cornercurve::ReadCurve(member.data());
  const int n = static_cast<int>(c.points.size());
  if (n < 2) return false;
  const FDMPOINT first = c.points[0];
  const FDMPOINT last = c.points[static_cast<size_t>(n - 1)];
  // An end point equal to its neighbour gives no direction for the side, so it is not accepted.
  if (FigureRecordTool::Distance(first, point) <= CCornerMode::kTouching &&
      !SamePoint(first, c.points[1])) {
    *end = MemberEnd{0, first, c.points[1]};
    return true;
  }
  if (FigureRecordTool::Distance(last, point) <= CCornerMode::kTouching &&
      !SamePoint(last, c.points[static_cast<size_t>(n - 2)])) {
    *end = MemberEnd{n - 1, last, c.points[static_cast<size_t>(n - 2)]};
    return true;
  }
  return false;
}

}  // namespace

// Removing a corner is treated as a chamfer of size zero: workingType_ becomes kChamfer, while
// cornerType_ still tells the two apart.
CCornerMode::CCornerMode(CDravDoc* document, int16_t cornerType)
    : CMouseMode(document),
      tracker_(std::make_unique<CCornerTracker>(document, this, this)),
      cornerType_(cornerType),
      workingType_(cornerType == kRemove ? kChamfer : cornerType) {}

CCornerMode::~CCornerMode() = default;

BOOL CCornerMode::BeginMode() {
  CDravDoc* document = GetDocument();
  if (!document || !GetSelectionManager()) {
    ThrowDocumentError(static_cast<shared::DocumentErrorCode>(kNoDocumentError));
  }
  document->EndTextEditing(true);
  return 1;
}

void CCornerMode::Activate() {
  CSelectionManager* selection = GetSelectionManager();
  selection->ResetFeedbackState();
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
}

void CCornerMode::ShowGuidance() {
  GetDocument()->FireGuidance(kGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

bool CCornerMode::TrackerIdle() const {
  return tracker_->GetTrackState() == CCornerTracker::kReady;
}

// Runs on each click and not just once, because CheckCornerAngle may switch chamferWay_ to
// kWayRadius for a single corner, and the next click has to start from the user's setting again.
void CCornerMode::ReadSettings() {
  const CEditSetup* setup = GetDocument()->GetEditSetup();
  if (cornerType_ == kRemove) {
    setback_ = 0;
    workingType_ = kChamfer;
    chamferWay_ = kWaySetback;
    return;
  }
  // Without a setup the size is dragged.
  chamferWay_ = setup ? setup->m_chamferWay : kWayDrag;
  const int32_t size = setup ? setup->m_chamferSize : 0;
  // A chamfer is measured by its setback whichever way is set: the radius
  // means nothing to it.
  if (chamferWay_ == kWaySetback || (chamferWay_ == kWayRadius && cornerType_ == kChamfer)) {
    // A rounding set by setback also comes here; CheckCornerAngle turns the setback into a radius
    // once the angle is known.
    setback_ = size;
  } else if (chamferWay_ == kWayRadius) {
    radius_ = size;
  }
}

// Forgets the previous pick, with -1 standing for no vertex and no segment. The neighbour arrays
// are left alone, since they are read only after TakeArc has filled them.
void CCornerMode::ResetCorner(int page) {
  page_ = static_cast<int16_t>(page);
  clickedSegment_ = 0;
  vertex_ = -1;
  segmentEnd_ = -1;
  hasNeighbours_ = 0;
  curve_ = cornercurve::Curve{};
}

// A coarse test by figure kind. A figure that passes may still have no usable corner at the point,
// which FindCorner decides.
bool CCornerMode::HoldsCornerKind() const {
  CSelectionManager* selection = GetSelectionManager();
  using namespace selection_counter;
  const int slot = CSelectionManager::kWorkingSlot;
  return selection->ContainsKind(slot, kPolylines) || selection->ContainsKind(slot, kBeziers) ||
         selection->ContainsKind(slot, kFills) || selection->ContainsKind(slot, kComposites);
}

int CCornerMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  // Hover picking rewrites the working slot, so it must not run during a tracked drag, which
  // depends on the corner picked there.
  if (TrackerIdle()) {
    CSelectionManager* selection = GetSelectionManager();
    CEditPane* pane = GetDocument()->GetActiveViewPane();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    const bool over = pane &&
                      selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y},
                                          FDMPOINT{x, y}, kPickCode, 1, kSelectionAperture) &&
                      HoldsCornerKind();
    if (pane) pane->SetCursorShape(over ? kCornerCursor : kCursor);
  }
  if (chamferWay_ == kWayDrag) return tracker_->OnMouseMove(keys, page, x, y);
  return 1;
}

// Reduces the working selection to one item with one corner, then computes the geometry. A miss or
// a wrong kind answers false silently; a figure without a corner at the point also beeps.
// CheckCornerAngle may throw from here.
bool CCornerMode::PickCorner(int page, int32_t x, int32_t y, bool checkKind) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = document->GetActiveViewPane();
  if (!pane) return false;
  ResetCorner(page);
  const int slot = CSelectionManager::kWorkingSlot;
  selection->ClearSlot(slot);
  const FDMRECT square{x, y, x, y};
  const int16_t onPage = static_cast<int16_t>(page);
  // The second, wider pick is tried only when nothing lies exactly under the point.
  if (!selection->SelectAt(pane, onPage, square, FDMPOINT{x, y}, kPickCode, 1, kExactAperture) &&
      !selection->SelectAt(pane, onPage, square, FDMPOINT{x, y}, kPickCode, 1,
                           kSelectionAperture)) {
    return false;
  }
  if (checkKind && !HoldsCornerKind()) return false;
  // The sorted order decides which of several figures wins, since the loop below keeps the first
  // that fits.
  selection->SortSlot(slot);
  CSelection* working = selection->GetSelection(slot);
  // The first item that holds a corner stays; every other item goes.
  bool found = false;
  // Numbers are gathered first and removed after the loop, so the list is not changed while it is
  // being walked.
  std::vector<int> dropped;
  for (const auto& item : working->Items()) {
    std::vector<uint8_t> record(shared::kMaxCompositeBytes);
    // Once a corner is found the remaining items are dropped unread. Calling FindCorner for them
    // could overwrite the vertex, segment and curve already taken.
    if (found ||
        document->ReadFigure(page, item->GetNumber(), record.data(),
                             static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0 ||
        !FindCorner(item.get(), record)) {
      dropped.push_back(item->GetNumber());
      continue;
    }
    found = true;
  }
  for (int number : dropped) working->RemoveFigure(number);
  if (!found) {
    MessageBeep(0);
    return false;
  }
  return ComputeGeometry();
}

// Descends by kind: a curve is tested directly, a fill through its outlines, a composite through
// its members, including the outlines of a fill among them. On the way it removes the children
// that do not hold the corner, so the item ends up describing just that corner.
bool CCornerMode::FindCorner(CSelectionItem* item, const std::vector<uint8_t>& record) {
  HFDM store = GetDocument()->GetStore();
  const FigureKind kind = figures::RecordKindOf(record.data());
  if (IsCurveKind(kind)) return TakeCurve(item, record.data());
  // Keeps the first child that holds the corner, drops the others.
  auto keepFirst = [item](auto&& holdsCorner) {
    std::vector<int16_t> dropped;
    bool found = false;
    for (const auto& child : item->Children()) {
      // After a hit the predicate is not called again, because it stores its findings in the mode.
      if (found || !holdsCorner(child.get())) {
        dropped.push_back(child->GetNumber());
      } else {
        found = true;
      }
    }
    for (int16_t number : dropped) item->RemoveChild(number);
    return found;
  };
  auto outlineHoldsCorner = [&](const uint8_t* fill, CSelectionItem* outlineItem) {
    std::vector<uint8_t> outline;
    // The outline is a temporary copy; TakeCurve keeps what it needs in curve_ before the copy
    // goes.
    return CopyContainerChild(store, fill, outlineItem->GetNumber(), &outline) &&
           IsCurveKind(figures::RecordKindOf(outline.data())) &&
           TakeCurve(outlineItem, outline.data());
  };
  if (kind == FigureKind::Fill) {
    return keepFirst(
        [&](CSelectionItem* outline) { return outlineHoldsCorner(record.data(), outline); });
  }
  if (kind != FigureKind::Composite) return false;
  CCompositeFigure composite;
  composite.SetDocument(GetDocument());
  if (!composite.SetRecord(record.data())) return false;
  if (composite.IsSpecialFigure() && !composite.IsSpecialKindInSetA()) return false;
  // Remembered so that the neighbours can be added once keepFirst is done. Added earlier, they
  // would join the list being walked.
  CSelectionItem* arc = nullptr;
  const bool found = keepFirst([&](CSelectionItem* member) {
    std::vector<uint8_t> child;
    if (!CopyContainerChild(store, record.data(), member->GetNumber(), &child)) return false;
    const FigureKind memberKind = figures::RecordKindOf(child.data());
    if (memberKind == FigureKind::Circle) {
      // The arc was hit at points instead of along its length. With hit value 1, TakeArc marks
      // points 1 - 1 = 0 and 1, the arc's two ends.
      if (member->HasRanges()) member->SetHitValue(1);
      if (!TakeArc(member, record.data())) return false;
      arc = member;
      return true;
    }
    if (IsCurveKind(memberKind)) return TakeCurve(member, child.data());
    if (memberKind != FigureKind::Fill) return false;
    // The keep-first rule again, one level deeper, for the outlines of a fill inside the
    // composite.
    std::vector<int16_t> dropped;
    bool inFill = false;
    for (const auto& outline : member->Children()) {
      if (inFill || !outlineHoldsCorner(child.data(), outline.get())) {
        dropped.push_back(outline->GetNumber());
      } else {
        inFill = true;
      }
    }
    for (int16_t number : dropped) member->RemoveChild(number);
    return inFill;
  });
  if (!found) return false;
  if (arc) {
    // The members meeting the arc go with it, each with its touching point.
    for (int i = 0; i < 2; ++i) {
      const int16_t number = static_cast<int16_t>(neighbourMembers_[i]);
      // One member can meet both ends of the arc; the second round then finds it present and does
      // not add it twice.
      if (item->FindChild(number)) continue;
      CSelectionItem* neighbour = item->AddChild(number, 0);
      if (neighbour) neighbour->TogglePoint(static_cast<int16_t>(neighbourPoints_[i]));
    }
  }
  return true;
}

// Accepts either a marked vertex or a clicked segment, provided the segments on both sides are
// straight. A closed curve repeats its first point as its last, so a rectangle has five points,
// and 0 and 4 are the same corner. On success it narrows the item's marked points and fills curve_
// with either vertex_ or segmentEnd_.
bool CCornerMode::TakeCurve(CSelectionItem* item, const uint8_t* record) {
  const cornercurve::Curve c = cornercurve::ReadCurve(record);
  const int n = static_cast<int>(c.points.size());
  if (n < 3) return false;
  if (item->HasRanges()) {
    for (const PointRange* range : item->GetRanges()) {
      if (!range) continue;
      for (int v = range->first; v < range->first + range->count; ++v) {
        // The end points of an open curve have a side on one hand only: of four points, just 1 and
        // 2 can be corners.
        if (!c.closed && (v < 1 || v > n - 2)) continue;
        // At the seam the adjoining segments are the first and the last: with five points these
        // are segments 0 and 3.
        const bool atSeam = c.closed && (v == 0 || v == n - 1);
        if (!(atSeam ? Straight(c, 0) && Straight(c, n - 2)
                     : Straight(c, v - 1) && Straight(c, v))) {
          continue;
        }
        // The ranges being walked are cleared here, so the method returns without touching them
        // again; v is a separate copy.
        item->ClearRanges();
        item->TogglePoint(static_cast<int16_t>(v));
        vertex_ = static_cast<int16_t>(v);
        curve_ = c;
        return true;
      }
    }
    // Marked points without a usable corner end the search; the hit value is not tried instead.
    return false;
  }
  // The hit value is the index of the clicked segment's end point. The segment needs a neighbour
  // on each side, so an open curve of five points accepts 2 and 3, a closed one 1 to 4.
  const int end = item->GetHitValue();
  if (c.closed ? end < 1 || end > n - 1 : end < 2 || end > n - 2) return false;
  // Segment k runs from point k to k + 1, so the clicked one is end - 1 and its neighbours are end
  // - 2 and end. On a closed curve they wrap round: with five points, end 1 gives 3 and 1, and end
  // 4 gives 2 and 0. The clicked segment itself may be curved, as only its neighbours are tested.
  int before = end - 2;
  int after = end;
  if (c.closed && end == 1) before = n - 2;
  if (c.closed && end == n - 1) {
    before = n - 3;
    after = 0;
  }
  if (!Straight(c, before) || !Straight(c, after)) return false;
  item->ClearRanges();
  item->TogglePoint(static_cast<int16_t>(end - 1));
  item->TogglePoint(static_cast<int16_t>(end));
  segmentEnd_ = end;
  clickedSegment_ = 1;
  curve_ = c;
  return true;
}

// Treats an arc in a composite as an existing rounding. Both its ends must touch the end of a line
// or polyline member, whose sides then define the corner. The arc's marked points are changed only
// after both neighbours are found.
bool CCornerMode::TakeArc(CSelectionItem* arcItem, const uint8_t* composite) {
  HFDM store = GetDocument()->GetStore();
  std::vector<uint8_t> arc;
  if (!CopyContainerChild(store, composite, arcItem->GetNumber(), &arc)) return false;
  FDMPOINT ends[2]{};
  const int angles[2] = {shared::ReadU16LE(arc.data() + figures::kArcStartAt),
                         shared::ReadU16LE(arc.data() + figures::kArcEndAt)};
  for (int i = 0; i < 2; ++i) {
    if (!FdmArcPointAt(store, &ends[i], arc.data(), angles[i])) return false;
  }
  // Equal ends leave no gap between two sides, so there is no corner to rebuild.
  if (SamePoint(ends[0], ends[1])) return false;
  const int members = ContainerChildCount(composite);
  for (int i = 0; i < 2; ++i) {
    neighbourMembers_[i] = -1;
    // The loop goes on after a match, so among several members touching the same end the one with
    // the highest index is kept.
    for (int m = 0; m < members; ++m) {
      std::vector<uint8_t> member;
      MemberEnd end;
      if (m == arcItem->GetNumber() || !CopyContainerChild(store, composite, m, &member) ||
          !MemberEndAt(member, ends[i], &end)) {
        continue;
      }
      neighbourMembers_[i] = m;
      neighbourPoints_[i] = end.point;
      neighbourEdges_[i] = Edge{end.touching, end.other};
    }
    if (neighbourMembers_[i] < 0) return false;
  }
  const int end = arcItem->GetHitValue();
  arcItem->ClearRanges();
  arcItem->TogglePoint(static_cast<int16_t>(end - 1));
  arcItem->TogglePoint(static_cast<int16_t>(end));
  segmentEnd_ = end;
  clickedSegment_ = 1;
  hasNeighbours_ = 1;
  return true;
}

// Both edges must point away from the corner, or the result is the supplementary angle. For a
// marked vertex an angle out of range raises an error, except when removing; for a clicked segment
// or arc it beeps and answers false.
bool CCornerMode::CheckCornerAngle(Edge first, Edge second, bool fromVertex) {
  int d = std::abs(FigureRecordTool::GetAngle(first.from, first.to) -
                   FigureRecordTool::GetAngle(second.from, second.to));
  // Takes the smaller angle between the two directions: 22400 and 640 differ by 21760, which
  // becomes 23040 - 21760 = 1280, or 20 degrees.
  if (d > kHalfTurn) d = kFullTurn - d;
  if (d < kNarrowestAngle || d > kWidestAngle) {
    if (fromVertex && cornerType_ != kRemove) {
      ThrowDocumentError(static_cast<shared::DocumentErrorCode>(
          workingType_ == kChamfer ? kChamferAngleError : kRoundAngleError));
    }
    MessageBeep(0);
    return false;
  }
  if (workingType_ == kRound && chamferWay_ == kWaySetback) {
    // Truncated, after a margin for the tangent's rounding error: tan 45
    // degrees comes out just below 1, and a right angle's radius is the
    // setback itself.
    constexpr double kRoundingMargin = 1e-9;
    // The radius is the setback times the tangent of half the corner angle. For 60 degrees d is
    // 3840 and half of it is 30 degrees, so a setback of 300 gives 173.2, stored as 173.
    radius_ = static_cast<int32_t>(std::tan(FigureRecordTool::AngleToRadians(d / 2)) * setback_ +
                                   kRoundingMargin);
    chamferWay_ = kWayRadius;
  }
  return true;
}

// Computes a sevenths point between each far point and the corner, and refuses sides so short that
// it falls on one of the two after rounding to whole coordinates.
bool CCornerMode::CheckEdgeLengths() const {
  for (const FDMPOINT& f : far_) {
    const FDMPOINT seventh{CCornerCommand::InterpolateSevenths(1, f.x, corner_.x),
                           CCornerCommand::InterpolateSevenths(1, f.y, corner_.y)};
    if (SamePoint(seventh, f) || SamePoint(seventh, corner_)) return false;
  }
  return true;
}

// Sets corner_ and far_ for the three kinds of pick: an arc between members, a vertex, and a
// clicked segment. For the first and the last the corner no longer exists in the figure, so it is
// found where the two sides cross when extended.
bool CCornerMode::ComputeGeometry() {
  if (hasNeighbours_) {
    const Edge& e1 = neighbourEdges_[0];
    const Edge& e2 = neighbourEdges_[1];
    if (!CheckCornerAngle(e1, e2, false)) return false;
    if (!FigureRecordTool::LineCrossing(e1.from, e1.to, e2.from, e2.to, &corner_)) return false;
    for (const Edge& e : {e1, e2}) {
      // The touching end has to be nearer the crossing than the far end, otherwise the sides meet
      // on the wrong side of the arc. Sides (30,0)-(100,0) and (0,30)-(0,100) cross at (0,0), and
      // 30 is less than 100, so they pass.
      if (FigureRecordTool::Distance(e.from, corner_) >=
          FigureRecordTool::Distance(e.to, corner_)) {
        return false;
      }
    }
    far_[0] = e1.to;
    far_[1] = e2.to;
    return CheckEdgeLengths();
  }
  const std::vector<FDMPOINT>& p = curve_.points;
  const int n = static_cast<int>(p.size());
  auto at = [&p](int i) { return p[static_cast<size_t>(i)]; };
  if (!clickedSegment_) {
    const int v = vertex_;
    corner_ = at(v);
    // At the seam the neighbour must skip the repeated point: with five points, vertex 0 lies
    // between points 3 and 1. Taking point 4 would give a side of no length.
    far_[0] = curve_.closed && v == 0 ? at(n - 2) : at(v - 1);
    far_[1] = curve_.closed && v == n - 1 ? at(1) : at(v + 1);
    if (!CheckCornerAngle(Edge{corner_, far_[0]}, Edge{corner_, far_[1]}, true)) return false;
    return CheckEdgeLengths();
  }
  const int end = segmentEnd_;
  // a0-a1 and b0-b1 are the sides before and after the clicked segment a1-b0. For the points
  // (0,100), (0,30), (30,0), (100,0) and end 2, they cross at (0,0), which becomes the corner,
  // with (0,100) and (100,0) as far points.
  const FDMPOINT a0 = curve_.closed && end == 1 ? at(n - 2) : at(end - 2);
  const FDMPOINT a1 = at(end - 1);
  const FDMPOINT b0 = at(end);
  const FDMPOINT b1 = curve_.closed && end == n - 1 ? at(1) : at(end + 1);
  if (!CheckCornerAngle(Edge{a1, a0}, Edge{b0, b1}, false)) return false;
  if (!FigureRecordTool::LineCrossing(a0, a1, b0, b1, &corner_)) return false;
  if (FigureRecordTool::Distance(a1, corner_) >= FigureRecordTool::Distance(a0, corner_) ||
      FigureRecordTool::Distance(b0, corner_) >= FigureRecordTool::Distance(b1, corner_)) {
    return false;
  }
  far_[0] = a0;
  far_[1] = b1;
  return CheckEdgeLengths();
}

// Hands over the last pick, so it is meaningful only after PickCorner has succeeded. Either vertex
// or second is set; the one that does not apply stays -1.
bool CCornerMode::GetCornerParameters(CornerParameters* parameters) {
  parameters->kind = workingType_;
  parameters->existing = clickedSegment_;
  parameters->corner = corner_;
  parameters->side1 = far_[0];
  parameters->side2 = far_[1];
  parameters->vertex = vertex_;
  parameters->second = segmentEnd_;
  parameters->twoChildren = hasNeighbours_;
  return true;
}

int CCornerMode::RunCommand(bool fromClick) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CCornerCommand command(document);
  ProhibitAutoBackup();
  // Lifts the ban on automatic backups on every way out, also when the command throws.
  struct Release {
    ~Release() { ReleaseAutoBackup(); }
  } release;
  command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
  CornerParameters parameters;
  GetCornerParameters(&parameters);
  command.SetCorner(parameters);
  selection->HideSelection();
  // A removal arrives as a chamfer with a setback of 0.
  int32_t size = workingType_ == kChamfer ? setback_ : radius_;
  const int done = command.Run(&size, 1);
  // The working selection is committed only for a click whose command succeeded. The display
  // update and the notice below follow in either case, unless the command throws.
  if (done && fromClick) selection->CommitWorkingSelection(1, 1);
  selection->UpdateSelectionDisplay();
  document->PostHostNotify(kCornerDoneNotice);
  if (fromClick) document->GetApp()->PostNextOperation();
  return done;
}

// Works on a given figure without a click: it answers 0 when no corner is found at the point or
// when the pick yields a different figure. The selection is not committed and no next operation is
// posted.
int CCornerMode::ChamferAtPoint(FDMPOINT point, int page, int figure) {
  ReadSettings();
  // No drag follows: a rounding without the setback way takes ChamferSize
  // as its radius.
  if (chamferWay_ == kWayDrag) {
    const CEditSetup* setup = GetDocument()->GetEditSetup();
    if (workingType_ == kChamfer) {
      setback_ = setup ? setup->m_chamferSize : 0;
    } else {
      radius_ = setup ? setup->m_chamferSize : 0;
    }
    // Any way but kWayDrag would do for the size; kWayRadius also keeps CheckCornerAngle from
    // recomputing the radius just set.
    chamferWay_ = kWayRadius;
  }
  if (!PickCorner(page, point.x, point.y, false)) return 0;
  const CSelection* working = GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working || working->GetCount() != 1 || working->GetItemAt(0)->GetNumber() != figure) {
    return 0;
  }
  return RunCommand(false);
}

int CCornerMode::Click(UINT keys, int page, int32_t x, int32_t y) {
  clicked_ = 1;
  ReadSettings();
  int result = 1;
  if (chamferWay_ == kWayDrag) {
    // While the tracker is busy the click goes straight to it. Picking again would reset the
    // corner being dragged.
    if (!TrackerIdle() || PickCorner(page, x, y))
      result = tracker_->OnLButtonDown(keys, page, x, y);
  } else if (PickCorner(page, x, y)) {
    result = RunCommand();
  }
  // Recorded even when no corner was picked, though not when the pick or the command throws.
  GetDocument()->SetLastPoint(FDMPOINT{x, y});
  return result;
}

int CCornerMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Click(keys, page, x, y);
}

int CCornerMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return Click(modifiers, page, x, y);
}

int CCornerMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return Click(modifiers, page, x, y);
}

int CCornerMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  // The tracker sees button releases only when the size is dragged; with the other ways the click
  // has already done the work, so the event just counts as handled.
  return chamferWay_ == kWayDrag ? tracker_->OnLButtonUp(keys, page, x, y) : 1;
}

int CCornerMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return chamferWay_ == kWayDrag ? tracker_->OnRButtonDown(keys, page, x, y) : 1;
}

int CCornerMode::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return chamferWay_ == kWayDrag ? tracker_->OnRButtonUp(keys, page, x, y) : 1;
}

// Esc and Backspace end a drag as the right button does.
int CCornerMode::OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) {
  return chamferWay_ == kWayDrag ? tracker_->OnRButtonDown(keys, page, x, y) : 1;
}

int CCornerMode::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return chamferWay_ == kWayDrag ? tracker_->OnRButtonDown(keys, page, x, y) : 1;
}

int CCornerMode::AllowsPageChange() {
  return chamferWay_ == kWayDrag ? tracker_->AllowsPageChange() : 1;
}

int CCornerMode::GetState() { return chamferWay_ == kWayDrag ? tracker_->GetState() : kStateIdle; }

int CCornerMode::ReservedQuery() { return chamferWay_ == kWayDrag ? tracker_->ReservedQuery() : 1; }

int CCornerMode::ReportsRawPoint() {
  return chamferWay_ == kWayDrag ? tracker_->ReportsRawPoint() : 0;
}

int CCornerMode::OnContextMenu(int, int screenX, int screenY) {
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 1);
  return 1;
}

void CCornerMode::End() {
  // Ended first, so a drag still running is closed before the guidance is taken away.
  tracker_->End();
  CDravDoc* document = GetDocument();
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
  if (clicked_) {
    document->FireRepeat();
    // Cleared so that a second End without a click between does not fire the repeat event again.
    clicked_ = 0;
  }
}
