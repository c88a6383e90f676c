#include "bwvda/VdaFigures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "VdaElementContent.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "com/Storage.h"
#include "com/StreamBytes.h"
#include "win/ByteOrder.h"

namespace {

using VdaBytes = std::vector<uint8_t>;

constexpr size_t kVdaCountBytes = 4;
constexpr size_t kVdaEntryHeadBytes = 8;  // record length, mark, three zero bytes
constexpr size_t kVdaEntryMarkOffset = 4;
constexpr size_t kVdaEntryAlignment = 4;
// A record holds at least its plane, flags, kind word and length.
constexpr uint32_t kVdaMinRecordBytes = 6;
constexpr uint16_t kVdaKindMask = 0x1F;
constexpr uint16_t kVdaOwnTextFrameKind = 22;
constexpr uint64_t kVdaTextFrameBytes = 72;
// A kind-22 frame: the u32 at 4 is the length of the record holding its
// text, or of its area in the page set's text block when the place at 26
// names one (bwfdm/FdmStore.h); the record is then its 72-byte head.
constexpr size_t kVdaTextLengthAt = 4;
constexpr size_t kVdaTextPlaceAt = 26;
constexpr uint32_t kVdaTextInRecord = 0xFFFFFFFF;
constexpr uint32_t kVdaNewTextArea = 0xFFFFFFFE;
constexpr int kVdaTextBlock = 2;
constexpr size_t kVdaLongestRecord = 28000;
// The most a frame's text can take: 20,001 characters each with attributes
// and a font of their own, its line records and a font table of every font.
constexpr size_t kVdaLongestText = 4 * 1024 * 1024;
constexpr int kVdaWholeSizeFlag = 1;
constexpr const char16_t* kVdaFigureStream = kVdaStorageFigureStream;
constexpr DWORD kVdaStreamWriteMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kVdaStreamReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// A slot of a read content: where its entries lie and how many there are.
struct VdaSlot {
  size_t at = 0;
  uint32_t bytes = 0;
  uint32_t count = 0;
  // It holds a frame whose text passes a record's limit, or a composite
  // carrying its members' areas.
  bool longText = false;
};

size_t VdaPadded(size_t bytes) {
  return (bytes + kVdaEntryAlignment - 1) / kVdaEntryAlignment * kVdaEntryAlignment;
}

size_t VdaEntrySize(uint32_t length) { return kVdaEntryHeadBytes + VdaPadded(length); }

bool VdaCallAccepted(const char* form, const char* callForm, HFDM store, const FDMPAGESET* pageSet,
                     int parts) {
  return form && std::strcmp(form, callForm) == 0 && store && pageSet &&
         parts == kVdaWholeFigureParts;
}

void VdaPutU32(VdaBytes* out, uint32_t value) {
  const size_t at = out->size();
  out->resize(at + kVdaCountBytes);
  win::PutU32LE(out->data() + at, value);
}

uint16_t VdaKindOf(const uint8_t* record) { return win::ReadU16LE(record + 2) & kVdaKindMask; }

bool VdaNamesTextArea(const uint8_t* record, size_t length) {
  if (length != kVdaTextFrameBytes || VdaKindOf(record) != kVdaOwnTextFrameKind) return false;
  const uint32_t place = win::ReadU32LE(record + kVdaTextPlaceAt);
  return place != kVdaTextInRecord && place != kVdaNewTextArea;
}

constexpr uint16_t kVdaCompositeKind = 11;
constexpr size_t kVdaCompositeLengthAt = 4;
constexpr int kVdaMostMembers = 4096;

// The place fields of a composite's member frames whose areas lie in the
// text block (or travel behind it, FDM_TEXT_HELD), in member order.
std::vector<uint32_t> VdaMemberTextFields(const uint8_t* record, size_t length) {
  if (length < kVdaTextFrameBytes || VdaKindOf(record) != kVdaCompositeKind) return {};
  std::vector<uint32_t> fields(kVdaMostMembers);
  const int count = FdmTextAreaFields(record, static_cast<uint32_t>(length), fields.data(),
                                      static_cast<int>(fields.size()));
  fields.resize(static_cast<size_t>(std::clamp(count, 0, kVdaMostMembers)));
  return fields;
}

// Appends the entry of a composite whose member frames' texts lie in the
// text block: the entry carries the areas behind the composite's record,
// its members marked as holding them (bwfdm/FdmStore.h).
bool VdaPutCompositeWithTexts(const FDMPAGESET& pageSet, const uint8_t* record, size_t length,
                              uint8_t mark, VdaBytes* out) {
  VdaBytes held(record, record + length);
  const uint32_t block = pageSet.blocks[kVdaTextBlock];
  const uint32_t blockBytes = MiscBlockSize(block);
  for (uint32_t field : VdaMemberTextFields(record, length)) {
    const uint8_t* member = record + field - kVdaTextPlaceAt;
    const uint32_t at = win::ReadU32LE(member + kVdaTextPlaceAt);
    const uint32_t area = win::ReadU32LE(member + kVdaTextLengthAt);
    if (area < kVdaTextFrameBytes || area > blockBytes || at > blockBytes - area) return false;
    const size_t end = held.size();
    held.resize(end + area);
    if (MiscBlockRead(block, at, area, held.data() + end) != area) return false;
    win::PutU32LE(held.data() + field, FDM_TEXT_HELD);
  }
  const size_t entry = out->size();
  out->resize(entry + VdaEntrySize(static_cast<uint32_t>(held.size())), 0);
  uint8_t* e = out->data() + entry;
  win::PutU32LE(e, static_cast<uint32_t>(held.size()));
  e[kVdaEntryMarkOffset] = mark;
  std::memcpy(e + kVdaEntryHeadBytes, held.data(), held.size());
  return true;
}

// Whether an entry is a composite whose members' areas follow its record.
bool VdaHoldsMemberTexts(const uint8_t* record, size_t length) {
  return length > kVdaCompositeLengthAt + 2 && VdaKindOf(record) == kVdaCompositeKind &&
         length > win::ReadU16LE(record + kVdaCompositeLengthAt);
}

// Whether such a composite is whole: the store takes its record, each
// member holding an area has one of at least the store's 72 bytes, and
// the areas fill the entry behind the record exactly.
bool VdaMemberTextsMatch(HFDM store, const uint8_t* record, size_t length) {
  const size_t whole = win::ReadU16LE(record + kVdaCompositeLengthAt);
  if (FdmGetRecordSize(store, record, kVdaWholeSizeFlag) != static_cast<int>(whole)) return false;
  uint64_t areas = 0;
  for (uint32_t field : VdaMemberTextFields(record, whole)) {
    const uint8_t* member = record + field - kVdaTextPlaceAt;
    const uint32_t area = win::ReadU32LE(member + kVdaTextLengthAt);
    if (win::ReadU32LE(member + kVdaTextPlaceAt) != FDM_TEXT_HELD || area < kVdaTextFrameBytes) {
      return false;
    }
    areas += area;
  }
  return areas > 0 && whole + areas == length;
}

// Appends the entry of a frame whose text lies in the text block, written
// holding its text: the area goes with its frame, and another page set has
// areas of its own.
bool VdaPutFrameWithText(const FDMPAGESET& pageSet, const uint8_t* head, uint8_t mark,
                         VdaBytes* out) {
  const uint32_t at = win::ReadU32LE(head + kVdaTextPlaceAt);
  const uint32_t length = win::ReadU32LE(head + kVdaTextLengthAt);
  const uint32_t block = pageSet.blocks[kVdaTextBlock];
  const uint32_t blockBytes = MiscBlockSize(block);
  if (length < kVdaTextFrameBytes || length > blockBytes || at > blockBytes - length) return false;
  const size_t entry = out->size();
  out->resize(entry + VdaEntrySize(length), 0);
  uint8_t* e = out->data() + entry;
  win::PutU32LE(e, length);
  e[kVdaEntryMarkOffset] = mark;
  std::memcpy(e + kVdaEntryHeadBytes, head, kVdaTextFrameBytes);
  win::PutU32LE(e + kVdaEntryHeadBytes + kVdaTextPlaceAt, kVdaTextInRecord);
  const uint32_t data = length - static_cast<uint32_t>(kVdaTextFrameBytes);
  return !data || MiscBlockRead(block, at + kVdaTextFrameBytes, data,
                                e + kVdaEntryHeadBytes + kVdaTextFrameBytes) == data;
}

// Gives the frames among the entries from `from` on that name an area of the
// text block their text; a slot without such frames (most) stays as read.
bool VdaTakeTextsIntoRecords(const FDMPAGESET& pageSet, size_t from, VdaBytes* out) {
  size_t first = from;
  while (first < out->size() &&
         !VdaNamesTextArea(out->data() + first + kVdaEntryHeadBytes,
                           win::ReadU32LE(out->data() + first)) &&
         VdaMemberTextFields(out->data() + first + kVdaEntryHeadBytes,
                             win::ReadU32LE(out->data() + first))
             .empty()) {
    first += VdaEntrySize(win::ReadU32LE(out->data() + first));
  }
  if (first >= out->size()) return true;
  const VdaBytes tail(out->begin() + static_cast<ptrdiff_t>(first), out->end());
  out->resize(first);
  for (size_t at = 0; at < tail.size();) {
    const uint32_t length = win::ReadU32LE(tail.data() + at);
    const uint8_t* record = tail.data() + at + kVdaEntryHeadBytes;
    const size_t entry = VdaEntrySize(length);
    if (!VdaMemberTextFields(record, length).empty()) {
      if (!VdaPutCompositeWithTexts(pageSet, record, length, tail[at + kVdaEntryMarkOffset], out)) {
        return false;
      }
    } else if (!VdaNamesTextArea(record, length)) {
      out->insert(out->end(), tail.begin() + static_cast<ptrdiff_t>(at),
                  tail.begin() + static_cast<ptrdiff_t>(at + entry));
    } else if (!VdaPutFrameWithText(pageSet, record, tail[at + kVdaEntryMarkOffset], out)) {
      return false;
    }
    at += entry;
  }
  return true;
}

// Each slot's entries are read from the store in one call straight into
// the content, which keeps the store's entry layout.
bool VdaEncode(HFDM store, const FDMPAGESET& pageSet, VdaBytes* out) {
  int slots = 0;
  if (!FdmGetPageCount(store, &pageSet, &slots, nullptr)) return false;
  // The content is made in room taken once: a page set of a hundred
  // thousand figures is not copied again each time it outgrows its room.
  std::vector<std::pair<uint32_t, int>> sizes(static_cast<size_t>(slots) + 1);
  size_t content = out->size() + kVdaCountBytes;
  for (int slot = 0; slot <= slots; ++slot) {
    auto& [bytes, count] = sizes[static_cast<size_t>(slot)];
    if (!FdmReadPageEntries(store, &pageSet, slot, nullptr, 0, &bytes, &count)) return false;
    content += kVdaCountBytes + bytes;
  }
  out->reserve(content);
  VdaPutU32(out, static_cast<uint32_t>(slots));
  for (int slot = 0; slot <= slots; ++slot) {
    auto [bytes, count] = sizes[static_cast<size_t>(slot)];
    VdaPutU32(out, static_cast<uint32_t>(count));
    const size_t at = out->size();
    out->resize(at + bytes);
    if (!FdmReadPageEntries(store, &pageSet, slot, out->data() + at, bytes, &bytes, &count)) {
      return false;
    }
    out->resize(at + bytes);
    if (!VdaTakeTextsIntoRecords(pageSet, at, out)) return false;
  }
  return true;
}

// Whether a record is a frame holding a text too long for a record.
bool VdaHoldsLongText(const uint8_t* record, size_t length) {
  return length > kVdaLongestRecord && VdaKindOf(record) == kVdaOwnTextFrameKind &&
         win::ReadU32LE(record + kVdaTextPlaceAt) == kVdaTextInRecord;
}

using VdaFrameHead = std::array<uint8_t, kVdaTextFrameBytes>;

// The frame's head asking the store for a new area (where the text of a
// frame too long for a record is kept).
VdaFrameHead VdaAreaHead(const uint8_t* record) {
  VdaFrameHead head{};
  std::memcpy(head.data(), record, head.size());
  win::PutU32LE(head.data() + kVdaTextLengthAt, static_cast<uint32_t>(kVdaTextFrameBytes));
  win::PutU32LE(head.data() + kVdaTextPlaceAt, kVdaNewTextArea);
  return head;
}

// Whether a frame holding a text too long for a record is whole: its own
// length field gives its entry's length, the text stays within what a frame
// can hold, and the store takes its head.
bool VdaLongTextMatches(HFDM store, const uint8_t* record, size_t length) {
  if (win::ReadU32LE(record + kVdaTextLengthAt) != length || length > kVdaLongestText) {
    return false;
  }
  const VdaFrameHead head = VdaAreaHead(record);
  return FdmGetRecordSize(store, head.data(), kVdaWholeSizeFlag) ==
         static_cast<int>(kVdaTextFrameBytes);
}

// Reads the layout in one pass, each entry's frame checked as it is met;
// false unless the bytes match it exactly.
class VdaDecoder {
 public:
  VdaDecoder(std::span<const uint8_t> bytes, HFDM store) : bytes_(bytes), store_(store) {}

