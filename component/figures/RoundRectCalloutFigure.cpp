/*
 * Builds a rounded rectangle with a pointed jet in two stages. The first drag sizes four arcs and
 * four edges; the second reads that body back and replaces the edge facing the tip with a
 * five-point polyline. PutJet also leaves the body corners, tip and radius handle as ratios of the
 * frame, and StoreParameters writes them to the block. Later handle moves and unrotated transforms
 * read the block, lay out a temporary figure and take over its children. The jet ratios must be
 * set before a layout runs, because they limit the corner radius.
 */
#include "figures/RoundRectCalloutFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CRoundRectCalloutFigure, CTextSpecialFigure)

namespace {

// Children 0 to 3 are the corner arcs and the edges start at 4. The second stage has three edges,
// 4 to 6, which puts the jet at 7; the append order must match these numbers.
constexpr int kArcs = 4;
constexpr int kFirstEdge = 4;
constexpr int kStageOneEdges = 4;
constexpr int kStageTwoEdges = 3;
constexpr int kJetChild = 7;
constexpr int kJetPoints = 5;
constexpr uint16_t kArcBytes = 34;
constexpr uint16_t kEdgeBytes = 32;
// The jet: vertex type 1 for its whole line (bits 8-11 = 1), open, with a
// vertex-type array (bit 15) of type 1 for each vertex and a pad byte.
constexpr uint16_t kJetStyle = 0x8100;
constexpr uint8_t kVertexType = 1;
constexpr uint16_t kJetBytes = 64;
// The finished edges: vertex type 1 at both ends.
constexpr uint16_t kFinishedEdgeStyle = 0x500;
constexpr uint16_t kStyleBit7 = 0x80;
// RRCallOutJetWidth and RRCallOutJetRatio are in 1/200 of the side.
constexpr int32_t kRatioPerJetUnit = 50;
// With text, a half size whose double is below 159 becomes 80.
constexpr int32_t kSmallestTextDouble = 159;
constexpr int32_t kSmallestTextHalf = 80;
// The inset of a quarter arc's 45-degree point: 1 - cos 45 degrees.
constexpr double kArcInset = 0.2928932188134;
constexpr int32_t kMinTextSide = 160;

// The words of the block that are the kind's own.
constexpr int kBodyTopLeftAt = 48;
// The body has corners of its own in the block because the frame also takes in the tip. Both
// points are ratios of the frame, while the jet's start and end are ratios along a side.
constexpr int kBodyBottomRightAt = 56;
constexpr int kJetStartAt = 64;
constexpr int kJetEndAt = 68;
constexpr int kTipHandle = 0;
constexpr int kRadiusHandle = 1;

// The edges of the body's sides, in child order.
enum Side { kLeft, kBottom, kRight, kTop };

// Both radii get the same value, so the corner stays circular. They are stored as 16-bit values,
// which is why the layouts clamp r to kMaxRadius before it arrives here.
void PutArc(uint8_t* arc, FDMPOINT centre, int32_t r, int32_t start, int32_t end) {
  shared::PutI32LE(arc + 16, centre.x);
  shared::PutI32LE(arc + 20, centre.y);
  shared::PutI16LE(arc + 24, static_cast<int16_t>(r));
  shared::PutI16LE(arc + 26, static_cast<int16_t>(r));
  shared::PutU16LE(arc + 28, static_cast<uint16_t>(start));
  shared::PutU16LE(arc + 30, static_cast<uint16_t>(end));
  shared::PutU16LE(arc + 32, 0);
}

void PutEdge(uint8_t* line, FDMPOINT from, FDMPOINT to) {
  figures::PutRecordPoint(line + figures::kLineFirstAt, from);
  figures::PutRecordPoint(line + figures::kLineSecondAt, to);
}

// The point at the fraction f / kRatioOne of the way from s to e. From x 100 to 500, a quarter
// gives 200. The products are 64-bit because a coordinate times a ratio can pass 32 bits.
FDMPOINT Along(FDMPOINT s, FDMPOINT e, int32_t f) {
  const int64_t rest = CSpecialFigure::kRatioOne - f;
  return {static_cast<int32_t>((int64_t{f} * e.x + s.x * rest) / CSpecialFigure::kRatioOne),
          static_cast<int32_t>((int64_t{e.y} * f + s.y * rest) / CSpecialFigure::kRatioOne)};
}

// One axis of the text area: the body less inset and margin, or 160.
bool TextAxis(int32_t low, int32_t high, int32_t inset, int32_t* outLow, int32_t* outHigh) {
  // From 0 to 1000 with inset 100 the area is 100 to 900. From 0 to 300 only 100 would remain, so
  // a span of 160 is centred instead, 70 to 230, and the result is false although the outputs are
  // filled.
  if (int64_t{high} - inset - (int64_t{low} + inset) >= kMinTextSide) {
    *outLow = low + inset;
    *outHigh = high - inset;
    return true;
  }
  *outLow = (low + high - kMinTextSide) / 2;
  *outHigh = *outLow + kMinTextSide;
  return false;
}

}  // namespace

