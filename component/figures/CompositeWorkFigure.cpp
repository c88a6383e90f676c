/*
 * Builds arrowheads for a line, arc, polyline or curve held as the first child of a composite, and
 * later finds or removes them by geometry alone, since the code keeps no tag that marks a child as
 * a head. SetArrowStyle and the end type must be set first. AddHeadsToLine then derives tip and
 * direction for both ends of a line, while AddHeadAtPoint does so for one chosen point, and both
 * hand over to BuildHeads. That method fills the scratch records, appends them as children and
 * marks the composite. SetHeadsOfArrowLine chains removal and rebuilding. The recognition tests
 * mirror the point orders the builders write, so the two sides must change together.
 */
#include "figures/CompositeWorkFigure.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "geometry/AngleGeometry.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

IMPLEMENT_DYNAMIC(CCompositeWorkFigure, CCompositeFigure)

namespace {

using namespace figures;

constexpr uint8_t kHeadPlane = 255;
constexpr uint16_t kPolylineKindWord =
    kNewKindBits | static_cast<uint16_t>(shared::FigureKind::Polyline);
constexpr uint16_t kEllipseKindWord =
    kNewKindBits | static_cast<uint16_t>(shared::FigureKind::Circle);
constexpr uint16_t kClosedPolyline = 0x0800;  // bits 10-11 = 2
constexpr uint16_t kClosureBits = 0x0C00;
constexpr int kOpenHeadPoints = 3;
constexpr int kClosedHeadPoints = 5;
constexpr uint16_t kDotRecordBytes = 34;
constexpr int kRadiusXAt = 24;
constexpr int kRadiusYAt = 26;
constexpr uint16_t kDisplayBits = 0x0300;  // bits 8-9 of word 0
constexpr int kSingleChild = 1;
constexpr int kForceAppend = 1;
// The part of a line record heads are built from: head, attributes, points.
constexpr int kLineHeadBytes = 32;

// Sines and cosines are fixed-point numbers with 14 fraction bits, so 16384 stands for 1.0.
constexpr int kFixedShift = 14;
constexpr double kUnitsPerMm = 40.0;
// The first head angle is the full opening, so one degree of it gives 32 units of half angle: an
// opening of 60 degrees becomes 1920, which is 30 degrees.
constexpr double kHalfAngleUnitsPerDegree = 32.0;
constexpr double kAngleUnitsPerDegree = 64.0;
constexpr int kDotRadiusPerSize = 2;

// Valid head angles: 5 to 90 degrees of half opening; the notch or bar 1
// to 179 degrees (open heads) or 10 to 150 degrees (closed heads).
constexpr int32_t kMinHalfAngle = 320;
constexpr int32_t kMaxHalfAngle = 5760;
constexpr int32_t kMinBarAngle = 64;
constexpr int32_t kMaxBarAngle = 11456;
constexpr int32_t kMinNotchAngle = 640;
constexpr int32_t kMaxNotchAngle = 9600;

// Recognition tolerances.
constexpr int32_t kArmLengthTolerance = 4;
// The bounds are 179 and 181 degrees in 1/64 degree units, one degree either side of a half turn
// (11520).
constexpr int32_t kStraightLow = 11456;
constexpr int32_t kStraightHigh = 11584;
constexpr int32_t kDirectionTolerance = 64;
constexpr int32_t kShortArmWidening = 128;
constexpr int32_t kShortArm = 40;
constexpr int32_t kMaxDotRadius = 200;

constexpr uint8_t kFillNewFlagBit = 0x08;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint8_t kFilledWithLineColour = 0;
constexpr uint8_t kFilledWhite = 1;

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

int32_t Cos(int32_t angle) { return FdmCos(FdmNormalizeAngle(angle)); }
int32_t Sin(int32_t angle) { return FdmSin(FdmNormalizeAngle(angle)); }
// The product is formed in 64 bits so that a long arm cannot overflow before the shift. A length
// of 100 with 8192 (0.5) gives 50; negative products round downwards, not towards zero.
int32_t Scale(int32_t length, int32_t fixed) {
  return static_cast<int32_t>((static_cast<int64_t>(length) * fixed) >> kFixedShift);
}

FDMPOINT ArmEnd(FDMPOINT tip, int32_t size, int32_t angle) {
  return {tip.x + Scale(size, Cos(angle)), tip.y + Scale(size, Sin(angle))};
}

bool SamePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

int32_t AngleOf(FDMPOINT from, FDMPOINT to) { return FdmVectorAngle(&from, &to); }

// The smaller way round between two directions.
int32_t AngleDifference(int32_t a, int32_t b) {
  // The raw difference can run the long way round. For 350 and 10 degrees it is 21760, and the
  // full turn less that is 1280, or 20 degrees.
  int32_t d = FdmNormalizeAngle(a - b);
  return std::min(d, shared::kFullTurn - d);
}

// Gives the line that halves the angle between two directions. The result may point along the
// bisector or exactly opposite to it, as with 30 and 200 degrees, which give 295 and not 115. The
// caller therefore has to accept a half turn of difference.
int32_t BisectAngles(int32_t h, int32_t k) {
  if (h == k) return h;
  int32_t lo = std::min(h, k), hi = std::max(h, k);
  // One direction lies in the second quarter and the other in the fourth, with the short way
  // passing through zero. For 100 and 300 degrees the plain mean would be 200; taking off a full
  // turn first gives 20.
  if (lo >= shared::kQuarterTurn && lo < shared::kHalfTurn &&
      (hi < shared::kQuarterTurn || hi > shared::kThreeQuarterTurn - 1) &&
      lo + hi > shared::kFullTurn - 1) {
    return (lo + hi - shared::kFullTurn) / 2;
  }
  // Adding a full turn before halving moves the mean to the other side of the circle. For 10 and
  // 350 degrees it comes to exactly 360, which the wrap below brings back to 0.
  if (lo < shared::kQuarterTurn && hi >= shared::kHalfTurn) {
    int32_t mean = (lo + hi + shared::kFullTurn) / 2;
    bool far = hi >= shared::kThreeQuarterTurn && hi < shared::kFullTurn;
    if (mean >= shared::kFullTurn && (far || lo + hi > shared::kThreeQuarterTurn))
      mean -= shared::kFullTurn;
    return mean;
  }
  return (lo + hi) / 2;
}

// Writes the points in the order given. The list must be as long as the count passed to
// PrepareHeadRecord, which sized the record.
void PutPoints(uint8_t* record, std::initializer_list<FDMPOINT> points) {
  int i = 0;
  for (FDMPOINT p : points) PutRecordPoint(record + kListPointsAt + kRecordPointBytes * i++, p);
}

// Whether count points lie within the polyline's own record length: a
// stored record's count is not trusted beyond it.
bool PointsFitRecord(const uint8_t* polyline, int count) {
  return kListPointsAt + kRecordPointBytes * count <= shared::ReadU16LE(polyline + kLengthAt);
}

FDMPOINT PointAt(const uint8_t* polyline, int i) {
  return ReadRecordPoint(polyline + kListPointsAt + kRecordPointBytes * i);
}

// A fresh head polyline of count points with the line's weight and colour.
void PrepareHeadRecord(const uint8_t* line, uint8_t* record, int count, uint16_t style) {
  uint16_t length = static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * count);
  // The scratch records are reused between calls, so old bytes are cleared over the whole length
  // before the fields are set. The caller's buffer must hold that length.
  std::fill(record, record + length, uint8_t{0});
  record[kPlaneAt] = kHeadPlane;
  shared::PutU16LE(record + kKindWordAt, kPolylineKindWord);
  shared::PutU16LE(record + kLengthAt, length);
  shared::PutU16LE(record + kStyleAt, style);
  shared::PutU16LE(record + kWeightAt, shared::ReadU16LE(line + kWeightAt));
  shared::PutU32LE(record + kColourAt, shared::ReadU32LE(line + kColourAt));
  shared::PutU16LE(record + kCountAt, static_cast<uint16_t>(count));
}

