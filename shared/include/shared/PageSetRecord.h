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

constexpr uint16_t PlaneBit(int plane) { return static_cast<uint16_t>(1u << (plane - 1)); }
constexpr char PlaneLetter(int plane) { return static_cast<char>('A' + plane - 1); }

}  // namespace shared