  bool Decode(std::vector<VdaSlot>* slots) {
    uint32_t slotCount = 0;
    if (!ReadU32(&slotCount) || slotCount >= Left() / kVdaCountBytes) return false;
    slots->resize(size_t{slotCount} + 1);
    for (VdaSlot& slot : *slots) {
      if (!ReadU32(&slot.count) || slot.count > Left() / kVdaEntryHeadBytes) return false;
      slot.at = at_;
      for (uint32_t i = 0; i < slot.count; ++i) {
        if (!ReadFigure(&slot)) return false;
      }
      slot.bytes = static_cast<uint32_t>(at_ - slot.at);
    }
    return at_ == bytes_.size();
  }

 private:
  size_t Left() const { return bytes_.size() - at_; }
  bool ReadU32(uint32_t* value) {
    if (Left() < kVdaCountBytes) return false;
    *value = win::ReadU32LE(bytes_.data() + at_);
    at_ += kVdaCountBytes;
    return true;
  }
  bool AllZero(size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) {
      if (bytes_[i] != 0) return false;
    }
    return true;
  }
  bool ReadFigure(VdaSlot* slot) {
    if (Left() < kVdaEntryHeadBytes) return false;
    const uint32_t length = win::ReadU32LE(bytes_.data() + at_);
    const uint8_t mark = bytes_[at_ + kVdaEntryMarkOffset];
    if (mark > 1 || !AllZero(at_ + kVdaEntryMarkOffset + 1, at_ + kVdaEntryHeadBytes)) {
      return false;
    }
    at_ += kVdaEntryHeadBytes;
    if (length < kVdaMinRecordBytes || length > Left()) return false;
    const size_t padded = VdaPadded(length);
    if (padded > Left() || !AllZero(at_ + length, at_ + padded)) return false;
    const uint8_t* record = bytes_.data() + at_;
    // The store checks every record it is given against its own fields;
    // only a frame whose text passes a record's limit is stored here piece
    // by piece, so its fields are checked before it is taken apart.
    if (VdaHoldsLongText(record, length)) {
      if (!VdaLongTextMatches(store_, record, length)) return false;
      slot->longText = true;
    } else if (VdaHoldsMemberTexts(record, length)) {
      if (!VdaMemberTextsMatch(store_, record, length)) return false;
      slot->longText = true;
    }
    at_ += padded;
    return true;
  }