bool IsLine(const uint8_t* record) { return RecordKindOf(record) == shared::FigureKind::Line; }

// Accepts only what the dot branch of BuildHeads produces: a full, unslanted circle centred
// exactly on the line's end. The radius limit of 200 corresponds to a dot size of 100.
bool IsDotAt(const uint8_t* ellipse, FDMPOINT at) {
  int16_t rx = shared::ReadI16LE(ellipse + kRadiusXAt),
          ry = shared::ReadI16LE(ellipse + kRadiusYAt);
  return shared::ReadU16LE(ellipse + kArcStartAt) == 0 &&
         shared::ReadU16LE(ellipse + kArcEndAt) == shared::kFullTurn &&
         shared::ReadU16LE(ellipse + kSlantAt) == 0 && rx == ry && rx <= kMaxDotRadius &&
         SamePoint(ReadRecordPoint(ellipse + kPointXAt), at);
}

bool IsPolylineHeadAt(const uint8_t* polyline, const CCompositeWorkFigure::HeadData& head) {
  uint16_t count = shared::ReadU16LE(polyline + kCountAt);
  // Five points count as a head only when the style bits say closed; three points are taken as an
  // open head whatever the style.
  bool closed = count == kClosedHeadPoints &&
                (shared::ReadU16LE(polyline + kStyleAt) & kClosureBits) == kClosedPolyline;
  if ((count != kOpenHeadPoints && !closed) || !PointsFitRecord(polyline, count)) return false;
  const FDMPOINT e = head.point;
  const int32_t d = head.direction;
  FDMPOINT tip, arm1, arm2;
  // The indexes follow the builders' orders: a closed head is tip, arm, notch, arm, tip, and an
  // open one is arm, tip, arm.
  if (closed) {
    tip = PointAt(polyline, 0);
    arm1 = PointAt(polyline, 1);
    arm2 = PointAt(polyline, 3);
  } else {
    tip = PointAt(polyline, 1);
    arm1 = PointAt(polyline, 0);
    arm2 = PointAt(polyline, 2);
    // One arm only: the tip doubled.
    if (SamePoint(tip, e) && (SamePoint(arm1, tip) || SamePoint(arm2, tip))) return true;
  }
  int32_t h = AngleOf(tip, arm1), k = AngleOf(tip, arm2);
  // A closed head with one arm has its notch doubled, so one of the two supposed arms is really
  // the notch. The arm lengths then differ and the general test would fail, but the notch lies on
  // the line's axis, so its direction is compared with that axis, either way round.
  if (closed && SamePoint(tip, e)) {
    FDMPOINT notch = PointAt(polyline, 2);
    auto along = [&](int32_t a) {
      return AngleDifference(d, a) <= kDirectionTolerance ||
             AngleDifference(d, a + shared::kHalfTurn) <= kDirectionTolerance;
    };
    if ((SamePoint(arm1, notch) && along(h)) || (SamePoint(notch, arm2) && along(k))) return true;
  }
  int32_t l1 = FdmVectorLength(arm1.x - tip.x, arm1.y - tip.y);
  int32_t l2 = FdmVectorLength(arm2.x - tip.x, arm2.y - tip.y);
  // Both arms are built with the same length, and rounding to whole units may make them differ
  // slightly, so a difference of up to 3 units passes. The tip must match exactly.
  if (std::abs(l1 - l2) >= kArmLengthTolerance || !SamePoint(tip, e)) return false;
  int32_t spread = AngleDifference(h, k);
  // Arms that form a straight bar may stand at any angle to the line, because BuildOpenHead turns
  // the bar by the second angle. Their bisector says nothing about the line, so position and
  // straightness are enough.
  if (!closed && spread > kStraightLow && spread < kStraightHigh) return true;
  // On arms shorter than 40 units, rounding by a single unit turns the direction by more than a
  // degree, so the tolerance grows from 1 to 3 degrees.
  int32_t tolerance = kDirectionTolerance + (l1 < kShortArm ? kShortArmWidening : 0);
  int32_t off = AngleDifference(BisectAngles(h, k), d);
  // The second range accepts a bisector pointing the opposite way: 179 to 181 degrees off for
  // normal arms, 177 to 183 for short ones.
  return off <= tolerance || (off >= kStraightLow - tolerance + kDirectionTolerance &&
                              off <= kStraightHigh + tolerance - kDirectionTolerance);
}

