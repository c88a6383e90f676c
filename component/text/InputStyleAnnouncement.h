// The input-style announcement that ends a text command run on one or more
// frames: the groups the command changed, as CDravDoc::FireInputStyleChanged
// takes them (bit 0 the fonts, for 5251-5256; bit 1 the frame style, for
// 5313, 5314, 5612 and 5614); 0 for a command that announces nothing.
#pragma once

#include <cstdint>

inline uint32_t InputStyleAnnouncement(int command) {
  if (command >= 5251 && command <= 5256) return 1u << 0;
  if (command == 5313 || command == 5314 || command == 5612 || command == 5614) return 1u << 1;
  return 0;
}
