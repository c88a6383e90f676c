#include "bwvda/VdaFigures.h"

#include <cstring>
#include <utility>
#include <vector>

#include "VdaElementContent.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "com/Storage.h"
#include "win/ByteOrder.h"

namespace {

using VdaBytes = std::vector<uint8_t>;

constexpr size_t kVdaCountBytes = 4;
constexpr size_t kVdaEntryHeadBytes = 8;  // record length, mark, three zero bytes
constexpr size_t kVdaEntryMarkOffset = 4;
constexpr size_t kVdaEntryAlignment = 4;
constexpr uint32_t kVdaMinRecordBytes = 6;
// Every kind's own size field lies within the first 30 bytes of its record
// (a kind-22 frame's place at 26 tells which length its u32 at 4 is).
constexpr size_t kVdaSizeFieldsBytes = 30;
// The kinds whose size field is not the u16 at 4, and where they keep it.
constexpr uint16_t kVdaKindMask = 0x1F;
constexpr uint16_t kVdaReferenceKind = 12;
constexpr uint16_t kVdaTextFrameKind = 20;
constexpr uint16_t kVdaLargeImageKind = 21;
constexpr uint16_t kVdaOwnTextFrameKind = 22;
constexpr uint64_t kVdaReferenceBytes = 42;
constexpr uint64_t kVdaTextFrameBytes = 72;
constexpr size_t kVdaLargeImageSizeAt = 22;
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

struct VdaFigure {
  VdaBytes record;
  uint8_t mark;
};
// The figures of slots 0, 1, 2, ... in order.
using VdaSlots = std::vector<std::vector<VdaFigure>>;

size_t VdaPadded(size_t bytes) {
  return (bytes + kVdaEntryAlignment - 1) / kVdaEntryAlignment * kVdaEntryAlignment;
}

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

bool VdaNamesTextArea(const VdaBytes& record) {
  if (record.size() != kVdaTextFrameBytes ||
      (win::ReadU16LE(record.data() + 2) & kVdaKindMask) != kVdaOwnTextFrameKind) {
    return false;
  }
  const uint32_t place = win::ReadU32LE(record.data() + kVdaTextPlaceAt);
  return place != kVdaTextInRecord && place != kVdaNewTextArea;
}

// A frame whose text lies in the text block is written holding its text:
// the area goes with its frame, and another page set has areas of its own.
bool VdaTakeTextIntoRecord(const FDMPAGESET& pageSet, VdaBytes* record) {
  if (!VdaNamesTextArea(*record)) return true;
  const uint32_t at = win::ReadU32LE(record->data() + kVdaTextPlaceAt);
  const uint32_t length = win::ReadU32LE(record->data() + kVdaTextLengthAt);
  const uint32_t block = pageSet.blocks[kVdaTextBlock];
  const uint32_t blockBytes = MiscBlockSize(block);
  if (length < kVdaTextFrameBytes || length > blockBytes || at > blockBytes - length) return false;
  record->resize(length);
  const uint32_t data = length - static_cast<uint32_t>(kVdaTextFrameBytes);
  if (data && MiscBlockRead(block, at + kVdaTextFrameBytes, data,
                            record->data() + kVdaTextFrameBytes) != data) {
    return false;
  }
  win::PutU32LE(record->data() + kVdaTextPlaceAt, kVdaTextInRecord);
  return true;
}

bool VdaAppendFigure(HFDM store, const FDMPAGESET& pageSet, int slot, int n, VdaBytes* out) {
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store, &pageSet, slot, n, &kind, &size) || size <= 0) return false;
  if (!FdmSelectPage(store, &pageSet, slot)) return false;
  VdaBytes record(static_cast<size_t>(size));
  if (FdmReadFigure(store, n, record.data(), size, kVdaWholeFigureParts) != size) return false;
  const int mark = FdmGetFigureMark(store, n);
  if (mark < 0 || !VdaTakeTextIntoRecord(pageSet, &record)) return false;
  const size_t at = out->size();
  out->resize(at + kVdaEntryHeadBytes + VdaPadded(record.size()), 0);
  win::PutU32LE(out->data() + at, static_cast<uint32_t>(record.size()));
  (*out)[at + kVdaEntryMarkOffset] = static_cast<uint8_t>(mark);
  std::memcpy(out->data() + at + kVdaEntryHeadBytes, record.data(), record.size());
  return true;
}

