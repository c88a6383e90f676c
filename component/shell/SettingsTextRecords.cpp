#include "SettingsTextRecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"

namespace {

// The string fields of each record and the first buffer their texts go to.
constexpr size_t kTextFrameStyleStrings[] = {48, 52, 64};
constexpr size_t kTextFrameStyleFirstBuffer = 0;
constexpr size_t kCoreRecordStrings[] = {0, 4, 8, 12};
constexpr size_t kCoreRecordFirstBuffer = 3;

}  // namespace

SettingsTextRecords::SettingsTextRecords() {
  for (size_t i = 0; i < kBufferCount; ++i) handles_[i] = BwRegisterPointer(buffers_[i].data());
  PointAtBuffers(textFrameStyle_.data(), kTextFrameStyleStrings, std::size(kTextFrameStyleStrings),
                 kTextFrameStyleFirstBuffer);
  PointAtBuffers(coreRecord_.data(), kCoreRecordStrings, std::size(kCoreRecordStrings),
                 kCoreRecordFirstBuffer);
}

SettingsTextRecords::~SettingsTextRecords() {
  for (DWORD handle : handles_) {
    if (handle) BwUnregisterPointer(handle);
  }
}

BYTE* SettingsTextRecords::Buffer(size_t index) {
  return index < kBufferCount ? reinterpret_cast<BYTE*>(buffers_[index].data()) : nullptr;
}

void SettingsTextRecords::SetTextFrameStyle(const uint8_t* record) {
  CopyRecord(record, textFrameStyle_.data(), kTextFrameStyleBytes, kTextFrameStyleStrings,
             std::size(kTextFrameStyleStrings), kTextFrameStyleFirstBuffer);
}

void SettingsTextRecords::SetCoreRecord(const uint8_t* record) {
  CopyRecord(record, coreRecord_.data(), kCoreRecordBytes, kCoreRecordStrings,
             std::size(kCoreRecordStrings), kCoreRecordFirstBuffer);
}

void SettingsTextRecords::CopyRecord(const uint8_t* record, uint8_t* copy, size_t bytes,
                                     const size_t* stringOffsets, size_t stringCount,
                                     size_t firstBuffer) {
  std::memcpy(copy, record, bytes);
  for (size_t i = 0; i < stringCount; ++i) {
    const auto* text = static_cast<const char16_t*>(
        BwPointerFromHandle(shared::ReadU32LE(record + stringOffsets[i])));
    TextBuffer& buffer = buffers_[firstBuffer + i];
    size_t n = 0;
    while (text && n < kMaxTextUnits && text[n] != 0) {
      buffer[n] = text[n];
      ++n;
    }
    std::fill(buffer.begin() + n, buffer.end(), u'\0');
  }
  PointAtBuffers(copy, stringOffsets, stringCount, firstBuffer);
}

void SettingsTextRecords::PointAtBuffers(uint8_t* copy, const size_t* stringOffsets,
                                         size_t stringCount, size_t firstBuffer) {
  for (size_t i = 0; i < stringCount; ++i) {
    shared::PutU32LE(copy + stringOffsets[i], handles_[firstBuffer + i]);
  }
}
