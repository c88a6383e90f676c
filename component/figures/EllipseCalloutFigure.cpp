/*
 * Builds an ellipse with a jet pointing at a tip, in two drags, and keeps it editable through a
 * parameter block. FitToRect sizes the ellipse; PutJet, the centre of the code, opens a gap in it
 * towards the tip, fits the jet into the gap and records tip and ellipse box as ratios of the
 * frame. StoreParameters needs those ratios, so PutJet must have run before it. After that the
 * ellipse is recovered from the block and the frame, both to rebuild the shape when the tip is
 * dragged and to place the text again after a transform.
 */
#include "figures/EllipseCalloutFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CEllipseCalloutFigure, CTextSpecialFigure)

namespace {

constexpr uint16_t kCalloutEllipseBytes = 34;
constexpr uint16_t kEllipseJetBytes = 42;
constexpr int kEllipseJetPoints = 3;
constexpr uint16_t kEllipseJetStyle = 0x100;  // vertex type 1 for its whole line
constexpr int32_t kUnitsPerDegree = 64;
// The setup gives the jet's full width in degrees while the code works with half of it, hence 32
// units a degree: 30 degrees become 960 units, which is 15 degrees to each side of the tip.
constexpr int32_t kHalfWidthPerDegree = kUnitsPerDegree / 2;
// Radii: 10 to 25400 units; with text at least 113 from the centre and
// 226 from a corner.
constexpr int32_t kEllipseMinRadius = 10;
constexpr int32_t kEllipseMaxRadius = 25400;
// At this drag the halved value has already reached the largest radius, as 50800 / 2 is 25400, so
// the limit causes no jump.
constexpr int32_t kLargestCornerDrag = 50801;
constexpr int32_t kSmallestCentreDrag = 112;
constexpr int32_t kTextCentreDrag = 113;
constexpr int32_t kTextCornerDrag = 226;
constexpr int32_t kHalvedCornerDrag = 20;
constexpr double kInscribedRatio = 0.7071067811865;
// Compared with the doubled half size: up to 158 the text area is widened to a half size of 80,
// that is 160 across.
constexpr int32_t kLargestSmallTextDouble = 158;
constexpr int32_t kSmallTextHalf = 80;

constexpr int kEllipseBoxAt = 48;
constexpr int kEllipseTipHandle = 0;

// Writes the geometry part of an ellipse record. The radii are kept as signed 16-bit values, which
// the largest radius of 25400 fits, and the angles as unsigned ones, so an end angle beyond one
// full turn can be stored.
void PutEllipse(uint8_t* r, FDMPOINT centre, int32_t rx, int32_t ry, int32_t start, int32_t end) {
  shared::PutI32LE(r + 16, centre.x);
  shared::PutI32LE(r + 20, centre.y);
  shared::PutI16LE(r + 24, static_cast<int16_t>(rx));
  shared::PutI16LE(r + 26, static_cast<int16_t>(ry));
  shared::PutU16LE(r + 28, static_cast<uint16_t>(start));
  shared::PutU16LE(r + 30, static_cast<uint16_t>(end));
  shared::PutU16LE(r + 32, 0);
}

// Multiplies in 64 bits before dividing, so large coordinates keep their precision; 250 units into
// an extent of 1000 gives 2500. An empty extent gives 0 instead of a division by zero.
int32_t RatioBetween(int64_t value, int64_t low, int64_t extent) {
  return extent == 0 ? 0 : static_cast<int32_t>((value - low) * CSpecialFigure::kRatioOne / extent);
}

}  // namespace

FDMRECT CEllipseCalloutFigure::TextRect(FDMPOINT centre, int32_t rx, int32_t ry, int32_t margin,
                                        bool withText) {
  // The largest rectangle inside an ellipse reaches about 0.7071 of each radius from the centre.
  // With rx 400 and margin 20 that is 282 - 20 = 262 to each side. The lower limit for text is
  // applied after the margin, separately for width and height, so a wide margin can't squeeze the
  // text area below it.
  int32_t hx = static_cast<int32_t>(std::trunc(rx * kInscribedRatio)) - margin;
  int32_t hy = static_cast<int32_t>(std::trunc(ry * kInscribedRatio)) - margin;
  if (withText) {
    if (2 * hx <= kLargestSmallTextDouble) hx = kSmallTextHalf;
    if (2 * hy <= kLargestSmallTextDouble) hy = kSmallTextHalf;
  }
  return {centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy};
}

