/*
 * Keeps a composite figure's child records and its parameter block in step while the figure is
 * transformed, rotated, styled or reshaped. The block holds flips, rotation and handles as ratios
 * of the frame, so most operations read the block, take a fresh frame from GetFrame, change the
 * children and write the block back. GetFrame recalculates the bounds stored in the record, and
 * some methods call it for that effect alone. Changes that can alter a child's size are made on a
 * scratch copy and swapped in, while changes of coordinates alone are written in place and
 * followed by a bounds refresh.
 */
#include "figures/SpecialFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "geometry/GeometryTypes.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "figures/SpecialFigurePieces.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CSpecialFigure, CCompositeFigure)

namespace {

constexpr int kLineRecordBytes = 32;
constexpr double kDegreesPerHalfTurn = 180.0;
constexpr double kFullTurnDegrees = 360.0;
constexpr int16_t kBoxFromCorner = 1;
constexpr int32_t kWeightUnitsPerMm = 40;
constexpr int16_t kLastPlainLineStyle = 5;
constexpr uint16_t kNewChildKindBits = 0x6000;
constexpr uint8_t kChildPlane = 1;
constexpr uint16_t kPolylineClosed = 1u << figures::kClosureShift;

int RecordKind(const uint8_t* record) { return static_cast<int>(figures::RecordKindOf(record)); }
bool IsComposite(const uint8_t* record) {
  return figures::RecordKindOf(record) == FigureKind::Composite;
}
// Fills and lines are not in this list, so filling a composite passes over edge lines and over
// children that are already filled.
bool IsOutlineRecord(const uint8_t* record) {
  const FigureKind kind = figures::RecordKindOf(record);
  return kind == FigureKind::Circle || kind == FigureKind::Polyline ||
         kind == FigureKind::FreeCurve || kind == FigureKind::Bezier;
}

// The record's bytes, to put back when a later step of a change fails.
std::vector<uint8_t> Snapshot(const uint8_t* record) {
  // The size comes from the record's own length word, so the copy must be taken before any step
  // that may change that word.
  return {record, record + shared::ReadU16LE(record + figures::kLengthAt)};
}
// The old length word comes back with the old bytes, so a record that grew in the meantime returns
// to its former size as well.
void Restore(uint8_t* record, const std::vector<uint8_t>& snapshot) {
  std::copy(snapshot.begin(), snapshot.end(), record);
}

// A line kind takes a border; a user line style the border replaces by a
// plain one gives its 6 bytes back (adding them is the border's own rule).
void ApplyBorderWithUserBlock(uint8_t* record, const CBorder& border) {
  if (!figures::HasOwnLine(RecordKind(record))) return;
  // Style 0 is the user pattern and keeps its block; only the plain styles 1 to 5 drop it. The
  // removal comes before the border is applied, so that the border meets a record without the old
  // pattern.
  if (border.m_lineStyle >= 1 && border.m_lineStyle <= kLastPlainLineStyle) {
    RemoveUserLineStyleBlock(record);
  }
  CFigureObject::ApplyBorderToRecord(record, &border);
}

// The angle goes into the rotation field as well as into the coefficients, because a matrix counts
// as a rotation by that field.
FDMMATRIX RotationMatrix(double degrees) {
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  const double radians = degrees * std::numbers::pi / kDegreesPerHalfTurn;
  m.m00 = m.m11 = std::cos(radians);
  m.m01 = -std::sin(radians);
  m.m10 = std::sin(radians);
  m.rotation = degrees;
  return m;
}

}  // namespace

CSpecialFigure::~CSpecialFigure() = default;

CInputSetup* CSpecialFigure::InputSetup() const {
  return Document() ? Document()->GetInputSetup() : nullptr;
}

bool CSpecialFigure::ReadBlock(SpecialFigureParameterBlock* block) const {
  return block->Read(Store(), GetRecord());
}

bool CSpecialFigure::WriteBlock(const SpecialFigureParameterBlock& block) {
  return block.Write(Store(), GetRecord());
}

// Delegates to a temporary figure object made from child 0. An empty composite, or a child from
// which no object can be made, gives false.
bool CSpecialFigure::GetReferencePoint(FDMPOINT* out) {
  if (!out || !IsComposite(GetRecord()) || ChildCount() < 1) return false;
  std::unique_ptr<CFigureObject> first = CreateFigureObjectFromRecord(Document(), GetChild(0));
  return first && first->GetReferencePoint(out);
}

