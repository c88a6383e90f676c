/*
 * Holds one ellipse, circle or arc as a packed little-endian record and works out handles, snap
 * points, user values and conversions from it. Points at an angle come from PointAt, or from
 * ExactPointAt where a snap must land on the centre's own lines. Edits write single fields back: a
 * handle drag through DecidingAxisHandle and MoveAxisHandle, changed properties through ApplyInfo.
 * Conversions leave this record alone and build the new one in a separate buffer. The lists of
 * handles, edit points and vertices share cache_, so a caller that needs two of them must copy the
 * first.
 */
#include "figures/EllipseFigure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "geometry/AngleGeometry.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseToBezier.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/FigureSplitter.h"
#include "figures/FillRecord.h"
#include "figures/LineFigure.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using namespace figures;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CEllipseFigure, CFigureObject)

namespace {

constexpr int kCentreXAt = 16;
constexpr int kCentreYAt = 20;
constexpr int kRadiusXAt = 24;
constexpr int kRadiusYAt = 26;
constexpr int kAxisHandles = 4;
constexpr int kStartHandle = 4;
constexpr int kEndHandle = 5;
constexpr int kEditPointCount = 6;
constexpr int32_t kEllipseHitTolerance = 40;
// Word 6 bit 9: an arc closes as a chord (set) or a pie (clear).
// Quadrant bounds of GetNearestEndPoint: half a quarter either side of each
// axis angle.
constexpr int kEighth = 2880;
// Word 6 of a trace polyline made from an ellipse: the ellipse's bits 12-14
// carried, bits 9-11 set (a trace).
constexpr uint16_t kCarriedEllipseBits = 0x7000;
constexpr uint16_t kTraceBits = 0x0E00;
constexpr uint16_t kEllipseLowStyleByte = 0x00FF;

// In C++ the remainder of a negative angle is negative, hence the added turn and the second
// remainder: -100 stays -100, then becomes 22940. The result lies in 0 to 23039, so a whole turn
// turns into 0.
int WrapAngle(int angle) {
  return ((angle % shared::kFullTurn) + shared::kFullTurn) % shared::kFullTurn;
}

// A user angle as a record angle that fits the record's 16-bit field.
uint16_t RecordAngleOf(double degrees) {
  int32_t angle = CFigureObject::DegreesToAngle(degrees);
  // Exactly 23040 is kept instead of wrapping to 0, because an end angle of a whole turn must stay
  // distinct from a start of 0. Beyond that range 23041 becomes 1 and -64 becomes 22976.
  if (angle < 0 || angle > shared::kFullTurn) angle = WrapAngle(angle);
  return static_cast<uint16_t>(angle);
}

bool RadiusInRange(int32_t radius) {
  return radius >= CEllipseFigure::kMinRadius && radius <= CEllipseFigure::kMaxRadius;
}

// A tie goes to a. GetNearestEndPoint settles its own tie for the end point instead, so swapping
// this helper in there would change the answer.
FDMPOINT Nearer(FDMPOINT near, FDMPOINT a, FDMPOINT b) {
  return Distance(near, b) < Distance(near, a) ? b : a;
}

}  // namespace

// Circles, ellipses and arcs all carry the kind Circle; only the radii and angles in the record
// tell them apart.
CEllipseFigure::CEllipseFigure() { InitRecord(static_cast<int>(FigureKind::Circle)); }

FDMPOINT CEllipseFigure::GetCentre() const {
  return FDMPOINT{shared::ReadI32LE(GetRecord() + kCentreXAt),
                  shared::ReadI32LE(GetRecord() + kCentreYAt)};
}
uint16_t CEllipseFigure::GetStartAngle() const {
  return shared::ReadU16LE(GetRecord() + kArcStartAt);
}
uint16_t CEllipseFigure::GetEndAngle() const { return shared::ReadU16LE(GetRecord() + kArcEndAt); }
uint16_t CEllipseFigure::GetSlant() const { return shared::ReadU16LE(GetRecord() + kSlantAt); }

// Stricter than IsFullCircle: an arc from 5760 to 28800 also spans a turn but fails here, so it
// keeps its start and end handles.
bool CEllipseFigure::IsWholeForHandles() const {
  return GetStartAngle() == 0 && GetEndAngle() == shared::kFullTurn;
}

