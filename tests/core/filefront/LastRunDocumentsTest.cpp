// The documents of the last run: reopened from the list the quit keeps in
// the registry, and the list cleared so that it lasts one start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../core/filefront/LastRunDocuments.h"
#include "OpenPathTestSupport.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

using coretest::BooleanValue;
using openpathtest::OpenPathTest;

constexpr char16_t kListKey[] =
    u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\Template\\History";

void SetCount(DWORD value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kListKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, u"PreFileNumber", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
  RegCloseKey(key);
}

void SetEntry(const char16_t* name, const std::u16string& path) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kListKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>((path.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

bool ListHas(const char16_t* name, DWORD* count = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kListKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
  if (found && count) {
    size = sizeof *count;
    RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(count), &size);
  }
  RegCloseKey(key);
  return found;
}

class LastRunDocuments : public OpenPathTest {
 protected:
  // The first argument of each "Load": the paths the road opened.
  std::vector<std::u16string> Opened() const {
    std::vector<std::u16string> paths;
    for (const auto& load : Loads()) paths.push_back(load.at(0));
    return paths;
  }
  // A document in a folder of the test's own whose path takes bytes bytes
  // in the system code page (without the NUL): the folder's name is the
  // given characters, then 'd' up to the length.
  std::u16string FileOfBytes(size_t bytes, const std::u16string& lead) {
    std::u16string prefix = Path("x");
    prefix.pop_back();
    const size_t base = win::WideToAnsiLenient(prefix + u"n.bdd").size();
    const size_t leadBytes = win::WideToAnsiLenient(lead).size();
    // The folder's name and its backslash.
    EXPECT_GE(bytes, base + leadBytes + 2);
    const std::u16string folder = lead + std::u16string(bytes - base - leadBytes - 1, u'd');
    const std::string linuxFolder = win::LinuxPathFromWindows(prefix + folder).value_or("");
    std::filesystem::create_directories(linuxFolder);
    std::ofstream(linuxFolder + "/n.bdd") << "x";
    const std::u16string path = prefix + folder + u"\\n.bdd";
    EXPECT_EQ(win::WideToAnsiLenient(path).size(), bytes);
    return path;
  }
};

// An entry is taken while its text in the system code page with its NUL
// fits in 256 bytes; a Japanese character takes two of them, so a path
// far shorter than any path limit in characters can still be too long.
TEST_F(LastRunDocuments, AnEntryOver256BytesIsPassedOver) {
  struct Case {
    size_t bytes;
    const char16_t* lead;
    bool opened;
  };
  const Case cases[] = {
      {255, u"", true},
      {256, u"", false},
      {255, u"日本語のフォルダ名の文字列はバイト数が倍", true},
      {256, u"日本語のフォルダ名の文字列はバイト数が倍", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << (c.lead[0] ? " with Japanese" : ""));
    RegDeleteTreeW(HKEY_CURRENT_USER, kListKey);
    const std::u16string path = FileOfBytes(c.bytes, c.lead);
    SetCount(1);
    SetEntry(u"1", path);
    const size_t before = Opened().size();
    core::ReopenLastRunDocuments();
    std::vector<std::u16string> opened = Opened();
    opened.erase(opened.begin(), opened.begin() + static_cast<long>(before));
    EXPECT_EQ(opened, c.opened ? std::vector<std::u16string>{path} : std::vector<std::u16string>{});
  }
}

// Each kept entry is opened in turn; an empty one or one longer than any
// path is passed over, and a path the road refuses is reported while the
// next one is still opened. A path of 200 characters opens.
TEST_F(LastRunDocuments, EachKeptPathIsOpenedAndTheUnusableOnesPassedOver) {
  const std::u16string first = File("first.bdd");
  const std::u16string deep = FileOfBytes(200, u"");
  SetCount(5);
  SetEntry(u"1", first);
  SetEntry(u"2", u"");
  SetEntry(u"3", std::u16string(300, u'x'));
  SetEntry(u"4", Path("gone.bdd"));
  SetEntry(u"5", deep);
  documents->Property(u"Count", coretest::LongValue(0));
  core::ReopenLastRunDocuments();
  EXPECT_EQ(Opened(), (std::vector<std::u16string>{first, deep}));
  // The missing file is the one message; the list stays for the clearing.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(ListHas(u"5"));
}

// A count of 0, none at all, or one past the entries kept opens nothing
// beyond what is there.
TEST_F(LastRunDocuments, TheCountDecidesWhatIsOpened) {
  const std::u16string only = File("only.bdd");
  struct Case {
    int count;  // -1: no count stored
    size_t opened;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {100000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    RegDeleteTreeW(HKEY_CURRENT_USER, kListKey);
    const size_t before = Opened().size();
    SetEntry(u"1", only);
    if (c.count >= 0) SetCount(static_cast<DWORD>(c.count));
    core::ReopenLastRunDocuments();
    EXPECT_EQ(Opened().size() - before, c.opened);
  }
}

TEST_F(LastRunDocuments, ClearingDeletesTheEntriesAndResetsTheCount) {
  SetCount(2);
  SetEntry(u"1", u"C:\\a.bdd");
  SetEntry(u"2", u"C:\\b.bdd");
  SetEntry(u"3", u"C:\\c.bdd");
  EXPECT_EQ(core::ClearLastRunDocuments(), TRUE);
  EXPECT_FALSE(ListHas(u"1"));
  EXPECT_FALSE(ListHas(u"2"));
  EXPECT_TRUE(ListHas(u"3"));
  DWORD count = 99;
  ASSERT_TRUE(ListHas(u"PreFileNumber", &count));
  EXPECT_EQ(count, 0u);
}

// An outside tool's or an embedded start keeps the list.
TEST_F(LastRunDocuments, ASpecialStartKeepsTheList) {
  struct Case {
    const char16_t* member;
    coretest::FakeScriptObject* on;
  } cases[] = {{u"xbwBAM", document}, {u"RunEmbedded", &root}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    SetCount(1);
    SetEntry(u"1", u"C:\\a.bdd");
    c.on->Property(c.member, BooleanValue(true));
    EXPECT_EQ(core::ClearLastRunDocuments(), FALSE);
    EXPECT_TRUE(ListHas(u"1"));
    c.on->Property(c.member, BooleanValue(false));
  }
}

}  // namespace
