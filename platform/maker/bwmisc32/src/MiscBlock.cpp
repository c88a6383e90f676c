/*
 * Keeps arrays of fixed-size elements on the heap and reaches them through 32-bit handles resolved
 * in one process-wide table. An entry takes the table's mutex, finds the block, works on it while
 * the mutex is held and records an error code when it refuses. Insert, overwrite, delete, splice
 * and both copies end in ReplaceElements, which checks locks and size and advances the stamp;
 * clearing and the exchange with the remembered state advance it themselves. The mutex is not
 * recursive, so code running under it must use the internal helpers and never call a public
 * MiscBlock entry.
 */
#include "bwmisc32/MiscBlock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "MiscBlockBuffer.h"
#include "bwmisc32/MiscError.h"

namespace {

// A handle is the slot index + 1 in its low 20 bits and the slot's
// generation in its high 12 bits, so a freed handle stays unknown when its
// slot is reused.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = 0xFFF;
// The highest index is thus 1048573, stored as 1048574, which still fits the 20 index bits.
constexpr uint32_t kMaxSlots = kIndexMask - 1;
// A block's stamps run through 2^32 changes before they could reach those
// of a block made after it.
constexpr int kStampChangeBits = 32;

struct Block {
  misc::BlockBuffer data;
  // Set once at creation and never 0, since sizes are divided by it. Content and remembered state
  // are both whole multiples of it.
  uint32_t elementSize = 1;
  // Locks not yet matched by an unlock; while above 0 the content must keep its size and its
  // address.
  int lockCount = 0;
  std::optional<misc::BlockBuffer> remembered;
  uint64_t stamp = 0;
};

// A null block marks the slot as free. The generation outlives the block, so that the slot's next
// handle differs from its last.
struct Slot {
  std::unique_ptr<Block> block;
  uint32_t generation = 1;
};

// The slots behind the handles. The methods take no lock themselves: callers hold the mutex from
// the lookup until they are done with the Block pointer, because another thread could free the
// block in between.
class BlockTable {
 public:
  std::mutex mutex;

  // Returns 0 when every slot is taken, and the block is then destroyed with the parameter. The
  // first block ever made gets slot 0 and generation 1, so its handle is 0x100001; once it is
  // freed, the next block in that slot gets 0x200001.
  MISCBLOCK Add(std::unique_ptr<Block> block) {
    size_t index = FreeSlot();
    if (index >= kMaxSlots) return 0;
    Stamp(*block);
    slots_[index].block = std::move(block);
    ++live_;
    return (slots_[index].generation << kIndexBits) | static_cast<uint32_t>(index + 1);
  }

  // Gives null for handle 0, an index past the table, a free slot or a stale generation. The
  // pointer stays good while the slot vector grows, since the slot owns the block through a
  // separate allocation.
  Block* Find(MISCBLOCK handle) {
    uint32_t index = (handle & kIndexMask);
    if (index == 0 || index > slots_.size()) return nullptr;
    Slot& slot = slots_[index - 1];
    if (!slot.block || slot.generation != (handle >> kIndexBits)) return nullptr;
    return slot.block.get();
  }

  // The handle must have been found under the same hold of the mutex, as nothing is checked here.
  void Remove(MISCBLOCK handle) {
    Slot& slot = slots_[(handle & kIndexMask) - 1];
    slot.block.reset();
    // Runs from 1 to 4095 and back to 1, skipping 0: 4095 % 4095 + 1 is 1. A stale handle could
    // match again only after its slot has been freed 4095 times.
    slot.generation = (slot.generation % kGenerationMask) + 1;
    --live_;
  }

  uint32_t Live() const { return live_; }

  // A new block's stamps start far from every other block's: each change
  // adds one.
  void Stamp(Block& block) { block.stamp = ++blocksMade_ << kStampChangeBits; }
  void Touch(Block& block) { ++block.stamp; }

 private:
  // Takes the lowest free slot before growing the table, at the cost of a linear scan; kMaxSlots
  // as the answer means the table is full.
  size_t FreeSlot() {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i].block) return i;
    }
    if (slots_.size() >= kMaxSlots) return kMaxSlots;
    slots_.emplace_back();
    return slots_.size() - 1;
  }

  std::vector<Slot> slots_;
  uint32_t live_ = 0;
  // Counts creations and never goes down, so a block in a reused slot still gets a fresh range of
  // stamps: the first block starts at 1 << 32, the second at 2 << 32.
  uint64_t blocksMade_ = 0;
};