// The tangent of a polyline at q: the direction of its side nearest to q.
int32_t PolylineDirectionNear(const uint8_t* polyline, FDMPOINT q) {
  const int count = shared::ReadU16LE(polyline + kCountAt);
  // A result of -1 means no direction. Real directions are not negative, so AddHeadAtPoint can
  // tell the two apart.
  if (count < 2 || !PointsFitRecord(polyline, count)) return -1;
  std::vector<FDMPOINT> points(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) points[static_cast<size_t>(i)] = PointAt(polyline, i);
  FDMPOINT a{}, b{};
  if (NearestSegment(q, &a, &b, count, points.data()) < 0) return -1;
  return AngleOf(a, b);
}

}  // namespace

// Works in the ellipse's own axes, takes the tangent there and adds the slant back at the end. For
// a circle of radius 100 without slant and a point 100 to the right of the centre, the tangent is
// (0, 4095), a quarter turn.
int32_t CCompositeWorkFigure::ArcTangentDirection(const uint8_t* ellipse, FDMPOINT q) {
  const FDMPOINT centre = ReadRecordPoint(ellipse + kPointXAt);
  const double rx = shared::ReadU16LE(ellipse + kRadiusXAt);
  const double ry = shared::ReadU16LE(ellipse + kRadiusYAt);
  const int32_t slant = shared::ReadU16LE(ellipse + kSlantAt);
  // The point in the ellipse's own axes (the slant turned back).
  DPoint u{};
  RotateVectorFixed(DPoint{double(q.x) - centre.x, double(q.y) - centre.y},
                    FdmNormalizeAngle(shared::kFullTurn - slant), &u);
  u = {std::trunc(u.x), std::trunc(u.y)};
  // The tangent of x = rx cos t, y = ry sin t is (-rx² y, ry² x).
  const double f = rx * rx * u.y, g = ry * ry * u.x;
  // The larger component is scaled to 4095, so the products of squared radii fit the integer
  // vector while the ratio, which alone fixes the angle, keeps its precision. Both components are
  // zero at the centre, and the 1 avoids a division by zero there.
  double h = std::max(std::abs(f), std::abs(g));
  if (h == 0) h = 1;
  constexpr double kTangentScale = 4095;
  const FDMPOINT origin{0, 0};
  const FDMPOINT tangent{static_cast<int32_t>(std::trunc(-f * kTangentScale / h)),
                         static_cast<int32_t>(std::trunc(g * kTangentScale / h))};
  return FdmNormalizeAngle(AngleOf(origin, tangent) + slant);
}