  std::span<const uint8_t> bytes_;
  HFDM store_;
  size_t at_ = 0;
};

// Takes the figures appended to each slot off again, from the last.
void VdaTakeBack(HFDM store, const FDMPAGESET& pageSet,
                 const std::vector<std::pair<int, int>>& appended) {
  for (const auto& [slot, before] : appended) {
    const int count = FdmGetFigureCount(store, &pageSet, slot);
    if (!FdmSelectEditPage(store, &pageSet, slot)) continue;
    for (int n = count - 1; n >= before; --n) FdmDeleteFigure(store, n);
  }
}

// Appends a frame holding a text too long for a record to the edit slot:
// the store appends a new area to the text block, the text goes behind its
// 72 bytes and the head then names the area with its length.
bool VdaAppendLongText(HFDM store, const FDMPAGESET& pageSet, int slot, int index,
                       const uint8_t* record, size_t length) {
  VdaFrameHead head = VdaAreaHead(record);
  if (!FdmSelectEditPage(store, &pageSet, slot) || !FdmAppendFigure(store, head.data())) {
    return false;
  }
  const uint32_t block = pageSet.blocks[kVdaTextBlock];
  const auto data = static_cast<uint32_t>(length - kVdaTextFrameBytes);
  uint32_t inserted = 0;
  bool written =
      FdmReadPageFigure(store, &pageSet, slot, index, head.data(), static_cast<int>(head.size()),
                        kVdaWholeFigureParts, nullptr) == static_cast<int>(kVdaTextFrameBytes);
  const uint32_t at = win::ReadU32LE(head.data() + kVdaTextPlaceAt);
  written =
      written && at <= MiscBlockSize(block) && MiscBlockSize(block) - at == kVdaTextFrameBytes;
  if (written) {
    inserted = MiscBlockInsert(block, at + kVdaTextFrameBytes, data, record + kVdaTextFrameBytes);
    written = inserted == data;
  }
  if (written) {
    win::PutU32LE(head.data() + kVdaTextLengthAt, static_cast<uint32_t>(length));
    written = FdmReplaceFigure(store, index, head.data());
  }
  if (!written && inserted) MiscBlockDelete(block, at + kVdaTextFrameBytes, inserted);
  return written;
}

