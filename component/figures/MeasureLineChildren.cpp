// The children of a measure line: hidden definition points, then the
// dimension lines or arcs, extension lines, arrowheads, drag lines and
// label frames each kind is drawn with.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "objectmodel/attributes/ArrowStyle.h"
#include "figures/CompositeRecord.h"
#include "figures/CompositeWorkFigure.h"
#include "figures/FigureRecord.h"
#include "figures/MeasureLineFigure.h"
#include "figures/MeasureLineGeometry.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using namespace figures;
using namespace figures::measure;

namespace {

constexpr uint16_t kPointBytes = 24;
constexpr uint16_t kLineBytes = 32;
constexpr uint16_t kArcBytes = 34;
constexpr int kPolylineCountAt = 16;
constexpr int kPolylinePointsAt = 18;
constexpr int kDragPolylinePoints = 3;
constexpr uint8_t kChildPlane = 1;
constexpr uint16_t kDrawnLineBit = 0x0200;
constexpr uint16_t kClearedKindBit = 0x0100;
constexpr int kWorkRecordBytes = 64;
constexpr int kArrowLengthToDocument = 12;  // three arrow lengths of 0.1 mm in 1/40 mm
constexpr double kTenthMillimetre = 0.1;
constexpr int kDotArrowType = 4;
constexpr int32_t kMinArcRadius = 10;
constexpr int32_t kMaxArcRadius = CMeasureLineFigure::kMaxRadius;
constexpr int kSmallArcRadius = 800;
constexpr int kUnitsPerMillimetre = 40;
constexpr int kAngleUnitsPerDegree = 64;
constexpr int kSmallArcDegrees = 20;
constexpr int kDiameterStubDivisor = 5;
constexpr int kHeadAtEnd = 2;
constexpr int kHeadAtStart = 4;
constexpr int kHeadsAtBothEnds = kHeadAtEnd | kHeadAtStart;

// Widths of LineSize 0 to 3; larger sizes use LineSizeValue x 4.
constexpr uint16_t kLineSizeWidths[] = {0, 8, 16, 32};
constexpr int kLineSizeValueFactor = 4;

bool IsSerial(uint8_t k) { return k >= kMeasureSerialHorizontal && k <= kMeasureSerialOblique; }
bool IsParallelKind(uint8_t k) {
  return k >= kMeasureParallelHorizontal && k <= kMeasureParallelOblique;
}

// A frame of the dimension line: u runs along it, v from the measured
// points to it.
struct Frame {
  double ox = 0, oy = 0;
  double ux = 1, uy = 0;
  double vx = 0, vy = 1;
  FDMPOINT World(double u, double v) const {
    return {static_cast<int32_t>(std::lround(ox + u * ux + v * vx)),
            static_cast<int32_t>(std::lround(oy + u * uy + v * vy))};
  }
  // The frame coordinates of a world point (the axes need not be
  // perpendicular).
  void Local(FDMPOINT p, double* u, double* v) const {
    const double det = ux * vy - uy * vx;
    const double dx = p.x - ox, dy = p.y - oy;
    *u = det == 0 ? 0 : (dx * vy - dy * vx) / det;
    *v = det == 0 ? 0 : (ux * dy - uy * dx) / det;
  }
};

}  // namespace

// The builders of the children, working on one measure line.
class MeasureLineBuilder {
 public:
  explicit MeasureLineBuilder(CMeasureLineFigure& figure) : f_(figure), d_(figure.data_) {}

  int Run();

 private:
  void InitChildRecord(int kind);
  void AddHiddenPoint(FDMPOINT p);
  void AddDefinitionPoints();
  int AddLine(FDMPOINT a, FDMPOINT b);
  void AddArc(FDMPOINT centre, int32_t radius, int start, int end);
  void AddChildren(const uint8_t* record);
  void AddHead(FDMPOINT tip, int direction, int type);
  void AddDragLine(FDMPOINT a, FDMPOINT b);
  // Heads at the ends of an arc: kHeadAtEnd its end point, kHeadAtStart
  // its start point.
  void AddArrowHeads(int ends, FDMPOINT centre, int32_t radius, int start, int end, bool inward);
  void AddLabelCentred(FDMPOINT centre, int segment, int32_t width);
  // The centre of a label box beside a point of its line of direction
  // lineAngle, on the side of textAngle + 270 degrees with CharPosition 0,
  // the other side with 2 (and the other way round when mirrored): text
  // along textAngle moves across itself by half its height and CharSpace;
  // horizontal text (CharDirection 1) moves across the line by its box's
  // half extent projected on the line's normal and CharSpace, so that the
  // box clears the line whatever its direction.
  FDMPOINT LabelBeside(FDMPOINT onLine, int lineAngle, int textAngle, int32_t width, int32_t height,
                       bool mirrored = false) const;
  // The centre of an angle or arc label box beside its dimension arc:
  // CharPosition 0 outside the arc, 2 inside, 1 on it, on the whole circle.
  // On the upper half the outside is the side above the text; on the lower
  // half, where the upright text's top faces the centre, it is the side
  // below it. The box moves along the radius by its half extent across the
  // arc (half its height for text along the arc, the box's extent
  // projected on the radius for horizontal text) and CharSpace; outside,
  // it is brought back by the sagitta of its half extent along the arc, so
  // that its near corners meet the arc.
  FDMPOINT LabelBesideArc(FDMPOINT onArc, FDMPOINT centre, int32_t radius, int32_t width,
                          int32_t height) const;
  // The centre of a label led out sideways (side -1 left, 1 right) by a
  // drag line from start: past DragLine and half the box, and CharSpace
  // with CharPosition 1 (the label beside the line's end); above the drag
  // line with CharPosition 0 and below it with 2, by half the box's height
  // and CharSpace.
  FDMPOINT DragLabelCentre(FDMPOINT start, int side, int32_t width, int32_t height) const;