// Equal start and end words count as full too, so an arc of no length is treated as a whole
// ellipse by the callers.
bool CEllipseFigure::IsFullCircle() const {
  return FdmNormalizeAngle(GetEndAngle()) == FdmNormalizeAngle(GetStartAngle());
}

bool CEllipseFigure::PointAt(int angle, FDMPOINT* out) const {
  return FdmArcPointAt(Store(), out, GetRecord(), angle) != 0;
}

// The computed point may be a unit off through rounding. Without slant the axis points must share
// a coordinate with the centre, so that coordinate is copied over; with a slant the computed point
// stands as it is.
bool CEllipseFigure::ExactPointAt(int angle, FDMPOINT* out) const {
  if (!PointAt(angle, out)) return false;
  if (GetSlant() != 0) return true;
  const FDMPOINT centre = GetCentre();
  const int a = WrapAngle(angle);
  if (a == 0 || a == shared::kHalfTurn) out->y = centre.y;
  if (a == shared::kQuarterTurn || a == shared::kThreeQuarterTurn) out->x = centre.x;
  return true;
}

// out needs room for four points. On failure the points before the failing one have already been
// written.
bool CEllipseFigure::AxisPoints(FDMPOINT* out) const {
  for (int i = 0; i < kAxisHandles; ++i) {
    if (!PointAt(i * shared::kQuarterTurn, &out[i])) return false;
  }
  return true;
}

// On failure the caller's pointer and count stay untouched, although cache_ may already be partly
// overwritten.
bool CEllipseFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  if (IsWholeForHandles()) {
    if (!AxisPoints(cache_.data())) return false;
    *count = kAxisHandles;
  } else {
    if (!PointAt(GetStartAngle(), &cache_[0]) || !PointAt(GetEndAngle(), &cache_[1])) {
      return false;
    }
    *count = 2;
  }
  *points = cache_.data();
  return true;
}

// The slot order is the handle numbering that DecidingAxisHandle and MoveAxisHandle rely on, so
// the axis points must come first and start and end must follow in slots 4 and 5.
bool CEllipseFigure::GetEditPoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  if (!AxisPoints(cache_.data()) || !PointAt(GetStartAngle(), &cache_[kStartHandle]) ||
      !PointAt(GetEndAngle(), &cache_[kEndHandle])) {
    return false;
  }
  *points = cache_.data();
  *count = kEditPointCount;
  return true;
}

bool CEllipseFigure::GetReferencePoint(FDMPOINT* out) {
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!out || !Document() || !GetEditPoints(&points, &count)) return false;
  for (int i = 0; i < kReferenceCandidates && i < count; ++i) {
    // The snap call takes the point by address, so it gets a copy and the cached edit points keep
    // their places.
    FDMPOINT candidate = points[i];
    if (Document()->SnapPointInActivePane(&candidate, kReferenceSnapKinds)) {
      *out = candidate;
      return true;
    }
  }
  return false;
}

bool CEllipseFigure::GetVertices(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  if (IsWholeForHandles()) {
    *points = cache_.data();
    *count = 0;
    return true;
  }
  return GetHandlePoints(points, count);
}

// last may be null only when the figure is full. For an arc a null last answers 0, even though
// first has been filled in by then.
int CEllipseFigure::GetEndPoints(FDMPOINT* first, FDMPOINT* last) {
  if (!first || !ExactPointAt(GetStartAngle(), first)) return 0;
  if (IsFullCircle()) return 1;
  if (!last || !ExactPointAt(GetEndAngle(), last)) return 0;
  return 2;
}

// A start or end handle picked together with an axis handle does not count as a second point if it
// lies on that same axis point. Picking only handle 4 or 5 falls through to -1, which moves the
// whole figure.
int CEllipseFigure::DecidingAxisHandle(const std::vector<int>& handles) const {
  if (handles.empty()) return -1;
  const int first = handles[0];
  if (handles.size() >= 3) {
    // On an arc of exactly one turn, the picks 0, 4 and 5 are taken as one drag of handle 0. Every
    // other pick of three or more moves the whole figure.
    const bool startEndAtZero = handles[0] == 0 && handles[1] == kStartHandle &&
                                handles[2] == kEndHandle &&
                                GetEndAngle() - GetStartAngle() == shared::kFullTurn;
    if (!startEndAtZero) return -1;
  } else if (handles.size() == 2 && first < kAxisHandles) {
    const int second = handles[1];
    if (second >= 1 && second < kAxisHandles) return -1;
    // With handle 1 picked, the start must be 5760 to coincide with it. The remainder lets an end
    // of 23040 match handle 0 in the same way in the test below.
    if (second == kStartHandle &&
        GetStartAngle() % shared::kFullTurn != first * shared::kQuarterTurn)
      return -1;
    if (second == kEndHandle && GetEndAngle() % shared::kFullTurn != first * shared::kQuarterTurn)
      return -1;
  }
  return first < kAxisHandles ? first : -1;
}

