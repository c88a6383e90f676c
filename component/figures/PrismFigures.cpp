/*
 * Builds and edits two solids based on a regular polygon: a prism of two equal faces joined by
 * edges, and a pyramid of one face with lines to an apex. Drawing takes two stages: BeginShape and
 * FitFace fit the polygon, then BeginSecondStage creates the wireframe children and FitSecondStage
 * hands the first stage's points to Extrude. Extrude places the children and sets the corner,
 * handle and ratio members, so StoreParameters, which writes them to the parameter block, has to
 * follow it. The conversions and MoveShapeHandle work back from that block and the child outlines.
 * BuildFromValues runs both stages from given numbers.
 */
#include "figures/PrismFigures.h"

#include <algorithm>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureRecordBuilders.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"
#include "bwfdm/FdmGeometry.h"

using figures::FaceMove;
using figures::FacePoints;
using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CPrismFigure, CExtrudedSolidFigure)
IMPLEMENT_DYNAMIC(CPyramidFigure, CSolidFigure)

namespace {

// The words of the 64-byte block that are the kind's own.
constexpr int kFaceRatioAt = 48;
// Holds 0 when the apex lies above or below the face's own height span, because the apex then sits
// on the frame's edge; see CPyramidFigure::PlaceHandle.
constexpr int kApexRatioAt = 52;
constexpr int kSideCountAt = 56;
// Non-zero when Extrude found the apex below the face's centre or was told that the view is from
// below.
constexpr int kApexBelowAt = 60;
constexpr uint16_t kRegularEdgeStyle = 0;

// The mean of a face's vertices (the closing point left out): the centre
// of a regular polygon.
FDMPOINT VertexMean(const FacePoints& face) {
  // The face needs at least two points, since n is the divisor. For the closed square (0,0),
  // (10,0), (10,10), (0,10), (0,0), n is 4 and the mean is (5,5); counting the closing point would
  // pull it to (4,4). The sums are 64-bit so that large coordinates cannot overflow them.
  int64_t x = 0;
  int64_t y = 0;
  const size_t n = face.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    x += face[i].x;
    y += face[i].y;
  }
  return {static_cast<int32_t>(x / static_cast<int64_t>(n)),
          static_cast<int32_t>(y / static_cast<int64_t>(n))};
}

// Exchanges the y values and leaves x alone: corners (0, 0) and (kRatioOne, kRatioOne) become (0,
// kRatioOne) and (kRatioOne, 0), the pair Extrude sets for a view from below.
void SwapCornerHeights(SpecialFigureParameterBlock* block) {
  FDMPOINT a = block->CornerA();
  FDMPOINT b = block->CornerB();
  std::swap(a.y, b.y);
  block->SetCornerA(a);
  block->SetCornerB(b);
}

// The side count a stored figure keeps, or the one its face shows.
int32_t StoredSides(const SpecialFigureParameterBlock& block, size_t facePoints, int maxSides) {
  // A missing or out-of-range count falls back to the outline, whose last point closes it: 7
  // points mean 6 sides.
  const int32_t stored = block.I32At(kSideCountAt);
  if (stored > 0 && stored <= maxSides) return stored;
  return static_cast<int32_t>(facePoints) - 1;
}

// The differences are taken in 64 bits and then saturated, so a very wide frame cannot wrap to a
// negative size.
FDMPOINT FrameSize(const FDMRECT& f) {
  return {CSolidFigure::Saturated(int64_t{f.right} - f.left),
          CSolidFigure::Saturated(int64_t{f.bottom} - f.top)};
}

}  // namespace

// ---- CPrismFigure ----

int CPrismFigure::BeginShape(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  if (const CInputSetup* setup = InputSetup()) face_.Read(*setup);
  // One point more than the sides, because the closed polygon repeats its first vertex. Without an
  // input setup the face keeps the values it already had.
  if (face_.MakeUnit()) AppendFace(face_.sides + 1, start);
  return 0;
}

// Maps the unit polygon into the rectangle that Fit derives from the drag; answers 0 and leaves
// the record alone when Fit refuses.
int CPrismFigure::FitFace(FDMPOINT press, FDMPOINT current) {
  figures::FaceFit fit{};
  if (!face_.Fit(press, current, &fit)) return 0;
  return FitUnitPolyline(face_.unit.data(), face_.sides + 1, 0, {fit.rect.left, fit.rect.top},
                         {fit.rect.right, fit.rect.bottom});
}