  // The dimension line of one segment in its frame at v, measuring from
  // ua to ub, with the label at m (w wide, along its extent along the
  // line): inside or outside the extension lines, broken by a label on
  // it, with outer pieces and a drag line.
  struct LinePlan {
    bool inward = false;
    bool outerPieces = false;
    int pieces = 0;
    bool placed = false;
    FDMPOINT labelCentre{};
    bool headAtG = true;
    bool headAtH = true;
  };
  LinePlan DrawDimensionLine(const Frame& fr, double v, double ua, double ub, double m, int32_t w,
                             int32_t height, double along, bool outside, bool dragOut);
  int BuildLinear();
  int BuildDiameterOrRadius();
  int BuildAngle();
  int BuildDistance();
  int BuildLeader();
  int BuildArc();

  uint16_t LineWidth() const;

  CMeasureLineFigure& f_;
  MeasureLineData& d_;
  uint8_t work_[kWorkRecordBytes] = {};
};

uint16_t MeasureLineBuilder::LineWidth() const {
  if (d_.lineSize < std::size(kLineSizeWidths)) return kLineSizeWidths[d_.lineSize];
  return static_cast<uint16_t>(d_.lineSizeValue * kLineSizeValueFactor);
}

void MeasureLineBuilder::InitChildRecord(int kind) {
  std::memset(work_, 0, sizeof work_);
  work_[kPlaneAt] = kChildPlane;
  shared::PutU16LE(work_ + kKindWordAt, static_cast<uint16_t>(kNewKindBits + kind));
  shared::PutU16LE(work_ + kWeightAt, LineWidth());
  if (kind == static_cast<int>(shared::FigureKind::Line) ||
      kind == static_cast<int>(shared::FigureKind::Circle)) {
    shared::PutU16LE(work_ + kStyleAt, static_cast<uint16_t>(d_.lineKind & kStyleLineMask));
    shared::PutU32LE(work_ + kColourAt, d_.lineColor);
    shared::PutU16LE(work_ + kLengthAt,
                     kind == static_cast<int>(shared::FigureKind::Line) ? kLineBytes : kArcBytes);
    const uint16_t word = shared::ReadU16LE(work_ + kKindWordAt);
    shared::PutU16LE(work_ + kKindWordAt,
                     static_cast<uint16_t>((word | kDrawnLineBit) & ~kClearedKindBit));
  }
}

void MeasureLineBuilder::AddHiddenPoint(FDMPOINT p) {
  InitChildRecord(static_cast<int>(shared::FigureKind::Point));
  shared::PutU16LE(work_ + kLengthAt, kPointBytes);
  shared::PutU16LE(work_ + 8, 0);
  PutRecordPoint(work_ + kPointXAt, p);
  f_.AddChild(work_, 0, 1, 1);
}

void MeasureLineBuilder::AddDefinitionPoints() {
  if (d_.kind == kMeasureDiameter || d_.kind == kMeasureRadius) {
    AddHiddenPoint({d_.labelX[0], d_.labelY[0]});
    InitChildRecord(static_cast<int>(shared::FigureKind::Circle));
    shared::PutI32LE(work_ + kPointXAt, d_.x[0]);
    shared::PutI32LE(work_ + kPointYAt, d_.y[0]);
    shared::PutU16LE(work_ + kArcRadiusXAt, static_cast<uint16_t>(d_.x[1]));
    shared::PutU16LE(work_ + kArcRadiusYAt, static_cast<uint16_t>(d_.y[1]));
    shared::PutU16LE(work_ + kArcStartAt, d_.segmentAngle[7]);
    shared::PutU16LE(work_ + kArcEndAt, d_.segmentAngle[8]);
    shared::PutU16LE(work_ + kSlantAt, d_.firstAngle);
    f_.AddChild(work_, 0, 1, 1);
    return;
  }
  for (int i = 0; i < d_.pointCount; ++i) AddHiddenPoint({d_.x[i], d_.y[i]});
  for (int i = 0; i < f_.LabelCount(); ++i) AddHiddenPoint({d_.labelX[i], d_.labelY[i]});
}

int MeasureLineBuilder::AddLine(FDMPOINT a, FDMPOINT b) {
  InitChildRecord(static_cast<int>(shared::FigureKind::Line));
  PutRecordPoint(work_ + kLineFirstAt, a);
  PutRecordPoint(work_ + kLineSecondAt, b);
  if (!f_.AddChild(work_, 0, 0, 1)) return -1;
  return f_.ChildCount() - 1;
}

void MeasureLineBuilder::AddArc(FDMPOINT centre, int32_t radius, int start, int end) {
  InitChildRecord(static_cast<int>(shared::FigureKind::Circle));
  PutRecordPoint(work_ + kPointXAt, centre);
  shared::PutU16LE(work_ + kArcRadiusXAt, static_cast<uint16_t>(radius));
  shared::PutU16LE(work_ + kArcRadiusYAt, static_cast<uint16_t>(radius));
  shared::PutU16LE(work_ + kArcStartAt, static_cast<uint16_t>(Normalize(start)));
  shared::PutU16LE(work_ + kArcEndAt, static_cast<uint16_t>(Normalize(end)));
  f_.AddChild(work_, 0, 0, 1);
}

