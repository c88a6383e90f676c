/*
 * Converts a polyline record into a Bezier record with fewer vertices. Fit thins the points into
 * reduced_, then walks them, handling each stretch as a straight axis-parallel run or as a curved
 * span that is split into least-squares cubic parts. Each piece starts at the last anchor and
 * appends one through AddAnchor, which keeps anchors_, handles_ and types_ the same length;
 * SmoothJoin then adjusts the join behind it. Handles are offsets from their anchor. The output is
 * written once fitting has succeeded, and these members are reset at each Fit, so one object
 * serves one conversion at a time.
 */
#include "geometry/TraceSmoother.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geometry/AngleGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using namespace figures;

namespace {

constexpr int kTraceHandlePairBytes = 16;
constexpr uint16_t kTraceMarkBits = 0x0300;
constexpr uint16_t kTraceKeptStyleBits = 0x007F;
constexpr uint8_t kTraceMarkMask = 0x03;
constexpr uint8_t kTraceTypeLowNibble = 0x0F;
constexpr int kTraceSecondPassFactor = 4;
constexpr double kTraceVanishingDeterminant = 1e-12;
constexpr int kTraceHorizontalRunFirst = 5;
constexpr int kTraceAxisCodeLast = 8;

FDMPOINT TracePointAt(const uint8_t* r, int i) {
  const uint8_t* at = r + kListPointsAt + kRecordPointBytes * i;
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4)};
}

void PutTracePoint(uint8_t* at, FDMPOINT p) {
  shared::PutI32LE(at, p.x);
  shared::PutI32LE(at + 4, p.y);
}

// A difference equal to the tolerance still counts as no movement: with tolerance 5, 5 gives 0 and
// 6 gives 1.
int SignClass(int32_t d, int32_t tolerance) {
  if (d > tolerance) return 1;
  if (d < -tolerance) return -1;
  return 0;
}