int CPrismFigure::FitToRect(FDMPOINT press, FDMPOINT current) {
  // The text area is the dragged box itself, not the fitted rectangle, and is set even when the
  // fit then fails.
  textArea_ = NormalizeRect(press, current);
  return FitFace(press, current);
}

int CPrismFigure::RebuildShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (FitToRect(corner1, corner2) != 1) return 0;
  const FDMRECT r = NormalizeRect(corner1, corner2);
  // FitFace used the rectangle chosen by Fit, so the record is now brought to the box of the two
  // corners. The region is given as left, right, top, bottom.
  return FitRecordToRect(Store(), GetRecord(), FigureRegion{r.left, r.right, r.top, r.bottom}) ? 1
                                                                                               : 0;
}

bool CPrismFigure::CreateWireframeChildren(FDMPOINT at) {
  return face_.HasSides() && AppendFacesAndEdges(face_.sides, at, kRegularEdgeStyle);
}

int CPrismFigure::BeginSecondStage(FDMPOINT start) {
  if (const CInputSetup* setup = InputSetup()) face_.Read(*setup);
  // A failure to create the children is not reported here; Extrude notices it when the last edge
  // is not a line.
  if (face_.MakeUnit()) CreateWireframeChildren(start);
  return 0;
}

// Expresses face 0's first vertex and the face height as ratios of the frame. The children and the
// corner members must already be in place, since both are read here. Seen from below, y counts
// from the bottom: in a frame from 0 to 200, a vertex at 150 gives a quarter of kRatioOne instead
// of three quarters.
void CPrismFigure::PlaceHandle() {
  const FacePoints face = OutlinePoints(kFace0);
  if (face.empty()) return;
  const FDMRECT f = GetFrame();
  const FDMPOINT size = FrameSize(f);
  const bool flipped = cornerB_.y < cornerA_.y;
  handle_ = {RatioOf(int64_t{face[0].x} - f.left, size.x),
             flipped ? RatioOf(int64_t{f.bottom} - face[0].y, size.y)
                     : RatioOf(int64_t{face[0].y} - f.top, size.y)};
  faceRatio_ = RatioOf(figures::FaceHeight(face), size.y);
}

int CPrismFigure::Extrude(FDMPOINT start, FDMPOINT current, bool fromBelow, const Points& face) {
  // The point count must match the sides, and a line at the last edge's index shows that the
  // wireframe children were created.
  if (!face_.HasSides() || face.size() != static_cast<size_t>(face_.sides) + 1 ||
      !ChildIsKind(static_cast<int16_t>(kFirstEdge + face_.sides - 1), FigureKind::Line)) {
    return 0;
  }
  // The second face is shifted vertically only; sideways movement of the drag is ignored.
  const Points moved = Moved(face, {0, Saturated(int64_t{current.y} - start.y)});
  // Unless seen from below the upper face stays child 0.
  const bool swap = !fromBelow && current.y < start.y;
  // Swapping affects just the order of the faces. Dragging from y 100 to y 40 puts the moved face
  // 60 higher, so it becomes child 0. The edges join the same pairs of points either way.
  if (!PutFaces(swap ? moved : face, swap ? face : moved) || !PutEdges(face, moved)) return 0;
  cornerA_ = fromBelow ? FDMPOINT{0, kRatioOne} : FDMPOINT{0, 0};
  cornerB_ = fromBelow ? FDMPOINT{kRatioOne, 0} : FDMPOINT{kRatioOne, kRatioOne};
  PlaceHandle();
  return 1;
}

// Extrudes from the first stage's points rather than from the current children, so repeated calls
// during a drag do not add up.
int CPrismFigure::FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne) return 0;
  return Extrude(start, current, false, PolylineRecordPoints(stageOne));
}

int CPrismFigure::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetCornerA(cornerA_);
  block.SetCornerB(cornerB_);
  block.SetHandleCount(1);
  block.SetHandle(0, handle_);
  block.SetI32At(kFaceRatioAt, faceRatio_);
  // Kept so that LoadSides can restore the count before a later conversion or handle move.
  block.SetI32At(kSideCountAt, face_.sides);
  return WriteBlock(block) ? 1 : 0;
}

