/*
 * Reads and changes the figures of a page set through the index of its blocks. PageReader keeps
 * the entry block locked while it lives and finds records by the offsets in the index, whereas
 * PageSet locks the block just where it needs to read bytes. A change of entries first splices the
 * entry block, which also opens the change, then brings the figures, offsets and slot starts of
 * the index into line, writes the slot's record from the index and closes the change. A failure
 * after the splice leaves the stamps at zero, so a half-updated index is read again from the
 * blocks.
 */
#include "FdmPageSet.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "FdmRecord.h"
#include "bwfdm/FdmError.h"
#include "bwmisc32/MiscBlock.h"

namespace fdm {
namespace {

// An entry made of a record, in a buffer the thread keeps for it: most
// records are small, and a large one (a composite of 28,000 bytes) needs no
// fresh memory each time. A buffer grown past kKeptScratchBytes (an image
// record) is given back afterwards.
class NewEntry {
 public:
  // The buffer is shared by the whole thread, so two of these objects must not be alive at once.
  // It may still hold an older entry, which is why head and padding are zeroed here. A record of
  // 13 bytes becomes 8 bytes of head, 13 of record and 3 of padding, 24 in all.
  NewEntry(const uint8_t* record, uint32_t length, uint8_t mark) : size_(EntryBytes(length)) {
    std::vector<uint8_t>& entry = Scratch();
    if (entry.size() < size_) entry.resize(size_);
    std::memset(entry.data(), 0, kEntryHead);
    PutU32LE(entry.data(), length);
    entry[kEntryMarkAt] = mark;
    std::memcpy(entry.data() + kEntryHead, record, length);
    std::memset(entry.data() + kEntryHead + length, 0, size_ - kEntryHead - length);
  }
  ~NewEntry() {
    // Swapping with an empty vector returns the memory; clear would keep the capacity.
    if (Scratch().size() > kKeptScratchBytes) std::vector<uint8_t>().swap(Scratch());
  }
  NewEntry(const NewEntry&) = delete;
  NewEntry& operator=(const NewEntry&) = delete;
  const uint8_t* data() const { return Scratch().data(); }
  // The entry's own size; the buffer behind it may be larger from an earlier use.
  uint32_t size() const { return size_; }