FDMRECT CRoundRectCalloutFigure::TextRect(const FDMRECT& box, int32_t r, int32_t margin,
                                          bool* usable) {
  // At this inset the text area's corner meets the arc at its 45-degree point, before the margin
  // is added. A radius of 100 and a margin of 10 give 29 + 10 = 39.
  const int32_t inset = static_cast<int32_t>(std::trunc(r * kArcInset)) + margin;
  FDMRECT out{};
  // Both axes are evaluated before they are combined, so the rectangle is complete even when one
  // of them is too short.
  const bool x = TextAxis(box.left, box.right, inset, &out.left, &out.right);
  const bool y = TextAxis(box.top, box.bottom, inset, &out.top, &out.bottom);
  if (usable) *usable = x && y;
  return out;
}

void CRoundRectCalloutFigure::ReadSetup(bool stageOne) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return;
  // The box mode matters only while the body is being dragged out, so the second stage leaves
  // centred_ alone. Mode 1 gives 0, a drag from corner to corner.
  if (stageOne) centred_ = setup->m_boxMode - 1;
  const int32_t width = PercentRatio(setup->m_rRCallOutJetWidth, kRatioPerJetUnit);
  // The setup gives the jet's middle and width, the layout needs its two ends. A middle of 5000
  // and a width of 2000 give a start of 4000 and an end of 6000.
  jetStart_ = PercentRatio(setup->m_rRCallOutJetRatio, kRatioPerJetUnit) - width / 2;
  jetEnd_ = width + jetStart_;
  radiusAsked_ = setup->m_rRCallOutChamferLength;
  textMargin_ = setup->m_spFigTextMargin;
  textFlag_ = setup->m_spFigIsText;
}

bool CRoundRectCalloutFigure::AppendArc(FDMPOINT at) {
  uint8_t* arc = ChildScratch();
  InitChildRecord(arc, static_cast<int>(FigureKind::Circle));
  shared::PutU16LE(arc + figures::kLengthAt, kArcBytes);
  // A full circle of radius 0 holds the place until PutArcs gives the arc its centre, radius and
  // angles.
  PutArc(arc, at, 0, 0, shared::kFullTurn);
  return AppendNewChild(arc);
}

bool CRoundRectCalloutFigure::AppendEdge(FDMPOINT at, bool finished) {
  uint8_t* line = ChildScratch();
  InitChildRecord(line, static_cast<int>(FigureKind::Line));
  shared::PutU16LE(line + figures::kLengthAt, kEdgeBytes);
  const uint16_t style = shared::ReadU16LE(line + figures::kStyleAt);
  shared::PutU16LE(line + figures::kStyleAt,
                   finished ? kFinishedEdgeStyle : static_cast<uint16_t>(style & ~kStyleBit7));
  // The edge starts with no length; the later layout moves its ends but leaves the style set here.
  PutEdge(line, at, at);
  return AppendNewChild(line);
}