int CPrismFigure::ToFilledForm() {
  SpecialFigureParameterBlock block;
  const Points face0 = OutlinePoints(kFace0);
  const Points face1 = OutlinePoints(kFace1);
  if (!ReadBlock(&block) || face0.size() < 3 || face0.size() != face1.size()) return 0;
  int w = TurnDirection(face0[0], face0[1], face0[2]);
  // Three points in a line give no turn, so a direction is assumed to keep the sign usable.
  if (w == 0) w = -1;
  // The face seen whole: the upper one from above, the lower one from
  // below.
  const bool child0Upper = face0[0].y <= face1[0].y;
  // Equal truth values mean that child 0 is the seen face: upper and viewed from above, or lower
  // and viewed from below. In the mixed cases it is face 1.
  const bool child0Seen = (block.FlipY() > 0) == child0Upper;
  return MakeSideFaceForm(child0Seen ? face0 : face1, child0Seen ? face1 : face0, w);
}

// Without a side face the faces' distance is the frame's height less the
// face's; the other face lies below the seen one from above and above it
// from below.
FDMPOINT CPrismFigure::OffsetWithoutSideFace() {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return {};
  const int64_t height = FrameSize(GetFrame()).y;
  // With a frame height of 200 and a face ratio of a quarter of kRatioOne, the face is 50 high and
  // the distance 150: +150 from above, -150 from below. An unreadable block gives a zero offset.
  const int64_t between = height - int64_t{block.I32At(kFaceRatioAt)} * height / kRatioOne;
  return {0, Saturated(block.FlipY() > 0 ? between : -between)};
}

// Restores face_.sides from the block, or from the outline when the stored count is unusable;
// without a block the member stays as it was.
void CPrismFigure::LoadSides() {
  SpecialFigureParameterBlock stored;
  if (ReadBlock(&stored))
    face_.sides = StoredSides(stored, OutlinePoints(kFace0).size(), kMaxSides);
}

int CPrismFigure::ToWireframe() {
  LoadSides();
  return CExtrudedSolidFigure::ToWireframe();
}

void CPrismFigure::MoveShapeHandle(FDMPOINT point, int) {
  LoadSides();
  MoveKeepingFill([&] {
    SpecialFigureParameterBlock block;
    const Points face0 = OutlinePoints(kFace0);
    const Points face1 = OutlinePoints(kFace1);
    if (!ReadBlock(&block) || face0.size() < 3 || face0.size() != face1.size()) return false;
    const FDMRECT f = GetFrame();
    const FDMPOINT size = FrameSize(f);
    const int32_t faceHeight =
        static_cast<int32_t>(int64_t{block.I32At(kFaceRatioAt)} * size.y / kRatioOne);
    // Face 0 touches the frame's top when seen from above and its bottom when seen from below.
    // With a frame from 0 to 200 and a face 50 high, the centre's y is 25 or 175.
    const FDMPOINT centre{static_cast<int32_t>((int64_t{f.left} + f.right) / 2),
                          block.FlipY() > 0 ? f.top + faceHeight / 2 : f.bottom - faceHeight / 2};
    // Measured before anything moves, so that the distance between the faces survives the edit.
    FDMPOINT offset{Saturated(int64_t{face1[0].x} - face0[0].x),
                    Saturated(int64_t{face1[0].y} - face0[0].y)};
    FaceMove moved;
    if (!figures::MoveRegularFace(face0, centre, size.x, faceHeight, point, control_ != 0,
                                  &moved) ||
        moved.face.size() != face0.size()) {
      return false;
    }
    if (control_ != 0) face_.azimuth = moved.azimuth;
    if (moved.turnedOver) {
      // The view turns over: the other face goes to the other side.
      SwapCornerHeights(&block);
      offset = {-offset.x, -offset.y};
    }
    const Points other = Moved(moved.face, offset);
    if (!PutFaces(moved.face, other) || !PutEdges(moved.face, other)) return false;
    // PlaceHandle reads the corner members to choose the edge it measures from, so they must take
    // over a possible swap first.
    cornerA_ = block.CornerA();
    cornerB_ = block.CornerB();
    PlaceHandle();
    block.SetHandle(0, handle_);
    block.SetI32At(kFaceRatioAt, faceRatio_);
    return WriteBlock(block);
  });
}

