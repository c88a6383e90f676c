/*
 * Drives the block library through handles: growable arrays of fixed-size elements that can be
 * edited, locked, copied, stamped and rolled back. Each test makes its own blocks, calls the
 * library and mostly compares the whole content, read back as a string, with the expected one. A
 * refused call returns zero or null and leaves a code in the library's last error, so that code is
 * read before another library call is made. Of the numbered calls, 490 remembers the content, 488
 * tells whether a state is held, 489 exchanges content and state, and 487 drops the state.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscError.h"

namespace {

// The string is sized in bytes but the read counts elements, so this works for blocks of wide
// elements too: 3 elements of 20 bytes give 60 characters.
std::string Content(MISCBLOCK block) {
  std::string bytes(MiscBlockSize(block) * MiscBlockElementSize(block), '\0');
  MiscBlockRead(block, 0, MiscBlockSize(block), bytes.data());
  return bytes;
}

// With one-byte elements the text length is also the element count; the terminating zero is not
// stored. The caller frees the block.
MISCBLOCK ByteBlockWith(const std::string& text) {
  MISCBLOCK block = MiscBlockCreate(0, 1);
  MiscBlockInsert(block, 0, static_cast<uint32_t>(text.size()), text.data());
  return block;
}

TEST(MiscBlockTest, CreatesZeroedElementsAndCountsInElements) {
  MISCBLOCK block = MiscBlockCreate(3, 20);
  ASSERT_NE(block, 0u);
  EXPECT_EQ(MiscBlockSize(block), 3u);
  EXPECT_EQ(MiscBlockElementSize(block), 20u);
  EXPECT_EQ(Content(block), std::string(60, '\0'));
  EXPECT_EQ(MiscBlockFree(block), 1);
}

TEST(MiscBlockTest, InsertOverwriteDeleteAndReadEditTheContent) {
  MISCBLOCK block = ByteBlockWith("abcdef");
  EXPECT_EQ(MiscBlockInsert(block, 3, 2, "XY"), 2u);
  EXPECT_EQ(Content(block), "abcXYdef");
  // Eight bytes are held, so "12" replaces "ef" at 6 and 7, and "34" lengthens the block to ten.
  EXPECT_EQ(MiscBlockOverwrite(block, 6, 4, "1234"), 4u);  // grows past the end
  EXPECT_EQ(Content(block), "abcXYd1234");
  EXPECT_EQ(MiscBlockDelete(block, 1, 3), 3u);
  EXPECT_EQ(Content(block), "aYd1234");
  EXPECT_EQ(MiscBlockDelete(block, 5, 100), 2u);  // clipped at the end
  EXPECT_EQ(Content(block), "aYd12");
  char buffer[8] = {};
  // Reads are clipped like deletes: from offset 3 of five bytes only two remain, and a start at
  // the very end gives 0.
  EXPECT_EQ(MiscBlockRead(block, 3, 8, buffer), 2u);
  EXPECT_EQ(std::string(buffer, 2), "12");
  EXPECT_EQ(MiscBlockRead(block, 5, 1, buffer), 0u);
  // Null data inserts zeroed elements, which is why the expected string needs its explicit length
  // of 7.
  EXPECT_EQ(MiscBlockInsert(block, 2, 2, nullptr), 2u);
  EXPECT_EQ(Content(block), std::string("aY\0\0d12", 7));
  EXPECT_EQ(MiscBlockClear(block), 1);
  EXPECT_EQ(MiscBlockSize(block), 0u);
  MiscBlockFree(block);
}

TEST(MiscBlockTest, ElementBlocksMoveWholeElements) {
  MISCBLOCK block = MiscBlockCreate(0, 4);
  const uint32_t values[] = {1, 2, 3};
  EXPECT_EQ(MiscBlockInsert(block, 0, 3, values), 3u);
  const uint32_t extra = 9;
  // Offsets count elements, so 1 is byte 4 here and the new value lands between 1 and 2 without
  // splitting either.
  EXPECT_EQ(MiscBlockInsert(block, 1, 1, &extra), 1u);
  uint32_t out[4] = {};
  EXPECT_EQ(MiscBlockRead(block, 0, 4, out), 4u);
  EXPECT_EQ(std::vector<uint32_t>(out, out + 4), (std::vector<uint32_t>{1, 9, 2, 3}));
  MiscBlockFree(block);
}

TEST(MiscBlockTest, RefusalsReturnZeroAndRecordTheirCodes) {
  MISCBLOCK block = ByteBlockWith("abc");
  MISCBLOCK freed = MiscBlockCreate(0, 1);
  MiscBlockFree(freed);
  // The lambdas capture nothing, so that they convert to plain function pointers; both handles
  // therefore come in as parameters.
  struct Case {
    const char* what;
    uint32_t (*call)(MISCBLOCK block, MISCBLOCK freed);
    int32_t error;
  };
  // The block holds three bytes, so inserting at 4 would leave a gap, while 3 would still append.
  const Case cases[] = {
      {"insert beyond the end",
       [](MISCBLOCK b, MISCBLOCK) { return MiscBlockInsert(b, 4, 1, "x"); }, MISC_ERROR_BAD_RANGE},
      {"freed handle", [](MISCBLOCK, MISCBLOCK f) { return MiscBlockSize(f); },
       MISC_ERROR_BAD_HANDLE},
      {"element size 0", [](MISCBLOCK, MISCBLOCK) { return MiscBlockCreate(1, 0); },
       MISC_ERROR_BAD_ARGUMENT},
      {"too large", [](MISCBLOCK, MISCBLOCK) { return MiscBlockCreate(kMiscMaxBlockBytes + 1, 1); },
       MISC_ERROR_NO_MEMORY},
      {"roll back without a state",
       [](MISCBLOCK b, MISCBLOCK) { return static_cast<uint32_t>(MiscBlockOp489(b)); },
       MISC_ERROR_NO_STATE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each call, so that a code left by the previous case cannot pass for this
    // one's.
    MiscSetLastError(0);
    EXPECT_EQ(c.call(block, freed), 0u);
    EXPECT_EQ(MiscGetLastError(), c.error);
  }
  MiscBlockFree(block);
}

TEST(MiscBlockTest, FreedHandleIsNotReusedForTheNextBlock) {
  MISCBLOCK first = MiscBlockCreate(0, 1);
  MiscBlockFree(first);
  MISCBLOCK second = MiscBlockCreate(0, 1);
  EXPECT_NE(first, second);
  // The stale handle is refused and does not reach the second block, which the next line can still
  // free.
  EXPECT_EQ(MiscBlockFree(first), 0);
  EXPECT_EQ(MiscBlockFree(second), 1);
}

TEST(MiscBlockTest, LockedBlockKeepsItsSizeAndAddress) {
  MISCBLOCK block = ByteBlockWith("abcd");
  auto* data = static_cast<char*>(MiscBlockLock(block));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data, 4), "abcd");
  // An insert would change the size and might move the bytes that the pointer refers to, so the
  // lock refuses it.
  EXPECT_EQ(MiscBlockInsert(block, 0, 1, "x"), 0u);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_LOCKED);
  // An overwrite that stays within the size is allowed, and the pointer taken earlier sees it at
  // once.
  EXPECT_EQ(MiscBlockOverwrite(block, 0, 2, "XY"), 2u);
  EXPECT_EQ(std::string(data, 4), "XYcd");
  EXPECT_EQ(MiscBlockUnlock(block), 1);
  EXPECT_EQ(MiscBlockInsert(block, 0, 1, "x"), 1u);
  MiscBlockFree(block);
}

// A caller holding the lock may move bytes within the block by overwriting
// one range with another of the same content; the ranges may overlap.
TEST(MiscBlockTest, OverwriteFromTheLockedContentItselfMovesOverlappingBytes) {
  MISCBLOCK block = ByteBlockWith("abcdefgh");
  auto* data = static_cast<char*>(MiscBlockLock(block));
  ASSERT_NE(data, nullptr);
  // "abcde" moves two places up over itself. A plain front-to-back byte copy would read bytes it
  // had already replaced and give "abababah".
  EXPECT_EQ(MiscBlockOverwrite(block, 2, 5, data), 5u);
  EXPECT_EQ(std::string(data, 8), "ababcdeh");
  // The same five bytes move back down, the direction in which a back-to-front copy would go
  // wrong.
  EXPECT_EQ(MiscBlockOverwrite(block, 0, 5, data + 2), 5u);
  EXPECT_EQ(std::string(data, 8), "abcdedeh");
  MiscBlockUnlock(block);
  MiscBlockFree(block);
}

TEST(MiscBlockTest, RollbackRestoresTheBlockByteForByte) {
  MISCBLOCK block = ByteBlockWith("figure records");
  const std::string before = Content(block);
  EXPECT_EQ(MiscBlockOp488(block), 0);
  ASSERT_EQ(MiscBlockOp490(block), 1);
  EXPECT_EQ(MiscBlockOp488(block), 1);
  // Three kinds of edit follow one remembered state: the text becomes "newfigure records", then
  // "newfi records", then "ne!fi records". One exchange has to undo them together.
  MiscBlockInsert(block, 0, 3, "new");
  MiscBlockDelete(block, 5, 4);
  MiscBlockOverwrite(block, 2, 1, "!");
  const std::string changed = Content(block);
  ASSERT_NE(changed, before);
  ASSERT_EQ(MiscBlockOp489(block), 1);
  EXPECT_EQ(Content(block), before);
  ASSERT_EQ(MiscBlockOp489(block), 1);  // a second exchange brings the change back
  EXPECT_EQ(Content(block), changed);
  MiscBlockFree(block);
}

// Caps the process's address space, for the object's lifetime, at what it
// maps now and `room` bytes more, so that a larger allocation fails the way
// it does when memory runs out.
class AddressSpaceCap {
 public:
  // The first number in statm is the mapped size in pages. Only the soft limit is lowered; the
  // hard limit stays, which is what lets the destructor raise the soft one again.
  explicit AddressSpaceCap(size_t room) {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    getrlimit(RLIMIT_AS, &saved_);
    rlimit capped = saved_;
    capped.rlim_cur = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + room;
    // Stays false when the page count could not be read, the cap would not lie below the hard
    // limit, or the system refuses it. Tests must check this, since without the cap the allocation
    // they expect to fail may succeed.
    applied_ =
        pages != 0 && capped.rlim_cur < saved_.rlim_max && setrlimit(RLIMIT_AS, &capped) == 0;
  }
  ~AddressSpaceCap() {
    if (applied_) setrlimit(RLIMIT_AS, &saved_);
  }
  // A copy would restore the limit when it died, lifting the cap while the other object still
  // stood for it.
  AddressSpaceCap(const AddressSpaceCap&) = delete;
  AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;
  bool Applied() const { return applied_; }

 private:
  rlimit saved_{};
  bool applied_ = false;
};

// Remembering needs a copy of the content; when memory for it runs out the
// call fails with the library's out-of-memory code and the state remembered
// before stays, so a roll back still restores it.
TEST(MiscBlockTest, RememberingWithoutMemoryFailsAndKeepsTheEarlierState) {
  // More than the library keeps of freed pages (32 MiB), so the copy needs
  // pages the process does not have yet.
  constexpr uint32_t kBytes = 48u << 20;
  MISCBLOCK block = MiscBlockCreate(kBytes, 1);
  ASSERT_NE(block, 0u);
  // This state, all zeros, is taken before the cap. The overwrite that follows makes the content
  // differ from it in the first byte, which tells the two apart at the end.
  ASSERT_EQ(MiscBlockOp490(block), 1);
  ASSERT_EQ(MiscBlockOverwrite(block, 0, 1, "x"), 1u);
  {
    // The copy needs 48 MiB and only 16 MiB more may be mapped. The inner scope lifts the cap
    // before the roll back and the remaining checks run.
    AddressSpaceCap cap(16u << 20);
    ASSERT_TRUE(cap.Applied());
    MiscSetLastError(MISC_ERROR_NONE);
    EXPECT_EQ(MiscBlockOp490(block), 0);
    EXPECT_EQ(MiscGetLastError(), MISC_ERROR_NO_MEMORY);
  }
  EXPECT_EQ(MiscBlockOp488(block), 1);
  ASSERT_EQ(MiscBlockOp489(block), 1);
  // Starts as the changed value, so only a read that really delivers the remembered zero passes.
  char first = 'x';
  ASSERT_EQ(MiscBlockRead(block, 0, 1, &first), 1u);
  EXPECT_EQ(first, '\0');
  EXPECT_EQ(MiscBlockFree(block), 1);
}

// A copy between blocks takes the source elements out first; when memory
// for them runs out the copy fails with the out-of-memory code and the
// target is left as it was.
TEST(MiscBlockTest, CopyWithoutMemoryFailsAndLeavesTheTarget) {
  constexpr uint32_t kBytes = 48u << 20;  // as above: past the kept pages
  MISCBLOCK source = MiscBlockCreate(kBytes, 1);
  MISCBLOCK target = ByteBlockWith("target");
  ASSERT_NE(source, 0u);
  {
    // Set after both blocks exist, so that it is the copy that runs short and not the creation of
    // the source.
    AddressSpaceCap cap(16u << 20);
    ASSERT_TRUE(cap.Applied());
    MiscSetLastError(MISC_ERROR_NONE);
    EXPECT_EQ(MiscBlockInsertCopy(target, 0, source, 0, kBytes), 0u);
    EXPECT_EQ(MiscGetLastError(), MISC_ERROR_NO_MEMORY);
  }
  EXPECT_EQ(Content(target), "target");
  MiscBlockFree(source);
  MiscBlockFree(target);
}

TEST(MiscBlockTest, CommitKeepsTheChangeAndDropsTheState) {
  MISCBLOCK block = ByteBlockWith("abc");
  MiscBlockOp490(block);
  MiscBlockOverwrite(block, 0, 1, "z");
  EXPECT_EQ(MiscBlockOp487(block), 1);
  EXPECT_EQ(MiscBlockOp488(block), 0);
  EXPECT_EQ(Content(block), "zbc");
  // With the state gone there is nothing to exchange, so the roll back returns 0 and "zbc" stays.
  EXPECT_EQ(MiscBlockOp489(block), 0);
  EXPECT_EQ(MiscBlockOp487(block), 1);  // commit without a begin does no harm
  EXPECT_EQ(Content(block), "zbc");
  MiscBlockFree(block);
}

TEST(MiscBlockTest, CopiesBetweenBlocksOverwriteOrInsert) {
  MISCBLOCK source = ByteBlockWith("0123456789");
  MISCBLOCK target = ByteBlockWith("abcdef");
  EXPECT_EQ(MiscBlockCopy(target, 1, source, 4, 3), 3u);
  EXPECT_EQ(Content(target), "a456ef");
  // Offset 6 equals the target's size, so the insert appends.
  EXPECT_EQ(MiscBlockInsertCopy(target, 6, source, 0, 2), 2u);
  EXPECT_EQ(Content(target), "a456ef01");
  // Ten elements are held and 9 + 2 is 11. Unlike a read, a copy is refused outright rather than
  // clipped to the one element left.
  EXPECT_EQ(MiscBlockCopy(target, 0, source, 9, 2), 0u);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_RANGE);
  // Elements of 4 bytes cannot take elements of 1 byte: the sizes of both blocks must agree.
  MISCBLOCK wide = MiscBlockCreate(1, 4);
  EXPECT_EQ(MiscBlockCopy(wide, 0, source, 0, 1), 0u);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_ARGUMENT);
  MiscBlockFree(source);
  MiscBlockFree(target);
  MiscBlockFree(wide);
}

TEST(MiscBlockTest, SpliceReplacesARangeByOneOfAnyLength) {
  struct Case {
    uint32_t offset, count;
    const char* data;
    uint32_t newCount;
    std::string after;
  };
  // Each row starts again from "abcdef". A count of 0 makes the splice a pure insert, a new count
  // of 0 a pure delete, and null data gives zeroed elements.
  const Case cases[] = {
      {2, 2, "XY", 2, "abXYef"},      // same length
      {2, 2, "WXYZ", 4, "abWXYZef"},  // longer
      {1, 4, "Q", 1, "aQf"},          // shorter
      {6, 0, "gh", 2, "abcdefgh"},    // at the end
      {0, 6, nullptr, 0, ""},         // all of it
      {3, 0, nullptr, 2, std::string("abc\0\0def", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.count << " " << c.newCount);
    MISCBLOCK block = ByteBlockWith("abcdef");
    EXPECT_EQ(MiscBlockSplice(block, c.offset, c.count, c.data, c.newCount), 1);
    EXPECT_EQ(Content(block), c.after);
    MiscBlockFree(block);
  }
}

TEST(MiscBlockTest, SpliceRefusesARangePastTheEndAndAResizeWhileLocked) {
  MISCBLOCK block = ByteBlockWith("abcdef");
  EXPECT_EQ(MiscBlockSplice(block, 5, 2, "xy", 2), 0);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_RANGE);
  ASSERT_NE(MiscBlockLock(block), nullptr);
  // Two bytes replaced by three would resize the block, which the lock forbids; two by two is
  // accepted below.
  EXPECT_EQ(MiscBlockSplice(block, 1, 2, "xyz", 3), 0);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_LOCKED);
  EXPECT_EQ(MiscBlockSplice(block, 1, 2, "xy", 2), 1);  // in place
  MiscBlockUnlock(block);
  EXPECT_EQ(Content(block), "axydef");
  MiscBlockFree(block);
}

uint64_t StampOf(MISCBLOCK block) {
  uint64_t stamp = 0;
  EXPECT_EQ(MiscBlockGetStamps(&block, 1, &stamp), 1);
  return stamp;
}

TEST(MiscBlockTest, EveryChangeAddsOneToTheStampAndReadsKeepIt) {
  MISCBLOCK block = ByteBlockWith("abcdef");
  MISCBLOCK other = ByteBlockWith("012");
  struct Step {
    const char* what;
    bool changes;
    void (*run)(MISCBLOCK block, MISCBLOCK other);
  };
  // The steps run in order on the same block: the roll back needs the state that "begin"
  // remembered, and the commit then drops it.
  const Step steps[] = {
      {"read", false,
       [](MISCBLOCK b, MISCBLOCK) {
         char c[2];
         MiscBlockRead(b, 0, 2, c);
       }},
      {"lock", false,
       [](MISCBLOCK b, MISCBLOCK) {
         MiscBlockLock(b);
         MiscBlockUnlock(b);
       }},
      {"begin", false, [](MISCBLOCK b, MISCBLOCK) { MiscBlockOp490(b); }},
      {"insert", true, [](MISCBLOCK b, MISCBLOCK) { MiscBlockInsert(b, 1, 1, "x"); }},
      {"overwrite", true, [](MISCBLOCK b, MISCBLOCK) { MiscBlockOverwrite(b, 0, 1, "y"); }},
      {"splice", true, [](MISCBLOCK b, MISCBLOCK) { MiscBlockSplice(b, 0, 1, "zz", 2); }},
      {"delete", true, [](MISCBLOCK b, MISCBLOCK) { MiscBlockDelete(b, 0, 1); }},
      {"copy", true, [](MISCBLOCK b, MISCBLOCK o) { MiscBlockCopy(b, 0, o, 0, 1); }},
      {"insert copy", true, [](MISCBLOCK b, MISCBLOCK o) { MiscBlockInsertCopy(b, 0, o, 0, 1); }},
      {"roll back", true, [](MISCBLOCK b, MISCBLOCK) { MiscBlockOp489(b); }},
      {"commit", false, [](MISCBLOCK b, MISCBLOCK) { MiscBlockOp487(b); }},
      {"clear", true, [](MISCBLOCK b, MISCBLOCK) { MiscBlockClear(b); }},
  };
  // Gathers the stamps read from both blocks, to compare with that of the block created
  // afterwards.
  std::vector<uint64_t> seen{StampOf(block), StampOf(other)};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    uint64_t before = StampOf(block);
    step.run(block, other);
    uint64_t after = StampOf(block);
    EXPECT_EQ(after, before + (step.changes ? 1 : 0));
    seen.push_back(after);
  }
  // A block made in the place of a freed one starts with a stamp of its own.
  MiscBlockFree(block);
  MISCBLOCK next = ByteBlockWith("abcdef");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), StampOf(next)), 0);
  // Both start at 1, so the zero found in the first slot shows that a stale handle anywhere in the
  // list also voids the stamps of valid ones.
  uint64_t stamps[2] = {1, 1};
  const MISCBLOCK pair[] = {next, block};
  EXPECT_EQ(MiscBlockGetStamps(pair, 2, stamps), 0);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_HANDLE);
  EXPECT_EQ(stamps[0], 0u);
  MiscBlockFree(next);
  MiscBlockFree(other);
}

TEST(MiscBlockTest, LockStampedLocksOneBlockAndStampsSeveral) {
  MISCBLOCK block = ByteBlockWith("abc");
  MISCBLOCK other = ByteBlockWith("xyz");
  // Stamps come back in the order of this list, and the block to be locked need not stand first in
  // it.
  const MISCBLOCK both[] = {other, block};
  uint64_t stamps[2] = {};
  auto* data = static_cast<char*>(MiscBlockLockStamped(block, both, 2, stamps));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data, 3), "abc");
  EXPECT_EQ(stamps[0], StampOf(other));
  EXPECT_EQ(stamps[1], StampOf(block));
  EXPECT_EQ(MiscBlockInsert(block, 0, 1, "x"), 0u);  // locked
  EXPECT_EQ(MiscBlockUnlock(block), 1);
  MISCBLOCK freed = MiscBlockCreate(0, 1);
  MiscBlockFree(freed);
  const MISCBLOCK stale[] = {block, freed};
  // The block to be locked is valid, yet the freed one in the list fails the whole call; the
  // insert below shows that no lock was kept.
  EXPECT_EQ(MiscBlockLockStamped(block, stale, 2, stamps), nullptr);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_HANDLE);
  EXPECT_EQ(MiscBlockInsert(block, 0, 1, "x"), 1u);  // left unlocked
  MiscBlockFree(block);
  MiscBlockFree(other);
}

// A block grows past the size from which it lives in pages of its own, and
// shrinks back, keeping every byte; a roll back restores it.
TEST(MiscBlockTest, LargeBlockGrowsAndShrinksKeepingItsContent) {
  constexpr uint32_t kChunk = 48 * 1024;
  constexpr uint32_t kChunks = 24;  // past 1 MiB
  MISCBLOCK block = MiscBlockCreate(0, 1);
  std::string expected;
  for (uint32_t i = 0; i < kChunks; ++i) {
    // Each chunk has a letter of its own, 'a' to 'x', so a chunk that is lost or misplaced shows
    // in the comparison.
    std::string chunk(kChunk, static_cast<char>('a' + i));
    // Every other chunk goes in front, moving all the block holds.
    uint32_t at = i % 2 ? 0 : MiscBlockSize(block);
    ASSERT_EQ(MiscBlockInsert(block, at, kChunk, chunk.data()), kChunk);
    expected.insert(at, chunk);
  }
  ASSERT_EQ(Content(block), expected);
  ASSERT_EQ(MiscBlockOp490(block), 1);
  // Takes out 22 of the 24 chunks, so the block falls from 1152 KiB to 96 KiB and keeps only the
  // first and last.
  const uint32_t middle = kChunk * (kChunks - 2);
  ASSERT_EQ(MiscBlockDelete(block, kChunk, middle), middle);
  EXPECT_EQ(Content(block), expected.substr(0, kChunk) + expected.substr(kChunk + middle));
  ASSERT_EQ(MiscBlockOp489(block), 1);
  EXPECT_EQ(Content(block), expected);
  MiscBlockFree(block);
}

}  // namespace