bool CRoundRectCalloutFigure::AppendJet(FDMPOINT at) {
  uint8_t* jet = ChildScratch();
  InitChildRecord(jet, static_cast<int>(FigureKind::Polyline));
  shared::PutU16LE(jet + figures::kStyleAt, kJetStyle);
  shared::PutU16LE(jet + figures::kCountAt, kJetPoints);
  uint8_t* points = jet + figures::kListPointsAt;
  for (int i = 0; i < kJetPoints; ++i) {
    figures::PutRecordPoint(points + figures::kRecordPointBytes * i, at);
  }
  // The vertex types lie directly behind the five points. PutJet later rewrites the points alone,
  // so the count, types and length set here must already be final.
  uint8_t* types = points + figures::kRecordPointBytes * kJetPoints;
  std::fill(types, types + kJetPoints, kVertexType);
  types[kJetPoints] = 0;
  shared::PutU16LE(jet + figures::kLengthAt, kJetBytes);
  return AppendNewChild(jet);
}

int CRoundRectCalloutFigure::BeginShape(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ReadSetup(true);
  for (int i = 0; i < kArcs; ++i) AppendArc(start);
  for (int i = 0; i < kStageOneEdges; ++i) AppendEdge(start, false);
  return 0;
}

// The rebuilding methods call this on a temporary figure as well. ReadSetup then takes the jet
// ratios from the current input setup, so those callers must put the block's own values back
// before laying out.
int CRoundRectCalloutFigure::BeginSecondStage(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ReadSetup(false);
  for (int i = 0; i < kArcs; ++i) AppendArc(start);
  for (int i = 0; i < kStageTwoEdges; ++i) AppendEdge(start, true);
  AppendJet(start);
  return 0;
}

// Corners run top left, bottom left, bottom right, top right, and edges follow the Side order:
// down the left, along the bottom, up the right and back along the top. Each edge stops r short of
// the corners, where the arcs take over.
CRoundRectCalloutFigure::Body CRoundRectCalloutFigure::MakeBody(const FDMRECT& box, int32_t r) {
  Body b;
  b.box = box;
  b.r = r;
  const int32_t L = box.left, T = box.top, R = box.right, B = box.bottom;
  b.arcCentres = {FDMPOINT{L + r, T + r}, {L + r, B - r}, {R - r, B - r}, {R - r, T + r}};
  const std::array<std::array<FDMPOINT, 2>, 4> tangents = {
      std::array<FDMPOINT, 2>{FDMPOINT{L, T + r}, {L + r, T}},
      {FDMPOINT{L + r, B}, {L, B - r}},
      {FDMPOINT{R, B - r}, {R - r, B}},
      {FDMPOINT{R - r, T}, {R, T + r}}};
  for (int i = 0; i < kArcs; ++i) {
    const int32_t u = FdmVectorAngle(&b.arcCentres[i], &tangents[i][0]);
    const int32_t v = FdmVectorAngle(&b.arcCentres[i], &tangents[i][1]);
    // Picks the order of the two angles that sweeps a quarter turn, not the remaining three
    // quarters. At the top right the arc runs from 17280 to 0; the difference of -17280 normalises
    // to 5760, a quarter of 23040.
    b.arcAngles[i] = FdmNormalizeAngle(v - u) <= shared::kQuarterTurn
                         ? std::array<int32_t, 2>{u, v}
                         : std::array<int32_t, 2>{v, u};
  }
  b.edges = {std::array<FDMPOINT, 2>{FDMPOINT{L, T + r}, {L, B - r}},
             {FDMPOINT{L + r, B}, {R - r, B}},
             {FDMPOINT{R, B - r}, {R, T + r}},
             {FDMPOINT{R - r, T}, {L + r, T}}};
  return b;
}

void CRoundRectCalloutFigure::PutArcs(const Body& body) {
  for (int i = 0; i < kArcs; ++i) {
    PutArc(GetChild(static_cast<int16_t>(i)), body.arcCentres[i], body.r, body.arcAngles[i][0],
           body.arcAngles[i][1]);
  }
}