void MeasureLineBuilder::AddChildren(const uint8_t* record) {
  if (shared::KindOfWord(shared::ReadU16LE(record + kKindWordAt)) !=
      shared::FigureKind::Composite) {
    f_.AddChild(record, 0, 0, 1);
    return;
  }
  const int count = shared::ReadI16LE(record + kCompositeCountAt);
  for (int i = 0; i < count; ++i) f_.AddChild(CompositeChildAt(record, i), 0, 0, 1);
}

void MeasureLineBuilder::AddHead(FDMPOINT tip, int direction, int type) {
  if (d_.arrowMode == 3) return;
  CCompositeWorkFigure heads;
  heads.SetDocument(f_.Document());
  heads.ResetRecord();
  CArrowStyle style;
  // Types 0 and 1 have forms of their own, 2 and 3 share the filled form,
  // 4 is the dot.
  static constexpr int16_t kHeadStyleOfType[] = {
      CCompositeWorkFigure::kOpenHead, CCompositeWorkFigure::kClosedHead,
      CCompositeWorkFigure::kFilledHead, CCompositeWorkFigure::kFilledHead,
      CCompositeWorkFigure::kDotHead};
  if (type < 0 || type >= static_cast<int>(std::size(kHeadStyleOfType))) return;
  style.m_headStyle = static_cast<int16_t>(kHeadStyleOfType[type] + 1);
  style.m_headLength = d_.arrowLength * kTenthMillimetre;
  style.m_headAngle1 = d_.arrowAngle1;
  style.m_headAngle2 = d_.arrowAngle2;
  style.m_dotSize = static_cast<int16_t>(d_.dotSize);
  heads.SetArrowStyle(style);
  heads.SetEndType(CCompositeWorkFigure::kHeadAtSecond);
  InitChildRecord(static_cast<int>(shared::FigureKind::Line));
  PutRecordPoint(work_ + kLineFirstAt, Along(tip, -kUnitsPerMillimetre, direction));
  PutRecordPoint(work_ + kLineSecondAt, tip);
  if (heads.AddHeadsToLine(work_)) AddChildren(heads.GetRecord());
}

void MeasureLineBuilder::AddDragLine(FDMPOINT a, FDMPOINT b) {
  uint8_t* record = f_.GetRecord();
  for (int i = 0, n = f_.ChildCount(); i < n; ++i) {
    const uint8_t* child = CompositeChildAt(record, i);
    if (shared::KindOfWord(shared::ReadU16LE(child + kKindWordAt)) != shared::FigureKind::Line)
      continue;
    if (shared::ReadU16LE(child) & kFlagGeneratedPart) continue;
    const FDMPOINT p1 = ReadRecordPoint(child + kLineFirstAt);
    const FDMPOINT p2 = ReadRecordPoint(child + kLineSecondAt);
    const bool atSecond = p2.x == a.x && p2.y == a.y;
    const bool atFirst = p1.x == a.x && p1.y == a.y;
    if (!atSecond && !atFirst) continue;
    std::vector<uint8_t> polyline(kWorkRecordBytes, 0);
    std::copy(child, child + kAttributeHeadBytes, polyline.begin());
    shared::PutU16LE(
        polyline.data() + kKindWordAt,
        static_cast<uint16_t>((shared::ReadU16LE(child + kKindWordAt) & ~shared::kFigureKindMask) |
                              static_cast<uint16_t>(shared::FigureKind::Polyline)));
    shared::PutU16LE(polyline.data() + kLengthAt, 0);
    shared::PutU16LE(polyline.data() + kPolylineCountAt, kDragPolylinePoints);
    const FDMPOINT points[kDragPolylinePoints] = {atSecond ? p1 : p2, a, b};
    for (int k = 0; k < kDragPolylinePoints; ++k) {
      PutRecordPoint(polyline.data() + kPolylinePointsAt + kRecordPointBytes * k, points[k]);
    }
    const HFDM store = f_.Document() ? f_.Document()->FigureStore() : nullptr;
    shared::PutU16LE(polyline.data() + kLengthAt,
                     static_cast<uint16_t>(FdmGetRecordSize(store, polyline.data(), 0)));
    // The line goes back in when the polyline does not.
    std::vector<uint8_t> line(child, child + kLineBytes);
    if (f_.RemoveChild(static_cast<int16_t>(i)) &&
        !f_.InsertChild(static_cast<int16_t>(i), polyline.data(), 0)) {
      f_.InsertChild(static_cast<int16_t>(i), line.data(), 0);
    }
    return;
  }
  AddLine(a, b);
}

void MeasureLineBuilder::AddArrowHeads(int ends, FDMPOINT centre, int32_t radius, int start,
                                       int end, bool inward) {
  // Outward heads point back along the arc past its ends, inward heads
  // towards its inside.
  int startDirection = start + (inward ? shared::kQuarterTurn : shared::kThreeQuarterTurn);
  int endDirection = end + (inward ? shared::kThreeQuarterTurn : shared::kQuarterTurn);
  if (radius < kSmallArcRadius) {
    const int turn = (radius / kUnitsPerMillimetre - kSmallArcDegrees) * kAngleUnitsPerDegree;
    startDirection += turn;
    endDirection -= turn;
  }
  if (ends & kHeadAtStart)
    AddHead(Along(centre, radius, start), Normalize(startDirection), d_.arrowType);
  if (ends & kHeadAtEnd) AddHead(Along(centre, radius, end), Normalize(endDirection), d_.arrowType);
}