// Appends the entries of a slot holding frames whose text passes a
// record's limit: the runs of entries between them in one call each, each
// such frame by its head with its text put in its area.
bool VdaAppendWithLongTexts(HFDM store, const FDMPAGESET& pageSet, int slot, int index,
                            const uint8_t* entries, uint32_t bytes) {
  size_t run = 0;
  int runCount = 0;
  auto appendRun = [&](size_t end) {
    const bool appended =
        runCount == 0 || FdmAppendPageEntries(store, &pageSet, slot, entries + run,
                                              static_cast<uint32_t>(end - run), runCount);
    index += runCount;
    runCount = 0;
    return appended;
  };
  for (size_t at = 0; at < bytes;) {
    const uint32_t length = win::ReadU32LE(entries + at);
    const uint8_t* record = entries + at + kVdaEntryHeadBytes;
    const size_t next = at + VdaEntrySize(length);
    const bool members = VdaHoldsMemberTexts(record, length);
    if (!members && !VdaHoldsLongText(record, length)) {
      ++runCount;
    } else {
      // A composite carrying its members' areas is stored whole: the store
      // gives each member an area of its own.
      const bool appended =
          appendRun(at) &&
          (members ? FdmSelectEditPage(store, &pageSet, slot) && FdmAppendFigure(store, record)
                   : VdaAppendLongText(store, pageSet, slot, index, record, length));
      if (!appended) return false;
      if (entries[at + kVdaEntryMarkOffset] && !FdmSetFigureMark(store, index, 1)) return false;
      ++index;
      run = next;
    }
    at = next;
  }
  return appendRun(bytes);
}