int CRoundRectCalloutFigure::FitToRect(FDMPOINT start, FDMPOINT current) {
  // BeginShape must have added its eight children, since the layout only rewrites existing ones.
  if (ChildCount() < kArcs + kStageOneEdges) return 0;
  FDMPOINT centre =
      centred_ ? start : FDMPOINT{(start.x + current.x) / 2, (start.y + current.y) / 2};
  int32_t hw = std::abs(current.x - centre.x);
  int32_t hh = std::abs(current.y - centre.y);
  if (textFlag_ == kWithText) {
    // A half size of 79 doubles to 158 and becomes 80, while 80 stays. This keeps a body with text
    // at least 160 on each axis.
    if (2 * hw < kSmallestTextDouble) hw = kSmallestTextHalf;
    if (2 * hh < kSmallestTextDouble) hh = kSmallestTextHalf;
  }
  // The distance from a body corner to the jet's start, along the width and along the height.
  // Limiting the radius to it keeps the arcs clear of the jet.
  const int32_t fx = static_cast<int32_t>(int64_t{jetStart_} * hw * 2 / kRatioOne);
  const int32_t fy = static_cast<int32_t>(int64_t{hh} * jetStart_ * 2 / kRatioOne);
  const int32_t r = std::clamp(std::min({radiusAsked_, fx, fy}), kMinRadius, kMaxRadius);
  // The lower clamp can raise r above that distance, and the body then grows by the shortfall.
  // With fx 30 and r 50, hw gains 20.
  if (fx < r) hw += r - fx;
  if (fy < r) hh += r - fy;
  // The half sizes may have grown past the drag, so the centre is taken again from the start
  // point. The pressed corner stays put and the growth goes towards the pointer.
  if (!centred_) {
    centre.x = current.x < start.x ? start.x - hw : start.x + hw;
    centre.y = current.y < start.y ? start.y - hh : start.y + hh;
  }
  const Body body = MakeBody({centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh}, r);
  PutArcs(body);
  for (int i = 0; i < kStageOneEdges; ++i) {
    PutEdge(GetChild(static_cast<int16_t>(kFirstEdge + i)), body.edges[i][0], body.edges[i][1]);
  }
  radius_ = r;
  figures::RefreshCompositeBounds(Store(), GetRecord());
  return 1;
}

bool CRoundRectCalloutFigure::PutJet(const Body& body, FDMPOINT tip) {
  // Only a figure prepared by BeginSecondStage has the polyline at child 7; a first-stage figure
  // has an edge there at most and is refused.
  if (ChildCount() < kJetChild + 1 ||
      figures::RecordKindOf(GetChild(kJetChild)) != FigureKind::Polyline) {
    return false;
  }
  const int32_t L = body.box.left, T = body.box.top, R = body.box.right, B = body.box.bottom;
  // The radius as a ratio of the body's width, 0 for a body of no width to avoid the division.
  // Raising the start to it, and the end to the start, keeps the jet's base off the corner arc.
  const int32_t a = R == L ? 0 : static_cast<int32_t>(int64_t{body.r} * kRatioOne / (R - L));
  const int32_t s = std::max(jetStart_, a);
  const int32_t e = std::max(jetEnd_, s);
  const FDMPOINT centre{L + (R - L) / 2, T + (B - T) / 2};
  const FDMPOINT corner{R, B};
  const int32_t t = FdmVectorAngle(&centre, &tip);
  const int32_t q = FdmVectorAngle(&centre, &corner);
  Side side = kTop;
  bool mirrored = false;
  // q is the direction of the bottom right corner, and symmetry puts the others at half a turn
  // less or plus q and a full turn less q. For a square body q is 2880: the right side is below
  // 2880 or from 20160, the bottom runs to 8640, the left to 14400 and the top takes the rest.
  if (t < q || t >= shared::kFullTurn - q) {
    side = kRight;
    mirrored = t >= shared::kFullTurn - q;
  } else if (t < shared::kHalfTurn - q) {
    side = kBottom;
    mirrored = t < shared::kQuarterTurn;
  } else if (t < shared::kHalfTurn + q) {
    side = kLeft;
    mirrored = t < shared::kHalfTurn;
  } else {
    mirrored = t < shared::kThreeQuarterTurn;
  }
  const std::array<std::array<FDMPOINT, 2>, 4> sides = {
      std::array<FDMPOINT, 2>{FDMPOINT{L, T}, {L, B}},
      {FDMPOINT{L, B}, {R, B}},
      {FDMPOINT{R, B}, {R, T}},
      {FDMPOINT{R, T}, {L, T}}};
  // The base is measured from the corner on the tip's half of the side. Ratios of 0.2 and 0.3
  // become 0.7 and 0.8 when mirrored; exchanging s and e keeps f1 before f2, so the jet's line
  // does not cross itself at the base.
  const int32_t f1 = mirrored ? kRatioOne - e : s;
  const int32_t f2 = mirrored ? kRatioOne - s : e;
  const FDMPOINT base1 = Along(sides[side][0], sides[side][1], f1);
  const FDMPOINT base2 = Along(sides[side][0], sides[side][1], f2);
  PutArcs(body);
  int child = kFirstEdge;
  // The three sides without the jet fill children 4 to 6 in order. A child's number therefore no
  // longer tells which side it is once the jet is in place.
  for (int i = 0; i < kStageOneEdges; ++i) {
    if (i == side) continue;
    PutEdge(GetChild(static_cast<int16_t>(child++)), body.edges[i][0], body.edges[i][1]);
  }
  // The polyline replaces the whole missing edge, from tangent point to tangent point, with the
  // tip between the two base points.
  const FDMPOINT jet[kJetPoints] = {body.edges[side][0], base1, tip, base2, body.edges[side][1]};
  uint8_t* points = GetChild(kJetChild) + figures::kListPointsAt;
  for (int i = 0; i < kJetPoints; ++i) {
    figures::PutRecordPoint(points + figures::kRecordPointBytes * i, jet[i]);
  }
  // The bounds must be refreshed before GetFrame, because the ratios below are taken against a
  // frame that includes the new tip.
  figures::RefreshCompositeBounds(Store(), GetRecord());
  radius_ = body.r;
  const FDMRECT frame = GetFrame();
  bodyTopLeft_ = PointToRatio(frame, {L, T});
  bodyBottomRight_ = PointToRatio(frame, {R, B});
  tip_ = PointToRatio(frame, tip);
  radiusHandle_ = PointToRatio(frame, {L + body.r, T});
  return true;
}

