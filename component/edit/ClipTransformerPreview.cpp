// The preview of the clipping transformation: the figures that take part,
// and the links from the points where they meet the border to the moved
// copies of those points.
#include <cstdlib>
#include <vector>

#include "edit/ClipDocument.h"
#include "edit/ClipTransformer.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

using namespace figures;
using shared::FigureKind;
using shared::ReadU16LE;

namespace {

constexpr int32_t kArcEndTolerance = 1;
constexpr int32_t kCornerTolerance = 1;
constexpr int kDefaultLinkPlane = 1;
// A link keeps bits 7-11 of a new line's style word.
constexpr uint16_t kLinkStyleKept = 0x0F80;
// Size of the whole line record, used both for the buffer and for the length stored in it.
constexpr uint16_t kLinkLineBytes = 32;

bool IsCorner(FDMPOINT p, const FDMRECT& area) {
  return (p.x == area.left || p.x == area.right) && (p.y == area.top || p.y == area.bottom);
}

// Border points of one walk, kept up to a limit; found also counts points
// lying strictly inside.
struct BorderWalk {
  std::vector<FDMPOINT>* points;
  size_t limit;
  bool found = false;
  // The mark is set before the limit is tested, so a border point beyond the limit still counts as
  // found though it is not kept. Equal points are not merged.
  void Add(FDMPOINT p) {
    found = true;
    if (points->size() < limit) points->push_back(p);
  }
};

// The points of a point set or polyline, the anchors of a Bezier curve.
std::vector<FDMPOINT> ListPoints(const uint8_t* record) {
  std::vector<FDMPOINT> points(ReadU16LE(record + kCountAt));
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = ReadRecordPoint(record + kListPointsAt + kRecordPointBytes * i);
  }
  return points;
}

// Declared ahead because WalkFill and WalkFigure call each other: a fill walks its outlines as
// figures.
void WalkFigure(HFDM store, const uint8_t* record, const FDMRECT& area, BorderWalk* walk);

// A fill's outlines give their own points, without the corners of the
// rectangle that no outline passes within 1 of.
void WalkFill(HFDM store, const uint8_t* fill, const FDMRECT& area, BorderWalk* walk) {
  std::vector<FDMPOINT> points;
  // The outlines are gathered in a walk of their own, so that the fill's limit applies and corners
  // can be sifted out before anything reaches the caller's list.
  BorderWalk own{&points, ClipTransformer::kMaxFillBorderPoints};
  const int count = ReadU16LE(fill + kFillOutlineCountAt);
  auto outline = [&](int i) { return fill + ReadU16LE(fill + kFillTableAt + 2 * i); };
  for (int i = 0; i < count; ++i) WalkFigure(store, outline(i), area, &own);
  // Taken over before the corners are sifted, so a fill can count as found even if none of its
  // points is passed on.
  walk->found = walk->found || own.found;
  for (FDMPOINT p : points) {
    // A point that is no corner passes at once. A corner passes at the first outline that the
    // store hits within the tolerance.
    bool passed = !IsCorner(p, area);
    for (int i = 0; i < count && !passed; ++i) {
      passed = FdmHitPoint(store, outline(i), p.x, p.y, kCornerTolerance, nullptr) != FDM_HIT_NONE;
    }
    if (passed) walk->Add(p);
  }
}

