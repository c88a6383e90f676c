/*
 * Checks which memory ranges the IsBadReadPtr and IsBadWritePtr probes accept, over heap, stack,
 * read-only, null and wrapping addresses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "win/VirtualMemory.h"

namespace {

const char kReadOnly[64] = "kept in the program's read-only data";

TEST(VirtualMemory, WritableAndReadOnlyBlocksAreToldApart) {
  std::vector<char> heap(100);
  char stack[20];
  EXPECT_FALSE(IsBadWritePtr(heap.data(), heap.size()));
  EXPECT_FALSE(IsBadWritePtr(stack, sizeof stack));
  EXPECT_FALSE(IsBadReadPtr(kReadOnly, sizeof kReadOnly));
  EXPECT_TRUE(IsBadWritePtr(const_cast<char*>(kReadOnly), sizeof kReadOnly));
  EXPECT_TRUE(IsBadWritePtr(nullptr, 12));
  EXPECT_TRUE(IsBadReadPtr(nullptr, 1));
  // An empty range touches no byte, so even a null pointer passes, while 12 bytes at null fail.
  EXPECT_FALSE(IsBadWritePtr(nullptr, 0));
  // A block running past the address space's end.
  EXPECT_TRUE(IsBadReadPtr(reinterpret_cast<void*>(~uintptr_t{0} - 4), 16));
}

}  // namespace
