// The shared helpers: byte order, the bounded cursor and the scope guards.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "shell/InlineHelpers.h"

namespace {

// Checks the byte-order functions, ByteCursor and the two scope guards on small local buffers and
// on the process-wide error and backup state. The cursor tests follow its offset through
// successful reads and writes and through refused ones. The guard tests compare the shared state
// before and after a block, so each must leave that state as it found it for the tests that
// follow.
TEST(InlineHelpersTest, ByteOrderWritersGiveTheBytesAndReadersRestoreTheValue) {
  std::array<uint8_t, 4> big{};
  std::array<uint8_t, 4> little{};
  WriteUInt32BigEndian(big.data(), 0x01020304);
  WriteUInt32LittleEndian(little.data(), 0x01020304);
  EXPECT_EQ(big, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(little, (std::array<uint8_t, 4>{4, 3, 2, 1}));
  // Besides the mixed value these are the extremes, and 0x80000001 has its top bit set, which
  // would show up a sign error when the bytes are joined.
  for (uint32_t value : {0x01020304u, 0u, 0xFFFFFFFFu, 0x80000001u}) {
    WriteUInt32BigEndian(big.data(), value);
    WriteUInt32LittleEndian(little.data(), value);
    uint32_t fromBig = 0;
    uint32_t fromLittle = 0;
    ReadUInt32BigEndian(&fromBig, big.data());
    ReadUInt32LittleEndian(&fromLittle, little.data());
    EXPECT_EQ(fromBig, value);
    EXPECT_EQ(fromLittle, value);
  }
}

TEST(InlineHelpersTest, TheCursorReadsLittleEndianAndStopsAtTheEnd) {
  std::array<uint8_t, 7> bytes{0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xAA};
  ByteCursor cursor(bytes.data(), bytes.size());
  int32_t word = 0;
  int16_t half = 0;
  ASSERT_TRUE(cursor.ReadInt32(&word));
  // The lowest byte comes first: 78 56 34 12 reads as 0x12345678, and the next two, FE FF, as
  // 0xFFFE, which is -2 in 16 bits.
  EXPECT_EQ(word, 0x12345678);
  ASSERT_TRUE(cursor.ReadInt16(&half));
  EXPECT_EQ(half, -2);
  EXPECT_EQ(cursor.Offset(), 6u);
  // One byte is left: nothing fits, nothing changes.
  word = 7;
  half = 9;
  EXPECT_FALSE(cursor.ReadInt32(&word));
  EXPECT_FALSE(cursor.ReadInt16(&half));
  // A refused write must not store even the one byte that would fit, hence the look at bytes[6]
  // below.
  EXPECT_FALSE(cursor.WriteInt16(0x1234));
  EXPECT_EQ(word, 7);
  EXPECT_EQ(half, 9);
  EXPECT_EQ(bytes[6], 0xAA);
  EXPECT_EQ(cursor.Offset(), 6u);
}

TEST(InlineHelpersTest, TheCursorWritesLittleEndianAndAdvances) {
  std::array<uint8_t, 4> bytes{};
  ByteCursor cursor(bytes.data(), bytes.size());
  ASSERT_TRUE(cursor.WriteInt16(0x1234));
  ASSERT_TRUE(cursor.WriteInt16(-1));
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x34, 0x12, 0xFF, 0xFF}));
  EXPECT_EQ(cursor.Offset(), 4u);
}

TEST(InlineHelpersTest, IsDifferentFromStored) {
  const int32_t stored = -5;
  EXPECT_FALSE(IsDifferentFromStored(&stored, -5));
  EXPECT_TRUE(IsDifferentFromStored(&stored, 5));
}

class CountedException : public CException {
 public:
  explicit CountedException(int* deleted) : deleted_(deleted) {}
  // Counting in the destructor makes both a forgotten and a double deletion visible to the test.
  ~CountedException() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST(InlineHelpersTest, TheExceptionGuardDeletesItsExceptionOnceAndClearsTheErrorState) {
  int deleted = 0;
  SprSetErrorInfo(0, u"failed", E_FAIL, 0, 5, nullptr, 0, 0);
  ASSERT_TRUE(SprGetLastError()->pending);
  {
    CaughtExceptionGuard guard;
    // The guard takes over the exception, which therefore has to come from new; the end of the
    // block deletes it.
    guard.Hold(new CountedException(&deleted));
  }
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(SprGetLastError()->pending);
  // Without an exception the error state is left alone.
  SprSetErrorInfo(0, u"kept", E_FAIL, 0, 6, nullptr, 0, 0);
  { CaughtExceptionGuard guard; }
  EXPECT_TRUE(SprGetLastError()->pending);
  // The pending error was left on purpose, so it is removed here before another test runs.
  SprClearErrorState();
}

TEST(InlineHelpersTest, TheBackupGuardReleasesAlsoWhenAnExceptionLeaves) {
  // Compared with the starting count and not with 0, so an earlier prohibition does not disturb
  // the test.
  const LONG before = GetAutoBackupBusyCount();
  // The guard only gives back a prohibition; the matching call has to be made before it is built.
  ProhibitAutoBackup();
  { AutoBackupGuard guard; }
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
  ProhibitAutoBackup();
  EXPECT_THROW(
      {
        AutoBackupGuard guard;
        throw std::runtime_error("page operation failed");
      },
      std::runtime_error);
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
}

}  // namespace