// Stretches one axis while its far end stays put. With the centre at x 1000, radius 200 and handle
// 0 dragged by 100, the ends are 800 and 1300, so the centre moves to 1050 and the radius becomes
// 250. The axis points must be computed before the record changes, since they derive from it.
// Start and end angles are not touched.
void CEllipseFigure::MoveAxisHandle(int handle, FDMPOINT delta) {
  FDMPOINT axis[kAxisHandles];
  if (!AxisPoints(axis)) return;
  const bool xAxis = handle % 2 == 0;
  FDMPOINT& moved = axis[handle];
  moved.x += delta.x;
  moved.y += delta.y;
  const FDMPOINT low = xAxis ? axis[2] : axis[3];   // 180 or 270 degrees
  const FDMPOINT high = xAxis ? axis[0] : axis[1];  // 0 or 90 degrees
  uint8_t* r = GetRecord();
  const FDMPOINT centre = GetCentre();
  shared::PutI32LE(r + kCentreXAt, centre.x + delta.x / 2);
  shared::PutI32LE(r + kCentreYAt, centre.y + delta.y / 2);
  // The radius is half the new distance between the two ends, capped at kMaxRadius, which also
  // keeps it inside the 16-bit field.
  const int32_t radius = std::min(kMaxRadius, FdmVectorLength(high.x - low.x, high.y - low.y) / 2);
  shared::PutU16LE(r + (xAxis ? kRadiusXAt : kRadiusYAt), static_cast<uint16_t>(radius));
  const int direction = FdmVectorAngle(&low, &high);
  // The slant is the direction of the x axis, so a y axis direction is turned back by a quarter,
  // written as three quarters forward to stay positive: 5760 + 17280 = 23040, which wraps to 0.
  const int slant = xAxis ? direction : (direction + shared::kThreeQuarterTurn) % shared::kFullTurn;
  shared::PutU16LE(r + kSlantAt, static_cast<uint16_t>(slant));
}

bool CEllipseFigure::MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) {
  if (!ranges) return false;
  std::vector<int> handles;
  for (const auto& range : *ranges) {
    if (!range) return false;
    // Three handles are enough for DecidingAxisHandle to reach its answer, so collecting stops
    // there even for long ranges. An empty list yields no axis and moves the whole figure.
    for (int i = range->first; i < range->first + range->count && handles.size() < 3; ++i) {
      handles.push_back(i);
    }
  }
  const int axis = DecidingAxisHandle(handles);
  if (axis < 0) return Move(delta);
  MoveAxisHandle(axis, delta);
  return true;
}

bool CEllipseFigure::WriteTracePolyline(uint8_t* out, const std::vector<FDMPOINT>& points,
                                        int* error) const {
  // Only this refusal sets the error code; a record that would outgrow the buffer is refused below
  // without one. Both tests come before the first write to out.
  if (static_cast<int>(points.size()) > kMaxPolylinePoints) {
    if (error) *error = kTooManyPointsError;
    return false;
  }
  const uint8_t* r = GetRecord();
  if (kListPointsAt + kRecordPointBytes * points.size() > kSimpleRecordCapacity) return false;
  shared::PutU16LE(out + kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutI32LE(out + kListPointsAt + kRecordPointBytes * i, points[i].x);
    shared::PutI32LE(out + kListPointsAt + kRecordPointBytes * i + 4, points[i].y);
  }
  const uint16_t kindWord = shared::ReadU16LE(r + kKindWordAt);
  shared::PutU16LE(out + kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(FigureKind::Polyline)));
  // The user line bit is dropped from the low byte, bits 12-14 pass through and bits 9-11 are
  // forced on, so a style of 0x5200 becomes 0x5E00.
  const uint16_t style = shared::ReadU16LE(r + kStyleAt);
  shared::PutU16LE(out + kStyleAt,
                   static_cast<uint16_t>((style & kEllipseLowStyleByte & ~kStyleUserLine) |
                                         (style & kCarriedEllipseBits) | kTraceBits));
  return FigureRecordTool(Store()).FinishConvertedRecord(out, r);
}

