// Builders of text-frame text for the converter's tests: TextBuffers made
// and freed with the test, units appended with an attribute and font id,
// and the font records of the fonts block.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingStream.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "text/convert/TextBuffers.h"
#include "text/convert/TextConverter.h"
#include "win/GlobalMemory.h"

class ConvertedText {
 public:
  ConvertedText() { EXPECT_TRUE(buffers.Create()); }
  ~ConvertedText() { buffers.Free(); }
  ConvertedText(const ConvertedText&) = delete;
  ConvertedText& operator=(const ConvertedText&) = delete;

  void Append(std::u16string_view text, const textconv::CharAttr& attr, uint16_t font = 0) {
    const uint8_t slot[textconv::kSlotBytes] = {static_cast<uint8_t>(font),
                                                static_cast<uint8_t>(font >> 8), 0, 0};
    for (char16_t u : text) {
      ASSERT_EQ(MiscBlockInsert(buffers.characters, MiscBlockSize(buffers.characters), 2, &u), 2u);
      ASSERT_EQ(MiscBlockInsert(buffers.attributes, MiscBlockSize(buffers.attributes), 1, attr.bytes), 1u);
      ASSERT_EQ(MiscBlockInsert(buffers.fontSlots, MiscBlockSize(buffers.fontSlots), 1, slot), 1u);
    }
  }
  void AddFont(uint16_t id, const uint8_t* record) {
    ASSERT_TRUE(textconv::AppendFontEntry(buffers.fonts, id, record));
  }
  std::u16string Text() const {
    std::u16string text(buffers.Units(), u'\0');
    MiscBlockRead(buffers.characters, 0, buffers.Units() * 2, text.data());
    return text;
  }
  textconv::CharAttr Attr(uint32_t unit) const {
    textconv::CharAttr attr;
    MiscBlockRead(buffers.attributes, unit, 1, attr.bytes);
    return attr;
  }
  uint16_t FontId(uint32_t unit) const {
    uint8_t slot[4] = {};
    MiscBlockRead(buffers.fontSlots, unit, 1, slot);
    return shared::ReadU16LE(slot);
  }
  std::vector<uint16_t> FontEntryIds() const {
    std::vector<uint16_t> ids;
    const uint32_t bytes = MiscBlockSize(buffers.fonts);
    for (uint32_t at = 0; at + textconv::kFontEntryBytes <= bytes; at += textconv::kFontEntryBytes) {
      uint8_t id[2];
      MiscBlockRead(buffers.fonts, at, 2, id);
      ids.push_back(shared::ReadU16LE(id));
    }
    return ids;
  }

  textconv::TextBuffers buffers;
};

// A font record with the face and style names and the weight.
inline std::vector<uint8_t> FontRecord(std::u16string_view face, std::u16string_view style,
                                       int weight = 400, int charset = 128) {
  std::vector<uint8_t> record(kTexFontDescriptionBytes, 0);
  shared::PutU32LE(record.data() + kTexFontWeightAt, static_cast<uint32_t>(weight));
  record[kTexFontCharSetAt] = static_cast<uint8_t>(charset);
  record[kTexFontPitchAt] = 0x11;
  for (size_t i = 0; i < face.size(); ++i) shared::PutU16LE(record.data() + kTexFontFaceAt + 2 * i, face[i]);
  for (size_t i = 0; i < style.size(); ++i) {
    shared::PutU16LE(record.data() + kTexFontStyleNameAt + 2 * i, style[i]);
  }
  return record;
}

inline textconv::CharAttr SizedAttr(unsigned size) {
  textconv::CharAttr attr;
  attr.SetSize(size);
  return attr;
}

// The bytes of a global block, and a new movable block holding bytes.
inline std::string BlockBytes(HGLOBAL block) {
  const auto* p = static_cast<const char*>(GlobalLock(block));
  std::string bytes(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

inline HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// RTF read into out by a converter given the frame record; the reader's
// answer, and its parse code in *code when asked.
inline int ReadRtfInto(const std::string& rtf, const uint8_t* frameRecord, ConvertedText* out,
                       int* code = nullptr) {
  RecordingStream stream(rtf);
  TextConverter converter;
  converter.SetFrameRecord(frameRecord);
  const int answer = converter.ReadRtf(&stream, out->buffers);
  if (code) *code = converter.LastParseCode();
  return answer;
}
