// The synonym dictionaries' registry and files: the dictionary in use with
// what the first use writes, the dictionary dialog's check of its slots
// over dictionary files on drive C, the search text the synonyms dialog
// returns, and the start of the dictionary utility (its stand-in), never
// from an unknown folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogKeys.h"
#include "ProcessStateGuard.h"
#include "SynonymDictionary.h"
#include "TestSupport.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace synonym_dictionary_test {

namespace fs = std::filesystem;

constexpr char16_t kList[] = u"SOFTWARE\\Brindlewax\\COMMON\\ThesaurusList\\1";
constexpr char16_t kFolders[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";

std::optional<std::u16string> ListValue(const char16_t* name) {
  return win::RegReadString(HKEY_LOCAL_MACHINE, kList, name);
}

class SynonymDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
      BwSetProcessStartResponder({});
      unsetenv("BW_DARED2EZ_RUNS_FILE");
    });
  }
  void SetFolder(const char16_t* name, const std::u16string& folder) {
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolders, name, folder));
  }
  // A file of the test's folder (its content does not matter here).
  std::u16string MakeFile(const std::string& name) {
    std::ofstream(folder_.Linux() / name) << "x";
    return win::AnsiToWideLenient(folder_.Windows(name));
  }

  testsupport::ProcessStateGuard guard_;
  dialogkeys::DriveCTestFolder folder_{"synonyms"};
};

// The first use with nothing registered writes "USEDIC" = "REGDIC1" and
// "REGDIC1" = the dictionary folder, "\" and "RURUVE3.DSI"; the size
// counts the NUL, and the second call copies the path.
TEST_F(SynonymDictionary, TheFirstUseRegistersTheDefaultDictionary) {
  SetFolder(u"Ridiz", u"C:\\Dic");
  EXPECT_EQ(core::GetSynonymDictionaryPath(nullptr), 19);  // 18 bytes and the NUL
  EXPECT_EQ(ListValue(u"USEDIC"), std::optional<std::u16string>(u"REGDIC1"));
  EXPECT_EQ(ListValue(u"REGDIC1"), std::optional<std::u16string>(u"C:\\Dic\\RURUVE3.DSI"));
  std::vector<char> buffer(19, '?');
  EXPECT_EQ(core::GetSynonymDictionaryPath(buffer.data()), 19);
  EXPECT_EQ(std::string(buffer.data()), "C:\\Dic\\RURUVE3.DSI");
}

// Without "Ridiz" the default is the bare file name; a registered slot in
// use is answered as stored and nothing else is written; a slot in use
// that holds nothing yet gets the default.
TEST_F(SynonymDictionary, TheSlotInUseIsAnsweredOrGivenTheDefault) {
  EXPECT_EQ(core::ReadSynonymDictionaryPath(), u"RURUVE3.DSI");
  EXPECT_EQ(ListValue(u"REGDIC1"), std::optional<std::u16string>(u"RURUVE3.DSI"));

  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kList, u"USEDIC", u"REGDIC3"));
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kList, u"REGDIC3", u"D:\\類義\\x.dsi"));
  EXPECT_EQ(core::ReadSynonymDictionaryPath(), u"D:\\類義\\x.dsi");
  EXPECT_EQ(ListValue(u"USEDIC"), std::optional<std::u16string>(u"REGDIC3"));

  SetFolder(u"Ridiz", u"C:\\Dic");
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kList, u"USEDIC", u"REGDIC2"));
  EXPECT_EQ(core::ReadSynonymDictionaryPath(), u"C:\\Dic\\RURUVE3.DSI");
  EXPECT_EQ(ListValue(u"REGDIC2"), std::optional<std::u16string>(u"C:\\Dic\\RURUVE3.DSI"));
}

