/*
 * Draws, stores and edits a rectangle with a jet that points at a tip. FitToRect shapes a closed
 * five-point rectangle from the first drag; FitSecondStage reads it back and has
 * BuildCalloutOutline lay out the eight-point outline. StoreRatios then keeps the tip and corners
 * as ratios of the frame, which StoreParameters needs when it writes the block. Later edits start
 * from the block, not from the members.
 */
#include "figures/RectCalloutFigure.h"

#include <cstdlib>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/attributes/InputSetup.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CRectCalloutFigure, CTextSpecialFigure)

namespace {

constexpr uint16_t kStageOneStyle = 0x100;
constexpr uint16_t kOutlineStyle = 0x500;
constexpr int32_t kHalfMinSide = CRectCalloutFigure::kMinSide / 2;
// RCallOutJetWidth and RCallOutJetRatio are in 1/200 of the edge.
constexpr int32_t kRatioPerJetUnit = 50;
constexpr int32_t kUnitCentre = CSpecialFigure::kRatioOne / 2;
// The direction from the centre to the tip plus 225 degrees.
constexpr int32_t kJetTurnOffset = 14400;
// Angles count 64 to the degree: 225 x 64 = 14400 above and 45 x 64 = 2880 here.
constexpr int32_t kEighthTurn = 2880;

// The words of the block that are the kind's own.
constexpr int kJetStartAt = 24;
constexpr int kCorner1At = 48;
constexpr int kCorner2At = 56;
constexpr int kJetEndAt = 64;

// One axis of the first-stage rectangle: centre and half size.
struct AxisFit {
  int32_t centre;
  int32_t half;
};

// The minimum of 160 holds for a corner-to-corner drag with or without text, but for a centred one
// only with text. Uncentred, 0 to 301 gives centre 150 and half 150, so the side ends at 300; 0 to
// 50 gives 0 to 160, and a drag of no length grows to the low side.
AxisFit FitAxis(int32_t start, int32_t current, bool centred, bool withText) {
  const int32_t distance = std::abs(current - start);
  if (centred) {
    int32_t half = distance;
    // A half of 79 gives 158 and is raised to 80; a half of 80 gives 160 and stays.
    if (withText && 2 * half < CRectCalloutFigure::kMinSide - 1) half = kHalfMinSide;
    return {start, half};
  }
  if (distance >= CRectCalloutFigure::kMinSide)
    return {start + (current - start) / 2, distance / 2};
  return {current > start ? start + kHalfMinSide : start - kHalfMinSide, kHalfMinSide};
}

// One axis of the text area.
bool TextAxis(int32_t low, int32_t high, int32_t margin, int32_t* outLow, int32_t* outHigh) {
  // Strictly more than 160 must remain: 0 to 400 with margin 20 gives 20 to 380. For 0 to 100 the
  // fallback gives -30 to 130, wider than the rectangle itself.
  if (low + margin + CRectCalloutFigure::kMinSide < high - margin) {
    *outLow = low + margin;
    *outHigh = high - margin;
    return true;
  }
  *outLow = (low + high - CRectCalloutFigure::kMinSide) / 2;
  *outHigh = *outLow + CRectCalloutFigure::kMinSide;
  return false;
}

}  // namespace

void CRectCalloutFigure::JetBase(int32_t width, int32_t ratio, int32_t* start, int32_t* end) {
  // The end is taken from the start, so an odd width stays exact: w 2001 around 5000 gives 4000 to
  // 6001.
  const int32_t w = PercentRatio(width, kRatioPerJetUnit);
  *start = PercentRatio(ratio, kRatioPerJetUnit) - w / 2;
  *end = *start + w;
}

FDMRECT CRectCalloutFigure::CalloutTextArea(const FDMRECT& r, int32_t margin, bool* fitted) {
  FDMRECT area{};
  const bool x = TextAxis(r.left, r.right, margin, &area.left, &area.right);
  const bool y = TextAxis(r.top, r.bottom, margin, &area.top, &area.bottom);
  if (fitted) *fitted = x && y;
  return area;
}

void CRectCalloutFigure::ReadSetup(bool withJet) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return;
  textMargin_ = setup->m_spFigTextMargin;
  textFlag_ = setup->m_spFigIsText;
  if (withJet) {
    JetBase(setup->m_rCallOutJetWidth, setup->m_rCallOutJetRatio, &jetStart_, &jetEnd_);
  } else {
    // Box mode 1 gives 0, corner to corner; another mode gives a nonzero value, which FitToRect
    // takes as centred.
    centred_ = setup->m_boxMode - 1;
  }
}

