// A page set of the figure store: four memory-block handles. Figures are
// addressed by (page set, page, figure index); each figure record carries
// its plane number (1 to 14, shown as the letters A to N), and panes and
// selections use 16-bit plane masks (bits 0 to 13 for A to N).
#pragma once

#include <cstdint>

namespace shared {

struct PageSetRecord {
  uint32_t blocks[4];
};
static_assert(sizeof(PageSetRecord) == 16);

inline constexpr int kFirstPlane = 1;
inline constexpr int kLastPlane = 14;
// A plane mask has a bit for plane numbers 1 to 16: the planes, then the
// two bits above them that the masks keep for assist lines and view marks.
inline constexpr int kLastMaskPlane = 16;

// Whether a plane number names a bit of a plane mask.
constexpr bool IsMaskPlane(int plane) { return plane >= kFirstPlane && plane <= kLastMaskPlane; }
// The mask bit of a plane number; a number that names no bit (a record's
// plane byte or a macro's argument can hold any) gives none.
constexpr uint16_t PlaneBit(int plane) {
  return IsMaskPlane(plane) ? static_cast<uint16_t>(1u << (plane - 1)) : uint16_t{0};
}
constexpr char PlaneLetter(int plane) { return static_cast<char>('A' + plane - 1); }

}  // namespace shared
