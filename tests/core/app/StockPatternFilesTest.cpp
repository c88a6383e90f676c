// The stock hatch and line pattern files through the store's entries: the
// exact bytes of a saved hatch file, the files a load refuses and the line
// pattern list's rules for its file and for equal patterns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "../controls/HatchPatternStore.h"
#include "FileSizeLimit.h"
#include "StockPatternFiles.h"
#include "win/Paths.h"

namespace {

using core::HatchPatternSize;

// The pattern store is shared by the whole process while the files are not: each test gets a
// directory named after the process and the test, and starts with both pattern lists reset. Tests
// fill the store, save or load through the core's entries, and compare the raw bytes or the store.
class StockPatternFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("stock-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "Dr11_stk.uhp";
    // The core is given the path in its Windows form, while the fixture's own reads and writes use
    // the Linux path of the same file.
    name = win::WindowsPathFromLinux(file_.string());
    Store().hatches.Clear();
    Store().linePatterns = core::LinePatternList();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static core::AttributePatternStore& Store() { return core::GetAttributePatternStore(); }
  std::vector<uint8_t> FileBytes() const {
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened reads as no bytes, so a save that wrote nothing fails the
    // comparison.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteFile(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> Counting(size_t n, uint8_t first) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
  }
  static void PutU32(std::vector<uint8_t>& bytes, uint32_t v) {
    // The lowest byte goes first: 64 is written as 40 00 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }

  std::u16string name;

 private:
  std::filesystem::path dir_;
  std::filesystem::path file_;
};

TEST_F(StockPatternFilesTest, AnEntryWithOnlyBIsSavedWithItsOffsetAndThirtyTwoBytes) {
  const std::vector<uint8_t> b = Counting(32, 0x40);
  ASSERT_TRUE(Store().hatches.NewEntry().SetFromBytes(HatchPatternSize::B, b));
  ASSERT_TRUE(core::SaveHatchPatternFile(name.c_str()));

  std::vector<uint8_t> expected = {'B', 'W', 'U', 'P'};
  PutU32(expected, 0x00010001);  // version
  PutU32(expected, 64);          // 16 header + 16 index + 32 pattern
  PutU32(expected, 1);           // entries
  // The index has one offset for each of A, B, C and D, counted from the start of the file. B
  // starts at 32, after 16 bytes of header and 16 of index; 0 stands for a pattern that is not
  // set.
  for (uint32_t offset : {0u, 32u, 0u, 0u}) PutU32(expected, offset);
  expected.insert(expected.end(), b.begin(), b.end());
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(StockPatternFilesTest, SavedEntriesLoadBackInOrderWithTheirPatterns) {
  core::HatchPatternEntry& first = Store().hatches.NewEntry();
  ASSERT_TRUE(first.SetFromBytes(HatchPatternSize::A, Counting(8, 1)));
  ASSERT_TRUE(first.SetFromBytes(HatchPatternSize::D, Counting(128, 2)));
  ASSERT_TRUE(Store().hatches.NewEntry().SetFromBytes(HatchPatternSize::C, Counting(72, 3)));
  ASSERT_TRUE(core::SaveHatchPatternFile(name.c_str()));
  const std::vector<uint8_t> saved = FileBytes();
  // Two entries need two index rows of 16 bytes, and the patterns A, D and C take 8, 128 and 72
  // bytes: 256 in all.
  ASSERT_EQ(saved.size(), 16u + 32u + 8u + 128u + 72u);

  Store().hatches.Clear();
  // An empty entry is left in the store on purpose: the count of 2 after the load proves that the
  // contents are replaced, as appending would give 3.
  Store().hatches.NewEntry();
  ASSERT_TRUE(core::LoadHatchPatternFile(name.c_str()));
  ASSERT_EQ(Store().hatches.Count(), 2u);
  std::vector<uint8_t> d(128);
  ASSERT_TRUE(Store().hatches.Entry(0).CopyOut(HatchPatternSize::D, d));
  EXPECT_EQ(d, Counting(128, 2));
  EXPECT_FALSE(Store().hatches.Entry(0).IsSet(HatchPatternSize::B));
  EXPECT_TRUE(Store().hatches.Entry(1).IsSet(HatchPatternSize::C));
  EXPECT_FALSE(Store().hatches.Entry(1).IsSet(HatchPatternSize::A));

  ASSERT_TRUE(core::SaveHatchPatternFile(name.c_str()));
  // Saving what was loaded gives the same bytes, so neither order nor unset patterns are lost on
  // the way.
  EXPECT_EQ(FileBytes(), saved);
}

// A save that runs out of room (a size limit standing for a full disk)
// fails and leaves the file it was to replace byte for byte.
TEST_F(StockPatternFilesTest, ASaveThatRunsOutOfRoomFailsAndKeepsTheOldFile) {
  ASSERT_TRUE(Store().hatches.NewEntry().SetFromBytes(HatchPatternSize::B, Counting(32, 0x40)));
  ASSERT_TRUE(core::SaveHatchPatternFile(name.c_str()));
  const std::vector<uint8_t> before = FileBytes();

  // A hundred patterns of 128 bytes make 12800 bytes, well over the limit of 4096 set below.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(Store().hatches.NewEntry().SetFromBytes(HatchPatternSize::D,
                                                        Counting(128, static_cast<uint8_t>(i))));
  }
  {
    // The limit lasts for this block, so the second save further down has room again and succeeds
    // with the same store.
    testsupport::FileSizeLimit limit(4096);
    EXPECT_FALSE(core::SaveHatchPatternFile(name.c_str()));
  }
  EXPECT_EQ(FileBytes(), before);
  ASSERT_TRUE(core::SaveHatchPatternFile(name.c_str()));
  // Header 16, index 16 for each of 101 entries, one B pattern of 32 and a hundred D patterns of
  // 128: 14464 bytes.
  EXPECT_EQ(FileBytes().size(), 16u + 16u * 101u + 32u + 128u * 100u);
}

