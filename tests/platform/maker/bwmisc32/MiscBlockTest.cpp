#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscError.h"

namespace {

std::string Content(MISCBLOCK block) {
  std::string bytes(MiscBlockSize(block) * MiscBlockElementSize(block), '\0');
  MiscBlockRead(block, 0, MiscBlockSize(block), bytes.data());
  return bytes;
}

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
  EXPECT_EQ(MiscBlockOverwrite(block, 6, 4, "1234"), 4u);  // grows past the end
  EXPECT_EQ(Content(block), "abcXYd1234");
  EXPECT_EQ(MiscBlockDelete(block, 1, 3), 3u);
  EXPECT_EQ(Content(block), "aYd1234");
  EXPECT_EQ(MiscBlockDelete(block, 5, 100), 2u);  // clipped at the end
  EXPECT_EQ(Content(block), "aYd12");
  char buffer[8] = {};
  EXPECT_EQ(MiscBlockRead(block, 3, 8, buffer), 2u);
  EXPECT_EQ(std::string(buffer, 2), "12");
  EXPECT_EQ(MiscBlockRead(block, 5, 1, buffer), 0u);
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
  struct Case {
    const char* what;
    uint32_t (*call)(MISCBLOCK block, MISCBLOCK freed);
    int32_t error;
  };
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
  EXPECT_EQ(MiscBlockFree(first), 0);
  EXPECT_EQ(MiscBlockFree(second), 1);
}

TEST(MiscBlockTest, LockedBlockKeepsItsSizeAndAddress) {
  MISCBLOCK block = ByteBlockWith("abcd");
  auto* data = static_cast<char*>(MiscBlockLock(block));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data, 4), "abcd");
  EXPECT_EQ(MiscBlockInsert(block, 0, 1, "x"), 0u);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_LOCKED);
  EXPECT_EQ(MiscBlockOverwrite(block, 0, 2, "XY"), 2u);
  EXPECT_EQ(std::string(data, 4), "XYcd");
  EXPECT_EQ(MiscBlockUnlock(block), 1);
  EXPECT_EQ(MiscBlockInsert(block, 0, 1, "x"), 1u);
  MiscBlockFree(block);
}

TEST(MiscBlockTest, RollbackRestoresTheBlockByteForByte) {
  MISCBLOCK block = ByteBlockWith("figure records");
  const std::string before = Content(block);
  EXPECT_EQ(MiscBlockOp488(block), 0);
  ASSERT_EQ(MiscBlockOp490(block), 1);
  EXPECT_EQ(MiscBlockOp488(block), 1);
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

TEST(MiscBlockTest, CommitKeepsTheChangeAndDropsTheState) {
  MISCBLOCK block = ByteBlockWith("abc");
  MiscBlockOp490(block);
  MiscBlockOverwrite(block, 0, 1, "z");
  EXPECT_EQ(MiscBlockOp487(block), 1);
  EXPECT_EQ(MiscBlockOp488(block), 0);
  EXPECT_EQ(Content(block), "zbc");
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
  EXPECT_EQ(MiscBlockInsertCopy(target, 6, source, 0, 2), 2u);
  EXPECT_EQ(Content(target), "a456ef01");
  EXPECT_EQ(MiscBlockCopy(target, 0, source, 9, 2), 0u);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_RANGE);
  MISCBLOCK wide = MiscBlockCreate(1, 4);
  EXPECT_EQ(MiscBlockCopy(wide, 0, source, 0, 1), 0u);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_ARGUMENT);
  MiscBlockFree(source);
  MiscBlockFree(target);
  MiscBlockFree(wide);
}

}  // namespace
