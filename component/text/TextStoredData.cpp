// The stored text data of text frames: reading a frame's data area (full or
// simple form) into the editor's four blocks, writing the blocks back as a
// new figure, and the record operations of the open frame.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwtex/TexAttributes.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameArea.h"
#include "text/TextFrameEditor.h"
#include "view/errors/LibraryErrors.h"

using namespace textstore;

namespace {

// The record's words after +48 are read in two ways. In the full form +50 and +52 are the
// character spacing and size and +60 is the font count. In the simple form the 20-byte attribute
// record lies at +50, so its size (50 + 6) falls at +56, its spacing (50 + 8) at +58, and the word
// at +60 belongs to it too. Code must know the form before it reads these offsets. Loading turns a
// simple record into a full one, so the editor works on one layout, and storing turns it back.
constexpr int kLengthAt = 4;
constexpr int kRectAt = 8;
constexpr int kRectBytes = 16;
constexpr int kPlaceAt = 26;
constexpr int kDataAtField = 30;
constexpr int kLineCountAt = 32;
constexpr int kCharCountAt = 34;
constexpr int kFlagsAt = 36;
constexpr int kJapaneseFontAt = 40;
constexpr int kSecondFontAt = 42;
constexpr int kAlphabetFontAt = 44;
constexpr int kCharSpacingAt = 50;
constexpr int kCharSizeAt = 52;
constexpr int kColumnCountAt = 54;
constexpr int kSimpleSizeAt = 56;
constexpr int kSimpleSpacingAt = 58;
constexpr int kFontCountAt = 60;
constexpr int kSharedAttributesAt = 50;
// This value in the place field at +26 means the text follows the record itself; other values are
// an offset in the page set's text block.
constexpr uint32_t kInRecord = 0xFFFFFFFF;
// Set in the line count word at +32, this bit marks the simple form, so that word is a plain count
// only when the bit is clear.
constexpr uint16_t kSimpleFormBit = 0x8000;
constexpr uint16_t kNameBit = 0x8000;
constexpr int kDataAt = 72;
constexpr int kTextBlock = 2;
constexpr int kKindOwnText = 22;
constexpr int kKindWordAt = 2;
constexpr uint16_t kKindMask = 0x001F;
constexpr int kAttrItemBytes = 2 + kAttributeBytes;
constexpr int kFontItemBytes = 2 + kFontRecordBytes;
constexpr uint32_t kExpandBatch = 1000;
constexpr int kSimpleChunkUnits = 74;
constexpr int kSimpleWriteGroup = 300;
// Font ids from this value up are negative as signed words; the font count on storing doesn't mark
// them as used.
constexpr uint16_t kFontIdLimit = 0x8000;
// Flag bits the two forms share; the simple form carries bit 14 too, the
// full form takes bits 3, 5, 6 and 7 set when read from a simple one.
constexpr uint16_t kSharedFlagBits = 0x0007 | 0x0300 | 0x0C00 | 0x3000 | 0x8000;
constexpr uint16_t kSimpleOnlyFlagBits = 0x4000;
// Together these are 0x00E8. A simple record with flags 0xC001 becomes 0x8001 | 0x00E8 = 0x80E9 in
// the full form.
constexpr uint16_t kFullFromSimpleBits = 0x0008 | 0x0020 | 0x0040 | 0x0080;
constexpr int kDefaultSimpleSizeTenths = 250;
constexpr uint16_t kDefaultSimpleSpacing = 0x0064;

// Reads the bytes of a data area front to back, never past its end.
class AreaReader {
 public:
  AreaReader(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}
  // Returns a pointer into the area, valid only while the area lives. The test of at_ comes first
  // because size_ - at_ would wrap if at_ lay past the end. A refused call returns null and leaves
  // the position where it was.
  const uint8_t* Take(size_t n) {
    if (at_ > size_ || n > size_ - at_) return nullptr;
    const uint8_t* p = data_ + at_;
    at_ += n;
    return p;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_;
};

void Append(std::vector<uint8_t>* out, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + n);
}

// Appends run-length items of a group of elements: {u16 run, element}.
void AppendRuns(std::vector<uint8_t>* out, const uint8_t* elements, int count, int size) {
  // Elements A, A, B give the items {2, A} and {1, B}. A run is stored in 16 bits, so count must
  // not pass 65535; the callers pass one group at a time.
  for (int i = 0; i < count;) {
    int run = 1;
    while (i + run < count &&
           std::memcmp(elements + i * size, elements + (i + run) * size, size) == 0) {
      ++run;
    }
    uint8_t length[2];
    shared::PutU16LE(length, static_cast<uint16_t>(run));
    Append(out, length, 2);
    Append(out, elements + i * size, size);
    i += run;
  }
}

// The data area of a frame: the record itself (size bytes) when its text
// lies in it, else the bytes at +26 in the page set's text block. False when
// the area cannot be read whole.
bool ReadDataArea(const uint8_t* record, size_t size, const FDMPAGESET* pageSet,
                  std::vector<uint8_t>* area) {
  area->clear();
  // The area is already empty here, so a caller that sees false never finds bytes of an earlier
  // frame in it.
  if (size < kDataAt) return false;
  const uint32_t place = shared::ReadU32LE(record + kPlaceAt);
  const uint32_t length = shared::ReadU32LE(record + kLengthAt);
  if (place == kInRecord) {
    // The length counts from the start of the record, head included, so it may equal the record's
    // size but not pass it.
    if (length > size) return false;
    area->assign(record, record + length);
    return true;
  }
  const MISCBLOCK block = pageSet ? pageSet->blocks[kTextBlock] : 0;
  const uint32_t blockSize = block ? MiscBlockSize(block) : 0;
  // The place is compared with blockSize - length because place + length could wrap in 32 bits.
  // With a block of 1000 bytes and a length of 300, place 700 is taken and 701 refused. Without a
  // page set the block size counts as 0.
  if (length > blockSize || place > blockSize - length) return false;
  area->resize(length);
  // A length of 0 succeeds with an empty area, so callers test the area's size before they read
  // from it.
  return length == 0 || MiscBlockRead(block, place, length, area->data()) == length;
}

}  // namespace