// Appends the figures slot by slot; a figure the store refuses takes back
// what was appended before it, so that a content is taken whole or not at
// all.
bool VdaApply(HFDM store, const FDMPAGESET& pageSet, std::span<const uint8_t> bytes,
              const std::vector<VdaSlot>& slots) {
  int targetSlots = 0;
  if (!FdmGetPageCount(store, &pageSet, &targetSlots, nullptr)) return false;
  if (slots.size() > static_cast<size_t>(targetSlots) + 1) return false;
  std::vector<std::pair<int, int>> appended;  // slot, its figure count before
  for (size_t i = 0; i < slots.size(); ++i) {
    const VdaSlot& s = slots[i];
    if (s.count == 0) continue;
    const int slot = static_cast<int>(i);
    const int index = FdmGetFigureCount(store, &pageSet, slot);
    if (index >= 0) appended.emplace_back(slot, index);
    const uint8_t* entries = bytes.data() + s.at;
    const bool stored =
        index >= 0 &&
        (s.longText ? VdaAppendWithLongTexts(store, pageSet, slot, index, entries, s.bytes)
                    : FdmAppendPageEntries(store, &pageSet, slot, entries, s.bytes,
                                           static_cast<int>(s.count)) != 0);
    if (!stored) {
      VdaTakeBack(store, pageSet, appended);
      return false;
    }
  }
  return true;
}

