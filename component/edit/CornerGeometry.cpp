/*
 * Works out where a chamfer or rounding of a given size meets the two sides of a corner, and
 * builds the arc record and the Bezier handles of a rounding. Directions are whole units, 23040 to
 * the turn, measured from the corner point to the far ends of its sides and converted to radians
 * for the trigonometry. RoundingPoints gives the centre and tangent points on which MakeArc and
 * ArcControlPoints build. Both point calculations go through CheckSides, which raises an error for
 * a size the sides cannot take, except in a preview.
 */
#include "edit/CornerGeometry.h"

#include <algorithm>
#include <cmath>

#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/LineGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"

namespace corner {

namespace {

constexpr int kSevenths = 7;
constexpr uint16_t kArcStyleKeptBits = 0x00FF;
constexpr int kArcRadiusXAt = 24;
constexpr int kArcRadiusYAt = 26;
constexpr int kArcRecordBytes = 34;

int32_t Seventh(int32_t from, int32_t to) { return (to + (kSevenths - 1) * from) / kSevenths; }

int Direction(FDMPOINT from, FDMPOINT to) { return FigureRecordTool::GetAngle(from, to); }

// Turns a direction by delta (either sign) into 0..23039.
int Turn(int direction, int delta) {
  // The remainder of a negative sum is negative, so a full turn is added and reduced again: 1000
  // turned by -3000 gives -2000, then 21040.
  return ((direction + delta) % shared::kFullTurn + shared::kFullTurn) % shared::kFullTurn;
}

// The direction halfway between the two sides, the smaller way round.
int Bisector(const Corner& c) {
  const int d1 = Direction(c.point, c.side1);
  const int d2 = Direction(c.point, c.side2);
  // With sides at 0 and 17280 the way from the first is 17280, over half a turn, so half of the
  // remaining 5760 is added to the second side: 20160.
  const int from1 = Turn(d2, -d1);
  return from1 <= shared::kHalfTurn ? Turn(d1, from1 / 2)
                                    : Turn(d2, (shared::kFullTurn - from1) / 2);
}

FDMPOINT Along(FDMPOINT from, int direction, double distance) {
  FDMPOINT offset{};
  FigureRecordTool::RotatePoint({static_cast<int32_t>(std::trunc(distance)), 0}, direction,
                                &offset);
  return {from.x + offset.x, from.y + offset.y};
}

}  // namespace

int32_t UsableSide(FDMPOINT corner, FDMPOINT farEnd) {
  const FDMPOINT seventh{Seventh(corner.x, farEnd.x), Seventh(corner.y, farEnd.y)};
  // A side from 0 to 700 has its seventh point at 100 and 600 usable. On a tiny side integer
  // division can land on the far end (from 1 to 0 gives 6 / 7 = 0), leaving nothing.
  if (seventh.x == farEnd.x && seventh.y == farEnd.y) return 0;
  return FigureRecordTool::Distance(seventh, farEnd);
}

void CheckSides(const Corner& c, double size, bool preview) {
  if (preview) return;
  if (size > UsableSide(c.point, c.side1) || size > UsableSide(c.point, c.side2)) {
    ThrowDocumentError(kSizeTooLargeError);
  }
}

int CornerAngle(const Corner& c) {
  return FigureRecordTool::AngleSpan(Direction(c.point, c.side1), Direction(c.point, c.side2));
}

double HalfAngle(const Corner& c) { return FigureRecordTool::AngleToRadians(CornerAngle(c)) / 2; }

std::optional<std::pair<FDMPOINT, FDMPOINT>> ChamferPoints(const Corner& c, int32_t size,
                                                           bool preview) {
  CheckSides(c, size, preview);
  auto pointOn = [&](FDMPOINT far) -> std::optional<FDMPOINT> {
    const double a = FigureRecordTool::AngleToRadians(Direction(c.point, far));
    double f = 0;
    // The size becomes a fraction of the side, taken from x unless the side is vertical, where
    // dividing by the x difference would fail. For a side to (300, 400) and size 100 the fraction
    // is about 0.2, the point about (60, 80).
    if (far.x != c.point.x) {
      f = std::abs(size * std::cos(a) / (static_cast<double>(far.x) - c.point.x));
    } else if (far.y != c.point.y) {
      f = std::abs(size * std::sin(a) / (static_cast<double>(far.y) - c.point.y));
    } else {
      return std::nullopt;
    }
    return FDMPOINT{static_cast<int32_t>(c.point.x + f * (static_cast<double>(far.x) - c.point.x)),
                    static_cast<int32_t>(c.point.y + f * (static_cast<double>(far.y) - c.point.y))};
  };
  const auto first = pointOn(c.side1);
  const auto second = pointOn(c.side2);
  if (!first || !second) return std::nullopt;
  return std::make_pair(*first, *second);
}

std::optional<Rounding> RoundingPoints(const Corner& c, int32_t radius, bool preview) {
  const double h = HalfAngle(c);
  // Sides that coincide or form a straight line have no rounding circle. These refusals come
  // before the size check, so they return nothing instead of raising.
  if (h <= 0 || std::sin(h) <= 0 || std::tan(h) <= 0 || h >= M_PI / 2) return std::nullopt;
  if (c.side1.x == c.point.x && c.side1.y == c.point.y) return std::nullopt;
  if (c.side2.x == c.point.x && c.side2.y == c.point.y) return std::nullopt;
  // The tangent points lie radius / tan(h) from the corner and the centre radius / sin(h). For a
  // right angle and radius 100 that is 100 and about 141.
  CheckSides(c, radius / std::tan(h), preview);
  Rounding r;
  r.radius = radius;
  r.centre = Along(c.point, Bisector(c), radius / std::sin(h));
  if (!ProjectPointOnLine(c.point, c.side1, r.centre, &r.tangent1) ||
      !ProjectPointOnLine(c.point, c.side2, r.centre, &r.tangent2)) {
    return std::nullopt;
  }
  return r;
}

std::vector<uint8_t> MakeArc(const uint8_t* curveHead, const std::vector<uint8_t>& userStyle,
                             const Rounding& rounding) {
  std::vector<uint8_t> arc(kArcRecordBytes, 0);
  std::copy(curveHead, curveHead + figures::kAttributeHeadBytes, arc.begin());
  const uint16_t kindWord = shared::ReadU16LE(arc.data() + figures::kKindWordAt);
  shared::PutU16LE(arc.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Circle)));
  // Keeping only the low byte drops the curve's closure and uniform decoration bits from the arc's
  // style.
  const uint16_t style = shared::ReadU16LE(arc.data() + figures::kStyleAt) & kArcStyleKeptBits;
  shared::PutU16LE(
      arc.data() + figures::kStyleAt,
      userStyle.empty() ? static_cast<uint16_t>(style & ~figures::kStyleUserLine) : style);
  shared::PutU16LE(arc.data() + figures::kAttachedOffsetAt, 0);
  figures::PutRecordPoint(arc.data() + figures::kPointXAt, rounding.centre);
  shared::PutI16LE(arc.data() + kArcRadiusXAt, static_cast<int16_t>(rounding.radius));
  shared::PutI16LE(arc.data() + kArcRadiusYAt, static_cast<int16_t>(rounding.radius));
  int start = Direction(rounding.centre, rounding.tangent1);
  int end = Direction(rounding.centre, rounding.tangent2);
  // The arc is stored with its start below its end and spans at most half a turn. Directions 1000
  // and 22000 become 22000 to 24040, so the end may exceed a full turn.
  if (start > end) std::swap(start, end);
  if (end - start > shared::kHalfTurn) {
    std::swap(start, end);
    end += shared::kFullTurn;
  }
  shared::PutU16LE(arc.data() + figures::kArcStartAt, static_cast<uint16_t>(start));
  shared::PutU16LE(arc.data() + figures::kArcEndAt, static_cast<uint16_t>(end));
  arc.insert(arc.end(), userStyle.begin(), userStyle.end());
  shared::PutU16LE(arc.data() + figures::kLengthAt, static_cast<uint16_t>(arc.size()));
  return arc;
}

