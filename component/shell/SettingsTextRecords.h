// The component's copies of the two settings records with texts that the
// core hands over (code 8, the text-frame style defaults, 72 bytes; code 9,
// a record the component keeps for the core, 96 bytes), and the seven
// 64-byte text buffers their strings are copied into.
//
// A record's string fields are 32-bit pointer handles of UTF-16 texts. Set
// copies the record and each text, cut to 31 units and a NUL so that it
// always fits its buffer; in the copy each string field names the
// component's buffer instead. The buffers' handles live as long as the
// object, so a copy handed to the core stays valid until shutdown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "win/WinTypes.h"

class SettingsTextRecords {
 public:
  static constexpr size_t kBufferCount = 7;
  static constexpr size_t kBufferBytes = 64;
  static constexpr size_t kMaxTextUnits = 31;
  static constexpr size_t kTextFrameStyleBytes = 72;
  static constexpr size_t kCoreRecordBytes = 96;

  SettingsTextRecords();
  ~SettingsTextRecords();
  SettingsTextRecords(const SettingsTextRecords&) = delete;
  SettingsTextRecords& operator=(const SettingsTextRecords&) = delete;

  BYTE* Buffer(size_t index);

  void SetTextFrameStyle(const uint8_t* record);
  void SetCoreRecord(const uint8_t* record);
  uint8_t* TextFrameStyle() { return textFrameStyle_.data(); }
  uint8_t* CoreRecord() { return coreRecord_.data(); }

 private:
  static constexpr size_t kUnitsPerBuffer = kBufferBytes / sizeof(char16_t);
  using TextBuffer = std::array<char16_t, kUnitsPerBuffer>;

  void CopyRecord(const uint8_t* record, uint8_t* copy, size_t bytes, const size_t* stringOffsets,
                  size_t stringCount, size_t firstBuffer);
  void PointAtBuffers(uint8_t* copy, const size_t* stringOffsets, size_t stringCount,
                      size_t firstBuffer);

  std::array<TextBuffer, kBufferCount> buffers_{};
  std::array<DWORD, kBufferCount> handles_{};
  std::array<uint8_t, kTextFrameStyleBytes> textFrameStyle_{};
  std::array<uint8_t, kCoreRecordBytes> coreRecord_{};
};