// ---- Record operations ----

HFDM CTextFrameEditor::RecordStore() const {
  return document_ ? document_->FigureStore() : nullptr;
}

const FDMPAGESET* CTextFrameEditor::RecordPageSet() const {
  return document_ ? reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet()) : nullptr;
}

// The record must be complete, with its length and place fields set, since only its address is
// passed on. A failed page selection skips the insertion. Either failure gives 0, which
// StoreFrameText turns into -1 while the text is still in the blocks.
int CTextFrameEditor::InsertFrameRecord(int index, const std::vector<uint8_t>& record) {
  HFDM store = RecordStore();
  // A text too long for a record goes into the page set's text block.
  if (!FdmSelectEditPage(store, RecordPageSet(), recordPage_) ||
      !textarea::InsertFigureKeepingText(store, RecordPageSet(), recordPage_, index,
                                         record.data())) {
    // The error is recorded for the caller; the write reports -1.
    const LibraryErrorOutcome outcome = MapFigureStoreError(FdmGetLastError(store));
    RaiseDocumentError(static_cast<int32_t>(outcome.code));
    return 0;
  }
  return 1;
}

// Writes changes to the frame's head without storing the text again. It works on the bytes that
// ReadFrameRecord kept in storedFrame_, so that call must come first; with nothing read it returns
// 0.
int CTextFrameEditor::ReplaceFrameRecord(int index) {
  if (storedFrame_.size() < kRecordBytes) return 0;
  // The stored frame keeps its text data; its head takes the working
  // record's rectangle, flags and +38.
  uint16_t flags = shared::ReadU16LE(record_.data() + kFlagsAt);
  // The working record is in the full form even for a simple frame. The mask, 0xFF07, takes out
  // bits 3, 5, 6 and 7, which loading added: 0x80E9 goes back to 0x8001.
  if (simpleRecord_) flags &= kSharedFlagBits | kSimpleOnlyFlagBits;
  std::memcpy(storedFrame_.data() + kRectAt, record_.data() + kRectAt, kRectBytes);
  shared::PutU16LE(storedFrame_.data() + kFlagsAt, flags);
  std::memcpy(storedFrame_.data() + 38, record_.data() + 38, 2);
  HFDM store = RecordStore();
  if (!FdmSelectEditPage(store, RecordPageSet(), recordPage_) ||
      !FdmReplaceFigure(store, index, storedFrame_.data())) {
    RaiseFigureStoreError(store);
  }
  return 1;
}