bool CEllipseFigure::ToPolylineInto(uint8_t* out, int* error) {
  if (!out) return false;
  const uint8_t* r = GetRecord();
  // The copy comes first because WriteTracePolyline replaces only the count, points, kind and
  // style, and relies on the other head fields being in out already.
  std::memcpy(out, r, RecordByteSize(Store(), r));
  std::vector<int32_t> polygon(1 + 2 * kPolygonPointCapacity);
  const int count = FdmGetPolygonPoints(Store(), r, polygon.data(), kPolygonPointCapacity,
                                        static_cast<int>(kSimpleRecordCapacity));
  if (count <= 0) return false;
  std::vector<FDMPOINT> points(count);
  // Element 0 of the store's buffer is not a coordinate; pairs start at index 1, so point 3 is
  // read from elements 7 and 8. The extra element in the buffer size is for the same reason.
  for (int i = 0; i < count; ++i) points[i] = {polygon[1 + 2 * i], polygon[2 + 2 * i]};
  // The store may already have closed the outline; a closed polyline repeats
  // its first point once.
  if (IsFullCircle() &&
      !(points.back().x == points.front().x && points.back().y == points.front().y)) {
    points.push_back(points.front());
  }
  return WriteTracePolyline(out, points, error);
}

std::unique_ptr<uint8_t[]> CEllipseFigure::ToPolyline() {
  auto out = std::make_unique<uint8_t[]>(kSimpleRecordCapacity);
  if (!ToPolylineInto(out.get(), nullptr)) return nullptr;
  return out;
}

std::unique_ptr<uint8_t[]> CEllipseFigure::ToBezier(IFigureDocument*) {
  return EllipseToBezierConverter(Store()).Convert(GetRecord());
}

// The error argument is ignored: a failure shows only in the return value, and the caller's error
// variable keeps its old content.
bool CEllipseFigure::ToBezierInto(uint8_t* out, int*) {
  return EllipseToBezierConverter(Store()).ConvertInto(GetRecord(), out);
}

// A full ellipse has no distinct ends, so its quarter points stand in, chosen by the direction of
// near relative to the slanted axis and not by distance. A relative angle of 3000 picks 5760,
// while 2879 picks 0.
bool CEllipseFigure::GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) {
  if (!out) return false;
  if (GetEndAngle() - GetStartAngle() == shared::kFullTurn) {
    const FDMPOINT centre = GetCentre();
    const int e = WrapAngle(FdmVectorAngle(&centre, &near) - GetSlant());
    // Angles from 20160 upwards match none of the ranges below and keep this 0, which closes the
    // circle around the x axis.
    int quadrant = 0;
    if (e >= kEighth && e < shared::kQuarterTurn + kEighth) {
      quadrant = shared::kQuarterTurn;
    } else if (e >= shared::kQuarterTurn + kEighth && e < shared::kHalfTurn + kEighth) {
      quadrant = shared::kHalfTurn;
    } else if (e >= shared::kHalfTurn + kEighth && e < shared::kThreeQuarterTurn + kEighth) {
      quadrant = shared::kThreeQuarterTurn;
    }
    return ExactPointAt(quadrant, out);
  }
  // Catches the figures that count as full without spanning exactly one turn, such as equal start
  // and end; they have no end point to offer.
  if (IsFullCircle()) return false;
  FDMPOINT start{}, end{};
  if (!ExactPointAt(GetStartAngle(), &start) || !ExactPointAt(GetEndAngle(), &end)) return false;
  *out = Distance(near, start) < Distance(near, end) ? start : end;
  return true;
}

bool CEllipseFigure::GetMidPoint(FDMPOINT* out, FDMPOINT) {
  const uint8_t* r = GetRecord();
  if (!out || shared::ReadU16LE(r + kRadiusXAt) != shared::ReadU16LE(r + kRadiusYAt) ||
      IsFullCircle()) {
    return false;
  }
  // An end angle may lie beyond a turn, so the mean can too: 17280 and 28800 give 8640 + 14400 =
  // 23040, which is brought back to 0.
  int angle = GetStartAngle() / 2 + GetEndAngle() / 2;
  if (angle >= shared::kFullTurn) angle -= shared::kFullTurn;
  return ExactPointAt(angle, out);
}

