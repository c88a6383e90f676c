/*
 * Finds the point on nearby figures that a page point should snap to. Snap runs the search for the
 * point itself and, while a selection is dragged, for the corners of the dragged region too:
 * Gather collects the figures around a candidate, Try opens containers, TryKinds asks for one kind
 * of point after another, and Consider keeps the best one. The best kind, distance, point and
 * offset are shared by all candidates of one search, so the closest hit of any candidate can win.
 * Gather must run before the others because it sets the tolerance that FindCrossing and Consider
 * read. The kind numbers also rank the kinds: they set the order of trial, and the lower one wins
 * a tie.
 */
#include "interaction/FigureSnapper.h"

#include <algorithm>
#include <array>
#include <limits>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "geometry/FigureIntersector.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "interaction/MouseMode.h"
#include "geometry/RectGeometry.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "interaction/SelectionSlot.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

namespace {

// The snap texts of kinds 1 to 8.
constexpr std::array<int, CFigureSnapper::kKindCount> kSnapTexts = {109, 110, 106, 105,
                                                                    104, 107, 112, 108};
// The kinds the snapper treats apart.
constexpr int kTangentKind = 1;
constexpr int kFootKind = 2;
constexpr int kCrossingKind = 3;
constexpr int kMidpointKind = 4;
constexpr int kEndPointKind = 5;
constexpr int kOutlineKind = 6;
constexpr int kBoxCentreKind = 7;
constexpr int kCentreKind = 8;
// The gathering codes: point picks (forced, and not), and the figures
// meeting a rectangle for the crossings of a forced search.
constexpr uint32_t kForcedGatherCode = 257;
constexpr uint32_t kGatherCode = 769;
constexpr uint32_t kCrossingGatherCode = 260;
constexpr int32_t kNoDistance = std::numeric_limits<int32_t>::max();
// The points of a frame's closed outline (its four corners and the first
// again).
constexpr int kFrameOutlinePoints = 5;

bool IsPathKind(FigureKind kind) {
  return kind == FigureKind::Line || kind == FigureKind::Circle || kind == FigureKind::Polyline ||
         kind == FigureKind::Bezier;
}

bool IsFrameKind(FigureKind kind) {
  return kind == FigureKind::Reference || kind == FigureKind::PasteFrame ||
         kind == FigureKind::LargeTextFrame;
}

// A closed polyline through the frame's four corners.
std::vector<uint8_t> FrameOutline(CDravDoc* document, const uint8_t* record) {
  std::unique_ptr<CFigureObject> frame = CreateFigureObjectFromRecord(document, record);
  FDMPOINT* corners = nullptr;
  int16_t count = 0;
  // A frame that cannot be built or yields fewer than four corners gives an empty outline, which
  // CollectPaths leaves out.
  if (!frame || !frame->GetHandlePoints(&corners, &count) || count < 4) return {};
  std::vector<uint8_t> outline(figures::kListPointsAt + 8 * kFrameOutlinePoints, 0);
  InitFigureRecordHeader(static_cast<int>(FigureKind::Polyline), outline.data());
  shared::PutU16LE(outline.data() + figures::kLengthAt, static_cast<uint16_t>(outline.size()));
  shared::PutU16LE(outline.data() + figures::kCountAt, kFrameOutlinePoints);
  for (int i = 0; i < kFrameOutlinePoints; ++i) {
    // The index wraps, so i = 4 writes corner 0 again and closes the polyline.
    figures::PutRecordPoint(outline.data() + figures::kListPointsAt + 8 * i, corners[i % 4]);
  }
  return outline;
}

// The paths a record takes part in the intersections with: lines, circles
// and arcs, polylines and Bezier curves as they are, frames as their
// outline, the children of fills and composites (and the outlines of a
// child fill); nothing for other kinds.
void CollectPaths(CDravDoc* document, const uint8_t* record, int depth,
                  std::vector<std::vector<uint8_t>>* paths) {
  const FigureKind kind = figures::RecordKindOf(record);
  if (IsPathKind(kind)) {
    // The bytes are copied, so the path stays valid when the caller reuses its record buffer for
    // the next child.
    paths->emplace_back(record, record + figures::RecordByteSize(document->GetStore(), record));
  } else if (IsFrameKind(kind)) {
    std::vector<uint8_t> outline = FrameOutline(document, record);
    if (!outline.empty()) paths->push_back(std::move(outline));
  } else if (IsContainerRecord(record) && depth < 2) {
    // The callers start at depth 0, so containers at depths 0 and 1 are opened, while a container
    // met at depth 2 adds nothing. This also bounds the recursion.
    std::vector<uint8_t> child;
    for (int i = 0; i < ContainerChildCount(record); ++i) {
      if (CopyContainerChild(document->GetStore(), record, i, &child)) {
        CollectPaths(document, child.data(), depth + 1, paths);
      }
    }
  }
}

// The largest distance stands for any that a 32-bit difference cannot hold.
int32_t Distance(FDMPOINT a, FDMPOINT b) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  // The subtraction is done in 64 bits because page coordinates may lie further apart than 32 bits
  // can hold: from -2000000000 to 2000000000 is 4000000000, which returns the largest distance
  // instead of wrapping to a small or negative one.
  const int64_t dx = int64_t{b.x} - a.x;
  const int64_t dy = int64_t{b.y} - a.y;
  if (dx < kLow || dx > kHigh || dy < kLow || dy > kHigh) return static_cast<int32_t>(kHigh);
  return FdmVectorLength(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

// Copies the numbers out, so that the caller's loop does not depend on the slot's item list. A
// slot without a selection gives an empty list.
std::vector<int> NumbersOf(const CSelectionSlot& slot) {
  std::vector<int> numbers;
  if (const CSelection* selection = slot.GetSelection()) {
    for (const auto& item : selection->Items()) numbers.push_back(item->GetNumber());
  }
  return numbers;
}

}  // namespace

// Kind 1 maps to the first entry, 109, and kind 8 to the last, 108. Anything outside 1 to 8, such
// as the 0 that stands for no snap, gives 0.
int SnapKindText(int kind) {
  return kind >= 1 && kind <= CFigureSnapper::kKindCount ? kSnapTexts[kind - 1] : 0;
}

// A null document is accepted here and gives the slots a null selection manager; Snap then returns
// 0 before it touches them.
CFigureSnapper::CFigureSnapper(CEditPane* pane, CDravDoc* document)
    : pane_(pane),
      document_(document),
      candidates_(std::make_unique<CSelectionSlot>(
          document, document ? document->GetSelectionManager() : nullptr)),
      crossings_(std::make_unique<CSelectionSlot>(
          document, document ? document->GetSelectionManager() : nullptr)) {}

CFigureSnapper::~CFigureSnapper() = default;

bool CFigureSnapper::ModeWantsPointSnap(CMouseMode* mode, uint32_t ownKindsOn) {
  return mode && mode->WantsPointSnap(ownKindsOn) != 0;
}

uint32_t CFigureSnapper::GetDefaultSnapKinds() const {
  return document_ ? document_->GetApp()->Settings().smartMouseSnapWord : 0;
}

// Sets the kinds and the forced mode for the search, then works on a copy of the point, so the
// caller's point changes only on success. It is moved by the winning offset and need not land on
// the figure point itself when a region corner was what snapped.
bool CFigureSnapper::FindSnapPoint(int page, POINT* point, uint32_t kinds, bool forced) {
  if (!point) return false;
  flags_ = kinds;
  modeFlags_ = forced ? kForcedMode : 0;
  FDMPOINT at{point->x, point->y};
  FDMPOINT found{};
  if (!Snap(page, &at, &found)) return false;
  *point = POINT{at.x, at.y};
  return true;
}

// The point itself comes first, and it is the sole candidate unless a drag is running, the corner
// setting is on and the working selection is not empty. The document must not be null; Snap checks
// that before calling.
std::vector<FDMPOINT> SnapCandidatePoints(CDravDoc* document, FDMPOINT point) {
  std::vector<FDMPOINT> points{point};
  CMouseMode* mode = document->GetCurrentMode();
  CSelectionManager* selection = document->GetSelectionManager();
  if (!mode || !selection || mode->GetState() != CMouseMode::kStateDragging ||
      !document->GetApp()->Settings().snapRegionCorners ||
      selection->GetSelectionCount(CSelectionManager::kWorkingSlot) < 1) {
    return points;
  }
  const FDMRECT r = selection->GetSelectionRegion(CSelectionManager::kWorkingSlot);
  const FDMPOINT reference = selection->GetSlotPickPoint(CSelectionManager::kWorkingSlot);
  // The corners are shifted by the way from the pick point to the current point. With a pick point
  // of (100, 100) and the point at (130, 90) the shift is (30, -10), so a corner at (80, 60)
  // becomes the candidate (110, 50).
  const int32_t dx = point.x - reference.x;
  const int32_t dy = point.y - reference.y;
  for (FDMPOINT corner : {FDMPOINT{r.left, r.top}, FDMPOINT{r.right, r.top},
                          FDMPOINT{r.right, r.bottom}, FDMPOINT{r.left, r.bottom}}) {
    points.push_back(FDMPOINT{corner.x + dx, corner.y + dy});
  }
  return points;
}

// Fills candidates_ with the figures around the candidate, using squares that double in size until
// enough is found; returns false when even the largest holds nothing.
bool CFigureSnapper::Gather(FDMPOINT candidate) {
  // At least 1, so that the square always has an extent.
  const int32_t unit = std::max(pane_->GetBasePickHalfSize(), int32_t{1});
  const CDravControlApp* app = document_->GetApp();
  const int range = app ? std::clamp(app->Settings().snapRange - 1, 0, kMaxRange) : kDefaultRange;
  // A power-of-two multiple of the unit, so that doubling reaches it exactly: a unit of 50 with
  // range 2 gives 200, and the half sizes tried are 50, 100 and 200.
  const int32_t largest = unit << range;
  // The tolerance is the largest half size even when a smaller square already finds figures.
  tolerance_ = largest;
  // These searches skip the small squares and look once at full range.
  const bool onlyLargest = IsForced() || (KindOn(kBoxCentreKind) && !KindOn(kCrossingKind));
  SelectionContext context;
  context.pageSet = document_->GetPageSet();
  context.pane = pane_;
  context.page = static_cast<int16_t>(page_);
  context.point = candidate;
  context.code = IsForced() ? kForcedGatherCode : kGatherCode;
  for (int32_t half = onlyLargest ? largest : unit;; half *= 2) {
    candidates_->Clear();
    context.rect =
        FDMRECT{candidate.x - half, candidate.y - half, candidate.x + half, candidate.y + half};
    candidates_->SelectInRegion(context);
    const CSelection* found = candidates_->GetSelection();
    const int count = found ? found->GetCount() : 0;
    // Without crossings a single figure is enough, so the smallest square that holds one ends the
    // search.
    if (count > 0 && !KindOn(kCrossingKind)) return true;
    if (count > 0 && IsForced()) {
      // A forced search may snap to a crossing far from the candidate, so the partners are
      // gathered again over the whole region of the figures found, not just within the square.
      FDMRECT extents{};
      candidates_->GetSelection()->GetRegion(&extents);
      SelectionContext around = context;
      around.rect = extents;
      around.code = kCrossingGatherCode;
      crossings_->Clear();
      crossings_->SelectInRegion(around);
      return true;
    }
    // A crossing needs two figures, so a lone one lets the square grow. At the largest square
    // whatever was found has to do.
    if (count > 1 || half >= largest) return count > 0;
    if (count == 1) {
      std::vector<uint8_t> record;
      const int n = found->GetItemAt(0)->GetNumber();
      // A composite with more than one child ends the search even when it is alone.
      if (found->ReadRecord(n, &record) &&
          figures::RecordKindOf(record.data()) == FigureKind::Composite &&
          ContainerChildCount(record.data()) > 1) {
        return true;
      }
    }
  }
}

// Returns 1 and moves the point when a candidate snapped, else 0 with the point untouched. The
// best hit is reset once here and not per candidate, so that the candidates compete with each
// other.
int CFigureSnapper::Snap(int page, FDMPOINT* point, FDMPOINT* figurePoint) {
  if (!point || !pane_ || !document_) return 0;
  page_ = page;
  input_ = *point;
  bestKind_ = 0;
  bestDistance_ = kNoDistance;
  lastHitFigure_ = lastHitChild_ = -1;
  for (FDMPOINT candidate : SnapCandidatePoints(document_, *point)) {
    // Empties crossings_ at the end of every turn, including the one cut short by continue, so one
    // candidate's partners never serve the next.
    struct ReleaseCrossings {
      CSelectionSlot* slot;
      ~ReleaseCrossings() { slot->Clear(); }
    } release{crossings_.get()};
    if (!Gather(candidate)) continue;
    for (int n : NumbersOf(*candidates_)) Try(n, candidate);
  }
  if (bestKind_ == 0) return 0;
  // The offset belongs to the winning candidate and is applied to the point. If the corner (110,
  // 50) snapped to (112, 47), the offset (2, -3) moves a point at (130, 90) to (132, 87), while
  // figurePoint receives (112, 47).
  point->x += bestOffset_.x;
  point->y += bestOffset_.y;
  if (figurePoint) *figurePoint = bestPoint_;
  lastSnapped_ = bestPoint_;
  return 1;
}

// Offers a figure to TryKinds, and for a container its children as well. The two flags are shared
// by all these calls, so that one figure yields at most one box centre and a container's crossings
// are searched once.
void CFigureSnapper::Try(int figure, FDMPOINT candidate) {
  std::vector<uint8_t> record;
  const CSelection* gathered = candidates_->GetSelection();
  if (!gathered || !gathered->ReadRecord(figure, &record)) return;
  std::unique_ptr<CFigureObject> object = CreateFigureObjectFromRecord(document_, record.data());
  if (!object) return;
  bool centreFound = false;
  bool crossingsDone = false;
  if (!IsContainerRecord(record.data())) {
    TryKinds(object.get(), record.data(), figure, candidate, false, &centreFound, &crossingsDone);
    return;
  }
  // The container goes first: its crossing search already covers the paths of its children, and
  // the flag it sets keeps the children from repeating it.
  TryKinds(object.get(), record.data(), figure, candidate, true, &centreFound, &crossingsDone);
  HFDM store = document_->GetStore();
  std::vector<uint8_t> child;
  std::vector<uint8_t> grandchild;
  for (int i = 0; i < ContainerChildCount(record.data()); ++i) {
    if (!CopyContainerChild(store, record.data(), i, &child)) continue;
    if (auto childObject = CreateFigureObjectFromRecord(document_, child.data())) {
      TryKinds(childObject.get(), child.data(), figure, candidate, false, &centreFound,
               &crossingsDone);
    }
    // Only child fills are opened a level further; the children of a nested composite are not
    // tried one by one. The grandchildren need their own buffer because child is still being read
    // by the loop.
    if (figures::RecordKindOf(child.data()) != FigureKind::Fill) continue;
    for (int j = 0; j < ContainerChildCount(child.data()); ++j) {
      if (!CopyContainerChild(store, child.data(), j, &grandchild)) continue;
      if (auto inner = CreateFigureObjectFromRecord(document_, grandchild.data())) {
        TryKinds(inner.get(), grandchild.data(), figure, candidate, false, &centreFound,
                 &crossingsDone);
      }
    }
  }
}

void CFigureSnapper::TryKinds(CFigureObject* object, const uint8_t* record, int figure,
                              FDMPOINT candidate, bool container, bool* centreFound,
                              bool* crossingsDone) {
  for (int kind = 1; kind <= kKindCount; ++kind) {
    if (!KindOn(kind)) continue;
    // A container's own box centre is not offered; the first child that has bounds supplies it.
    if (kind == kBoxCentreKind && (container || *centreFound)) continue;
    // An outline point is a last resort, tried only while nothing else has been taken. Kinds 7 and
    // 8 come after it and can still replace it.
    if (kind == kOutlineKind && bestKind_ != 0) continue;
    FDMPOINT found{};
    int hit = -1;
    bool ok = false;
    if (kind == kCrossingKind) {
      if (*crossingsDone) continue;
      *crossingsDone = container;
      ok = FindCrossing(record, figure, candidate, &found, &hit);
    } else {
      ok = FindKindPoint(kind, object, candidate, &found);
    }
    if (!ok) continue;
    // Set as soon as a centre is found, even if Consider then turns it down.
    if (kind == kBoxCentreKind) *centreFound = true;
    // The hit figure belongs to the snapped point: a crossing that is not
    // taken, or a point of another kind taken after it, does not keep it.
    if (Consider(kind, found, candidate)) lastHitFigure_ = static_cast<int16_t>(hit);
  }
}

// Asks the figure object for one kind of point. Crossings need a second figure and are not handled
// here, so their kind falls to the default and gives false.
bool CFigureSnapper::FindKindPoint(int kind, CFigureObject* object, FDMPOINT candidate,
                                   FDMPOINT* out) {
  switch (kind) {
    case kTangentKind:
    case kFootKind: {
      CMouseMode* mode = document_->GetCurrentMode();
      POINT reference{};
      // Tangents and perpendicular feet are drawn from a reference point, so without a mode that
      // supplies one these two kinds find nothing.
      if (!mode || !mode->GetSnapReference(&reference)) return false;
      const FDMPOINT from{reference.x, reference.y};
      return kind == kTangentKind
                 ? object->GetTangentPoint(out, candidate, from)
                 : object->GetPerpendicularFoot(out, candidate, from, IsForced() ? 1 : 0);
    }
    case kMidpointKind:
      return object->GetMidPoint(out, candidate);
    case kEndPointKind:
      return object->GetNearestEndPoint(out, candidate);
    case kOutlineKind:
      return object->GetNearestPoint(out, candidate);
    case kBoxCentreKind: {
      FDMRECT bounds{};
      if (!object->GetBoundsRect(&bounds)) return false;
      *out = FDMPOINT{MiddleOf(bounds.left, bounds.right), MiddleOf(bounds.top, bounds.bottom)};
      return true;
    }
    case kCentreKind:
      return object->GetCircleCenter(out, candidate);
    default:
      return false;
  }
}

// Intersects the paths of one figure with those of the other gathered figures. A forced search
// uses crossings_ without a clip; a normal one uses candidates_ and accepts crossings within the
// tolerance square, and at low zoom it settles for the first one it meets.
bool CFigureSnapper::FindCrossing(const uint8_t* record, int figure, FDMPOINT candidate,
                                  FDMPOINT* out, int* hitFigure) {
  std::vector<std::vector<uint8_t>> own;
  CollectPaths(document_, record, 0, &own);
  if (own.empty()) return false;
  const bool rebuilt = IsForced();
  const CSelection* others = (rebuilt ? crossings_ : candidates_)->GetSelection();
  if (!others) return false;
  const FDMRECT square{candidate.x - tolerance_, candidate.y - tolerance_, candidate.x + tolerance_,
                       candidate.y + tolerance_};
  const FDMRECT* clip = rebuilt ? nullptr : &square;
  const bool firstOnly = !rebuilt && pane_->GetZoom() < kLowZoom;
  const bool front = document_->GetApp()->Settings().selectPriority == 1;
  // Of the two crossing figures one is reported, chosen by number: for figures 4 and 9 it is 9
  // when selectPriority is 1, otherwise 4.
  const auto pairFigure = [&](int other) {
    return front ? std::max(figure, other) : std::min(figure, other);
  };
  FigureIntersector intersector(document_->GetStore());
  PointList nearest;
  int hit = -1;
  std::vector<uint8_t> other;
  std::vector<std::vector<uint8_t>> theirs;
  bool reachedSelf = false;
  for (const auto& item : others->Items()) {
    const int n = item->GetNumber();
    if (n == figure) {
      reachedSelf = true;
      continue;
    }
    // In the gathered list the pairs with the figures before this one were
    // tried when those figures were.
    if (!rebuilt && !reachedSelf) continue;
    if (!others->ReadRecord(n, &other)) continue;
    theirs.clear();
    CollectPaths(document_, other.data(), 0, &theirs);
    for (const auto& a : own) {
      for (const auto& b : theirs) {
        if (firstOnly) {
          PointList found;
          if (intersector.Intersect(a.data(), b.data(), &found, FigureIntersector::kFirstCrossing,
                                    clip) > 0 &&
              !found.empty()) {
            *out = found.front();
            *hitFigure = pairFigure(n);
            return true;
          }
          continue;
        }
        // The list is carried from pair to pair, so a front point that appears or differs after
        // the call shows that this pair supplied it. That is how hit learns its figure, and why it
        // is set whenever nearest is not empty.
        const size_t before = nearest.size();
        const FDMPOINT previous = before ? nearest.front() : FDMPOINT{};
        intersector.FindIntersectionNear(a.data(), b.data(), candidate, &nearest, clip);
        const bool changed = !nearest.empty() && (before == 0 || nearest.front().x != previous.x ||
                                                  nearest.front().y != previous.y);
        if (changed) hit = n;
      }
    }
  }
  if (nearest.empty()) return false;
  *out = nearest.front();
  *hitFigure = pairFigure(hit);
  return true;
}

// Returns true only when the point becomes the new best, which tells TryKinds to record the hit
// figure.
bool CFigureSnapper::Consider(int kind, FDMPOINT found, FDMPOINT candidate) {
  int32_t distance = Distance(candidate, found);
  if (!IsForced()) {
    // Centres usually lie far from the pointer, so in a normal search they count as exactly at the
    // tolerance. With a tolerance of 200 a centre 900 away still passes, but an end point at 30
    // beats it. A forced search compares true distances and has no limit.
    if (kind == kBoxCentreKind || kind == kCentreKind) distance = tolerance_;
    if (distance > tolerance_) return false;
  }
  if (kind == kOutlineKind && bestKind_ != 0) return false;
  // An outline point is nearly always the closest, so it gives way even to a farther point of
  // another kind: an outline hit at 10 is replaced by another figure's end point at 60.
  const bool replaces = bestKind_ == 0 || distance < bestDistance_ ||
                        (distance > bestDistance_ && bestKind_ == kOutlineKind);
  if (replaces) {
    bestKind_ = kind;
    bestDistance_ = distance;
    bestPoint_ = found;
    bestOffset_ = FDMPOINT{found.x - candidate.x, found.y - candidate.y};
    return true;
  }
  // On a tie only the reported kind changes, to the lower number: a midpoint (4) as far away as a
  // held end point (5) turns the kind into 4, while the point, the offset and the hit figure stay.
  if (distance == bestDistance_ && kind < bestKind_) bestKind_ = kind;
  return false;
}