// The points all start at one position and are spread out by the first fit. The count must be
// right from here on, as BuildCalloutOutline refuses a child that has not 8 points.
bool CRectCalloutFigure::AppendOutline(int points, uint16_t style, FDMPOINT at) {
  uint8_t* child = ChildScratch();
  InitChildRecord(child, static_cast<int>(FigureKind::Polyline));
  shared::PutU16LE(child + figures::kStyleAt, style);
  shared::PutU16LE(child + figures::kCountAt, static_cast<uint16_t>(points));
  for (int i = 0; i < points; ++i) {
    figures::PutRecordPoint(child + figures::kListPointsAt + figures::kRecordPointBytes * i, at);
  }
  shared::PutU16LE(
      child + figures::kLengthAt,
      static_cast<uint16_t>(figures::kListPointsAt + figures::kRecordPointBytes * points));
  return AppendNewChild(child);
}

bool CRectCalloutFigure::GetReferencePoint(FDMPOINT* out) {
  const std::vector<FDMPOINT> points = PolylinePoints();
  if (!out || points.size() < 2) return false;
  *out = points[1];
  return true;
}

int CRectCalloutFigure::BeginShape(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ReadSetup(false);
  AppendOutline(kStageOnePoints, kStageOneStyle, start);
  return 0;
}

int CRectCalloutFigure::FitToRect(FDMPOINT start, FDMPOINT current) {
  const bool withText = textFlag_ == kWithText;
  const AxisFit x = FitAxis(start.x, current.x, centred_ != 0, withText);
  const AxisFit y = FitAxis(start.y, current.y, centred_ != 0, withText);
  // The order matters: FitSecondStage takes points 0 and 2 as opposite corners. The fifth point
  // repeats the first to close the rectangle.
  const FDMPOINT points[kStageOnePoints] = {{x.centre - x.half, y.centre - y.half},
                                            {x.centre - x.half, y.centre + y.half},
                                            {x.centre + x.half, y.centre + y.half},
                                            {x.centre + x.half, y.centre - y.half},
                                            {x.centre - x.half, y.centre - y.half}};
  SetPolylinePoints(points, kStageOnePoints);
  return 1;
}

int CRectCalloutFigure::BeginSecondStage(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  AppendOutline(kOutlinePoints, kOutlineStyle, start);
  ReadSetup(true);
  return 0;
}

// Works on a scratch copy of child 0 and puts it back last, so an earlier refusal leaves the child
// as it was. The shape is built in a unit square with the jet on the edge y = 10000, turned about
// the centre and then mapped onto rect.
bool CRectCalloutFigure::BuildCalloutOutline(const FDMRECT& rect, FDMPOINT tip) {
  uint8_t* outline = ChildScratch();
  if (!PolylineChild() || !CopyChild(0, outline) ||
      shared::ReadU16LE(outline + figures::kCountAt) != kOutlinePoints) {
    return false;
  }
  // With the tip in ratios of the rectangle, the diagonals part the four edges at equal angles
  // whatever the rectangle's proportions.
  const FDMPOINT unitTip = PointToRatio(rect, tip);
  const FDMPOINT centre{kUnitCentre, kUnitCentre};
  const int32_t c = FdmNormalizeAngle(FdmVectorAngle(&centre, &unitTip) + kJetTurnOffset);
  // In the first half of each quarter turn the jet is mirrored along its edge: 1000 to 3000
  // becomes 7000 to 9000. Start and end swap roles so that their order is kept.
  const bool mirrored = c % shared::kQuarterTurn <= kEighthTurn;
  const int32_t d = mirrored ? kRatioOne - jetEnd_ : jetStart_;
  const int32_t e = mirrored ? kRatioOne - jetStart_ : jetEnd_;
  const FDMPOINT unit[kOutlinePoints] = {{d, kRatioOne}, {e, kRatioOne}, {kRatioOne, kRatioOne},
                                         {kRatioOne, 0}, {0, 0},         {0, kRatioOne},
                                         {d, kRatioOne}, {d, kRatioOne}};
  // The jet turns to the edge that faces the tip: a whole number of
  // quarter turns, the smallest not below c.
  const int32_t turn = (c + shared::kQuarterTurn - 1) / shared::kQuarterTurn * shared::kQuarterTurn;
  // For example, c from 1 to 5760 gives a turn of 5760, and c 5761 gives 11520.
  const double radians = FigureRecordTool::AngleToRadians(turn);
  for (int i = 0; i < kOutlinePoints; ++i) {
    const FDMPOINT turned =
        RotatePointRounded({unit[i].x - kUnitCentre, unit[i].y - kUnitCentre}, radians);
    figures::PutRecordPoint(outline + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            {turned.x + kUnitCentre, turned.y + kUnitCentre});
  }
  if (!MapUnitShapeToRect(Store(), outline, rect)) return false;
  // The tip is already in figure coordinates, so it goes in after the mapping; until here both
  // ends only repeat the base point d.
  figures::PutRecordPoint(outline + figures::kListPointsAt, tip);
  figures::PutRecordPoint(
      outline + figures::kListPointsAt + figures::kRecordPointBytes * (kOutlinePoints - 1), tip);
  return ReplaceChildRecord(0, outline);
}