CCompositeWorkFigure::CCompositeWorkFigure() = default;
CCompositeWorkFigure::~CCompositeWorkFigure() = default;

// Needed before heads are built: until it runs, the style is an open head with both angles 0,
// which BuildOpenHead refuses.
void CCompositeWorkFigure::SetArrowStyle(const CArrowStyle& style) {
  headStyle_ = static_cast<int16_t>(style.m_headStyle - 1);
  headLength_ = style.m_headLength;
  headAngle1_ = style.m_headAngle1;
  headAngle2_ = style.m_headAngle2;
  dotSize_ = style.m_dotSize;
  headSide_ = static_cast<int16_t>(style.m_headSide - 1);
}

// Lengths become units of 1/40 mm, so 3 mm gives 120. The first angle is halved on the way and the
// second is not.
CCompositeWorkFigure::Scaled CCompositeWorkFigure::ScaledValues() const {
  return {Round(headLength_ * kUnitsPerMm), Round(headAngle1_ * kHalfAngleUnitsPerDegree),
          Round(headAngle2_ * kAngleUnitsPerDegree)};
}

CCompositeWorkFigure::HeadData CCompositeWorkFigure::HeadAtSecondPoint(const uint8_t* line) {
  FDMPOINT p1 = ReadRecordPoint(line + kLineFirstAt), p2 = ReadRecordPoint(line + kLineSecondAt);
  return {static_cast<uint16_t>(AngleOf(p2, p1)), p2};
}