void MeasureLineBuilder::AddLabelCentred(FDMPOINT centre, int segment, int32_t width) {
  const char* label = d_.labelText[segment].data();
  char value[kMeasureLabelBytes];
  f_.BuildLabelText(label, label, value, true);
  int32_t valueWidth = 0;
  const int32_t valueHeight = value[0] ? f_.MeasureText(d_.charSize, value, &valueWidth) : 0;
  const bool ownAngle = d_.kind == kMeasureSerialOblique || d_.kind == kMeasureParallelOblique;
  const int angle = ownAngle ? (d_.charDirection == 1 ? 0 : d_.segmentAngle[segment])
                             : static_cast<int>(d_.textAngle);
  // Back along the text by half the box, up by half the value's height.
  FDMPOINT topLeft = Along(centre, -width / 2, angle);
  topLeft = Along(topLeft, valueHeight / 2, angle + shared::kThreeQuarterTurn);
  f_.AddLabel(topLeft, segment);
}

MeasureLineBuilder::LinePlan MeasureLineBuilder::DrawDimensionLine(const Frame& fr, double v,
                                                                   double ua, double ub, double m,
                                                                   int32_t w, int32_t height,
                                                                   double along, bool outside,
                                                                   bool dragOut) {
  LinePlan plan;
  const double g = std::min(ua, ub), h = std::max(ua, ub);
  const double room = along / 2 + d_.charSpace;
  const bool onLine = d_.charPosition == 1;
  auto line = [&](double u0, double u1) {
    AddLine(fr.World(u0, v), fr.World(u1, v));
    ++plan.pieces;
  };
  if (m < g - room || m > h + room) {
    // The label outside the extension lines: the whole line, an outer
    // piece on the far side and a line on to the label; heads point in.
    const bool left = m < g - room;
    line(g, h);
    if (left) {
      line(h, h + d_.outerLine);
    } else {
      line(g - d_.outerLine, g);
    }
    const double edge = left ? g : h;
    if (dragOut) {
      line(edge, m);
      const int side = left ? -1 : 1;
      const FDMPOINT start = fr.World(m, v);
      const int32_t dragLength = d_.dragLine + (onLine ? 0 : w);
      AddDragLine(start, {start.x + side * dragLength, start.y});
      plan.labelCentre = DragLabelCentre(start, side, w, height);
      plan.placed = true;
    } else if (onLine) {
      line(left ? m + room : h, left ? g : m - room);
    } else {
      line(left ? m - along / 2 : h, left ? g : m + along / 2);
    }
    plan.inward = true;
    plan.outerPieces = true;
  } else if (!onLine) {
    line(ua, ub);
  } else {
    // The label on the line breaks it; an end the label covers gets no
    // head.
    plan.headAtG = m - room > g;
    plan.headAtH = m + room < h;
    if (plan.headAtG) line(g, m - room);
    if (plan.headAtH) line(m + room, h);
  }
  if (outside && !plan.inward) {
    line(g - d_.outerLine, g);
    line(h, h + d_.outerLine);
    plan.inward = true;
    plan.outerPieces = true;
    plan.headAtG = plan.headAtH = true;
  }
  return plan;
}

FDMPOINT MeasureLineBuilder::LabelBeside(FDMPOINT onLine, int lineAngle, int textAngle,
                                         int32_t width, int32_t height, bool mirrored) const {
  int side = d_.charPosition == 0 ? 1 : d_.charPosition == 2 ? -1 : 0;
  if (mirrored) side = -side;
  if (d_.charDirection != 1) {
    return Along(onLine, side * (height / 2 + d_.charSpace), textAngle + shared::kThreeQuarterTurn);
  }
  const int normal = Normalize(lineAngle + shared::kThreeQuarterTurn);
  const double c = std::abs(FdmCos(normal)) / double(kUnitFixed);
  const double s = std::abs(FdmSin(normal)) / double(kUnitFixed);
  const double projected = width / 2.0 * c + height / 2.0 * s;
  return Along(onLine, static_cast<int32_t>(std::lround(side * (projected + d_.charSpace))),
               normal);
}

FDMPOINT MeasureLineBuilder::LabelBesideArc(FDMPOINT onArc, FDMPOINT centre, int32_t radius,
                                            int32_t width, int32_t height) const {
  const int outward = d_.charPosition == 0 ? 1 : d_.charPosition == 2 ? -1 : 0;
  if (outward == 0) return onArc;
  const int direction = FdmVectorAngle(&centre, &onArc);
  double across = height / 2.0;
  double along = width / 2.0;
  if (d_.charDirection == 1) {
    const double c = std::abs(FdmCos(direction)) / double(kUnitFixed);
    const double s = std::abs(FdmSin(direction)) / double(kUnitFixed);
    across = width / 2.0 * c + height / 2.0 * s;
    along = width / 2.0 * s + height / 2.0 * c;
  }
  double shift = outward * (across + d_.charSpace);
  if (outward > 0) {
    const double half = std::min(along, double(radius));
    shift -= radius - std::sqrt(double(radius) * radius - half * half);
  }
  return Along(onArc, static_cast<int32_t>(std::lround(shift)), direction);
}

FDMPOINT MeasureLineBuilder::DragLabelCentre(FDMPOINT start, int side, int32_t width,
                                             int32_t height) const {
  const bool onLine = d_.charPosition == 1;
  const int32_t across = d_.charPosition == 0   ? -(height / 2 + d_.charSpace)
                         : d_.charPosition == 2 ? height / 2 + d_.charSpace
                                                : 0;
  return {start.x + side * (d_.dragLine + width / 2 + (onLine ? d_.charSpace : 0)),
          start.y + across};
}