bool VdaEncode(HFDM store, const FDMPAGESET& pageSet, VdaBytes* out) {
  int slots = 0;
  if (!FdmGetPageCount(store, &pageSet, &slots, nullptr)) return false;
  VdaPutU32(out, static_cast<uint32_t>(slots));
  for (int slot = 0; slot <= slots; ++slot) {
    const int count = FdmGetFigureCount(store, &pageSet, slot);
    if (count < 0) return false;
    VdaPutU32(out, static_cast<uint32_t>(count));
    for (int n = 0; n < count; ++n) {
      if (!VdaAppendFigure(store, pageSet, slot, n, out)) return false;
    }
  }
  return true;
}

// Reads the layout; false unless the bytes match it exactly.
class VdaDecoder {
 public:
  explicit VdaDecoder(const VdaBytes& bytes) : bytes_(bytes) {}

  bool Decode(VdaSlots* slots) {
    uint32_t slotCount = 0;
    if (!ReadU32(&slotCount) || slotCount >= Left() / kVdaCountBytes) return false;
    slots->resize(size_t{slotCount} + 1);
    for (auto& figures : *slots) {
      uint32_t count = 0;
      if (!ReadU32(&count) || count > Left() / kVdaEntryHeadBytes) return false;
      figures.resize(count);
      for (VdaFigure& figure : figures) {
        if (!ReadFigure(&figure)) return false;
      }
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
  bool ReadFigure(VdaFigure* figure) {
    if (Left() < kVdaEntryHeadBytes) return false;
    const uint32_t length = win::ReadU32LE(bytes_.data() + at_);
    figure->mark = bytes_[at_ + kVdaEntryMarkOffset];
    if (figure->mark > 1 || !AllZero(at_ + kVdaEntryMarkOffset + 1, at_ + kVdaEntryHeadBytes)) {
      return false;
    }
    at_ += kVdaEntryHeadBytes;
    if (length < kVdaMinRecordBytes || length > Left()) return false;
    const size_t padded = VdaPadded(length);
    if (padded > Left() || !AllZero(at_ + length, at_ + padded)) return false;
    figure->record.assign(bytes_.begin() + static_cast<ptrdiff_t>(at_),
                          bytes_.begin() + static_cast<ptrdiff_t>(at_ + length));
    at_ += padded;
    return true;
  }

  const VdaBytes& bytes_;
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

// Whether a record is a frame holding a text too long for a record.
bool VdaHoldsLongText(const VdaBytes& record) {
  return record.size() > kVdaLongestRecord &&
         (win::ReadU16LE(record.data() + 2) & kVdaKindMask) == kVdaOwnTextFrameKind &&
         win::ReadU32LE(record.data() + kVdaTextPlaceAt) == kVdaTextInRecord;
}

// The frame's head asking the store for a new area (where the text of a
// frame too long for a record is kept).
VdaBytes VdaAreaHead(const VdaBytes& record) {
  VdaBytes head(record.begin(), record.begin() + kVdaTextFrameBytes);
  win::PutU32LE(head.data() + kVdaTextLengthAt, static_cast<uint32_t>(kVdaTextFrameBytes));
  win::PutU32LE(head.data() + kVdaTextPlaceAt, kVdaNewTextArea);
  return head;
}

// Appends a frame holding a text too long for a record to the edit slot:
// the store appends a new area to the text block, the text goes behind its
// 72 bytes and the head then names the area with its length.
bool VdaAppendLongText(HFDM store, const FDMPAGESET& pageSet, int slot, int index,
                       const VdaBytes& record) {
  VdaBytes head = VdaAreaHead(record);
  if (!FdmAppendFigure(store, head.data())) return false;
  const uint32_t block = pageSet.blocks[kVdaTextBlock];
  const auto data = static_cast<uint32_t>(record.size() - kVdaTextFrameBytes);
  uint32_t inserted = 0;
  bool written = FdmReadPageFigure(store, &pageSet, slot, index, head.data(),
                                   static_cast<int>(head.size()), kVdaWholeFigureParts,
                                   nullptr) == static_cast<int>(kVdaTextFrameBytes);
  const uint32_t at = win::ReadU32LE(head.data() + kVdaTextPlaceAt);
  written = written && at <= MiscBlockSize(block) &&
            MiscBlockSize(block) - at == kVdaTextFrameBytes;
  if (written) {
    inserted = MiscBlockInsert(block, at + kVdaTextFrameBytes, data,
                               record.data() + kVdaTextFrameBytes);
    written = inserted == data;
  }
  if (written) {
    win::PutU32LE(head.data() + kVdaTextLengthAt, static_cast<uint32_t>(record.size()));
    written = FdmReplaceFigure(store, index, head.data());
  }
  if (!written && inserted) MiscBlockDelete(block, at + kVdaTextFrameBytes, inserted);
  return written;
}

// Appends the figures slot by slot; a figure the store refuses takes back
// what was appended before it, so that a content is taken whole or not at
// all.
bool VdaApply(HFDM store, const FDMPAGESET& pageSet, const VdaSlots& slots) {
  int targetSlots = 0;
  if (!FdmGetPageCount(store, &pageSet, &targetSlots, nullptr)) return false;
  if (slots.size() > static_cast<size_t>(targetSlots) + 1) return false;
  std::vector<std::pair<int, int>> appended;  // slot, its figure count before
  auto fail = [&] {
    VdaTakeBack(store, pageSet, appended);
    return false;
  };
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].empty()) continue;
    const int slot = static_cast<int>(i);
    int index = FdmGetFigureCount(store, &pageSet, slot);
    if (index < 0 || !FdmSelectEditPage(store, &pageSet, slot)) return fail();
    appended.emplace_back(slot, index);
    for (const VdaFigure& figure : slots[i]) {
      if (VdaHoldsLongText(figure.record)
              ? !VdaAppendLongText(store, pageSet, slot, index, figure.record)
              : !FdmAppendFigure(store, figure.record.data())) {
        return fail();
      }
      if (figure.mark && !FdmSetFigureMark(store, index, 1)) return fail();
      ++index;
    }
  }
  return true;
}