// The line leaves its first point in the opposite direction. For a line from (0, 0) to (100, 0)
// the second point has direction 11520 and the first has (11520 + 11520) % 23040 = 0.
CCompositeWorkFigure::HeadData CCompositeWorkFigure::HeadAtFirstPoint(const uint8_t* line) {
  HeadData second = HeadAtSecondPoint(line);
  return {static_cast<uint16_t>((second.direction + shared::kHalfTurn) % shared::kFullTurn),
          ReadRecordPoint(line + kLineFirstAt)};
}

bool CCompositeWorkFigure::BuildOpenHead(const uint8_t* line, const HeadData& head,
                                         uint8_t* record) const {
  auto [s, b, c] = ScaledValues();
  // The range check comes before the record is touched, so a refused head leaves the scratch bytes
  // as they were.
  if (b < kMinHalfAngle || b > kMaxHalfAngle || c < kMinBarAngle || c > kMaxBarAngle) return false;
  PrepareHeadRecord(line, record, kOpenHeadPoints, 0);
  FDMPOINT tip = head.point;
  int32_t d = head.direction;
  FDMPOINT arm1, arm2;
  // A half opening of 90 degrees would always give a bar square to the line. Here the second angle
  // sets the slope of the bar instead, and the two arms lie a half turn apart.
  if (b == kMaxHalfAngle) {
    // Keeps the difference below from going negative: with d = 0 and c = 5760 the first arm points
    // to 17280.
    if (d < c) d += shared::kFullTurn;
    arm1 = ArmEnd(tip, s, d - c);
    arm2 = ArmEnd(tip, s, d - c + shared::kHalfTurn);
  } else {
    if (d < b) d += shared::kFullTurn;
    arm1 = ArmEnd(tip, s, d - b);
    arm2 = ArmEnd(tip, s, d + b);
  }
  // A head with one arm keeps its three points by doubling the tip, and IsPolylineHeadAt looks for
  // just that pattern.
  switch (headSide_) {
    case kFirstArmOnly:
      PutPoints(record, {arm1, tip, tip});
      break;
    case kSecondArmOnly:
      PutPoints(record, {tip, tip, arm2});
      break;
    default:
      PutPoints(record, {arm1, tip, arm2});
      break;
  }
  return true;
}

