#include "SettingsTextRecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "SettingsRecordExchange.h"
#include "shared/ByteOrder.h"
#include "win/PointerHandles.h"

namespace {

// The string fields of each record and the first buffer their texts go to.
constexpr size_t kTextFrameStyleStrings[] = {48, 52, 64};
constexpr size_t kTextFrameStyleFirstBuffer = 0;
constexpr size_t kCoreRecordStrings[] = {0, 4, 8, 12};
constexpr size_t kCoreRecordFirstBuffer = 3;
// The buffers of the text-frame style record's texts, in field order.
constexpr size_t kKanjiFontBuffer = kTextFrameStyleFirstBuffer;
constexpr size_t kAlphabetFontBuffer = kTextFrameStyleFirstBuffer + 1;
constexpr size_t kElement21Buffer = kTextFrameStyleFirstBuffer + 2;

// The words of the text-frame style record: "set" reads them into the
// values, "get" writes the values into the record.
void ExchangeTextFrameStyleWords(SettingsRecordExchange& x, CTextFrameStyle::Values& v) {
  x.Word(0, v.kumi);
  x.Long(4, v.element1);
  x.Word(8, v.rotation);
  x.Word(10, v.element3);
  x.Word(12, v.columnCount);
  x.Word(14, v.columnSpacing);
  x.Word(16, v.element6);
  x.Word(18, v.element7);
  x.Word(20, v.charSpacing);
  x.Word(22, v.element9);
  x.Long(24, v.lineSpacing);
  x.Word(28, v.element11);
  x.Word(30, v.element12);
  x.Word(32, v.element13);
  x.Long(36, v.element14);
  x.Long(40, v.element15);
  x.Long(44, v.element16);
  x.Long(56, v.charSize);
  x.Word(60, v.element20);
  x.Word(68, v.element22);
}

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

CTextFrameStyle::Values SettingsTextRecords::TextFrameStyleDefaults() {
  CTextFrameStyle::Values values;
  SettingsRecordExchange x(textFrameStyle_.data(), SettingsRecordExchange::Direction::kSet);
  ExchangeTextFrameStyleWords(x, values);
  values.kanjiFont = buffers_[kKanjiFontBuffer].data();
  values.alphabetFont = buffers_[kAlphabetFontBuffer].data();
  values.element21 = buffers_[kElement21Buffer].data();
  return values;
}

void SettingsTextRecords::RefreshTextFrameStyle(const CTextFrameStyle::Values& values) {
  CTextFrameStyle::Values words = values;
  SettingsRecordExchange x(textFrameStyle_.data(), SettingsRecordExchange::Direction::kGet);
  ExchangeTextFrameStyleWords(x, words);
  CopyText(values.kanjiFont.c_str(), buffers_[kKanjiFontBuffer]);
  CopyText(values.alphabetFont.c_str(), buffers_[kAlphabetFontBuffer]);
  CopyText(values.element21.c_str(), buffers_[kElement21Buffer]);
}

void SettingsTextRecords::CopyText(const char16_t* text, TextBuffer& buffer) {
  size_t n = 0;
  while (text && n < kMaxTextUnits && text[n] != 0) {
    buffer[n] = text[n];
    ++n;
  }
  std::fill(buffer.begin() + n, buffer.end(), u'\0');
}

void SettingsTextRecords::CopyRecord(const uint8_t* record, uint8_t* copy, size_t bytes,
                                     const size_t* stringOffsets, size_t stringCount,
                                     size_t firstBuffer) {
  std::memcpy(copy, record, bytes);
  for (size_t i = 0; i < stringCount; ++i) {
    const auto* text = static_cast<const char16_t*>(
        BwPointerFromHandle(shared::ReadU32LE(record + stringOffsets[i])));
    CopyText(text, buffers_[firstBuffer + i]);
  }
  PointAtBuffers(copy, stringOffsets, stringCount, firstBuffer);
}

void SettingsTextRecords::PointAtBuffers(uint8_t* copy, const size_t* stringOffsets,
                                         size_t stringCount, size_t firstBuffer) {
  for (size_t i = 0; i < stringCount; ++i) {
    shared::PutU32LE(copy + stringOffsets[i], handles_[firstBuffer + i]);
  }
}
