// Memory running out, for the tests of what a search leaves behind when an
// allocation fails: while a FailingAllocations object lives, every
// allocation through operator new of at least the given size throws
// std::bad_alloc. The test executable's operator new and delete are
// replaced for this (FailingAllocations.cpp); they allocate with malloc.
#pragma once

#include <cstddef>

class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t fromBytes);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};