bool CSpecialFigure::Transform(const FDMMATRIX* matrix) { return TransformParametric(matrix) != 0; }

// Rotations and all other matrices take separate paths. A rotation turns the children and adds its
// angle to the block, leaving the flips alone. Any other matrix leaves the stored rotation alone
// and works out the flips anew from where the frame's corners land.
int CSpecialFigure::TransformParametric(const FDMMATRIX* matrix) {
  if (!matrix) return 0;
  const HFDM store = Store();
  uint8_t* record = GetRecord();
  if (matrix->rotation != 0) {
    if (!FdmTransformFigure(store, record, matrix)) return 0;
    // The result is ignored, so a figure without a parameter block is still turned; only the block
    // has nothing to record.
    AddRotation(StoreUnitsOf(matrix->rotation * kStoreUnitsPerDegree));
    return 1;
  }
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return 0;
  // The frame's corners go through the matrix as a line; where they land
  // tells which corner now lies left of (above) the other.
  const FDMRECT frame = GetFrame();
  // A throwaway line record lets the corners pass through the same store transform as the figure
  // itself, rounding included.
  uint8_t line[kLineRecordBytes] = {};
  InitChildRecord(line, static_cast<int>(FigureKind::Line));
  shared::PutU16LE(line + figures::kLengthAt, kLineRecordBytes);
  figures::PutRecordPoint(line + figures::kLineFirstAt, RatioToPoint(frame, block.CornerA()));
  figures::PutRecordPoint(line + figures::kLineSecondAt, RatioToPoint(frame, block.CornerB()));
  if (!FdmTransformFigure(store, line, matrix)) return 0;
  const FDMPOINT a = figures::ReadRecordPoint(line + figures::kLineFirstAt);
  const FDMPOINT b = figures::ReadRecordPoint(line + figures::kLineSecondAt);
  // Mirroring along x brings corner B to the left of A, so A becomes (10000, 0) and B (0, 10000).
  // The comparison is strict: corners that fall on the same coordinate count as not swapped.
  const bool swappedX = b.x < a.x;
  const bool swappedY = b.y < a.y;
  block.SetCornerA({swappedX ? kRatioOne : 0, swappedY ? kRatioOne : 0});
  block.SetCornerB({swappedX ? 0 : kRatioOne, swappedY ? 0 : kRatioOne});
  // The block and the geometry must change together. The snapshot precedes both writes, so a
  // refused transform also takes back the new flips.
  const std::vector<uint8_t> before = Snapshot(record);
  if (!WriteBlock(block) || !FdmTransformFigure(store, record, matrix)) {
    Restore(record, before);
    return 0;
  }
  return 1;
}

int CSpecialFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t) {
  if (!out || !count) return 0;
  SpecialFigureParameterBlock block;
  // The handle count is checked before the loop because it decides how far handles_ is written.
  if (!ReadBlock(&block) || !block.HasValidHandles()) return 0;
  const FDMRECT frame = GetFrame();
  const int n = block.HandleCount();
  // The points live in a member array: the caller gets a borrowed pointer whose contents the next
  // call overwrites.
  for (int i = 0; i < n; ++i) handles_[i] = HandlePoint(frame, block, i);
  *out = handles_.data();
  *count = static_cast<int16_t>(n);
  return 1;
}

int CSpecialFigure::ApplyLineAttributes(const CBorder& border) {
  uint8_t* record = GetRecord();
  if (!IsComposite(record)) {
    ApplyBorderWithUserBlock(record, border);
    return 1;
  }
  // A user pattern can change a record's length, so each child is edited in the scratch copy and
  // put back through ReplaceChildRecord, which resizes its place in the composite.
  uint8_t* child = ChildScratch();
  for (int16_t i = 0; i < ChildCount(); ++i) {
    if (!figures::HasOwnLine(RecordKind(GetChild(i))) || !CopyChild(i, child)) continue;
    ApplyBorderWithUserBlock(child, border);
    ReplaceChildRecord(i, child);
  }
  return 1;
}

