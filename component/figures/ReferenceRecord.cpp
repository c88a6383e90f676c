/*
 * Converts between percentages and the record's 1/1024 scale units, writes a new record's starting
 * values, and builds the matrix that places a source composite from the reference's scales, angle
 * and offset and the source's own bounds and reference point.
 */
#include "figures/ReferenceRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "shell/services/UnitConversions.h"
#include "shared/ByteOrder.h"

using shared::PutI16LE;
using shared::ReadI16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;

namespace figures {
namespace {

constexpr double kDegreesPerStoreUnit = 1.0 / 64;

}  // namespace

void InitReferenceRecord(uint8_t* r) {
  if (!r) return;
  std::memset(r + kLengthAt, 0, kReferenceBytes - kLengthAt);
  PutI16LE(r + kReferenceScaleXAt, kReferenceUnitScale);
  PutI16LE(r + kReferenceScaleYAt, kReferenceUnitScale);
}

int16_t ReferenceScaleOfPercent(double percent) {
  // NaN is caught first because clamp would pass it through and casting it to an integer is
  // undefined. 50 percent gives 512; 4000 percent gives 40960, capped at 30720.
  if (std::isnan(percent)) return 0;
  double scale = std::trunc(percent * 0.01 * kReferenceUnitScale);
  return static_cast<int16_t>(std::clamp<double>(scale, -kMaxReferenceScale, kMaxReferenceScale));
}

int16_t ReferenceScaleOfZoom(double zoom) {
  if (std::isnan(zoom)) return 0;
  constexpr double kHalf = 50;
  // A zoom of 100 gives (50 + 102400) x 0.01 = 1024.5, truncated to 1024.
  double scale = std::trunc((kHalf + zoom * kReferenceUnitScale) * 0.01);
  return static_cast<int16_t>(std::clamp<double>(scale, -kMaxReferenceScale, kMaxReferenceScale));
}

int ReferFigZoom(int16_t scale) {
  return (100 * scale + kReferenceUnitScale / 2) / kReferenceUnitScale;
}

FDMMATRIX ReferencePlacement(const uint8_t* reference, const uint8_t* source) {
  double sx = double(ReadI16LE(reference + kReferenceScaleXAt)) / kReferenceUnitScale;
  double sy = double(ReadI16LE(reference + kReferenceScaleYAt)) / kReferenceUnitScale;
  uint16_t angle = ReadU16LE(reference + kReferenceAngleAt);
  double t = AngleToRadians(angle);
  double c = std::cos(t), s = std::sin(t);
  double refX =
      double(ReadI32LE(source + kCompositeBoundsAt)) + ReadI32LE(source + kCompositeReferenceXAt);
  double refY = double(ReadI32LE(source + kCompositeBoundsAt + 4)) +
                ReadI32LE(source + kCompositeReferenceYAt);
  FDMMATRIX m{};
  m.m00 = c * sx;
  m.m01 = -s * sy;
  m.m10 = s * sx;
  m.m11 = c * sy;
  // The translation makes the source's reference point land on itself plus the offset. With scale
  // 2, no turn, refX 100 and dx 10 it is 110 - 200 = -90, so 100 maps to 200 - 90 = 110.
  m.m02 = refX + ReadI32LE(reference + kReferenceDxAt) - (m.m00 * refX + m.m01 * refY);
  m.m12 = refY + ReadI32LE(reference + kReferenceDyAt) - (m.m10 * refX + m.m11 * refY);
  m.scaleX = sx;
  m.scaleY = sy;
  m.rotation = angle * kDegreesPerStoreUnit;
  return m;
}

}  // namespace figures