int MeasureLineBuilder::BuildLinear() {
  const uint8_t k = d_.kind;
  const bool vertical =
      k == kMeasureVertical || k == kMeasureSerialVertical || k == kMeasureParallelVertical;
  const bool oblique =
      k == kMeasureOblique || k == kMeasureSerialOblique || k == kMeasureParallelOblique;
  const bool parallel = IsParallelKind(k);
  const int segments = std::max(d_.pointCount - 1, 1);
  const int32_t limit = d_.arrowLength * kArrowLengthToDocument;
  std::vector<int32_t> lengths(segments);
  std::vector<double> lineV(segments);
  std::vector<Frame> frames(segments);
  struct LabelPlace {
    FDMPOINT centre;
    int32_t width;
  };
  std::vector<LabelPlace> labels;
  for (int i = 0; i < segments; ++i) {
    const int from = parallel ? 0 : i;
    const FDMPOINT a{d_.x[from], d_.y[from]}, b{d_.x[i + 1], d_.y[i + 1]};
    Frame& fr = frames[i];
    if (oblique) {
      const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      fr.ox = a.x;
      fr.oy = a.y;
      fr.ux = len == 0 ? 1 : dx / len;
      fr.uy = len == 0 ? 0 : dy / len;
      fr.vx = FdmCos(d_.firstAngle) / double(kUnitFixed);
      fr.vy = FdmSin(d_.firstAngle) / double(kUnitFixed);
      lineV[i] = d_.offset + (parallel ? i * d_.spacing : 0);
      lengths[i] = FdmVectorLength(b.x - a.x, b.y - a.y);
    } else {
      if (vertical) {
        fr.ux = 0, fr.uy = 1, fr.vx = 1, fr.vy = 0;
      }
      const auto& across = vertical ? d_.x : d_.y;
      lineV[i] = (across[0] + across[1]) / 2 + d_.offset + (parallel && i > 0 ? i * d_.spacing : 0);
      lengths[i] = vertical ? std::abs(b.y - a.y) : std::abs(b.x - a.x);
    }
  }

  for (int i = 0; i < segments; ++i) {
    const int from = parallel ? 0 : i;
    const Frame& fr = frames[i];
    double ua, va, ub, vb, m, labelV;
    fr.Local({d_.x[from], d_.y[from]}, &ua, &va);
    fr.Local({d_.x[i + 1], d_.y[i + 1]}, &ub, &vb);
    fr.Local({d_.labelX[i], d_.labelY[i]}, &m, &labelV);
    const double v = lineV[i];
    const double g = std::min(ua, ub), h = std::max(ua, ub);
    int32_t w = 0;
    const int32_t hgt = f_.MeasureLabel(&w, i);
    const bool besideVertical = vertical && d_.charDirection == 1;
    // Horizontal labels on an oblique line take the length of their box
    // along it.
    const double along = besideVertical ? hgt
                         : (oblique && d_.charDirection == 1 && d_.segmentAngle[i] != d_.textAngle)
                             ? CMeasureLineFigure::FitLabelToRotation(w, hgt, d_.segmentAngle[i])
                             : w;
    const bool dragOut = d_.dragLinePresence && d_.charDirection == 1 && (vertical || oblique);
    const bool outside = (d_.secondAngle >> i) & 1;
    const LinePlan plan = DrawDimensionLine(fr, v, ua, ub, m, w, hgt, along, outside, dragOut);
    const bool inward = plan.inward, outerPieces = plan.outerPieces, placed = plan.placed;
    const int pieces = plan.pieces;
    FDMPOINT labelCentre = plan.labelCentre;

    // Arrowheads: inward heads stand at the extension lines pointing in,
    // outward heads at the ends of the drawn line pointing out.
    const FDMPOINT gp = fr.World(g, v), hp = fr.World(h, v);
    const int towardsH = FdmVectorAngle(&gp, &hp);
    const int towardsG = Normalize(towardsH + shared::kHalfTurn);
    bool headAtG = plan.headAtG, headAtH = plan.headAtH;
    int typeG = d_.arrowType, typeH = d_.arrowType;
    if (IsSerial(k) && segments > 1) {
      // The joints of a chain: which end of this segment meets which
      // neighbour follows the drawing direction from P(i) to P(i+1).
      const bool reversed = ua > ub;
      const int jointAtG = reversed ? i + 1 : i - 1;  // neighbour segment index
      const int jointAtH = reversed ? i - 1 : i + 1;
      auto rule = [&](int neighbour, bool* draw, int* type) {
        if (neighbour < 0 || neighbour >= segments) return;
        const bool shortSelf = lengths[i] < limit;
        const bool shortNeighbour = lengths[neighbour] < limit;
        if (shortSelf) {
          *type = kDotArrowType;
        } else if (shortNeighbour) {
          if (outerPieces) {
            *type = kDotArrowType;
          } else {
            *draw = false;
          }
        }
      };
      rule(jointAtG, &headAtG, &typeG);
      rule(jointAtH, &headAtH, &typeH);
    }
    if (pieces > 0) {
      if (headAtG) AddHead(gp, inward ? towardsH : towardsG, typeG);
      if (headAtH) AddHead(hp, inward ? towardsG : towardsH, typeH);
    }

    if (!placed) {
      const int side = d_.charPosition == 0 ? -1 : d_.charPosition == 2 ? 1 : 0;
      const double across = besideVertical ? w : hgt;
      labelCentre = fr.World(m, v + side * (across / 2 + d_.charSpace));
      if (oblique) {
        const int textAngle =
            k == kMeasureOblique ? static_cast<int>(d_.textAngle) : d_.segmentAngle[i];
        labelCentre = LabelBeside(fr.World(m, v), d_.segmentAngle[i], textAngle, w, hgt);
      }
    }
    labels.push_back({labelCentre, w});
  }

  if (!d_.additionalLinePresence) {
    for (int j = 0; j < d_.pointCount; ++j) {
      const int segment = parallel ? std::max(j - 1, 0) : std::min(j, segments - 1);
      const Frame& fr = frames[segment];
      double u, pv;
      fr.Local({d_.x[j], d_.y[j]}, &u, &pv);
      double v = lineV[segment];
      if (parallel && j == 0 && segments > 1 && (d_.offset >= 0) == (d_.spacing >= 0)) {
        v = lineV[segments - 1];
      }
      const double direction = v >= pv ? 1 : -1;
      AddLine(fr.World(u, pv + direction * d_.additionalLineSpace),
              fr.World(u, v + direction * d_.extendAdditionalLine));
    }
  }
  // The label frames come last, segment by segment.
  for (int i = 0; i < segments; ++i) AddLabelCentred(labels[i].centre, i, labels[i].width);
  return 1;
}

