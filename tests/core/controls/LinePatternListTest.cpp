// The user line-pattern file and the list it holds: exact bytes written,
// the load's rules for short files and the rule for equal patterns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FileSizeLimit.h"
#include "LinePatternList.h"
#include "win/Text.h"

namespace {

using core::LinePattern;
using core::LinePatternList;

// Each test works in a directory of its own, made in SetUp and removed in TearDown. FileBytes and
// WriteFile go round LinePatternList, so the format is checked against raw bytes and not merely by
// reading back what the list itself wrote.
class LinePatternFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture apart when they run at the same
    // time.
    dir_ = std::filesystem::temp_directory_path() /
           ("ulp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    path = win::Utf8ToWide((dir_ / "Dr11_stk.ulp").string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::vector<uint8_t> FileBytes() const {
    // Stream-buffer iterators copy every byte, whitespace included; a file that can't be opened
    // yields an empty vector.
    std::ifstream file(win::WideToUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  void WriteFile(const std::vector<uint8_t>& bytes) const {
    // Opening truncates an earlier file, and the stream closes on return, so a Load that follows
    // sees all the bytes.
    std::ofstream file(win::WideToUtf8(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  std::u16string path;

 private:
  std::filesystem::path dir_;
};

TEST(LinePatternText, PositionsAreTakenMostSignificantBitFirstByteByByte) {
  struct Case {
    const char16_t* text;
    uint16_t length;
    uint32_t word;
  };
  // In "10101010101" the first eight positions fill the low byte as 0xAA and the remaining 101
  // starts the next byte from its top bit as 0xA0, giving 0xA0AA. Position 31 is therefore the
  // lowest bit of the highest byte.
  const Case cases[] = {
      {u"1", 1, 0x00000080},
      {u"1100", 4, 0x000000C0},
      {u"10101010101", 11, 0x0000A0AA},
      {u"00000000000000000000000000000001", 32, 0x01000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    const auto pattern = core::LinePatternFromText(c.text);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->length, c.length);
    EXPECT_EQ(pattern->word, c.word);
  }
  // Text without positions gives no pattern, and one foreign character refuses the whole text
  // instead of ending the pattern before it.
  EXPECT_FALSE(core::LinePatternFromText(u""));
  EXPECT_FALSE(core::LinePatternFromText(u"10x1"));
  // Past 32 positions only the first 32 count.
  EXPECT_EQ(core::LinePatternFromText(std::u16string(40, u'1'))->length, 32);
}

TEST_F(LinePatternFileTest, SavingWritesTheCountSixteenByteHeaderAndSixByteRecords) {
  LinePatternList list;
  ASSERT_TRUE(list.Add({4, 0x000000C0}));
  ASSERT_TRUE(list.Add({11, 0x0000A0AA}));
  ASSERT_TRUE(list.Save(path));
  // Numbers are stored low byte first, so the word 0xA0AA appears as AA A0 and the file's bytes
  // follow the order of the positions. The total is 16 + 2 x 6 = 28 bytes.
  const std::vector<uint8_t> expected = {
      0x02, 0x00, 0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // count 2
      0x04, 0x00, 0xC0, 0x00, 0x00, 0x00,                                // length 4
      0x0B, 0x00, 0xAA, 0xA0, 0x00, 0x00,                                // length 11
  };
  EXPECT_EQ(FileBytes(), expected);

  LinePatternList loaded;
  ASSERT_TRUE(loaded.Load(path));
  ASSERT_EQ(loaded.Patterns().size(), 2u);
  EXPECT_EQ(loaded.Patterns()[1].length, 11);
  EXPECT_EQ(loaded.Patterns()[1].word, 0x0000A0AAu);
}

TEST_F(LinePatternFileTest, AShortFileLeavesTheListAndAShortRecordKeepsThoseBefore) {
  LinePatternList list;
  ASSERT_TRUE(list.Add({4, 0x000000C0}));
  // Ten bytes can't hold the 16-byte header, so the load fails before it replaces anything.
  WriteFile(std::vector<uint8_t>(10, 0));
  EXPECT_FALSE(list.Load(path));
  ASSERT_EQ(list.Patterns().size(), 1u);

  // Three records announced, one and a half present.
  std::vector<uint8_t> bytes(16, 0);
  bytes[0] = 3;
  // Nine bytes make one whole record and three bytes of a second. Load still returns false, but
  // the earlier length-4 pattern is gone: a false result doesn't mean that the list is unchanged.
  for (uint8_t b : {0x02, 0x00, 0x80, 0x00, 0x00, 0x00, 0x05, 0x00, 0xF8}) bytes.push_back(b);
  WriteFile(bytes);
  EXPECT_FALSE(list.Load(path));
  ASSERT_EQ(list.Patterns().size(), 1u);
  EXPECT_EQ(list.Patterns()[0].length, 2);
  EXPECT_EQ(list.Patterns()[0].word, 0x80u);

  EXPECT_FALSE(LinePatternList().Load(path + u"-missing"));
}

TEST_F(LinePatternFileTest, AFullListRefusesMoreSoItsCountStillFitsTheFile) {
  // A file holding as many records as its 16-bit count can say.
  std::vector<uint8_t> bytes(LinePatternList::kHeaderBytes, 0);
  bytes[0] = 0xFF;
  bytes[1] = 0xFF;
  // All records are equal, and the load keeps each one; only Add turns duplicates away.
  for (int i = 0; i < 0xFFFF; ++i) {
    for (uint8_t b : {0x01, 0x00, 0x80, 0x00, 0x00, 0x00}) bytes.push_back(b);
  }
  WriteFile(bytes);
  LinePatternList list;
  ASSERT_TRUE(list.Load(path));
  ASSERT_EQ(list.Patterns().size(), 0xFFFFu);

  // This pattern equals none in the list, so the refusal comes from the full count. One more
  // record would make 65536, which wraps to 0 in 16 bits.
  EXPECT_FALSE(list.Add({2, 0x00000040}));
  ASSERT_TRUE(list.Save(path));
  LinePatternList loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.Patterns().size(), 0xFFFFu);
}

// A save that runs out of room (a size limit standing for a full disk)
// fails and leaves the file it was to replace byte for byte.
TEST_F(LinePatternFileTest, ASaveThatRunsOutOfRoomFailsAndKeepsTheOldFile) {
  LinePatternList saved;
  ASSERT_TRUE(saved.Add({4, 0x000000C0}));
  ASSERT_TRUE(saved.Save(path));
  const std::vector<uint8_t> before = FileBytes();

  LinePatternList larger;
  // At length 32 every bit counts, so the 2000 words are distinct patterns and Add takes them all.
  // Saved, they need 16 + 2000 x 6 = 12016 bytes, well over the limit of 4096.
  for (uint32_t word = 1; word <= 2000; ++word) ASSERT_TRUE(larger.Add({32, word}));
  {
    testsupport::FileSizeLimit limit(4096);
    EXPECT_FALSE(larger.Save(path));
  }
  EXPECT_EQ(FileBytes(), before);
  // The same list saves once the limit's block has ended, which ties the failure above to the
  // limit and not to the contents.
  ASSERT_TRUE(larger.Save(path));
  LinePatternList loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.Patterns().size(), 2000u);
}

TEST(LinePatternListRules, EqualPatternsIgnoreThePositionsPastTheirLength) {
  LinePatternList list;
  ASSERT_TRUE(list.Add({4, 0x000000C0}));
  // Find tells three results apart: 1 here for a match, 0 for no equal pattern, and -1 for a
  // length outside 1 to 32.
  EXPECT_EQ(list.Find({4, 0x000000C7}), 1);  // differs only at positions 5 to 7
  EXPECT_EQ(list.Find({4, 0x000000D0}), 0);  // position 3 differs
  // The length is part of the comparison, even where the words are identical.
  EXPECT_EQ(list.Find({5, 0x000000C0}), 0);
  EXPECT_EQ(list.Find({33, 0x000000C0}), -1);
  EXPECT_EQ(list.Find({0, 0}), -1);
  // The first four positions are 1100 as in the listed pattern, so this is a duplicate despite the
  // other bits.
  EXPECT_FALSE(list.Add({4, 0xFFFFFFCF}));
  EXPECT_FALSE(list.Add({33, 0}));
  EXPECT_EQ(list.Patterns().size(), 1u);
}

}  // namespace
