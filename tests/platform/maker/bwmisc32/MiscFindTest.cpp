// The library's file search over a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "bwmisc32/MiscFind.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder with three visible files, one whose name starts with a dot, and a
// subfolder. The process id in the folder's name keeps test processes running side by side apart.
class MiscFind : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("miscfind-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "Sub");
    for (const char* name : {"a.BDD", "b.bdd", "c.txt", ".hidden"})
      std::ofstream(dir_ / name) << "x";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs one search to its end and returns the names; no match and a failed search both give an
  // empty set. The attributes are gathered over all matches, so equal values appear once.
  std::set<std::u16string> Find(const std::u16string& pattern,
                                std::set<uint32_t>* attributes = nullptr) {
    std::set<std::u16string> names;
    const std::u16string full = win::WindowsPathFromLinux(dir_.string()) + u"\\" + pattern;
    MISCFINDDATA data{};
    HMISCFIND find = MiscFindFirst(full.c_str(), &data);
    if (find == MISC_FIND_NONE) return names;
    // The first call has already filled in a match, so it is recorded before the next one
    // overwrites the data.
    do {
      names.insert(data.name);
      if (attributes) attributes->insert(data.attributes);
    } while (MiscFindNext(find, &data));
    MiscFindClose(find);
    return names;
  }

  fs::path dir_;
};

TEST_F(MiscFind, MatchesPatternsWithoutRegardToCase) {
  EXPECT_EQ(Find(u"*.bdd"), (std::set<std::u16string>{u"a.BDD", u"b.bdd"}));
  EXPECT_EQ(Find(u"?.TXT"), (std::set<std::u16string>{u"c.txt"}));
  // "*.*" also takes names without a dot, such as "Sub", and the folder's own "." and ".."
  // entries.
  EXPECT_EQ(Find(u"*.*"), (std::set<std::u16string>{u".", u"..", u"a.BDD", u"b.bdd", u"c.txt",
                                                    u".hidden", u"Sub"}));
  EXPECT_TRUE(Find(u"*.none").empty());
  // Finding nothing is not an error, unlike the missing folder in the next test.
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_NONE);
}

TEST_F(MiscFind, GivesFoldersAndHiddenFilesTheirAttributes) {
  std::set<uint32_t> attributes;
  Find(u"Sub", &attributes);
  EXPECT_EQ(attributes, std::set<uint32_t>{MISC_FIND_DIRECTORY});
  attributes.clear();
  Find(u".hidden", &attributes);
  EXPECT_EQ(attributes, std::set<uint32_t>{MISC_FIND_HIDDEN});
  MISCFINDDATA data{};
  EXPECT_EQ(MiscFindFirst(u"Z:\\no\\such\\folder\\*.*", &data), MISC_FIND_NONE);
  EXPECT_EQ(MiscGetLastError(), MISC_ERROR_BAD_ARGUMENT);
  // A handle that no search returned gives 0, the same result that ends a search.
  EXPECT_EQ(MiscFindNext(12345, &data), 0);
}

TEST_F(MiscFind, ABasicSearchGivesNamesAndKindsWithoutTimes) {
  const std::u16string full = win::WindowsPathFromLinux(dir_.string()) + u"\\*.*";
  MISCFINDDATA data{};
  HMISCFIND find = MiscFindFirstEx(full.c_str(), MISC_FIND_BASIC, &data);
  ASSERT_NE(find, MISC_FIND_NONE);
  std::set<std::u16string> folders, files;
  do {
    // The "." and ".." entries are left out of the check for a zero time.
    if (std::u16string_view(data.name) != u"." && std::u16string_view(data.name) != u"..")
      EXPECT_EQ(data.lastWriteTime, 0u) << win::WideToUtf8(data.name);
    (data.attributes & MISC_FIND_DIRECTORY ? folders : files).insert(data.name);
  } while (MiscFindNext(find, &data));
  MiscFindClose(find);
  EXPECT_EQ(folders, (std::set<std::u16string>{u".", u"..", u"Sub"}));
  EXPECT_EQ(files, (std::set<std::u16string>{u"a.BDD", u"b.bdd", u"c.txt", u".hidden"}));
  // The full search gives the times.
  find = MiscFindFirst((win::WindowsPathFromLinux(dir_.string()) + u"\\c.txt").c_str(), &data);
  ASSERT_NE(find, MISC_FIND_NONE);
  EXPECT_GT(data.lastWriteTime, 116444736000000000ull);
  // SetUp wrote the single character "x".
  EXPECT_EQ(data.size, 1u);
  MiscFindClose(find);
}

}  // namespace
