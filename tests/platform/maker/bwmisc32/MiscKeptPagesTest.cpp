// Large blocks reuse the pages of freed and shrunk large blocks, never show
// what those held, and the pages kept for reuse stay bounded.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bwmisc32/MiscBlock.h"

namespace {

constexpr uint32_t kChunk = 64 * 1024;
constexpr uint32_t kLargeBytes = 8u << 20;  // well past the size kept in pages of its own
constexpr size_t kMiB = size_t{1} << 20;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t total = 0, resident = 0;
  statm >> total >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t Pages(size_t bytes) { return bytes / static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// Appends bytes chunk by chunk, the way a page set grows figure by figure;
// chunk i holds byte seed + i.
void Append(MISCBLOCK block, uint32_t bytes, uint8_t seed) {
  std::vector<uint8_t> chunk(kChunk);
  for (uint32_t done = 0, i = 0; done < bytes; done += kChunk, ++i) {
    chunk.assign(kChunk, static_cast<uint8_t>(seed + i));
    ASSERT_EQ(MiscBlockInsert(block, MiscBlockSize(block), kChunk, chunk.data()), kChunk);
  }
}

// Whether the block holds, from `from` on, what Append wrote with this seed.
bool HoldsAppended(MISCBLOCK block, uint32_t from, uint32_t bytes, uint8_t seed) {
  std::vector<uint8_t> content(bytes);
  if (MiscBlockRead(block, from, bytes, content.data()) != bytes) return false;
  for (uint32_t at = 0; at < bytes; ++at) {
    if (content[at] != static_cast<uint8_t>(seed + at / kChunk)) return false;
  }
  return true;
}

// The blocks start past the size from which a content lives in pages of its
// own, so that only those pages are counted, not the heap's. Returns
// whether both builds grew into kept pages (fresh pages would fault once
// each) and kept their content; says why not on the error stream.
bool GrowsIntoFreedPages() {
  constexpr uint32_t kStart = 2u << 20;
  constexpr uint32_t kAdded = kLargeBytes - kStart;
  MISCBLOCK first = MiscBlockCreate(kStart, 1);
  Append(first, kAdded, 1);
  if (MiscBlockFree(first) != 1) return false;

  long before = MinorFaults();
  MISCBLOCK second = MiscBlockCreate(kStart, 1);
  Append(second, kAdded, 7);
  const long built = MinorFaults() - before;
  bool ok = static_cast<size_t>(built) < Pages(kLargeBytes) / 4 &&
            HoldsAppended(second, kStart, kAdded, 7);

  // Shrunk back and grown again: it grows into the pages it let go.
  if (MiscBlockDelete(second, kStart, kAdded) != kAdded) ok = false;
  before = MinorFaults();
  Append(second, kAdded, 40);
  const long regrown = MinorFaults() - before;
  ok = ok && static_cast<size_t>(regrown) < Pages(kAdded) / 4 &&
       HoldsAppended(second, kStart, kAdded, 40);
  MiscBlockFree(second);
  if (!ok) std::fprintf(stderr, "faults: %ld built, %ld regrown\n", built, regrown);
  return ok;
}

// In a process of its own: the pages other tests of this program left kept
// would otherwise fill the kept amount and decide the count.
TEST(MiscKeptPagesTest, BlockBuiltAfterAnotherWasFreedGrowsIntoItsPages) {
  // A child started afresh, not forked with this process's kept pages.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(GrowsIntoFreedPages() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Bytes a freed block held never appear in a block made or grown later.
TEST(MiscKeptPagesTest, NewAndGrownBlocksAreZeroedNotLeftWithFreedBytes) {
  for (int round = 0; round < 2; ++round) {
    MISCBLOCK old = MiscBlockCreate(0, 1);
    Append(old, kLargeBytes, 0xA0);
    ASSERT_EQ(MiscBlockFree(old), 1);
  }
  MISCBLOCK made = MiscBlockCreate(kLargeBytes, 1);
  ASSERT_NE(made, 0u);
  MISCBLOCK grown = MiscBlockCreate(0, 1);
  ASSERT_EQ(MiscBlockInsert(grown, 0, kLargeBytes, nullptr), kLargeBytes);
  for (MISCBLOCK block : {made, grown}) {
    std::vector<uint8_t> content(kLargeBytes, 0xFF);
    ASSERT_EQ(MiscBlockRead(block, 0, kLargeBytes, content.data()), kLargeBytes);
    EXPECT_EQ(std::count(content.begin(), content.end(), 0), static_cast<long>(kLargeBytes));
    MiscBlockFree(block);
  }
}

// Blocks that grow, shrink and are freed in turn, so that each grows through
// pages the others let go (some of them joined across separate mappings),
// keep every byte.
TEST(MiscKeptPagesTest, BlocksGrowingThroughEachOthersPagesKeepTheirContent) {
  constexpr int kBlocks = 3;
  constexpr int kRounds = 4;
  std::vector<MISCBLOCK> blocks(kBlocks);
  std::vector<uint32_t> sizes(kBlocks, 0);
  for (int round = 0; round < kRounds; ++round) {
    for (int b = 0; b < kBlocks; ++b) {
      SCOPED_TRACE("round " + std::to_string(round) + " block " + std::to_string(b));
      if (round == 0) blocks[b] = MiscBlockCreate(0, 1);
      uint32_t adding = kLargeBytes / 2 + static_cast<uint32_t>(b) * kChunk * 8;
      auto seed = static_cast<uint8_t>(16 * round + b);
      uint32_t at = sizes[b];
      Append(blocks[b], adding, seed);
      sizes[b] += adding;
      ASSERT_TRUE(HoldsAppended(blocks[b], at, adding, seed));
    }
    // Every other round one block goes and another shrinks to nothing, so
    // that their pages are kept while the third grows on.
    int freed = round % kBlocks;
    ASSERT_EQ(MiscBlockFree(blocks[freed]), 1);
    blocks[freed] = MiscBlockCreate(0, 1);
    sizes[freed] = 0;
    int emptied = (round + 1) % kBlocks;
    ASSERT_EQ(MiscBlockDelete(blocks[emptied], 0, sizes[emptied]), sizes[emptied]);
    sizes[emptied] = 0;
  }
  for (MISCBLOCK block : blocks) MiscBlockFree(block);
}

// Pages past the kept limit (32 MiB) go back to the system when their
// blocks are freed.
TEST(MiscKeptPagesTest, FreedPagesPastTheKeptLimitAreGivenBack) {
  constexpr size_t kKeptLimit = 32 * kMiB;
  constexpr uint32_t kBlockBytes = 24u << 20;
  constexpr int kBlocks = 3;
  std::vector<MISCBLOCK> blocks;
  for (int b = 0; b < kBlocks; ++b) {
    blocks.push_back(MiscBlockCreate(0, 1));
    ASSERT_EQ(MiscBlockInsert(blocks.back(), 0, kBlockBytes, nullptr), kBlockBytes);
  }
  size_t held = ResidentBytes();
  for (MISCBLOCK block : blocks) ASSERT_EQ(MiscBlockFree(block), 1);
  size_t givenBack = held - ResidentBytes();
  // Of 72 MiB, at most the limit stays (with a little slack for room
  // rounding and the heap).
  EXPECT_GT(givenBack, size_t{kBlocks} * kBlockBytes - kKeptLimit - 4 * kMiB) << givenBack;
}

}  // namespace
