// Global memory blocks: fixed and movable blocks, locking, resizing, stale
// handles.
#include <gtest/gtest.h>

#include <cstring>

#include "win/GlobalMemory.h"

namespace {

TEST(GlobalMemoryTest, FixedBlockHandleIsItsAddress) {
  HGLOBAL block = GlobalAlloc(GPTR, 16);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(block, GlobalLock(block));
  EXPECT_EQ(16u, GlobalSize(block));
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(0, bytes[i]);
  EXPECT_EQ(block, GlobalHandle(block));
  EXPECT_EQ(nullptr, GlobalFree(block));
}

TEST(GlobalMemoryTest, MovableBlockKeepsItsHandleWhenItGrows) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  ASSERT_NE(nullptr, block);
  void* address = GlobalLock(block);
  EXPECT_NE(block, address);
  std::memcpy(address, "abcd", 4);
  EXPECT_EQ(block, GlobalHandle(address));
  // Locked, it does not move unless the caller allows it.
  EXPECT_EQ(nullptr, GlobalReAlloc(block, 1 << 20, 0));
  // The refused resize leaves the block at its old size, still valid under the same handle.
  EXPECT_EQ(4u, GlobalSize(block));
  // FALSE here means the lock count fell to zero, not that the call failed; the block may now
  // move.
  EXPECT_EQ(FALSE, GlobalUnlock(block));
  // Zeroing covers just the added bytes: "abcd" survives at 0 to 3, and the last byte, 1,048,575,
  // reads 0.
  EXPECT_EQ(block, GlobalReAlloc(block, 1 << 20, GMEM_ZEROINIT));
  EXPECT_EQ(1u << 20, GlobalSize(block));
  // Locked afresh, since growing may have moved the data and left the earlier address stale.
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  EXPECT_EQ(0, std::memcmp(bytes, "abcd", 4));
  EXPECT_EQ(0, bytes[(1 << 20) - 1]);
  GlobalUnlock(block);
  EXPECT_EQ(block, GlobalReAlloc(block, 2, 0));
  EXPECT_EQ(2u, GlobalSize(block));
  EXPECT_EQ(nullptr, GlobalFree(block));
}

TEST(GlobalMemoryTest, LockCountsNest) {
  HGLOBAL block = GlobalAlloc(GHND, 8);
  GlobalLock(block);
  GlobalLock(block);
  // Two locks give a count of 2: the first unlock leaves 1 (TRUE), the second 0 (FALSE), and a
  // third finds nothing to release, so also FALSE.
  EXPECT_EQ(TRUE, GlobalUnlock(block));
  EXPECT_EQ(FALSE, GlobalUnlock(block));
  EXPECT_EQ(FALSE, GlobalUnlock(block));
  GlobalFree(block);
}

TEST(GlobalMemoryTest, FreedHandleIsRefused) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_EQ(nullptr, GlobalFree(block));
  EXPECT_EQ(0u, GlobalSize(block));
  EXPECT_EQ(nullptr, GlobalLock(block));
  // GlobalFree answers null on success and hands the handle back on failure, the reverse of most
  // handle calls.
  EXPECT_EQ(block, GlobalFree(block));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(GlobalMemoryTest, TheCountOfLiveBlocksFollowsAllocationAndFree) {
  // Other code may hold blocks already, so the checks are relative to this starting count.
  const SIZE_T before = BwCountGlobalBlocks();
  HGLOBAL fixed = GlobalAlloc(GPTR, 4);
  HGLOBAL movable = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_EQ(BwCountGlobalBlocks(), before + 2);
  GlobalFree(fixed);
  EXPECT_EQ(BwCountGlobalBlocks(), before + 1);
  GlobalFree(movable);
  // Freeing the same handle twice must lower the count once, or it would end at before - 1.
  GlobalFree(movable);
  EXPECT_EQ(BwCountGlobalBlocks(), before);
}

}  // namespace

TEST(GlobalMemoryStatusTest, AnswersTheMachineOrTheAvailableMemoryATestSet) {
  MEMORYSTATUS machine{};
  GlobalMemoryStatus(&machine);
  EXPECT_EQ(machine.dwLength, sizeof(MEMORYSTATUS));
  EXPECT_GT(machine.dwTotalPhys, 0u);
  EXPECT_LE(machine.dwAvailPhys, machine.dwTotalPhys);

  constexpr SIZE_T kThreeMegabytes = 0x300000;
  BwSetAvailablePhysicalMemory(kThreeMegabytes);
  MEMORYSTATUS low{};
  GlobalMemoryStatus(&low);
  // Zero ends the override, which would otherwise outlast this test; the last query checks that
  // the figure set is gone.
  BwSetAvailablePhysicalMemory(0);
  EXPECT_EQ(low.dwAvailPhys, kThreeMegabytes);

  MEMORYSTATUS again{};
  GlobalMemoryStatus(&again);
  EXPECT_NE(again.dwAvailPhys, kThreeMegabytes);
}
