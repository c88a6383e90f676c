// Placing a measure line while it is drawn: the dimension line, arc or
// leader end follows the pointer in phase 1, the label in phase 2; and
// the value of a freshly defined measure line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "objectmodel/attributes/MLineSetup.h"
#include "figures/MeasureLineFigure.h"
#include "figures/MeasureLineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/DocumentUnit.h"

using namespace figures;
using namespace figures::measure;

namespace {

// The two flags are separate bits and may arrive together. An oblique line in phase 1 with both
// set is turned to an axis through the middle of its segment and still takes its distance from the
// pointer.
constexpr int kConstrainFlag = 4;
constexpr int kExplicitFlag = 8;
constexpr int32_t kMaxOffset = CMeasureLineFigure::kMaxOffset;
constexpr int32_t kMaxSpacing = CMeasureLineFigure::kMaxSpacing;
constexpr int32_t kMaxStackedDistance = 28000;
constexpr int32_t kMinRadius = 10;
constexpr int32_t kMaxRadius = CMeasureLineFigure::kMaxRadius;
constexpr int32_t kMaxLeader = 16000;
// As a length this is about 31623 units. It is compared with squares taken in double, because the
// squares of coordinate differences can run past 32 bits.
constexpr double kFarSquared = 1e9;
constexpr int32_t kMaxChamferEdge = 16384;
constexpr int32_t kDefaultStep = 1000;
constexpr int32_t kShortDistance = 400;
constexpr int kArcEndMargin = 192;  // 3 degrees
constexpr int32_t kLongChord = 10000;
constexpr int32_t kLongChordDivisor = 500;
constexpr int32_t kShortChordShift = 2;
constexpr int32_t kCoordinateLimit = 32764;
// Two coordinates count as equal when they agree after losing their low four bits: 1000 and 1007
// both give 62 and match, while 1008 gives 63.
constexpr int kFootCompareShift = 4;

// Takes 64 bits so that callers can combine coordinates without overflow first, and returns a
// value within plus or minus limit that can then be narrowed to a 16-bit field.
int32_t Clamp(int64_t v, int32_t limit) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -limit, limit));
}

bool IsHorizontalGroup(uint8_t k) {
  return k == kMeasureHorizontal || k == kMeasureSerialHorizontal ||
         k == kMeasureParallelHorizontal;
}
bool IsVerticalGroup(uint8_t k) {
  return k == kMeasureVertical || k == kMeasureSerialVertical || k == kMeasureParallelVertical;
}
bool IsObliqueGroup(uint8_t k) {
  return k == kMeasureOblique || k == kMeasureSerialOblique || k == kMeasureParallelOblique;
}
// Relies on the parallel kinds being numbered without a gap, from the horizontal to the oblique
// one.
bool IsParallel(uint8_t k) {
  return k >= kMeasureParallelHorizontal && k <= kMeasureParallelOblique;
}

// The direction of P0-P1 as the oblique kinds take it: the angle whose sine
// is the y difference (in the direction of increasing x) over the length;
// 17280 for a vertical segment.
int ObliqueDirection(FDMPOINT a, FDMPOINT b) {
  if (a.x == b.x) return shared::kThreeQuarterTurn;
  // Ordering the ends by x gives the same direction whichever end was defined first.
  if (b.x < a.x) std::swap(a, b);
  const int32_t length = std::max(FdmVectorLength(b.x - a.x, b.y - a.y), 1);
  // The sine is scaled by kUnitFixed, with the product taken in 64 bits. From (0,0) to (300,400)
  // the length is 500 and the sine 0.8, about 53 degrees; to (300,-400) the sine is -0.8, which
  // Normalize brings to about 307 degrees.
  const int angle =
      FdmAsin(static_cast<int>(static_cast<int64_t>(b.y - a.y) * kUnitFixed / length));
  return Normalize(angle);
}

}  // namespace

// Both ends belong to the range. When start is not below end after normalizing, the range runs
// through zero: from 22400 (350 degrees) to 640 (10 degrees), angle 0 is inside and 11520 is
// outside. Equal ends stand for the whole turn, so the result is then true for whatever angle is
// asked.
bool CMeasureLineFigure::IsAngleBetween(int start, int end, int angle) {
  start = Normalize(start);
  end = Normalize(end);
  angle = Normalize(angle);
  if (start < end) return angle >= start && angle <= end;
  return !(angle > end && angle < start);
}

// Without a document there is no step to snap to, and the point stays as it was.
void CMeasureLineFigure::SnapToAngleStep(FDMPOINT reference, FDMPOINT* point) {
  if (Document()) Document()->SnapPointToAngleStep(reference, point);
}

// Hands the pointer to the placing method of the kind and returns 1, or returns 0 with nothing
// changed for a kind past the last one. AddSegmentPoint calls it too, with computed points in
// place of a pointer.
int CMeasureLineFigure::SetInputPoint(int phase, int flags, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  const uint8_t k = data_.kind;
  if (k > kLastMeasureKind) return 0;
  if (IsHorizontalGroup(k) || IsVerticalGroup(k)) {
    PlaceAxis(phase, flags, p, IsVerticalGroup(k));
  } else if (IsObliqueGroup(k)) {
    PlaceOblique(phase, flags, p);
  } else if (k == kMeasureDiameter || k == kMeasureRadius) {
    PlaceCircle(phase, flags, p);
  } else if (k == kMeasureAngle) {
    // ComputeValue stores equal angles when the two lines of an angle do not meet. There is then
    // no vertex to turn about, so the measure line is placed between the lines as a distance.
    if (data_.firstAngle == data_.secondAngle) {
      PlaceDistance(phase, flags, p);
    } else {
      PlaceAngle(phase, flags, p);
    }
  } else if (k == kMeasureDistance) {
    PlaceDistance(phase, flags, p);
  } else if (k == kMeasureArc) {
    PlaceArc(phase, flags, p);
  } else {
    PlaceLeader(phase, flags, p);
  }
  return 1;
}

