/*
 * Hands out heap blocks under handles and tracks each live one in a single process-wide table. A
 * fixed block's handle is its data address, while a movable block's handle is the address of its
 * record, so its bytes can move without the handle changing. GlobalAlloc enters a block, the other
 * calls look it up by handle, and GlobalFree removes it. Each access to the table holds its mutex,
 * and FindBlock relies on its caller for that.
 */
#include "win/GlobalMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// One live block. A movable block's handle is the address of its record, so
// handles stay unique while the block lives.
struct GlobalBlock {
  void* data = nullptr;
  SIZE_T size = 0;
  bool movable = false;
  UINT lockCount = 0;
};

// byHandle owns the records; movableByAddress holds movable blocks only and must change whenever
// their bytes move or are freed.
struct GlobalBlockTable {
  std::mutex mutex;
  std::map<HGLOBAL, std::unique_ptr<GlobalBlock>> byHandle;
  // Address of a movable block's bytes to its handle, for GlobalHandle.
  std::map<const void*, HGLOBAL> movableByAddress;
};

// The table is never destroyed, so blocks can still be freed while static objects are torn down at
// exit.
GlobalBlockTable& Blocks() {
  static auto* table = new GlobalBlockTable;
  return *table;
}

GlobalBlock* FindBlock(GlobalBlockTable& table, HGLOBAL handle) {
  auto it = table.byHandle.find(handle);
  if (it == table.byHandle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

// malloc never answers null for a size of 0 here, so an empty block still
// has an address of its own.
void* AllocateBytes(SIZE_T bytes, bool zero) {
  void* data = zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!data) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return data;
}

// How many coming GlobalAlloc calls are to fail; GlobalReAlloc does not consult it.
std::atomic<UINT> failingAllocations{0};

}  // namespace

void BwFailGlobalAllocations(UINT count) { failingAllocations = count; }

SIZE_T BwCountGlobalBlocks() {
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  return table.byHandle.size();
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  // A failed exchange reloads left, so concurrent callers each use up one failure and the count
  // cannot drop below zero.
  for (UINT left = failingAllocations; left > 0;) {
    if (failingAllocations.compare_exchange_weak(left, left - 1)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  void* data = AllocateBytes(bytes, flags & GMEM_ZEROINIT);
  if (!data) return nullptr;
  auto block = std::make_unique<GlobalBlock>();
  block->data = data;
  block->size = bytes;
  block->movable = flags & GMEM_MOVEABLE;
  HGLOBAL handle = block->movable ? static_cast<HGLOBAL>(block.get()) : data;
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  if (block->movable) table.movableByAddress[data] = handle;
  table.byHandle[handle] = std::move(block);
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  GlobalBlock* block = FindBlock(table, handle);
  if (!block) return handle;
  table.movableByAddress.erase(block->data);
  std::free(block->data);
  table.byHandle.erase(handle);
  return nullptr;
}

LPVOID GlobalLock(HGLOBAL handle) {
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  GlobalBlock* block = FindBlock(table, handle);
  if (!block) return nullptr;
  // Fixed blocks are not counted, so GlobalUnlock answers FALSE for them.
  if (block->movable) ++block->lockCount;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  GlobalBlock* block = FindBlock(table, handle);
  if (!block || !block->movable || block->lockCount == 0) return FALSE;
  --block->lockCount;
  // FALSE also reports the release of the last lock, not just a failure.
  return block->lockCount > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  GlobalBlock* block = FindBlock(table, handle);
  return block ? block->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  GlobalBlock* block = FindBlock(table, handle);
  if (!block) return nullptr;
  // Shrinking changes only the recorded size; the bytes stay where they are, even when locked.
  if (bytes <= block->size) {
    block->size = bytes;
    return handle;
  }
  // A locked movable block or a fixed block may grow only with GMEM_MOVEABLE, since callers may
  // hold its address.
  bool mayMove =
      block->movable ? (block->lockCount == 0 || (flags & GMEM_MOVEABLE)) : (flags & GMEM_MOVEABLE);
  if (!mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // realloc grows large blocks in place where it can, so a block grown a
  // little at a time does not copy itself over and over.
  void* data = std::realloc(block->data, bytes);
  // A failed realloc leaves the old bytes valid, and the table has not been touched yet.
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Clears just the added tail, so it needs the old size: growing 100 to 160 clears 60 bytes from
  // offset 100.
  if (flags & GMEM_ZEROINIT)
    std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
  table.movableByAddress.erase(block->data);
  block->data = data;
  block->size = bytes;
  if (block->movable) {
    table.movableByAddress[data] = handle;
    return handle;
  }
  // A fixed block's handle follows its address. Taking the record out first keeps it alive through
  // the erase, even if realloc returned the same address.
  auto moved = std::move(table.byHandle[handle]);
  table.byHandle.erase(handle);
  table.byHandle[data] = std::move(moved);
  return data;
}

HGLOBAL GlobalHandle(LPCVOID address) {
  auto& table = Blocks();
  std::lock_guard lock(table.mutex);
  auto movable = table.movableByAddress.find(address);
  if (movable != table.movableByAddress.end()) return movable->second;
  // Only a block's starting address matches, and a movable block's handle is refused here because
  // it is not a data address.
  auto fixed = table.byHandle.find(const_cast<LPVOID>(address));
  if (fixed != table.byHandle.end() && !fixed->second->movable) return fixed->first;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}
