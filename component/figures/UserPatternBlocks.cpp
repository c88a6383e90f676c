/*
 * Packs a user pattern's bitmaps into consecutive blocks and unpacks them again. Both directions
 * use the index of a size as its flag bit, so sizes and flags have to keep the same order. Reading
 * checks the blocks completely before it touches the pattern.
 */
#include "figures/UserPatternBlocks.h"

#include <algorithm>

#include "figures/FillRecord.h"
#include "objectmodel/attributes/UserPattern.h"

namespace figures {

UserPatternBlocksInfo WriteUserPatternBlocks(const CUserPattern& pattern, std::span<uint8_t> out) {
  UserPatternBlocksInfo info;
  for (int i = 0; i < CUserPattern::kSizeCount; ++i) {
    if (!(pattern.m_flags & (1u << i))) continue;
    const int width = CUserPattern::kSizes[i];
    const auto bitmap = pattern.Bitmap(i);
    const size_t bytes = kUserPatternHeadBytes + bitmap.size();
    // A block that does not fit ends the writing; info then describes only the blocks already
    // written.
    if (info.length + bytes > out.size()) break;
    uint8_t* block = out.data() + info.length;
    block[0] = block[1] = static_cast<uint8_t>(width);
    std::ranges::copy(bitmap, block + kUserPatternHeadBytes);
    info.length += static_cast<int>(bytes);
    info.sizeMask |= 1 << i;
    ++info.count;
  }
  return info;
}

bool ReadUserPatternBlocks(std::span<const uint8_t> data, int count, CUserPattern* pattern) {
  if (!pattern || count < 0) return false;
  uint16_t flags = 0;
  size_t at = 0;
  for (int k = 0; k < count; ++k) {
    if (at + kUserPatternHeadBytes > data.size()) return false;
    const int width = data[at];
    const int index = CUserPattern::SizeIndexOf(width);
    const int bytes = UserPatternBlockBytes(width);
    if (index < 0 || data[at + 1] != width || at + bytes > data.size()) return false;
    flags |= static_cast<uint16_t>(1u << index);
    at += bytes;
  }
  at = 0;
  // The first pass has checked every block, so nothing here can fail halfway. Two blocks of one
  // size are accepted, and the later bitmap wins.
  for (int k = 0; k < count; ++k) {
    const int width = data[at];
    const auto bitmap = pattern->Bitmap(CUserPattern::SizeIndexOf(width));
    std::copy_n(data.begin() + static_cast<ptrdiff_t>(at + kUserPatternHeadBytes), bitmap.size(),
                bitmap.begin());
    at += UserPatternBlockBytes(width);
  }
  // With count 0 this clears all the bitmaps, and the call succeeds.
  for (int i = 0; i < CUserPattern::kSizeCount; ++i) {
    if (!(flags & (1u << i))) std::ranges::fill(pattern->Bitmap(i), uint8_t{0});
  }
  pattern->m_flags = flags;
  return true;
}

}  // namespace figures