// One body serves horizontal and vertical lines: the references below swap the roles of x and y.
// Phase 1 settles offset, or spacing for a further level of a parallel kind, along with a first
// label position; phase 2 moves the label and keeps the segment's outside bit.
void CMeasureLineFigure::PlaceAxis(int phase, int flags, FDMPOINT p, bool vertical) {
  MeasureLineData& d = data_;
  // "along" runs with the dimension line, "across" from the points to it.
  auto& along = vertical ? d.y : d.x;
  auto& across = vertical ? d.x : d.y;
  auto& labelAlong = vertical ? d.labelY : d.labelX;
  auto& labelAcross = vertical ? d.labelX : d.labelY;
  const int32_t pa = vertical ? p.y : p.x;
  const int32_t pc = vertical ? p.x : p.y;
  // Index of the newest segment: two points give 0, four give 2. With fewer than two points it
  // stays at 0.
  const int b = std::max(d.pointCount - 2, 0);
  const bool stacked = IsParallel(d.kind) && b >= 1;
  // Parallel kinds measure from point 0 to the newest point; the others measure between the last
  // two points.
  const int from = IsParallel(d.kind) ? 0 : b;
  // Taken from the first two points whatever the segment, since offset is stored relative to it
  // and the later segments share that base.
  const int32_t middle = (across[0] + across[1]) / 2;
  if (phase == 1) {
    if (flags & kExplicitFlag) {
      if (stacked) {
        // The spacing is what remains of the pointer's distance after the offset. For the second
        // level, with middle 200 and offset 1000, a pointer at 1500 gives spacing 300 and the
        // label lands back on 1500.
        d.spacing = static_cast<int16_t>(Clamp(int64_t{pc} - d.offset - middle, kMaxSpacing));
        labelAlong[b] = (along[0] + along[b + 1]) / 2;
        labelAcross[b] = middle + d.offset + d.spacing;
      } else {
        d.offset = static_cast<int16_t>(Clamp(int64_t{pc} - middle, kMaxOffset));
        labelAlong[b] = (along[b] + along[b + 1]) / 2;
        labelAcross[b] = middle + d.offset;
      }
      return;
    }
    if (stacked) {
      // Without the explicit flag the pointer decides just the side; the amount comes from the
      // settings.
      d.spacing = static_cast<int16_t>(pc < middle ? -d.measureLineSpace : d.measureLineSpace);
      labelAlong[b] = (along[0] + along[b + 1]) / 2;
      labelAcross[b] = middle + d.offset + b * d.spacing;
      return;
    }
    // Half the difference reaches from the middle to the farther point, so the line clears both.
    // With points at 100 and 300 and a height of 400, the middle is 200 and the offset 500, which
    // puts the line at 700, or at -300 when the pointer is below the middle.
    int64_t offset = std::abs(across[1] - across[0]) / 2 + d.measureLineHeight;
    if (pc < middle) offset = -offset;
    int32_t width = 0;
    const int32_t height = MeasureLabel(&width, b);
    // A label with charDirection 1 is not turned, so beside a vertical line its width lies across
    // the line instead of its height.
    const int32_t extent = (vertical && d.charDirection == 1) ? width : height;
    // The shift is added after the sign was set, so it moves the line toward larger coordinates
    // for position 0 and smaller ones for position 2, on whichever side the line lies. Other
    // positions leave the offset alone.
    if (d.charPosition == 0) offset += extent / 2 + d.charSpace;
    if (d.charPosition == 2) offset -= extent / 2 + d.charSpace;
    d.offset = static_cast<int16_t>(Clamp(offset, kMaxOffset));
    labelAlong[b] = (along[from] + along[b + 1]) / 2;
    labelAcross[b] = middle + d.offset;
    return;
  }
  // For these kinds secondAngle is no angle but a set of bits, one per segment. The bit is cleared
  // first so that an earlier placement leaves no trace.
  d.secondAngle &= static_cast<uint16_t>(~(1u << b));
  const int32_t low = std::min(along[from], along[b + 1]);
  const int32_t high = std::max(along[from], along[b + 1]);
  // A constrained label stays centred, and the pointer's place then tells whether the segment is
  // marked: beyond either end sets its bit. A free label follows the pointer and leaves the bit
  // clear.
  if (flags & kConstrainFlag) {
    labelAlong[b] = (along[from] + along[b + 1]) / 2;
    if (pa < low || pa > high) d.secondAngle |= static_cast<uint16_t>(1u << b);
  } else {
    labelAlong[b] = pa;
  }
  // The first label fixes the position across the line. Parallel levels step on from it by
  // spacing, while serial segments stay level with it.
  labelAcross[b] = labelAcross[0] + (IsParallel(d.kind) ? b * d.spacing : 0);
}

