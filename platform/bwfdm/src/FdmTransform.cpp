/*
 * Moves, scales, mirrors and transforms figure records in place by running an affine map over the
 * coordinates packed in their bytes. Each figure entry builds an Affine and hands it to Apply,
 * which has MapRecord change a copy and writes it back only when nothing failed. Results are
 * rounded to stored integers at each call, so repeated transforms add up their rounding; composing
 * matrices first rounds once.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "FdmBounds.h"
#include "FdmShapes.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmGeometry.h"

using fdm::Guarded;

namespace fdm {
namespace {

struct Affine {
  double m00, m01, m02, m10, m11, m12;

  DPoint Map(DPoint p) const { return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12}; }
  // Leaves out the translation, for offsets that must turn and scale but not move.
  DPoint MapVector(DPoint v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
  // Compares exactly, so a matrix whose linear part is off by the least rounding is no
  // translation.
  bool IsTranslation() const { return m00 == 1 && m01 == 0 && m10 == 0 && m11 == 1; }
  double Determinant() const { return m00 * m11 - m01 * m10; }
};

DPoint ReadPoint(const uint8_t* at) { return {double(ReadI32LE(at)), double(ReadI32LE(at + 4))}; }

void WritePoint(uint8_t* at, DPoint p) {
  PutI32LE(at, RoundCoordinate(p.x));
  PutI32LE(at + 4, RoundCoordinate(p.y));
}

void MapPointAt(uint8_t* at, const Affine& a) { WritePoint(at, a.Map(ReadPoint(at))); }

int RoundAngle(double units) { return FdmNormalizeAngle(static_cast<int>(std::lround(units))); }

// A radius has 16 bits in the record, so 32767.4 is stored as 32767 and 32767.5 fails instead of
// wrapping. The lower end needs no check because the callers pass square roots.
int16_t RoundRadius(double r) {
  double rounded = std::round(r);
  if (rounded > INT16_MAX) Fail(FDM_ERROR_OUT_OF_RANGE);
  return static_cast<int16_t>(rounded);
}

// The image of an ellipse is an ellipse whose squared radii and axes are the eigenvalues and
// eigenvectors of N times its transpose, held in p, q and s. Radii 30 and 10, unslanted, with y
// scaled by 12 give p = 900, q = 0, s = 14400: axis comes out a quarter turn, rx 120 and ry 30, so
// the longer radius ends up in rx.
void MapEllipse(uint8_t* r, const Affine& a) {
  Ellipse e = ReadEllipse(r);
  double t = e.slant * kRadiansPerUnit;
  // N = A R(slant) diag(rx, ry): its columns are the mapped half-axes.
  double n00 = (a.m00 * std::cos(t) + a.m01 * std::sin(t)) * e.rx;
  double n10 = (a.m10 * std::cos(t) + a.m11 * std::sin(t)) * e.rx;
  double n01 = (-a.m00 * std::sin(t) + a.m01 * std::cos(t)) * e.ry;
  double n11 = (-a.m10 * std::sin(t) + a.m11 * std::cos(t)) * e.ry;
  double p = n00 * n00 + n01 * n01, q = n00 * n10 + n01 * n11, s = n10 * n10 + n11 * n11;
  double axis = 0.5 * std::atan2(2 * q, p - s);
  double c = std::cos(axis), sn = std::sin(axis);
  double l1 = p * c * c + 2 * q * sn * c + s * sn * sn;
  double l2 = p * sn * sn - 2 * q * sn * c + s * c * c;
  Ellipse mapped = e;
  mapped.centre = a.Map(e.centre);
  // Rounding can bring the eigenvalue of a flattened ellipse just below zero, and its root would
  // be NaN.
  mapped.rx = std::sqrt(std::max(l1, 0.0));
  mapped.ry = std::sqrt(std::max(l2, 0.0));
  mapped.slant = RoundAngle(axis / kRadiansPerUnit);
  int start = 0, end = FDM_FULL_TURN;
  if (!e.Whole()) {
    // The arc's ends travel as points, since an uneven scale changes the angles between them.
    DPoint from = a.Map(EllipsePointAt(e, e.start));
    DPoint to = a.Map(EllipsePointAt(e, e.end));
    // A mirroring map reverses the sense of turning; without the swap the arc would cover the part
    // that was left open.
    if (a.Determinant() < 0) std::swap(from, to);
    start = RoundAngle(PolarAngleInFrame(mapped, from));
    int span = FdmNormalizeAngle(RoundAngle(PolarAngleInFrame(mapped, to)) - start);
    // The end is kept at or after the start and may pass a full turn: from three quarters to one
    // quarter gives a span of half a turn and an end of one and a quarter.
    end = start + span;
  }
  WritePoint(r + kPointsAt, mapped.centre);
  PutI16LE(r + kRadiusXAt, RoundRadius(mapped.rx));
  PutI16LE(r + kRadiusYAt, RoundRadius(mapped.ry));
  PutU16LE(r + kArcStartAt, static_cast<uint16_t>(start));
  PutU16LE(r + kArcEndAt, static_cast<uint16_t>(end));
  PutU16LE(r + kSlantAt, static_cast<uint16_t>(mapped.slant));
}

// A frame keeps an upright rectangle: the box of its mapped corners.
void MapRect(uint8_t* at, const Affine& a) {
  double l = ReadI32LE(at), t = ReadI32LE(at + 4), rt = ReadI32LE(at + 8), b = ReadI32LE(at + 12);
  // All four corners are needed because a rotation can make any of them the extreme one, and a
  // mirror swaps the sides: 10 to 50 becomes -50 to -10.
  DPoint corners[] = {a.Map({l, t}), a.Map({rt, t}), a.Map({rt, b}), a.Map({l, b})};
  double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (DPoint p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  PutI32LE(at, RoundCoordinate(minX));
  PutI32LE(at + 4, RoundCoordinate(minY));
  PutI32LE(at + 8, RoundCoordinate(maxX));
  PutI32LE(at + 12, RoundCoordinate(maxY));
}

// A record that is no fill or composite: those are walked by
// ChangeAndRefresh, which keeps their bounds.
void MapRecord(uint8_t* r, const Affine& a) {
  int kind = KindOf(r);
  switch (kind) {
    case kPoint:
      MapPointAt(r + kPointsAt, a);
      return;
    case kLine:
      MapPointAt(r + kPointsAt, a);
      MapPointAt(r + kPointsAt + 8, a);
      return;
    case kEllipse:
      MapEllipse(r, a);
      return;
    case kPointSet:
    case kPolyline:
    case kFreeCurve:
      for (int i = 0; i < ReadU16LE(r + kCountAt); ++i) MapPointAt(r + kListPointsAt + 8 * i, a);
      return;
    case kBezier: {
      int n = ReadU16LE(r + kCountAt);
      for (int i = 0; i < n; ++i) MapPointAt(r + kListPointsAt + 8 * i, a);
      // After the n points come 2(n - 1) vectors, which are relative and so must not take the
      // translation. With n = 4 they start 32 bytes after the first point and there are six.
      for (int i = 0; i < 2 * (n - 1); ++i) {
        uint8_t* at = r + kListPointsAt + 8 * n + 8 * i;
        WritePoint(at, a.MapVector(ReadPoint(at)));
      }
      return;
    }
    case kReference:
      // A reference figure is placed from its source group; only a move is
      // the store's to make: the displacement and the kept bounds shift.
      if (!a.IsTranslation()) Fail(FDM_ERROR_BAD_RECORD);
      MapPointAt(r + kReferenceDxAt, a);
      MapPointAt(r + kReferenceBoundsAt, a);
      MapPointAt(r + kReferenceBoundsAt + 8, a);
      return;
    case kPasteFrame:
    case kPasteLink:
      MapRect(r + kPasteFrameRectAt, a);
      MapRect(r + kPasteFrameBoundsAt, a);
      return;
    case kImageFrame:
    case kLargeImageFrame:
      MapRect(r + kFrameRectAt, a);
      return;
    case kTextFrame:
    case kOwnTextFrame:
      MapRect(r + kTextFrameRectAt, a);
      return;
    // An unlisted kind fails the whole call, so a composite is not left with some members mapped
    // and others not.
    default:
      Fail(FDM_ERROR_BAD_RECORD);
  }
}

// Maps a copy, so a failure leaves the record as it was.
int Apply(HFDM store, void* record, const Affine& a) {
  return Guarded(store, 0, [&] {
    uint8_t* r = CheckedRecord(record);
    std::vector<uint8_t> copy(r, r + WholeSize(r));
    // The callback gets only a pointer and rewrites fields where they stand, so the copy keeps its
    // size and fits back over the record.
    ChangeAndRefresh(copy.data(), [&](uint8_t* figure) { MapRecord(figure, a); });
    std::memcpy(r, copy.data(), copy.size());
    return 1;
  });
}

}  // namespace
}  // namespace fdm

// The linear part is exactly the identity, which is what lets reference figures accept the move.
int FdmMoveFigure(HFDM store, void* record, int dx, int dy) {
  return fdm::Apply(store, record, {1, 0, double(dx), 0, 1, double(dy)});
}

// Neutral for FdmMatrixMultiply: the scales start at 1 because they are multiplied, the rotation
// at 0 because it is added.
void FdmMatrixIdentity(FDMMATRIX* matrix) {
  if (matrix) *matrix = {1, 0, 0, 0, 1, 0, 1, 1, 0};
}

// Leaves a times m in m, so the old m acts first and a after it. If m moves x by 10 and a doubles
// it, m02 becomes 20 and 5 maps to 30. The product is built in r because the old m is read
// throughout, and a may be the same matrix.
void FdmMatrixMultiply(const FDMMATRIX* a, FDMMATRIX* m) {
  if (!a || !m) return;
  FDMMATRIX r = *m;
  r.m00 = a->m00 * m->m00 + a->m01 * m->m10;
  r.m01 = a->m00 * m->m01 + a->m01 * m->m11;
  r.m02 = a->m00 * m->m02 + a->m01 * m->m12 + a->m02;
  r.m10 = a->m10 * m->m00 + a->m11 * m->m10;
  r.m11 = a->m10 * m->m01 + a->m11 * m->m11;
  r.m12 = a->m10 * m->m02 + a->m11 * m->m12 + a->m12;
  r.scaleX = a->scaleX * m->scaleX;
  r.scaleY = a->scaleY * m->scaleY;
  r.rotation = a->rotation + m->rotation;
  *m = r;
}

// Uses the six coefficients alone; the matrix's scale and rotation fields have no effect here. The
// null check comes first because the matrix is read before Apply's guard is entered.
int FdmTransformFigure(HFDM store, void* record, const FDMMATRIX* matrix) {
  if (!matrix) {
    if (store) store->lastError = FDM_ERROR_BAD_ARGUMENT;
    return 0;
  }
  return fdm::Apply(store, record,
                    {matrix->m00, matrix->m01, matrix->m02, matrix->m10, matrix->m11, matrix->m12});
}

// The translation keeps (cx, cy) in place: 200 per cent about cx = 100 gives an offset of -100, so
// 100 stays and 150 goes to 200.
int FdmScaleFigure(HFDM store, void* record, int cx, int cy, double percentX, double percentY) {
  double sx = percentX / 100, sy = percentY / 100;
  return fdm::Apply(store, record, {sx, 0, cx - sx * cx, 0, sy, cy - sy * cy});
}

// Mirrors through the document's origin, not the figure's centre: FDM_MIRROR_X takes x = 100 to
// -100 and keeps y, the other axis does the reverse.
int FdmMirrorFigure(HFDM store, void* record, int axis) {
  if (axis != FDM_MIRROR_X && axis != FDM_MIRROR_Y) {
    if (store) store->lastError = FDM_ERROR_BAD_ARGUMENT;
    return 0;
  }
  double sx = axis == FDM_MIRROR_X ? -1 : 1;
  return fdm::Apply(store, record, {sx, 0, 0, 0, -sx, 0});
}
