// The library's settings keys by path below its two roots.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ProcessStateGuard.h"
#include "bwmisc32/MiscKeys.h"
#include "win/Registry.h"

namespace {

// Fixture for tests that write real keys. The reset handed to guard_ removes the maker's tree
// under both roots and resets the key probe, because keys, logged calls and planned failures would
// otherwise outlast the test that made them.
class MiscKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
      BwMiscKeyProbe().Reset();
    });
  }
  void TearDown() override { guard_.Release(); }

  testsupport::ProcessStateGuard guard_;
};

// Paths are given relative to SOFTWARE\Brindlewax, under HKEY_CURRENT_USER for the user key and
// HKEY_LOCAL_MACHINE for the common one. The values are read back by their full paths through
// win::RegReadString, so a wrong root cannot cancel itself out between writing and reading.
TEST_F(MiscKeys, TheTwoRootsAreTheMakersRootOfTheUserAndOfTheMachine) {
  HKEY user = MiscRegOpenUserKey(u"Dravik\\11.0\\USER", 33);
  HKEY common = MiscRegOpenCommonKey(u"Common\\FileList", 33);
  ASSERT_NE(user, nullptr);
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(MiscRegWriteString(user, u"System", u"Name", u"図面"), 0);
  // A null sub path writes to the opened key itself, where the line above goes one level down into
  // System.
  EXPECT_EQ(MiscRegWriteString(common, nullptr, u"Name", u"共通"), 0);
  EXPECT_EQ(MiscRegCloseUserKey(user), 0);
  EXPECT_EQ(MiscRegCloseCommonKey(common), 0);
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER,
                               u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System", u"Name"),
            u"図面");
  EXPECT_EQ(
      win::RegReadString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\Common\\FileList", u"Name"),
      u"共通");
}

