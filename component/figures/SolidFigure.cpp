/*
 * Builds, edits and converts the child records of a two-stage solid. New children are completed in
 * the scratch record and then appended, while later geometry changes overwrite coordinates in
 * place and leave the bounds to be refreshed by the caller. A change of fill goes through
 * ChangeInterior or ApplyFillAttributes to RefillWith, which has the derived class rebuild its
 * children and then lets the base class fill them. Child 0 decides which form a solid is in, so
 * derived classes must keep a face, an ellipse or a fill in that place.
 */
#include "figures/SolidFigure.h"

#include <algorithm>
#include <cmath>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "geometry/EllipseRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "geometry/GeometryTypes.h"
#include "objectmodel/attributes/Interior.h"
#include "figures/SpecialFigurePieces.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CSolidFigure, CSpecialFigure)

namespace {

constexpr uint16_t kEllipseBytes = 34;
constexpr double kFullTurnDegrees = 360.0;
constexpr double kViewFromBelowDegrees = 270.0;

uint8_t* ListPoint(uint8_t* record, int i) {
  return record + figures::kListPointsAt + figures::kRecordPointBytes * i;
}

// The length field holds 16 bits, so the point count must be small enough for the sum to fit; a
// closed five-point face comes to 58 bytes.
uint16_t ListBytes(int count) {
  return static_cast<uint16_t>(figures::kListPointsAt + figures::kRecordPointBytes * count);
}

}  // namespace

// InitChildRecord zeroes the length and the attribute head, so style, count and length have to be
// written after it. The length must be in place before AppendNewChild, which works on a complete
// record.
bool CSolidFigure::AppendPolyline(int points, FDMPOINT at, uint16_t style) {
  uint8_t* child = ChildScratch();
  InitChildRecord(child, static_cast<int>(FigureKind::Polyline));
  shared::PutU16LE(child + figures::kStyleAt, style);
  shared::PutU16LE(child + figures::kCountAt, static_cast<uint16_t>(points));
  for (int i = 0; i < points; ++i) figures::PutRecordPoint(ListPoint(child, i), at);
  shared::PutU16LE(child + figures::kLengthAt, ListBytes(points));
  return AppendNewChild(child);
}

bool CSolidFigure::AppendLine(FDMPOINT at, uint16_t style) {
  uint8_t* child = ChildScratch();
  figures::InitLinePiece(child, at, at);
  shared::PutU16LE(child + figures::kStyleAt, style);
  return AppendNewChild(child);
}

// The zero radii are placeholders: the ellipse gets its size later through PutEllipse, for
// instance from LayOutBaseEllipse.
bool CSolidFigure::AppendEllipse(FDMPOINT centre) {
  uint8_t* child = ChildScratch();
  InitChildRecord(child, static_cast<int>(FigureKind::Circle));
  shared::PutU16LE(child + figures::kLengthAt, kEllipseBytes);
  figures::SetArcPiece(child, centre, 0, 0, 0, figures::kFullArc);
  return AppendNewChild(child);
}

bool CSolidFigure::ChildIsKind(int16_t index, FigureKind kind) {
  return index >= 0 && index < ChildCount() && figures::RecordKindOf(GetChild(index)) == kind;
}

std::vector<FDMPOINT> CSolidFigure::OutlinePoints(int16_t index) {
  const uint8_t* outline = GetFirstChild(index);
  return outline ? PolylineRecordPoints(outline) : std::vector<FDMPOINT>{};
}

std::vector<FDMPOINT> CSolidFigure::PolylineRecordPoints(const uint8_t* record) {
  std::vector<FDMPOINT> points;
  if (figures::RecordKindOf(record) != FigureKind::Polyline) return points;
  const int count = shared::ReadU16LE(record + figures::kCountAt);
  for (int i = 0; i < count; ++i) {
    points.push_back(
        figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i));
  }
  return points;
}

bool CSolidFigure::PutPolylinePoints(int16_t index, const std::vector<FDMPOINT>& points) {
  if (!ChildIsKind(index, FigureKind::Polyline)) return false;
  uint8_t* child = GetChild(index);
  // The points are overwritten inside a record of fixed length, so another count would run past
  // its list or leave old points at its end.
  if (shared::ReadU16LE(child + figures::kCountAt) != points.size()) return false;
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(ListPoint(child, static_cast<int>(i)), points[i]);
  }
  return true;
}