bool CCompositeWorkFigure::BuildClosedHead(const uint8_t* line, const HeadData& head,
                                           uint8_t* record) const {
  auto [s, b, c] = ScaledValues();
  // The notch angle must be larger than the half opening. With equal angles the notch would fall
  // on the tip, and with a smaller one it would land beyond it.
  if (b < kMinHalfAngle || b > kMaxHalfAngle || c < kMinNotchAngle || c > kMaxNotchAngle ||
      b >= c) {
    return false;
  }
  PrepareHeadRecord(line, record, kClosedHeadPoints, kClosedPolyline);
  FDMPOINT tip = head.point;
  int32_t d = head.direction;
  // The unraised direction is kept, because the tests for horizontal and vertical lines below
  // compare it with exact quarter turns.
  const int32_t axis = d;
  if (d < b) d += shared::kFullTurn;
  FDMPOINT arm1 = ArmEnd(tip, s, d - b), arm2 = ArmEnd(tip, s, d + b);
  FDMPOINT notch;
  // With a notch angle of 90 degrees the back of the head is straight. On a horizontal line the
  // notch takes the x of the second arm, computed by the same rounding, so the back edge shows no
  // kink; the vertical case does the same with y.
  if (c == shared::kQuarterTurn &&
      (axis == 0 || axis == shared::kHalfTurn || axis == shared::kFullTurn)) {
    notch = {tip.x + Scale(s, Cos(d + b)), tip.y};
  } else if (c == shared::kQuarterTurn &&
             (axis == shared::kQuarterTurn || axis == shared::kThreeQuarterTurn)) {
    notch = {tip.x, tip.y + Scale(s, Sin(d + b))};
  } else {
    // The law of sines gives the distance from tip to notch as s * sin(g - a) / sin(g). With s =
    // 120, a = 30 and g = 90 degrees it is 103 after truncation; with g = 120 it is 138, behind
    // the arms. The limits on c keep sin(g) away from zero.
    double a = headAngle1_ * std::numbers::pi / 180.0 / 2.0;
    double g = headAngle2_ * std::numbers::pi / 180.0;
    auto e = static_cast<int32_t>((std::sin(g) * std::cos(a) - std::sin(a) * std::cos(g)) * s /
                                  std::sin(g));
    notch = {tip.x + Scale(e, Cos(axis)), tip.y + Scale(e, Sin(axis))};
  }
  // A head with one arm repeats the notch in place of the missing arm, so the record still has
  // five points and the closing tip stays last.
  switch (headSide_) {
    case kFirstArmOnly:
      PutPoints(record, {tip, arm1, notch, notch, tip});
      break;
    case kSecondArmOnly:
      PutPoints(record, {tip, notch, notch, arm2, tip});
      break;
    default:
      PutPoints(record, {tip, arm1, notch, arm2, tip});
      break;
  }
  return true;
}

void CCompositeWorkFigure::MarkArrowLine() {
  uint8_t* r = GetRecord();
  shared::PutU16LE(r, static_cast<uint16_t>(shared::ReadU16LE(r) & ~kDisplayBits));
  r[kCompositeSubtypeAt] = kUnitGroup;
}

bool CCompositeWorkFigure::AppendHead(const uint8_t* record) {
  if (!AddChild(record, kForceAppend, 0, 1)) return false;
  GetRecord()[kCompositeSubtypeAt] = kUnitGroup;
  return true;
}

// Wraps a closed outline in a fill and appends that as the child. The line's colour goes into the
// fill colour in both cases; a white head differs in its second colour, pattern index and flag.
bool CCompositeWorkFigure::AppendFilled(const uint8_t* line, const uint8_t* outline, bool white) {
  CFillFigure fill;
  fill.SetDocument(Document());
  fill.InitFillRecord();
  if (!fill.SetOutline(outline)) return false;
  uint8_t* f = fill.GetRecord();
  shared::PutU32LE(f + kFillColourAt, shared::ReadU32LE(line + kColourAt));
  shared::PutU32LE(f + kFillSecondColourAt, white ? kWhite : 0);
  f[kFillFlagsAt] = static_cast<uint8_t>(white ? (f[kFillFlagsAt] & ~kFillNewFlagBit)
                                               : (f[kFillFlagsAt] | kFillNewFlagBit));
  f[kFillPatternIndexAt] = white ? kFilledWhite : kFilledWithLineColour;
  return AddChild(f, kForceAppend, 0, 1);
}

int CCompositeWorkFigure::AddHeadsToLine(const uint8_t* line) {
  second_ = HeadAtSecondPoint(line);
  first_ = HeadAtFirstPoint(line);
  return BuildHeads(line);
}