int CSpecialFigure::ApplyFillAttributes(const CInterior& interior) {
  uint8_t* record = GetRecord();
  if (!IsComposite(record)) {
    CFillFigure fill;
    fill.SetDocument(Document());
    if (!fill.SetOutlineFigure(record) || !fill.ApplyInterior(interior)) return 0;
    // The outline is replaced by the fill that now contains it, so the record's buffer must have
    // room for the whole length of the fill.
    std::memcpy(record, fill.GetRecord(), shared::ReadU16LE(fill.GetRecord() + figures::kLengthAt));
    return 1;
  }
  for (int16_t i = 0; i < ChildCount(); ++i) {
    if (!IsOutlineRecord(GetChild(i))) continue;
    CFillFigure fill;
    fill.SetDocument(Document());
    // Each fill takes the place of its outline at the same index, so the order of the children, on
    // which the handle and face code relies, does not change.
    if (!fill.SetOutlineFigure(GetChild(i)) || !fill.ApplyInterior(interior) ||
        !ReplaceChildRecord(i, fill.GetRecord())) {
      return 0;
    }
  }
  return 1;
}

void CSpecialFigure::ConstrainProportional(FDMPOINT start, FDMPOINT* point) {
  FigureRecordTool::SnapToDiagonal(start, point);
}

// In the box mode that does not start from a corner, the origin is the current point mirrored
// through the press point: start (100, 100) and point (130, 150) give (70, 50). Without an input
// setup the press point itself is used.
void CSpecialFigure::GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT* point) {
  const CInputSetup* setup = InputSetup();
  if (!setup || setup->m_boxMode == kBoxFromCorner) {
    *out = start;
  } else {
    *out = {2 * start.x - point->x, 2 * start.y - point->y};
  }
}

int CSpecialFigure::GetOperationGuidance() { return square_ ? kSquareGuidance : kShapeGuidance; }

int32_t CSpecialFigure::MinimumSize() {
  IFigureDocument* document = Document();
  const CBorder* border = document ? document->GetInputBorder() : nullptr;
  // Worked out in floating point: a weight beyond any line (a macro's)
  // asks the most a frame can span, one that is no number the least.
  const double m = border ? std::trunc(border->m_weight) * kWeightUnitsPerMm : 0;
  // A weight of 2.7 counts as 2 and asks for 80 units; a weight below 1, or no border at all, asks
  // for 1.
  return m >= 1 ? geometry::SaturatedInt32(m) : 1;
}

int CSpecialFigure::CanFinishWhole() {
  // An empty composite is turned away before its extents are measured, since it has no geometry to
  // measure.
  if (IsComposite(GetRecord()) && ChildCount() == 0) return 0;
  return figures::ExtentsAtLeast(Store(), GetRecord(), MinimumSize()) ? 1 : 0;
}

// Several children are accepted unmeasured. A single child must reach the minimum on both axes, so
// a flat one is refused however long it is.
int CSpecialFigure::CanFinish() {
  const int16_t count = ChildCount();
  if (count > 1) return 1;
  if (count != 1) return 0;
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(Store(), GetChild(0), bounds, 0)) return 0;
  const int32_t m = MinimumSize();
  // The subtraction is done in 64 bits because bounds near opposite ends of the 32-bit range would
  // overflow it.
  const int64_t width = int64_t{shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT)} -
                        shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
  const int64_t height = int64_t{shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)} -
                         shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
  return width >= m && height >= m ? 1 : 0;
}

// The refresh writes to the record, so this is no plain getter: the bounds are current only after
// it, and in-place edits of children show up in the frame through this call.
FDMRECT CSpecialFigure::GetFrame() {
  uint8_t* record = GetRecord();
  FdmRefreshFigure(Store(), record, 0);
  const uint8_t* bounds = record + figures::kCompositeBoundsAt;
  return {shared::ReadI32LE(bounds), shared::ReadI32LE(bounds + 4), shared::ReadI32LE(bounds + 8),
          shared::ReadI32LE(bounds + 12)};
}

FDMPOINT CSpecialFigure::GetFrameCentre() {
  const FDMRECT frame = GetFrame();
  // The sum is formed in 64 bits, and the division drops the half toward zero: -3 and 0 give -1.
  return {static_cast<int32_t>((int64_t{frame.left} + frame.right) / 2),
          static_cast<int32_t>((int64_t{frame.top} + frame.bottom) / 2)};
}

// Without a block the figure counts as unflipped, so callers can use the result directly as a
// sign.
int CSpecialFigure::GetFlipX() const {
  SpecialFigureParameterBlock block;
  return ReadBlock(&block) ? block.FlipX() : 1;
}

int CSpecialFigure::GetFlipY() const {
  SpecialFigureParameterBlock block;
  return ReadBlock(&block) ? block.FlipY() : 1;
}