void CEllipseCalloutFigure::ReadSetup(bool stageOne) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return;
  // Only the first drag depends on the box mode, so the second stage leaves the flag alone and
  // refreshes just the jet width and the text settings.
  if (stageOne) centred_ = setup->m_boxMode - 1;
  // Computed in 16 bits: any stored degree count wraps, none overflows.
  halfWidth_ =
      static_cast<uint16_t>(static_cast<uint32_t>(setup->m_eCallOutJetDeg) * kHalfWidthPerDegree);
  textMargin_ = setup->m_spFigTextMargin;
  textFlag_ = setup->m_spFigIsText;
}

bool CEllipseCalloutFigure::AppendEllipse(FDMPOINT at) {
  uint8_t* ellipse = ChildScratch();
  InitChildRecord(ellipse, static_cast<int>(FigureKind::Circle));
  shared::PutU16LE(ellipse + figures::kLengthAt, kCalloutEllipseBytes);
  // Starts as a full ellipse with zero radii; FitToRect or PutJet gives it its size.
  PutEllipse(ellipse, at, 0, 0, 0, shared::kFullTurn);
  return AppendNewChild(ellipse);
}

bool CEllipseCalloutFigure::AppendJet(FDMPOINT at) {
  uint8_t* jet = ChildScratch();
  InitChildRecord(jet, static_cast<int>(FigureKind::Polyline));
  shared::PutU16LE(jet + figures::kStyleAt, kEllipseJetStyle);
  shared::PutU16LE(jet + figures::kCountAt, kEllipseJetPoints);
  // All three points start on one spot until PutJet spreads them. The count and the record length
  // have to stay in step with the number of points written here.
  for (int i = 0; i < kEllipseJetPoints; ++i) {
    figures::PutRecordPoint(jet + figures::kListPointsAt + figures::kRecordPointBytes * i, at);
  }
  shared::PutU16LE(jet + figures::kLengthAt, kEllipseJetBytes);
  return AppendNewChild(jet);
}

int CEllipseCalloutFigure::BeginShape(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  ReadSetup(true);
  AppendEllipse(start);
  return 0;
}

int CEllipseCalloutFigure::BeginSecondStage(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  // The ellipse must be appended first: PutJet expects it as child 0 and the jet as child 1.
  AppendEllipse(start);
  AppendJet(start);
  ReadSetup(false);
  tipDirection_ = 0;
  return 0;
}

int CEllipseCalloutFigure::FitToRect(FDMPOINT start, FDMPOINT current) {
  if (ChildCount() < 1 || figures::RecordKindOf(GetChild(0)) != FigureKind::Circle) return 0;
  const bool withText = textFlag_ == kWithText;
  int32_t dx = std::abs(current.x - start.x);
  int32_t dy = std::abs(current.y - start.y);
  FDMPOINT centre = start;
  int32_t rx = 0;
  int32_t ry = 0;
  // Centred, the drag is the radius itself; otherwise it spans the whole ellipse from corner to
  // corner and is halved. A corner drag of 300 by 100 with text is raised to 300 by 226, giving
  // radii 150 and 113 and a centre that far from the start.
  if (centred_) {
    if (withText) {
      if (dx <= kSmallestCentreDrag) dx = kTextCentreDrag;
      if (dy <= kSmallestCentreDrag) dy = kTextCentreDrag;
    }
    rx = std::clamp(dx, kEllipseMinRadius, kEllipseMaxRadius);
    ry = std::clamp(dy, kEllipseMinRadius, kEllipseMaxRadius);
  } else {
    if (withText) {
      dx = std::max(dx, kTextCornerDrag);
      dy = std::max(dy, kTextCornerDrag);
    }
    auto radius = [](int32_t d) {
      return d >= kLargestCornerDrag  ? kEllipseMaxRadius
             : d >= kHalvedCornerDrag ? d / 2
                                      : kEllipseMinRadius;
    };
    rx = radius(dx);
    ry = radius(dy);
    // The centre is set off by the limited radius and not by the raw drag, so the start corner
    // stays put even when the size was raised or cut. No movement along an axis counts as a drag
    // towards smaller values.
    centre.x = current.x > start.x ? start.x + rx : start.x - rx;
    centre.y = current.y > start.y ? start.y + ry : start.y - ry;
  }
  PutEllipse(GetChild(0), centre, rx, ry, 0, shared::kFullTurn);
  figures::RefreshCompositeBounds(Store(), GetRecord());
  return 1;
}

