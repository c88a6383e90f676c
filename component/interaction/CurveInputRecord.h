// The Bezier record the curve input modes write: the anchors, then per
// segment the out-handle of its start and the in-handle of its end as
// offsets from their anchors (length 24n + 2), then, when an interior
// anchor is not smooth, one type byte per anchor.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

struct CurveAnchor {
  FDMPOINT point{};
  FDMPOINT in{};   // offset from point
  FDMPOINT out{};  // offset from point
  uint8_t type = 0;
};

namespace curverecord {

// Types of 16 or more mark anchors that are not smooth.
inline constexpr uint8_t kFirstNonSmoothType = 16;
// Second flag word bits.
inline constexpr uint16_t kClosedBit = 0x4000;
inline constexpr uint16_t kTypeBytesBit = 0x8000;

// Count, anchors, handle pairs and the length 24n + 2.
void WriteAnchors(const std::vector<CurveAnchor>& anchors, uint8_t* record);
// The closed marking: bit 14 set, bits 8 and 10 set, 9 and 11 clear.
void MarkClosed(uint8_t* record);
// Where a closed curve's two end bytes come from: the end bits of the
// second flag word, as an open curve's; or the type of its last anchor,
// the junction where it closes.
enum class ClosedEnds { kEndBits, kJunctionType };
// Appends the type bytes when an interior anchor is not smooth: the first
// byte comes from bits 8-9 and the last from bits 10-11 of the second flag
// word (a closed curve's by closedEnds), an odd count is padded with a
// zero byte, bit 15 is set and the length grows.
void AppendPointTypes(const std::vector<CurveAnchor>& anchors, uint8_t* record,
                      ClosedEnds closedEnds);

}  // namespace curverecord