int CTextFrameEditor::ReadFrameRecord(int index) {
  HFDM store = RecordStore();
  const FDMPAGESET* pageSet = RecordPageSet();
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store, pageSet, recordPage_, index, &kind, &size)) {
    RaiseFigureStoreError(store);
  }
  // Returns 0 for a figure of another kind or one too short for the head, leaving storedFrame_ and
  // record_ as they were.
  if (kind != kKindOwnText || size < kRecordBytes) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!FdmSelectPage(store, pageSet, recordPage_) ||
      FdmReadFigure(store, index, bytes.data(), size, FDM_PART_WHOLE) <= 0) {
    RaiseFigureStoreError(store);
  }
  // The members change only after the whole figure has been read. For a simple frame record_ now
  // holds the simple layout, until LoadFrameText converts it.
  storedFrame_ = std::move(bytes);
  std::memcpy(record_.data(), storedFrame_.data(), kRecordBytes);
  return 1;
}

int CTextFrameEditor::DeleteFrameRecord(int index) {
  HFDM store = RecordStore();
  if (!FdmSelectEditPage(store, RecordPageSet(), recordPage_) || !FdmDeleteFigure(store, index)) {
    RaiseFigureStoreError(store);
  }
  return 1;
}

// ---- Reading ----

void CTextFrameEditor::EmptyTextBlocks() {
  // The blocks are emptied but their handles stay in use for the next load.
  for (MISCBLOCK b : {charBlock_, attrBlock_, fontRecBlock_, fontTableBlock_}) MiscBlockClear(b);
  // The count in the working record must match the emptied font table. This changes record_, so
  // callers copy the record out before calling here, or fill it afterwards.
  shared::PutU16LE(record_.data() + kFontCountAt, 0);
  lines_.fill({});
  EmptyWindows();
  cachedFontId_ = -1000;
  advances_.clear();
}

// The result is built in a local array and copied at the end, so both pointers may name the same
// record. Bytes not set below are 0.
void CTextFrameEditor::SimpleToFullRecord(const uint8_t* simple, uint8_t* full) {
  std::array<uint8_t, kRecordBytes> out{};
  std::memcpy(out.data(), simple, 24);           // head, length, rectangle
  std::memcpy(out.data() + 24, simple + 24, 6);  // +24 and the data offset
  std::memcpy(out.data() + kCharCountAt, simple + kCharCountAt, 2);
  std::memcpy(out.data() + 38, simple + 38, 12);  // +38 to +48
  shared::PutU16LE(out.data() + kDataAtField, kDataAt);
  // The simple form stores no line records, and its own word at +32 carries the form bit, so a
  // fixed count takes its place.
  shared::PutU16LE(out.data() + kLineCountAt, 2);
  const uint16_t flags = shared::ReadU16LE(simple + kFlagsAt);
  shared::PutU16LE(out.data() + kFlagsAt,
                   static_cast<uint16_t>((flags & kSharedFlagBits) | kFullFromSimpleBits));
  // Spacing and size move from the attribute record at +58 and +56 to the full form's +50 and +52.
  // This must read from the simple record, since +56 and +58 get other values below. The mask
  // keeps the low 13 bits: 0x60FA becomes 0x00FA.
  shared::PutU16LE(out.data() + kCharSpacingAt, shared::ReadU16LE(simple + kSimpleSpacingAt));
  shared::PutU16LE(out.data() + kCharSizeAt,
                   shared::ReadU16LE(simple + kSimpleSizeAt) & kAttrSizeMask);
  shared::PutU16LE(out.data() + kColumnCountAt, 1);
  shared::PutU16LE(out.data() + kSimpleSizeAt,
                   static_cast<uint16_t>(TenthPointToInternal(kDefaultSimpleSizeTenths)));
  shared::PutU16LE(out.data() + kSimpleSpacingAt, kDefaultSimpleSpacing);
  // The simple form has two font entries, one for each default font, and no count of its own.
  shared::PutU16LE(out.data() + kFontCountAt, 2);
  std::memcpy(full, out.data(), kRecordBytes);
}