int MeasureLineBuilder::BuildDiameterOrRadius() {
  const FDMPOINT centre{d_.x[0], d_.y[0]};
  const int32_t radius = d_.offset;
  const FDMPOINT label{d_.labelX[0], d_.labelY[0]};
  const bool diameter = d_.kind == kMeasureDiameter;
  int angle = d_.segmentAngle[0];
  Frame fr;
  auto frameAt = [&](int a) {
    fr.ox = centre.x;
    fr.oy = centre.y;
    fr.ux = FdmCos(a) / double(kUnitFixed);
    fr.uy = FdmSin(a) / double(kUnitFixed);
    fr.vx = -fr.uy;
    fr.vy = fr.ux;
  };
  frameAt(angle);
  double m = 0, across = 0;
  fr.Local(label, &m, &across);
  if (!diameter && m < 0) {
    // A radius is drawn on the label's side of the centre.
    angle = Normalize(angle + shared::kHalfTurn);
    frameAt(angle);
    fr.Local(label, &m, &across);
  }
  double ua = diameter ? -radius : 0, ub = radius;
  bool headNear = diameter, headFar = true;
  const bool wholeCircle = d_.segmentAngle[7] == d_.segmentAngle[8] ||
                           (d_.segmentAngle[7] == 0 && d_.segmentAngle[8] == shared::kFullTurn);
  if (diameter && !wholeCircle) {
    // A measured arc: an end off the arc stops at a fifth of the radius
    // and has no head; with neither end on the arc both are drawn.
    const int start = d_.segmentAngle[7] + d_.firstAngle, end = d_.segmentAngle[8] + d_.firstAngle;
    const bool farOn = CMeasureLineFigure::IsAngleBetween(start, end, angle);
    const bool nearOn = CMeasureLineFigure::IsAngleBetween(start, end, angle + shared::kHalfTurn);
    if (farOn && !nearOn) {
      ua = -radius / kDiameterStubDivisor;
      headNear = false;
    } else if (nearOn && !farOn) {
      ub = radius / kDiameterStubDivisor;
      headFar = false;
    }
  }
  int32_t w = 0;
  const int32_t hgt = f_.MeasureLabel(&w, 0);
  const double along =
      d_.charDirection == 1 ? CMeasureLineFigure::FitLabelToRotation(w, hgt, angle) : w;
  const bool dragOut = d_.dragLinePresence && d_.charDirection == 1;
  const LinePlan plan =
      DrawDimensionLine(fr, 0, ua, ub, m, w, hgt, along, d_.secondAngle == 1, dragOut);
  const FDMPOINT near = fr.World(ua, 0), far = fr.World(ub, 0);
  if (plan.pieces > 0) {
    if (headFar && plan.headAtH) {
      AddHead(far, plan.inward ? Normalize(angle + shared::kHalfTurn) : angle, d_.arrowType);
    }
    if (headNear && plan.headAtG) {
      AddHead(near, plan.inward ? angle : Normalize(angle + shared::kHalfTurn), d_.arrowType);
    }
  }
  AddLabelCentred(plan.placed ? plan.labelCentre
                              : LabelBeside(fr.World(m, 0), d_.segmentAngle[0],
                                            static_cast<int>(d_.textAngle), w, hgt),
                  0, w);
  return 1;
}

