/*
 * Keeps the component's own copies of two settings records and the text buffers behind their
 * string fields. A record handed in passes through CopyRecord, which copies the bytes, resolves
 * each text handle into a buffer and then puts the buffer's own handle into the copy. The
 * text-frame style copy is also read out as values and rewritten from values, with one word list
 * serving both directions. The two records share one buffer array, split by a first index for
 * each. The handles must be registered before any copy is pointed at the buffers.
 */
#include "shell/SettingsTextRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "shell/SettingsRecordExchange.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"
#include "shared/SettingsBlocks.h"
#include "win/PointerHandles.h"

namespace {

// The string fields of each record and the first buffer their texts go to.
using shared::settings::CoreKeptBlock;
using shared::settings::TextFrameStyleBlock;

// Byte offsets of the string fields. Text i goes to the first buffer plus i, so the order of this
// table must agree with the three buffer constants for the Kanji font, the alphabet font and
// element 21.
constexpr const size_t* kTextFrameStyleStrings = TextFrameStyleBlock::kTexts;
constexpr size_t kTextFrameStyleStringCount = std::size(TextFrameStyleBlock::kTexts);
constexpr size_t kTextFrameStyleFirstBuffer = 0;
constexpr const size_t* kCoreRecordStrings = CoreKeptBlock::kTexts;
constexpr size_t kCoreRecordStringCount = std::size(CoreKeptBlock::kTexts);
// The style record's three texts take buffers 0 to 2, so this record starts at 3. The ranges must
// not overlap, and first plus count must stay within kBufferCount, because the copying code
// indexes without a check.
constexpr size_t kCoreRecordFirstBuffer = 3;
// The buffers of the text-frame style record's texts, in field order.
constexpr size_t kKanjiFontBuffer = kTextFrameStyleFirstBuffer;
constexpr size_t kAlphabetFontBuffer = kTextFrameStyleFirstBuffer + 1;
constexpr size_t kElement21Buffer = kTextFrameStyleFirstBuffer + 2;

// The words of the text-frame style record: "set" reads them into the
// values, "get" writes the values into the record.
void ExchangeTextFrameStyleWords(SettingsRecordExchange& x, CTextFrameStyle::Values& v) {
  // Each call must match its field's width in the record: Word for 16 bits, Long for 32. The three
  // texts are left out because they travel through the buffers.
  x.Word(TextFrameStyleBlock::kKumi, v.kumi);
  x.Long(TextFrameStyleBlock::kElement1, v.element1);
  x.Word(TextFrameStyleBlock::kRotation, v.rotation);
  x.Word(TextFrameStyleBlock::kElement3, v.element3);
  x.Word(TextFrameStyleBlock::kColumnCount, v.columnCount);
  x.Word(TextFrameStyleBlock::kColumnSpacing, v.columnSpacing);
  x.Word(TextFrameStyleBlock::kElement6, v.element6);
  x.Word(TextFrameStyleBlock::kElement7, v.element7);
  x.Word(TextFrameStyleBlock::kCharSpacing, v.charSpacing);
  x.Word(TextFrameStyleBlock::kElement9, v.element9);
  x.Long(TextFrameStyleBlock::kLineSpacing, v.lineSpacing);
  x.Word(TextFrameStyleBlock::kElement11, v.element11);
  x.Word(TextFrameStyleBlock::kElement12, v.element12);
  x.Word(TextFrameStyleBlock::kElement13, v.element13);
  x.Long(TextFrameStyleBlock::kElement14, v.element14);
  x.Long(TextFrameStyleBlock::kElement15, v.element15);
  x.Long(TextFrameStyleBlock::kElement16, v.element16);
  x.Long(TextFrameStyleBlock::kCharSize, v.charSize);
  x.Word(TextFrameStyleBlock::kElement20, v.element20);
  x.Word(TextFrameStyleBlock::kElement22, v.element22);
}

// The units a text-block handle names, as many as its block counts before
// the NUL; none for any other handle or a block without a count.
std::u16string_view TextOfBlockHandle(DWORD handle) {
  const auto* block = static_cast<const shared::ScriptTextBlock*>(BwTextBlockFromHandle(handle));
  // The count includes the NUL, so 1 means an empty text. A count of 0 has to be caught here, or
  // count - 1 below would wrap to a huge length.
  if (!block || block->count == 0) return {};
  // The view borrows the block's storage, so it has to be copied while the block still exists.
  return {block->units, block->count - 1};
}

}  // namespace