// The length a record's own size field names, by the store's layout
// (bwfdm/FdmGeometry.h): fixed for kinds 12 and 20, an i32 at 22 for kind
// 21, a u32 at 4 for kind 22, else a u16 at 4. The probe holds at least the
// size fields.
uint64_t VdaNamedLength(const VdaBytes& probe) {
  switch (win::ReadU16LE(probe.data() + 2) & kVdaKindMask) {
    case kVdaReferenceKind:
      return kVdaReferenceBytes;
    case kVdaTextFrameKind:
      return kVdaTextFrameBytes;
    case kVdaLargeImageKind: {
      const int32_t size = win::ReadI32LE(probe.data() + kVdaLargeImageSizeAt);
      return size < 0 ? 0 : static_cast<uint64_t>(size);
    }
    case kVdaOwnTextFrameKind: {
      const uint32_t length = win::ReadU32LE(probe.data() + kVdaTextLengthAt);
      const bool inRecord = win::ReadU32LE(probe.data() + kVdaTextPlaceAt) == kVdaTextInRecord;
      return length >= kVdaTextFrameBytes && !inRecord ? kVdaTextFrameBytes : length;
    }
    default:
      return win::ReadU16LE(probe.data() + 4);
  }
}

// True when the record's own size field gives its entry's length. The
// store reads a record as far as that field names, trusting the buffer to
// hold it, so the field is compared with the entry before the store looks
// at the record: a longer one would be read past its end.
bool VdaRecordSizeMatches(HFDM store, const VdaBytes& record) {
  VdaBytes probe(record);
  if (probe.size() < kVdaSizeFieldsBytes) probe.resize(kVdaSizeFieldsBytes, 0);
  if (VdaNamedLength(probe) != record.size()) return false;
  // A frame holding a text too long for a record is stored by its head.
  if (VdaHoldsLongText(record)) {
    if (record.size() > kVdaLongestText) return false;
    const VdaBytes head = VdaAreaHead(record);
    return FdmGetRecordSize(store, head.data(), kVdaWholeSizeFlag) ==
           static_cast<int>(kVdaTextFrameBytes);
  }
  const int size = FdmGetRecordSize(store, probe.data(), kVdaWholeSizeFlag);
  return size > 0 && static_cast<size_t>(size) == record.size();
}

bool VdaRecordSizesMatch(HFDM store, const VdaSlots& slots) {
  for (const auto& figures : slots) {
    for (const VdaFigure& figure : figures) {
      if (!VdaRecordSizeMatches(store, figure.record)) return false;
    }
  }
  return true;
}

int VdaReadInto(const VdaBytes& bytes, HFDM store, const FDMPAGESET& pageSet) {
  VdaSlots slots;
  if (!VdaDecoder(bytes).Decode(&slots) || !VdaRecordSizesMatch(store, slots)) return 0;
  return VdaApply(store, pageSet, slots) ? 1 : 0;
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
  ULONG written = 0;
  const auto size = static_cast<ULONG>(bytes.size());
  if (FAILED(stream->Write(bytes.data(), size, &written)) || written != size) return 0;
  return 1;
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
  VdaBytes bytes(stat.cbSize.LowPart);
  ULONG read = 0;
  if (FAILED(stream->Read(bytes.data(), stat.cbSize.LowPart, &read)) ||
      read != stat.cbSize.LowPart) {
    return 0;
  }
  return VdaReadInto(bytes, store, *pageSet);
}
