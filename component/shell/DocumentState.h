// The document's input state (last input point, angle unit, base of
// relative input, draft mode), the coordinate records macros pass, and the layout of the
// assist-line table the document keeps.
#pragma once

#include <cstdint>
#include <optional>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"

// The angle units of the member AngleUnit: 1 degrees, 2 radians, 3 and 4
// hundredths of a full turn.
inline constexpr int32_t kFirstAngleUnit = 1;
inline constexpr int32_t kLastAngleUnit = 4;

struct DocumentInputState {
  static constexpr int32_t kNoPoint = -16384;  // the page origin

  FDMPOINT lastPoint{kNoPoint, kNoPoint};
  FDMPOINT relativeBase{kNoPoint, kNoPoint};
  int32_t angleUnit = kFirstAngleUnit;
  uint16_t draftMode = 0;  // 0 or 1 (member DraftMode)
  // 1: a corner resize keeps the selection's proportions.
  int32_t proportionalResize = 0;
  // The first corner of the last region dragged for the image editor; a
  // later drag started with Ctrl begins there again.
  std::optional<FDMPOINT> rememberedCorner;
};

// A coordinate of a macro: flag word and X, Y, Z (X the radius and Y the
// angle when polar).
struct CoordinateRecord {
  static constexpr uint32_t kRelative = 0x01;
  static constexpr uint32_t kPolar = 0x02;
  static constexpr uint32_t k3D = 0x04;
  static constexpr uint32_t kValid = 0x18;  // set in every record that was read
  static constexpr uint32_t kHasZ = 0x20;

  uint32_t flags = 0;
  double x = 0;
  double y = 0;
  double z = 0;
};

// Where a rectangle lies against the work area.
inline constexpr int kRectOutsideWorkArea = 0;
inline constexpr int kRectInsideWorkArea = 1;
inline constexpr int kRectCrossesWorkArea = -1;

// The assist-line table: a 16-byte header whose first word is the count,
// then 112-byte records.
namespace assistline {
inline constexpr uint32_t kHeaderBytes = 16;
inline constexpr uint32_t kRecordBytes = 112;
inline constexpr uint32_t kMaxRecords = 32;
inline constexpr uint32_t kNameUnits = 26;  // the name from offset 0, NUL-terminated
inline constexpr uint32_t kRectFlagOffset = 52;
inline constexpr uint32_t kRectOffset = 56;
inline constexpr uint32_t kFirstLengthOffset = 76;
inline constexpr uint32_t kSecondLengthOffset = 80;
inline constexpr uint32_t kFormFlagOffset = 92;
inline constexpr uint32_t kXReversedOffset = 94;
inline constexpr uint32_t kYReversedOffset = 96;
}  // namespace assistline

// Puts a record's rectangle of four little-endian 32-bit sides (left, top,
// right, bottom) in order.
void OrderRecordRectangle(uint8_t* rectangle);

// A record that relies on its two lengths with one of them 0 is refused
// with this error.
inline constexpr shared::DocumentErrorCode kAssistLineRefusedError = 0x2020BE9;