 private:
  static constexpr size_t kKeptScratchBytes = 64 * 1024;
  static std::vector<uint8_t>& Scratch() {
    thread_local std::vector<uint8_t> scratch;
    return scratch;
  }
  uint32_t size_;
};

// Bytes of entry n of a slot: up to the next entry, or to the slot's end.
uint32_t EntrySize(const IndexedSlot& slot, size_t n) {
  uint32_t end = n + 1 < slot.figures.size() ? slot.figures[n + 1].offset : slot.bytes;
  return end - slot.figures[n].offset;
}

// Moves the offsets of a slot's entries from `first` on by delta bytes.
void ShiftOffsets(IndexedSlot& slot, size_t first, int64_t delta) {
  for (size_t i = first; i < slot.figures.size(); ++i) {
    slot.figures[i].offset = static_cast<uint32_t>(slot.figures[i].offset + delta);
  }
}

// Record n of a slot in the locked entry block, and its length. Bytes
// written through a lock's pointer keep the block's stamp: a record whose
// length would leave its entry is refused rather than read with its
// neighbours' bytes.
const uint8_t* RecordIn(const uint8_t* entries, const IndexedSlot& slot, int n, uint32_t* length) {
  auto place = static_cast<size_t>(n);
  const uint8_t* entry = entries + slot.start + slot.figures[place].offset;
  *length = ReadU32LE(entry);
  // The limit is the entry without its head, padding included: an entry of 24 bytes admits lengths
  // up to 16. Callers that walk the record by its fields need the stricter WholeInEntry.
  if (*length > EntrySize(slot, place) - kEntryHead) Fail(FDM_ERROR_BAD_RECORD);
  return entry + kEntryHead;
}

// Walks an ascending list of figure numbers along the figures of a slot.
struct ListWalk {
  const int32_t* numbers;
  int count;
  int next = 0;
  // Whether figure i, asked in ascending order, is listed.
  bool Holds(size_t i) {
    // The list must be strictly ascending. With 2, 2, 5 the second 2 would never match a later
    // figure, and 5 would be passed over.
    if (next < count && static_cast<size_t>(numbers[next]) == i) {
      ++next;
      return true;
    }
    return false;
  }
};

const FDMPAGESET& Given(const FDMPAGESET* pageSet) {
  if (!pageSet) Fail(FDM_ERROR_BAD_ARGUMENT);
  return *pageSet;
}

}  // namespace

// LockedIndex puts the lock into entries_, so entries_ has to be constructed before index_ is
// initialised.
PageReader::PageReader(const FDMPAGESET* pageSet)
    : index_(&LockedIndex(Given(pageSet), entries_)) {}

// The pointer leads into the locked block itself and must not be used after the reader is gone.
const uint8_t* PageReader::Record(int page, int n, uint32_t* length) const {
  const IndexedSlot& slot = IndexedFigureSlot(*index_, page, n);
  return RecordIn(entries_->data(), slot, n, length);
}

// The offsets of the slot's figures count from this address. For an empty slot there is nothing of
// its own to read here.
const uint8_t* PageReader::Entries(int page) const { return entries_->data() + Slot(page).start; }

std::vector<uint8_t> PageReader::ReadRecord(int page, int n) const {
  uint32_t length = 0;
  const uint8_t* record = Record(page, n, &length);
  // The copy is walked by its own fields.
  if (!WholeInEntry(record, length)) Fail(FDM_ERROR_BAD_RECORD);
  return std::vector<uint8_t>(record, record + length);
}

// Takes the first `limit` bytes at most and returns how many were copied, not the record's length.
// A record of 300 bytes with limit 64 fits a buffer of 64; with limit 300 it fails before anything
// is copied.
uint32_t PageReader::ReadRecordInto(int page, int n, uint8_t* buffer, uint32_t size,
                                    uint32_t limit) const {
  uint32_t length = 0;
  const uint8_t* record = Record(page, n, &length);
  uint32_t wanted = std::min(length, limit);
  if (wanted > size) Fail(FDM_ERROR_TOO_LARGE);
  std::memcpy(buffer, record, wanted);
  return wanted;
}

EntryHead PageReader::ReadHead(int page, int n) const {
  EntryHead head;
  const uint8_t* record = Record(page, n, &head.length);
  if (head.length < kLengthAt) Fail(FDM_ERROR_BAD_RECORD);
  head.kind = KindOf(record);
  // The mark is part of the entry's head, which lies kEntryHead bytes before the record.
  head.mark = (record - kEntryHead)[kEntryMarkAt];
  head.plane = record[kPlaneAt];
  return head;
}

int PageReader::Mark(int page, int n) const {
  uint32_t length = 0;
  return (Record(page, n, &length) - kEntryHead)[kEntryMarkAt];
}

// Although const, this stores the result in the thread's index, where later readers find it until
// the figure is replaced or the index is read again. The reference points into the slot's figures
// and does not outlive a change of them.
const FDMRECT& PageReader::Bounds(int page, int n) const {
  const IndexedSlot& slot = IndexedFigureSlot(*index_, page, n);
  IndexedFigure& figure = index_->slots[static_cast<size_t>(page)].figures[static_cast<size_t>(n)];
  if (!BoundsKnown(figure.bounds)) {
    auto place = static_cast<size_t>(n);
    const uint8_t* entry = entries_->data() + slot.start + figure.offset;
    const uint32_t length = ReadU32LE(entry);
    // A length leaving its entry (written through a lock) gives no bounds.
    figure.bounds = length > EntrySize(slot, place) - kEntryHead
                        ? NoBounds(FDM_ERROR_BAD_RECORD)
                        : StoredBounds(entry + kEntryHead, length);
  }
  return figure.bounds;
}

// Takes no lock. The index belongs to the thread's cache, so this object must not be used after
// the page set is forgotten or its index is read anew.
PageSet::PageSet(const FDMPAGESET* pageSet) : index_(&CurrentIndex(Given(pageSet))) {}

IndexedSlot& PageSet::Changed(int page) {
  // Called for its range check alone; the index is not marked as changed here.
  IndexedPage(*index_, page);
  return index_->slots[static_cast<size_t>(page)];
}

void PageSet::SetMark(int page, int n, int mark) {
  const IndexedSlot& slot = IndexedFigureSlot(*index_, page, n);
  uint32_t at = slot.start + slot.figures[static_cast<size_t>(n)].offset;
  uint8_t value = mark ? 1 : 0;
  // The change begins before the write, so a failed write leaves the index to be read again. Marks
  // are not kept in the index, so there is nothing but the stamp to update.
  BeginChange(*index_);
  if (MiscBlockOverwrite(EntryBlock(), at + kEntryMarkAt, 1, &value) != 1) FailBlock();
  CountChange(*index_, kEntryBlock);
  EndChange(*index_);
}

void PageSet::Insert(int page, int n, const uint8_t* record, uint32_t length) {
  IndexedSlot& slot = Changed(page);
  if (n < 0 || static_cast<size_t>(n) > slot.figures.size()) Fail(FDM_ERROR_NO_FIGURE);
  auto place = static_cast<size_t>(n);
  // n may equal the number of figures, which appends: the new entry then goes to the slot's end.
  uint32_t at = place < slot.figures.size() ? slot.figures[place].offset : slot.bytes;
  NewEntry entry(record, length, 0);
  SpliceEntries(page, at, 0, entry.data(), entry.size());
  slot.figures.insert(slot.figures.begin() + n,
                      IndexedFigure{.offset = at, .texts = TextAreasIn(record, length)});
  // The new figure already has its offset, so the shift begins behind it. With entries at 0 and
  // 24, a 16-byte entry inserted as figure 1 takes offset 24 and the old one moves to 40.
  ShiftOffsets(slot, place + 1, entry.size());
  Resize(page, entry.size());
  // WriteSlots takes the count and the bytes from the index, so it must follow the insertion and
  // Resize.
  WriteSlots(page, page);
  EndChange(*index_);
}

void PageSet::Replace(int page, int n, const uint8_t* record, uint32_t length) {
  IndexedFigureSlot(*index_, page, n);
  IndexedSlot& slot = Changed(page);
  auto place = static_cast<size_t>(n);
  uint8_t mark = 0;
  {
    BlockLock entries(EntryBlock());
    // The mark belongs to the entry and not to the record, so it is carried over from the old
    // entry.
    mark = entries.data()[slot.start + slot.figures[place].offset + kEntryMarkAt];
  }
  NewEntry entry(record, length, mark);
  // Measured while the offsets still describe the old entry.
  uint32_t old = EntrySize(slot, place);
  // An entry of the same size is written in place; another moves the rest
  // of the page set once.
  SpliceEntries(page, slot.figures[place].offset, old, entry.data(), entry.size());
  // The old rectangle describes the replaced record; the new one is worked out when first asked
  // for.
  slot.figures[place].bounds = UnknownBounds();
  slot.figures[place].texts = TextAreasIn(record, length);
  // With an equal size, the offsets, the slot's bytes and the figure count all stay as they are,
  // so the slot table needs no write.
  if (entry.size() != old) {
    int64_t delta = int64_t{entry.size()} - old;
    ShiftOffsets(slot, place + 1, delta);
    Resize(page, delta);
    WriteSlots(page, page);
  }
  EndChange(*index_);
}

void PageSet::Delete(int page, int n) {
  IndexedFigureSlot(*index_, page, n);
  IndexedSlot& slot = Changed(page);
  auto place = static_cast<size_t>(n);
  // Must come before the erase, since the size is found from the next figure's offset.
  uint32_t old = EntrySize(slot, place);
  SpliceEntries(page, slot.figures[place].offset, old, nullptr, 0);
  slot.figures.erase(slot.figures.begin() + n);
  // After the erase the following figure stands at `place`, so the shift starts there and not one
  // further on.
  ShiftOffsets(slot, place, -int64_t{old});
  Resize(page, -int64_t{old});
  WriteSlots(page, page);
  EndChange(*index_);
}

// The numbers must be strictly ascending and lie in the slot. With entries at 0, 16, 40 and 56 in
// a slot of 80 bytes, deleting 1 and 3 replaces the 64 bytes from 16 on by the 16 bytes of figure
// 2, which becomes figure 1 at offset 16; the slot ends with 32 bytes.
void PageSet::DeleteList(int page, const int32_t* numbers, int count) {
  IndexedSlot& slot = Changed(page);
  if (count == 0) return;
  auto first = static_cast<size_t>(numbers[0]);
  // The entries kept behind the first deleted one, gathered in one pass and
  // put back in one move.
  uint32_t from = slot.figures[first].offset;
  std::vector<uint8_t> kept;
  kept.reserve(slot.bytes - from);
  {
    BlockLock entries(EntryBlock());
    const uint8_t* base = entries.data() + slot.start;
    ListWalk deleted{numbers, count};
    for (size_t i = first; i < slot.figures.size(); ++i) {
      if (deleted.Holds(i)) continue;
      const uint8_t* entry = base + slot.figures[i].offset;
      kept.insert(kept.end(), entry, entry + EntrySize(slot, i));
    }
  }
  uint32_t removed = slot.bytes - from;
  SpliceEntries(page, from, removed, kept.data(), static_cast<uint32_t>(kept.size()));
  size_t write = first;
  uint32_t offset = from;
  // A second walk over the same list, as the first one has been used up in gathering the entries.
  ListWalk deleted{numbers, count};
  for (size_t i = first; i < slot.figures.size(); ++i) {
    if (deleted.Holds(i)) continue;
    // Read before anything is moved: `write` stays below i, so the offsets of figure i and of the
    // one behind it are still the old ones.
    uint32_t size = EntrySize(slot, i);
    slot.figures[write] = slot.figures[i];
    slot.figures[write++].offset = offset;
    offset += size;
  }
  slot.figures.resize(write);
  Resize(page, static_cast<int64_t>(kept.size()) - int64_t{removed});
  WriteSlots(page, page);
  EndChange(*index_);
}

void PageSet::Clear(int page) {
  IndexedSlot& slot = Changed(page);
  uint32_t old = slot.bytes;
  SpliceEntries(page, 0, old, nullptr, 0);
  // The swap gives the vector's memory back as well as its figures.
  std::vector<IndexedFigure>().swap(slot.figures);
  Resize(page, -int64_t{old});
  WriteSlots(page, page);
  EndChange(*index_);
}

void PageSet::CopySlot(int page, const PageSet& source, int sourcePage) {
  IndexedSlot& slot = Changed(page);
  // Copied out first: the source may be this very slot.
  const IndexedSlot& from = source.Slot(sourcePage);
  // Offsets count from the slot's first entry, so they hold in the target slot unchanged. Bounds
  // already worked out come along too, while the target keeps its own flags.
  std::vector<IndexedFigure> figures = from.figures;
  std::vector<uint8_t> bytes(from.bytes);
  if (!bytes.empty()) {
    BlockLock entries(source.EntryBlock());
    std::memcpy(bytes.data(), entries.data() + from.start, bytes.size());
  }
  uint32_t old = slot.bytes;
  SpliceEntries(page, 0, old, bytes.data(), static_cast<uint32_t>(bytes.size()));
  slot.figures = std::move(figures);
  Resize(page, static_cast<int64_t>(bytes.size()) - int64_t{old});
  WriteSlots(page, page);
  EndChange(*index_);
}

void PageSet::AppendSlot(int page, const PageSet& source, int sourcePage) {
  // Checks the target page even when the source is empty and nothing is appended.
  Changed(page);
  const IndexedSlot& from = source.Slot(sourcePage);
  if (from.bytes == 0) return;
  if (source.EntryBlock() != EntryBlock()) {
    // Another page set's entries and index go in straight from it.
    BlockLock entries(source.EntryBlock());
    AppendEntries(page, entries.data() + from.start, from.bytes, from.figures);
    return;
  }
  // Copied out first: the source may be this very slot.
  std::vector<IndexedFigure> figures = from.figures;
  std::vector<uint8_t> bytes;
  {
    BlockLock entries(source.EntryBlock());
    bytes.assign(entries.data() + from.start, entries.data() + from.start + from.bytes);
  }
  // The copies keep the call below from reading a block and a figure list that it is itself
  // changing.
  AppendEntries(page, bytes.data(), static_cast<uint32_t>(bytes.size()), figures);
}

void PageSet::AppendEntries(int page, const uint8_t* entries, uint32_t bytes,
                            const std::vector<IndexedFigure>& figures) {
  IndexedSlot& slot = Changed(page);
  if (bytes == 0) return;
  // The old size is both the place of the splice and the distance the new offsets move, so it is
  // kept before Resize changes it.
  const uint32_t end = slot.bytes;
  SpliceEntries(page, end, 0, entries, bytes);
  const size_t first = slot.figures.size();
  // `figures` must not be this slot's own list, since a vector's insert may not take its range
  // from the vector itself.
  slot.figures.insert(slot.figures.end(), figures.begin(), figures.end());
  // The appended offsets still count from their old slot. Behind a slot of 40 bytes, entries at 0
  // and 16 move to 40 and 56.
  ShiftOffsets(slot, first, end);
  Resize(page, bytes);
  WriteSlots(page, page);
  EndChange(*index_);
}

void PageSet::InsertSlot(int page) {
  // Slot 0 keeps its place, and SlotCount() + 1 appends a slot at the end.
  if (page < 1 || page > SlotCount() + 1) Fail(FDM_ERROR_NO_FIGURE);
  auto& slots = index_->slots;
  IndexedSlot empty;
  // The empty slot starts where the slot it pushes back starts, or at the end of the entries. As
  // it holds no bytes, no other start has to move.
  empty.start = page <= SlotCount() ? slots[static_cast<size_t>(page)].start
                                    : slots.back().start + slots.back().bytes;
  BeginChange(*index_);
  // Must come before the index gets its slot, because the new count is worked out from the old
  // SlotCount().
  SpliceSlotTable(page, 0, 1);
  slots.insert(slots.begin() + page, std::move(empty));
  EndChange(*index_);
}

void PageSet::RemoveSlot(int page) {
  if (page < 1) Fail(FDM_ERROR_NO_FIGURE);
  IndexedSlot& slot = Changed(page);
  const uint32_t old = slot.bytes;
  // One change of the blocks: the entries go first when there are any.
  if (old > 0) {
    // This opens the change itself, which is why the other branch has to call BeginChange.
    SpliceEntries(page, 0, old, nullptr, 0);
  } else {
    BeginChange(*index_);
  }
  // Moves the starts of the later slots back while the slot is still in the index. Its own record
  // needs no write, as it is about to leave the table.
  Resize(page, -int64_t{old});
  SpliceSlotTable(page, 1, 0);
  index_->slots.erase(index_->slots.begin() + page);
  EndChange(*index_);
}

// Needs an open change and an index that still holds the old slots. With 3 slots counted and one
// inserted, it writes 4 at the start of the table. The splice and the overwrite are two changes of
// the block, hence two counts.
void PageSet::SpliceSlotTable(int page, uint32_t removed, uint32_t inserted) {
  const uint32_t table = index_->set.blocks[kSlotTableBlock];
  if (!MiscBlockSplice(table, SlotAt(page), kSlotBytes * removed, nullptr, kSlotBytes * inserted)) {
    FailBlock();
  }
  CountChange(*index_, kSlotTableBlock);
  std::array<uint8_t, 4> count{};
  PutU32LE(count.data(), static_cast<uint32_t>(SlotCount() - static_cast<int>(removed) +
                                               static_cast<int>(inserted)));
  if (MiscBlockOverwrite(table, 0, 4, count.data()) != 4) FailBlock();
  CountChange(*index_, kSlotTableBlock);
}

void PageSet::SetFlags(int first, int last, int value, int mask) {
  // Both ends are checked before the change begins, so a bad page leaves the index valid. first
  // must not be greater than last.
  Slot(first);
  Slot(last);
  BeginChange(*index_);
  for (int p = first; p <= last; ++p) {
    IndexedSlot& slot = Changed(p);
    // Bits outside the mask stay as they are: flags 5 with mask 4 and value 0 become 1.
    slot.flags = static_cast<uint16_t>(value ? (slot.flags | mask) : (slot.flags & ~mask));
  }
  WriteSlots(first, last);
  EndChange(*index_);
}

// `at` counts from the slot's first entry. On success the change is left open, and the caller must
// update the index and call EndChange.
void PageSet::SpliceEntries(int page, uint32_t at, uint32_t removed, const uint8_t* data,
                            uint32_t inserted) {
  uint64_t grown = uint64_t{index_->EntryBlockBytes()} - removed + inserted;
  // Tested before BeginChange, so a refusal for size leaves both the blocks and the index as they
  // were.
  if (grown > kMiscMaxBlockBytes) Fail(FDM_ERROR_BLOCK_MEMORY);
  uint32_t start = Changed(page).start;
  BeginChange(*index_);
  if (!MiscBlockSplice(EntryBlock(), start + at, removed, data, inserted)) {
    EndChange(*index_);  // nothing changed: the index still holds
    FailBlock();
  }
  CountChange(*index_, kEntryBlock);
}

// Changes the index alone, after the entry block has been spliced. With a delta of -16, a later
// slot that started at 120 starts at 104, since the slots lie in the block without gaps.
void PageSet::Resize(int page, int64_t delta) {
  IndexedSlot& slot = Changed(page);
  slot.bytes = static_cast<uint32_t>(slot.bytes + delta);
  auto& slots = index_->slots;
  for (size_t p = static_cast<size_t>(page) + 1; p < slots.size(); ++p) {
    slots[p].start = static_cast<uint32_t>(slots[p].start + delta);
  }
}

// Writes what the index holds, so the index must be up to date for these slots and a change must
// be open.
void PageSet::WriteSlots(int first, int last) {
  auto count = static_cast<uint32_t>(last - first + 1);
  // One slot's record, the usual case, needs no allocation.
  std::array<uint8_t, kSlotBytes> one{};
  std::vector<uint8_t> many;
  if (count > 1) many.resize(kSlotBytes * count);
  uint8_t* records = count > 1 ? many.data() : one.data();
  for (uint32_t i = 0; i < count; ++i) {
    const IndexedSlot& slot = index_->slots[static_cast<size_t>(first) + i];
    uint8_t* record = records + kSlotBytes * i;
    PutU32LE(record, static_cast<uint32_t>(slot.figures.size()));
    PutU32LE(record + kSlotBytesAt, slot.bytes);
    // The last 2 of the 12 bytes are not filled from the index and go out as 0.
    PutU16LE(record + kSlotFlagsAt, slot.flags);
  }
  uint32_t table = index_->set.blocks[kSlotTableBlock];
  // One write covers the whole range, so the stamp is counted once however many slots it holds. A
  // short write counts as a failure.
  if (MiscBlockOverwrite(table, SlotAt(first), kSlotBytes * count, records) != kSlotBytes * count) {
    FailBlock();
  }
  CountChange(*index_, kSlotTableBlock);
}

}  // namespace fdm