int32_t CSpecialFigure::GetRotation() const {
  SpecialFigureParameterBlock block;
  return ReadBlock(&block) ? block.Rotation() : 0;
}

// Quarter turns keep horizontal and vertical sides parallel to the axes; only the remaining angles
// count as oblique.
bool CSpecialFigure::IsObliquelyRotated() const {
  const int32_t rotation = GetRotation();
  return rotation != 0 && rotation != shared::kQuarterTurn && rotation != shared::kHalfTurn &&
         rotation != shared::kThreeQuarterTurn;
}

int CSpecialFigure::AddRotation(int32_t delta) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return 0;
  // A non-zero answer from SyncParameters ends the call with success, and the block read above is
  // not written.
  if (SyncParameters() != 0) return 1;
  // A delta of several turns (a macro's angle) or a damaged stored angle
  // still ends within one turn.
  int64_t rotation =
      (block.Rotation() + int64_t{block.FlipX()} * block.FlipY() * delta) % shared::kFullTurn;
  // The remainder keeps the sign of the sum. With 1920 stored, one axis flipped and a delta of
  // 3840, the sum is 1920 - 3840 = -1920, which becomes 21120. With both axes flipped the signs
  // cancel and the delta is added as it is.
  if (rotation < 0) rotation += shared::kFullTurn;
  block.SetRotation(static_cast<int32_t>(rotation));
  return WriteBlock(block) ? 1 : 0;
}

// Turns only the geometry, by the angle stored in the block, and leaves that angle unchanged. A
// caller can therefore unrotate, edit the upright figure and call again with false and the same
// centre to restore the turn.
int CSpecialFigure::RotateAboutPoint(bool unrotate, FDMPOINT centre) {
  const HFDM store = Store();
  uint8_t* record = GetRecord();
  double degrees = GetRotation() / kStoreUnitsPerDegree;
  // Angles above a half turn are taken the short way round: 270 degrees become -90.
  if (degrees > kDegreesPerHalfTurn) degrees -= kFullTurnDegrees;
  if (unrotate) degrees = -degrees;
  const int sx = GetFlipX();
  const int sy = GetFlipY();
  // A flipped figure turns the other way: the turn happens between two
  // mirrorings, about the origin once the centre is moved there.
  auto mirror = [&] {
    return (sx > 0 || FdmMirrorFigure(store, record, FDM_MIRROR_X)) &&
           (sy > 0 || FdmMirrorFigure(store, record, FDM_MIRROR_Y));
  };
  const FDMMATRIX turn = RotationMatrix(degrees);
  const std::vector<uint8_t> before = Snapshot(record);
  // The order matters: the centre goes to the origin first, because the turn and the mirrorings
  // work about it, and the second mirroring undoes the first. A step that fails stops the chain,
  // and the snapshot then brings back the record as it was.
  const bool done = FdmMoveFigure(store, record, -centre.x, -centre.y) && mirror() &&
                    FdmTransformFigure(store, record, &turn) && mirror() &&
                    FdmMoveFigure(store, record, centre.x, centre.y);
  if (!done) Restore(record, before);
  return done ? 1 : 0;
}

// Applies to loose points, such as handles, the same flip-aware turn that RotateAboutPoint gives
// the record. About (0, 0) with c = 0 and s = 1, the point (100, 0) goes to (0, 100) on an
// unflipped figure and to (0, -100) on one flipped in x.
void CSpecialFigure::RotatePoints(FDMPOINT* points, int count, FDMPOINT centre,
                                  int32_t angle) const {
  const int sx = GetFlipX();
  const int sy = GetFlipY();
  const double radians = FigureRecordTool::AngleToRadians(angle);
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // Worked out whole: a handle of a damaged block may lie at the 32-bit
  // limit; the turned point is held to the range.
  for (int i = 0; i < count; ++i) {
    const double x = sx * (double{points[i].x} - centre.x);
    const double y = sy * (double{points[i].y} - centre.y);
    const double turnedX = geometry::RoundHalfAway(c * x - s * y);
    const double turnedY = geometry::RoundHalfAway(s * x + c * y);
    points[i] = {geometry::SaturatedInt32(centre.x + sx * turnedX),
                 geometry::SaturatedInt32(centre.y + sy * turnedY)};
  }
}