// Overwrites the stored end type and the data of that end, so one head is built even if the object
// was set to both ends.
int CCompositeWorkFigure::AddHeadAtPoint(FDMPOINT point, FDMPOINT from, FDMPOINT to, int otherEnd,
                                         int usePoints) {
  if (GetRecord()[kCompositeSubtypeAt] != kUnitGroup || ChildCount() < 1) return 0;
  const uint8_t* path = GetChild(0);
  // When the path is itself filled, the outline inside the fill gives the direction, weight and
  // colour. Only the first outline is used.
  if (RecordKindOf(path) == shared::FigureKind::Fill) {
    if (shared::ReadU16LE(path + kFillOutlineCountAt) < 1) return 0;
    path = FillOutlineAt(path, 0);
    if (!path) return 0;
  }
  int32_t direction = -1;
  switch (RecordKindOf(path)) {
    case shared::FigureKind::Line:
      direction =
          AngleOf(ReadRecordPoint(path + kLineFirstAt), ReadRecordPoint(path + kLineSecondAt));
      break;
    case shared::FigureKind::Circle:
      direction = ArcTangentDirection(path, point);
      break;
    case shared::FigureKind::Polyline:
      direction = usePoints ? AngleOf(from, to) : PolylineDirectionNear(path, point);
      break;
    case shared::FigureKind::Bezier:
      direction = AngleOf(from, to);
      break;
    default:
      break;
  }
  if (direction < 0) return 0;
  if (otherEnd) {
    endType_ = kHeadAtFirst;
    first_ = {static_cast<uint16_t>((direction + shared::kHalfTurn) % shared::kFullTurn), point};
  } else {
    endType_ = kHeadAtSecond;
    second_ = {static_cast<uint16_t>(direction), point};
  }
  return BuildHeads(path);
}

// Expects first_ and second_ to be set for each end the end type names. Source supplies colour and
// weight only; position and direction come from those two members.
int CCompositeWorkFigure::BuildHeads(const uint8_t* source) {
  const bool atSecond = endType_ == kHeadAtSecond || endType_ == kHeadsAtBoth;
  const bool atFirst = endType_ == kHeadAtFirst || endType_ == kHeadsAtBoth;
  bool ok = true;
  switch (headStyle_) {
    case kOpenHead:
    case kClosedHead: {
      auto build = headStyle_ == kOpenHead ? &CCompositeWorkFigure::BuildOpenHead
                                           : &CCompositeWorkFigure::BuildClosedHead;
      // Both heads are built before either is appended, so angles out of range return 0 with the
      // composite unchanged.
      if (atSecond && !(this->*build)(source, second_, scratch1_.data())) return 0;
      if (atFirst && !(this->*build)(source, first_, scratch2_.data())) return 0;
      if (atSecond) ok = AppendHead(scratch1_.data());
      if (atFirst && ok) ok = AppendHead(scratch2_.data());
      break;
    }
    case kFilledHead:
    case kWhiteHead:
      if ((atSecond && !BuildClosedHead(source, second_, scratch1_.data())) ||
          (atFirst && !BuildClosedHead(source, first_, scratch2_.data()))) {
        return 0;
      }
      if (atSecond) ok = AppendFilled(source, scratch1_.data(), headStyle_ == kWhiteHead);
      if (atFirst && ok) ok = AppendFilled(source, scratch2_.data(), headStyle_ == kWhiteHead);
      break;
    // The zeroed buffer leaves arc start and slant at 0, which IsDotAt requires. The radius is
    // twice the dot size, so size 5 gives 10, and the same record serves both ends with only its
    // centre changed.
    case kDotHead: {
      uint8_t dot[kDotRecordBytes] = {};
      dot[kPlaneAt] = kHeadPlane;
      shared::PutU16LE(dot + kKindWordAt, kEllipseKindWord);
      shared::PutU16LE(dot + kLengthAt, kDotRecordBytes);
      shared::PutU32LE(dot + kColourAt, shared::ReadU32LE(source + kColourAt));
      int16_t radius = static_cast<int16_t>(kDotRadiusPerSize * dotSize_);
      shared::PutI16LE(dot + kRadiusXAt, radius);
      shared::PutI16LE(dot + kRadiusYAt, radius);
      shared::PutU16LE(dot + kArcEndAt, shared::kFullTurn);
      if (atSecond) {
        PutRecordPoint(dot + kPointXAt, second_.point);
        ok = AppendFilled(source, dot, false);
      }
      if (atFirst && ok) {
        PutRecordPoint(dot + kPointXAt, first_.point);
        ok = AppendFilled(source, dot, false);
      }
      break;
    }
    default:
      break;
  }
  if (!ok) return 0;
  // Reached also when the end type names no end: nothing is appended, yet the composite is marked
  // and the result is 1.
  MarkArrowLine();
  return 1;
}