bool CEllipseFigure::GetCircleCenter(FDMPOINT* out, FDMPOINT) {
  if (!out) return false;
  *out = GetCentre();
  return true;
}

// The search runs on the whole ellipse first, with near as both the point and the preference. Only
// then is the arc's range tested, and a point outside it is replaced by an end point.
bool CEllipseFigure::GetNearestPoint(FDMPOINT* out, FDMPOINT near) {
  if (!out) return false;
  const DPoint p{double(near.x), double(near.y)};
  const IntersectionResult found = NearestPointOnEllipseRecord(GetRecord(), p, p);
  if (!found.found) return false;
  const FDMPOINT nearest{found.x, found.y};
  const FDMPOINT centre = GetCentre();
  if (AngleInArc(FdmVectorAngle(&centre, &nearest), GetRecord())) {
    *out = nearest;
    return true;
  }
  FDMPOINT start{}, end{};
  if (!ExactPointAt(GetStartAngle(), &start) || !ExactPointAt(GetEndAngle(), &end)) return false;
  *out = Nearer(near, start, end);
  return true;
}

bool CEllipseFigure::LiesOnFigure(FDMPOINT p) const {
  int part = 0;
  return FdmHitPoint(Store(), GetRecord(), p.x, p.y, kEllipseHitTolerance, &part) != FDM_HIT_NONE;
}

// From the centre of a circle every point is a foot, so that position is refused, as is one
// already on the curve. near selects among the possible feet. No arc range is tested here, unlike
// in GetNearestPoint, and the limit argument is ignored.
bool CEllipseFigure::GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from, int) {
  const FDMPOINT centre = GetCentre();
  if (!out || LiesOnFigure(from) || (from.x == centre.x && from.y == centre.y)) return false;
  const IntersectionResult found = NearestPointOnEllipseRecord(
      GetRecord(), DPoint{double(from.x), double(from.y)}, DPoint{double(near.x), double(near.y)});
  if (!found.found) return false;
  *out = FDMPOINT{found.x, found.y};
  return true;
}

// An outside point has two tangent points and near decides between them; from inside an ellipse no
// tangent exists.
bool CEllipseFigure::GetTangentPoint(FDMPOINT* out, FDMPOINT near, FDMPOINT from) {
  if (!out || LiesOnFigure(from)) return false;
  const TangentResult found =
      EllipseTangentPointsFromRecord(GetRecord(), DPoint{double(from.x), double(from.y)});
  if (!found.found) return false;
  *out = Nearer(near, FDMPOINT{found.x1, found.y1}, FDMPOINT{found.x2, found.y2});
  return true;
}

// The closing rule and the centre come from this ellipse, while the end points come from arc. If
// target refuses a line, the children added before it stay in target.
int CEllipseFigure::AppendClosedOutline(CCompositeFigure* target, CFigureObject* arc,
                                        const OutlineScan& scan) const {
  if (!target || !arc) return 0;
  FDMPOINT start{};
  FDMPOINT end{};
  arc->GetEndPoints(&start, &end);
  if (!target->AddChild(arc->GetRecord(), 0, 0, 1)) return 0;
  const bool chord = ArcClosesByChord(GetRecord());
  const FDMPOINT centre = GetCentre();
  const std::pair<FDMPOINT, FDMPOINT> chordLine[] = {{start, end}};
  const std::pair<FDMPOINT, FDMPOINT> pieLines[] = {{centre, start}, {centre, end}};
  using Lines = std::span<const std::pair<FDMPOINT, FDMPOINT>>;
  for (const auto& [from, to] : chord ? Lines(chordLine) : Lines(pieLines)) {
    CLineFigure line;
    shared::PutU16LE(line.GetRecord() + kLengthAt, CLineFigure::kRecordBytes);
    line.SetPoints(from, to);
    if (!target->AddChild(line.GetRecord(), 0, 0, 1)) return 0;
  }
  const int outlines = scan(target);
  // Read after the scan, because joining changes the number of children. A scan result other than
  // 1 is returned whatever that number is.
  const int children = shared::ReadU16LE(target->GetRecord() + kCompositeCountAt);
  return outlines == 1 && children != 1 ? 0 : outlines;
}