// Uses the figure bytes kept by ReadFrameRecord. An area that can't be read leaves the blocks
// empty and returns -1, so no text of an earlier frame remains.
int CTextFrameEditor::LoadFrameText() {
  std::vector<uint8_t> area;
  if (storedFrame_.size() < kRecordBytes ||
      !ReadDataArea(storedFrame_.data(), storedFrame_.size(), RecordPageSet(), &area)) {
    EmptyTextBlocks();
    return -1;
  }
  return LoadFrameTextFrom(storedFrame_.data(), area.data(), area.size());
}

// The name is the last kNameBytes of the area in both forms, so it is found from the end without
// walking through the text. On 0 the output is untouched.
int CTextFrameEditor::ReadStoredFrameName(const uint8_t* record, size_t size,
                                          const FDMPAGESET* pageSet, uint8_t* out) {
  std::vector<uint8_t> area;
  if (size < kRecordBytes || !(shared::ReadU16LE(record + kFlagsAt) & kNameBit) ||
      !ReadDataArea(record, size, pageSet, &area) || area.size() < kDataAt + kNameBytes) {
    return 0;
  }
  std::memcpy(out, area.data() + area.size() - kNameBytes, kNameBytes);
  return 1;
}

// Looks up one font in a stored frame without loading it into the editor; the blocks and the
// working record are not touched. The first entry with the id wins, and 0 means none was found.
int CTextFrameEditor::ReadStoredFontDescription(const uint8_t* record, size_t size,
                                                const FDMPAGESET* pageSet, int id, uint8_t* out) {
  std::vector<uint8_t> area;
  if (size < kRecordBytes ||
      (shared::ReadU16LE(record + kKindWordAt) & kKindMask) != kKindOwnText ||
      !ReadDataArea(record, size, pageSet, &area)) {
    return 0;
  }
  // The font table ends where the name begins, or with the area.
  const bool simple = shared::ReadU16LE(record + kLineCountAt) & kSimpleFormBit;
  // A simple record has attribute bytes at +60, so its count is fixed at 2 and not read.
  const size_t entries = simple ? 2 : shared::ReadU16LE(record + kFontCountAt);
  const size_t name = (shared::ReadU16LE(record + kFlagsAt) & kNameBit) ? kNameBytes : 0;
  const size_t bytes = entries * kFontEntryBytes;
  // The first test keeps the subtraction in the second from wrapping. Three entries take 510
  // bytes, so an area with a name needs 72 + 510 bytes and the name's own.
  if (area.size() < kDataAt + name || area.size() - name - kDataAt < bytes) return 0;
  const size_t end = area.size() - name;
  // The table is found by counting back from its end, because the runs ahead of it in the full
  // form have no fixed length.
  for (size_t at = end - bytes; at < end; at += kFontEntryBytes) {
    if (shared::ReadI16LE(area.data() + at) != id) continue;
    std::memcpy(out, area.data() + at + 2, kFontDescriptionBytes);
    return 1;
  }
  return 0;
}