TEST_F(StockPatternFilesTest, LoadRefusesBadFilesAndKeepsTheStore) {
  // A valid file of one entry with pattern A at offset 32.
  auto valid = [] {
    // Header 16, index 16 and pattern 8 add up to the total size of 40 written in the header.
    std::vector<uint8_t> bytes = {'B', 'W', 'U', 'P'};
    PutU32(bytes, 0x00010001);
    PutU32(bytes, 40);
    PutU32(bytes, 1);
    for (uint32_t offset : {32u, 0u, 0u, 0u}) PutU32(bytes, offset);
    for (int i = 0; i < 8; ++i) bytes.push_back(0xFF);
    return bytes;
  };
  struct Case {
    const char* what;
    size_t at;  // byte to change, or the size to cut to
    uint8_t value;
    bool cut;
  };
  // Each row spoils one thing in the valid file of 40 bytes. An offset of 33 puts the end of the
  // pattern at 41, one past the total; two entries need an index reaching to 48; cutting to 11
  // leaves less than the header of 16.
  const Case cases[] = {
      {"version 0x00010002", 4, 0x02, false},
      {"wrong magic", 3, 'X', false},
      {"total size past the end", 8, 41, false},
      {"pattern past the total size", 16, 33, false},
      {"header only", 11, 0, true},
      {"shorter than its total size", 39, 0, true},
      {"more entries than the index holds", 12, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = valid();
    if (c.cut)
      bytes.resize(c.at);
    else
      bytes[c.at] = c.value;
    WriteFile(bytes);
    Store().hatches.Clear();
    // The store holds a B pattern while the file holds an A, so a load that changed the store
    // before refusing the file would be noticed.
    ASSERT_TRUE(Store().hatches.NewEntry().SetFromBytes(HatchPatternSize::B, Counting(32, 0)));
    EXPECT_FALSE(core::LoadHatchPatternFile(name.c_str()));
    ASSERT_EQ(Store().hatches.Count(), 1u);
    EXPECT_TRUE(Store().hatches.Entry(0).IsSet(HatchPatternSize::B));
  }
  // The unspoiled file does load, which shows that the refusals above come from the changed byte
  // or the cut.
  WriteFile(valid());
  EXPECT_TRUE(core::LoadHatchPatternFile(name.c_str()));
  EXPECT_TRUE(Store().hatches.Entry(0).IsSet(HatchPatternSize::A));
}

TEST_F(StockPatternFilesTest, ANullOrEmptyNameIsRefused) {
  EXPECT_FALSE(core::SaveHatchPatternFile(nullptr));
  EXPECT_FALSE(core::SaveHatchPatternFile(u""));
  EXPECT_FALSE(core::LoadHatchPatternFile(nullptr));
  EXPECT_FALSE(core::LoadHatchPatternFile(u""));
  EXPECT_FALSE(core::LoadLinePatternFile(nullptr));
}

TEST_F(StockPatternFilesTest, ALinePatternFileOfTenBytesLeavesTheList) {
  ASSERT_TRUE(core::AddLinePattern(4, 0x000000C0));
  WriteFile(std::vector<uint8_t>(10, 0));
  EXPECT_FALSE(core::LoadLinePatternFile(name.c_str()));
  // Positions in the list count from 1, and the refused file has left the pattern where it was.
  EXPECT_EQ(core::FindLinePattern(4, 0x000000C0), 1);

  // Sixteen bytes of header, the first set to 1, come before one record of six bytes: the length 2
  // in two bytes, lowest first, then four bytes of pattern beginning with 0x80.
  std::vector<uint8_t> bytes(16, 0);
  bytes[0] = 1;
  for (uint8_t b : {0x02, 0x00, 0x80, 0x00, 0x00, 0x00}) bytes.push_back(b);
  WriteFile(bytes);
  EXPECT_TRUE(core::LoadLinePatternFile(name.c_str()));
  // A successful load replaces the list: the old pattern is no longer found, which answers 0, and
  // the loaded one has taken position 1.
  EXPECT_EQ(core::FindLinePattern(4, 0x000000C0), 0);
  EXPECT_EQ(core::FindLinePattern(2, 0x00000080), 1);
}

TEST_F(StockPatternFilesTest, FindAndAddCompareOnlyThePositionsBelowTheLength) {
  ASSERT_TRUE(core::AddLinePattern(1, 0x00000080));
  // Position 0 is the highest bit of the lowest byte, so 0xA0, binary 1010 0000, draws positions 0
  // and 2.
  ASSERT_TRUE(core::AddLinePattern(4, 0x000000A0));  // positions 0 and 2 drawn
  // Lengths of 33 and 0 are refused with -1, which differs from the 0 for a valid pattern that is
  // not in the list.
  EXPECT_EQ(core::FindLinePattern(33, 0x000000A0), -1);
  EXPECT_EQ(core::FindLinePattern(0, 0), -1);
  // Differs only at positions 4 to 7 and in the other bytes.
  EXPECT_EQ(core::FindLinePattern(4, 0xFF00FFAF), 2);
  EXPECT_EQ(core::FindLinePattern(4, 0x000000B0), 0);  // position 3 drawn
  // Below length 4, 0xAF and 0xA0 are the same pattern, so it counts as a duplicate and is not
  // added.
  EXPECT_FALSE(core::AddLinePattern(4, 0x000000AF));
  EXPECT_FALSE(core::AddLinePattern(33, 0));
  // The length is part of the comparison: the same bits with length 5 make a new pattern, which
  // gets position 3 because the two refused ones took none.
  EXPECT_TRUE(core::AddLinePattern(5, 0x000000A0));
  EXPECT_EQ(core::FindLinePattern(5, 0x000000A0), 3);
}

}  // namespace