bool CSolidFigure::PutLine(int16_t index, FDMPOINT from, FDMPOINT to) {
  if (!ChildIsKind(index, FigureKind::Line)) return false;
  figures::SetLinePiece(GetChild(index), from, to);
  return true;
}

bool CSolidFigure::ReadEllipse(int16_t index, Ellipse* out) {
  if (!ChildIsKind(index, FigureKind::Circle)) return false;
  const geometry::EllipseFields e = geometry::ReadEllipseFields(GetChild(index));
  *out = {{e.cx, e.cy}, e.rx, e.ry, e.start, e.end};
  return true;
}

bool CSolidFigure::PutEllipse(int16_t index, const Ellipse& e) {
  if (!ChildIsKind(index, FigureKind::Circle)) return false;
  figures::SetArcPiece(GetChild(index), e.centre, e.rx, e.ry, e.start, e.end);
  return true;
}

// Removing from the end keeps the remaining indexes valid, and a refused removal ends the loop
// instead of repeating it forever.
void CSolidFigure::RemoveAllChildren() {
  while (ChildCount() > 0 && RemoveChild(static_cast<int16_t>(ChildCount() - 1))) {
  }
}

// A drag from x 0 to x 1000 without centring gives centre x 500 and rx 500; with a sine of 8192 ry
// is 500 * 8192 / 16384 = 250. Nothing happens when child 0 is no ellipse.
void CSolidFigure::LayOutBaseEllipse(FDMPOINT p, FDMPOINT q, double depression, bool centred) {
  Ellipse base;
  if (!ReadEllipse(0, &base)) return;
  const int64_t a = std::llabs(int64_t{q.x} - p.x);
  const int s = SinOfWholeDegrees(depression);
  // The clamp also applies to a sine of zero, so an ellipse seen edge-on keeps a vertical radius
  // of 10.
  auto vertical = [s](int32_t rx) { return ClampRadius(std::llabs(int64_t{rx} * s / kTrigOne)); };
  if (centred) {
    base.centre = p;
    base.rx = ClampRadius(a);
    base.ry = vertical(base.rx);
  } else {
    if (a <= kWidestDrag) {
      base.centre.x = static_cast<int32_t>((int64_t{p.x} + q.x) / 2);
      base.rx = static_cast<int32_t>(std::llabs((int64_t{q.x} - p.x) / 2));
    } else {
      // The centre lies one full radius from the press point, which keeps the near edge there: a
      // drag from 0 to 60000 gives centre 25400 and radius 25400.
      base.centre.x = Saturated(int64_t{p.x} + (p.x < q.x ? kMaxRadius : -kMaxRadius));
      base.rx = kMaxRadius;
    }
    // The minimum must be applied before ry is derived from rx. A drag 10 wide halves to 5 and is
    // raised to 10, while the centre stays in the middle of the drag.
    base.rx = std::max(base.rx, kMinRadius);
    base.ry = vertical(base.rx);
    base.centre.y =
        Saturated(int64_t{q.y} - p.y < 1 ? int64_t{p.y} - base.ry : int64_t{p.y} + base.ry);
  }
  base.start = 0;
  base.end = figures::kFullArc;
  PutEllipse(0, base);
  // PutEllipse changes only the child, so the composite's bounds have to be brought up to date
  // here.
  figures::RefreshCompositeBounds(Store(), GetRecord());
}

bool CSolidFigure::AppendOutline(const std::vector<FDMPOINT>& points) {
  uint8_t* child = ChildScratch();
  InitChildRecord(child, static_cast<int>(FigureKind::Polyline));
  shared::PutU16LE(child + figures::kStyleAt, kFaceStyle);
  const int count = static_cast<int>(points.size());
  shared::PutU16LE(child + figures::kCountAt, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) figures::PutRecordPoint(ListPoint(child, i), points[i]);
  shared::PutU16LE(child + figures::kLengthAt, ListBytes(count));
  return AddChild(child, 0, 0, 1);
}

// The block is copied out before it is removed from the record; after success the caller holds the
// only copy until PutBlockBack.
bool CSolidFigure::TakeBlock(SpecialFigureParameterBlock* block) {
  return ReadBlock(block) && RemoveSpecialFigureParameters();
}