// The measured points are carried in direction firstAngle by the offset to give the ends of the
// dimension line. Phase 1 finds that direction and distance, phase 2 slides the label along the
// resulting line. Segments after the first of a parallel kind change spacing and keep firstAngle.
void CMeasureLineFigure::PlaceOblique(int phase, int flags, FDMPOINT p) {
  MeasureLineData& d = data_;
  const int b = std::max(d.pointCount - 2, 0);
  const bool parallel = d.kind == kMeasureParallelOblique;
  const bool stacked = parallel && b >= 1;
  const int from = parallel ? 0 : b;
  const FDMPOINT a{d.x[from], d.y[from]}, e{d.x[b + 1], d.y[b + 1]};
  const FDMPOINT mid{(a.x + e.x) / 2, (a.y + e.y) / 2};
  // Renewed in both phases, because the free label in phase 2 chooses its comparison axis from it.
  d.segmentAngle[b] = static_cast<uint16_t>(ObliqueDirection(a, e));
  if (phase == 1) {
    if (flags & kExplicitFlag) {
      if (stacked) {
        // A line through the pointer, parallel to the first segment, is cut with the ray from the
        // middle in the shared direction. If the two do not cross, the foot of the pointer on that
        // ray serves instead.
        const FDMPOINT q = IntersectLines(mid, d.firstAngle, p, d.segmentAngle[0])
                               .value_or(Foot(p, mid, d.firstAngle));
        const int32_t distance =
            std::min(FdmVectorLength(q.x - mid.x, q.y - mid.y), kMaxStackedDistance);
        // The distance has no sign, since firstAngle already carries the side. A distance of 1500
        // with an offset of 1000 gives spacing 500.
        d.spacing = static_cast<int16_t>(Clamp(int64_t{distance} - d.offset, kMaxSpacing));
        const FDMPOINT label = Along(mid, d.offset + b * d.spacing, d.firstAngle);
        d.labelX[b] = label.x;
        d.labelY[b] = label.y;
        return;
      }
      FDMPOINT q = p;
      if (flags & kConstrainFlag) {
        q = ConstrainToAxis(mid, q);
      } else {
        SnapToAngleStep(mid, &q);
      }
      // The direction need not be square to the segment here: the dimension line may be shifted
      // askew, with offset measured along that slant.
      d.firstAngle = static_cast<uint16_t>(FdmVectorAngle(&mid, &q));
      d.offset =
          static_cast<int16_t>(std::min(FdmVectorLength(q.x - mid.x, q.y - mid.y), kMaxOffset));
      const FDMPOINT label = Along(mid, d.offset, d.firstAngle);
      d.labelX[b] = label.x;
      d.labelY[b] = label.y;
      return;
    }
    int32_t length = 0;
    if (stacked) {
      d.spacing = static_cast<int16_t>(d.measureLineSpace);
      length = d.offset + b * d.spacing;
    } else {
      if (flags & kConstrainFlag) {
        const FDMPOINT q = ConstrainToAxis(mid, p);
        d.firstAngle = static_cast<uint16_t>(FdmVectorAngle(&mid, &q));
      } else {
        // Starts from the perpendicular to the segment, which is kept as it is when the pointer
        // shows no clear side.
        d.firstAngle = static_cast<uint16_t>(Normalize(d.segmentAngle[b] + shared::kQuarterTurn));
        const FDMPOINT foot = Foot(p, mid, d.firstAngle);
        // A foot in the same 16-unit cell as the middle is too close to give a dependable angle.
        // Otherwise the angle to the foot stays on the perpendicular but points to the pointer's
        // side.
        if ((foot.x >> kFootCompareShift) != (mid.x >> kFootCompareShift) ||
            (foot.y >> kFootCompareShift) != (mid.y >> kFootCompareShift)) {
          d.firstAngle = static_cast<uint16_t>(FdmVectorAngle(&mid, &foot));
        }
      }
      length = d.measureLineHeight + LabelSideOffset();
      d.offset = static_cast<int16_t>(Clamp(length, kMaxOffset));
    }
    const FDMPOINT label = Along(mid, length, d.firstAngle);
    d.labelX[b] = label.x;
    d.labelY[b] = label.y;
    return;
  }
  d.secondAngle &= static_cast<uint16_t>(~(1u << b));
  const int32_t length = parallel ? d.offset + b * d.spacing : d.offset;
  // These are the ends of the dimension line, at this segment's level.
  const FDMPOINT s = Along(a, length, d.firstAngle), t = Along(e, length, d.firstAngle);
  FDMPOINT label;
  // With both ends on one spot the line has no direction to project onto, so the label goes to
  // that spot and the constrain flag alone decides the bit.
  if (s.x == t.x && s.y == t.y) {
    label = s;
    if (flags & kConstrainFlag) d.secondAngle |= static_cast<uint16_t>(1u << b);
  } else if (flags & kConstrainFlag) {
    label = {(s.x + t.x) / 2, (s.y + t.y) / 2};
  } else {
    label = Foot(p, s, FdmVectorAngle(&s, &t));
    // Being beyond an end is judged on the axis along which the line runs further; on the other
    // axis the ends of a steep or flat line may almost coincide.
    const bool nearVertical = IsNearerVertical(d.segmentAngle[b]);
    const int32_t v = nearVertical ? label.y : label.x;
    const int32_t lo = nearVertical ? std::min(s.y, t.y) : std::min(s.x, t.x);
    const int32_t hi = nearVertical ? std::max(s.y, t.y) : std::max(s.x, t.x);
    if (v < lo || v > hi) d.secondAngle |= static_cast<uint16_t>(1u << b);
  }
  d.labelX[b] = label.x;
  d.labelY[b] = label.y;
}