// The record must not be record_ itself: EmptyTextBlocks clears the font count there before it is
// read here. Returns 0 when loaded. On failure it returns -1 with empty blocks and a character
// count of 1.
int CTextFrameEditor::LoadFrameTextFrom(const uint8_t* record, const uint8_t* area, size_t size) {
  EmptyTextBlocks();
  simpleForm_ = simpleRecord_ = false;
  frameName_.fill(0);
  auto fail = [this] {
    EmptyTextBlocks();
    SetCharCount(1);
    return -1;
  };
  if ((shared::ReadU16LE(record + kKindWordAt) & kKindMask) != kKindOwnText) return fail();
  const bool simple = shared::ReadU16LE(record + kLineCountAt) & kSimpleFormBit;
  const bool named = shared::ReadU16LE(record + kFlagsAt) & kNameBit;
  // Read as a signed word, so counts from 0x8000 up are negative and refused with 0.
  const int n = shared::ReadI16LE(record + kCharCountAt);
  if (n < 1 || n > kMaxTextUnits) return fail();
  // Two ending positions follow the n characters, and each of the per-position blocks has records
  // for them as well.
  const auto positions = static_cast<uint32_t>(n + 2);
  if (simple) {
    const size_t fixed = kDataAt + kSimpleFontBytes + (named ? kNameBytes : 0);
    // The simple form has no variable parts but the text, so the size must match exactly. With n =
    // 10 there are 12 positions, and the text takes 24 bytes between the head and the fonts.
    // Testing size < fixed first keeps the subtraction from wrapping.
    if (size < fixed || (size - fixed) != positions * 2) return fail();
    // The unconverted record is kept as the base for writing the frame back, so that fields the
    // editor doesn't change survive.
    std::memcpy(simpleRecordBuffer_.data(), record, kRecordBytes);
    SimpleToFullRecord(record, record_.data());
    // Here the text comes directly after the head and the fonts follow it, so the reader starts
    // past the text.
    AreaReader reader(area, size, kDataAt + positions * 2);
    const uint8_t* fonts = reader.Take(kSimpleFontBytes);
    if (!fonts ||
        MiscBlockInsert(fontTableBlock_, 0, kSimpleFontBytes, fonts) != kSimpleFontBytes) {
      return fail();
    }
    // This variable has the name of the shared namespace. A name before :: is looked up among
    // namespaces and types only, so the shared:: calls below still reach the functions.
    const uint8_t* shared = record + kSharedAttributesAt;
    uint8_t ending[kAttributeBytes] = {};
    // The ending positions have only a size set. It comes from the converted record, so
    // SimpleToFullRecord must have run.
    shared::PutU16LE(ending + kAttrSizeAt,
                     shared::ReadU16LE(record_.data() + kCharSizeAt) & kAttrSizeMask);
    // One attribute record serves the whole text, so the per-position records are made here in
    // chunks: 150 positions go in as 74, 74 and 2.
    for (uint32_t at = 0; at < positions; at += kSimpleChunkUnits) {
      const uint32_t count = std::min<uint32_t>(kSimpleChunkUnits, positions - at);
      std::vector<uint8_t> attrs;
      std::vector<uint8_t> fontRecords;
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t p = at + i;
        const char16_t unit = shared::ReadU16LE(area + kDataAt + 2 * p);
        const bool end = p >= static_cast<uint32_t>(n);
        const bool start = p == 0;
        Append(&attrs, end ? ending : shared, kAttributeBytes);
        uint8_t fontRecord[kFontRecordBytes] = {};
        // The first position and the two endings take the Japanese font whatever their unit is;
        // the others get the font of their character class. The companion id stays 0.
        const int font = end || start ? JapaneseFont() : DefaultFontForClass(unit);
        shared::PutI16LE(fontRecord, static_cast<int16_t>(font));
        Append(&fontRecords, fontRecord, kFontRecordBytes);
      }
      // The attribute and font blocks count in whole records, the character block in bytes, hence
      // the doubled position and count.
      if (MiscBlockInsert(attrBlock_, at, count, attrs.data()) != count ||
          MiscBlockInsert(fontRecBlock_, at, count, fontRecords.data()) != count ||
          MiscBlockInsert(charBlock_, at * 2, count * 2, area + kDataAt + 2 * at) != count * 2) {
        blockFailed_ = true;
        return fail();
      }
    }
    std::memcpy(sharedAttributes_.data(), shared, kAttributeBytes);
    // The spacing is cleared in the kept copy because the working record holds it at +50;
    // StoreFrameText puts it back from there.
    sharedAttributes_[kAttrSpacingAt] = sharedAttributes_[kAttrSpacingAt + 1] = 0;
    shared::PutI16LE(currentFont_.data(), static_cast<int16_t>(JapaneseFont()));
    if (named) {
      const uint8_t* name = reader.Take(kNameBytes);
      if (!name) return fail();
      std::memcpy(frameName_.data(), name, kNameBytes);
    }
    // Set only when everything has been loaded, so a failure on the way leaves both flags false.
    simpleForm_ = simpleRecord_ = true;
    EmptyWindows();
    return 0;
  }

  std::memcpy(record_.data(), record, kRecordBytes);
  // The stored count leaves out two further slots, so a count of 3 has 5 line records. Both the
  // count and the two extra slots must fit the line table.
  const int lineCount = shared::ReadI16LE(record + kLineCountAt);
  // A data offset below 72 would make the line records overlap the head, so it is refused.
  const size_t dataAt = shared::ReadU16LE(record + kDataAtField);
  if (lineCount < 0 || lineCount + 2 > textlayout::kLineTableSize || dataAt < kDataAt) {
    return fail();
  }
  AreaReader reader(area, size, dataAt);
  const uint8_t* lineBytes =
      reader.Take(static_cast<size_t>(lineCount + 2) * textlayout::kLineRecordBytes);
  if (!lineBytes) return fail();
  for (int i = 0; i < lineCount + 2; ++i) {
    lines_[i] = textlayout::ReadLineRecord(lineBytes + i * textlayout::kLineRecordBytes);
  }
  // Run-length items, expanded in batches so that a long run needs no
  // more room than a batch.
  auto expand = [&](MISCBLOCK block, int elementBytes) {
    // Each item is taken from the shared reader, so the attributes must be expanded before the
    // font records that follow them.
    uint32_t left = positions;
    uint32_t at = 0;
    std::vector<uint8_t> batch;
    while (left > 0) {
      const uint8_t* item = reader.Take(2 + elementBytes);
      if (!item) return false;
      const uint32_t run = shared::ReadU16LE(item);
      // The runs must add up to exactly the number of positions; one that passes the rest fails
      // the load. A run of 0 adds nothing, and the loop still ends because each item uses up bytes
      // of the area.
      if (run > left) return false;
      // A run of 2500 goes in as 1000, 1000 and 500.
      for (uint32_t done = 0; done < run;) {
        const uint32_t count = std::min(kExpandBatch, run - done);
        batch.clear();
        for (uint32_t i = 0; i < count; ++i) Append(&batch, item + 2, elementBytes);
        if (MiscBlockInsert(block, at, count, batch.data()) != count) {
          blockFailed_ = true;
          return false;
        }
        at += count;
        done += count;
      }
      left -= run;
    }
    return true;
  };
  if (!expand(attrBlock_, kAttributeBytes) || !expand(fontRecBlock_, kFontRecordBytes)) {
    return fail();
  }
  const uint8_t* chars = reader.Take(positions * 2);
  const uint32_t fontBytes = shared::ReadU16LE(record + kFontCountAt) * kFontEntryBytes;
  const uint8_t* fonts = chars ? reader.Take(fontBytes) : nullptr;
  // Character and font table blocks are filled by byte count. A table of 0 entries is allowed and
  // its insertion skipped.
  if (!chars || !fonts || MiscBlockInsert(charBlock_, 0, positions * 2, chars) != positions * 2 ||
      (fontBytes && MiscBlockInsert(fontTableBlock_, 0, fontBytes, fonts) != fontBytes)) {
    return fail();
  }
  if (named) {
    const uint8_t* name = reader.Take(kNameBytes);
    if (!name) return fail();
    std::memcpy(frameName_.data(), name, kNameBytes);
  }
  EmptyWindows();
  return 0;
}