// The word, then U+FA77 and each picked synonym; separators are passed
// over; an empty word takes no joiner before the first synonym; the first
// synonym that would take the text past 1024 units ends it; a longer
// word is cut to 1024 units, never inside a surrogate pair.
TEST_F(SynonymDictionary, TheSearchTextJoinsTheWordAndThePickedSynonyms) {
  const std::u16string j(1, u'\uFA77');
  const std::u16string sep = core::kSynonymSeparator;
  const std::u16string word1000(1000, u'w');
  struct Case {
    const char* what;
    std::u16string word;
    std::vector<std::u16string> picked;
    std::u16string result;
  };
  const Case cases[] = {
      {"two groups", u"車", {u"自動車", sep, u"カー"}, u"車" + j + u"自動車" + j + u"カー"},
      {"no word", u"", {u"a", u"b"}, u"a" + j + u"b"},
      {"nothing picked", u"車", {}, u"車"},
      {"exactly 1024 units",
       word1000,
       {std::u16string(23, u'x')},
       word1000 + j + std::u16string(23, u'x')},
      {"one unit too many",
       word1000,
       {std::u16string(10, u'x'), std::u16string(13, u'y'), u"z"},
       word1000 + j + std::u16string(10, u'x')},
      {"a word already past 1024 units", std::u16string(1100, u'w'), {u"a"},
       std::u16string(1024, u'w')},
      {"a pair cut at 1024 units", std::u16string(1023, u'w') + u"\U00020BB7", {},
       std::u16string(1023, u'w')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string result = core::JoinSynonymResult(c.word, c.picked);
    EXPECT_EQ(result, c.result);
    EXPECT_LE(result.size(), core::kSynonymResultUnits);
  }
}

// The slots' check: valid files (with their companions) are opened, 0 and
// -5 accepted; a bad file or a refused open is recorded and a later one
// replaces it; a slot naming an earlier one in other letter case ends the
// check, unless a file error came first.
TEST_F(SynonymDictionary, TheSlotCheckReportsBadFilesAndDuplicates) {
  const std::u16string a = MakeFile("A.DSI");
  MakeFile("A.dsd");
  const std::u16string b = MakeFile("b.dsi");
  MakeFile("b.dsd");
  const std::u16string lonely = MakeFile("c.dsi");  // no companion
  const std::u16string text = MakeFile("d.txt");
  MakeFile("d.dsd");
  std::u16string aLower = a;
  for (char16_t& c : aLower) c = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
  struct Case {
    const char* what;
    std::vector<std::u16string> slots;  // the first slots; the rest empty
    long answer;                        // the control's answer to each open
    uint32_t message;
    size_t opens;
  };
  const Case cases[] = {
      {"all empty", {}, 0, 0, 0},
      {"valid, skipping an empty slot", {u"", a, b}, 0, 0, 2},
      {"opened later", {a}, -5, 0, 1},
      {"refused by the control", {a}, -4, core::kDictionaryCannotOpen, 1},
      {"no companion", {lonely}, 0, core::kDictionaryFileInvalid, 0},
      {"not a dictionary", {text}, 0, core::kDictionaryFileInvalid, 0},
      {"missing", {u"C:\\nowhere\\x.dsi"}, 0, core::kDictionaryFileInvalid, 0},
      {"too short", {u"si"}, 0, core::kDictionaryFileInvalid, 0},
      {"same file in other case", {a, b, aLower, lonely}, 0, core::kDictionaryDuplicate, 3},
      {"a file error first", {lonely, a, aLower}, 0, core::kDictionaryFileInvalid, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::u16string, core::kSynonymSlotCount> slots;
    std::copy(c.slots.begin(), c.slots.end(), slots.begin());
    std::vector<std::u16string> opened;
    const uint32_t message =
        core::CheckSynonymDictionarySlots(slots, [&](const std::u16string& path) {
          opened.push_back(path);
          return c.answer;
        });
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(opened.size(), c.opens);
  }
  // The control is given the lower-cased path.
  std::array<std::u16string, core::kSynonymSlotCount> one{a};
  std::u16string given;
  core::CheckSynonymDictionarySlots(one, [&](const std::u16string& path) {
    given = path;
    return 0L;
  });
  EXPECT_EQ(given, aLower);
  // A later file error replaces an earlier one.
  std::array<std::u16string, core::kSynonymSlotCount> two{lonely, b};
  EXPECT_EQ(core::CheckSynonymDictionarySlots(two, [](const std::u16string&) { return -1L; }),
            core::kDictionaryCannotOpen);
}

// Without "Bwlib32" nothing is started (the path would be
// "\Dared2ez.exe" at a drive's root); nor when the utility is missing.
TEST_F(SynonymDictionary, TheUtilityIsNeverStartedFromAnUnknownFolder) {
  auto starts = std::make_shared<std::vector<std::u16string>>();
  BwSetProcessStartResponder([starts](const std::u16string& program,
                                      const std::vector<std::u16string>&) -> std::optional<DWORD> {
    starts->push_back(program);
    return 91;
  });
  EXPECT_EQ(core::RunDictionaryUtility(), core::DictionaryUtilityStart::kNoLibraryFolder);
  SetFolder(u"Bwlib32", u"");
  EXPECT_EQ(core::RunDictionaryUtility(), core::DictionaryUtilityStart::kNoLibraryFolder);
  SetFolder(u"Bwlib32", win::AnsiToWideLenient(folder_.Windows()));
  EXPECT_EQ(core::RunDictionaryUtility(), core::DictionaryUtilityStart::kMissing);
  EXPECT_TRUE(starts->empty());
  MakeFile("Dared2ez.exe");
  EXPECT_EQ(core::RunDictionaryUtility(), core::DictionaryUtilityStart::kRan);
  ASSERT_EQ(starts->size(), 1u);
  EXPECT_EQ(starts->front(), win::AnsiToWideLenient(folder_.Windows("Dared2ez.exe")));
}

// The utility's stand-in runs from the library folder (with or without
// its final "\"), without arguments, and the start waits for its end.
TEST_F(SynonymDictionary, TheUtilityRunsWithoutArgumentsAndIsWaitedFor) {
  const fs::path runs = fs::path(testsupport::TempRoot()) / "dared2ez-runs";
  fs::remove(runs);
  setenv("BW_DARED2EZ_RUNS_FILE", runs.c_str(), 1);
  fs::copy_file(testsupport::BinDir() + "/../outside-bin/Dared2ez",
                folder_.Linux() / "Dared2ez.exe", fs::copy_options::overwrite_existing);
  SetFolder(u"Bwlib32", win::AnsiToWideLenient(folder_.Windows()) + u"\\");
  EXPECT_EQ(core::RunDictionaryUtility(), core::DictionaryUtilityStart::kRan);
  SetFolder(u"Bwlib32", win::AnsiToWideLenient(folder_.Windows()));
  EXPECT_EQ(core::RunDictionaryUtility(), core::DictionaryUtilityStart::kRan);
  // Each run's line is there as soon as the start returns.
  std::ifstream in(runs);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"", ""}));
}

}  // namespace synonym_dictionary_test
