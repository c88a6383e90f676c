// The shell's item identifier lists of this layer: made from a path, their
// size and copies, and the path they give back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/ShellIdList.h"

namespace shell_id_list_test {

// Gives the list's path, or "(none)" when the call fails. The buffer starts with an x, so a
// failing call that leaves it untouched is caught.
std::u16string PathOf(LPCITEMIDLIST list) {
  WCHAR path[MAX_PATH] = {u'x'};
  const BOOL ok = SHGetPathFromIDListW(list, path);
  EXPECT_TRUE(ok || path[0] == u'\0');
  return ok ? std::u16string(path) : u"(none)";
}

// A list of items given as their names (in UTF-16 units), ended.
std::vector<BYTE> Items(const std::vector<std::u16string>& names) {
  std::vector<BYTE> bytes;
  for (const std::u16string& n : names) {
    // An item is a two-byte count, low byte first, that includes itself, followed by the name
    // without a terminator: "C:" gives 2 + 2 * 2 = 6.
    const USHORT count = static_cast<USHORT>(2 + n.size() * 2);
    bytes.push_back(static_cast<BYTE>(count & 0xFF));
    bytes.push_back(static_cast<BYTE>(count >> 8));
    const auto* units = reinterpret_cast<const BYTE*>(n.data());
    bytes.insert(bytes.end(), units, units + n.size() * 2);
  }
  // A zero count ends the list; with no names these two bytes are the whole list.
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

TEST(ShellIdList, APathMakesOneItemPerNameAndComesBack) {
  struct Case {
    const char16_t* path;
    UINT size;  // 0: no list
    std::u16string back;
  };
  // For C:\a\bc the items take 6, 4 and 6 bytes and the end 2. Slashes turn into backslashes, a
  // closing one is dropped except after the bare drive, and the drive letter keeps its case.
  // Relative, network and empty paths and doubled separators give no list.
  const Case cases[] = {
      {u"C:\\a\\bc", 6 + 4 + 6 + 2, u"C:\\a\\bc"},
      {u"c:/a/bc/", 6 + 4 + 6 + 2, u"c:\\a\\bc"},
      {u"C:\\", 6 + 2, u"C:\\"},
      {u"C:", 6 + 2, u"C:\\"},
      {u"Z:\\home\\マイホーム", 6 + 10 + 12 + 2, u"Z:\\home\\マイホーム"},
      {u"a\\b", 0, u""},
      {u"\\\\server\\share", 0, u""},
      {u"C:\\a\\\\b", 0, u""},
      {u"", 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    LPITEMIDLIST list = ILCreateFromPathW(c.path);
    ASSERT_EQ(list != nullptr, c.size != 0);
    if (!list) continue;
    EXPECT_EQ(ILGetSize(list), c.size);
    EXPECT_EQ(PathOf(list), c.back);
    LPITEMIDLIST copy = ILClone(list);
    ASSERT_NE(copy, list);
    EXPECT_EQ(std::memcmp(copy, list, c.size), 0);
    ILFree(copy);
    ILFree(list);
  }
  EXPECT_EQ(ILCreateFromPathW(nullptr), nullptr);
  EXPECT_EQ(ILGetSize(nullptr), 0u);
  EXPECT_EQ(ILClone(nullptr), nullptr);
}

// The desktop, lists not made here and paths past MAX_PATH give no path.
TEST(ShellIdList, ListsWithoutAPathAnswerFalseAndAnEmptyPath) {
  const std::vector<BYTE> desktop = Items({});
  const std::vector<BYTE> noDrive = Items({u"home", u"ann"});
  std::vector<BYTE> oddItem = Items({u"C:"});
  // The extra item goes before the end mark; its single byte of content is not a whole UTF-16
  // unit.
  oddItem.insert(oddItem.end() - 2, {3, 0, 'x'});
  const std::vector<BYTE> tooLong = Items({u"C:", std::u16string(MAX_PATH, u'a')});
  // "C:\" and 256 letters make 259 characters, which with the terminator just fill MAX_PATH.
  const std::vector<BYTE> longest = Items({u"C:", std::u16string(MAX_PATH - 4, u'a')});
  const std::vector<const std::vector<BYTE>*> noPath = {&desktop, &noDrive, &oddItem, &tooLong};
  for (const std::vector<BYTE>* bytes : noPath) {
    EXPECT_EQ(PathOf(reinterpret_cast<LPCITEMIDLIST>(bytes->data())), u"(none)");
  }
  EXPECT_EQ(PathOf(reinterpret_cast<LPCITEMIDLIST>(longest.data())).size(), MAX_PATH - 1u);
  WCHAR path[MAX_PATH] = {u'x'};
  EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
  EXPECT_EQ(path[0], u'\0');
  EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(desktop.data()), nullptr));
}

}  // namespace shell_id_list_test
