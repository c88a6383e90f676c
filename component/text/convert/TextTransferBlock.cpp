/*
 * Packs text positions, their attributes and font records into one flat image, and unpacks such an
 * image into one record per position. Building appends the sections in order and fills in the
 * header last, when the offsets are known. Reading checks the header against the real size first,
 * then walks the run items with a single cursor. AppendRuns and ExpandRuns are the two halves of
 * the run coding and have to agree on the item layout.
 */
#include "text/convert/TextTransferBlock.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "shared/ByteOrder.h"

namespace texttransfer {

namespace {

constexpr size_t kCountAt = 4;
constexpr size_t kFontCountAt = 6;
constexpr size_t kFontItemsAt = 8;
constexpr size_t kFontTableAt = 12;
constexpr size_t kSelectionUnitAt = 16;
// Wide enough for what AppendRuns writes, since a group of 200 positions keeps a run below 256.
constexpr uint8_t kRunLengthMask = 0xFF;

// Appends the run items of count records of size bytes, runs formed inside
// groups of at most kGroupPositions. map, when set, rewrites each record
// before it is compared.
template <class Map>
void AppendRuns(std::vector<uint8_t>* out, const uint8_t* records, uint32_t count, int size,
                Map map) {
  std::vector<uint8_t> current(static_cast<size_t>(size));
  std::vector<uint8_t> next(static_cast<size_t>(size));
  // A run stops at its group's end even when the next record is equal: 450 equal records give
  // three items with runs of 200, 200 and 50.
  for (uint32_t group = 0; group < count; group += kGroupPositions) {
    const uint32_t end = std::min<uint32_t>(count, group + kGroupPositions);
    uint32_t i = group;
    while (i < end) {
      std::memcpy(current.data(), records + static_cast<size_t>(i) * size, size);
      // Works on the copy, so the source stays as it is, and records that become equal through map
      // join one run.
      map(current.data());
      uint16_t run = 1;
      while (i + run < end) {
        std::memcpy(next.data(), records + static_cast<size_t>(i + run) * size, size);
        map(next.data());
        if (next != current) break;
        ++run;
      }
      uint8_t length[2];
      shared::PutU16LE(length, run);
      out->insert(out->end(), length, length + 2);
      out->insert(out->end(), current.begin(), current.end());
      i += run;
    }
  }
}

// Expands run items of size-byte records from data[*at, end) until count
// records are out; *at moves past them. False when an item passes end, a
// run is empty or runs past count.
bool ExpandRuns(const uint8_t* data, size_t end, size_t* at, uint32_t count, int size,
                std::vector<uint8_t>* out) {
  out->clear();
  out->reserve(static_cast<size_t>(count) * size);
  uint32_t done = 0;
  while (done < count) {
    // Testing *at > end first keeps the unsigned subtraction from wrapping round.
    if (*at > end || end - *at < static_cast<size_t>(2 + size)) return false;
    const uint32_t run = data[*at] & kRunLengthMask;
    // An empty run would never advance done. As only the low byte counts, a stored length of
    // 0x0100 reads as 0 and is refused here.
    if (run == 0 || run > count - done) return false;
    const uint8_t* record = data + *at + 2;
    for (uint32_t i = 0; i < run; ++i) out->insert(out->end(), record, record + size);
    done += run;
    *at += 2 + static_cast<size_t>(size);
  }
  return true;
}

}  // namespace

bool BuildTransferBlock(const TransferSource& source, std::vector<uint8_t>* out) {
  if (source.count > std::numeric_limits<uint16_t>::max() ||
      source.fontEntries > std::numeric_limits<uint16_t>::max()) {
    return false;
  }
  // Reserves the header as zeros, so that bytes 18 and 19, which nothing fills in later, stay 0.
  out->assign(kHeaderBytes, 0);
  for (uint32_t i = 0; i < source.count; ++i) {
    uint8_t unit[2];
    shared::PutU16LE(unit, static_cast<uint16_t>(source.units[i]));
    out->insert(out->end(), unit, unit + 2);
  }
  AppendRuns(out, source.attributes, source.count, kAttributeBytes, [](uint8_t*) {});
  const auto fontItemsAt = static_cast<uint32_t>(out->size());
  // The placeholders become the source frame's explicit default fonts; a
  // Latin default that is itself the Japanese placeholder means the
  // Japanese font.
  const int16_t japanese = source.japaneseFont;
  // With japaneseFont 3 and latinFont -2, records of id -2 and of id -3 both come out as 3.
  const int16_t latin = source.latinFont == kFrameJapaneseFont ? japanese : source.latinFont;
  AppendRuns(out, source.fontRecords, source.count, kFontRecordBytes, [&](uint8_t* record) {
    // The id is read once, before either rewrite, so a record just given the Japanese font is not
    // tested again under its new id. The record's other two bytes are kept.
    const int16_t id = shared::ReadI16LE(record);
    if (id == kFrameJapaneseFont) shared::PutI16LE(record, japanese);
    if (id == kFrameLatinFont) shared::PutI16LE(record, latin);
  });
  // For 3 positions of equal attributes and fonts, the units end at 26, the attribute item at 48
  // and the font item at 54, which is the offset stored here.
  const auto fontTableAt = static_cast<uint32_t>(out->size());
  if (source.fontEntries) {
    out->insert(out->end(), source.fontTable,
                source.fontTable + static_cast<size_t>(source.fontEntries) * kFontEntryBytes);
  }
  // Taken after the last insert, because growing the vector may move its storage.
  uint8_t* header = out->data();
  shared::PutU32LE(header, static_cast<uint32_t>(out->size()));
  shared::PutU16LE(header + kCountAt, static_cast<uint16_t>(source.count));
  shared::PutU16LE(header + kFontCountAt, static_cast<uint16_t>(source.fontEntries));
  shared::PutU32LE(header + kFontItemsAt, fontItemsAt);
  shared::PutU32LE(header + kFontTableAt, fontTableAt);
  shared::PutU16LE(header + kSelectionUnitAt, source.selectionUnit);
  return true;
}

bool ReadTransferBlock(const uint8_t* data, size_t size, TransferContent* out) {
  *out = TransferContent{};
  // Four bytes are enough to read the size field, so an object holding just a zero size passes as
  // empty text.
  if (!data || size < 4) return false;
  const uint32_t total = shared::ReadU32LE(data);
  if (total == 0) return true;
  // The image is what both the size field and the object hold.
  if (total < kHeaderBytes || total > size) return false;
  const uint32_t count = shared::ReadU16LE(data + kCountAt);
  const uint32_t fonts = shared::ReadU16LE(data + kFontCountAt);
  const uint32_t fontItemsAt = shared::ReadU32LE(data + kFontItemsAt);
  const uint32_t fontTableAt = shared::ReadU32LE(data + kFontTableAt);
  out->selectionUnit = shared::ReadU16LE(data + kSelectionUnitAt);
  const size_t unitsEnd = kHeaderBytes + static_cast<size_t>(count) * 2;
  const size_t fontBytes = static_cast<size_t>(fonts) * kFontEntryBytes;
  // The table offset is compared with total before it is subtracted, so the last test cannot wrap
  // round.
  if (unitsEnd > total || fontItemsAt > total || fontTableAt > total ||
      fontBytes > total - fontTableAt) {
    return false;
  }
  out->units.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    out->units[i] = static_cast<char16_t>(shared::ReadU16LE(data + kHeaderBytes + 2 * i));
  }
  // One cursor serves both lists, so the font-record items must follow the attribute items
  // directly, as BuildTransferBlock lays them out.
  size_t at = unitsEnd;
  if (!ExpandRuns(data, total, &at, count, kAttributeBytes, &out->attributes) ||
      !ExpandRuns(data, total, &at, count, kFontRecordBytes, &out->fontRecords)) {
    *out = TransferContent{};
    return false;
  }
  out->fontTable.assign(data + fontTableAt, data + fontTableAt + fontBytes);
  return true;
}

}  // namespace texttransfer
