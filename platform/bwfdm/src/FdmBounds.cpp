#include "FdmBounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "FdmFillPaint.h"
#include "FdmHitGeometry.h"
#include "FdmLinePaths.h"
#include "FdmShapes.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmGeometry.h"

using fdm::Guarded;

namespace fdm {
namespace {

constexpr double kWholeUnitSlack = 1e-6;
constexpr int kHitStepsPerBezierSegment = 16;

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;

  void Add(DPoint p) {
    if (empty) {
      left = right = p.x;
      top = bottom = p.y;
      empty = false;
      return;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  void Add(const Box& b) {
    if (b.empty) return;
    Add(DPoint{b.left, b.top});
    Add(DPoint{b.right, b.bottom});
  }
  void Widen(double d) {
    left -= d;
    top -= d;
    right += d;
    bottom += d;
  }
};

struct IntBox {
  int32_t left, top, right, bottom;
};

double Snapped(double v) {
  double nearest = std::round(v);
  return std::fabs(v - nearest) <= kWholeUnitSlack ? nearest : v;
}

IntBox Outward(const Box& b) {
  if (b.empty) return {kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate};
  return {RoundCoordinate(std::floor(Snapped(b.left))), RoundCoordinate(std::floor(Snapped(b.top))),
          RoundCoordinate(std::ceil(Snapped(b.right))),
          RoundCoordinate(std::ceil(Snapped(b.bottom)))};
}

void AddEllipse(Box& box, const uint8_t* r) {
  Ellipse e = ReadEllipse(r);
  PolarArc arc = PolarArcOf(e);
  double theta = e.slant * kRadiansPerUnit;
  double c = std::cos(theta), s = std::sin(theta);
  box.Add(EllipsePointAt(e, e.start));
  box.Add(EllipsePointAt(e, e.end));
  double tx = std::atan2(-e.ry * s, e.rx * c);
  double ty = std::atan2(e.ry * c, e.rx * s);
  // With one radius negative the point of an angle lies across the centre
  // from it (the polar formula's radius is negative): the angle of such a
  // point is half a turn from its direction.
  double across = e.rx * e.ry < 0 ? FDM_FULL_TURN / 2 : 0;
  for (double t : {tx, tx + kPi, ty, ty + kPi}) {
    double x = e.rx * std::cos(t), y = e.ry * std::sin(t);
    double polar = std::atan2(y, x) / kRadiansPerUnit + across;
    int angle =
        static_cast<int>(std::lround(polar < 0 ? polar + FDM_FULL_TURN : polar)) % FDM_FULL_TURN;
    if (!arc.Holds(angle)) continue;
    box.Add(DPoint{e.centre.x + x * c - y * s, e.centre.y + x * s + y * c});
  }
}

// Parameters in (0, 1) where one coordinate of a cubic has a zero derivative.
void CubicExtremes(double p0, double p1, double p2, double p3, std::vector<double>& ts) {
  double a = -p0 + 3 * p1 - 3 * p2 + p3;
  double b = 2 * (p0 - 2 * p1 + p2);
  double c = p1 - p0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) ts.push_back(t);
  };
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) > 1e-12) keep(-c / b);
    return;
  }
  double d = b * b - 4 * a * c;
  if (d < 0) return;
  double root = std::sqrt(d);
  keep((-b + root) / (2 * a));
  keep((-b - root) / (2 * a));
}

void AddBezier(Box& box, const uint8_t* r) {
  for (int s = 0; s + 1 < BezierPointCount(r); ++s) {
    Cubic cubic = BezierSegment(r, s);
    box.Add(cubic.p[0]);
    box.Add(cubic.p[3]);
    std::vector<double> ts;
    CubicExtremes(cubic.p[0].x, cubic.p[1].x, cubic.p[2].x, cubic.p[3].x, ts);
    CubicExtremes(cubic.p[0].y, cubic.p[1].y, cubic.p[2].y, cubic.p[3].y, ts);
    for (double t : ts) box.Add(cubic.At(t));
  }
}

void AddRect(Box& box, const uint8_t* at) {
  box.Add(DPoint{double(ReadI32LE(at)), double(ReadI32LE(at + 4))});
  box.Add(DPoint{double(ReadI32LE(at + 8)), double(ReadI32LE(at + 12))});
}