// Registers first, because PointAtBuffers writes the values of handles_. Both copies then name
// valid empty texts before any record has been set: a fresh buffer has count 1 and only NULs.
SettingsTextRecords::SettingsTextRecords() {
  static_assert(offsetof(TextBuffer, units) == offsetof(shared::ScriptTextBlock, units),
                "a buffer is handed over as a text block");
  for (size_t i = 0; i < kBufferCount; ++i) {
    handles_[i] = BwRegisterTextBlock(&buffers_[i]);
  }
  PointAtBuffers(textFrameStyle_.data(), kTextFrameStyleStrings, kTextFrameStyleStringCount,
                 kTextFrameStyleFirstBuffer);
  PointAtBuffers(coreRecord_.data(), kCoreRecordStrings, kCoreRecordStringCount,
                 kCoreRecordFirstBuffer);
}

// The handles name memory inside this object, so they must go before the buffers do. A handle of 0
// names nothing and is skipped.
SettingsTextRecords::~SettingsTextRecords() {
  for (DWORD handle : handles_) {
    if (handle) BwUnregisterPointer(handle);
  }
}

// The pointer skips the count and leads straight to the 64 bytes of units; an index of 7 or more
// gives null.
BYTE* SettingsTextRecords::Buffer(size_t index) {
  return index < kBufferCount ? reinterpret_cast<BYTE*>(buffers_[index].units.data()) : nullptr;
}

// Reads kTextFrameStyleBytes bytes from record without a check, so the caller must pass a whole
// record.
void SettingsTextRecords::SetTextFrameStyle(const uint8_t* record) {
  CopyRecord(record, textFrameStyle_.data(), kTextFrameStyleBytes, kTextFrameStyleStrings,
             kTextFrameStyleStringCount, kTextFrameStyleFirstBuffer);
}

void SettingsTextRecords::SetCoreRecord(const uint8_t* record) {
  CopyRecord(record, coreRecord_.data(), kCoreRecordBytes, kCoreRecordStrings,
             kCoreRecordStringCount, kCoreRecordFirstBuffer);
}

CTextFrameStyle::Values SettingsTextRecords::TextFrameStyleDefaults() {
  CTextFrameStyle::Values values;
  // The set direction makes the exchange read from the stored copy into values. The texts come
  // directly from the buffers, without a detour through the handles in the copy.
  SettingsRecordExchange x(textFrameStyle_.data(), SettingsRecordExchange::Direction::kSet);
  ExchangeTextFrameStyleWords(x, values);
  values.kanjiFont = buffers_[kKanjiFontBuffer].units.data();
  values.alphabetFont = buffers_[kAlphabetFontBuffer].units.data();
  values.element21 = buffers_[kElement21Buffer].units.data();
  return values;
}

void SettingsTextRecords::RefreshTextFrameStyle(const CTextFrameStyle::Values& values) {
  // The exchange takes its values by non-const reference in both directions, hence the local copy.
  // The string fields of the record need no rewrite, since they already name the buffers filled
  // below.
  CTextFrameStyle::Values words = values;
  SettingsRecordExchange x(textFrameStyle_.data(), SettingsRecordExchange::Direction::kGet);
  ExchangeTextFrameStyleWords(x, words);
  CopyText(values.kanjiFont, buffers_[kKanjiFontBuffer]);
  CopyText(values.alphabetFont, buffers_[kAlphabetFontBuffer]);
  CopyText(values.element21, buffers_[kElement21Buffer]);
}

void SettingsTextRecords::CopyText(std::u16string_view text, TextBuffer& buffer) {
  // Without a NUL, find gives npos and the limit decides: 40 units are cut to 31 and the count
  // becomes 32.
  text = text.substr(0, std::min(text.find(u'\0'), kMaxTextUnits));
  std::copy(text.begin(), text.end(), buffer.units.begin());
  // Clearing the whole rest leaves at least one NUL after 31 units and removes the tail of a
  // longer earlier text.
  std::fill(buffer.units.begin() + static_cast<std::ptrdiff_t>(text.size()), buffer.units.end(),
            u'\0');
  buffer.count = static_cast<uint32_t>(text.size() + 1);
}

// Until the last step the copy still holds the caller's handles; without it the copy would depend
// on blocks the component does not own.
void SettingsTextRecords::CopyRecord(const uint8_t* record, uint8_t* copy, size_t bytes,
                                     const size_t* stringOffsets, size_t stringCount,
                                     size_t firstBuffer) {
  std::memcpy(copy, record, bytes);
  for (size_t i = 0; i < stringCount; ++i) {
    CopyText(TextOfBlockHandle(shared::ReadU32LE(record + stringOffsets[i])),
             buffers_[firstBuffer + i]);
  }
  PointAtBuffers(copy, stringOffsets, stringCount, firstBuffer);
}

// Touches only the string fields. The handles stay the same for the object's lifetime, so repeated
// calls write the same values.
void SettingsTextRecords::PointAtBuffers(uint8_t* copy, const size_t* stringOffsets,
                                         size_t stringCount, size_t firstBuffer) {
  for (size_t i = 0; i < stringCount; ++i) {
    shared::PutU32LE(copy + stringOffsets[i], handles_[firstBuffer + i]);
  }
}