// ---- Writing ----

int CTextFrameEditor::StoreFrameText(int index) {
  simpleRecord_ = false;
  const uint32_t positions = static_cast<uint32_t>(CharCount() + 2);
  std::vector<uint8_t> chars(positions * 2);
  if (MiscBlockRead(charBlock_, 0, chars.size(), chars.data()) != chars.size()) return -1;
  const bool named = shared::ReadU16LE(record_.data() + kFlagsAt) & kNameBit;
  // Room for the head is left at the front and filled last, when the total length is known.
  std::vector<uint8_t> out(kDataAt, 0);

  if (simpleForm_) {
    simpleRecord_ = true;
    // Starting from the record kept at loading preserves the bytes not set below, the form bit
    // among them.
    std::array<uint8_t, kRecordBytes> s = simpleRecordBuffer_;
    const uint8_t* f = record_.data();
    std::memcpy(s.data(), f, 4);
    std::memcpy(s.data() + 8, f + 8, 18);  // rectangle and +24
    std::memcpy(s.data() + kCharCountAt, f + kCharCountAt, 2);
    std::memcpy(s.data() + 38, f + 38, 2);
    std::memcpy(s.data() + kAlphabetFontAt, f + kAlphabetFontAt, 6);
    // The simple form has the Japanese font's id at both +40 and +42, and the working record is
    // brought in line with that.
    shared::PutU16LE(record_.data() + kSecondFontAt, shared::ReadU16LE(f + kJapaneseFontAt));
    std::memcpy(s.data() + kJapaneseFontAt, f + kJapaneseFontAt, 2);
    std::memcpy(s.data() + kSecondFontAt, f + kJapaneseFontAt, 2);
    shared::PutU32LE(s.data() + kPlaceAt, kInRecord);
    shared::PutU16LE(s.data() + kDataAtField, kDataAt);
    // The word becomes the start of line slot 2 less one, with the form bit: a start of 21 gives
    // 20 | 0x8000 = 0x8014. With no such start the kept word stays.
    if (lines_[2].start > 0) {
      shared::PutU16LE(s.data() + kLineCountAt,
                       static_cast<uint16_t>((lines_[2].start - 1) | kSimpleFormBit));
    }
    shared::PutU16LE(s.data() + kFlagsAt,
                     shared::ReadU16LE(f + kFlagsAt) & (kSharedFlagBits | kSimpleOnlyFlagBits));
    // This must come before the size and spacing are written, since +56 and +58 lie inside these
    // 20 bytes.
    std::memcpy(s.data() + kSharedAttributesAt, sharedAttributes_.data(), kAttributeBytes);
    const uint16_t size = shared::ReadU16LE(s.data() + kSimpleSizeAt);
    // Only the low 13 bits are replaced: 0x60FA with a new size of 0x012C becomes 0x612C.
    shared::PutU16LE(s.data() + kSimpleSizeAt,
                     static_cast<uint16_t>((size & ~kAttrSizeMask) |
                                           (shared::ReadU16LE(f + kCharSizeAt) & kAttrSizeMask)));
    shared::PutU16LE(s.data() + kSimpleSpacingAt, shared::ReadU16LE(f + kCharSpacingAt));
    Append(&out, chars.data(), chars.size());
    // The entries go in even when both ids are equal, because the loader expects a fixed size. Ten
    // characters without a name give 72 + 24 + 340 = 436 bytes.
    for (int id : {JapaneseFont(), AlphabetFont()}) {
      uint8_t entry[kFontEntryBytes];
      shared::PutI16LE(entry, static_cast<int16_t>(id));
      FontDescriptionOf(id, entry + 2);
      Append(&out, entry, kFontEntryBytes);
    }
    if (named) Append(&out, frameName_.data(), kNameBytes);
    shared::PutU32LE(s.data() + kLengthAt, static_cast<uint32_t>(out.size()));
    std::memcpy(out.data(), s.data(), kRecordBytes);
    simpleRecordBuffer_ = s;
    if (!InsertFrameRecord(index, out)) return -1;
    simpleForm_ = simpleRecord_ = false;
    EmptyTextBlocks();
    return 0;
  }

  // The clamp keeps to the limit that loading checks, leaving room for the two extra slots. The
  // parts then follow in the order the loader takes them: lines, attribute runs, font runs,
  // characters, font table, name.
  const int lineCount = std::clamp(LineCount(), 0, textlayout::kLineTableSize - 2);
  shared::PutI16LE(record_.data() + kLineCountAt, static_cast<int16_t>(lineCount));
  for (int i = 0; i < lineCount + 2; ++i) {
    uint8_t bytes[textlayout::kLineRecordBytes];
    textlayout::WriteLineRecord(lines_[i], bytes);
    Append(&out, bytes, sizeof bytes);
  }
  // Runs are formed within groups of at most 200 positions.
  std::vector<uint8_t> group(kStoredRunLimit * kAttributeBytes);
  // A run never crosses a group, so 450 equal positions give items of 200, 200 and 50. The loader
  // needs no knowledge of the groups.
  for (uint32_t at = 0; at < positions; at += kStoredRunLimit) {
    const uint32_t count = std::min<uint32_t>(kStoredRunLimit, positions - at);
    if (MiscBlockRead(attrBlock_, at, count, group.data()) != count) return -1;
    AppendRuns(&out, group.data(), static_cast<int>(count), kAttributeBytes);
  }
  // The fonts no character uses are dropped; the two default fonts stay.
  int largest = std::max(JapaneseFont(), AlphabetFont());
  const uint32_t tableBytes = MiscBlockSize(fontTableBlock_);
  if (tableBytes >= kFontEntryBytes) {
    uint8_t idBytes[2];
    MiscBlockRead(fontTableBlock_, tableBytes - kFontEntryBytes, 2, idBytes);
    // Only the last entry's id is read, which relies on the table being in rising order of id.
    largest = std::max<int>(largest, shared::ReadU16LE(idBytes));
  }
  // One mark for each id from 0 to the largest, with at least one element even if the ids are
  // negative.
  std::vector<uint8_t> used(static_cast<size_t>(std::max(largest, 0)) + 1, 0);
  for (int id : {JapaneseFont(), AlphabetFont()}) {
    if (id >= 0 && id < static_cast<int>(used.size())) used[id] = 1;
  }
  // Marks the fonts in use and writes their runs in one pass. The buffer was sized for 20-byte
  // attributes, so the 4-byte font records fit.
  for (uint32_t at = 0; at < positions; at += kStoredRunLimit) {
    const uint32_t count = std::min<uint32_t>(kStoredRunLimit, positions - at);
    if (MiscBlockRead(fontRecBlock_, at, count, group.data()) != count) return -1;
    for (uint32_t i = 0; i < count; ++i) {
      const uint16_t id = shared::ReadU16LE(group.data() + i * kFontRecordBytes);
      if (id < kFontIdLimit && id < used.size()) used[id] = 1;
    }
    AppendRuns(&out, group.data(), static_cast<int>(count), kFontRecordBytes);
  }
  // Must run after all font records are counted and before the table is read, so the stored table
  // has only the marked fonts. The table in the block stays reduced if the insertion then fails.
  RemoveUnusedFonts(used.data(), static_cast<int>(used.size()));
  Append(&out, chars.data(), chars.size());
  std::vector<uint8_t> table(MiscBlockSize(fontTableBlock_));
  if (!table.empty() &&
      MiscBlockRead(fontTableBlock_, 0, table.size(), table.data()) != table.size()) {
    return -1;
  }
  Append(&out, table.data(), table.size());
  if (named) Append(&out, frameName_.data(), kNameBytes);
  shared::PutU32LE(record_.data() + kPlaceAt, kInRecord);
  shared::PutU16LE(record_.data() + kDataAtField, kDataAt);
  shared::PutU32LE(record_.data() + kLengthAt, static_cast<uint32_t>(out.size()));
  // The head is copied after its place, offset and length are set, and before EmptyTextBlocks
  // clears the font count in record_.
  std::memcpy(out.data(), record_.data(), kRecordBytes);
  if (!InsertFrameRecord(index, out)) return -1;
  EmptyTextBlocks();
  return 0;
}

std::u16string CTextFrameEditor::FrameNameText() const {
  std::u16string name;
  // A name that fills the whole field has no ending zero, so the loop is bounded by the field as
  // well.
  for (int i = 0; i < kNameBytes / 2; ++i) {
    const char16_t c = shared::ReadU16LE(frameName_.data() + 2 * i);
    if (!c) break;
    name.push_back(c);
  }
  return name;
}

// A name longer than the field is cut to kNameBytes / 2 units. The flag bit follows the name, as
// it decides whether storing appends the name field and whether loading looks for one; an empty
// name clears it.
void CTextFrameEditor::SetFrameNameText(std::u16string_view name) {
  frameName_.fill(0);
  const size_t units = std::min<size_t>(name.size(), kNameBytes / 2);
  for (size_t i = 0; i < units; ++i) shared::PutU16LE(frameName_.data() + 2 * i, name[i]);
  uint16_t flags = shared::ReadU16LE(record_.data() + kFlagsAt);
  flags = name.empty() ? flags & ~kNameBit : flags | kNameBit;
  shared::PutU16LE(record_.data() + kFlagsAt, flags);
}
