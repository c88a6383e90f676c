/*
 * Draws an upright cylinder in two drags and keeps it editable afterwards. BeginShape and
 * FitToRect lay out one ellipse; BeginSecondStage and FitSecondStage work with four children and
 * leave the ratios in members, which StoreParameters writes to the block. From then on the block
 * and the frame are enough to place the children again, and the two form switches and the handle
 * drag rely on PlaceFromFrame for that. Children are found by fixed position, so the order upper,
 * lower, left, right must not change.
 */
#include "figures/CylinderFigure.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseRecord.h"
#include "geometry/EllipseToBezier.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "bwfdm/FdmGeometry.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CCylinderFigure, CSolidFigure)

namespace {

// The handle's y of a cylinder seen from below.
constexpr int32_t kCylinderFromBelow = 0;
constexpr uint16_t kCylinderSideStyle = 0;

}  // namespace

int CCylinderFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  depression_ = setup->m_depressionAngle;
  // Box mode 1 gives 0. Any other mode counts as set, since FitToRect only tests the flag for
  // non-zero.
  centreFlag_ = setup->m_boxMode - 1;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  return AppendEllipse(start) ? 1 : 0;
}

int CCylinderFigure::FitToRect(FDMPOINT press, FDMPOINT current) {
  if (!ChildIsKind(0, FigureKind::Circle)) return 0;
  LayOutBaseEllipse(press, current, depression_, centreFlag_ != 0);
  return 1;
}

int CCylinderFigure::BeginSecondStage(FDMPOINT start) {
  // The order of the appends fixes the child positions 0 to 3 used everywhere else. The chain
  // stops at the first append that fails, so a later child is not put in an earlier one's place.
  const bool built = AppendEllipse(start) && AppendEllipse(start) &&
                     AppendLine(start, kCylinderSideStyle) && AppendLine(start, kCylinderSideStyle);
  return built ? 1 : 0;
}

// Takes both x values from ellipse `from` and only the end height from ellipse `to`, so the sides
// stay vertical. Both ellipses must already be in their final place; if either can't be read the
// lines stay as they were.
void CCylinderFigure::PlaceSides(int16_t from, int16_t to) {
  Ellipse a;
  Ellipse b;
  if (!ReadEllipse(from, &a) || !ReadEllipse(to, &b)) return;
  const int32_t left = Saturated(int64_t{a.centre.x} - a.rx);
  const int32_t right = Saturated(int64_t{a.centre.x} + a.rx);
  PutLine(kLeftSide, {left, a.centre.y}, {left, b.centre.y});
  PutLine(kRightSide, {right, a.centre.y}, {right, b.centre.y});
}

int CCylinderFigure::FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne || figures::RecordKindOf(stageOne) != FigureKind::Circle ||
      !ChildIsKind(kLower, FigureKind::Circle) || !ChildIsKind(kRightSide, FigureKind::Line)) {
    return 0;
  }
  const geometry::EllipseFields e = geometry::ReadEllipseFields(stageOne);
  // y grows downwards, so a drag down keeps the first ellipse as the upper one and a drag up makes
  // it the lower one. With its centre at y 1000, a drag of -300 leaves the lower ellipse at 1000
  // and puts the upper one at 700.
  const int64_t dy = int64_t{current.y} - start.y;
  // The upper ellipse stays child 0 whichever way the drag goes.
  const int16_t kept = dy >= 0 ? kUpper : kLower;
  const int16_t moved = dy >= 0 ? kLower : kUpper;
  PutEllipse(kept, {{e.cx, e.cy}, e.rx, e.ry, 0, figures::kFullArc});
  PutEllipse(moved, {{e.cx, Saturated(e.cy + dy)}, e.rx, e.ry, 0, figures::kFullArc});
  PlaceSides(kept, moved);
  const FDMRECT frame = GetFrame();
  const int64_t height = int64_t{frame.bottom} - frame.top;
  cornerA_ = {0, 0};
  cornerB_ = {kRatioOne, kRatioOne};
  // The handle sits a full ellipse height below the top of the frame, the ratio is half of that.
  // With ry 100 in a frame 1000 high the handle's y is 2000 and the ratio 1000.
  handle_ = {kHandleOnAxis, RatioOf(2 * int64_t{e.ry}, height)};
  ratio_ = RatioOf(e.ry, height);
  return 1;
}