// A text frame's rectangle turned about its centre by its rotation in whole
// degrees, with the store's fixed-point sine and cosine.
void AddTextFrame(Box& box, const uint8_t* r) {
  const uint8_t* at = r + kTextFrameRectAt;
  double l = ReadI32LE(at), t = ReadI32LE(at + 4), rt = ReadI32LE(at + 8), b = ReadI32LE(at + 12);
  int angle = ReadU16LE(r + kTextFrameRotationAt) * 64;
  double s = FdmSin(angle) / double(FDM_TRIG_ONE), c = FdmCos(angle) / double(FDM_TRIG_ONE);
  DPoint centre{(l + rt) / 2, (t + b) / 2};
  for (DPoint p : {DPoint{l, t}, DPoint{rt, t}, DPoint{rt, b}, DPoint{l, b}}) {
    double vx = p.x - centre.x, vy = p.y - centre.y;
    box.Add(DPoint{centre.x + vx * c - vy * s, centre.y + vx * s + vy * c});
  }
}

Box BoundsOf(const uint8_t* r, int flag) {
  Box box;
  int kind = KindOf(r);
  switch (kind) {
    case kPoint:
    case kLine:
    case kPointSet:
    case kPolyline:
    case kFreeCurve:
      ForEachRecordPoint(r, [&](DPoint p) { box.Add(p); });
      break;
    case kEllipse:
      AddEllipse(box, r);
      break;
    case kBezier:
      AddBezier(box, r);
      break;
    case kFill:
    case kComposite:
      for (int i = 0; i < ChildCount(r); ++i) box.Add(BoundsOf(ChildAt(r, i), flag));
      break;
    case kReference:
      AddRect(box, r + kReferenceBoundsAt);
      break;
    case kPasteFrame:
    case kPasteLink:
      AddRect(box, r + kPasteFrameRectAt);
      break;
    case kImageFrame:
    case kLargeImageFrame:
      AddRect(box, r + kFrameRectAt);
      break;
    case kTextFrame:
    case kOwnTextFrame:
      AddTextFrame(box, r);
      break;
    default:
      Fail(FDM_ERROR_BAD_RECORD);
  }
  if ((flag & FDM_BOUNDS_WITH_LINE) && IsLineKind(kind) && !box.empty) {
    box.Widen(ReadU16LE(r + kWeightAt) / 2);
  }
  return box;
}

// The bounds of a figure bounded by its points alone (a point, a line, a
// point set, a polyline, a free curve): their coordinates are whole units, so the
// extremes are the bounds Outward gives, without the rounding a curve's
// bounds need. A page's first drawing works them out for every figure.
std::optional<IntBox> WholePointBounds(const uint8_t* r) {
  const int kind = KindOf(r);
  if (kind != kPoint && kind != kLine && !IsPointList(kind)) return std::nullopt;
  bool any = false;
  IntBox box{};
  ForEachRecordPoint(r, [&](DPoint p) {
    const auto x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
    if (!any) {
      box = {x, y, x, y};
      any = true;
      return;
    }
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
           std::max(box.bottom, y)};
  });
  if (!any) return IntBox{kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate};
  return box;
}

}  // namespace

FDMRECT GeometryBounds(const uint8_t* r) {
  if (std::optional<IntBox> points = WholePointBounds(r)) {
    return {points->left, points->top, points->right, points->bottom};
  }
  IntBox b = Outward(BoundsOf(r, 0));
  return {b.left, b.top, b.right, b.bottom};
}

namespace {

bool IsContainer(const uint8_t* r) { return KindOf(r) == kFill || KindOf(r) == kComposite; }

// Changes the figures within a container, keeps its bounds and gives them
// unrounded. A container's box is the union of its children's boxes, so
// each child's box is made once and passed up: the same box BoundsOf walks
// the whole tree for, in one walk however deep the containers nest.
Box ChangedContainerBox(uint8_t* r, const std::function<void(uint8_t*)>& change) {
  Box box;
  for (int i = 0; i < ChildCount(r); ++i) {
    uint8_t* child = ChildAt(r, i);
    if (IsContainer(child)) {
      box.Add(ChangedContainerBox(child, change));
      continue;
    }
    change(child);
    box.Add(BoundsOf(child, 0));
  }
  IntBox b = Outward(box);
  PutI32LE(r + kContainerBoundsAt, b.left);
  PutI32LE(r + kContainerBoundsAt + 4, b.top);
  PutI32LE(r + kContainerBoundsAt + 8, b.right);
  PutI32LE(r + kContainerBoundsAt + 12, b.bottom);
  return box;
}

}  // namespace