int CSpecialFigure::RotateByAngle(FDMPOINT centre, int32_t angle) {
  FDMMATRIX matrix;
  FigureRecordTool::MakeRotation(&matrix, angle, centre);
  if (!FdmTransformFigure(Store(), GetRecord(), &matrix)) return 0;
  // The angle is recorded only once the geometry has turned, so a refused transform leaves the
  // block untouched.
  AddRotation(angle);
  return 1;
}

// For a fill this yields its first outline, or the fill record itself when it has none, so callers
// must still check the kind. The pointer leads into the figure's record and should not be kept
// across a change that resizes children.
uint8_t* CSpecialFigure::GetFirstChild(int16_t n) {
  if (n < 0 || n >= ChildCount()) return nullptr;
  uint8_t* child = GetChild(n);
  if (figures::RecordKindOf(child) != FigureKind::Fill) return child;
  uint8_t* outline = FillOutlineAt(child, 0);
  return outline ? outline : child;
}

bool CSpecialFigure::AppendNewChild(uint8_t* record, bool simpleDragCounts) {
  IFigureDocument* document = Document();
  // When simpleDragCounts is set and simple drag is on, the child is added without the input
  // border and keeps the line attributes already in its record.
  if (document && !(simpleDragCounts && document->IsSimpleDragOn())) {
    if (const CBorder* current = document->GetInputBorder()) {
      // A solid user pattern draws as plain style 1, so the child carries
      // no pattern block for it.
      CBorder border;
      // The style is adjusted on a copy, so the document's input border stays as the user set it.
      border.CopyFrom(*current);
      if (border.m_lineStyle == 0 && border.HasDefaultUserLineStyle()) border.m_lineStyle = 1;
      ApplyBorderToRecord(record, &border);
    }
  }
  return AddChild(record, 0, 0, 1);
}

// Unlike the in-place writers, this accepts a record of another length. It succeeds only when both
// the resize and the bounds refresh do.
bool CSpecialFigure::ReplaceChildRecord(int16_t index, const uint8_t* record) {
  const HFDM store = Store();
  return figures::ResizeCompositeChild(store, GetRecord(), index, record) ==
             figures::ChildResize::kDone &&
         figures::RefreshCompositeBounds(store, GetRecord());
}

// All points start on the same spot; SetPolylinePoints or FitUnitPolyline spread them later and
// insist on the count given here.
bool CSpecialFigure::AppendPolylineChild(int count, FDMPOINT point, bool closed,
                                         bool simpleDragCounts) {
  uint8_t* child = ChildScratch();
  InitChildRecord(child, static_cast<int>(FigureKind::Polyline));
  shared::PutU16LE(child + figures::kStyleAt, closed ? kPolylineClosed : 0);
  shared::PutU16LE(child + figures::kCountAt, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    figures::PutRecordPoint(child + figures::kListPointsAt + figures::kRecordPointBytes * i, point);
  }
  shared::PutU16LE(
      child + figures::kLengthAt,
      static_cast<uint16_t>(figures::kListPointsAt + figures::kRecordPointBytes * count));
  return AppendNewChild(child, simpleDragCounts);
}

// The callback decides by index whether a piece is a line or an arc. HoldsCurvePieces must be
// given the same count and callback to recognise the result.
bool CSpecialFigure::AppendCurvePieces(int16_t count, FDMPOINT point, bool (*isLine)(int16_t)) {
  uint8_t* child = ChildScratch();
  for (int16_t i = 0; i < count; ++i) {
    if (isLine(i)) {
      figures::InitLinePiece(child, point, point);
    } else {
      figures::InitArcPiece(child, point);
    }
    if (!AppendNewChild(child)) return false;
  }
  return true;
}

// Confirms number and kind of every piece, so that code which addresses pieces by index does not
// write line data into an arc or the reverse.
bool CSpecialFigure::HoldsCurvePieces(int16_t count, bool (*isLine)(int16_t)) {
  if (ChildCount() != count) return false;
  for (int16_t i = 0; i < count; ++i) {
    const FigureKind expected = isLine(i) ? FigureKind::Line : FigureKind::Circle;
    if (figures::RecordKindOf(GetChild(i)) != expected) return false;
  }
  return true;
}

// A filled child 0 gives null here, so the polyline methods built on this one do nothing to a
// filled figure.
uint8_t* CSpecialFigure::PolylineChild() {
  if (!IsComposite(GetRecord()) || ChildCount() < 1) return nullptr;
  uint8_t* child = GetChild(0);
  return figures::RecordKindOf(child) == FigureKind::Polyline ? child : nullptr;
}

