/*
 * Replaces global operator new and delete with versions over malloc and free that consult
 * process-wide atomics. An allocation compares its size with the armed threshold and may use up
 * one permitted failure; a delete looks its pointer up among the watched blocks before freeing it.
 * Both classes keep their state in these atomics, so at most one object of each should live at a
 * time.
 */
#include "FailingAllocations.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// 0 while no failure is armed.
std::atomic<std::size_t> failingFrom{0};
// How many more allocations may fail; negative: no limit.
std::atomic<int> failuresLeft{-1};

// A failed exchange reloads left, so competing threads never take more failures than allowed: with
// 2 left, two calls return true and the third false.
bool TakeFailure() {
  int left = failuresLeft.load();
  while (left != 0) {
    if (left < 0) return true;
    if (failuresLeft.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

void* AllocateOrFail(std::size_t bytes) {
  const std::size_t limit = failingFrom.load();
  if (limit != 0 && bytes >= limit && TakeFailure()) throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhausted memory.
  if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
  throw std::bad_alloc();
}

// The blocks a WatchedFrees object watches and how often they were freed;
// delete reads them without allocating.
std::array<std::atomic<const void*>, WatchedFrees::kMaxBlocks> watchedBlocks{};
std::atomic<int> watchedFreeCount{0};

void NoteFree(void* p) {
  // Unused slots hold null, so deleting null would otherwise count as a watched free.
  if (!p) return;
  for (auto& block : watchedBlocks) {
    if (block.load() == p) {
      watchedFreeCount.fetch_add(1);
      return;
    }
  }
}

void FreeBlock(void* p) {
  NoteFree(p);
  std::free(p);
}

}  // namespace

WatchedFrees::WatchedFrees(std::initializer_list<const void*> blocks) {
  watchedFreeCount.store(0);
  std::size_t i = 0;
  for (const void* block : blocks) {
    if (i < kMaxBlocks) watchedBlocks[i++].store(block);
  }
}

WatchedFrees::~WatchedFrees() {
  for (auto& block : watchedBlocks) block.store(nullptr);
}

int WatchedFrees::Count() const { return watchedFreeCount.load(); }

FailingAllocations::FailingAllocations(std::size_t fromBytes, int times) {
  failuresLeft.store(times > 0 ? times : -1);
  failingFrom.store(fromBytes);
}
FailingAllocations::~FailingAllocations() {
  // Disarms before lifting the limit; the other way round, another thread could meet an unlimited
  // failure in between.
  failingFrom.store(0);
  failuresLeft.store(-1);
}

void* operator new(std::size_t bytes) { return AllocateOrFail(bytes); }
void* operator new[](std::size_t bytes) { return AllocateOrFail(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return AllocateOrFail(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept {
  return operator new(bytes, tag);
}
void operator delete(void* p) noexcept { FreeBlock(p); }
void operator delete[](void* p) noexcept { FreeBlock(p); }
void operator delete(void* p, std::size_t) noexcept { FreeBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { FreeBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