int VdaReadInto(std::span<const uint8_t> bytes, HFDM store, const FDMPAGESET& pageSet) {
  std::vector<VdaSlot> slots;
  if (!VdaDecoder(bytes, store).Decode(&slots)) return 0;
  return VdaApply(store, pageSet, bytes, slots) ? 1 : 0;
}

// Releases a stream on every path.
class VdaStream {
 public:
  VdaStream() = default;
  ~VdaStream() {
    if (stream_) stream_->Release();
  }
  VdaStream(const VdaStream&) = delete;
  VdaStream& operator=(const VdaStream&) = delete;
  IStream** Out() { return &stream_; }
  IStream* get() const { return stream_; }
  IStream* operator->() const { return stream_; }

 private:
  IStream* stream_ = nullptr;
};

}  // namespace

int VdaWriteFigures(HVDAELEM element, const char* form, HFDM store, const FDMPAGESET* pageSet,
                    int parts) {
  if (!VdaCallAccepted(form, kVdaElementFigureForm, store, pageSet, parts)) return 0;
  VdaBytes bytes;
  if (!VdaEncode(store, *pageSet, &bytes)) return 0;
  return VdaSetElementContent(element, std::move(bytes)) ? 1 : 0;
}

int VdaReadFigures(HVDAELEM element, const char* form, HFDM store, const FDMPAGESET* pageSet,
                   int parts) {
  if (!VdaCallAccepted(form, kVdaElementFigureForm, store, pageSet, parts)) return 0;
  VdaBytes bytes;
  if (!VdaGetElementContent(element, &bytes)) return 0;
  return VdaReadInto(bytes, store, *pageSet);
}

int VdaWriteFiguresToStorage(IStorage* storage, const char* form, HFDM store,
                             const FDMPAGESET* pageSet, int parts) {
  if (!storage || !VdaCallAccepted(form, kVdaStorageFigureForm, store, pageSet, parts)) return 0;
  VdaBytes bytes;
  if (!VdaEncode(store, *pageSet, &bytes)) return 0;
  VdaStream stream;
  if (FAILED(storage->CreateStream(kVdaFigureStream, kVdaStreamWriteMode, 0, 0, stream.Out()))) {
    return 0;
  }
  // The stream takes the content's memory rather than a copy of it.
  return SUCCEEDED(BwWriteStreamBytes(stream.get(), &bytes)) ? 1 : 0;
}

int VdaReadFiguresFromStorage(IStorage* storage, const char* form, HFDM store,
                              const FDMPAGESET* pageSet, int parts) {
  if (!storage || !VdaCallAccepted(form, kVdaStorageFigureForm, store, pageSet, parts)) return 0;
  VdaStream stream;
  if (FAILED(storage->OpenStream(kVdaFigureStream, nullptr, kVdaStreamReadMode, 0, stream.Out()))) {
    return 0;
  }
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.HighPart != 0 ||
      stat.cbSize.LowPart == 0) {
    return 0;  // an empty stream cannot hold even the slot count
  }
  // Room the stream is read into whole, not cleared first.
  const auto bytes = std::make_unique_for_overwrite<uint8_t[]>(stat.cbSize.LowPart);
  ULONG read = 0;
  if (FAILED(stream->Read(bytes.get(), stat.cbSize.LowPart, &read)) ||
      read != stat.cbSize.LowPart) {
    return 0;
  }
  return VdaReadInto({bytes.get(), stat.cbSize.LowPart}, store, *pageSet);
}
