/*
 * Lays out a cone as a composite of a base ellipse (child 0) and a three-point flank polyline
 * (child 1), and converts it between wireframe and filled form. BeginShape and FitToRect shape the
 * base during the first drag; BeginSecondStage and FitSecondStage then place the apex through
 * LayOutApex, which also sets the corner, ratio and handle fields that StoreParameters writes to
 * the block. Later edits run the other way: LoadFields takes those fields from the block, and
 * LayOutFromFrame rebuilds both children from them and the frame. Flanks reads the base from child
 * 0, so the ellipse has to be stored before the flanks are worked out.
 */
#include "figures/ConeFigure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseToBezier.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CConeFigure, CSolidFigure)

namespace {

// The flanks' style word: bit 0x100 (bits 8-9 = 01), open.
constexpr uint16_t kFlankStyle = 0x0100;
constexpr uint16_t kFlankTypeBits = 0x0300;
// The ellipse geometry behind the head: centre, radii, start and end.
constexpr int kEllipseGeometryAt = 16;
constexpr int kEllipseGeometryBytes = 16;
// Per-point type bytes of the joined silhouette: a low nibble of 0 becomes
// 1.
constexpr uint8_t kTypeLowNibble = 0x0F;
constexpr uint8_t kTypeOne = 0x01;

}  // namespace

int CConeFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  depression_ = setup->m_depressionAngle;
  // Box mode 1 gives 0, which lays the base out from the press point; another mode gives a
  // non-zero flag and centres it there.
  centreFlag_ = setup->m_boxMode - 1;
  AppendEllipse(start);
  return 0;
}

// Relies on the depression and centre flag that BeginShape stored; without a base ellipse as child
// 0 nothing is changed and 0 comes back.
int CConeFigure::FitToRect(FDMPOINT press, FDMPOINT current) {
  if (!ChildIsKind(0, FigureKind::Circle)) return 0;
  LayOutBaseEllipse(press, current, depression_, centreFlag_ != 0);
  return 1;
}

std::array<FDMPOINT, CConeFigure::kFlankPoints> CConeFigure::Flanks(FDMPOINT apex) {
  Ellipse base;
  // The sums are widened to 64 bits so that a centre near the int32 limits cannot overflow. An
  // apex exactly on the edge counts as inside: with centre y 500 and ry 100, y 400 gives no
  // tangents while 399 does.
  if (ReadEllipse(0, &base) && (int64_t{apex.y} < int64_t{base.centre.y} - base.ry ||
                                int64_t{apex.y} > int64_t{base.centre.y} + base.ry)) {
    const TangentResult t = EllipseTangentPointsFromRecord(
        GetChild(0), DPoint{static_cast<double>(apex.x), static_cast<double>(apex.y)});
    if (t.found) return {FDMPOINT{t.x1, t.y1}, apex, FDMPOINT{t.x2, t.y2}};
  }
  // Also reached when no tangent is found. Three equal points keep the polyline at its fixed point
  // count, and ToFilledForm recognises the case by its equal first and last points.
  return {apex, apex, apex};
}