// Point 0 is the centre, while x[1] and y[1] hold the two radii of an ellipse turned by
// firstAngle. Phase 1 fixes the direction, the radius in that direction and the text; phase 2
// moves the label along that direction.
void CMeasureLineFigure::PlaceCircle(int phase, int flags, FDMPOINT p) {
  MeasureLineData& d = data_;
  const FDMPOINT centre{d.x[0], d.y[0]};
  const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
  // A pointer farther from the centre than the limit is replaced by the last label position.
  if (dx * dx + dy * dy > kFarSquared) p = {d.labelX[0], d.labelY[0]};
  d.x[1] = std::max(d.x[1], kMinRadius);
  d.y[1] = std::max(d.y[1], kMinRadius);
  if (phase == 1) {
    if (flags & kConstrainFlag) {
      p = ConstrainToAxis(centre, p);
    } else {
      SnapToAngleStep(centre, &p);
    }
    d.labelX[0] = p.x;
    d.labelY[0] = p.y;
    // A pointer on the centre gives no direction, so 0 is used. AddSegmentPoint passes the centre
    // itself as the pointer.
    int angle = (p.x == centre.x && p.y == centre.y) ? 0 : Fold(FdmVectorAngle(&centre, &p));
    // A vertical direction is stored as 17280, the same value that ObliqueDirection gives for a
    // vertical segment.
    if (angle == shared::kQuarterTurn) angle = shared::kThreeQuarterTurn;
    d.segmentAngle[0] = static_cast<uint16_t>(angle);
    d.textAngle = d.charDirection == 1 ? 0 : static_cast<uint32_t>(angle);
    const int relative = Normalize(angle - d.firstAngle);
    double radius = 0;
    // For a circle, or along the first axis, the radius is x[1]; a quarter turn from that axis it
    // is y[1]. These cases avoid rounding through sine and cosine.
    if (d.x[1] == d.y[1] || relative % shared::kHalfTurn == 0) {
      radius = d.x[1];
    } else if (relative % shared::kQuarterTurn == 0) {
      radius = d.y[1];
    } else {
      const double t = relative * std::numbers::pi / shared::kHalfTurn;
      const double a = d.x[1], bb = d.y[1];
      // Polar form of an ellipse about its centre. With radii 200 and 100 at 45 degrees this is
      // 20000 / 158.1, about 126.
      radius = a * bb / std::hypot(bb * std::cos(t), a * std::sin(t));
    }
    const auto r = static_cast<int32_t>(std::lround(radius));
    // The stored radius is capped to fit 16 bits; the text below uses the uncapped one.
    d.offset = static_cast<int16_t>(std::min(r, int32_t{INT16_MAX}));
    if (d.autoValue != 1) {
      char text[kMeasureLabelBytes];
      FormatLength(d.kind == kMeasureDiameter ? 2 * r : r, text);
      SetLabelText(0, text);
    }
    return;
  }
  const int32_t radius = d.offset;
  FDMPOINT label;
  if (flags & kConstrainFlag) {
    if (d.kind == kMeasureDiameter) {
      label = centre;
    } else {
      // Half the radius out on the pointer's side of the centre.
      int angle = d.segmentAngle[0];
      // The sign of this dot product tells on which side of the centre the pointer lies along the
      // stored direction. The products are taken in 64 bits because sine and cosine are scaled
      // integers.
      const int64_t along = static_cast<int64_t>(p.x - centre.x) * FdmCos(angle) +
                            static_cast<int64_t>(p.y - centre.y) * FdmSin(angle);
      if (along < 0) angle = Normalize(angle + shared::kHalfTurn);
      label = Along(centre, radius / 2, angle);
    }
  } else {
    label = Foot(p, centre, d.segmentAngle[0]);
  }
  d.labelX[0] = label.x;
  d.labelY[0] = label.y;
  // Here secondAngle is a flag: 1 when the pointer lies beyond the radius.
  d.secondAngle = FdmVectorLength(p.x - centre.x, p.y - centre.y) > radius ? 1 : 0;
}

// Does its work in phase 1, label included, so a phase 2 call changes nothing. It needs the vertex
// in point 4 and secondAngle not below firstAngle, as ComputeValue leaves them.
void CMeasureLineFigure::PlaceAngle(int phase, int flags, FDMPOINT p) {
  MeasureLineData& d = data_;
  const FDMPOINT vertex{d.x[4], d.y[4]};
  if (phase != 1) return;
  const double dx = double(p.x) - vertex.x, dy = double(p.y) - vertex.y;
  int32_t r = FdmVectorLength(p.x - vertex.x, p.y - vertex.y);
  if (r > kMaxLeader || dx * dx + dy * dy > kFarSquared) r = kMaxLeader;
  // The mean falls inside the sector because secondAngle may run past a full turn: 22400 and 23680
  // (350 and 370 degrees) give 23040, which normalizes to 0.
  const int bisector = Normalize((d.firstAngle + d.secondAngle) / 2);
  int labelDirection;
  if (flags & kConstrainFlag) {
    labelDirection = bisector;
    const int pointerDirection = FdmVectorAngle(&vertex, &p);
    // For a constrained label, spacing serves as a flag: 0 with the pointer inside the sector, 1
    // outside it.
    d.spacing = IsAngleBetween(d.firstAngle, d.secondAngle, pointerDirection) ? 0 : 1;
  } else {
    FDMPOINT q = p;
    SnapToAngleStep(vertex, &q);
    labelDirection = FdmVectorAngle(&vertex, &q);
  }
  d.offset = static_cast<int16_t>(r);
  const FDMPOINT label = Along(vertex, d.offset, labelDirection);
  d.labelX[0] = label.x;
  d.labelY[0] = label.y;
  d.segmentAngle[0] = static_cast<uint16_t>(labelDirection);
  // A label a quarter turn or more from the bisector belongs to the opposite sector, so both sides
  // are turned by half a turn. Sides at 0 and 60 degrees with a label at 200 become 180 and 240.
  // The second angle is then raised again if it fell below the first.
  if (AngleDistance(labelDirection, bisector) >= shared::kQuarterTurn) {
    int first = Normalize(d.firstAngle + shared::kHalfTurn);
    int second = Normalize(d.secondAngle + shared::kHalfTurn);
    if (second < first) second += shared::kFullTurn;
    d.firstAngle = static_cast<uint16_t>(first);
    d.secondAngle = static_cast<uint16_t>(second);
  }
  // Sets the text square to the line from the vertex. Directions of 90 and 270 degrees both come
  // out as 0, so the text is not turned over on the far side.
  const int turned = labelDirection < shared::kHalfTurn ? labelDirection + shared::kThreeQuarterTurn
                                                        : labelDirection + shared::kQuarterTurn;
  d.textAngle = d.charDirection == 1 ? 0 : static_cast<uint32_t>(Normalize(turned));
}