// The handle length, per unit of radius, that puts the midpoint of a cubic Bezier on the arc:
// about 0.552 for a quarter turn. The angle must lie strictly between 0 and half a turn, as the
// sine divides.
double ArcControlFactor(double a) {
  return (8 * std::cos(a / 2) - 4 * std::cos(a) - 4) / (3 * std::sin(a));
}

std::pair<FDMPOINT, FDMPOINT> ArcControlPoints(const Rounding& rounding, FDMPOINT corner) {
  const double a = FigureRecordTool::AngleToRadians(
      FigureRecordTool::AngleSpan(Direction(rounding.centre, rounding.tangent1),
                                  Direction(rounding.centre, rounding.tangent2)));
  const double reach = ArcControlFactor(a) * rounding.radius;
  auto toward = [&](FDMPOINT from) {
    const double dx = static_cast<double>(corner.x) - from.x;
    const double dy = static_cast<double>(corner.y) - from.y;
    const double length = std::hypot(dx, dy);
    // A tangent point on the corner itself has no direction to follow, so its handle stays on the
    // point.
    if (length == 0) return from;
    return FDMPOINT{static_cast<int32_t>(std::lround(from.x + dx * reach / length)),
                    static_cast<int32_t>(std::lround(from.y + dy * reach / length))};
  };
  return {toward(rounding.tangent1), toward(rounding.tangent2)};
}

bool InsideAngle(const Corner& c, FDMPOINT point) {
  if (point.x == c.point.x && point.y == c.point.y) return true;
  const int d1 = Direction(c.point, c.side1);
  const int d2 = Direction(c.point, c.side2);
  const int d = Direction(c.point, point);
  const int from1 = Turn(d2, -d1);
  // Measuring from the side where the smaller sector starts handles the wrap at zero: with sides
  // at 22040 and 1000 the span is 2000, and direction 500 lies 1500 into it. Points on the sides
  // count as inside.
  const int start = from1 <= shared::kHalfTurn ? d1 : d2;
  const int span = from1 <= shared::kHalfTurn ? from1 : shared::kFullTurn - from1;
  return Turn(d, -start) <= span;
}

}  // namespace corner