// BuildFromValues passes this figure's own child 0 as stageOne, so source and target of the copy
// may be the same bytes; that is why it is a memmove. All kinds are checked before anything is
// written.
int CConeFigure::LayOutApex(int32_t apexY, const uint8_t* stageOne) {
  if (!stageOne || figures::RecordKindOf(stageOne) != FigureKind::Circle ||
      !ChildIsKind(0, FigureKind::Circle) || !ChildIsKind(1, FigureKind::Polyline)) {
    return 0;
  }
  // The geometry only: the head (and with it the length) stays this
  // figure's own.
  std::memmove(GetChild(0) + kEllipseGeometryAt, stageOne + kEllipseGeometryAt,
               kEllipseGeometryBytes);
  Ellipse base;
  ReadEllipse(0, &base);
  const std::array<FDMPOINT, kFlankPoints> flanks = Flanks({base.centre.x, apexY});
  PutPolylinePoints(1, {flanks.begin(), flanks.end()});
  // Taken after both children are in place, because the ratios below are shares of the finished
  // cone's height.
  const FDMRECT frame = GetFrame();
  const int64_t height = int64_t{frame.bottom} - frame.top;
  handle_ = {kHandleOnAxis, kRatioOne};
  // Handle y is counted from the apex towards the base, so 10000 is the base's far edge in both
  // orientations. With the apex below, ry 100 and a frame 1000 high, the handle gets 10000 - 2000
  // = 8000, the base edge facing the apex, and the base ratio is 1000.
  if (base.centre.y >= apexY) {
    cornerA_ = {0, 0};
    cornerB_ = {kRatioOne, kRatioOne};
  } else {
    cornerA_ = {0, kRatioOne};
    cornerB_ = {kRatioOne, 0};
    handle_.y = kRatioOne - RatioOf(2 * int64_t{base.ry}, height);
  }
  baseRatio_ = RatioOf(base.ry, height);
  return 1;
}

void CConeFigure::LoadFields(const SpecialFigureParameterBlock& block) {
  cornerA_ = block.CornerA();
  cornerB_ = block.CornerB();
  baseRatio_ = block.FirstParameter();
  // A block without a usable handle falls back to the far edge, so the cone fills without showing
  // its whole base.
  handle_ = block.HasValidHandles() && block.HandleCount() > 0 ? block.Handle(0)
                                                               : FDMPOINT{kHandleOnAxis, kRatioOne};
}

