/*
 * Draws a pair of four-point polylines along a dragged centre line and keeps the width, both ends
 * and the width handle in the parameter block. BeginShape makes the two children; after that
 * Layout only rewrites their points in place, and SidePoints refuses when they are not as
 * expected. Moving a handle or changing the bridge width follows one path: Ends recovers the
 * centre line from the children, Layout writes the new points and sets the members, and
 * StoreParameters turns those members into the block. StoreParameters therefore has to come after
 * Layout or after the reading of the points in SyncParameters.
 */
#include "figures/BridgeFigure.h"

#include <algorithm>
#include <cmath>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "objectmodel/attributes/InputSetup.h"
#include "geometry/LineGeometry.h"
#include "figures/SpecialFigurePieces.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CBridgeFigure, CSpecialFigure)

namespace {

FDMPOINT BridgePointAt(const uint8_t* polyline, int i) {
  return figures::ReadRecordPoint(polyline + figures::kListPointsAt +
                                  figures::kRecordPointBytes * i);
}

// Drops the fraction toward zero, so offsets of opposite sign keep the same size: 2.7 gives 2 and
// -2.7 gives -2.
int32_t Truncated(double v) { return geometry::SaturatedInt32(std::trunc(v)); }

// A line weight of mm millimetres, held to 0..100 mm.
uint16_t BridgeLineWeight(double mm) {
  // Half a millimetre becomes 20 units. The clamp has to run before the narrowing to 16 bits,
  // where a negative value would wrap to a large weight.
  return static_cast<uint16_t>(std::clamp(Truncated(mm * 40), 0, int32_t{figures::kMaxLineWeight}));
}

}  // namespace

int32_t CBridgeFigure::WidthFor(double mm) {
  // The sum is taken in 64 bits because a very large weight plus 128 could overflow 32 bits. A
  // weight of 2 mm gives 128 + 80 = 208; 100 mm reaches the upper limit.
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{kMinWidth} + Truncated(mm * kWeightPerMm), kMinWidth, kMaxWidth));
}

int CBridgeFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  IFigureDocument* document = Document();
  if (!setup || !document) return 0;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  uint8_t* child = ChildScratch();
  for (int side = 0; side < 2; ++side) {
    InitChildRecord(child, static_cast<int>(shared::FigureKind::Polyline));
    shared::PutU16LE(child + figures::kLengthAt, kPolylineBytes);
    shared::PutU16LE(child + figures::kCountAt, kCorners);
    // The four corners all lie on the start point until FitToRect lays them out. The count is
    // already final, since Layout moves points but adds none.
    for (int i = 0; i < kCorners; ++i) {
      figures::PutRecordPoint(child + figures::kListPointsAt + figures::kRecordPointBytes * i,
                              start);
    }
    SetRecordColour(child, kWhite);
    SetRecordWeight(child, BridgeLineWeight(setup->m_bridgeLineWidth));
    if (!AddChild(child, 0, 0, 1)) return 0;
  }
  // The bridge spans the line it was started on.
  CBorder under;
  double weight = 0;
  // The figure under the start point wins over the command's border. With neither, the weight
  // stays 0 and the width is the minimum of 128.
  if (document->GetBorderOfFigureAt(start, &under)) {
    weight = under.m_weight;
  } else if (const CBorder* border = document->GetCommandBorder(kBridgeCommand)) {
    weight = border->m_weight;
  }
  width_ = WidthFor(weight);
  return 1;
}

// Guards the in-place writes of Layout, which rely on room for four points in each child. After a
// false answer the output may be partly filled.
bool CBridgeFigure::SidePoints(FDMPOINT (*sides)[kCorners]) {
  if (ChildCount() != 2) return false;
  for (int16_t side = 0; side < 2; ++side) {
    const uint8_t* line = GetChild(side);
    if (figures::RecordKindOf(line) != shared::FigureKind::Polyline ||
        shared::ReadU16LE(line + figures::kCountAt) != kCorners) {
      return false;
    }
    for (int i = 0; i < kCorners; ++i) sides[side][i] = BridgePointAt(line, i);
  }
  return true;
}

// Layout offsets matching corners of the two lines by equal and opposite amounts, so the middle
// between them is exactly the end of the centre line, whatever the width.
bool CBridgeFigure::Ends(FDMPOINT* start, FDMPOINT* end) {
  FDMPOINT sides[2][kCorners];
  if (!SidePoints(sides)) return false;
  *start = figures::MidPoint(sides[0][0], sides[1][0]);
  *end = figures::MidPoint(sides[0][kCorners - 1], sides[1][kCorners - 1]);
  return true;
}

