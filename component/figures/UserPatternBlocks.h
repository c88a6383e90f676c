// The user pattern of a fill between its object form (CUserPattern: four
// bitmaps and presence flags) and its record form (one block per size
// present, in increasing size order: u8 width, u8 height, the bitmap).
#pragma once

#include <cstdint>
#include <span>

class CUserPattern;

namespace figures {

// Room for all four blocks: 10 + 34 + 74 + 130 bytes.
inline constexpr int kUserPatternBlocksMaxBytes = 248;

struct UserPatternBlocksInfo {
  int count = 0;
  int length = 0;
  // The sizes present: bit 0 8 x 8, bit 1 16 x 16, bit 2 24 x 24, bit 3
  // 32 x 32 (the user pattern's presence flags).
  int sizeMask = 0;
};

// Writes a block for each size whose presence flag is set into out (at
// least kUserPatternBlocksMaxBytes); their count, total length and mask.
UserPatternBlocksInfo WriteUserPatternBlocks(const CUserPattern& pattern, std::span<uint8_t> out);
// Rebuilds the user pattern from count blocks laid one behind the other:
// each block's bitmap is copied and its flag set; sizes without a block are
// cleared and their flags dropped. False, the pattern unchanged, when a
// block's width is none of the four sizes, its height differs, or the
// blocks run past data.
bool ReadUserPatternBlocks(std::span<const uint8_t> data, int count, CUserPattern* pattern);

}  // namespace figures