std::vector<FDMPOINT> CSpecialFigure::PolylinePoints() {
  const uint8_t* child = PolylineChild();
  std::vector<FDMPOINT> points;
  if (!child) return points;
  const int count = shared::ReadU16LE(child + figures::kCountAt);
  for (int i = 0; i < count; ++i) {
    points.push_back(
        figures::ReadRecordPoint(child + figures::kListPointsAt + figures::kRecordPointBytes * i));
  }
  return points;
}

// With a frame from 0 to 1000, no flip and toMiddle set, a drag to 300 puts the own points at 300,
// the mirrored ones at 700 and the handle ratio at 3000. With the axis flipped, corner A is at
// 1000 and the allowed range is 500 to 1000, so a drag to 700 also stores 3000.
void CSpecialFigure::MovePolylineHandle(FDMPOINT point, int handle, Axis axis, bool toMiddle,
                                        std::initializer_list<int> own,
                                        std::initializer_list<int> mirrored) {
  SpecialFigureParameterBlock block;
  std::vector<FDMPOINT> points = PolylinePoints();
  const int count = static_cast<int>(points.size());
  auto outside = [count](int i) { return i < 0 || i >= count; };
  // Everything is checked before the first write: point indexes against the actual count, then the
  // block and the handle index. A mismatch leaves the figure as it was.
  if (std::any_of(own.begin(), own.end(), outside) ||
      std::any_of(mirrored.begin(), mirrored.end(), outside) || !ReadBlock(&block) ||
      !block.HasValidHandles() || handle < 0 || handle >= block.HandleCount()) {
    return;
  }
  const FDMRECT f = GetFrame();
  const bool onX = axis == Axis::kX;
  const int32_t low = onX ? f.left : f.top;
  const int32_t high = onX ? f.right : f.bottom;
  const bool fromLow = (onX ? block.FlipX() : block.FlipY()) > 0;
  const int32_t aSide = fromLow ? low : high;
  const int32_t middle = Middle(low, high);
  const int32_t value =
      ClampBetween(onX ? point.x : point.y, aSide, toMiddle ? middle : (fromLow ? high : low));
  auto coordinate = [onX](FDMPOINT& p) -> int32_t& { return onX ? p.x : p.y; };
  for (int i : own) coordinate(points[i]) = value;
  for (int i : mirrored) coordinate(points[i]) = MirrorThrough(middle, value);
  if (!SetPolylinePoints(points.data(), count)) return;
  FDMPOINT offset = block.Handle(handle);
  // The ratio uses the frame read before the points moved, the same one that limited the value.
  // Only the coordinate along the chosen axis changes; the handle's other coordinate is kept.
  coordinate(offset) = RatioOf(std::abs(int64_t{value} - aSide), int64_t{high} - low);
  block.SetHandle(handle, offset);
  WriteBlock(block);
  // The points have moved, so the stored bounds are recalculated for whoever reads them next.
  GetFrame();
}

// The bounds may come in either order, as they do on a flipped figure; std::clamp itself requires
// the lower one first.
int32_t CSpecialFigure::ClampBetween(int32_t value, int32_t bound1, int32_t bound2) {
  return std::clamp(value, std::min(bound1, bound2), std::max(bound1, bound2));
}

// A flat frame gives 0 instead of a division by zero. The product is formed in 64 bits and the
// fraction is dropped: 1 of 3 gives 3333.
int32_t CSpecialFigure::RatioOf(int64_t distance, int64_t extent) {
  return extent == 0 ? 0 : static_cast<int32_t>(distance * kRatioOne / extent);
}

