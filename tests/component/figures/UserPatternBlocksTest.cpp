/*
 * Checks that a user pattern turns into a row of byte blocks and back. A block starts with a width
 * and a height byte, followed by its pattern bytes. The writer takes only the sizes named in the
 * flags, and the reader needs the writer's count and length along with the bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "objectmodel/attributes/UserPattern.h"
#include "figures/UserPatternBlocks.h"

namespace {

TEST(UserPatternBlocksTest, BlocksFollowThePresenceFlagsInSizeOrder) {
  CUserPattern pattern;
  pattern.m_flags = 0x1 | 0x4;  // 8 and 24
  pattern.m_pattern8[7] = 0x81;
  pattern.m_pattern24[71] = 0x42;
  pattern.m_pattern16[0] = 0xFF;  // not present: not written
  std::array<uint8_t, figures::kUserPatternBlocksMaxBytes> out{};
  const figures::UserPatternBlocksInfo info = figures::WriteUserPatternBlocks(pattern, out);
  EXPECT_EQ(info.count, 2);
  // Two header bytes and 8 rows of 1 byte make 10, two and 24 rows of 3 bytes make 74, so the
  // second block starts at offset 10.
  EXPECT_EQ(info.length, 10 + 74);
  EXPECT_EQ(info.sizeMask, 0x5);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], 8);
  EXPECT_EQ(out[9], 0x81);
  EXPECT_EQ(out[10], 24);
  EXPECT_EQ(out[10 + 2 + 71], 0x42);

  CUserPattern read;
  read.m_pattern16[3] = 0x11;  // a size without a block is cleared
  ASSERT_TRUE(figures::ReadUserPatternBlocks(std::span<const uint8_t>(out.data(), info.length),
                                             info.count, &read));
  EXPECT_EQ(read.m_flags, 0x5);
  EXPECT_FALSE(read.Equals(pattern));  // the source keeps its 16-pixel byte
  EXPECT_EQ(read.m_pattern16[3], 0);
  EXPECT_EQ(read.m_pattern8[7], 0x81);
  EXPECT_EQ(read.m_pattern24[71], 0x42);
}

TEST(UserPatternBlocksTest, MalformedBlocksLeaveThePatternAlone) {
  CUserPattern read;
  read.m_flags = 0x2;
  read.m_pattern16[0] = 0x77;
  const std::vector<std::vector<uint8_t>> bad = {
      {12, 12, 0, 0},               // no such size
      {16, 8, 0, 0},                // height differs
      std::vector<uint8_t>(20, 0),  // width 0
  };
  // One pattern serves all the bad inputs, so a reader that cleared sizes before checking its
  // blocks would fail here.
  for (const auto& data : bad) {
    EXPECT_FALSE(figures::ReadUserPatternBlocks(data, 1, &read));
    EXPECT_EQ(read.m_flags, 0x2);
    EXPECT_EQ(read.m_pattern16[0], 0x77);
  }
  const std::vector<uint8_t> cut = {32, 32, 1, 2, 3};  // runs past the data
  EXPECT_FALSE(figures::ReadUserPatternBlocks(cut, 1, &read));
  EXPECT_FALSE(figures::ReadUserPatternBlocks(cut, 1, nullptr));
}

}  // namespace
