/*
 * Computes where the corners of a rotated text frame lie, from the unrotated rectangle and the
 * rotation stored in its record.
 */
#include "geometry/TextFrameCorners.h"

#include "geometry/AngleGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {
constexpr int kStoreUnitsPerDegree = 64;
}  // namespace

int TextFrameCorners(const uint8_t* record, GeoPoint corners[4]) {
  // Each refusal comes before the first write, so corners is unchanged when 0 is returned.
  if (!record || !corners) return 0;
  shared::FigureKind kind = figures::RecordKindOf(record);
  if (kind != shared::FigureKind::TextFrame && kind != shared::FigureKind::LargeTextFrame) return 0;
  FDMRECT rc = *figures::FrameRect(record);
  GeoPoint centre{static_cast<int32_t>((int64_t{rc.left} + rc.right) / 2),
                  static_cast<int32_t>((int64_t{rc.top} + rc.bottom) / 2)};
  // A stored rotation of 90 becomes 5760 here.
  int angle = shared::ReadU16LE(record + figures::kTextFrameRotationAt) * kStoreUnitsPerDegree;
  const GeoPoint rectangle[4] = {
      {rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
  for (int i = 0; i < 4; ++i) {
    // RotatePointAbout works in place, so each corner is copied first and turned about the same
    // unrotated centre.
    corners[i] = rectangle[i];
    RotatePointAbout(&corners[i], centre, angle);
  }
  return 1;
}