bool CSpecialFigure::SetPolylinePoints(const FDMPOINT* points, int count) {
  uint8_t* child = PolylineChild();
  // The list is overwritten in place, so the count must match the one in the record, whose length
  // does not change here.
  if (!child || shared::ReadU16LE(child + figures::kCountAt) != count) return false;
  for (int i = 0; i < count; ++i) {
    figures::PutRecordPoint(child + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

// The points are given in a 0 to 10000 square, turned about its centre (5000, 5000) and only then
// stretched to the rectangle, so a rectangle that is not square distorts the turned shape. The
// work is done on a copy of child 0, and a failure leaves the figure as it was.
int CSpecialFigure::FitUnitPolyline(const FDMPOINT* unitPoints, int count, int32_t angle,
                                    FDMPOINT corner1, FDMPOINT corner2) {
  uint8_t* shape = ChildScratch();
  if (!PolylineChild() || !CopyChild(0, shape) ||
      shared::ReadU16LE(shape + figures::kCountAt) != count) {
    return 0;
  }
  constexpr int32_t kUnitCentre = kRatioOne / 2;
  const double radians = FigureRecordTool::AngleToRadians(angle);
  for (int i = 0; i < count; ++i) {
    const FDMPOINT turned =
        RotatePointRounded({unitPoints[i].x - kUnitCentre, unitPoints[i].y - kUnitCentre}, radians);
    figures::PutRecordPoint(shape + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            {turned.x + kUnitCentre, turned.y + kUnitCentre});
  }
  if (!MapUnitShapeToRect(Store(), shape, NormalizeRect(corner1, corner2))) return 0;
  return ReplaceChild(0, shape) ? 1 : 0;
}

// Prepares the part common to new records. Callers must set the length afterwards, and for
// polylines also style and count, because the values are cleared here.
void CSpecialFigure::InitChildRecord(uint8_t* record, int kind) {
  record[figures::kPlaneAt] = kChildPlane;
  record[figures::kDisplayFlagsAt] = 0;
  shared::PutU16LE(record + figures::kKindWordAt,
                   static_cast<uint16_t>((kind & shared::kFigureKindMask) | kNewChildKindBits));
  // Kinds from Fill upward get only the plane, the flags and the kind word; the fields behind them
  // are left to the caller.
  if (kind >= static_cast<int>(FigureKind::Fill)) return;
  std::fill(record + figures::kLengthAt, record + figures::kAttributeHeadBytes, uint8_t{0});
  if (kind == static_cast<int>(FigureKind::Polyline) ||
      kind == static_cast<int>(FigureKind::Bezier)) {
    shared::PutU16LE(record + figures::kCountAt, 0);
  }
  if (kind == static_cast<int>(FigureKind::Bezier)) {
    shared::PutU16LE(record + figures::kStyleAt, figures::kBezierNewStyle);
  }
}

void CSpecialFigure::CopyLineStyle(const uint8_t* from, uint8_t* to) {
  std::copy_n(from + figures::kColourAt, 4, to + figures::kColourAt);
  std::copy_n(from + figures::kWeightAt, 2, to + figures::kWeightAt);
  const uint16_t fromStyle = shared::ReadU16LE(from + figures::kStyleAt);
  uint16_t toStyle = shared::ReadU16LE(to + figures::kStyleAt);
  // Only the line bits are taken over, so the target keeps the remaining bits of its own style
  // word.
  toStyle = static_cast<uint16_t>((toStyle & ~figures::kStyleLineMask) |
                                  (fromStyle & figures::kStyleLineMask));
  // Only a target that carries its block takes a user pattern: the bit
  // without the block would misread the bytes behind the points.
  const uint8_t* pattern = (fromStyle & figures::kStyleUserLine)
                               ? FigureRecordTool::GetLineStyleData(const_cast<uint8_t*>(from))
                               : nullptr;
  // A pattern is copied only when both records have a place for it; in that case the user-line bit
  // is set together with the bytes it refers to.
  uint8_t* target = FigureRecordTool::GetLineStyleData(to);
  if (pattern && target) {
    std::copy_n(pattern, figures::kUserLineStyleBytes, target);
    toStyle |= figures::kStyleUserLine;
  }
  shared::PutU16LE(to + figures::kStyleAt, toStyle);
}

// The shape is scaled about the origin and then moved, since moving first would scale the offset
// too. For a rectangle from 100 to 600 the factor is 0.05, so x 5000 becomes 250 and ends at 350.
// The widths are taken in double to avoid 32-bit overflow.
bool CSpecialFigure::MapUnitShapeToRect(HFDM store, uint8_t* record, const FDMRECT& rect) {
  constexpr double kPerRatioUnit = 1.0 / kRatioOne;
  FDMMATRIX scale;
  FdmMatrixIdentity(&scale);
  scale.m00 = scale.scaleX = (double(rect.right) - rect.left) * kPerRatioUnit;
  scale.m11 = scale.scaleY = (double(rect.bottom) - rect.top) * kPerRatioUnit;
  return FdmTransformFigure(store, record, &scale) &&
         FdmMoveFigure(store, record, rect.left, rect.top);
}
