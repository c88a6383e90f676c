// The component's copies of the two settings records with texts that the
// core hands over (code 8, the text-frame style defaults, 72 bytes; code 9,
// a record the component keeps for the core, 96 bytes), and the seven
// 64-byte text buffers their strings are copied into.
//
// A record's string fields are 32-bit text-block handles (win/
// PointerHandles.h) of run-time text blocks. Set copies the record and each
// text: only a text-block handle is taken (any other value gives an empty
// text), and no more units are read than the block counts, NUL excluded,
// stopping at an earlier NUL; the text is cut to 31 units and a NUL so that
// it always fits its buffer. In the copy each string field names the
// component's buffer instead, itself a text block. The buffers' handles
// live as long as the object, so a copy handed to the core stays valid
// until shutdown.
//
// The text-frame style record holds the settings of the shared
// CTextFrameStyle in the order of its attribute array, 16-bit words for its
// 8- and 16-bit elements and 32-bit words for the rest, each at its natural
// alignment: 0 composition direction; 4 element 1; 8 rotation; 10 element
// 3; 12 column count; 14 column spacing; 16 element 6; 18 element 7; 20
// character spacing (signed); 22 element 9; 24 line spacing; 28, 30, 32
// elements 11-13; 36, 40, 44 elements 14-16; 48 Kanji font and 52 alphabet
// font (texts); 56 character size; 60 element 20; 64 element 21 (text); 68
// element 22; 70-71 unused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/SettingsBlocks.h"
#include "win/WinTypes.h"

class SettingsTextRecords {
 public:
  static constexpr size_t kBufferCount = 7;
  static constexpr size_t kBufferBytes = 64;
  static constexpr size_t kMaxTextUnits = 31;
  static constexpr size_t kTextFrameStyleBytes = shared::settings::TextFrameStyleBlock::kSize;
  static constexpr size_t kCoreRecordBytes = shared::settings::CoreKeptBlock::kSize;

  SettingsTextRecords();
  ~SettingsTextRecords();
  SettingsTextRecords(const SettingsTextRecords&) = delete;
  SettingsTextRecords& operator=(const SettingsTextRecords&) = delete;

  // The units of text buffer index.
  BYTE* Buffer(size_t index);

  void SetTextFrameStyle(const uint8_t* record);
  void SetCoreRecord(const uint8_t* record);
  uint8_t* TextFrameStyle() { return textFrameStyle_.data(); }
  uint8_t* CoreRecord() { return coreRecord_.data(); }
  // The text-frame style settings the copy holds (the defaults new
  // text-frame styles take).
  CTextFrameStyle::Values TextFrameStyleDefaults();
  // Rewrites the copy's words and texts from a live text-frame style; texts
  // are cut as on set.
  void RefreshTextFrameStyle(const CTextFrameStyle::Values& values);

 private:
  static constexpr size_t kUnitsPerBuffer = kBufferBytes / sizeof(char16_t);
  // A text block with room for kUnitsPerBuffer units: the count of units
  // (the NUL included), then the units, as the run time lays its blocks out.
  struct TextBuffer {
    uint32_t count = 1;
    std::array<char16_t, kUnitsPerBuffer> units{};
  };

  void CopyRecord(const uint8_t* record, uint8_t* copy, size_t bytes, const size_t* stringOffsets,
                  size_t stringCount, size_t firstBuffer);
  // Copies text up to its first NUL, cut to kMaxTextUnits units.
  static void CopyText(std::u16string_view text, TextBuffer& buffer);
  void PointAtBuffers(uint8_t* copy, const size_t* stringOffsets, size_t stringCount,
                      size_t firstBuffer);

  std::array<TextBuffer, kBufferCount> buffers_{};
  std::array<DWORD, kBufferCount> handles_{};
  std::array<uint8_t, kTextFrameStyleBytes> textFrameStyle_{};
  std::array<uint8_t, kCoreRecordBytes> coreRecord_{};
};