// Takes the body from the first stage's four edges. Since the edges are shortened by the radius,
// each supplies only the coordinate that is constant along it: x from the left and right, y from
// the top and bottom.
int CRoundRectCalloutFigure::FitSecondStage(FDMPOINT, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne || figures::RecordKindOf(stageOne) != FigureKind::Composite ||
      shared::ReadU16LE(stageOne + figures::kCompositeCountAt) < kArcs + kStageOneEdges) {
    return 0;
  }
  // The body as the first stage left it.
  const uint8_t* left = CompositeChildAt(stageOne, kFirstEdge + kLeft);
  const uint8_t* bottom = CompositeChildAt(stageOne, kFirstEdge + kBottom);
  const uint8_t* right = CompositeChildAt(stageOne, kFirstEdge + kRight);
  const uint8_t* top = CompositeChildAt(stageOne, kFirstEdge + kTop);
  const FDMRECT box{figures::ReadRecordPoint(left + figures::kLineFirstAt).x,
                    figures::ReadRecordPoint(top + figures::kLineFirstAt).y,
                    figures::ReadRecordPoint(right + figures::kLineFirstAt).x,
                    figures::ReadRecordPoint(bottom + figures::kLineFirstAt).y};
  // Offset 24 of the first arc is the radius as PutArc wrote it; the four corners share one value.
  const int32_t r = shared::ReadI16LE(CompositeChildAt(stageOne, 0) + 24);
  return PutJet(MakeBody(box, r), current) ? 1 : 0;
}

// Lays out body and jet without a drag and returns the radius actually used, which callers store
// in place of the one asked for. BeginSecondStage must have run, and the jet ratios must be set.
int32_t CRoundRectCalloutFigure::LayOutFromValues(FDMPOINT corner1, FDMPOINT corner2, FDMPOINT tip,
                                                  int32_t radiusAsked) {
  FDMRECT box = NormalizeRect(corner1, corner2);
  const int32_t byWidth =
      static_cast<int32_t>((int64_t{box.right} - box.left) * jetStart_ / kRatioOne);
  const int32_t byHeight =
      static_cast<int32_t>((int64_t{box.bottom} - box.top) * jetStart_ / kRatioOne);
  const int32_t r = std::clamp(std::min({radiusAsked, byWidth, byHeight}), kMinRadius, kMaxRadius);
  // A box too small for two radii grows right and down, with its left and top fixed. A width of 60
  // with r 50 becomes 100.
  box.right = std::max(box.right, box.left + 2 * r);
  box.bottom = std::max(box.bottom, box.top + 2 * r);
  PutJet(MakeBody(box, r), tip);
  return r;
}