bool CCompositeWorkFigure::LineFirst() {
  uint8_t* r = GetRecord();
  int16_t count = ChildCount();
  if (count < 1 || !IsLine(GetChild(0))) return false;
  // A composite holding nothing but a line is accepted although it has not been marked yet, so
  // heads can be put on a plain line.
  return r[kCompositeSubtypeAt] == kUnitGroup || count == kSingleChild;
}

// Bare polylines cover the open and the unfilled closed heads. A circle counts only as the single
// outline of a fill, the form in which BuildHeads appends dots.
bool CCompositeWorkFigure::IsHeadAt(const uint8_t* record, const HeadData& head) {
  switch (RecordKindOf(record)) {
    case shared::FigureKind::Polyline:
      return IsPolylineHeadAt(record, head);
    case shared::FigureKind::Fill: {
      if (shared::ReadU16LE(record + kFillOutlineCountAt) != 1) return false;
      const uint8_t* outline = FillOutlineAt(record, 0);
      if (!outline) return false;
      switch (RecordKindOf(outline)) {
        case shared::FigureKind::Polyline:
          return IsPolylineHeadAt(outline, head);
        case shared::FigureKind::Circle:
          return IsDotAt(outline, head.point);
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

int CCompositeWorkFigure::RemoveHeads() {
  if (ChildCount() < 1 || !IsLine(GetChild(0))) return 0;
  const uint8_t* line = GetChild(0);
  // The data of both ends is copied out before the loop, so removing children does not affect the
  // comparison.
  HeadData second = HeadAtSecondPoint(line), first = HeadAtFirstPoint(line);
  int found = 0;
  // Runs from the last child down, so a removal does not shift children still to be tested. It
  // stops at 1 because child 0 is the line itself.
  for (int16_t i = static_cast<int16_t>(ChildCount() - 1); i >= 1; --i) {
    const uint8_t* child = GetChild(i);
    if (IsHeadAt(child, second)) {
      RemoveChild(i);
      found |= 1;
    } else if (IsHeadAt(child, first)) {
      RemoveChild(i);
      found |= 2;
    }
  }
  // Adding 1 turns the bits 1, 2 and 3 into the end types 2, 3 and 4, so SetHeadsOfArrowLine can
  // use the result directly.
  return found ? found + 1 : 0;
}

// Makes the same test as RemoveHeads without changing anything, but returns the raw bits and
// insists on the subtype, so a lone unmarked line gives kNotAnArrowLine.
uint16_t CCompositeWorkFigure::FindHeadEnds() {
  if (GetRecord()[kCompositeSubtypeAt] != kUnitGroup || ChildCount() < 1 || !IsLine(GetChild(0))) {
    return kNotAnArrowLine;
  }
  const uint8_t* line = GetChild(0);
  HeadData second = HeadAtSecondPoint(line), first = HeadAtFirstPoint(line);
  uint16_t ends = 0;
  for (int16_t i = 1; i < ChildCount(); ++i) {
    if (IsHeadAt(GetChild(i), second))
      ends |= 1;
    else if (IsHeadAt(GetChild(i), first))
      ends |= 2;
  }
  return ends;
}

int CCompositeWorkFigure::SetHeadsOfArrowLine(int16_t endType) {
  if (!LineFirst()) return 0;
  // Removal comes first because its result supplies the ends for kKeepEnds, and because new heads
  // would otherwise be added beside the old ones. If none were found, kKeepEnds becomes kNoHead
  // and the call ends with 1.
  int found = RemoveHeads();
  endType_ = endType == kKeepEnds ? static_cast<int16_t>(found) : endType;
  if (endType_ == kNoHead || endType_ == kNoHeadToo) return 1;
  uint8_t line[kLineHeadBytes] = {};
  // The line is copied out because the composite it lives in changes as heads are appended, while
  // BuildHeads still reads the colour from its source for the second filled head.
  std::copy_n(GetChild(0), kLineHeadBytes, line);
  return AddHeadsToLine(line);
}