// Point 2 is the anchor. Phase 1 lets the end turn about it and stores direction and length; phase
// 2 projects the pointer onto the stored direction, so that length and label change but the angle
// stays.
void CMeasureLineFigure::PlaceLeader(int phase, int flags, FDMPOINT p) {
  MeasureLineData& d = data_;
  const FDMPOINT anchor{d.x[2], d.y[2]};
  FDMPOINT end = p;
  if (phase == 1) {
    if (flags & kConstrainFlag) {
      end = ConstrainToAxis(anchor, p);
    } else {
      const bool snapping = Document() && Document()->IsAngleSnapOn();
      const FDMPOINT e0{d.x[0], d.y[0]}, e1{d.x[1], d.y[1]};
      // A chamfer leader stands square to its edge unless the explicit flag, style 2, angle
      // snapping or an edge longer than the limit leaves the direction to the pointer.
      if (d.kind == kMeasureChamfer && !(flags & kExplicitFlag) && d.style != 2 && !snapping &&
          FdmVectorLength(e1.x - e0.x, e1.y - e0.y) <= kMaxChamferEdge) {
        end = Foot(p, anchor, Normalize(FdmVectorAngle(&e0, &e1) + shared::kQuarterTurn));
      } else {
        SnapToAngleStep(anchor, &end);
      }
    }
  } else {
    end = Foot(p, anchor, d.firstAngle);
  }
  int32_t length = FdmVectorLength(end.x - anchor.x, end.y - anchor.y);
  if (length > kMaxLeader || length < 0) length = kMaxLeader;
  d.offset = static_cast<int16_t>(length);
  if (phase == 1) {
    const int direction = FdmVectorAngle(&anchor, &end);
    d.firstAngle = static_cast<uint16_t>(direction);
    d.segmentAngle[0] = static_cast<uint16_t>(direction);
    // Text on a leader running from 90 up to, but not including, 270 degrees is given half a turn
    // so that it does not stand upside down: direction 11520 gives text angle 0.
    const bool leftward =
        direction >= shared::kQuarterTurn && direction < shared::kThreeQuarterTurn;
    d.textAngle = d.charDirection == 1
                      ? 0
                      : static_cast<uint32_t>(leftward ? Normalize(direction + shared::kHalfTurn)
                                                       : direction);
  }
  d.labelX[0] = end.x;
  d.labelY[0] = end.y;
}