// Writes the block from the members, so radius_, the jet ratios, the text values and the four
// ratio points must be current, as PutJet and ReadSetup or a rebuild leave them. The body is
// normalised because a flipped figure can turn its corners round.
int CRoundRectCalloutFigure::StoreParameters() {
  const FDMRECT frame = GetFrame();
  const FDMRECT box =
      NormalizeRect(RatioToPoint(frame, bodyTopLeft_), RatioToPoint(frame, bodyBottomRight_));
  CreateTextFrame(TextRect(box, radius_, textMargin_), kNoTextFrameError);
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetCornerA({0, 0});
  block.SetCornerB({kRatioOne, kRatioOne});
  block.SetFirstParameter(radius_);
  block.SetHandleCount(2);
  block.SetHandle(kTipHandle, tip_);
  block.SetHandle(kRadiusHandle, radiusHandle_);
  block.SetPointAt(kBodyTopLeftAt, bodyTopLeft_);
  block.SetPointAt(kBodyBottomRightAt, bodyBottomRight_);
  block.SetI32At(kJetStartAt, jetStart_);
  block.SetI32At(kJetEndAt, jetEnd_);
  block.SetI32At(kTextMarginAt, textMargin_);
  block.SetI32At(kTextFlagAt, textFlag_);
  WriteBlock(block);
  if (IFigureDocument* document = Document()) document->JoinCompositeChildren(this);
  return 1;
}

int CRoundRectCalloutFigure::ApplyFillAttributes(const CInterior& interior) {
  // The parameters are stored first, so the base applies the interior to the figure as
  // StoreParameters leaves it.
  StoreParameters();
  return CSpecialFigure::ApplyFillAttributes(interior);
}

int CRoundRectCalloutFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  // Shifts the radius handle off the top edge by offset, following the figure's vertical flip. The
  // count is checked because the entry exists only when the base returned two handles.
  if (*count > kRadiusHandle) (*out)[kRadiusHandle].y -= offset * GetFlipY();
  return 1;
}

void CRoundRectCalloutFigure::MoveShapeHandle(FDMPOINT point, int index) {
  SpecialFigureParameterBlock block;
  if (!ReadWholeBlock(&block, kBlockBytes)) return;
  const FDMRECT frame = GetFrame();
  const FDMPOINT topLeft = RatioToPoint(frame, block.PointAt(kBodyTopLeftAt));
  const FDMPOINT bottomRight = RatioToPoint(frame, block.PointAt(kBodyBottomRightAt));
  FDMPOINT tip = HandlePoint(frame, block, kTipHandle);
  int32_t asked = block.FirstParameter();
  if (index == kTipHandle) {
    tip = point;
  } else {
    // The radius asked for is the horizontal distance from the body's left edge to the pointer:
    // left 100 and pointer 160 give 60. The flip factor keeps the inward direction positive on a
    // mirrored figure.
    asked = GetFlipX() * (point.x - topLeft.x);
  }
  CRoundRectCalloutFigure rebuilt;
  rebuilt.SetDocument(Document());
  rebuilt.ResetRecord();
  rebuilt.BeginSecondStage(point);
  // Replaces the jet ratios that BeginSecondStage took from the input setup; otherwise the current
  // setup would reshape an existing figure.
  rebuilt.jetStart_ = block.I32At(kJetStartAt);
  rebuilt.jetEnd_ = block.I32At(kJetEndAt);
  const int32_t r = rebuilt.LayOutFromValues(topLeft, bottomRight, tip, asked);
  textMargin_ = block.I32At(kTextMarginAt);
  textFlag_ = block.I32At(kTextFlagAt);
  // Moving the tip leaves the body as it was, so only a new radius refits the text. This happens
  // while the text frame is still this figure's last child, and a failure throws before the
  // shape's children are replaced.
  if (index != kTipHandle && textFlag_ == kWithText && LastChildIsTextFrame()) {
    const FDMRECT box = NormalizeRect(topLeft, bottomRight);
    if (!FitTextFrame(static_cast<int16_t>(ChildCount() - 1), TextRect(box, r, textMargin_))) {
      ThrowDocumentError(kErrNotConnected);
    }
  }
  ReplaceShapeChildren(rebuilt);
  radius_ = r;
  jetStart_ = rebuilt.jetStart_;
  jetEnd_ = rebuilt.jetEnd_;
  // The ratios against the rebuilt figure's box.
  block.SetFirstParameter(r);
  block.SetHandle(kTipHandle, rebuilt.tip_);
  block.SetHandle(kRadiusHandle, rebuilt.radiusHandle_);
  block.SetPointAt(kBodyTopLeftAt, rebuilt.bodyTopLeft_);
  block.SetPointAt(kBodyBottomRightAt, rebuilt.bodyBottomRight_);
  // The block was read whole, so the jet ratios, margin and text flag go back as they were.
  WriteBlock(block);
}

