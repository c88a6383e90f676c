// A slot's figure entries read and appended in one call each, so that a
// whole page moves between the store and a file's figure stream (which
// keeps the entry block's layout) without a store call per figure.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "FdmPageSet.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmStore.h"

namespace fdm {
namespace {

// An entry of a caller's bytes: its record and the entry's whole size.
struct GivenEntry {
  const uint8_t* record;
  uint32_t length;
  uint32_t size;
};

// The entry at offset at of the caller's bytes, checked before its record
// is read by its own fields: it lies within the bytes, its mark is 0 or 1
// and its filler bytes are zero. Its record is checked by the caller.
GivenEntry EntryAt(const uint8_t* entries, uint32_t bytes, uint32_t at) {
  if (bytes - at < kEntryHead) Fail(FDM_ERROR_BAD_RECORD);
  const uint8_t* entry = entries + at;
  const uint32_t length = ReadU32LE(entry);
  const uint64_t size = kEntryHead + ((uint64_t{length} + 3) & ~uint64_t{3});
  if (size > bytes - at || entry[kEntryMarkAt] > 1) Fail(FDM_ERROR_BAD_RECORD);
  for (uint32_t i = kEntryMarkAt + 1; i < kEntryHead; ++i) {
    if (entry[i] != 0) Fail(FDM_ERROR_BAD_RECORD);
  }
  for (uint64_t i = kEntryHead + uint64_t{length}; i < size; ++i) {
    if (entry[i] != 0) Fail(FDM_ERROR_BAD_RECORD);
  }
  return {entry + kEntryHead, length, static_cast<uint32_t>(size)};
}

// Copies a slot's entries in one piece when each lies in exactly the room
// its record needs (as the store keeps them), clearing the filler bytes
// behind each mark and record; false, with out partly written, when one
// does not or they pass size.
bool CopyEntriesWhole(const IndexedSlot& slot, const uint8_t* held, uint8_t* out, uint32_t size) {
  if (slot.bytes > size) return false;
  std::memcpy(out, held, slot.bytes);
  const size_t figures = slot.figures.size();
  for (size_t n = 0; n < figures; ++n) {
    const uint32_t at = slot.figures[n].offset;
    const uint32_t room = (n + 1 < figures ? slot.figures[n + 1].offset : slot.bytes) - at;
    uint8_t* entry = out + at;
    const uint32_t length = ReadU32LE(entry);
    if (room < kEntryHead || length > room - kEntryHead || EntryBytes(length) != room) return false;
    for (uint32_t i = kEntryMarkAt + 1; i < kEntryHead; ++i) entry[i] = 0;
    for (uint32_t i = kEntryHead + length; i < room; ++i) entry[i] = 0;
  }
  return true;
}

// A text frame of the given entries whose area the store places, and where
// its entry lies among them.
struct PlacedFrame {
  std::unique_ptr<PlacedRecord> placed;
  uint32_t at;
};

}  // namespace
}  // namespace fdm

using fdm::Guarded;