// Made on the first call, which the language keeps to one thread, so blocks can be created during
// static initialisation elsewhere.
BlockTable& Table() {
  static BlockTable table;
  return table;
}

// Runs op on the block of a handle under the table's lock; a bad handle
// records MISC_ERROR_BAD_HANDLE and gives the failure value.
template <typename Result, typename Op>
Result WithBlock(MISCBLOCK handle, Result failure, Op op) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  Block* block = Table().Find(handle);
  if (!block) {
    MiscSetLastError(MISC_ERROR_BAD_HANDLE);
    return failure;
  }
  return op(*block);
}

uint32_t Elements(const Block& block) {
  return static_cast<uint32_t>(block.data.size() / block.elementSize);
}

// Checks that the block may take a new size of elements; records why not.
bool MayResize(const Block& block, uint64_t elements) {
  if (block.lockCount > 0) {
    MiscSetLastError(MISC_ERROR_LOCKED);
    return false;
  }
  if (elements * block.elementSize > kMiscMaxBlockBytes) {
    MiscSetLastError(MISC_ERROR_NO_MEMORY);
    return false;
  }
  return true;
}

// Replaces removed elements at offset by inserted ones of data (zeros when
// data is null) in one move of the elements behind, once the block may take
// its new size; records why not, and why the memory ran out.
bool ReplaceElements(Block& block, uint32_t offset, uint32_t removed, const uint8_t* data,
                     uint32_t inserted) {
  uint64_t size = Elements(block);
  if (inserted != removed && !MayResize(block, size - removed + inserted)) return false;
  size_t unit = block.elementSize;
  if (!block.data.Replace(offset * unit, removed * unit, data, inserted * unit)) {
    MiscSetLastError(MISC_ERROR_NO_MEMORY);
    return false;
  }
  // Touched after the change has succeeded, so a refused or failed one leaves the stamp as it was.
  Table().Touch(block);
  return true;
}

uint32_t InsertBytes(Block& block, uint32_t offset, uint32_t count, const uint8_t* data) {
  if (offset > Elements(block)) {
    MiscSetLastError(MISC_ERROR_BAD_RANGE);
    return 0;
  }
  // Inserting nothing is no error: it answers 0 with no code recorded and the stamp unchanged.
  if (count == 0) return 0;
  return ReplaceElements(block, offset, 0, data, count) ? count : 0;
}

uint32_t OverwriteBytes(Block& block, uint32_t offset, uint32_t count, const uint8_t* data) {
  uint32_t size = Elements(block);
  if (offset > size) {
    MiscSetLastError(MISC_ERROR_BAD_RANGE);
    return 0;
  }
  // The part of the write that falls on existing elements; the rest grows the block. Writing 5
  // elements at offset 8 of 10 replaces 2 and adds 3, giving 13. A write wholly inside the block
  // has covered equal to count and so works under a lock.
  uint32_t covered = std::min(count, size - offset);
  return ReplaceElements(block, offset, covered, data, count) ? count : 0;
}

// Copies the source elements out first, so a copy within one block sees
// the content before the change; records when memory for them runs out.
template <typename Apply>
uint32_t CopyBetween(MISCBLOCK target, MISCBLOCK source, uint32_t sourceOffset, uint32_t count,
                     Apply apply) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  Block* to = Table().Find(target);
  Block* from = Table().Find(source);
  if (!to || !from) {
    MiscSetLastError(MISC_ERROR_BAD_HANDLE);
    return 0;
  }
  if (to->elementSize != from->elementSize) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return 0;
  }
  uint32_t size = Elements(*from);
  // The offset is tested first so that the subtraction cannot wrap. Unlike a read, a range running
  // past the source's end is refused, not shortened.
  if (sourceOffset > size || count > size - sourceOffset) {
    MiscSetLastError(MISC_ERROR_BAD_RANGE);
    return 0;
  }
  const uint8_t* begin = from->data.data() + size_t{sourceOffset} * from->elementSize;
  misc::BlockBuffer bytes;
  if (!bytes.Replace(0, 0, begin, size_t{count} * from->elementSize)) {
    MiscSetLastError(MISC_ERROR_NO_MEMORY);
    return 0;
  }
  return apply(*to, bytes.data());
}

// Counts a lock of the block and gives its content.
void* LockContent(Block& block) {
  // One byte shared by all empty blocks, there to give a non-null address; it holds no element to
  // read or write.
  static uint8_t emptyContent;
  ++block.lockCount;
  return block.data.empty() ? &emptyContent : block.data.data();
}

}  // namespace