int CRoundRectCalloutFigure::TransformParametric(const FDMMATRIX* matrix) {
  if (!matrix) return 0;
  // A matrix with rotation is left to the base alone; the layout below works with an upright box.
  if (matrix->rotation != 0) return CSpecialFigure::TransformParametric(matrix);
  // A refused transform leaves the figure as it was.
  SpecialFigureParameterBlock block;
  if (!ReadWholeBlock(&block, kBlockBytes)) return 0;
  // The base changes the record in place, so this copy is what restores the figure when the result
  // proves too small.
  const std::vector<uint8_t> before(GetRecord(), GetRecord() + GetRecordSize());
  if (!CSpecialFigure::TransformParametric(matrix)) return 0;
  // An obliquely rotated figure keeps the base's result, as its body no longer lines up with the
  // frame's axes.
  if (IsObliquelyRotated()) return 1;
  const FDMRECT frame = GetFrame();
  if (int64_t{frame.right} - frame.left < kMinTransformedSide ||
      int64_t{frame.bottom} - frame.top < kMinTransformedSide) {
    std::copy(before.begin(), before.end(), GetRecord());
    return 0;
  }
  // Read again after the transform, so the layout works from the block as the base left it. The
  // first read only made sure that a whole block was there.
  if (!ReadWholeBlock(&block, kBlockBytes)) return 0;
  const FDMPOINT topLeft = RatioToPoint(frame, block.PointAt(kBodyTopLeftAt));
  const FDMPOINT bottomRight = RatioToPoint(frame, block.PointAt(kBodyBottomRightAt));
  const FDMPOINT tip = HandlePoint(frame, block, kTipHandle);
  CRoundRectCalloutFigure rebuilt;
  rebuilt.SetDocument(Document());
  rebuilt.ResetRecord();
  rebuilt.BeginSecondStage(tip);
  rebuilt.jetStart_ = block.I32At(kJetStartAt);
  rebuilt.jetEnd_ = block.I32At(kJetEndAt);
  // Laying out again instead of keeping the scaled children gives circular corners even when width
  // and height were scaled differently.
  const int32_t r = rebuilt.LayOutFromValues(topLeft, bottomRight, tip, block.FirstParameter());
  ReplaceShapeChildren(rebuilt);
  radius_ = r;
  jetStart_ = rebuilt.jetStart_;
  jetEnd_ = rebuilt.jetEnd_;
  // StoreParameters writes the block from the members, so each value it uses has to be taken over
  // first. MoveShapeHandle edits the block directly and needs fewer of them.
  tip_ = rebuilt.tip_;
  radiusHandle_ = rebuilt.radiusHandle_;
  bodyTopLeft_ = rebuilt.bodyTopLeft_;
  bodyBottomRight_ = rebuilt.bodyBottomRight_;
  textMargin_ = block.I32At(kTextMarginAt);
  textFlag_ = block.I32At(kTextFlagAt);
  PlaceTextFrame(TextRect(NormalizeRect(topLeft, bottomRight), r, textMargin_));
  StoreParameters();
  return 1;
}