// Phase 1 lays a circle through both points and the pointer, storing its centre in point 4, its
// radius in offset and the sweep in the two angles. Phase 2 turns the label direction within that
// sweep and depends on those values.
void CMeasureLineFigure::PlaceArc(int phase, int flags, FDMPOINT p) {
  MeasureLineData& d = data_;
  const FDMPOINT p0{d.x[0], d.y[0]}, p1{d.x[1], d.y[1]};
  const FDMPOINT m{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
  if (phase == 1) {
    const int32_t chord = FdmVectorLength(p1.x - p0.x, p1.y - p0.y);
    const int32_t h = chord / 2;
    const int bisector = Normalize(FdmVectorAngle(&p0, &p1) + shared::kQuarterTurn);
    // The bisector direction that points away from the pointer.
    const int64_t side = static_cast<int64_t>(p.x - m.x) * FdmCos(bisector) +
                         static_cast<int64_t>(p.y - m.y) * FdmSin(bisector);
    const int away = side > 0 ? Normalize(bisector + shared::kHalfTurn) : bisector;
    FDMPOINT centre;
    int32_t radius;
    // A pointer at half the chord or farther would call for more than a semicircle, so the arc
    // stops just short of one. The centre is moved slightly away from the pointer: exactly on the
    // chord, both ways round would be equal and the side undecided. A chord of 20000 moves it by
    // 40, one of 6000 by 2.
    if (FdmVectorLength(p.x - m.x, p.y - m.y) >= h) {
      centre = Along(m, chord > kLongChord ? chord / kLongChordDivisor : kShortChordShift, away);
      radius = h;
    } else if (auto c = CircleCentre(p0, p1, p)) {
      centre = *c;
      const double cx = double(p.x) - c->x, cy = double(p.y) - c->y;
      radius =
          cx * cx + cy * cy > kFarSquared ? kMaxRadius : FdmVectorLength(p.x - c->x, p.y - c->y);
    } else {
      // No circle passes through points on one line, so the flattest arc permitted is used.
      centre = Along(m, kMaxRadius, away);
      radius = kMaxRadius;
    }
    if (radius >= kMaxRadius) {
      // By Pythagoras this distance from the chord's middle keeps both end points on a circle of
      // the largest radius.
      const double distance = std::sqrt(double(kMaxRadius) * kMaxRadius - double(h) * h);
      centre =
          ClipToCoordinates(m, Along(m, static_cast<int32_t>(distance), away), kCoordinateLimit);
      // Clipping may have moved the centre, so the radius is measured again to keep the arc on its
      // end points.
      radius = FdmVectorLength(p0.x - centre.x, p0.y - centre.y);
    }
    d.x[4] = centre.x;
    d.y[4] = centre.y;
    int first = FdmVectorAngle(&centre, &p0), second = FdmVectorAngle(&centre, &p1);
    // Swapping the ends keeps the sweep at half a turn or less, and adding a full turn keeps the
    // second angle from falling below the first. Angles 22400 and 640 become 22400 and 23680,
    // whose mean gives the middle of the arc.
    if (Normalize(second - first) > shared::kHalfTurn) std::swap(first, second);
    if (second < first) second += shared::kFullTurn;
    d.firstAngle = static_cast<uint16_t>(first);
    d.secondAngle = static_cast<uint16_t>(second);
    d.segmentAngle[0] = static_cast<uint16_t>(Normalize((first + second) / 2));
    d.offset = static_cast<int16_t>(std::min(radius, kMaxRadius));
    return;
  }
  const FDMPOINT centre{d.x[4], d.y[4]};
  int direction;
  if (flags & kConstrainFlag) {
    direction = Normalize((d.firstAngle + d.secondAngle) / 2);
  } else {
    FDMPOINT q = p;
    SnapToAngleStep(centre, &q);
    direction = FdmVectorAngle(&centre, &q);
    const int lo = d.firstAngle + kArcEndMargin, hi = d.secondAngle - kArcEndMargin;
    // A label too near or beyond an end is put on the nearer margin. For an arc from 0 to 5760 the
    // limits are 192 and 5568, so direction 5700 becomes 5568.
    if (!IsAngleBetween(lo, hi, direction)) {
      direction = AngleDistance(direction, lo) <= AngleDistance(direction, hi) ? Normalize(lo)
                                                                               : Normalize(hi);
    }
  }
  d.segmentAngle[0] = static_cast<uint16_t>(direction);
  d.textAngle = d.charDirection == 1
                    ? 0
                    : static_cast<uint32_t>(Fold(Normalize(direction + shared::kThreeQuarterTurn)));
}

// Points 0 and 1 give the first line, 2 and 3 the second. Phase 1 puts the ends of the dimension
// line on them as points 4 and 5, which phase 2 reads to place the label.
void CMeasureLineFigure::PlaceDistance(int phase, int flags, FDMPOINT p) {
  MeasureLineData& d = data_;
  const FDMPOINT p0{d.x[0], d.y[0]}, p1{d.x[1], d.y[1]}, p2{d.x[2], d.y[2]}, p3{d.x[3], d.y[3]};
  if (phase == 1) {
    const FDMPOINT p5 = Foot(p, p2, FdmVectorAngle(&p2, &p3));
    // From the pointer's foot on the second line, the dimension line runs in the stored segment
    // direction to the first line. If they do not cross, the foot on the first line is taken.
    const FDMPOINT p4 = IntersectLines(p0, FdmVectorAngle(&p0, &p1), p5, d.segmentAngle[0])
                            .value_or(Foot(p5, p0, FdmVectorAngle(&p0, &p1)));
    d.x[4] = p4.x;
    d.y[4] = p4.y;
    d.x[5] = p5.x;
    d.y[5] = p5.y;
    if (d.autoValue != 1) {
      char text[kMeasureLabelBytes];
      FormatLength(FdmVectorLength(p5.x - p4.x, p5.y - p4.y), text);
      SetLabelText(0, text);
    }
    return;
  }
  FDMPOINT s{d.x[4], d.y[4]}, t{d.x[5], d.y[5]};
  const int direction = FdmVectorAngle(&s, &t);
  if (FdmVectorLength(t.x - s.x, t.y - s.y) < kShortDistance) t = Along(t, kDefaultStep, direction);
  FDMPOINT label;
  if (flags & kConstrainFlag) {
    label = {(d.x[4] + d.x[5]) / 2, (d.y[4] + d.y[5]) / 2};
  } else {
    label = Foot(p, s, direction);
  }
  const bool nearVertical = IsNearerVertical(d.segmentAngle[0]);
  const int32_t v = nearVertical ? p.y : p.x;
  const int32_t lo = nearVertical ? std::min(d.y[4], d.y[5]) : std::min(d.x[4], d.x[5]);
  const int32_t hi = nearVertical ? std::max(d.y[4], d.y[5]) : std::max(d.x[4], d.x[5]);
  // Spacing is a flag here, 1 when the pointer is past either end. A free label leaves its former
  // value standing.
  if (flags & kConstrainFlag) d.spacing = (v < lo || v > hi) ? 1 : 0;
  d.labelX[0] = label.x;
  d.labelY[0] = label.y;
}

// Picks one end of each line as the reference for its side of the angle and copies it to point 6
// or 7. Point 4 must already hold the vertex, and the old points 6 and 7 are read before being
// replaced.
void CMeasureLineFigure::ChooseAngleReferenceEnds() {
  MeasureLineData& d = data_;
  auto choose = [&](int a, int b, int ref) {
    // Comparing on the axis where the line is longer keeps its two ends distinct even if it is
    // horizontal or vertical.
    const bool alongX = std::abs(d.x[b] - d.x[a]) > std::abs(d.y[b] - d.y[a]);
    auto coord = [&](int i) { return alongX ? d.x[i] : d.y[i]; };
    const int32_t vertex = coord(4);
    const int32_t lo = std::min(coord(a), coord(b)), hi = std::max(coord(a), coord(b));
    int pick;
    if (vertex < lo || vertex > hi) {
      // With the vertex outside the segment the farther end wins, and the first end on a tie: ends
      // 100 and 500 with vertex 0 give 500.
      pick = std::abs(coord(a) - vertex) >= std::abs(coord(b) - vertex) ? a : b;
    } else {
      // With the vertex inside, the end on the same side as the old reference is kept. Ends 100
      // and 500, vertex 300 and old reference 450 give 500.
      const bool refBelow = coord(ref) < vertex;
      pick = (coord(a) < vertex) == refBelow ? a : b;
    }
    d.x[ref] = d.x[pick];
    d.y[ref] = d.y[pick];
  };
  choose(0, 1, 6);
  choose(2, 3, 7);
}

// Sets the point count, the starting angles and, for kinds whose value is already known, the label
// text. The pointer matters for leaders and guide posts, which take their anchor from it.
void CMeasureLineFigure::ComputeValue(FDMPOINT pointer) {
  MeasureLineData& d = data_;
  const uint8_t k = d.kind;
  char text[kMeasureLabelBytes];
  // With autoValue 1 the label is emptied instead of showing the measured length.
  auto write = [&](int32_t value) {
    if (d.autoValue == 1) {
      SetLabelText(0, "");
      return;
    }
    FormatLength(value, text);
    SetLabelText(0, text);
  };
  const FDMPOINT p0{d.x[0], d.y[0]}, p1{d.x[1], d.y[1]};
  if (IsHorizontalGroup(k)) {
    // Serial and parallel kinds keep their own point count, as they may have more than two points.
    if (k == kMeasureHorizontal) d.pointCount = 2;
    d.firstAngle = d.secondAngle = 0;
    d.segmentAngle[0] = 0;
    d.textAngle = 0;
    write(std::abs(p1.x - p0.x));
  } else if (IsVerticalGroup(k)) {
    if (k == kMeasureVertical) d.pointCount = 2;
    d.firstAngle = 0;
    d.secondAngle = 0;
    d.segmentAngle[0] = shared::kQuarterTurn;
    d.textAngle = d.charDirection == 1 ? 0 : shared::kThreeQuarterTurn;
    write(std::abs(p1.y - p0.y));
  } else if (IsObliqueGroup(k)) {
    if (k == kMeasureOblique) d.pointCount = 2;
    d.segmentAngle[0] = static_cast<uint16_t>(ObliqueDirection(p0, p1));
    d.textAngle = d.charDirection == 1 ? 0 : d.segmentAngle[0];
    write(FdmVectorLength(p1.x - p0.x, p1.y - p0.y));
  } else if (k == kMeasureDiameter || k == kMeasureRadius) {
    d.x[1] = std::max(d.x[1], kMinRadius);
    d.y[1] = std::max(d.y[1], kMinRadius);
    // No text is written here: the radius of an ellipse depends on the direction, so PlaceCircle
    // writes it in phase 1.
    d.pointCount = 1;
  } else if (k == kMeasureAngle) {
    d.pointCount = 4;
    const FDMPOINT p2{d.x[2], d.y[2]}, p3{d.x[3], d.y[3]};
    const int a1 = LineDirection(p0, p1), a2 = LineDirection(p2, p3);
    double value;
    if (auto meet = IntersectSegmentsLines(p0, p1, p2, p3)) {
      d.x[4] = meet->x;
      d.y[4] = meet->y;
      ChooseAngleReferenceEnds();
      const FDMPOINT vertex = *meet, e1{d.x[6], d.y[6]}, e2{d.x[7], d.y[7]};
      // An end lying on the vertex gives no direction, so the direction of the line itself stands
      // in.
      int first = (e1.x == vertex.x && e1.y == vertex.y) ? a1 : FdmVectorAngle(&vertex, &e1);
      int second = (e2.x == vertex.x && e2.y == vertex.y) ? a2 : FdmVectorAngle(&vertex, &e2);
      // Raising the second angle makes the difference the sweep from first to second: 20480 and
      // 1280 become 20480 and 24320, a difference of 3840 or 60 degrees.
      if (second < first) second += shared::kFullTurn;
      d.firstAngle = static_cast<uint16_t>(first);
      d.secondAngle = static_cast<uint16_t>(second);
      value = (second - first) * std::numbers::pi / shared::kHalfTurn;
      if (value > 2 * std::numbers::pi) value -= 2 * std::numbers::pi;
    } else if (!SameLine(p0, p1, p2, p3)) {
      // Equal angles make SetInputPoint place this as a distance. The value is reduced to at most
      // a right angle: directions 179 degrees apart give 1 degree.
      d.firstAngle = d.secondAngle = static_cast<uint16_t>(a1);
      value = std::abs(a2 - a1) * std::numbers::pi / shared::kHalfTurn;
      value = std::fmod(value, std::numbers::pi);
      if (value > std::numbers::pi / 2) value = std::numbers::pi - value;
    } else {
      // Two segments on one line have no single crossing, so the middle of the first becomes the
      // vertex of a straight angle.
      d.x[4] = (p0.x + p1.x) / 2;
      d.y[4] = (p0.y + p1.y) / 2;
      d.firstAngle = static_cast<uint16_t>(a1);
      d.secondAngle = static_cast<uint16_t>(a1 + shared::kHalfTurn);
      value = std::numbers::pi;
    }
    d.offset = -1;
    if (d.autoValue != 1) FormatAngle(value);
  } else if (k == kMeasureChamfer || k == kMeasureLeader || k == kMeasureGuidePost) {
    d.pointCount = 3;
    if (k == kMeasureChamfer) {
      d.x[2] = (p0.x + p1.x) / 2;
      d.y[2] = (p0.y + p1.y) / 2;
    } else {
      const int direction = FdmVectorAngle(&p0, &p1);
      FDMPOINT foot = Foot(pointer, p0, direction);
      const bool alongX = std::abs(p1.x - p0.x) >= std::abs(p1.y - p0.y);
      const int32_t v = alongX ? foot.x : foot.y;
      const int32_t a = alongX ? p0.x : p0.y, b = alongX ? p1.x : p1.y;
      // A foot beyond the segment is replaced by the nearer end, so the anchor stays on the
      // measured line.
      if (v < std::min(a, b) || v > std::max(a, b)) {
        foot = std::abs(v - a) <= std::abs(v - b) ? p0 : p1;
      }
      d.x[2] = foot.x;
      d.y[2] = foot.y;
    }
    const int32_t length = FdmVectorLength(p1.x - p0.x, p1.y - p0.y);
    if (d.style == 2 || k == kMeasureGuidePost) {
      d.segmentAngle[0] = 0;
      if (k == kMeasureGuidePost) SetLabelText(0, "");
    } else {
      d.segmentAngle[0] = static_cast<uint16_t>(ObliqueDirection(p0, p1));
      // A chamfer shows the leg of a 45 degree corner, not its sloping edge: an edge of 1414 gives
      // 1000.
      write(k == kMeasureChamfer ? static_cast<int32_t>(std::lround(length / std::numbers::sqrt2))
                                 : length);
    }
    if (d.charDirection == 1) d.textAngle = 0;
  } else if (k == kMeasureArc) {
    d.pointCount = 2;
    write(FdmVectorLength(p1.x - p0.x, p1.y - p0.y));
  } else if (k == kMeasureDistance) {
    d.pointCount = 4;
    const FDMPOINT p2{d.x[2], d.y[2]}, p3{d.x[3], d.y[3]};
    d.firstAngle = static_cast<uint16_t>(Fold(FdmVectorAngle(&p2, &p3)));
    d.secondAngle = static_cast<uint16_t>(Fold(FdmVectorAngle(&p0, &p1)));
    // PlaceDistance draws along this direction, square to the second line, and writes the text
    // itself once the ends are known.
    d.segmentAngle[0] = static_cast<uint16_t>(Normalize(d.firstAngle + shared::kQuarterTurn));
    d.offset =
        static_cast<int16_t>(std::min(FdmVectorLength(p1.x - p0.x, p1.y - p0.y), INT16_MAX + 0));
    const int turned = (d.firstAngle < shared::kHalfTurn) ? d.firstAngle + shared::kThreeQuarterTurn
                                                          : d.firstAngle + shared::kQuarterTurn;
    d.textAngle = d.charDirection == 1 ? 0 : static_cast<uint32_t>(Normalize(turned));
  }
}

// The count of two is a start that ComputeValue changes for kinds needing another; serial and
// parallel kinds go on with it.
void CMeasureLineFigure::StartFromPoints(FDMPOINT pointer) {
  data_.pointCount = 2;
  ComputeValue(pointer);
}

// Places the newest segment by feeding SetInputPoint made-up pointers. Values that these calls
// overwrite but that should survive are saved before them and put back after.
int CMeasureLineFigure::AddSegmentPoint(bool defaultPosition) {
  MeasureLineData& d = data_;
  const uint8_t k = d.kind;
  if (k > kMeasureDistance) return 0;
  const int b = std::max(d.pointCount - 2, 0);
  CMLineSetup* change = Document() ? Document()->GetChangeMLineSetup() : nullptr;
  // A negative height or space in the change setup leaves the present offset or spacing alone.
  // Segment 0 settles the offset and segment 1 the spacing, hence the pairing; without a change
  // setup phase 1 is run.
  const bool skipPhase1 = change && ((b == 0 && change->m_measureLineHeight < 0) ||
                                     (b == 1 && change->m_measureLineSpace < 0));
  if (IsHorizontalGroup(k) || IsVerticalGroup(k)) {
    const bool vertical = IsVerticalGroup(k);
    const int from = IsParallel(k) ? 0 : b;
    FDMPOINT p{d.labelX[b], d.labelY[b]};
    if (defaultPosition) {
      if (vertical) {
        p = {(d.x[from] + d.x[b + 1]) / 2 + kDefaultStep, (d.y[from] + d.y[b + 1]) / 2};
      } else {
        p = {(d.x[from] + d.x[b + 1]) / 2, (d.y[from] + d.y[b + 1]) / 2 - kDefaultStep};
      }
    }
    // Phase 2 clears the segment's bit, so the whole mask is kept and restored.
    const uint16_t mask = d.secondAngle;
    if (!skipPhase1) SetInputPoint(1, 0, p.x, p.y);
    if (!defaultPosition) SetInputPoint(2, 0, p.x, p.y);
    d.secondAngle = mask;
  } else if (IsObliqueGroup(k)) {
    FDMPOINT p;
    if (defaultPosition) {
      p = Along({d.x[0], d.y[0]}, kDefaultStep, d.segmentAngle[b] + shared::kThreeQuarterTurn);
    } else {
      // Rebuilds a pointer on the side where the line already lies, so that phase 1 does not move
      // it across the segment.
      const bool left = Normalize(d.firstAngle - d.segmentAngle[b]) < shared::kHalfTurn;
      p = Along({d.labelX[b], d.labelY[b]}, kDefaultStep,
                d.segmentAngle[b] + (left ? shared::kQuarterTurn : shared::kThreeQuarterTurn));
    }
    const uint16_t first = d.firstAngle, mask = d.secondAngle;
    if (!skipPhase1) SetInputPoint(1, 0, p.x, p.y);
    if (!defaultPosition) SetInputPoint(2, 0, d.labelX[b], d.labelY[b]);
    d.firstAngle = first;
    d.secondAngle = mask;
  } else if (k == kMeasureDiameter || k == kMeasureRadius) {
    SetInputPoint(1, kConstrainFlag, d.x[0], d.y[0]);
    SetInputPoint(2, kConstrainFlag, d.x[0], d.y[0]);
  } else if (k == kMeasureAngle || k == kMeasureDistance) {
    // The constrained phase 2 of a distance rewrites this flag from the made-up pointer, so the
    // former value is restored.
    const int16_t spacing = d.spacing;
    const FDMPOINT p = k == kMeasureAngle ? FDMPOINT{(d.x[2] + d.x[3]) / 2, (d.y[2] + d.y[3]) / 2}
                                          : FDMPOINT{d.x[7], d.y[7]};
    SetInputPoint(1, 0, p.x, p.y);
    SetInputPoint(2, kConstrainFlag, p.x, p.y);
    d.spacing = spacing;
  } else if (k == kMeasureChamfer || k == kMeasureLeader) {
    SetInputPoint(1, 0, d.labelX[0], d.labelY[0]);
  } else if (k == kMeasureArc) {
    const FDMPOINT p0{d.x[0], d.y[0]}, p1{d.x[1], d.y[1]};
    const FDMPOINT m{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
    // A quarter of the chord is less than half, so PlaceArc uses a true circle: a chord of 4000
    // puts the point 1000 off its middle and gives a radius of 2500.
    const int32_t quarter = FdmVectorLength(p1.x - p0.x, p1.y - p0.y) / 4;
    const FDMPOINT p = Along(m, quarter, FdmVectorAngle(&p0, &p1) + shared::kQuarterTurn);
    SetInputPoint(1, 0, p.x, p.y);
  }
  return 1;
}
