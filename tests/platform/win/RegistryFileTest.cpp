// The registry's file: strict reading, a file that could not be read never
// rewritten, and one write per burst of changes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FileReplacements.h"
#include "RegistryTestSupport.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Window.h"

namespace {

using registrytest::Query;
using registrytest::ReadFile;

// BwRegistryReset stands for a restart of the program: changes still waiting are written, and the
// next use reads the file again. Several tests depend on this, setting values and resetting
// without a flush.
class RegistryFileTest : public registrytest::RegistryTest {
 protected:
  // Call this with no changes waiting: the reset writes them out, and they would replace the text
  // just put there.
  void WriteFile(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    BwRegistryReset();
  }

  // ASSERT_EQ leaves only this helper, not the calling test, so a test goes on after a failure
  // here.
  void SetDword(const char16_t* keyPath, const char16_t* name, DWORD value) {
    HKEY key = Create(HKEY_CURRENT_USER, keyPath);
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // The value of a key of HKEY_CURRENT_USER as this process sees it; -1
  // without it.
  long long GetDword(const char16_t* keyPath, const char16_t* name) {
    // A missing key and a missing value both give -1. The wider return type keeps that apart from
    // every DWORD, 0xFFFFFFFF included.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD value = 0, size = 4;
    LONG r = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? static_cast<long long>(value) : -1;
  }
};

constexpr char kHead[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n";

struct BadFile {
  const char* name;
  std::string body;  // behind kHead, from line 4
  int line;
};

const BadFile kBadFiles[] = {
    {"value name not UTF-8", "\"\xFF\"=dword:00000001\n", 4},
    {"key name in an overlong form", "[HKEY_CURRENT_USER\\B\xC0\x80]\n", 4},
    {"string holding a surrogate", "\"s\"=\"\xED\xA0\x80\"\n", 4},
    {"string cut inside a character", "\"s\"=\"\xE5\x9B\"\n", 4},
    {"hex list ending with a comma", "\"b\"=hex:01,02,\n", 4},
    {"typed hex list ending with a comma", "\"ok\"=dword:1\n\"m\"=hex(7):41,00,\n", 5},
    {"hex list ending with a continuation", "\"b\"=hex:01,02,\\\n", 4},
    {"continuation followed by a blank line", "\"b\"=hex:01,\\\n\n\"c\"=dword:2\n", 4},
    {"empty item in a hex list", "\"b\"=hex:01,,02\n", 4},
    {"signed dword", "\"d\"=dword:-1\n", 4},
    {"dword with a prefix", "\"d\"=dword:0x12\n", 4},
    {"dword of nine digits", "\"d\"=dword:000000001\n", 4},
    {"signed hex byte", "\"b\"=hex:+1\n", 4},
    {"signed hex type", "\"b\"=hex(-1):00\n", 4},
    {"unknown escape", "\"s\"=\"a\\tb\"\n", 4},
    {"text behind a string", "\"s\"=\"a\" b\n", 4},
    {"line of no known form", "garbage\n", 4},
    {"indented value line", "  \"x\"=dword:1\n", 4},
    {"empty key name", "[HKEY_CURRENT_USER\\A\\\\B]\n", 4},
    {"unknown root", "[HKEY_NOWHERE\\A]\n", 4},
};

TEST_F(RegistryFileTest, AnyLineNotUnderstoodIsReportedByNumberAndTheFileIsNeverWritten) {
  for (const auto& c : kBadFiles) {
    SCOPED_TRACE(c.name);
    // A valid value stands before the bad line, so a reader that kept what it had taken up to the
    // fault would be caught.
    const std::string text = std::string(kHead) + "\"first\"=dword:00000001\n" + c.body;
    WriteFile(text);
    auto error = BwRegistryLoadError();
    ASSERT_TRUE(error.has_value());
    // The line put in above moves each body down by one: a fault listed at 4 is reported at 5, and
    // the typed hex list, listed at 5, at 6.
    EXPECT_NE(error->find(": line " + std::to_string(c.line + 1) + ": "), std::string::npos)
        << *error;
    // Nothing of the file is taken; changes stay in memory.
    EXPECT_EQ(GetDword(u"A", u"first"), -1);
    SetDword(u"A", u"later", 7);
    EXPECT_EQ(GetDword(u"A", u"later"), 7);
    // Three occasions to write follow: an explicit flush, the message queue running empty and the
    // reset. A write at any of them would replace the user's file with little more than the value
    // "later".
    BwRegistryFlush();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    BwRegistryReset();
    EXPECT_EQ(ReadFile(path_), text);
  }
}

TEST_F(RegistryFileTest, TheSameFileWithoutTheBadLineIsRead) {
  // Blanks may lead a line that continues a hex list, although an indented value line is refused.
  // Without the C++ escapes the string stands in the file as "図\\\"", which reads as 図, a
  // backslash and a quote.
  WriteFile(std::string(kHead) + "\"first\"=dword:00000001\n\"b\"=hex:01,\\\n  02,03\n" +
            "\"m\"=hex(7):41,00,00,00\n\"s\"=\"図\\\\\\\"\"\n");
  EXPECT_FALSE(BwRegistryLoadError().has_value()) << *BwRegistryLoadError();
  EXPECT_EQ(GetDword(u"A", u"first"), 1);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(Query(key, u"b", &type), (std::vector<BYTE>{1, 2, 3}));
  EXPECT_EQ(Query(key, u"m", &type), (std::vector<BYTE>{0x41, 0, 0, 0}));
  // The type comes from the query just before; the 7 in hex(7) is the number of REG_MULTI_SZ.
  EXPECT_EQ(type, REG_MULTI_SZ);
  auto s = Query(key, u"s", &type);
  // The string is built up to the first NUL, so the stored value has to bring its terminator
  // along.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(s.data())), u"図\\\"");
  RegCloseKey(key);
}

// Long lists are read four bytes at a time while they keep the writer's
// form; any other form, and any damage inside such a run, is read a byte at
// a time.
TEST_F(RegistryFileTest, HexListsOfEveryFormAreReadExactly) {
  struct Case {
    std::string list;
    std::vector<BYTE> bytes;  // empty: refused
  };
  const std::vector<BYTE> sixteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xFF};
  // The first four rows spell the same sixteen bytes with small letters, capitals, single digits
  // and blanks. The others put damage in different places: "0g" opens the second group of four,
  // "fg" and "fff" end the last, and ";" takes the place of a comma.
  const Case cases[] = {
      {"00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,ff", sixteen},
      {"00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,FF", sixteen},
      {"0,1,2,3,4,5,6,7,8,9,a,b,c,d,e,ff", sixteen},
      {"00, 01 ,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,\t ff", sixteen},
      {"00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,fg", {}},
      {"00,01,02,03,0g,05,06,07,08,09,0a,0b,0c,0d,0e,ff", {}},
      {"00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,ff,", {}},
      {"00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,fff", {}},
      {"00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e;ff", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    WriteFile(std::string(kHead) + "\"b\"=hex:" + c.list + "\n");
    if (c.bytes.empty()) {
      EXPECT_TRUE(BwRegistryLoadError().has_value());
      continue;
    }
    ASSERT_FALSE(BwRegistryLoadError().has_value()) << *BwRegistryLoadError();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(Query(key, u"b", &type), c.bytes);
    RegCloseKey(key);
  }
}

// A value longer than the pieces the file is written in comes back whole.
TEST_F(RegistryFileTest, LargeValueSurvivesARestartByteForByte) {
  // The size is 409607 bytes, which leaves three over after the groups of four, so the list also
  // ends in an incomplete group.
  std::vector<BYTE> large(400 * 1024 + 7);
  // i * 131 alone would repeat every 256 bytes. Adding i / 256 shifts each block, so byte 0 is 0
  // and byte 256 is 1, and a lost or exchanged piece shows.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<BYTE>(i * 131 + i / 256);
  HKEY key = Create(HKEY_CURRENT_USER, u"Large");
  ASSERT_EQ(RegSetValueExW(key, u"bytes", 0, REG_BINARY, large.data(), DWORD(large.size())),
            ERROR_SUCCESS);
  // A short value beside the large one shows that its neighbour survives as well.
  ASSERT_EQ(RegSetValueExW(key, u"after", 0, REG_BINARY, large.data(), 3), ERROR_SUCCESS);
  RegCloseKey(key);
  BwRegistryReset();
  EXPECT_FALSE(BwRegistryLoadError().has_value());
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Large", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(Query(key, u"bytes", &type), large);
  EXPECT_EQ(Query(key, u"after", &type), std::vector<BYTE>(large.begin(), large.begin() + 3));
  RegCloseKey(key);
}

TEST_F(RegistryFileTest, ErrorShowsAtMostTheFirstEightyCharactersOfTheLine) {
  struct Case {
    std::string line;
    std::string shown;
  };
  std::string japanese;
  for (int i = 0; i < 100; ++i) japanese += "図";
  std::string first79Japanese;
  for (int i = 0; i < 79; ++i) first79Japanese += "図";
  std::string longList = "\"b\"=hex:";
  for (int i = 0; i < 400000; ++i) longList += "zz,";
  // The limit counts characters, not bytes: the quote and 79 signs of three bytes each make 80
  // characters in 238 bytes. Bytes that are not UTF-8 are shown as \xFF, and a line short enough
  // gets no dots.
  const Case cases[] = {
      {longList, longList.substr(0, 80) + "..."},
      {"\"" + japanese + "\"=bad", "\"" + first79Japanese + "..."},
      {"\"\xFF\xFE\"=dword:1", "\"\\xFF\\xFE\"=dword:1"},
  };
  for (const auto& c : cases) {
    WriteFile(std::string(kHead) + c.line + "\n");
    auto error = BwRegistryLoadError();
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->ends_with(": " + c.shown)) << *error;
    // Allows four bytes for each of the 80 characters and 64 for the words around them, so the
    // message stays small although the first line has over a million characters.
    EXPECT_LT(error->size(), path_.size() + 80 * 4 + 64);
  }
}

TEST_F(RegistryFileTest, NamesTheFileCannotHoldAreRefusedAndOddStringsKeptExactly) {
  HKEY key = nullptr;
  // A line feed inside a key name would break its line in the file, and a lone surrogate, as in
  // the value name below, has no valid UTF-8 form. Both are refused when set, before they could
  // make the file unreadable.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A\\line\nbreak", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  key = Create(HKEY_CURRENT_USER, u"A");
  DWORD one = 1;
  const char16_t lone[] = {u'x', char16_t(0xD800), u'\0'};
  EXPECT_EQ(RegSetValueExW(key, lone, 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
            ERROR_INVALID_PARAMETER);
  // The rule for names does not hold for data: this string has a lone surrogate too, is accepted,
  // and must come back as the same eight bytes with its NUL.
  const char16_t text[] = {u'a', char16_t(0xDC00), u'b', u'\0'};
  ASSERT_EQ(RegSetValueExW(key, u"s", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
            ERROR_SUCCESS);
  RegCloseKey(key);
  BwRegistryReset();
  EXPECT_FALSE(BwRegistryLoadError().has_value());
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  auto back = Query(key, u"s", &type);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(back, std::vector<BYTE>(reinterpret_cast<const BYTE*>(text),
                                    reinterpret_cast<const BYTE*>(text) + sizeof text));
  RegCloseKey(key);
}

TEST_F(RegistryFileTest, ABurstOfChangesIsWrittenOnceWhenTheQueueRunsEmpty) {
  testsupport::FileReplacements writes(path_);
  for (int i = 0; i < 50; ++i)
    SetDword(u"Burst", win::Utf8ToWide("v" + std::to_string(i)).c_str(), i);
  EXPECT_EQ(writes.Count(), 0);
  MSG msg;
  // Finding no message is what sets off the write; until then the fifty changes wait in memory.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(writes.Count(), 1);
  // 49 is 0x31, written as eight hexadecimal digits.
  EXPECT_NE(ReadFile(path_).find("\"v49\"=dword:00000031"), std::string::npos);
  // Nothing new: nothing written.
  SetDword(u"Burst", u"v0", 0);
  PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
  EXPECT_EQ(writes.Count(), 1);
  // The next burst ends at an explicit flush.
  SetDword(u"Burst", u"v0", 100);
  HKEY key = Create(HKEY_CURRENT_USER, u"Burst");
  // The queue is not polled after the last change, so the second write can come only from this
  // flush.
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(writes.Count(), 2);
  BwRegistryReset();
  EXPECT_EQ(GetDword(u"Burst", u"v0"), 100);
  EXPECT_EQ(GetDword(u"Burst", u"v49"), 49);
}

// A process that dies loses the changes since its last write, never the
// file.
TEST_F(RegistryFileTest, CrashLosesOnlyTheChangesSinceTheLastWrite) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child starts from the file instead of the memory copied by fork.
    BwRegistryReset();
    SetDword(u"Crash", u"written", 1);
    BwRegistryFlush();
    SetDword(u"Crash", u"lost", 2);
    // _exit skips exit handlers and static destructors, so nothing gets a last chance to write
    // "lost". The status carries failures to the parent, which cannot see the child's test
    // results.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The parent's memory dates from before the child's write, so the file has to be read again.
  BwRegistryReset();
  EXPECT_FALSE(BwRegistryLoadError().has_value());
  EXPECT_EQ(GetDword(u"Crash", u"written"), 1);
  EXPECT_EQ(GetDword(u"Crash", u"lost"), -1);
}

}  // namespace