// Places the base against the frame edge away from the apex and the apex on the opposite edge. The
// corner and ratio fields must be current, so callers run LoadFields first.
bool CConeFigure::LayOutFromFrame(const FDMRECT& frame) {
  if (!ChildIsKind(0, FigureKind::Circle) || !ChildIsKind(1, FigureKind::Polyline)) return false;
  const int64_t height = int64_t{frame.bottom} - frame.top;
  // The radius is kept as an ellipse record keeps it, in 16 bits.
  const int16_t d = static_cast<int16_t>(int64_t{baseRatio_} * height / kRatioOne);
  const bool up = IsUpright();
  Ellipse base;
  // For an upright cone in a frame from 0 to 900 with d 100, the centre lies at y 800 and the base
  // spans 700 to 900.
  base.centre = {static_cast<int32_t>((int64_t{frame.left} + frame.right) / 2),
                 up ? frame.bottom - d : frame.top + d};
  base.rx = static_cast<int32_t>((int64_t{frame.right} - frame.left) / 2);
  base.ry = d;
  PutEllipse(0, base);
  const FDMPOINT apex{base.centre.x, up ? frame.top : frame.bottom};
  std::array<FDMPOINT, kFlankPoints> flanks = {apex, apex, apex};
  // When the base fills the whole frame height the apex lies on the ellipse and has no two
  // tangents, so the flanks stay collapsed.
  if (2 * int64_t{d} != height) flanks = Flanks(apex);
  PutPolylinePoints(1, {flanks.begin(), flanks.end()});
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

// The block is taken out before the children are rebuilt and put back at the end; the result tells
// whether that last step worked.
int CConeFigure::ToFilledForm() {
  SpecialFigureParameterBlock block;
  if (!ChildIsKind(0, FigureKind::Circle) || !ChildIsKind(1, FigureKind::Polyline) ||
      !TakeBlock(&block)) {
    return 0;
  }
  LoadFields(block);
  LayOutFromFrame(GetFrame());
  // A handle on the base's edge that faces the apex shows the base whole
  // in front of the silhouette.
  bool near = handle_.y != kRatioOne;
  // The copy has to be made here, while child 0 is still a whole ellipse; further down it is cut
  // to an arc. If the conversion fails, the cone is filled as if the handle lay on the far edge.
  std::vector<uint8_t> wholeBase(kChildRecordBytes);
  if (near && !EllipseToBezierConverter(Store()).ConvertInto(GetChild(0), wholeBase.data())) {
    near = false;
  }
  const std::vector<FDMPOINT> flanks = OutlinePoints(1);
  if (!geometry::SamePoint(flanks.front(), flanks.back())) {
    uint8_t* flankRecord = GetChild(1);
    const uint16_t style = shared::ReadU16LE(flankRecord + figures::kStyleAt);
    // Replaces bits 8-9 and leaves the rest of the style word alone: 0x0700 becomes 0x0500.
    shared::PutU16LE(flankRecord + figures::kStyleAt,
                     static_cast<uint16_t>((style & ~kFlankTypeBits) | kFlankStyle));
    Ellipse base;
    ReadEllipse(0, &base);
    const int a1 = FdmVectorAngle(&base.centre, &flanks.front());
    const int a2 = FdmVectorAngle(&base.centre, &flanks.back());
    // Either tangent point may have the smaller angle, so they are sorted first. Angles grow
    // downwards on screen: for an upright cone with tangents at 200 and 340 degrees, the near arc
    // runs 200 to 340 over the top edge, the far arc 340 to 560 through the bottom. The added full
    // turn keeps the end above the start.
    const int low = std::min(a1, a2);
    const int high = std::max(a1, a2);
    // The arc between the tangent points on the handle's side.
    base.start = near ? low : high;
    base.end = near ? high : low + shared::kFullTurn;
    PutEllipse(0, base);
  } else {
    near = false;
  }
  if (near) AddChild(wholeBase.data(), 0, 0, 1);
  if (IFigureDocument* document = Document()) document->JoinCompositeChildren(this);
  if (ChildCount() == 2) {
    uint8_t* silhouette = GetChild(0);
    if (uint8_t* types = FigureRecordTool::GetPointTypeBytes(silhouette)) {
      const int count = shared::ReadU16LE(silhouette + figures::kCountAt);
      for (int i = 0; i < count; ++i) {
        // The high nibble is kept: 0x80 becomes 0x81, while 0x02 stays as it is.
        if ((types[i] & kTypeLowNibble) == 0) types[i] |= kTypeOne;
      }
    }
  }
  return PutBlockBack(block) ? 1 : 0;
}

// Block, border and frame are all read before RemoveAllChildren, since the border comes from a
// child that is about to go. An unreadable block returns 0 with the children untouched.
int CConeFigure::ToWireframe() {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return 0;
  LoadFields(block);
  CBorder border;
  const bool hasBorder = ReadChildBorder(&border);
  const FDMRECT frame = GetFrame();
  RemoveAllChildren();
  BeginSecondStage({frame.left, frame.top});
  if (!LayOutFromFrame(frame)) return 0;
  if (hasBorder) ApplyLineAttributes(border);
  return 1;
}

// Writes the fields as they stand; until LayOutApex or LoadFields has run, the handle is still (0,
// 0).
int CConeFigure::StoreParameters() {
  WriteOneHandleBlock(kKind, cornerA_, cornerB_, baseRatio_, handle_);
  return 0;
}

// Works on the wireframe: a filled cone has its interior saved, is turned back into base and
// flanks, changed, and filled again at the end. A first child of another kind leaves the figure as
// it is.
void CConeFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return;
  LoadFields(block);
  const FDMRECT frame = GetFrame();
  CInterior interior;
  bool filled = false;
  if (ChildIsKind(0, FigureKind::Circle)) {
    LayOutFromFrame(frame);
  } else if (ChildIsKind(0, FigureKind::Fill)) {
    filled = ReadChildInterior(&interior);
    if (!ToWireframe()) return;
  } else {
    return;
  }
  Ellipse base;
  ReadEllipse(0, &base);
  const int32_t cy = base.centre.y;
  // The centre stays put and the pointer's distance from it becomes the radius, on either side:
  // with centre y 900, both 800 and 1000 give 100. The horizontal radius is the upper limit.
  base.ry = std::min(ClampRadius(std::llabs(int64_t{point.y} - cy)), base.rx);
  PutEllipse(0, base);
  const bool up = IsUpright();
  const FDMPOINT apex{base.centre.x, up ? frame.top : frame.bottom};
  std::vector<FDMPOINT> flanks = OutlinePoints(1);
  if (flanks.size() != kFlankPoints) return;
  if (int64_t{apex.y} < int64_t{cy} - base.ry || int64_t{apex.y} > int64_t{cy} + base.ry) {
    const std::array<FDMPOINT, kFlankPoints> touching = Flanks(apex);
    flanks.assign(touching.begin(), touching.end());
  } else {
    flanks = {flanks[1], flanks[1], flanks[1]};
  }
  PutPolylinePoints(1, flanks);
  // Read again because the new radius moves the base's far edge and with it the frame; the apex
  // above still came from the old one.
  const FDMRECT f = GetFrame();
  const int64_t height = int64_t{f.bottom} - f.top;
  handle_.x = kHandleOnAxis;
  // The side of the centre the pointer is on picks the base edge. Upright with top 0, centre y 900
  // and ry 100, a pointer at 800 stores 8000 and one at 1000 stores 10000.
  if (up) {
    handle_.y =
        point.y > cy ? kRatioOne : RatioOf(std::llabs(int64_t{cy} - f.top - base.ry), height);
  } else {
    handle_.y =
        point.y < cy ? kRatioOne : RatioOf(std::llabs(int64_t{cy} + base.ry - f.bottom), height);
  }
  baseRatio_ = RatioOf(base.ry, height);
  block.SetFirstParameter(baseRatio_);
  block.SetHandle(0, handle_);
  // Must come before the refill, as ToFilledForm takes handle and ratio from the block rather than
  // from these fields.
  WriteBlock(block);
  if (filled) RefillWith(interior);
}