int CPrismFigure::BuildFromValues(FDMPOINT p1, FDMPOINT, int, const std::array<double, 3>& reals,
                                  const std::array<int32_t, 4>& integers) {
  face_.SetFromValues(reals[0], reals[1], integers[0]);
  // The children come first because FitFace writes into the face among them; Extrude then reads
  // that fitted face back as its starting outline.
  if (!face_.MakeUnit() || !CreateWireframeChildren(p1) ||
      !FitFace(p1, {Saturated(int64_t{p1.x} + integers[1]), p1.y})) {
    return 0;
  }
  // integers[2] is the height, taken upwards: from y 1000 a height of 300 puts the second face 300
  // higher. Unless seen from below, that upper face becomes child 0.
  return Extrude(p1, {p1.x, Saturated(int64_t{p1.y} - integers[2])},
                 IsViewFromBelow(face_.depression), OutlinePoints(kFace0));
}

// ---- CPyramidFigure ----

int CPyramidFigure::BeginShape(FDMPOINT start) {
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  if (const CInputSetup* setup = InputSetup()) face_.Read(*setup);
  if (face_.MakeUnit()) AppendFace(face_.sides + 1, start);
  return 0;
}

int CPyramidFigure::FitFace(FDMPOINT press, FDMPOINT current) {
  figures::FaceFit fit{};
  if (!face_.Fit(press, current, &fit)) return 0;
  // Remembered for Extrude, which otherwise takes the mean of the vertices as the centre.
  faceCentre_ = fit.centre;
  faceCentreKnown_ = true;
  return FitUnitPolyline(face_.unit.data(), face_.sides + 1, 0, {fit.rect.left, fit.rect.top},
                         {fit.rect.right, fit.rect.bottom});
}

int CPyramidFigure::FitToRect(FDMPOINT press, FDMPOINT current) { return FitFace(press, current); }

// The face has to be appended before the lines, because PutWireframe addresses the lines by index
// from kFirstLine. A refused line leaves the children appended so far.
bool CPyramidFigure::CreateWireframeChildren(FDMPOINT at) {
  if (!face_.HasSides() || !AppendFace(face_.sides + 1, at)) return false;
  for (int i = 0; i < face_.sides; ++i) {
    if (!AppendLine(at, kRegularEdgeStyle)) return false;
  }
  return true;
}

int CPyramidFigure::BeginSecondStage(FDMPOINT start) {
  if (const CInputSetup* setup = InputSetup()) face_.Read(*setup);
  if (face_.MakeUnit()) CreateWireframeChildren(start);
  return 0;
}

bool CPyramidFigure::PutWireframe(const Points& face, FDMPOINT apex) {
  if (!PutPolylinePoints(kFace, face)) return false;
  for (int i = 0; i < face_.sides; ++i) {
    // The apex is written as the line's second point, which is where ToFilledForm and
    // MoveShapeHandle read it back.
    if (!PutLine(static_cast<int16_t>(kFirstLine + i), face[i], apex)) return false;
  }
  // PlaceHandle measures against the frame, so the bounds must cover the new points before it
  // runs.
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

void CPyramidFigure::PlaceHandle(const Points& face, FDMPOINT apex) {
  const FDMRECT f = GetFrame();
  const FDMPOINT size = FrameSize(f);
  const bool below = apexBelow_ != 0;
  auto fromEdge = [&](int32_t y) {
    return below ? RatioOf(int64_t{f.bottom} - y, size.y) : RatioOf(int64_t{y} - f.top, size.y);
  };
  handle_ = {RatioOf(int64_t{face[0].x} - f.left, size.x), fromEdge(face[0].y)};
  faceRatio_ = RatioOf(figures::FaceHeight(face), size.y);
  const auto [low, high] = std::minmax_element(face.begin(), face.end(),
                                               [](FDMPOINT a, FDMPOINT b) { return a.y < b.y; });
  // A ratio is needed only when the apex lies within the face's height span. With a face and frame
  // from 100 to 200 and the apex at 120, measured from the top, it is a fifth of kRatioOne.
  // Otherwise the apex is itself the edge and 0 describes it.
  apexRatio_ = apex.y >= low->y && apex.y <= high->y ? fromEdge(apex.y) : 0;
}

int CPyramidFigure::Extrude(int32_t apexY, bool fromBelow, const Points& face) {
  if (!face_.HasSides() || face.size() != static_cast<size_t>(face_.sides) + 1 ||
      !ChildIsKind(static_cast<int16_t>(kFirstLine + face_.sides - 1), FigureKind::Line)) {
    return 0;
  }
  const FDMPOINT centre = faceCentreKnown_ ? faceCentre_ : VertexMean(face);
  const FDMPOINT apex{centre.x, apexY};
  // Set before PlaceHandle, which uses it to pick the frame edge it measures from. A view from
  // below sets it whatever apexY is.
  apexBelow_ = centre.y < apexY || fromBelow ? 1 : 0;
  if (!PutWireframe(face, apex)) return 0;
  cornerA_ = apexBelow_ ? FDMPOINT{0, kRatioOne} : FDMPOINT{0, 0};
  cornerB_ = apexBelow_ ? FDMPOINT{kRatioOne, 0} : FDMPOINT{kRatioOne, kRatioOne};
  PlaceHandle(face, apex);
  return 1;
}

int CPyramidFigure::FitSecondStage(FDMPOINT, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne) return 0;
  // Only the height of the drag counts; the apex stays on the vertical line through the face's
  // centre.
  return Extrude(current.y, false, PolylineRecordPoints(stageOne));
}