int MeasureLineBuilder::BuildAngle() {
  const FDMPOINT vertex{d_.x[4], d_.y[4]};
  const int32_t radius = std::clamp<int32_t>(d_.offset, kMinArcRadius, kMaxArcRadius);
  // A radius past the largest arc is held to it; the arc still runs
  // through the label, its centre moved from the vertex towards the label.
  const FDMPOINT centre = d_.offset > kMaxArcRadius ? Along({d_.labelX[0], d_.labelY[0]},
                                                            -kMaxArcRadius, d_.segmentAngle[0])
                                                    : vertex;
  const int first = d_.firstAngle, second = d_.secondAngle;
  int label = d_.segmentAngle[0];
  if (label < first) label += shared::kFullTurn;
  // OuterLine as an angle at this radius.
  const int outer = Normalize(
      static_cast<int>(d_.outerLine / (radius * std::numbers::pi / 180.0) * kAngleUnitsPerDegree));
  int32_t w = 0;
  const int32_t hgt = f_.MeasureLabel(&w, 0);
  int before = 0, after = 0;
  const int16_t storedOffset = d_.offset;
  d_.offset = static_cast<int16_t>(radius);
  f_.LabelGapAngles(centre, w, hgt, &before, &after);
  d_.offset = storedOffset;
  const bool onLine = d_.charPosition == 1;
  const bool within = CMeasureLineFigure::IsAngleBetween(first, second, label);
  bool inward = false;
  int ends = kHeadsAtBothEnds;
  if (!within && second - first < shared::kHalfTurn) {
    // The label beyond one end: the whole arc, an outer piece beyond the
    // other end and a piece on to the label; heads point in.
    AddArc(centre, radius, first, second);
    const int toFirst = AngleDistance(label, first), toSecond = AngleDistance(label, second);
    if (toFirst <= toSecond) {
      AddArc(centre, radius, second, second + outer);
      AddArc(centre, radius, first - toFirst + (onLine ? after : 0), first);
    } else {
      AddArc(centre, radius, first - outer, first);
      AddArc(centre, radius, second, second + toSecond - (onLine ? before : 0));
    }
    inward = true;
  } else if (within && onLine) {
    ends = 0;
    if (label - before > first) {
      AddArc(centre, radius, first, label - before);
      ends |= kHeadAtStart;
    }
    if (label + after < second) {
      AddArc(centre, radius, label + after, second);
      ends |= kHeadAtEnd;
    }
  } else {
    AddArc(centre, radius, first, second);
  }
  if (within && d_.spacing == 1) {
    AddArc(centre, radius, first - outer, first);
    AddArc(centre, radius, second, second + outer);
    inward = true;
    ends = kHeadsAtBothEnds;
  }
  AddArrowHeads(ends, centre, radius, first, second, inward);
  if (!d_.additionalLinePresence) {
    for (int ref : {6, 7}) {
      const FDMPOINT end{d_.x[ref], d_.y[ref]};
      const int direction = ref == 6 ? first : second;
      const int32_t reach = FdmVectorLength(end.x - vertex.x, end.y - vertex.y);
      if (reach + d_.additionalLineSpace >= radius) continue;
      AddLine(Along(vertex, reach + d_.additionalLineSpace, direction),
              Along(vertex, radius + d_.extendAdditionalLine, direction));
    }
  }
  AddLabelCentred(LabelBesideArc({d_.labelX[0], d_.labelY[0]}, centre, radius, w, hgt), 0, w);
  return 1;
}

int MeasureLineBuilder::BuildDistance() {
  const FDMPOINT a{d_.x[4], d_.y[4]}, b{d_.x[5], d_.y[5]};
  const int direction = FdmVectorAngle(&a, &b);
  Frame fr;
  fr.ox = a.x;
  fr.oy = a.y;
  fr.ux = FdmCos(direction) / double(kUnitFixed);
  fr.uy = FdmSin(direction) / double(kUnitFixed);
  fr.vx = -fr.uy;
  fr.vy = fr.ux;
  double m = 0, across = 0;
  fr.Local({d_.labelX[0], d_.labelY[0]}, &m, &across);
  const double length = FdmVectorLength(b.x - a.x, b.y - a.y);
  int32_t w = 0;
  const int32_t hgt = f_.MeasureLabel(&w, 0);
  const bool dragOut = d_.dragLinePresence && d_.charDirection == 1;
  const LinePlan plan = DrawDimensionLine(fr, 0, 0, length, m, w, hgt, w, d_.spacing == 1, dragOut);
  if (plan.pieces > 0) {
    const int back = Normalize(direction + shared::kHalfTurn);
    if (plan.headAtG) AddHead(a, plan.inward ? direction : back, d_.arrowType);
    if (plan.headAtH) AddHead(b, plan.inward ? back : direction, d_.arrowType);
  }
  AddLabelCentred(plan.placed ? plan.labelCentre
                              : LabelBeside(fr.World(m, 0), Fold(direction),
                                            static_cast<int>(d_.textAngle), w, hgt),
                  0, w);
  return 1;
}

int MeasureLineBuilder::BuildLeader() {
  const FDMPOINT anchor{d_.x[2], d_.y[2]};
  FDMPOINT end = Along(anchor, d_.offset, d_.firstAngle);
  d_.labelX[0] = end.x;
  d_.labelY[0] = end.y;
  int32_t w = 0;
  const int32_t hgt = f_.MeasureLabel(&w, 0);
  const bool dragOut = d_.dragLinePresence && d_.charDirection == 1;
  const bool onLine = d_.charPosition == 1;
  // A chamfer's or leader's label changes sides when the leader runs
  // down the page from its anchor (directions below 11520): CharPosition 0
  // puts it below such a leader and above one that runs up, on the side the
  // leader heads to; its text stays upright.
  const bool mirrored = d_.kind != kMeasureGuidePost &&
                        Normalize(static_cast<int>(d_.firstAngle)) < shared::kHalfTurn;
  FDMPOINT labelCentre =
      LabelBeside(end, d_.firstAngle, static_cast<int>(d_.textAngle), w, hgt, mirrored);
  if (dragOut) {
    AddLine(anchor, end);
    const int side = end.x >= anchor.x ? 1 : -1;
    const int32_t dragLength = d_.dragLine + (onLine ? 0 : w);
    AddDragLine(end, {end.x + side * dragLength, end.y});
    labelCentre = DragLabelCentre(end, side, w, hgt);
  } else if (onLine) {
    if (d_.offset > w / 2) AddLine(anchor, Along(end, -(w / 2 + d_.charSpace), d_.firstAngle));
  } else {
    AddLine(anchor, Along(end, w / 2, d_.firstAngle));
  }
  AddHead(anchor, Normalize(d_.firstAngle + shared::kHalfTurn), d_.arrowType);
  AddLabelCentred(labelCentre, 0, w);
  return 1;
}