// The order of the two calls fixes the child indexes the other methods use: base 0, flanks 1.
int CConeFigure::BeginSecondStage(FDMPOINT start) {
  AppendEllipse(start);
  AppendPolyline(kFlankPoints, start, kFlankStyle);
  return 0;
}

// Only the pointer's height counts; the apex x is taken from the base centre, which keeps the cone
// straight.
int CConeFigure::FitSecondStage(FDMPOINT, FDMPOINT current, const uint8_t* stageOne) {
  return LayOutApex(current.y, stageOne);
}

int CConeFigure::BuildFromValues(FDMPOINT p1, FDMPOINT, int, const std::array<double, 3>& reals,
                                 const std::array<int32_t, 4>& integers) {
  depression_ = reals[1];
  centreFlag_ = 1;
  const int32_t radius = integers[1];
  const int32_t height = integers[2];
  BeginSecondStage(p1);
  if (!ChildIsKind(0, FigureKind::Circle)) return 0;
  // In centre mode a pointer at p1.x + radius stands for a drag from the centre to the rim.
  LayOutBaseEllipse(p1, {Saturated(int64_t{p1.x} + radius), p1.y}, depression_, true);
  // Screen y grows downwards, so the height is subtracted: p1.y 1000 and height 300 put the apex
  // at 700.
  if (!LayOutApex(Saturated(int64_t{p1.y} - height), GetChild(0))) return 0;
  Ellipse base;
  ReadEllipse(0, &base);
  const FDMRECT frame = GetFrame();
  // Replaces the handle LayOutApex chose. Seen from below, it goes to the base edge facing the
  // apex, which makes ToFilledForm add the whole base.
  handle_.y = IsViewFromBelow(depression_)
                  ? kRatioOne - RatioOf(2 * int64_t{base.ry}, int64_t{frame.bottom} - frame.top)
                  : kRatioOne;
  return 1;
}