MISCBLOCK MiscBlockCreate(uint32_t count, uint32_t elementSize) {
  if (elementSize == 0) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return 0;
  }
  // Multiplied in 64 bits: 0x10000000 elements of 16 bytes would come to 0 in 32 bits and pass the
  // test.
  if (uint64_t{count} * elementSize > kMiscMaxBlockBytes) {
    MiscSetLastError(MISC_ERROR_NO_MEMORY);
    return 0;
  }
  auto block = std::make_unique<Block>();
  block->elementSize = elementSize;
  // Filled before the mutex is taken, so that a large allocation does not hold up other threads'
  // block calls.
  if (!block->data.Replace(0, 0, nullptr, size_t{count} * elementSize)) {
    MiscSetLastError(MISC_ERROR_NO_MEMORY);
    return 0;
  }
  std::lock_guard<std::mutex> lock(Table().mutex);
  MISCBLOCK handle = Table().Add(std::move(block));
  if (handle == 0) MiscSetLastError(MISC_ERROR_NO_HANDLE);
  return handle;
}

int MiscBlockFree(MISCBLOCK block) {
  // The lambda leaves its Block unnamed because Remove destroys it; nothing may use the reference
  // afterwards.
  return WithBlock(block, 0, [&](Block&) {
    Table().Remove(block);
    return 1;
  });
}

uint32_t MiscBlockSize(MISCBLOCK block) {
  return WithBlock(block, 0u, [](Block& b) { return Elements(b); });
}

uint32_t MiscBlockElementSize(MISCBLOCK block) {
  return WithBlock(block, 0u, [](Block& b) { return b.elementSize; });
}

void* MiscBlockLock(MISCBLOCK block) {
  return WithBlock(block, static_cast<void*>(nullptr), [](Block& b) { return LockContent(b); });
}

int MiscBlockUnlock(MISCBLOCK block) {
  return WithBlock(block, 0, [](Block& b) {
    // An unlock without a lock is refused, which keeps the count from going below 0.
    if (b.lockCount == 0) {
      MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
      return 0;
    }
    --b.lockCount;
    return 1;
  });
}

uint32_t MiscBlockRead(MISCBLOCK block, uint32_t offset, uint32_t count, void* buffer) {
  return WithBlock(block, 0u, [&](Block& b) -> uint32_t {
    uint32_t size = Elements(b);
    // Reading from the end on answers 0 without recording an error, so a caller can read until
    // nothing comes. With 10 elements, 5 asked for at offset 8 give 2.
    if (offset >= size) return 0;
    uint32_t n = std::min(count, size - offset);
    std::memcpy(buffer, b.data.data() + size_t{offset} * b.elementSize, size_t{n} * b.elementSize);
    return n;
  });
}

uint32_t MiscBlockOverwrite(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data) {
  return WithBlock(block, 0u, [&](Block& b) {
    return OverwriteBytes(b, offset, count, static_cast<const uint8_t*>(data));
  });
}

uint32_t MiscBlockInsert(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data) {
  return WithBlock(block, 0u, [&](Block& b) {
    return InsertBytes(b, offset, count, static_cast<const uint8_t*>(data));
  });
}

uint32_t MiscBlockDelete(MISCBLOCK block, uint32_t offset, uint32_t count) {
  return WithBlock(block, 0u, [&](Block& b) -> uint32_t {
    uint32_t size = Elements(b);
    if (offset > size) {
      MiscSetLastError(MISC_ERROR_BAD_RANGE);
      return 0;
    }
    // The count is cut to what is there, and deleting at the very end removes nothing without
    // recording an error.
    uint32_t n = std::min(count, size - offset);
    if (n == 0) return 0;
    return ReplaceElements(b, offset, n, nullptr, 0) ? n : 0;
  });
}

int MiscBlockSplice(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data,
                    uint32_t newCount) {
  return WithBlock(block, 0, [&](Block& b) {
    uint32_t size = Elements(b);
    // The range is not cut as in a delete. The answer is 1 and not a count, so a splice that
    // inserts nothing can still be told from a failure.
    if (offset > size || count > size - offset) {
      MiscSetLastError(MISC_ERROR_BAD_RANGE);
      return 0;
    }
    return ReplaceElements(b, offset, count, static_cast<const uint8_t*>(data), newCount) ? 1 : 0;
  });
}

int MiscBlockClear(MISCBLOCK block) {
  return WithBlock(block, 0, [](Block& b) {
    // A size of 0 always passes the limit, so a lock is the one reason for refusal, even when the
    // block is already empty.
    if (!MayResize(b, 0)) return 0;
    b.data.Clear();
    Table().Touch(b);
    return 1;
  });
}