bool CEllipseCalloutFigure::PutJet(FDMPOINT centre, int32_t rx, int32_t ry, FDMPOINT tip) {
  if (ChildCount() < 2 || figures::RecordKindOf(GetChild(1)) != FigureKind::Polyline) return false;
  const int32_t t = FdmVectorAngle(&centre, &tip);
  tipDirection_ = static_cast<uint16_t>(t);
  int32_t a1 = t + halfWidth_;
  int32_t a2 = t - halfWidth_;
  // Near angle 0 the gap would begin at or below zero, so both angles move up one turn. With a
  // direction of 640 and a half width of 960 they are 1600 and -320; a full turn of 23040 makes
  // them 24640 and 22720.
  if (halfWidth_ >= t) {
    a1 += shared::kFullTurn;
    a2 += shared::kFullTurn;
  }
  uint8_t* ellipse = GetChild(0);
  // The full ellipse is written first because FdmArcPointAt takes the gap's two ends from this
  // record, which must already hold the new centre and radii.
  PutEllipse(ellipse, centre, rx, ry, 0, shared::kFullTurn);
  FDMPOINT p1{};
  FDMPOINT p2{};
  FdmArcPointAt(Store(), &p1, ellipse, a1);
  FdmArcPointAt(Store(), &p2, ellipse, a2);
  // The arc runs from the gap's one end round to its other: the store reads
  // an end below the start as an arc run backwards, so the end is written
  // one turn on.
  PutEllipse(ellipse, centre, rx, ry, a1, a2 + shared::kFullTurn);
  const FDMPOINT jet[kEllipseJetPoints] = {p1, tip, p2};
  for (int i = 0; i < kEllipseJetPoints; ++i) {
    figures::PutRecordPoint(GetChild(1) + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            jet[i]);
  }
  // Bounds come before the ratios, because the tip stretches the frame. For an ellipse from x 0 to
  // 400 with its tip at x 1000, the box's right side is 4000 and the tip's x is 10000.
  figures::RefreshCompositeBounds(Store(), GetRecord());
  const FDMRECT frame = GetFrame();
  const int64_t width = int64_t{frame.right} - frame.left;
  const int64_t height = int64_t{frame.bottom} - frame.top;
  tip_ = PointToRatio(frame, tip);
  box_ = {RatioBetween(int64_t{centre.x} - rx, frame.left, width),
          RatioBetween(int64_t{centre.y} - ry, frame.top, height),
          RatioBetween(int64_t{centre.x} + rx, frame.left, width),
          RatioBetween(int64_t{centre.y} + ry, frame.top, height)};
  return true;
}

int CEllipseCalloutFigure::FitSecondStage(FDMPOINT, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne || figures::RecordKindOf(stageOne) != FigureKind::Circle) return 0;
  // The centre and radii are copied out, and PutJet writes the same ones back, so stageOne may be
  // child 0 itself and the call can be repeated for each pointer move.
  const FDMPOINT centre{shared::ReadI32LE(stageOne + 16), shared::ReadI32LE(stageOne + 20)};
  return PutJet(centre, shared::ReadI16LE(stageOne + 24), shared::ReadI16LE(stageOne + 26), current)
             ? 1
             : 0;
}

// Uses the frame as it is now, so the box follows the figure after a move or resize. Left and top
// are read at offset 48, right and bottom 8 bytes further on.
FDMRECT CEllipseCalloutFigure::EllipseBox(const SpecialFigureParameterBlock& block) {
  const FDMRECT frame = GetFrame();
  const FDMPOINT topLeft = block.PointAt(kEllipseBoxAt);
  const FDMPOINT bottomRight = block.PointAt(kEllipseBoxAt + 8);
  return NormalizeRect(RatioToPoint(frame, topLeft), RatioToPoint(frame, bottomRight));
}

