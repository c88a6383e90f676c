/*
 * Turns the head, slot table and entry blocks of a page set into an index of slots and figures,
 * and keeps the result in a cache of the calling thread. A lookup reads the stamps of those three
 * blocks and compares them with the stamps kept in the index; when they differ, the blocks are
 * read and checked again. A change of the blocks is bracketed by BeginChange and EndChange, with
 * CountChange after each write in between, so that the index can follow the change without being
 * read again. A page index is held by reference, and that reference ends when the same page set is
 * read again or forgotten.
 */
#include "FdmPageIndex.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "FdmBounds.h"
#include "FdmRecord.h"
#include "bwfdm/FdmError.h"
#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscError.h"

namespace fdm {

// A code of 0 is replaced, so that the failure raised here carries an error even when the memory
// library recorded none.
void FailBlock() {
  int32_t code = MiscGetLastError();
  Fail(code != 0 ? code : FDM_ERROR_BAD_ARGUMENT);
}

// If the lock fails, the constructor does not complete and the destructor does not run, so a lock
// that was not obtained is not released.
BlockLock::BlockLock(uint32_t block)
    : block_(block), data_(static_cast<uint8_t*>(MiscBlockLock(block))) {
  if (!data_) FailBlock();
}

// The destructor releases this lock too, so whoever made it must not unlock it again.
BlockLock::BlockLock(uint32_t block, void* locked)
    : block_(block), data_(static_cast<uint8_t*>(locked)) {}

BlockLock::~BlockLock() { MiscBlockUnlock(block_); }

// Left above right makes HasBounds false, and bottom 0 sets the rectangle apart from
// UnknownBounds, whose bottom is 1. A failure is therefore remembered and not worked out again on
// the next request.
FDMRECT NoBounds(int32_t code) {
  return {std::numeric_limits<int32_t>::max(), code, std::numeric_limits<int32_t>::min(), 0};
}

// The order of the tests matters: the kind is read once the length reaches kLengthAt, and the size
// once the length field itself lies inside the entry.
bool WholeInEntry(const uint8_t* record, uint32_t length) {
  if (length < kLengthAt) return false;
  int kind = KindOf(record);
  return FixedBytes(kind) != 0 && length >= LengthFieldEnd(kind) && WholeSize(record) == length;
}

FDMRECT IndexBounds(const uint8_t* record) {
  try {
    return GeometryBounds(record);
  } catch (const Failure& f) {
    return NoBounds(f.code);
  }
}

// CheckLayout and GeometryBounds are given no length, so the record's own length must first be
// shown to agree with its entry.
FDMRECT StoredBounds(const uint8_t* record, uint32_t length) {
  if (!WholeInEntry(record, length)) return NoBounds(FDM_ERROR_BAD_RECORD);
  try {
    CheckLayout(record);
  } catch (const Failure& f) {
    return NoBounds(f.code);
  }
  return IndexBounds(record);
}

namespace {

using Stamps = BlockStamps;
using Handles = std::array<MISCBLOCK, kIndexedBlocks.size()>;

// The order is that of kIndexedBlocks; CountChange relies on it to find the stamp of a block.
Handles IndexedHandles(const FDMPAGESET& set) {
  Handles handles{};
  for (size_t i = 0; i < kIndexedBlocks.size(); ++i) handles[i] = set.blocks[kIndexedBlocks[i]];
  return handles;
}

bool ReadStamps(const FDMPAGESET& set, Stamps& stamps) {
  Handles handles = IndexedHandles(set);
  return MiscBlockGetStamps(handles.data(), static_cast<int>(handles.size()), stamps.data()) != 0;
}

[[noreturn]] void NotAPageSet() { Fail(FDM_ERROR_BAD_ARGUMENT); }
[[noreturn]] void DamagedEntries() { Fail(FDM_ERROR_BAD_RECORD); }

// The figures of one slot, whose entries lie in [0, bytes) of entries.
void ReadSlotFigures(IndexedSlot& slot, uint32_t figures, const uint8_t* entries) {
  // Bounds the count before memory is reserved for it: 40 bytes hold at most 5 entries, as each
  // needs an 8-byte head.
  if (figures > slot.bytes / kEntryHead) DamagedEntries();
  slot.figures.reserve(figures);
  uint32_t offset = 0;
  for (uint32_t i = 0; i < figures; ++i) {
    if (slot.bytes - offset < kEntryHead) DamagedEntries();
    uint32_t length = ReadU32LE(entries + offset);
    // Worked out in 64 bits, since a damaged length near the top of the 32-bit range would wrap
    // when rounded up. A length of 13 gives 8 + 16 = 24 bytes.
    uint64_t entry = kEntryHead + ((uint64_t{length} + 3) & ~uint64_t{3});
    if (entry > slot.bytes - offset) DamagedEntries();
    const uint8_t* record = entries + offset + kEntryHead;
    slot.figures.push_back({.offset = offset, .texts = TextAreasIn(record, length)});
    offset += static_cast<uint32_t>(entry);
  }
  if (offset != slot.bytes) DamagedEntries();
}

std::unique_ptr<PageIndex> ReadIndex(const FDMPAGESET& set) {
  auto index = std::make_unique<PageIndex>();
  index->set = set;
  uint32_t headBytes = MiscBlockSize(set.blocks[kHeadBlock]);
  if (headBytes < kPageSetHeadBytes) NotAPageSet();
  {
    BlockLock head(set.blocks[kHeadBlock]);
    if (ReadU32LE(head.data()) != kPageSetMagic) NotAPageSet();
    index->reserved = ReadU32LE(head.data() + kReservedAt);
  }
  uint32_t tableBytes = MiscBlockSize(set.blocks[kSlotTableBlock]);
  uint32_t entryBytes = MiscBlockSize(set.blocks[kEntryBlock]);
  if (tableBytes < kSlotTableHead) NotAPageSet();
  BlockLock table(set.blocks[kSlotTableBlock]);
  BlockLock entries(set.blocks[kEntryBlock]);
  // The stored count leaves out slot 0. A count of 2 means 3 slots, so the table must hold at
  // least 4 + 12 * 3 = 40 bytes.
  uint64_t slots = uint64_t{ReadU32LE(table.data())} + 1;
  if (kSlotTableHead + kSlotBytes * slots > tableBytes) NotAPageSet();
  index->slots.resize(slots);
  uint32_t start = 0;
  for (uint32_t page = 0; page < slots; ++page) {
    const uint8_t* record = table.data() + SlotAt(static_cast<int>(page));
    IndexedSlot& slot = index->slots[page];
    slot.start = start;
    slot.bytes = ReadU32LE(record + kSlotBytesAt);
    slot.flags = ReadU16LE(record + kSlotFlagsAt);
    // start never passes entryBytes, because each slot is checked here before its bytes are added,
    // so the subtraction cannot wrap.
    if (slot.bytes > entryBytes - start) DamagedEntries();
    ReadSlotFigures(slot, ReadU32LE(record), entries.data() + start);
    start += slot.bytes;
  }
  if (start != entryBytes) DamagedEntries();
  return index;
}

bool SameStamps(const Stamps& a, const Stamps& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The indexes a thread has read. Each thread keeps its own, so that no lock
// is taken for them; the stamps keep every copy true to the blocks.
class IndexCache {
 public:
  // The index of the page set whose blocks have these stamps.
  PageIndex& Current(const FDMPAGESET& set, const Stamps& stamps) {
    // Calls on one page set come in runs (a read of every figure): the page
    // set of the last call is tried first.
    if (last_ && SameSet(last_->set, set) && SameStamps(last_->stamps, stamps)) return *last_;
    auto found = Find(set);
    if (found != indexes_.end() && SameStamps((*found)->stamps, stamps)) {
      last_ = found->get();
      return *last_;
    }
    bool known = found != indexes_.end();
    // If this read fails, the old index stays in place with stamps that no longer match, and the
    // next call tries again.
    std::unique_ptr<PageIndex> index = ReadIndex(set);
    // These stamps were taken before the read, so a block changed in between shows up as a
    // difference on the next lookup.
    index->stamps = stamps;
    last_ = index.get();
    if (known) {
      *found = std::move(index);
    } else {
      indexes_.push_back(std::move(index));
      ForgetFreed(*last_);
    }
    return *last_;
  }

  void Forget(const FDMPAGESET& set) {
    auto found = Find(set);
    if (found == indexes_.end()) return;
    // last_ must let go before the erase frees the index it points to.
    if (found->get() == last_) last_ = nullptr;
    indexes_.erase(found);
  }

 private:
  using Indexes = std::vector<std::unique_ptr<PageIndex>>;

  // A process holds a few page sets (one per document, a few more while
  // copying): a scan finds one sooner than a hash would.
  Indexes::iterator Find(const FDMPAGESET& set) {
    return std::find_if(indexes_.begin(), indexes_.end(),
                        [&](const auto& index) { return SameSet(index->set, set); });
  }

  // Drops the indexes of page sets whose blocks were freed without the store
  // being told; the memory library's last error stays what it was.
  void ForgetFreed(const PageIndex& kept) {
    int32_t lastError = MiscGetLastError();
    std::erase_if(indexes_, [&](const auto& index) {
      Stamps stamps{};
      return index.get() != &kept && !ReadStamps(index->set, stamps);
    });
    MiscSetLastError(lastError);
  }

  // Held by pointer so that an index keeps its address when the vector grows; last_ and the
  // references handed out depend on it.
  Indexes indexes_;
  PageIndex* last_ = nullptr;  // one of indexes_, or none
};

IndexCache& Cache() {
  thread_local IndexCache cache;
  return cache;
}

}  // namespace

PageIndex& CurrentIndex(const FDMPAGESET& set) {
  Stamps stamps{};
  if (!ReadStamps(set, stamps)) FailBlock();
  return Cache().Current(set, stamps);
}

PageIndex& LockedIndex(const FDMPAGESET& set, std::optional<BlockLock>& entries) {
  Handles handles = IndexedHandles(set);
  Stamps stamps{};
  uint32_t block = set.blocks[kEntryBlock];
  void* locked =
      MiscBlockLockStamped(block, handles.data(), static_cast<int>(handles.size()), stamps.data());
  if (!locked) FailBlock();
  // The lock gets its owner before the lookup, which can fail. When the index has to be read,
  // ReadIndex locks the entry block a second time while this lock is held.
  entries.emplace(block, locked);
  return Cache().Current(set, stamps);
}

// The zeroed stamps stay if the change fails before EndChange, which makes the next lookup read
// the blocks again.
void BeginChange(PageIndex& index) {
  index.changed = index.stamps;
  index.stamps = {};
}

// With stamps 5, 9, 12 for head, slot table and entries, one splice of the entries and one write
// of the table give 5, 10, 13. If someone else changed a block meanwhile, the sum disagrees with
// the block and the index is read again.
void CountChange(PageIndex& index, int block) {
  for (size_t i = 0; i < kIndexedBlocks.size(); ++i) {
    if (kIndexedBlocks[i] == block) ++index.changed[i];
  }
}

void EndChange(PageIndex& index) { index.stamps = index.changed; }

void ForgetIndex(const FDMPAGESET& set) { Cache().Forget(set); }

}  // namespace fdm