void ChangeAndRefresh(uint8_t* r, const std::function<void(uint8_t*)>& change) {
  if (IsContainer(r)) {
    ChangedContainerBox(r, change);
  } else {
    change(r);
  }
}

namespace {

// The outline of a record of kinds 0-9 but an ellipse as point runs; each
// run is walked as a polyline.
std::vector<std::vector<DPoint>> Outline(const uint8_t* r) {
  int kind = KindOf(r);
  if (kind == kBezier) {
    std::vector<std::vector<DPoint>> runs;
    for (int s = 0; s + 1 < BezierPointCount(r); ++s) {
      Cubic c = BezierSegment(r, s);
      std::vector<DPoint> run;
      for (int j = 0; j <= kHitStepsPerBezierSegment; ++j) {
        run.push_back(c.At(double(j) / kHitStepsPerBezierSegment));
      }
      runs.push_back(run);
    }
    return runs;
  }
  if (kind == kPointSet) {
    std::vector<std::vector<DPoint>> runs;
    for (DPoint p : RecordPoints(r)) runs.push_back({p});
    return runs;
  }
  return {RecordPoints(r)};
}

bool OutlineMeetsRect(const uint8_t* r, const FDMRECT& rc) {
  int kind = KindOf(r);
  if (kind == kFill || kind == kComposite) {
    for (int i = 0; i < ChildCount(r); ++i) {
      if (OutlineMeetsRect(ChildAt(r, i), rc)) return true;
    }
    return false;
  }
  if (kind == kEllipse) return ArcMeetsRect(ReadEllipse(r), rc);
  if (kind <= kBezier) {
    for (const auto& run : Outline(r)) {
      if (RunMeetsRect(run, rc)) return true;
    }
    return false;
  }
  IntBox b = Outward(BoundsOf(r, 0));
  return b.left <= rc.right && b.right >= rc.left && b.top <= rc.bottom && b.bottom >= rc.top;
}

}  // namespace

}  // namespace fdm

// Refreshes a copy, so a failure leaves the record as it was.
int FdmRefreshFigure(HFDM store, void* record, int flag) {
  return Guarded(store, 0, [&] {
    uint8_t* r = fdm::CheckedRecord(record);
    std::vector<uint8_t> copy(r, r + fdm::WholeSize(r));
    fdm::ChangeAndRefresh(copy.data(), [](uint8_t*) {});
    std::memcpy(r, copy.data(), copy.size());
    return 1;
  });
}

int FdmGetFigureBounds(HFDM store, const void* record, void* bounds, int flag) {
  return Guarded(store, 0, [&] {
    const uint8_t* r = fdm::CheckedRecord(record);
    if (!bounds) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    fdm::IntBox b = fdm::Outward(fdm::BoundsOf(r, flag));
    uint8_t out[FDM_BOUNDS_BYTES] = {};
    out[4] = static_cast<uint8_t>(fdm::KindOf(r));
    fdm::PutI32LE(out + FDM_BOUNDS_LEFT, b.left);
    fdm::PutI32LE(out + FDM_BOUNDS_RIGHT, b.right);
    fdm::PutI32LE(out + FDM_BOUNDS_TOP, b.top);
    fdm::PutI32LE(out + FDM_BOUNDS_BOTTOM, b.bottom);
    std::memcpy(bounds, out, sizeof out);
    return 1;
  });
}

int FdmHitRect(HFDM store, const void* record, const FDMRECT* rect, int form) {
  return Guarded(store, 0, [&] {
    const uint8_t* r = fdm::CheckedRecord(record);
    if (!rect) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    if (form == FDM_HIT_OUTLINE) return fdm::OutlineMeetsRect(r, *rect) ? 1 : 0;
    fdm::IntBox b = fdm::Outward(fdm::BoundsOf(r, 0));
    if (form == FDM_HIT_INSIDE) {
      return (b.left >= rect->left && b.right <= rect->right && b.top >= rect->top &&
              b.bottom <= rect->bottom)
                 ? 1
                 : 0;
    }
    if (form != FDM_HIT_MEETS) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    return (b.left <= rect->right && b.right >= rect->left && b.top <= rect->bottom &&
            b.bottom >= rect->top)
               ? 1
               : 0;
  });
}

