/*
 * Writes line and arc records byte by byte and supplies the point arithmetic for laying them out.
 * A bracket-like layout starts with UnturnFrame, which turns the corners back; StartFor then picks
 * the origin and direction, and At turns each finished point into place. Pieces are created with
 * the Init calls, given their shape with the Set calls and finally joined by JoinIntoOnePath.
 * Angles are in 1/64 degree throughout.
 */
#include "figures/SpecialFigurePieces.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/SpecialFigure.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace figures {

namespace {

constexpr int kPieceLineFirstAt = 16;
constexpr int kPieceLineSecondAt = 24;
constexpr int kPieceArcCentreAt = 16;
constexpr int kPieceArcRadiusXAt = 24;
constexpr int kPieceArcRadiusYAt = 26;
constexpr int kVerticalBracketType = 2;
// Per segment two control vectors follow the anchors; the first anchor has
// no segment before it.
constexpr int kCurvePointBytes = 24;
// Three points take 24 * 3 - 16 = 56 bytes: three anchors and four control vectors of 8 bytes
// each.
constexpr int kCurveFirstAnchorSaving = 16;

}  // namespace

// The buffer must hold at least kLinePieceBytes.
void InitLinePiece(uint8_t* record, FDMPOINT a, FDMPOINT b) {
  CSpecialFigure::InitChildRecord(record, static_cast<int>(shared::FigureKind::Line));
  shared::PutU16LE(record + kLengthAt, kLinePieceBytes);
  SetLinePiece(record, a, b);
}

// The arc has no extent yet; a later SetArcPiece gives it its shape, leaving length and style as
// set here.
void InitArcPiece(uint8_t* record, FDMPOINT centre) {
  CSpecialFigure::InitChildRecord(record, static_cast<int>(shared::FigureKind::Circle));
  shared::PutU16LE(record + kLengthAt, kArcPieceBytes);
  shared::PutU16LE(record + kStyleAt, kArcForm);
  SetArcPiece(record, centre, 0, 0, 0, 0);
}

void SetLinePiece(uint8_t* line, FDMPOINT a, FDMPOINT b) {
  PutRecordPoint(line + kPieceLineFirstAt, a);
  PutRecordPoint(line + kPieceLineSecondAt, b);
}

// The radii are stored as 16-bit signed values, so callers keep them within 32767.
void SetArcPiece(uint8_t* arc, FDMPOINT centre, int32_t radiusX, int32_t radiusY, int start,
                 int end) {
  // A start of 17280 (270 degrees) with an end of 5760 (90 degrees) is stored as 17280 to 28800,
  // which still fits the unsigned 16-bit field. One turn is added at most, so both angles should
  // lie within a single turn.
  if (end < start) end += shared::kFullTurn;
  PutRecordPoint(arc + kPieceArcCentreAt, centre);
  shared::PutI16LE(arc + kPieceArcRadiusXAt, static_cast<int16_t>(radiusX));
  shared::PutI16LE(arc + kPieceArcRadiusYAt, static_cast<int16_t>(radiusY));
  shared::PutU16LE(arc + kArcStartAt, static_cast<uint16_t>(start));
  shared::PutU16LE(arc + kArcEndAt, static_cast<uint16_t>(end));
  shared::PutU16LE(arc + kSlantAt, 0);
}

void ArcAnglesBetween(FDMPOINT centre, FDMPOINT first, FDMPOINT second, int* start, int* end) {
  *start = FdmVectorAngle(&centre, &first);
  *end = FdmVectorAngle(&centre, &second);
  // Directions of 0 and 17280 differ by three quarters of a turn, so they are exchanged to 17280
  // and 0, and SetArcPiece then raises the end to 23040. Opposite directions, half a turn apart,
  // are exchanged too.
  if (FdmNormalizeAngle(static_cast<int16_t>(*end - *start)) > shared::kQuarterTurn) {
    std::swap(*start, *end);
  }
}

// The radii are not measured from the points, so the caller must pass values that fit them or the
// arc's ends will miss the points.
void SetArcPieceBetween(uint8_t* arc, FDMPOINT centre, FDMPOINT first, FDMPOINT second,
                        int32_t radiusX, int32_t radiusY) {
  int start = 0;
  int end = 0;
  ArcAnglesBetween(centre, first, second, &start, &end);
  SetArcPiece(arc, centre, radiusX, radiusY, start, end);
}

int64_t ClampBracketRadius(int64_t value) {
  return std::clamp<int64_t>(value, kMinBracketRadius, kMaxBracketRadius);
}

// The unturned corners keep the order in which they were drawn, so the difference can be negative.
int64_t UnturnedFrame::Width() const { return std::abs(int64_t{p2.x} - p1.x); }