int CPyramidFigure::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetCornerA(cornerA_);
  block.SetCornerB(cornerB_);
  block.SetHandleCount(1);
  block.SetHandle(0, handle_);
  block.SetI32At(kFaceRatioAt, faceRatio_);
  block.SetI32At(kApexRatioAt, apexRatio_);
  block.SetI32At(kSideCountAt, face_.sides);
  // The corners carry the view as well, and ToWireframe reads it from them through FlipY while
  // ToFilledForm reads this word, so an edit has to change both together.
  block.SetI32At(kApexBelowAt, apexBelow_);
  return WriteBlock(block) ? 1 : 0;
}

int CPyramidFigure::ToFilledForm() {
  SpecialFigureParameterBlock block;
  const Points face = OutlinePoints(kFace);
  if (!ReadBlock(&block) || face.size() < 3 || !ChildIsKind(kFirstLine, FigureKind::Line)) {
    return 0;
  }
  face_.sides = StoredSides(block, face.size(), kMaxSides);
  if (face.size() != static_cast<size_t>(face_.sides) + 1) return 0;
  // Read now, because the lines that hold the apex are removed below.
  const FDMPOINT apex = figures::ReadRecordPoint(GetChild(kFirstLine) + figures::kLineSecondAt);
  const bool below = block.I32At(kApexBelowAt) != 0;
  int w = TurnDirection(face[0], face[1], face[2]);
  if (w == 0) w = -1;
  CBorder border;
  const bool hasBorder = ReadChildBorder(&border);
  if (!TakeBlock(&block)) return 0;
  RemoveAllChildren();
  AppendOutline(face);
  for (int i = 0; i < face_.sides; ++i) {
    // Multiplying by the face's own turn makes the sign independent of its winding: positive means
    // that the apex lies on the inner side of this edge. For the square (0,0) to (10,10) with the
    // apex at (5,-10), the top edge gives a negative value and the other three a positive one, so
    // three sides are appended, or just the top one when below is set. An apex in line with the
    // edge adds no side.
    const int s = TurnDirection(face[i], face[i + 1], apex) * w;
    // The apex must stay the second point of the triangle, since ToWireframe takes it from there.
    if ((below ? -s : s) > 0) AppendOutline({face[i], apex, face[i + 1], face[i]});
  }
  if (hasBorder) ApplyLineAttributes(border);
  const bool written = WriteBlock(block);
  GetFrame();
  return written ? 1 : 0;
}