int CCylinderFigure::StoreParameters() {
  return WriteOneHandleBlock(kKind, cornerA_, cornerB_, ratio_, handle_) ? 1 : 0;
}

// Rebuilds the outline from stored values alone. A ratio of 1000 in a frame from y 0 to 1000 gives
// ry 100, so the centres land at 100 and 900. It refuses, with nothing changed, when the children
// are not those of the outline form.
bool CCylinderFigure::PlaceFromFrame(const FDMRECT& frame, int32_t ratio, int sy) {
  if (!ChildIsKind(kLower, FigureKind::Circle) || !ChildIsKind(kRightSide, FigureKind::Line)) {
    return false;
  }
  const int64_t height = int64_t{frame.bottom} - frame.top;
  // Kept in 16 bits, as an ellipse record keeps it.
  const int16_t ry = static_cast<int16_t>(int64_t{ratio} * height / kRatioOne);
  const int32_t cx = static_cast<int32_t>((int64_t{frame.left} + frame.right) / 2);
  const int32_t rx = static_cast<int32_t>((int64_t{frame.right} - frame.left) / 2);
  const int32_t nearTop = frame.top + ry;
  const int32_t nearBottom = frame.bottom - ry;
  PutEllipse(kUpper, {{cx, sy > 0 ? nearTop : nearBottom}, rx, ry, 0, figures::kFullArc});
  PutEllipse(kLower, {{cx, sy > 0 ? nearBottom : nearTop}, rx, ry, 0, figures::kFullArc});
  PlaceSides(kUpper, kLower);
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

int CCylinderFigure::ToFilledForm() {
  SpecialFigureParameterBlock block;
  if (!ChildIsKind(kUpper, FigureKind::Circle) || !ReadBlock(&block) || !block.HasValidHandles() ||
      block.HandleCount() < 1) {
    return 0;
  }
  const int sy = block.FlipY();
  const bool fromBelow = block.Handle(0).y == kCylinderFromBelow;
  // The placement is tested first, so when it refuses, the block is still attached to the figure.
  if (!PlaceFromFrame(GetFrame(), block.FirstParameter(), sy) || !RemoveSpecialFigureParameters()) {
    return 0;
  }
  // The end seen whole, and the halves of both ends that bound the side
  // surface: the lower halves seen from above, the upper ones from below.
  std::vector<uint8_t> whole(kChildRecordBytes);
  // The conversion has to come before the loop below, which cuts both ellipses down to halves;
  // afterwards there would be no whole end left to convert.
  const bool converted = EllipseToBezierConverter(Store()).ConvertInto(
      GetChild(fromBelow ? kLower : kUpper), whole.data());
  // A flipped figure reverses the choice, because child 0 then lies at the bottom. With sy 1 and a
  // view from above both ends keep 0 to half a turn; with sy -1 and the same view they keep half a
  // turn to a full one.
  const bool lowerHalves = (sy > 0) != fromBelow;
  for (const int16_t end : {kUpper, kLower}) {
    Ellipse e;
    ReadEllipse(end, &e);
    e.start = lowerHalves ? 0 : shared::kHalfTurn;
    e.end = lowerHalves ? shared::kHalfTurn : shared::kFullTurn;
    PutEllipse(end, e);
  }
  if (converted) AddChild(whole.data(), 0, 0, 1);
  // The block goes back after the curve is added and before the children are joined.
  if (!PutBlockBack(block)) return 0;
  if (IFigureDocument* document = Document()) document->JoinCompositeChildren(this);
  return 1;
}

int CCylinderFigure::ToWireframe() {
  SpecialFigureParameterBlock block;
  if (!TakeBlock(&block)) return 0;
  CBorder border;
  // The border is held by the children, so it must be read before RemoveAllChildren and applied
  // once the new ones exist. The frame is saved at the same point, as PlaceFromFrame needs it to
  // size the new children.
  const bool hasBorder = ReadChildBorder(&border);
  const FDMRECT frame = GetFrame();
  RemoveAllChildren();
  // The start point is only a placeholder; PlaceFromFrame gives the four children their real
  // positions.
  BeginSecondStage({frame.left, frame.top});
  const int sy = block.CornerA().y == 0 ? 1 : -1;
  PlaceFromFrame(frame, block.FirstParameter(), sy);
  if (hasBorder) ApplyLineAttributes(border);
  return PutBlockBack(block) ? 1 : 0;
}

void CCylinderFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return;
  const int sy = block.FlipY();
  CInterior interior;
  bool filled = false;
  if (ChildIsKind(kUpper, FigureKind::Circle)) {
    if (!PlaceFromFrame(GetFrame(), block.FirstParameter(), sy)) return;
  } else if (ChildIsKind(kUpper, FigureKind::Fill)) {
    // A filled cylinder is edited as an outline: its interior is kept here and put back at the
    // end.
    filled = ReadChildInterior(&interior);
    if (!ToWireframe()) return;
  } else {
    return;
  }
  Ellipse upper;
  Ellipse lower;
  if (!ReadEllipse(kUpper, &upper) || !ReadEllipse(kLower, &lower)) return;
  // The half height is the pointer's distance from the upper centre, limited to rx, so an end can
  // become a circle but not taller than wide. With the centre at y 100, rx 250 and the pointer at
  // y 400, the distance 300 is cut to 250.
  const int32_t ry = std::min(ClampRadius(std::llabs(int64_t{point.y} - upper.centre.y)), upper.rx);
  upper.ry = lower.ry = ry;
  PutEllipse(kUpper, upper);
  PutEllipse(kLower, lower);
  PlaceSides(kUpper, kLower);
  const FDMRECT f = GetFrame();
  const int64_t height = int64_t{f.bottom} - f.top;
  const int64_t cy = upper.centre.y;
  // A pointer on the centre, or on its far side, leaves 0, which ToFilledForm reads as a view from
  // below. Otherwise the handle is measured from the frame edge next to child 0: top 0, centre 100
  // and ry 100 in a height of 1000 give 2000.
  int32_t handleY = kCylinderFromBelow;
  if (sy > 0 && point.y > cy) handleY = RatioOf(std::llabs(cy + ry - f.top), height);
  if (sy < 0 && point.y < cy) handleY = RatioOf(std::llabs(f.bottom + ry - cy), height);
  block.SetFirstParameter(RatioOf(ry, height));
  block.SetHandle(0, {kHandleOnAxis, handleY});
  WriteBlock(block);
  // Filling waits until the block is written, because the filled form is worked out from the ratio
  // and handle stored there.
  if (filled) RefillWith(interior);
}

int CCylinderFigure::BuildFromValues(FDMPOINT p1, FDMPOINT, int, const std::array<double, 3>& reals,
                                     const std::array<int32_t, 4>& integers) {
  depression_ = reals[1];
  centreFlag_ = 1;
  const int32_t radius = integers[1];
  const int32_t height = integers[2];
  BeginSecondStage(p1);
  if (!ChildIsKind(kUpper, FigureKind::Circle)) return 0;
  // The radius is passed as a horizontal drag from the centre, so this takes the same path as a
  // drawn base ellipse.
  LayOutBaseEllipse(p1, {Saturated(int64_t{p1.x} + radius), p1.y}, depression_, true);
  // The second stage reads the first stage's ellipse before it writes.
  if (!FitSecondStage(p1, {p1.x, Saturated(int64_t{p1.y} - height)}, GetChild(kUpper))) return 0;
  // Must follow FitSecondStage, which sets handle_ itself. The block is not written here; the
  // values wait in the members for StoreParameters.
  if (IsViewFromBelow(depression_)) handle_.y = kCylinderFromBelow;
  return 1;
}