bool CEllipseFigure::CopyAsFullFromPoint(uint8_t* out, FDMPOINT point) const {
  if (!out) return false;
  const uint8_t* r = GetRecord();
  std::memcpy(out, r, RecordByteSize(Store(), r));
  // The angle is stored relative to the slant: direction 1000 with slant 3000 gives -2000, raised
  // to 21040. The end then becomes 44080, which still fits 16 bits. The slant field itself stays
  // as copied.
  int a = FigureRecordTool::GetAngle(GetCentre(), point) - GetSlant();
  if (a < 0) a += shared::kFullTurn;
  shared::PutU16LE(out + kArcStartAt, static_cast<uint16_t>(a));
  shared::PutU16LE(out + kArcEndAt, static_cast<uint16_t>(a + shared::kFullTurn));
  return true;
}

int CEllipseFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  if (part == kInfoAll || part == kInfoGeometry) {
    const IFigureDocument* document = Document();
    const uint8_t* r = GetRecord();
    const FDMPOINT centre = GetCentre();
    info->m_centerX = document->ToUserXReal(centre.x);
    info->m_centerY = document->ToUserYReal(centre.y);
    info->m_xRadius = document->LengthToUser(shared::ReadU16LE(r + kRadiusXAt));
    info->m_yRadius = document->LengthToUser(shared::ReadU16LE(r + kRadiusYAt));
    info->m_startAngle = AngleToDegrees(GetEndAngle());
    info->m_endAngle = AngleToDegrees(GetStartAngle());
    // The negated test also catches equal angles, which then read as a whole turn: 90 and 0 become
    // 90 and 360, and 0 and 0 become 0 and 360.
    if (!(info->m_endAngle > info->m_startAngle)) info->m_endAngle += 360;
    info->m_slantAngle = AngleToDegrees(GetSlant());
  }
  return 1;
}

// snapshot holds the values from before the edit and the document's shape info the edited ones;
// only members that differ are written. A changed box takes precedence, and the single members are
// then not looked at.
bool CEllipseFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  uint8_t* r = GetRecord();
  if (HasGeometryChanged(snapshot, current)) {
    // A refused size puts the geometry back as it was.
    const std::vector<uint8_t> before(r, r + GeometryLength(r));
    const bool applied = ApplyGeometry(snapshot, current);
    if (!RadiusInRange(shared::ReadU16LE(r + kRadiusXAt)) ||
        !RadiusInRange(shared::ReadU16LE(r + kRadiusYAt))) {
      std::copy(before.begin(), before.end(), r);
      return false;
    }
    return applied;
  }
  const IFigureDocument* document = Document();
  if (current.m_centerX != snapshot.m_centerX) {
    shared::PutI32LE(r + kCentreXAt, document->FromUserX(current.m_centerX));
  }
  if (current.m_centerY != snapshot.m_centerY) {
    shared::PutI32LE(r + kCentreYAt, document->FromUserY(current.m_centerY));
  }
  auto applyRadius = [&](double wanted, double before, int at) {
    if (wanted == before) return;
    const double length = document->LengthFromUser(wanted);
    // The range is tested before rounding, so 9.6 is refused although it would round to 10. A
    // refused radius is skipped without failing the call.
    if (length < kMinRadius || length > kMaxRadius) return;
    shared::PutU16LE(r + at, static_cast<uint16_t>(RoundToInt32(length)));
  };
  applyRadius(current.m_xRadius, snapshot.m_xRadius, kRadiusXAt);
  applyRadius(current.m_yRadius, snapshot.m_yRadius, kRadiusYAt);
  const bool startChanged = current.m_startAngle != snapshot.m_startAngle;
  const bool endChanged = current.m_endAngle != snapshot.m_endAngle;
  if (startChanged) shared::PutU16LE(r + kArcEndAt, RecordAngleOf(current.m_startAngle));
  if (endChanged) shared::PutU16LE(r + kArcStartAt, RecordAngleOf(current.m_endAngle));
  // Keeps the end at or above the start: a start of 17280 with an end of 5760 stores 28800. It
  // must run after both angles are written, since either may have changed.
  if ((startChanged || endChanged) && GetEndAngle() < GetStartAngle()) {
    shared::PutU16LE(r + kArcEndAt, static_cast<uint16_t>(GetEndAngle() + shared::kFullTurn));
  }
  if (current.m_slantAngle != snapshot.m_slantAngle) {
    shared::PutU16LE(r + kSlantAt,
                     static_cast<uint16_t>(WrapAngle(DegreesToAngle(current.m_slantAngle))));
  }
  return true;
}