// The x and y sign classes of a step class.
void DirectionSigns(int code, int* sx, int* sy) {
  // Code 0 is no movement. Codes 1 to 4 are the quadrants in cyclic order, which TurnDirection
  // depends on. Codes 5 to 8 are +x, +y, -x and -y, which is why IsHorizontalCode tests 5 and 7.
  static constexpr int kSigns[9][2] = {{0, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1},
                                       {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  *sx = kSigns[code][0];
  *sy = kSigns[code][1];
}

bool IsAxisCode(int code) { return code >= kTraceHorizontalRunFirst && code <= kTraceAxisCodeLast; }
bool IsHorizontalCode(int code) { return code == 5 || code == 7; }

FDMPOINT Offset(FDMPOINT from, FDMPOINT to) { return {to.x - from.x, to.y - from.y}; }
bool IsZero(FDMPOINT v) { return v.x == 0 && v.y == 0; }

// Truncation toward zero of a fitted control point; a value within rounding
// noise of an integer counts as that integer.
int32_t TruncatedCoordinate(double v) {
  // Without this margin a solution of 2.9999999999 would be cut to 2 instead of 3. The margin
  // grows with the value, as floating-point error does.
  constexpr double kNoise = 1e-9;
  const double nearest = std::round(v);
  return static_cast<int32_t>(
      std::abs(v - nearest) <= kNoise * std::max(1.0, std::abs(v)) ? nearest : std::trunc(v));
}

int32_t RoundedCoordinate(double v) { return static_cast<int32_t>(geometry::RoundHalfAway(v)); }

}  // namespace

// Inverts the sign table by searching it. The table holds all nine sign pairs, so the loop finds a
// match. A step of (10, -2) with tolerance 3 has signs (1, 0) and gives code 5.
int TraceSmoother::DirectionCode(int32_t dx, int32_t dy, int32_t tolerance) {
  const int sx = SignClass(dx, tolerance), sy = SignClass(dy, tolerance);
  for (int code = 0; code <= kTraceAxisCodeLast; ++code) {
    int cx = 0, cy = 0;
    DirectionSigns(code, &cx, &cy);
    if (cx == sx && cy == sy) return code;
  }
  return 0;
}

// A zero component agrees with either sign: codes 5 and 1 match, while 1 and 2 differ in x.
bool TraceSmoother::SameQuadrant(int a, int b) {
  int ax = 0, ay = 0, bx = 0, by = 0;
  DirectionSigns(a, &ax, &ay);
  DirectionSigns(b, &bx, &by);
  return (ax == 0 || bx == 0 || ax == bx) && (ay == 0 || by == 0 || ay == by);
}

// Each point is compared with the last kept point, not with its neighbour, so slow drift adds up:
// with threshold 4 and x values 0, 3, 6, the 3 is dropped and the 6 kept. indices receives the
// strictly increasing source positions, and is left untouched for empty input.
std::vector<FDMPOINT> TraceSmoother::ReducePoints(const std::vector<FDMPOINT>& points,
                                                  int32_t threshold, std::vector<int>* indices) {
  std::vector<FDMPOINT> kept;
  if (points.empty()) return kept;
  kept.push_back(points[0]);
  indices->assign(1, 0);
  for (size_t i = 1; i < points.size(); ++i) {
    const FDMPOINT last = kept.back();
    if (std::abs(points[i].x - last.x) > threshold || std::abs(points[i].y - last.y) > threshold) {
      kept.push_back(points[i]);
      indices->push_back(static_cast<int>(i));
    }
  }
  // The end point is kept even within the threshold, so that the curve ends where the trace does.
  if (indices->back() != static_cast<int>(points.size()) - 1) {
    kept.push_back(points.back());
    indices->push_back(static_cast<int>(points.size()) - 1);
  }
  return kept;
}

bool TraceSmoother::AddAnchor(FDMPOINT anchor) {
  // At most kMaxAnchors - 1 anchors are stored. tooMany_ lets Fit report this cause to its caller.
  if (static_cast<int>(anchors_.size()) + 1 >= kMaxAnchors) {
    tooMany_ = true;
    return false;
  }
  anchors_.push_back(anchor);
  handles_.push_back({});
  types_.push_back(kCornerJoin);
  return true;
}

// Returns the last index of the axis-parallel run starting at i, or i itself when there is none. A
// point after i must exist.
size_t TraceSmoother::AxisRunEnd(size_t i) const {
  const int32_t t = limits_.tolerance;
  const FDMPOINT start = reduced_[i];
  const FDMPOINT first = Offset(start, reduced_[i + 1]);
  const int code = DirectionCode(first.x, first.y, t);
  if (!IsAxisCode(code)) return i;
  const bool horizontal = IsHorizontalCode(code);
  size_t end = i;
  while (end + 1 < reduced_.size()) {
    const FDMPOINT step = Offset(reduced_[end], reduced_[end + 1]);
    const FDMPOINT next = reduced_[end + 1];
    const int32_t across = horizontal ? next.y - start.y : next.x - start.x;
    // Measuring across from the run's start stops a gentle slope from passing as straight: with
    // tolerance 5, steps of (20, 4) and (20, 4) drift by 4, then 8, so the run ends after the
    // first.
    if (DirectionCode(step.x, step.y, t) != code || std::abs(across) > t) break;
    ++end;
  }
  return end;
}

bool TraceSmoother::IsStraightRun(size_t i, size_t end) const {
  if (end == i) return false;
  const FDMPOINT run = Offset(reduced_[i], reduced_[end]);
  const int code = DirectionCode(run.x, run.y, limits_.tolerance);
  const int32_t along = IsHorizontalCode(code) ? run.x : run.y;
  // Short runs are rejected here and become part of a curved span.
  return std::abs(along) >= limits_.axisRunLength;
}

// The mirror of AxisRunEnd: extends the run that leaves k towards the start of the trace. SpanEnd
// calls it only after IsStraightRun has accepted that run, so the code here is an axis code.
size_t TraceSmoother::AxisRunBackwards(size_t k) const {
  const int32_t t = limits_.tolerance;
  const FDMPOINT start = reduced_[k];
  const FDMPOINT first = Offset(start, reduced_[k + 1]);
  const int code = DirectionCode(first.x, first.y, t);
  const bool horizontal = IsHorizontalCode(code);
  size_t begin = k;
  while (begin > 0) {
    const FDMPOINT step = Offset(reduced_[begin - 1], reduced_[begin]);
    const FDMPOINT before = reduced_[begin - 1];
    const int32_t across = horizontal ? before.y - start.y : before.x - start.x;
    if (DirectionCode(step.x, step.y, t) != code || std::abs(across) > t) break;
    --begin;
  }
  return begin;
}

// Gives 1 or -1 for the two senses of turning and 0 for parallel or zero steps. The modulo makes
// the last and first quadrants neighbours; pairs that are not neighbours, and axis steps, are
// decided by the cross product.
int TraceSmoother::TurnDirection(FDMPOINT in, FDMPOINT out) {
  const int from = DirectionCode(in.x, in.y, 0);
  const int to = DirectionCode(out.x, out.y, 0);
  if (from >= kFirstQuadrant && from <= kLastQuadrant && to >= kFirstQuadrant &&
      to <= kLastQuadrant) {
    // Steps of neighbouring quadrants turn the way the quadrants follow
    // each other, whatever the size of their components.
    const int apart = (to - from + kQuadrantCount) % kQuadrantCount;
    if (apart == 1) return 1;
    if (apart == kQuadrantCount - 1) return -1;
  }
  const double cross = double(in.x) * out.y - double(in.y) * out.x;
  return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

// Extends a span while no step reverses in x or y. The result is at least i + 1, which keeps the
// loop in Fit advancing.
size_t TraceSmoother::SpanEnd(size_t i) const {
  const int32_t t = limits_.tolerance;
  const FDMPOINT first = Offset(reduced_[i], reduced_[i + 1]);
  int sx = SignClass(first.x, t), sy = SignClass(first.y, t);
  size_t k = i + 1;
  while (k + 1 < reduced_.size()) {
    // A straight run ends the span; in the first span only a run that
    // reaches back to the span's start does.
    if (IsStraightRun(k, AxisRunEnd(k)) && (i != 0 || AxisRunBackwards(k) == i)) break;
    const FDMPOINT step = Offset(reduced_[k], reduced_[k + 1]);
    const int stepX = SignClass(step.x, t), stepY = SignClass(step.y, t);
    if ((sx != 0 && stepX != 0 && sx != stepX) || (sy != 0 && stepY != 0 && sy != stepY)) break;
    // A direction still undecided is fixed by the first step that moves that way. With tolerance
    // 5, steps (20, 0), (20, 8), (20, -8) set sy to 1 at the second, and the third ends the span.
    if (sx == 0) sx = stepX;
    if (sy == 0) sy = stepY;
    ++k;
  }
  return k;
}

bool TraceSmoother::FitAxisRun(size_t i, size_t end) {
  const FDMPOINT run = Offset(reduced_[i], reduced_[end]);
  const bool horizontal = IsHorizontalCode(DirectionCode(run.x, run.y, limits_.tolerance));
  FDMPOINT next = reduced_[end];
  // This reference points into anchors_, so it must not be used after AddAnchor, whose push_back
  // may move the elements.
  FDMPOINT& previous = anchors_.back();
  if (horizontal) {
    // Both ends take the mean, so the segment is exactly horizontal: 100 and 104 both become 102.
    // The previous anchor moves with its incoming handle, which is stored as an offset.
    const int32_t y = static_cast<int32_t>((int64_t{previous.y} + next.y) / 2);
    previous.y = next.y = y;
  } else {
    const int32_t x = static_cast<int32_t>((int64_t{previous.x} + next.x) / 2);
    previous.x = next.x = x;
  }
  const size_t from = anchors_.size() - 1;
  handles_[from].out = {};
  if (!AddAnchor(next)) return false;
  // The outgoing handle is zero, so SmoothJoin leaves this join a corner.
  if (from >= 1) SmoothJoin(from);
  return true;
}

// Splits the span wherever the bend changes sense, so that a single cubic need not follow an S
// shape. The turns are judged on points thinned with four times the tolerance, so small wobbles do
// not cause cuts, but the fitting uses the points of reduced_.
bool TraceSmoother::FitSpan(size_t i, size_t end) {
  const std::vector<FDMPOINT> span(reduced_.begin() + i, reduced_.begin() + end + 1);
  std::vector<int> second;
  const std::vector<FDMPOINT> thinned =
      ReducePoints(span, kTraceSecondPassFactor * limits_.tolerance, &second);
  int lastTurn = 0;
  size_t partStart = i;
  for (size_t p = 1; p + 1 < thinned.size(); ++p) {
    const int turn =
        TurnDirection(Offset(thinned[p - 1], thinned[p]), Offset(thinned[p], thinned[p + 1]));
    // A straight step is passed over without resetting lastTurn, so a reversal after it is still
    // noticed.
    if (turn == 0) continue;
    if (lastTurn != 0 && turn != lastTurn) {
      // second holds positions within the span; adding i turns them into positions in reduced_.
      // They increase strictly, so each part has b > a, as the division in FitPart requires.
      const size_t boundary = i + static_cast<size_t>(second[p]);
      if (!FitPart(partStart, boundary)) return false;
      partStart = boundary;
    }
    lastTurn = turn;
  }
  return FitPart(partStart, end);
}

// Fits one cubic to the points a to b with both ends fixed, solving for the two inner control
// points by least squares. The parameter u runs evenly over the point indices, not over the
// distance travelled.
bool TraceSmoother::FitPart(size_t a, size_t b) {
  // The start is the stored anchor, not reduced_[a], because FitAxisRun may have shifted it.
  const FDMPOINT p0 = anchors_.back();
  const FDMPOINT p3 = reduced_[b];
  // The entries of a symmetric 2 x 2 system, shared by x and y. A common factor of 3 is divided
  // out, which is why the c sums carry a 3 and the right-hand sums do not.
  double c11 = 0, c12 = 0, c22 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (size_t i = a; i <= b; ++i) {
    const double u = double(i - a) / double(b - a), s = 1 - u;
    c11 += 3 * u * u * s * s * s * s;
    c12 += 3 * u * u * u * s * s * s;
    c22 += 3 * u * u * u * u * s * s;
    const double ends = s * s * s, tails = u * u * u;
    const double restX = reduced_[i].x - (ends * p0.x + tails * p3.x);
    const double restY = reduced_[i].y - (ends * p0.y + tails * p3.y);
    x1 += u * s * s * restX;
    y1 += u * s * s * restY;
    x2 += u * u * s * restX;
    y2 += u * u * s * restY;
  }
  const double det = c11 * c22 - c12 * c12;
  FDMPOINT out{}, in{};
  // Two or three points cannot determine two control points: the determinant vanishes, and for two
  // points all the sums are zero, hence <= and not <. The handles then lie at thirds of the chord:
  // a chord of (90, 30) gives (30, 10) and (-30, -10).
  if (std::abs(det) <= kTraceVanishingDeterminant * c11 * c22) {
    out = {(p3.x - p0.x) / 3, (p3.y - p0.y) / 3};
    in = {-out.x, -out.y};
  } else {
    const FDMPOINT first{TruncatedCoordinate((c22 * x1 - c12 * x2) / det),
                         TruncatedCoordinate((c22 * y1 - c12 * y2) / det)};
    const FDMPOINT second{TruncatedCoordinate((c11 * x2 - c12 * x1) / det),
                          TruncatedCoordinate((c11 * y2 - c12 * y1) / det)};
    out = Offset(p0, first);
    in = Offset(p3, second);
  }
  const size_t from = anchors_.size() - 1;
  handles_[from].out = out;
  if (!AddAnchor(p3)) return false;
  handles_.back().in = in;
  // The first anchor has no incoming handle, so there is no join to smooth there.
  if (from >= 1) SmoothJoin(from);
  return true;
}

// Lines up the two handles of an anchor when they are already close enough to opposite, keeping
// their lengths up to rounding. A missing handle or an angle below cornerLimit leaves a corner
// with its handles unchanged.
void TraceSmoother::SmoothJoin(size_t anchor) {
  Handles& h = handles_[anchor];
  types_[anchor] = kCornerJoin;
  if (IsZero(h.in) || IsZero(h.out)) return;
  const FDMPOINT origin{0, 0};
  const int angle =
      AngleDifference(FdmVectorAngle(&origin, &h.in), FdmVectorAngle(&origin, &h.out));
  if (angle < limits_.cornerLimit) return;
  const double inLength = std::hypot(h.in.x, h.in.y);
  const double outLength = std::hypot(h.out.x, h.out.y);
  // The tangent bisects the handles: each turns by half the deficit.
  const double tx = h.out.x / outLength - h.in.x / inLength;
  // The tangent is the unit out-handle minus the unit in-handle. If the limit allows a right
  // angle, in (-30, 0) and out (0, 30) give the direction (1, 1) and become (-21, -21) and (21,
  // 21).
  const double ty = h.out.y / outLength - h.in.y / inLength;
  const double tangent = std::hypot(tx, ty);
  // Handles pointing the same way cancel out and leave no tangent to divide by.
  if (tangent == 0) return;
  h.out = {RoundedCoordinate(outLength * tx / tangent),
           RoundedCoordinate(outLength * ty / tangent)};
  h.in = {RoundedCoordinate(-inLength * tx / tangent), RoundedCoordinate(-inLength * ty / tangent)};
  types_[anchor] = (IsZero(h.in) || IsZero(h.out)) ? kCornerJoin : kSmoothJoin;
}

// Replaces the type bits of the style word that Fit has already stored in out, so it must run
// after that store.
void TraceSmoother::StoreTypes(uint8_t* out, bool closed) const {
  const int n = static_cast<int>(types_.size());
  uint16_t style = shared::ReadU16LE(out + kStyleAt);
  style &= static_cast<uint16_t>(~(0x0F00 | 0x3000 | kStyleVertexArray));
  const uint8_t first = closed ? types_.back() : types_.front();
  style |= static_cast<uint16_t>((first & kTraceMarkMask) << kFirstTypeShift);
  style |= static_cast<uint16_t>((types_.back() & kTraceMarkMask) << kLastTypeShift);
  // On a closed curve vertex 0 is compared along with the interior ones; the last vertex repeats
  // it and is left out.
  const int innerFrom = closed ? 0 : 1;
  bool agree = true;
  for (int i = innerFrom + 1; i <= n - 2; ++i) {
    agree = agree && (types_[i] & kTraceTypeLowNibble) == (types_[innerFrom] & kTraceTypeLowNibble);
  }
  uint8_t* bytes = BezierVertexTypes(out);
  // When the compared types agree, one value in the style word stands for them. A mix such as
  // smooth, corner, smooth needs the byte array, padded to an even length.
  if (agree) {
    const uint8_t common = n < 3 ? kSmoothJoin : types_[innerFrom];
    style |= static_cast<uint16_t>((common & kTraceMarkMask) << kInteriorTypeShift);
  } else {
    std::copy(types_.begin(), types_.end(), bytes);
    if (n & 1) bytes[n] = 0;
    style |= kStyleVertexArray;
  }
  shared::PutU16LE(out + kStyleAt, style);
}

// Until fitting has succeeded out is not touched. error is written only when the anchor limit was
// hit; an empty polyline returns false without setting it.
bool TraceSmoother::Fit(const uint8_t* polyline, uint8_t* out, int* error) {
  const int n = shared::ReadU16LE(polyline + figures::kCountAt);
  const uint16_t polylineStyle = shared::ReadU16LE(polyline + kStyleAt);
  if (n < 1) return false;
  std::vector<FDMPOINT> points(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) points[i] = TracePointAt(polyline, i);
  std::vector<int> indices;
  reduced_ = ReducePoints(points, limits_.tolerance, &indices);
  anchors_.clear();
  handles_.clear();
  types_.clear();
  tooMany_ = false;
  bool fitted = AddAnchor(reduced_[0]);
  // Both branches move i forward, since an accepted run is never empty. Neighbouring pieces share
  // the point at i: the end of one is the start of the next.
  for (size_t i = 0; fitted && i + 1 < reduced_.size();) {
    const size_t run = AxisRunEnd(i);
    if (IsStraightRun(i, run)) {
      fitted = FitAxisRun(i, run);
      i = run;
      continue;
    }
    const size_t end = SpanEnd(i);
    fitted = FitSpan(i, end);
    i = end;
  }
  if (!fitted) {
    if (tooMany_ && error) *error = kTooManyAnchors;
    return false;
  }
  const int count = static_cast<int>(anchors_.size());
  const uint8_t* marks = (polylineStyle & kStyleVertexArray)
                             ? polyline + kListPointsAt + kRecordPointBytes * n
                             : nullptr;
  // The end types come from the polyline's own end marks, replacing what AddAnchor set. With a
  // single anchor the second assignment wins.
  types_.front() = marks ? static_cast<uint8_t>(marks[0] & kTraceMarkMask) : 0;
  types_.back() = marks ? static_cast<uint8_t>(marks[n - 1] & kTraceMarkMask) : 0;

  std::memmove(out, polyline, kAttributeHeadBytes);
  const uint16_t kindWord = shared::ReadU16LE(polyline + kKindWordAt);
  // Only the kind bits change; the rest of the word is carried over from the polyline.
  shared::PutU16LE(out + kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Bezier)));
  const uint16_t mark = (polylineStyle & kTraceMarkBits) >> kFirstTypeShift;
  uint16_t style = polylineStyle & kTraceKeptStyleBits;
  style |= static_cast<uint16_t>(mark << kFirstTypeShift | mark << kLastTypeShift |
                                 mark << kInteriorTypeShift);
  // The ends must coincide exactly after fitting, which may have shifted them. A lone anchor
  // coincides with itself and is excluded by the count.
  const bool closed = geometry::SamePoint(anchors_.front(), anchors_.back()) && count > 1;
  if (closed) style |= kBezierClosed;
  shared::PutU16LE(out + kStyleAt, style);
  shared::PutU16LE(out + figures::kCountAt, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    PutTracePoint(out + kListPointsAt + kRecordPointBytes * i, anchors_[i]);
  }
  uint8_t* controls = out + kListPointsAt + kRecordPointBytes * count;
  // Each segment stores the out-handle of its start and the in-handle of its end, so three anchors
  // give two pairs. The first anchor's in-handle and the last one's out-handle are not stored.
  for (int j = 0; j + 1 < count; ++j) {
    PutTracePoint(controls + kTraceHandlePairBytes * j, handles_[j].out);
    PutTracePoint(controls + kTraceHandlePairBytes * j + kRecordPointBytes, handles_[j + 1].in);
  }
  StoreTypes(out, closed);
  // By this point out has been filled, so a false result from here does not mean that it is
  // unchanged.
  return FigureRecordTool(store_).FinishConvertedRecord(out, polyline);
}

bool TraceSmoother::SmoothInto(const uint8_t* polyline, uint8_t* out, int* error) {
  if (!polyline || !out) return false;
  return Fit(polyline, out, error);
}

// The caller owns the returned buffer. Null input, an empty polyline and a failed fit all give
// nullptr, with no way to tell them apart; SmoothInto can report the anchor limit.
std::unique_ptr<uint8_t[]> TraceSmoother::Smooth(const uint8_t* polyline) {
  if (!polyline) return nullptr;
  auto record = std::make_unique<uint8_t[]>(kRecordCapacity);
  if (!Fit(polyline, record.get(), nullptr)) return nullptr;
  return record;
}