void CRectCalloutFigure::StoreRatios(const FDMRECT& rect, FDMPOINT tip) {
  // Callers replace the outline first, so the ratios refer to the frame as it is then: in a frame
  // from 0 to 1000, a corner at 250 becomes 2500.
  const FDMRECT frame = GetFrame();
  tip_ = PointToRatio(frame, tip);
  corner1_ = PointToRatio(frame, {rect.left, rect.top});
  corner2_ = PointToRatio(frame, {rect.right, rect.bottom});
}

int CRectCalloutFigure::FitSecondStage(FDMPOINT, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne || figures::RecordKindOf(stageOne) != FigureKind::Polyline ||
      shared::ReadU16LE(stageOne + figures::kCountAt) < 3) {
    return 0;
  }
  const FDMRECT rect = NormalizeRect(
      figures::ReadRecordPoint(stageOne + figures::kListPointsAt),
      figures::ReadRecordPoint(stageOne + figures::kListPointsAt + 2 * figures::kRecordPointBytes));
  if (!BuildCalloutOutline(rect, current)) return 0;
  StoreRatios(rect, current);
  return 1;
}

int CRectCalloutFigure::StoreParameters() {
  const FDMRECT frame = GetFrame();
  const FDMRECT rect = NormalizeRect(RatioToPoint(frame, corner1_), RatioToPoint(frame, corner2_));
  CreateTextFrame(CalloutTextArea(rect, textMargin_), kNoTextRecordError);
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetCornerA({0, 0});
  block.SetCornerB({kRatioOne, kRatioOne});
  block.SetI32At(kJetStartAt, jetStart_);
  block.SetHandleCount(1);
  block.SetHandle(0, tip_);
  block.SetPointAt(kCorner1At, corner1_);
  block.SetPointAt(kCorner2At, corner2_);
  block.SetI32At(kJetEndAt, jetEnd_);
  block.SetI32At(kTextMarginAt, textMargin_);
  WriteBlock(block);
  return 1;
}

int CRectCalloutFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  return CSpecialFigure::GetShapeHandles(out, count, offset) ? 1 : 0;
}

void CRectCalloutFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (!ReadWholeBlock(&block, kBlockBytes)) return;
  // BuildCalloutOutline takes the jet from the members, so they are loaded from the block first;
  // the current input setup plays no part.
  jetStart_ = block.I32At(kJetStartAt);
  jetEnd_ = block.I32At(kJetEndAt);
  const FDMRECT frame = GetFrame();
  const FDMRECT rect = NormalizeRect(RatioToPoint(frame, block.PointAt(kCorner1At)),
                                     RatioToPoint(frame, block.PointAt(kCorner2At)));
  if (!BuildCalloutOutline(rect, point)) return;
  // The corners are stored again along with the tip, although the rectangle has not moved, because
  // their ratios must match the current frame.
  StoreRatios(rect, point);
  block.SetHandle(0, tip_);
  block.SetPointAt(kCorner1At, corner1_);
  block.SetPointAt(kCorner2At, corner2_);
  WriteBlock(block);
}

int CRectCalloutFigure::TransformParametric(const FDMMATRIX* matrix) {
  // A block too short to place the text from refuses before anything moves.
  SpecialFigureParameterBlock block;
  if (matrix && matrix->rotation == 0 && !ReadWholeBlock(&block, kBlockBytes)) return 0;
  if (!CSpecialFigure::TransformParametric(matrix)) return 0;
  if (IsObliquelyRotated()) return 1;
  // Block and frame are read after the base's transform, so that the text area fits the rectangle
  // where it now lies.
  if (!ReadWholeBlock(&block, kBlockBytes)) return 0;
  const FDMRECT frame = GetFrame();
  const FDMRECT rect = NormalizeRect(RatioToPoint(frame, block.PointAt(kCorner1At)),
                                     RatioToPoint(frame, block.PointAt(kCorner2At)));
  PlaceTextFrame(CalloutTextArea(rect, block.I32At(kTextMarginAt)));
  return 1;
}
