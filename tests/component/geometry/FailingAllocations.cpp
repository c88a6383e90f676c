/*
 * Replaces the global operator new and delete of the whole executable with forms built on malloc
 * and free, which refuse requests from an armed size upwards. The threshold is one atomic shared
 * by all threads, set and cleared by the guard object.
 */
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// 0 while no failure is armed.
std::atomic<std::size_t> failingFrom{0};

void* AllocateOrFail(std::size_t bytes) {
  const std::size_t limit = failingFrom.load();
  if (limit != 0 && bytes >= limit) throw std::bad_alloc();
  // malloc(0) may return null, which would look like memory running out, so one byte is asked for
  // instead.
  if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
  throw std::bad_alloc();
}

}  // namespace

FailingAllocations::FailingAllocations(std::size_t fromBytes) { failingFrom.store(fromBytes); }
// Stores 0, not the former value: of two nested objects the inner one disarms both.
FailingAllocations::~FailingAllocations() { failingFrom.store(0); }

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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