int CEllipseCalloutFigure::StoreParameters() {
  const FDMRECT frame = GetFrame();
  // The box comes back from ratios, so it can differ slightly from the drawn ellipse: in a frame
  // 50000 wide one ratio step is 5 units.
  const FDMRECT box = NormalizeRect(RatioToPoint(frame, {box_.left, box_.top}),
                                    RatioToPoint(frame, {box_.right, box_.bottom}));
  const FDMPOINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  CreateTextFrame(TextRect(centre, (box.right - box.left) / 2, (box.bottom - box.top) / 2,
                           textMargin_, textFlag_ == kWithText),
                  kNoTextFrameError);
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetCornerA({0, 0});
  block.SetCornerB({kRatioOne, kRatioOne});
  block.SetFirstParameter(halfWidth_);
  block.SetHandleCount(1);
  block.SetHandle(kEllipseTipHandle, tip_);
  block.SetPointAt(kEllipseBoxAt, {box_.left, box_.top});
  block.SetPointAt(kEllipseBoxAt + 8, {box_.right, box_.bottom});
  block.SetI32At(kTextMarginAt, textMargin_);
  block.SetI32At(kTextFlagAt, textFlag_);
  WriteBlock(block);
  // Joining comes last, once the text frame and the block are in place; it replaces the separate
  // arc and jet that PutJet works on.
  if (IFigureDocument* document = Document()) document->JoinCompositeChildren(this);
  return 1;
}

int CEllipseCalloutFigure::ApplyFillAttributes(const CInterior& interior) {
  // Storing first joins the arc and the jet, so the fill is applied to one closed outline.
  StoreParameters();
  return CSpecialFigure::ApplyFillAttributes(interior);
}

void CEllipseCalloutFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (!ReadWholeBlock(&block, kBlockBytes)) return;
  const FDMRECT box = EllipseBox(block);
  // The new shape is built in a temporary figure, because the stored one no longer has a separate
  // arc and jet. The original children stay untouched if that fails.
  CEllipseCalloutFigure rebuilt;
  rebuilt.SetDocument(Document());
  rebuilt.ResetRecord();
  rebuilt.BeginSecondStage(point);
  // Has to follow BeginSecondStage, which loads the half width from the current input setup; the
  // figure must keep the one stored in its block.
  rebuilt.halfWidth_ = static_cast<uint16_t>(block.FirstParameter());
  if (!rebuilt.PutJet({(box.left + box.right) / 2, (box.top + box.bottom) / 2},
                      (box.right - box.left) / 2, (box.bottom - box.top) / 2, point)) {
    return;
  }
  ReplaceShapeChildren(rebuilt);
  tip_ = rebuilt.tip_;
  // The box is stored again although the ellipse didn't move: a new tip changes the frame, and
  // with it every ratio measured against it.
  box_ = rebuilt.box_;
  block.SetHandle(kEllipseTipHandle, tip_);
  block.SetPointAt(kEllipseBoxAt, {box_.left, box_.top});
  block.SetPointAt(kEllipseBoxAt + 8, {box_.right, box_.bottom});
  WriteBlock(block);
}

int CEllipseCalloutFigure::TransformParametric(const FDMMATRIX* matrix) {
  // A block too short to place the text from refuses before anything moves.
  SpecialFigureParameterBlock block;
  if (matrix && matrix->rotation == 0 && !ReadWholeBlock(&block, kBlockBytes)) return 0;
  if (!CSpecialFigure::TransformParametric(matrix)) return 0;
  // The text is placed again only for an unrotated figure whose last child is a text frame; in the
  // other cases the base class result stands.
  if (!matrix || matrix->rotation != 0 || IsObliquelyRotated() || !LastChildIsTextFrame()) {
    return 1;
  }
  if (!ReadWholeBlock(&block, kBlockBytes)) return 0;
  // Worked out after the base class transform, so the text area is fitted to the new frame, with
  // the margin and text flag saved in the block.
  const FDMRECT box = EllipseBox(block);
  PlaceTextFrame(TextRect({(box.left + box.right) / 2, (box.top + box.bottom) / 2},
                          (box.right - box.left) / 2, (box.bottom - box.top) / 2,
                          block.I32At(kTextMarginAt), block.I32At(kTextFlagAt) == kWithText));
  return 1;
}