bool CEllipseFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                               const FDMRECT* area, int16_t mode) {
  if (!area) return false;
  FigureSplitter splitter(Store());
  // The splitter collects the pieces first and commits them only if the split succeeded. Either
  // composite may be left out, in which case a null record is passed for its side.
  return splitter.SplitEllipse(GetRecord(), *area, mode) &&
         splitter.CommitLists(inside ? inside->GetRecord() : nullptr,
                              outside ? outside->GetRecord() : nullptr);
}

// Anchors come first in the record, followed by two handles per segment. A curve of 3 anchors and
// 4 handles closed as a pie gains the centre and the repeated first anchor, giving 5 anchors and 8
// handles; as a chord it ends with 4 and 6.
bool CEllipseFigure::MakeClosedArcOutline(const uint8_t* arcBezier, uint8_t* out) const {
  if (!arcBezier || !out || RecordKindOf(arcBezier) != shared::FigureKind::Bezier) return false;
  constexpr uint16_t kChordBit = 0x0200;
  constexpr int kSegmentBytes = 2 * kRecordPointBytes;
  const int count = shared::ReadU16LE(arcBezier + kCountAt);
  if (count < 2) return false;
  std::vector<FDMPOINT> anchors;
  std::vector<FDMPOINT> handles;
  for (int i = 0; i < count; ++i)
    anchors.push_back(ReadRecordPoint(arcBezier + kListPointsAt + kRecordPointBytes * i));
  const uint8_t* controls = arcBezier + kListPointsAt + kRecordPointBytes * count;
  for (int i = 0; i < 2 * (count - 1); ++i)
    handles.push_back(ReadRecordPoint(controls + kRecordPointBytes * i));
  // The closing sides are straight: their handles lie on their anchors.
  if (!(shared::ReadU16LE(GetRecord() + kStyleAt) & kChordBit)) anchors.push_back(GetCentre());
  anchors.push_back(anchors.front());
  // Handles are stored as offsets from their anchors, so the zero points added here make the new
  // sides straight.
  handles.resize(2 * (anchors.size() - 1), FDMPOINT{});
  const size_t n = anchors.size();
  const size_t length = kListPointsAt + kRecordPointBytes * n + kSegmentBytes * (n - 1);
  const uint8_t* pattern = FigureRecordTool::GetLineStyleData(const_cast<uint8_t*>(arcBezier));
  // The user line style follows the geometry and must be counted in. Testing before the first
  // write leaves out untouched on refusal.
  if (length + (pattern ? kUserLineStyleBytes : 0) > kSimpleRecordCapacity) return false;
  std::memcpy(out, arcBezier, kAttributeHeadBytes);
  shared::PutU16LE(out + kAttachedOffsetAt, 0);
  uint16_t style = shared::ReadU16LE(out + kStyleAt) & ~kStyleVertexArray;
  shared::PutU16LE(out + kStyleAt, static_cast<uint16_t>(style | kBezierClosed));
  shared::PutU16LE(out + kCountAt, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i)
    PutRecordPoint(out + kListPointsAt + kRecordPointBytes * i, anchors[i]);
  uint8_t* outControls = out + kListPointsAt + kRecordPointBytes * n;
  for (size_t i = 0; i < handles.size(); ++i)
    PutRecordPoint(outControls + kRecordPointBytes * i, handles[i]);
  shared::PutU16LE(out + kLengthAt, static_cast<uint16_t>(length));
  if (pattern) {
    // The offset is worked out from out itself, so count, points and plain length have to be in
    // place before this; the length is raised afterwards to take in the style.
    std::memmove(out + UserLineStyleOffset(out), pattern, kUserLineStyleBytes);
    shared::PutU16LE(out + kLengthAt, static_cast<uint16_t>(length + kUserLineStyleBytes));
  }
  return true;
}
