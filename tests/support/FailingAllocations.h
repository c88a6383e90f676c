// Memory running out, for the tests of what an operation leaves behind when
// an allocation fails: while a FailingAllocations object lives, every
// allocation through operator new of at least the given size throws
// std::bad_alloc — or only the first `times` of them, when times is given
// (memory that runs short once and is there again for the clean-up). The test executable's operator
// new and delete are replaced for this (FailingAllocations.cpp, the bw_failing_allocations
// library); they allocate with malloc.
#pragma once

#include <cstddef>
#include <initializer_list>

class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t fromBytes, int times = 0);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// Counts how often operator delete frees one of a few given blocks while a
// WatchedFrees object lives: what a release frees, and that a second
// release frees nothing again. At most kMaxBlocks blocks are watched.
class WatchedFrees {
 public:
  static constexpr std::size_t kMaxBlocks = 8;
  explicit WatchedFrees(std::initializer_list<const void*> blocks);
  ~WatchedFrees();
  WatchedFrees(const WatchedFrees&) = delete;
  WatchedFrees& operator=(const WatchedFrees&) = delete;
  int Count() const;
};