void WalkFigure(HFDM store, const uint8_t* record, const FDMRECT& area, BorderWalk* walk) {
  switch (RecordKindOf(record)) {
    case FigureKind::Point:
      // Points and point sets have no outline to cut, so they only set found and never add a
      // border point.
      if (ClipTransformer::StrictlyInside(ReadRecordPoint(record + kPointXAt), area))
        walk->found = true;
      break;
    case FigureKind::PointSet:
      for (FDMPOINT p : ListPoints(record)) {
        if (ClipTransformer::StrictlyInside(p, area)) walk->found = true;
      }
      break;
    case FigureKind::Line:
      for (int at : {kLineFirstAt, kLineSecondAt}) {
        const FDMPOINT p = ReadRecordPoint(record + at);
        if (ClipTransformer::OnBorder(p, area, 0)) walk->Add(p);
      }
      break;
    case FigureKind::Circle: {
      const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
      const bool whole = e.start % kFullArc == e.end % kFullArc;
      for (int angle : {e.start, e.end}) {
        FDMPOINT p{};
        // The end points of an arc are computed by the store from its angles, not read from the
        // record, so they are compared with a tolerance. An angle for which the store gives no
        // point is skipped.
        if (FdmArcPointAt(store, &p, record, angle) &&
            ClipTransformer::OnBorder(p, area, kArcEndTolerance)) {
          walk->Add(p);
        }
        // Start and end of a whole ellipse coincide; going on would add the same point twice.
        if (whole) break;
      }
      break;
    }
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
    case FigureKind::Bezier:
      for (FDMPOINT p : ListPoints(record)) {
        if (ClipTransformer::OnBorder(p, area, 0)) walk->Add(p);
      }
      break;
    case FigureKind::Fill:
      WalkFill(store, record, area, walk);
      break;
    case FigureKind::Composite:
      for (int i = 0; i < ReadU16LE(record + kCompositeCountAt); ++i) {
        // The children share the caller's walk, so its limit holds for all of them together,
        // nested composites included.
        WalkFigure(store, CompositeChildAt(record, i), area, walk);
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool ClipTransformer::OnBorder(FDMPOINT p, const FDMRECT& area, int32_t tolerance) {
  // The difference is taken in 64 bits because two 32-bit coordinates can lie further apart than
  // 32 bits hold: 2000000000 and -2000000000 differ by 4000000000.
  auto near = [tolerance](int32_t a, int32_t b) { return std::llabs(int64_t{a} - b) <= tolerance; };
  return near(p.x, area.left) || near(p.x, area.right) || near(p.y, area.top) ||
         near(p.y, area.bottom);
}

bool ClipTransformer::CollectBorderPoints(const uint8_t* record, const FDMRECT& area,
                                          std::vector<FDMPOINT>* points) const {
  if (!record || !points) return false;
  points->clear();
  const bool fill = RecordKindOf(record) == FigureKind::Fill;
  BorderWalk walk{points, fill ? kMaxFillBorderPoints : kMaxCompositeBorderPoints};
  WalkFigure(Store(), record, area, &walk);
  return walk.found;
}

int ClipTransformer::CollectTargets(const CSelection* selection, CCompositeFigure* composite) {
  if (!selection) return 0;
  return CollectTargets(selection->GetPage(), SelectedFigures(*selection), composite);
}

int ClipTransformer::CollectTargets(int page, const std::vector<int>& figures,
                                    CCompositeFigure* composite) {
  if (!document_ || !composite) return 0;
  // The old contents go first, and a child refused later returns 0 with the earlier ones still in
  // place, so the composite is complete only when 1 is returned.
  composite->ResetRecord();
  const HFDM store = Store();
  const ChildPlacement forced{.forced = true};
  std::vector<uint8_t> record(kRecordBufferBytes);
  for (int index : figures) {
    if (!document_->ReadFigure(page, index, record.data(), static_cast<int>(record.size()),
                               FDM_PART_WHOLE)) {
      ThrowDocumentError(kErrNotConnected);
    }
    const FigureKind kind = RecordKindOf(record.data());
    if (static_cast<int>(kind) > static_cast<int>(FigureKind::Composite) ||
        (ReadU16LE(record.data()) & kFlagLocked)) {
      continue;
    }
    // The kind is tested first, so the measure line check runs for composites only. It may change
    // the layout byte, but here only in the local buffer, and nothing is written back to the
    // document.
    if (kind != FigureKind::Composite || IsFrozenMeasureLine(record.data())) {
      if (!AppendCompositeChild(store, composite->GetRecord(), record.data(), forced)) return 0;
      continue;
    }
    // Only the selected composite itself is opened in this loop; a child that is a composite too
    // is handed on as one record.
    for (int i = 0; i < ReadU16LE(record.data() + kCompositeCountAt); ++i) {
      const uint8_t* child = CompositeChildAt(record.data(), i);
      if (RecordByteSize(store, child) == 0) ThrowDocumentError(kErrNotConnected);
      if (!AppendCompositeChild(store, composite->GetRecord(), child, forced)) return 0;
    }
  }
  return 1;
}

int ClipTransformer::BuildBorderLinks(const uint8_t* targets, CCompositeFigure* links,
                                      const FDMRECT& area) {
  if (!targets || !links) return 0;
  links->ResetRecord();
  std::vector<FDMPOINT> points;
  // Figures lying wholly inside give true without a single border point, so the list has to be
  // tested as well.
  if (!CollectBorderPoints(targets, area, &points) || points.empty()) return 0;
  uint16_t mask = 0;
  const int plane = document_ && document_->GetActivePaneInputPlanes(&mask)
                        ? PlaneNumberFromMask(mask)
                        : kDefaultLinkPlane;
  const HFDM store = Store();
  for (FDMPOINT p : points) {
    std::vector<uint8_t> line(kLinkLineBytes, 0);
    InitFigureRecordHeader(static_cast<int>(FigureKind::Line), line.data(), plane);
    const uint16_t style = ReadU16LE(line.data() + kStyleAt);
    shared::PutU16LE(line.data() + kStyleAt, static_cast<uint16_t>(style & kLinkStyleKept));
    shared::PutU16LE(line.data() + kWeightAt, 0);
    shared::PutU32LE(line.data() + kColourAt, kBorderLinkColour);
    shared::PutU16LE(line.data() + kLengthAt, kLinkLineBytes);
    PutRecordPoint(line.data() + kLineFirstAt, p);
    // Both ends start at the border point. MoveBorderLinks later shifts only the second, which
    // leaves the first as the anchor on the border.
    PutRecordPoint(line.data() + kLineSecondAt, p);
    if (!CCompositeFigure::AppendChildTo(store, links->GetRecord(), line.data(), 1)) return 0;
  }
  return 1;
}

void ClipTransformer::MoveBorderLinks(CCompositeFigure* links, int32_t dx, int32_t dy) const {
  if (!links) return;
  uint8_t* record = links->GetRecord();
  for (int i = 0; i < ReadU16LE(record + kCompositeCountAt); ++i) {
    uint8_t* line = CompositeChildAt(record, i);
    if (RecordKindOf(line) != FigureKind::Line) continue;
    // The displacement is added to the present end, so repeated calls add up: (5, 0) and then (3,
    // 0) leave the end 8 to the right of the border point. While dragging, the caller passes the
    // step since the last call and not the total.
    const FDMPOINT p = ReadRecordPoint(line + kLineSecondAt);
    PutRecordPoint(line + kLineSecondAt, {p.x + dx, p.y + dy});
  }
  // The moved ends change the extent of the lines, so the composite's bounds are brought up to
  // date once, after the last line.
  RefreshCompositeBounds(Store(), record);
}
