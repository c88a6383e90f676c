/*
 * Makes and frees the four text blocks as one set, and appends font entries with a little-endian
 * id to the fonts block.
 */
#include "text/convert/TextBuffers.h"

namespace textconv {

// Each block is tried only if the one before exists, so a non-zero fonts handle proves all four.
bool TextBuffers::Create() {
  attributes = MiscBlockCreate(0, kAttrBytes);
  fontSlots = attributes ? MiscBlockCreate(0, kSlotBytes) : 0;
  characters = fontSlots ? MiscBlockCreate(0, 1) : 0;
  fonts = characters ? MiscBlockCreate(0, 1) : 0;
  if (fonts) return true;
  Free();
  return false;
}

void TextBuffers::Free() {
  for (MISCBLOCK* block : {&attributes, &fontSlots, &characters, &fonts}) {
    if (*block) MiscBlockFree(*block);
    *block = 0;
  }
}

bool AppendFontEntry(MISCBLOCK fonts, uint16_t id, const uint8_t* record) {
  uint8_t entry[kFontEntryBytes];
  entry[0] = static_cast<uint8_t>(id);
  entry[1] = static_cast<uint8_t>(id >> 8);
  std::memcpy(entry + 2, record, kFontRecordBytes);
  return MiscBlockInsert(fonts, MiscBlockSize(fonts), kFontEntryBytes, entry) == kFontEntryBytes;
}

}  // namespace textconv