int CPyramidFigure::ToWireframe() {
  SpecialFigureParameterBlock block;
  const Points face = OutlinePoints(kFace);
  if (!ReadBlock(&block) || face.size() < 3) return 0;
  face_.sides = StoredSides(block, face.size(), kMaxSides);
  if (face.size() != static_cast<size_t>(face_.sides) + 1) return 0;
  const FDMRECT f = GetFrame();
  // The apex is the second point of the first side face; a filled form of
  // the face alone places it from the frame.
  const Points side = OutlinePoints(kFirstLine);
  FDMPOINT apex = side.size() >= 2 ? side[1] : FDMPOINT{};
  if (side.size() < 2) {
    const int64_t height = FrameSize(f).y;
    // Undoes the ratio from PlaceHandle: a fifth of kRatioOne in a frame 100 high puts the apex 20
    // from the edge. A ratio of 0 puts it on the edge.
    const int64_t rise = height * block.I32At(kApexRatioAt) / kRatioOne;
    apex = {static_cast<int32_t>((int64_t{f.left} + f.right) / 2),
            Saturated(block.FlipY() < 0 ? f.bottom - rise : f.top + rise)};
  }
  CBorder border;
  const bool hasBorder = ReadChildBorder(&border);
  // Face, apex, frame and border have all been read by now; they come from the children that are
  // removed next.
  if (!TakeBlock(&block)) return 0;
  RemoveAllChildren();
  // The children are created at the frame's corner as placeholders, and PutWireframe then gives
  // them their real points.
  const bool built = CreateWireframeChildren({f.left, f.top}) && PutWireframe(face, apex);
  if (built && hasBorder) ApplyLineAttributes(border);
  // The block is written back even if the rebuild failed, so the figure does not lose its
  // parameters.
  const bool written = WriteBlock(block);
  GetFrame();
  return built && written ? 1 : 0;
}

void CPyramidFigure::MoveShapeHandle(FDMPOINT point, int) {
  MoveKeepingFill([&] {
    SpecialFigureParameterBlock block;
    const Points face = OutlinePoints(kFace);
    if (!ReadBlock(&block) || face.size() < 3 || !ChildIsKind(kFirstLine, FigureKind::Line)) {
      return false;
    }
    face_.sides = StoredSides(block, face.size(), kMaxSides);
    // PlaceHandle and the turnover below work on this member, so it is loaded from the block
    // first.
    apexBelow_ = block.I32At(kApexBelowAt);
    if (face.size() != static_cast<size_t>(face_.sides) + 1) return false;
    const FDMRECT f = GetFrame();
    const FDMPOINT size = FrameSize(f);
    const int32_t faceHeight =
        static_cast<int32_t>(int64_t{block.I32At(kFaceRatioAt)} * size.y / kRatioOne);
    // The face lies at the bottom of an upright pyramid.
    const FDMPOINT centre{static_cast<int32_t>((int64_t{f.left} + f.right) / 2),
                          block.FlipY() > 0 ? f.bottom - faceHeight / 2 : f.top + faceHeight / 2};
    FDMPOINT apex = figures::ReadRecordPoint(GetChild(kFirstLine) + figures::kLineSecondAt);
    FaceMove moved;
    if (!figures::MoveRegularFace(face, centre, size.x, faceHeight, point, control_ != 0, &moved) ||
        moved.face.size() != face.size()) {
      return false;
    }
    if (control_ != 0) face_.azimuth = moved.azimuth;
    if (moved.turnedOver) {
      // The view turns over: the apex goes to the face's other side.
      apexBelow_ = apexBelow_ ? 0 : 1;
      SwapCornerHeights(&block);
      // Mirrors the apex in the face's old centre: with the centre at y 150, an apex at 20 goes to
      // 280.
      apex.y = Saturated(2 * int64_t{centre.y} - apex.y);
    }
    if (!PutWireframe(moved.face, apex)) return false;
    // Runs after PutWireframe because the moved face can change the frame that the ratios refer
    // to.
    PlaceHandle(moved.face, apex);
    block.SetHandle(0, handle_);
    block.SetI32At(kFaceRatioAt, faceRatio_);
    block.SetI32At(kApexRatioAt, apexRatio_);
    block.SetI32At(kApexBelowAt, apexBelow_);
    return WriteBlock(block);
  });
}

int CPyramidFigure::BuildFromValues(FDMPOINT p1, FDMPOINT, int, const std::array<double, 3>& reals,
                                    const std::array<int32_t, 4>& integers) {
  face_.SetFromValues(reals[0], reals[1], integers[0]);
  if (!face_.MakeUnit() || !CreateWireframeChildren(p1) ||
      !FitFace(p1, {Saturated(int64_t{p1.x} + integers[1]), p1.y})) {
    return 0;
  }
  // The apex goes integers[2] above p1, with x taken from the centre that FitFace has just stored.
  return Extrude(Saturated(int64_t{p1.y} - integers[2]), IsViewFromBelow(face_.depression),
                 OutlinePoints(kFace));
}