namespace {

// The outline of a fill that holds p (1-based; the last one when several
// do), or 0 when p lies outside the filled region: the outlines' areas
// alternate (even-odd) unless the fill unites them (nonzero winding), as
// the fill is painted. A point within tolerance of an outline counts as
// in it.
int FillOutlineAt(const uint8_t* fill, DPoint p, int tolerance) {
  int crossings = 0;
  int winding = 0;
  int holder = 0;
  for (int i = 0; i < fdm::ChildCount(fill); ++i) {
    const uint8_t* outline = fdm::ChildAt(fill, i);
    const int kind = fdm::KindOf(outline);
    if (kind != fdm::kEllipse && kind != fdm::kPolyline && kind != fdm::kFreeCurve &&
        kind != fdm::kBezier) {
      continue;
    }
    const std::vector<DPoint> ring = fdm::LinePath(outline, fdm::Affine{}, true).points;
    int own = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
      const DPoint a = ring[k];
      const DPoint b = ring[(k + 1) % ring.size()];
      if (fdm::SegmentDistance(p, a, b) <= tolerance) return i + 1;
      if ((a.y <= p.y) == (b.y <= p.y)) continue;
      const double crossX = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (crossX <= p.x) continue;
      ++own;
      winding += b.y > a.y ? 1 : -1;
    }
    crossings += own;
    if (own % 2) holder = i + 1;
  }
  const bool inside = (fdm::FillFlags(fill) & fdm::kFillUnion) ? winding != 0 : crossings % 2 != 0;
  return inside ? holder : 0;
}

}  // namespace

int FdmHitPoint(HFDM store, const void* record, int x, int y, int tolerance, int* part) {
  return Guarded(store, 0, [&] {
    const uint8_t* r = fdm::CheckedRecord(record);
    DPoint p{double(x), double(y)};
    int kind = fdm::KindOf(r);
    auto answer = [&](int result, int which) {
      if (part) *part = which;
      return result;
    };
    if (kind == fdm::kEllipse) {
      bool near = fdm::ArcNear(fdm::ReadEllipse(r), p, tolerance);
      return near ? answer(FDM_HIT_SEGMENT, 1) : answer(FDM_HIT_NONE, 0);
    }
    if (kind <= fdm::kBezier) {
      std::vector<DPoint> points = fdm::RecordPoints(r);
      for (size_t i = 0; i < points.size(); ++i) {
        if (std::hypot(points[i].x - p.x, points[i].y - p.y) <= tolerance) {
          return answer(FDM_HIT_VERTEX, static_cast<int>(i));
        }
      }
    }
    if (kind <= fdm::kBezier && kind != fdm::kPoint && kind != fdm::kPointSet) {
      std::vector<std::vector<DPoint>> runs = fdm::Outline(r);
      for (size_t s = 0; s < runs.size(); ++s) {
        const auto& run = runs[s];
        for (size_t i = 0; i + 1 < run.size(); ++i) {
          if (fdm::SegmentDistance(p, run[i], run[i + 1]) > tolerance) continue;
          // A Bezier run is one segment; a polyline run holds them all.
          int segment = kind == fdm::kBezier ? static_cast<int>(s) + 1 : static_cast<int>(i) + 1;
          return answer(FDM_HIT_SEGMENT, segment);
        }
      }
      return answer(FDM_HIT_NONE, 0);
    }
    if (kind <= fdm::kBezier) return answer(FDM_HIT_NONE, 0);
    fdm::Box box = fdm::BoundsOf(r, 0);
    box.Widen(tolerance);
    bool inside =
        !box.empty && p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    // A fill is hit in its filled region, within its bounds as the page's
    // tests keep them (an arc outline closed through its centre may pass
    // them).
    if (kind == fdm::kFill) {
      const int outline = inside ? FillOutlineAt(r, p, tolerance) : 0;
      return outline ? answer(FDM_HIT_BODY, outline) : answer(FDM_HIT_NONE, 0);
    }
    return answer(inside ? FDM_HIT_BODY : FDM_HIT_NONE, 0);
  });
}