// The second argument decides what happens to a missing key: 0 answers null, 33 creates it. The
// value calls answer 0 on success and a negated Win32 error code on failure.
TEST_F(MiscKeys, ReadingOpensOnlyWhatExistsAndWritingCreates) {
  EXPECT_EQ(MiscRegOpenUserKey(u"Dravik\\Missing", 0), nullptr);
  EXPECT_EQ(MiscRegOpenCommonKey(u"Common\\Missing", 0), nullptr);
  HKEY key = MiscRegOpenUserKey(u"Dravik", 33);
  ASSERT_NE(key, nullptr);
  LONG value = 0;
  // Here Sub itself is missing; after the delete further down it is the value that is missing.
  // Both give the same code, so a caller cannot tell the two apart by it.
  EXPECT_EQ(MiscRegReadLong(key, u"Sub", u"Value", &value), -ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(MiscRegDeleteValue(key, u"Sub", u"Value"), -ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(MiscRegWriteLong(key, u"Sub", u"Value", -7), 0);
  EXPECT_EQ(MiscRegReadLong(key, u"Sub", u"Value", &value), 0);
  EXPECT_EQ(value, -7);
  EXPECT_EQ(MiscRegDeleteValue(key, u"Sub", u"Value"), 0);
  EXPECT_EQ(MiscRegReadLong(key, u"Sub", u"Value", &value), -ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(MiscRegReadLong(nullptr, nullptr, u"Value", &value), -ERROR_INVALID_HANDLE);
  MiscRegCloseUserKey(key);
}

TEST_F(MiscKeys, DeletingASubPathTakesItsWholeTreeButNeverTheKeyItself) {
  HKEY key = MiscRegOpenCommonKey(u"Common\\Gradation", 33);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(MiscRegWriteLong(key, u"Gradation1\\Deep", u"Angle", 5), 0);
  ASSERT_EQ(MiscRegWriteLong(key, u"Gradation2", u"Angle", 6), 0);
  EXPECT_EQ(MiscRegDeleteKey(key, u"Gradation1"), 0);
  LONG value = 0;
  EXPECT_EQ(MiscRegReadLong(key, u"Gradation1\\Deep", u"Angle", &value), -ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(MiscRegReadLong(key, u"Gradation2", u"Angle", &value), 0);
  EXPECT_EQ(MiscRegDeleteKey(key, u"Gradation1"), -ERROR_FILE_NOT_FOUND);
  // An empty or null path would name the opened key itself, so it is refused as a bad parameter.
  // Reading Gradation2 at the end shows that none of the refused deletes took anything with it.
  EXPECT_EQ(MiscRegDeleteKey(key, u""), -ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MiscRegDeleteKey(key, nullptr), -ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MiscRegDeleteKey(nullptr, u"Gradation2"), -ERROR_INVALID_HANDLE);
  EXPECT_EQ(MiscRegReadLong(key, u"Gradation2", u"Angle", &value), 0);
  MiscRegCloseCommonKey(key);
}

TEST_F(MiscKeys, ValuesOfAnotherTypeAreRefused) {
  HKEY key = MiscRegOpenUserKey(u"Dravik", 33);
  ASSERT_NE(key, nullptr);
  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_EQ(MiscRegWriteBinary(key, nullptr, u"Block", bytes, sizeof bytes), 0);
  ASSERT_EQ(MiscRegWriteString(key, nullptr, u"Text", u"abc"), 0);
  LONG value = 0;
  // Starts as "xx" so that the check below can tell that a refused read leaves the caller's buffer
  // alone.
  char16_t buffer[8] = u"xx";
  EXPECT_EQ(MiscRegReadLong(key, nullptr, u"Block", &value), -ERROR_INVALID_DATA);
  EXPECT_EQ(MiscRegReadString(key, nullptr, u"Block", buffer, 8), -ERROR_INVALID_DATA);
  // The type is checked even when no buffer is given and only the size could be answered.
  EXPECT_EQ(MiscRegReadBinary(key, nullptr, u"Text", nullptr, 0), -ERROR_INVALID_DATA);
  EXPECT_EQ(std::u16string(buffer), u"xx");
  uint8_t read[8] = {};
  // The answer is the stored size, 3, although only 2 bytes fit. A caller sees a cut value by
  // comparing the answer with its buffer's size.
  EXPECT_EQ(MiscRegReadBinary(key, nullptr, u"Block", read, 2), 3);
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[1], 2);
  EXPECT_EQ(read[2], 0) << "only the buffer's size is copied";
  MiscRegCloseUserKey(key);
}

TEST_F(MiscKeys, ReadStringAnswersTheSizeWithTheNulAndCutsToTheBuffer) {
  HKEY key = MiscRegOpenCommonKey(u"Common", 33);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(MiscRegWriteString(key, nullptr, u"Text", u"abcdef"), 0);
  // Six characters and the NUL make 7. With no buffer the call only tells the size to allocate.
  EXPECT_EQ(MiscRegReadString(key, nullptr, u"Text", nullptr, 0), 7);
  // Four units hold "abc" and a NUL. The cut text is still terminated, since building the string
  // below reads up to the NUL and the array starts without one.
  char16_t small[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(MiscRegReadString(key, nullptr, u"Text", small, 4), 7);
  EXPECT_EQ(std::u16string(small), u"abc");
  MiscRegCloseCommonKey(key);
}

TEST_F(MiscKeys, ALongWrittenIsReadBackFromTheRegistryFile) {
  HKEY key = MiscRegOpenUserKey(u"Dravik\\11.0", 33);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(MiscRegWriteLong(key, u"State", u"Count", 0x12345678), 0);
  MiscRegCloseUserKey(key);
  // A new process: the store is written and read again from its file.
  BwRegistryReset();
  std::ifstream file(BwRegistryFilePath());
  std::stringstream content;
  content << file.rdbuf();
  // The file holds the full key path in brackets, then the value on the next line as eight hex
  // digits: 0x12345678 becomes dword:12345678.
  EXPECT_NE(content.str().find("[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewax\\Dravik\\11.0\\State]\n"
                               "\"Count\"=dword:12345678"),
            std::string::npos)
      << content.str();
  // Opened with 0, which creates nothing, so a key found here must have come from the file.
  key = MiscRegOpenUserKey(u"Dravik\\11.0", 0);
  ASSERT_NE(key, nullptr);
  LONG value = 0;
  EXPECT_EQ(MiscRegReadLong(key, u"State", u"Count", &value), 0);
  EXPECT_EQ(value, 0x12345678);
  MiscRegCloseUserKey(key);
}

TEST_F(MiscKeys, TheProbeLogsTheKeyCallsAndPlansFailures) {
  // Index 0 fails the first call of that entry; the same call made again then succeeds.
  BwMiscKeyProbe().PlanFailure("MiscRegOpenUserKey", 0);
  EXPECT_EQ(MiscRegOpenUserKey(u"Dravik", 33), nullptr);
  HKEY key = MiscRegOpenUserKey(u"Dravik", 33);
  ASSERT_NE(key, nullptr);
  MiscRegCloseUserKey(key);
  const auto calls = BwMiscKeyProbe().Calls();
  // The failed open is logged as well: failed open, open, close.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].entry, "MiscRegOpenUserKey");
  // The log keeps the number 33 but not the path. The close is logged with its handle as an
  // integer.
  EXPECT_EQ(calls[0].args, std::vector<int64_t>{33});
  EXPECT_EQ(calls[2].entry, "MiscRegCloseUserKey");
  EXPECT_EQ(calls[2].args, std::vector<int64_t>{reinterpret_cast<intptr_t>(key)});
}

}  // namespace
