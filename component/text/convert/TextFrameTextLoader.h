// A text frame's stored text as the clipboard and file writers are handed
// it: one global memory block holding
//   a 20-byte header: u32 total size, u32 character count, u32 font count,
//     u32 byte offset of the font table, u32 0;
//   the UTF-16 characters;
//   attribute runs of 22 bytes {u8 count, u8 0, 20-byte CharAttr};
//   font-slot runs of 6 bytes {u8 count, u8 0, 4-byte slot};
//   the font table of 170-byte entries.
// All numbers little-endian.
#pragma once

#include <cstdint>

#include "text/convert/TextBuffers.h"
#include "win/GlobalMemory.h"

class TextFrameTextLoader {
 public:
  static constexpr int kHeaderBytes = 20;
  // Fills buffers (made, empty) with the stored text. 1, also for an empty
  // text; 0 when the block is not a whole stored text or a block cannot
  // grow.
  static int Load(HGLOBAL storedText, const textconv::TextBuffers& buffers);
  // The stored text of count units with their attributes (20 bytes each),
  // font slots (4 bytes each) and fontBytes bytes of font entries, in a new
  // movable global block; null when no block could be made.
  static HGLOBAL MakeStoredText(const char16_t* chars, const uint8_t* attrs, const uint8_t* slots,
                                uint32_t count, const uint8_t* fonts, uint32_t fontBytes);
};