bool CSolidFigure::PutBlockBack(const SpecialFigureParameterBlock& block) {
  // A block without valid handles is written back as its 32-byte head alone; with one handle it is
  // 40 bytes, copied as ten 4-byte words.
  const int handles = block.HasValidHandles() ? block.HandleCount() : 0;
  SpecialFigureParameterBlock written(SpecialFigureParameterBlock::kHandlesAt +
                                      SpecialFigureParameterBlock::kHandleBytes * handles);
  for (int offset = 0; offset < written.Length(); offset += 4) {
    written.SetI32At(offset, block.I32At(offset));
  }
  return WriteBlock(written);
}

bool CSolidFigure::WriteOneHandleBlock(uint16_t kind, FDMPOINT cornerA, FDMPOINT cornerB,
                                       int32_t first, FDMPOINT handle) {
  SpecialFigureParameterBlock block(kOneHandleBlockBytes);
  block.SetKind(kind);
  block.SetCornerA(cornerA);
  block.SetCornerB(cornerB);
  block.SetFirstParameter(first);
  block.SetHandleCount(1);
  block.SetHandle(0, handle);
  return WriteBlock(block);
}

bool CSolidFigure::ReadChildBorder(CBorder* border) {
  const uint8_t* outline = GetFirstChild(0);
  int present = 0;
  // Both a failed read and a record that reports no line attributes give false, so border is to be
  // used only after true.
  return outline && figures::ReadLineAttributes(outline, border, &present) && present;
}

bool CSolidFigure::ReadChildInterior(CInterior* interior) {
  if (!ChildIsKind(0, FigureKind::Fill)) return false;
  CFillFigure fill;
  fill.SetDocument(Document());
  int present = 0;
  return fill.SetRecord(GetChild(0)) && fill.GetInterior(interior, &present);
}

int CSolidFigure::SinOfWholeDegrees(double degrees) {
  return FdmSin(WholeDegrees(degrees) * static_cast<int32_t>(kStoreUnitsPerDegree));
}

// The direction runs against the angle: 90 degrees give 23040 - 5760 = 17280. Angles of 0 and 360
// both give 0, and the input must lie between them for the result to stay within one turn.
int32_t CSolidFigure::DirectionOfDegrees(double degrees) {
  const int32_t direction =
      shared::kFullTurn - WholeDegrees(degrees) * static_cast<int32_t>(kStoreUnitsPerDegree);
  return direction == shared::kFullTurn ? 0 : direction;
}

bool CSolidFigure::IsViewFromBelow(double degrees) {
  return degrees >= kViewFromBelowDegrees && degrees < kFullTurnDegrees;
}

// Sums of a few 32-bit values are far below 2^53, so the conversion to double loses nothing.
int32_t CSolidFigure::Saturated(int64_t value) {
  return geometry::SaturatedInt32(static_cast<double>(value));
}

int32_t CSolidFigure::ClampRadius(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, kMinRadius, kMaxRadius));
}

bool CSolidFigure::RefillWith(const CInterior& interior) {
  GetFrame();
  if (!ToFilledForm()) return false;
  // The base version is named explicitly because a virtual call would reach
  // CSolidFigure::ApplyFillAttributes, which calls RefillWith again.
  CSpecialFigure::ApplyFillAttributes(interior);
  GetFrame();
  return true;
}

int CSolidFigure::ApplyFillAttributes(const CInterior& interior) {
  // The parameters are stored while the wireframe children still exist, because RefillWith
  // replaces them.
  StoreParameters();
  RefillWith(interior);
  return 1;
}

int CSolidFigure::ChangeInterior(const CInterior& interior) {
  const int16_t mode = interior.m_interiorType;
  if (mode == kKeepFill) return 1;
  const bool filled = ChildIsKind(0, FigureKind::Fill);
  if (mode != kNoFill && filled) return 0;
  const bool wireframe = ChildIsKind(0, FigureKind::Polyline) || ChildIsKind(0, FigureKind::Circle);
  // Only a real change of form goes on: a fill needs a polyline or ellipse as child 0, and
  // removing a fill needs a filled child 0. Mode 0 on a wireframe therefore returns 1 with nothing
  // touched.
  if (mode != kNoFill ? !wireframe : !filled) return 1;
  uint8_t* record = GetRecord();
  // The plane byte is read before the switch and written back after it through the same pointer,
  // so the figure's record buffer must stay where it is during the rebuild.
  const uint8_t plane = record[figures::kPlaneAt];
  auto change = [&] { return mode != kNoFill ? (RefillWith(interior) ? 1 : 0) : ToWireframe(); };
  if (SwitchesUpright()) {
    WhileUpright(change);
  } else {
    change();
  }
  record[figures::kPlaneAt] = plane;
  return 1;
}