uint32_t MiscBlockCopy(MISCBLOCK target, uint32_t targetOffset, MISCBLOCK source,
                       uint32_t sourceOffset, uint32_t count) {
  return CopyBetween(target, source, sourceOffset, count, [&](Block& to, const uint8_t* bytes) {
    return OverwriteBytes(to, targetOffset, count, bytes);
  });
}

uint32_t MiscBlockInsertCopy(MISCBLOCK target, uint32_t targetOffset, MISCBLOCK source,
                             uint32_t sourceOffset, uint32_t count) {
  return CopyBetween(target, source, sourceOffset, count, [&](Block& to, const uint8_t* bytes) {
    return InsertBytes(to, targetOffset, count, bytes);
  });
}

int MiscBlockOp490(MISCBLOCK block) {
  return WithBlock(block, 0, [](Block& b) {
    // The copy is made before the earlier state goes, which stays when the
    // memory for the copy runs out.
    misc::BlockBuffer copy;
    if (!copy.CopyFrom(b.data)) {
      MiscSetLastError(MISC_ERROR_NO_MEMORY);
      return 0;
    }
    // The content itself is unchanged, so the stamp stays and the call works on a locked block
    // too.
    b.remembered = std::move(copy);
    return 1;
  });
}

int MiscBlockOp488(MISCBLOCK block) {
  return WithBlock(block, 0, [](Block& b) { return b.remembered ? 1 : 0; });
}

int MiscBlockOp489(MISCBLOCK block) {
  return WithBlock(block, 0, [](Block& b) {
    if (!b.remembered) {
      MiscSetLastError(MISC_ERROR_NO_STATE);
      return 0;
    }
    // A locked block keeps its address: equal sizes exchange in place.
    if (b.remembered->size() == b.data.size()) {
      std::swap_ranges(b.data.data(), b.data.data() + b.data.size(), b.remembered->data());
    } else if (b.lockCount > 0) {
      MiscSetLastError(MISC_ERROR_LOCKED);
      return 0;
    } else {
      // Reached with no lock held, so no caller is relying on the content's address.
      b.data.swap(*b.remembered);
    }
    // The stamp goes forward even when older content returns: a block at stamp s has s + 1 after a
    // roll back and s + 2 after a second exchange, never s again.
    Table().Touch(b);
    return 1;
  });
}

int MiscBlockOp487(MISCBLOCK block) {
  return WithBlock(block, 0, [](Block& b) {
    b.remembered.reset();
    return 1;
  });
}

namespace {

// Fills the stamps of blocks under the table's lock; false (every stamp 0)
// with a bad handle among them.
bool StampsOf(const MISCBLOCK* blocks, int count, uint64_t* stamps) {
  for (int i = 0; i < count; ++i) {
    const Block* block = Table().Find(blocks[i]);
    if (!block) {
      // Clears the stamps already filled in as well. A live block's stamp is never 0, so 0 cannot
      // be mistaken for a real one.
      std::fill(stamps, stamps + count, uint64_t{0});
      MiscSetLastError(MISC_ERROR_BAD_HANDLE);
      return false;
    }
    stamps[i] = block->stamp;
  }
  return true;
}

bool StampArguments(const MISCBLOCK* blocks, int count, const uint64_t* stamps) {
  // Null arrays are accepted with a count of 0, as neither is then touched.
  if (count < 0 || (count > 0 && (!blocks || !stamps))) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return false;
  }
  return true;
}

}  // namespace

int MiscBlockGetStamps(const MISCBLOCK* blocks, int count, uint64_t* stamps) {
  if (!StampArguments(blocks, count, stamps)) return 0;
  std::lock_guard<std::mutex> lock(Table().mutex);
  return StampsOf(blocks, count, stamps) ? 1 : 0;
}

void* MiscBlockLockStamped(MISCBLOCK block, const MISCBLOCK* blocks, int count, uint64_t* stamps) {
  if (!StampArguments(blocks, count, stamps)) return nullptr;
  std::lock_guard<std::mutex> lock(Table().mutex);
  Block* locked = Table().Find(block);
  if (!locked) {
    MiscSetLastError(MISC_ERROR_BAD_HANDLE);
    return nullptr;
  }
  // Stamps come before the lock is counted, so a bad handle in the list leaves nothing to unlock.
  // The locked block is stamped only if the list names it.
  if (!StampsOf(blocks, count, stamps)) return nullptr;
  return LockContent(*locked);
}

uint32_t MiscBlockCount() {
  std::lock_guard<std::mutex> lock(Table().mutex);
  return Table().Live();
}