bool CBridgeFigure::Layout(FDMPOINT start, FDMPOINT end, int32_t w) {
  FDMPOINT sides[2][kCorners];
  if (!SidePoints(sides)) return false;
  w = std::clamp(w, kMinWidth, kMaxWidth);
  const int64_t flare = w * kFlarePerWidth / kRatioOne;
  const int64_t length = Truncated(
      std::hypot(static_cast<double>(end.x) - start.x, static_cast<double>(end.y) - start.y));
  // Below twice the flare the inner corners would pass each other, so each goes only half way. At
  // width 200 and length 100 the run is 50, while the sideways reach of the flare stays 80.
  const int64_t run = length < 2 * flare ? length / 2 : flare;
  const double angle = FigureRecordTool::AngleToRadians(FdmVectorAngle(&start, &end));
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  const int32_t l = Truncated(w * s / 2);
  const int32_t v = Truncated(w * c / 2);
  const int32_t m = Truncated(s * flare);
  const int32_t u = Truncated(c * flare);
  const int32_t t = Truncated(c * run);
  const int32_t a = Truncated(s * run);
  const FDMPOINT lines[2][kCorners] = {{{start.x - l - m, start.y + v + u},
                                        {start.x - l + t, start.y + v + a},
                                        {end.x - l - t, end.y + v - a},
                                        {end.x - l - m, end.y + v + u}},
                                       {{start.x + l + m, start.y - v - u},
                                        {start.x + l + t, start.y - v + a},
                                        {end.x + l - t, end.y - v - a},
                                        {end.x + l + m, end.y - v - u}}};
  for (int16_t side = 0; side < 2; ++side) {
    uint8_t* line = GetChild(side);
    for (int i = 0; i < kCorners; ++i) {
      figures::PutRecordPoint(line + figures::kListPointsAt + figures::kRecordPointBytes * i,
                              lines[side][i]);
    }
  }
  width_ = w;
  start_ = start;
  end_ = end;
  const FDMPOINT middle = figures::MidPoint(start, end);
  widthHandle_ = {middle.x - l, middle.y + v};
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

int CBridgeFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return Layout(corner1, corner2, width_) ? 1 : 0;
}

// The points are stored as ratios of the frame, so the children must already have their new
// positions and bounds.
int CBridgeFigure::StoreParameters() {
  const FDMRECT f = GetFrame();
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetFirstParameter(width_);
  block.SetHandleCount(3);
  block.SetHandle(kWidthHandle, PointToRatio(f, widthHandle_));
  block.SetHandle(kStartHandle, PointToRatio(f, start_));
  block.SetHandle(kEndHandle, PointToRatio(f, end_));
  return WriteBlock(block) ? 1 : 0;
}

// The stored width goes before the member, which starts at 128 in a new object until something
// sets it.
int32_t CBridgeFigure::BlockWidth() {
  SpecialFigureParameterBlock block;
  return ReadBlock(&block) ? block.FirstParameter() : width_;
}

void CBridgeFigure::MoveShapeHandle(FDMPOINT point, int index) {
  FDMPOINT start{}, end{};
  if (!Ends(&start, &end)) return;
  int32_t w = BlockWidth();
  if (index == kStartHandle) {
    start = point;
  } else if (index == kEndHandle) {
    end = point;
  } else {
    // The distance is the cross product over the length. For a line from (0, 0) to (1000, 0) and a
    // point (300, 150) it is 150000 / 1000 = 150, so the width becomes 300. A line of length 0 has
    // no direction, and the distance to its start is used instead.
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double length = std::hypot(dx, dy);
    const double distance = length == 0 ? std::hypot(static_cast<double>(point.x) - start.x,
                                                     static_cast<double>(point.y) - start.y)
                                        : std::abs(dx * (static_cast<double>(point.y) - start.y) -
                                                   dy * (static_cast<double>(point.x) - start.x)) /
                                              length;
    w = Truncated(2 * distance);
  }
  if (!Layout(start, end, w)) return;
  StoreParameters();
  GetFrame();
}

int CBridgeFigure::SyncParameters() {
  FDMPOINT sides[2][kCorners];
  if (!SidePoints(sides) || !Ends(&start_, &end_)) return 0;
  // The middle of the two inner corners is where Layout puts this handle. The width is taken from
  // the block and not measured from the points.
  widthHandle_ = figures::MidPoint(sides[0][1], sides[0][2]);
  width_ = BlockWidth();
  const int stored = StoreParameters();
  GetFrame();
  return stored;
}

int CBridgeFigure::ApplyLineAttributes(const CBorder& border) {
  // A colour at or above the limit leaves the lines as they are; the answer is 1 either way.
  if (border.m_color < kFirstUnsetColour) {
    for (int16_t side = 0; side < ChildCount(); ++side) {
      SetRecordColour(GetChild(side), border.m_color);
    }
  }
  return 1;
}

int CBridgeFigure::ChangeBorder(const CBorder& border, int flag) {
  ApplyLineAttributes(border);
  if (border.m_weight == CBorder::kMixedWeight) return 1;
  if (flag == 0) {
    for (int16_t side = 0; side < ChildCount(); ++side) {
      SetRecordWeight(GetChild(side), BridgeLineWeight(border.m_weight));
    }
    GetFrame();
    return 1;
  }
  // The centre line is read before Layout overwrites the points it comes from. If either step
  // refuses, the width stays and the answer is still 1.
  FDMPOINT start{}, end{};
  if (Ends(&start, &end) && Layout(start, end, WidthFor(border.m_weight))) {
    StoreParameters();
    GetFrame();
  }
  return 1;
}

void CBridgeFigure::ConstrainProportional(FDMPOINT start, FDMPOINT* point) {
  SnapPointTo45Degrees(point, start);
}

bool CBridgeFigure::GetBorder(CBorder* border, int* present) {
  if (!border || ChildCount() < 1) return false;
  border->m_color = shared::ReadU32LE(GetChild(0) + figures::kColourAt);
  border->m_lineStyle = CBorder::kDefaultLineStyle;
  // The inverse of WidthFor: a width of 208 gives 80 x 0.025 = 2 mm.
  border->m_weight = (BlockWidth() - kMinWidth) * kMmPerWeight;
  if (present) *present = 1;
  return true;
}

double CBridgeFigure::GetLineWeight() {
  if (ChildCount() < 1) return -1;
  return shared::ReadU16LE(GetChild(0) + figures::kWeightAt) * kMmPerWeight;
}