int FdmReadPageEntries(HFDM store, const FDMPAGESET* pageSet, int page, void* buffer, uint32_t size,
                       uint32_t* bytes, int* count) {
  return Guarded(store, 0, [&] {
    fdm::PageReader reader(pageSet);
    const fdm::IndexedSlot& slot = reader.Slot(page);
    const auto figures = static_cast<int>(slot.figures.size());
    if (!buffer) {
      if (bytes) *bytes = slot.bytes;
      if (count) *count = figures;
      return 1;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    if (figures > 0 && fdm::CopyEntriesWhole(slot, reader.Entries(page), out, size)) {
      if (bytes) *bytes = slot.bytes;
      if (count) *count = figures;
      return 1;
    }
    uint32_t at = 0;
    for (int n = 0; n < figures; ++n) {
      uint32_t length = 0;
      const uint8_t* record = reader.Record(page, n, &length);
      const uint32_t entry = fdm::EntryBytes(length);
      if (entry > size - at) fdm::Fail(FDM_ERROR_TOO_LARGE);
      // Built afresh rather than copied: the filler of the entry comes out
      // zero whatever the block holds there.
      std::memset(out + at, 0, fdm::kEntryHead);
      fdm::PutU32LE(out + at, length);
      out[at + fdm::kEntryMarkAt] = (record - fdm::kEntryHead)[fdm::kEntryMarkAt];
      std::memcpy(out + at + fdm::kEntryHead, record, length);
      std::memset(out + at + fdm::kEntryHead + length, 0, entry - fdm::kEntryHead - length);
      at += entry;
    }
    if (bytes) *bytes = at;
    if (count) *count = figures;
    return 1;
  });
}

int FdmAppendPageEntries(HFDM store, const FDMPAGESET* pageSet, int page, const void* entries,
                         uint32_t bytes, int count) {
  return Guarded(store, 0, [&] {
    if (auto planned = BwFdmProbe().TakeFailure("FdmAppendPageEntries")) fdm::Fail(*planned);
    if ((!entries && bytes) || count < 0) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    fdm::PageSet set(pageSet);
    set.Slot(page);
    const auto* given = static_cast<const uint8_t*>(entries);
    std::vector<fdm::IndexedFigure> figures;
    // No more than the bytes can hold, whatever the count says.
    figures.reserve(std::min<size_t>(static_cast<size_t>(count), bytes / fdm::kEntryHead));
    // Only kind-22 frames and composites holding them have areas to place; every other record is
    // stored as given once checked. The areas placed go back when the
    // call fails.
    std::vector<fdm::PlacedFrame> frames;
    std::vector<fdm::TextArea> areas;
    for (uint32_t at = 0; at < bytes;) {
      if (figures.size() == static_cast<size_t>(count)) fdm::Fail(FDM_ERROR_BAD_RECORD);
      const fdm::GivenEntry entry = fdm::EntryAt(given, bytes, at);
      fdm::IndexedFigure figure{.offset = at};
      // A record is exactly as long as its own fields say before anything
      // behind its length field is read.
      const int kind = entry.length >= fdm::kLengthAt ? fdm::KindOf(entry.record) : -1;
      if (kind == fdm::kComposite) {
        fdm::CheckEntryRecord(entry.record, entry.length);
        // Areas a copy carries behind its record have no room in an entry.
        for (const fdm::TextArea& area : fdm::HeldAndNamedAreasIn(entry.record, entry.length)) {
          if (area.at == FDM_TEXT_HELD) fdm::Fail(FDM_ERROR_BAD_RECORD);
        }
      }
      if (kind == fdm::kOwnTextFrame ||
          (kind == fdm::kComposite && !fdm::TextAreasIn(entry.record, entry.length).empty())) {
        if (!fdm::WholeInEntry(entry.record, entry.length)) fdm::Fail(FDM_ERROR_BAD_RECORD);
        auto placed = std::make_unique<fdm::PlacedRecord>(set, entry.record,
                                                          std::span<const fdm::TextArea>{}, areas);
        figure.texts = fdm::TextAreasIn(placed->data(), placed->size());
        areas.insert(areas.end(), figure.texts.begin(), figure.texts.end());
        if (placed->data() != entry.record) frames.push_back({std::move(placed), at});
      } else if (kind != fdm::kComposite) {
        fdm::CheckEntryRecord(entry.record, entry.length);
      }
      figures.push_back(figure);
      at += entry.size;
    }
    if (figures.size() != static_cast<size_t>(count)) fdm::Fail(FDM_ERROR_BAD_RECORD);
    // Frames given their areas are stored as placed: the given bytes are
    // copied once with those records put in.
    std::vector<uint8_t> copy;
    if (!frames.empty()) {
      copy.assign(given, given + bytes);
      for (const fdm::PlacedFrame& frame : frames) {
        std::memcpy(copy.data() + frame.at + fdm::kEntryHead, frame.placed->data(),
                    frame.placed->size());
      }
    }
    set.AppendEntries(page, frames.empty() ? given : copy.data(), bytes, figures);
    for (fdm::PlacedFrame& frame : frames) frame.placed->Keep();
    return 1;
  });
}
