// The reference figure record (kind 12, 42 bytes): a source group of the
// document placed with its own displacement, scales and rotation.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

namespace figures {

inline constexpr int kReferenceBytes = 42;
inline constexpr int kReferenceSourceAt = 8;  // ReferOriginNo
inline constexpr int kReferenceDxAt = 10;
inline constexpr int kReferenceDyAt = 14;
inline constexpr int kReferenceScaleXAt = 18;
inline constexpr int kReferenceScaleYAt = 20;
inline constexpr int kReferenceAngleAt = 22;
inline constexpr int kReferenceZeroAt = 24;
inline constexpr int kReferenceBoundsAt = 26;         // left, top, right, bottom
inline constexpr int16_t kReferenceUnitScale = 1024;  // 100 %
inline constexpr int16_t kMaxReferenceScale = 30720;

// Writes a new reference behind the head that InitFigureRecordHeader(12)
// wrote: both scales 1024, bytes 4-17 and 22-41 zero (the u16 at 6, the
// u16 at 24 and the bounding rectangle included).
void InitReferenceRecord(uint8_t* record);
// A percentage given by a macro as a scale: percent x 0.01 x 1024
// truncated, its magnitude capped at 30720 so that it stays a valid i16.
int16_t ReferenceScaleOfPercent(double percent);
// The scale a ReferFigZoom put asks for: (50 + zoom x 1024) x 0.01
// truncated, capped as a percentage is.
int16_t ReferenceScaleOfZoom(double zoom);
// ReferFigZoom: (100 x scale + 512) / 1024.
int ReferFigZoom(int16_t scale);
// The source composite's origin point, relative to its box's left and top
// (its base point is the composite's reference point at 44 and 48).
inline constexpr int kSourceOriginXAt = 36;
inline constexpr int kSourceOriginYAt = 40;

// The store matrix that places the source group: its reference point (left
// + reference x, top + reference y of the composite) moved to the origin,
// scaled by the scales / 1024, rotated by the angle (y downward) and moved
// to the reference point plus (dx, dy).
FDMMATRIX ReferencePlacement(const uint8_t* reference, const uint8_t* sourceComposite);

}  // namespace figures