int64_t UnturnedFrame::Height() const { return std::abs(int64_t{p2.y} - p1.y); }

FDMPOINT UnturnedFrame::At(int64_t x, int64_t y) const {
  return TurnAbout({static_cast<int32_t>(x), static_cast<int32_t>(y)}, centre, angle);
}

// Changes the caller's lengths through the pointers, so it must run once per layout; with a sign
// of -1 a second call would undo the first.
void LayoutStart::Orient(std::initializer_list<int64_t*> alongX,
                         std::initializer_list<int64_t*> alongY) const {
  for (int64_t* length : alongX) *length *= sx;
  for (int64_t* length : alongY) *length *= sy;
}

// For p1.x = 500, p2.x = 100 and w = 400, mirror gives x = 500 with sx = -1, while the other
// choice gives x = 100 with sx = 1. Both cover 100 to 500, but the second keeps the shape's own
// direction.
LayoutStart UnturnedFrame::StartFor(int64_t w, int64_t h, bool mirror) const {
  LayoutStart start{p1.x, p1.y, 1, 1};
  if (p2.x < p1.x) {
    if (mirror) {
      start.sx = -1;
    } else {
      start.x -= w;
    }
  }
  if (p2.y < p1.y) {
    if (mirror) {
      start.sy = -1;
    } else {
      start.y -= h;
    }
  }
  return start;
}

// Turning about the middle leaves the middle in place, so the same centre serves the turn back
// here and the turn forward in At.
UnturnedFrame UnturnFrame(FDMPOINT corner1, FDMPOINT corner2, int32_t angle) {
  const FDMPOINT centre = MidPoint(corner1, corner2);
  return {centre, angle, TurnAbout(corner1, centre, -angle), TurnAbout(corner2, centre, -angle)};
}

// A closing bracket of type 2 gets 5760 + 11520 = 17280, three quarters of a turn.
int32_t BracketOrientation(int bracketType, bool closing) {
  return (bracketType == kVerticalBracketType ? shared::kQuarterTurn : 0) +
         (closing ? shared::kHalfTurn : 0);
}

// The child count is read after the join, because the join can succeed and still leave several
// separate paths.
bool JoinIntoOnePath(CCompositeFigure* figure) {
  IFigureDocument* document = figure->Document();
  return document && document->JoinCompositeChildren(figure) && figure->ChildCount() == 1;
}

FDMPOINT TurnAbout(FDMPOINT point, FDMPOINT centre, int32_t angle) {
  const FDMPOINT turned = CSpecialFigure::RotatePointRounded(
      {point.x - centre.x, point.y - centre.y}, FigureRecordTool::AngleToRadians(angle));
  return {centre.x + turned.x, centre.y + turned.y};
}

// The 64-bit sum cannot overflow. Halves are cut toward zero, so -3 and 0 give -1.
FDMPOINT MidPoint(FDMPOINT a, FDMPOINT b) {
  return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
          static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

bool CopyCurveGeometry(const uint8_t* source, uint8_t* target) {
  if (RecordKindOf(source) != shared::FigureKind::Bezier ||
      RecordKindOf(target) != shared::FigureKind::Bezier) {
    return false;
  }
  const int n = shared::ReadU16LE(source + kCountAt);
  // Equal counts make both point lists the same size, so the copy stays inside the target's list.
  if (n < 1 || n != shared::ReadU16LE(target + kCountAt)) return false;
  std::memcpy(target + kListPointsAt, source + kListPointsAt,
              kCurvePointBytes * n - kCurveFirstAnchorSaving);
  return true;
}

bool ExtentsAtLeast(HFDM store, uint8_t* record, int32_t minimum) {
  FDMRECT r{};
  if (RecordKindOf(record) == shared::FigureKind::Composite) {
    // The rectangle stored in a composite is refreshed first, so that it follows the children as
    // they are now; this writes to the caller's record.
    if (!FdmRefreshFigure(store, record, 0)) return false;
    const uint8_t* bounds = record + kCompositeBoundsAt;
    r = {shared::ReadI32LE(bounds), shared::ReadI32LE(bounds + 4), shared::ReadI32LE(bounds + 8),
         shared::ReadI32LE(bounds + 12)};
  } else {
    uint8_t bounds[FDM_BOUNDS_BYTES] = {};
    if (!FdmGetFigureBounds(store, record, bounds, 0)) return false;
    r = {shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
         shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
         shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  }
  // Both extents must reach the minimum, and one equal to it passes. The 64-bit differences cannot
  // overflow for far apart edges.
  return int64_t{r.right} - r.left >= minimum && int64_t{r.bottom} - r.top >= minimum;
}

}  // namespace figures
