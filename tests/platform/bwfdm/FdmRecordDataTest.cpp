/*
 * Checks how keyed data is attached to a figure record in the caller's own buffer and read back.
 * Each piece is an entry of a 2-byte key, a 2-byte size that counts these 4 bytes too, and the
 * data; the entries form a chain behind the record's content. A change has to keep the record's
 * words in step: its length at 4, the chain's offset at 14 and size at 16, and a group's key bits
 * at 18.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace {

class FdmRecordDataTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = FdmCreateStore();
    // FdmSetFigureData grows the record in place and is told no buffer size, so the room must be
    // there beforehand.
    group_.bytes.resize(28000);
  }
  void TearDown() override { FdmDestroyStore(store_); }

  std::string Get(int key) {
    char buffer[256] = {};
    int n = FdmGetFigureData(store_, group_.data(), key, buffer, sizeof buffer);
    return std::string(buffer, n);
  }

  HFDM store_ = nullptr;
  fdmtest::Rec group_ = fdmtest::Composite({fdmtest::Point(1, 1)});
};

TEST_F(FdmRecordDataTest, CompositeChainKeepsKeysInOrderAndTheKeyWord) {
  const uint16_t base = group_.ReadU16LE(4);
  // Key 3 goes in before key 1, so the order checked below must come from the keys and not from
  // the calls. Key k sets bit k - 1 of the word at 18: 1 and 4 give 0x05.
  ASSERT_EQ(FdmSetFigureData(store_, group_.data(), 3, "macro", 5), 1);
  ASSERT_EQ(FdmSetFigureData(store_, group_.data(), 1, "name-of-group---", 16), 1);
  EXPECT_EQ(group_.ReadU16LE(14), base);            // attached offset
  EXPECT_EQ(group_.ReadU16LE(16), 4 + 16 + 4 + 5);  // attached size
  EXPECT_EQ(group_.ReadU16LE(18), 0x05);            // keys 1 and 3
  EXPECT_EQ(group_.ReadU16LE(4), base + 29);
  EXPECT_EQ(group_.ReadU16LE(base), 1);  // key 1 comes first
  EXPECT_EQ(group_.ReadU16LE(base + 2), 20);
  EXPECT_EQ(Get(1), "name-of-group---");
  EXPECT_EQ(Get(3), "macro");
  EXPECT_EQ(Get(2), "");

  ASSERT_EQ(FdmSetFigureData(store_, group_.data(), 3, "longer macro", 12), 1);
  EXPECT_EQ(Get(3), "longer macro");
  // Null data of length 0 removes a key; when the last one goes, the record is back at its first
  // length.
  ASSERT_EQ(FdmSetFigureData(store_, group_.data(), 1, nullptr, 0), 1);
  EXPECT_EQ(group_.ReadU16LE(18), 0x04);
  EXPECT_EQ(Get(1), "");
  ASSERT_EQ(FdmSetFigureData(store_, group_.data(), 3, nullptr, 0), 1);
  EXPECT_EQ(group_.ReadU16LE(4), base);
  EXPECT_EQ(group_.ReadU16LE(14), 0);
  EXPECT_EQ(group_.ReadU16LE(16), 0);
}

TEST_F(FdmRecordDataTest, ChainThatWouldPassTheLimitIsRefusedAndTheRecordKept) {
  // With the 4-byte entry head this leaves 6 of the buffer's 28000 bytes, fewer than the record's
  // own fields take.
  std::string big(27990, 'x');
  const std::string before(group_.bytes.begin(), group_.bytes.end());
  EXPECT_EQ(FdmSetFigureData(store_, group_.data(), 2, big.data(), int(big.size())), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_TOO_LARGE);
  EXPECT_EQ(std::string(group_.bytes.begin(), group_.bytes.end()), before);
  EXPECT_EQ(FdmSetFigureData(store_, group_.data(), 7, "x", 1), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_ARGUMENT);
}

TEST_F(FdmRecordDataTest, SimpleKindsKeepTheChainBehindTheirContent) {
  fdmtest::Rec line = fdmtest::Line(0, 0, 1, 1);
  line.bytes.resize(64);
  ASSERT_EQ(FdmSetFigureData(store_, line.data(), 5, "abcd", 4), 1);
  // The entry of 4 + 4 bytes makes the length 40, while FdmGetRecordSize with part 0 still gives
  // the 32 of the content.
  EXPECT_EQ(line.ReadU16LE(14), 32);
  EXPECT_EQ(line.ReadU16LE(4), 40);
  EXPECT_EQ(FdmGetRecordSize(store_, line.data(), 0), 32);
  char out[4];
  EXPECT_EQ(FdmGetFigureData(store_, line.data(), 5, out, 4), 4);
  EXPECT_EQ(std::memcmp(out, "abcd", 4), 0);
  fdmtest::Rec frame = fdmtest::TextFrame(0, 0, 1, 1, 0);
  EXPECT_EQ(FdmGetFigureData(store_, frame.data(), 1, out, 4), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
}

// A record whose attached-data place lies outside its own length is refused
// whole: nothing is read or written past the record.
TEST_F(FdmRecordDataTest, ChainPlacedOutsideTheRecordIsRefused) {
  fdmtest::Rec line = fdmtest::Line(0, 0, 1, 1);
  line.U16(14, 36);  // behind the record's 32 bytes
  // An 8-byte entry written at 36 would end at 44, past these 40 bytes.
  line.bytes.resize(40);
  line.bytes.shrink_to_fit();
  const std::string before(line.bytes.begin(), line.bytes.end());
  EXPECT_EQ(FdmSetFigureData(store_, line.data(), 5, "abcd", 4), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(std::string(line.bytes.begin(), line.bytes.end()), before);

  fdmtest::Rec group = fdmtest::Composite({fdmtest::Point(1, 1)});
  const uint16_t whole = group.ReadU16LE(4);
  group.U16(14, whole - 4).U16(16, 64);  // the chain would run past the end
  char out[4];
  EXPECT_EQ(FdmGetFigureData(store_, group.data(), 1, out, 4), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(FdmSetFigureData(store_, group.data(), 1, "abcd", 4), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
}

}  // namespace