int MeasureLineBuilder::BuildArc() {
  const int32_t radius = std::clamp<int32_t>(d_.offset, kMinArcRadius, kMaxArcRadius);
  const int middle = Normalize((d_.firstAngle + d_.secondAngle) / 2);
  const FDMPOINT centre = Along({d_.x[4], d_.y[4]}, d_.additionalLineSpace, middle);
  const FDMPOINT label = Along(centre, radius, d_.segmentAngle[0]);
  d_.labelX[0] = label.x;
  d_.labelY[0] = label.y;
  int32_t w = 0;
  const int32_t hgt = f_.MeasureLabel(&w, 0);
  if (d_.charPosition == 1) {
    int before = 0, after = 0;
    const int16_t offset = d_.offset;
    d_.offset = static_cast<int16_t>(radius);
    f_.LabelGapAngles(centre, w + 2 * d_.charSpace, hgt + 2 * d_.charSpace, &before, &after);
    d_.offset = offset;
    int labelAt = d_.segmentAngle[0];
    if (labelAt < d_.firstAngle) labelAt += shared::kFullTurn;
    if (labelAt - before > d_.firstAngle) AddArc(centre, radius, d_.firstAngle, labelAt - before);
    if (labelAt + after < d_.secondAngle) AddArc(centre, radius, labelAt + after, d_.secondAngle);
  } else {
    AddArc(centre, radius, d_.firstAngle, d_.secondAngle);
  }
  AddLabelCentred(LabelBesideArc(label, centre, radius, w, hgt), 0, w);
  return 1;
}

int MeasureLineBuilder::Run() {
  AddDefinitionPoints();
  switch (d_.kind) {
    case kMeasureHorizontal:
    case kMeasureVertical:
    case kMeasureOblique:
    case kMeasureSerialHorizontal:
    case kMeasureSerialVertical:
    case kMeasureSerialOblique:
    case kMeasureParallelHorizontal:
    case kMeasureParallelVertical:
    case kMeasureParallelOblique:
      return BuildLinear();
    case kMeasureDiameter:
    case kMeasureRadius:
      return BuildDiameterOrRadius();
    case kMeasureAngle:
      return d_.firstAngle == d_.secondAngle ? BuildDistance() : BuildAngle();
    case kMeasureDistance:
      return BuildDistance();
    case kMeasureChamfer:
    case kMeasureLeader:
    case kMeasureGuidePost:
      return BuildLeader();
    case kMeasureArc:
      return BuildArc();
    default:
      return 0;
  }
}

int CMeasureLineFigure::BuildKind() {
  if (data_.kind > kLastMeasureKind) return 0;
  return MeasureLineBuilder(*this).Run();
}

int32_t CMeasureLineFigure::LabelSideOffset() {
  if (data_.charPosition == 1) return 0;
  int32_t w = 0;
  const int32_t h = MeasureLabel(&w, 0);
  double extent;
  if (data_.charDirection == 1) {
    const double a =
        (data_.segmentAngle[0] + shared::kThreeQuarterTurn) * std::numbers::pi / shared::kHalfTurn;
    extent = (std::abs(w * std::cos(a)) + std::abs(h * std::sin(a))) / 2;
  } else {
    extent = h / 2.0;
  }
  const auto length = static_cast<int32_t>(std::lround(extent + data_.charSpace));
  const bool within = Normalize(data_.firstAngle - data_.segmentAngle[0]) < shared::kHalfTurn;
  const bool negate = data_.charPosition == 2 ? within : !within;
  return negate ? -length : length;
}

int32_t CMeasureLineFigure::FitLabelToRotation(int32_t width, int32_t height, int angle) {
  if (width <= 0 || height <= 0) return width;
  const double a = Normalize(angle) * std::numbers::pi / shared::kHalfTurn;
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  const double alongWidth = c > 0 ? width / c : INFINITY;
  const double alongHeight = s > 0 ? height / s : INFINITY;
  return static_cast<int32_t>(std::lround(std::min(alongWidth, alongHeight)));
}

void CMeasureLineFigure::LabelGapAngles(FDMPOINT centre, int32_t width, int32_t height,
                                        int* startGap, int* endGap) {
  *startGap = *endGap = 0;
  const double r = data_.offset;
  if (width <= 0 || height <= 0 || r <= 0) return;
  const FDMPOINT label{data_.labelX[0], data_.labelY[0]};
  const int labelDirection = FdmVectorAngle(&centre, &label);
  // The box in the frame of the text, its centre at the label position.
  const double t =
      static_cast<int>(data_.textAngle % shared::kFullTurn) * std::numbers::pi / shared::kHalfTurn;
  const double tx = std::cos(t), ty = std::sin(t);
  const double lx = label.x - centre.x, ly = label.y - centre.y;
  const double cu = lx * tx + ly * ty, cv = -lx * ty + ly * tx;
  const double hu = width / 2.0, hv = height / 2.0;
  int before = shared::kQuarterTurn, after = shared::kQuarterTurn;
  auto take = [&](double u, double v) {
    const double x = u * tx - v * ty, y = u * ty + v * tx;
    const FDMPOINT p{centre.x + static_cast<int32_t>(std::lround(x)),
                     centre.y + static_cast<int32_t>(std::lround(y))};
    int d = Normalize(FdmVectorAngle(&centre, &p) - labelDirection);
    if (d > shared::kHalfTurn) {
      before = std::min(before, shared::kFullTurn - d);
    } else {
      after = std::min(after, d);
    }
  };
  for (double u : {cu - hu, cu + hu}) {
    if (std::abs(u) > r) continue;
    const double v = std::sqrt(r * r - u * u);
    for (double vv : {v, -v}) {
      if (vv >= cv - hv && vv <= cv + hv) take(u, vv);
    }
  }
  for (double v : {cv - hv, cv + hv}) {
    if (std::abs(v) > r) continue;
    const double u = std::sqrt(r * r - v * v);
    for (double uu : {u, -u}) {
      if (uu >= cu - hu && uu <= cu + hu) take(uu, v);
    }
  }
  *startGap = before;
  *endGap = after;
}
