// The folder information of kinds 1 and 16: the user's Myhome as a text object and
// an identifier-list object, from BW_MYHOME or the default; the test
// facility's failures and missing parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "ProcessStateGuard.h"
#include "bwvda/VdaFolderInfo.h"
#include "win/ShellIdList.h"

namespace vda_folder_info_test {

std::u16string Text(VdaObject text) {
  uint32_t units = 0;
  EXPECT_GE(VdaGetObjectSize(text, &units), 0);
  std::u16string value(static_cast<const char16_t*>(text), units);
  return value.substr(0, value.find(u'\0'));
}

std::u16string ListPath(VdaObject list) {
  uint32_t tag = 0;
  EXPECT_GE(VdaGetObjectTag(list, &tag), 0);
  EXPECT_EQ(tag, kVdaTagIdList);
  uint32_t size = 0;
  EXPECT_GE(VdaGetObjectSize(list, &size), 0);
  EXPECT_EQ(size, ILGetSize(static_cast<LPCITEMIDLIST>(list)));
  WCHAR path[MAX_PATH] = {};
  return SHGetPathFromIDListW(static_cast<LPCITEMIDLIST>(list), path) ? path : u"(none)";
}

class VdaFolderInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.SetEnv("BW_MYHOME", nullptr).Reset([] {
      BwVdaFolderInfoLeavesOut(false, false);
      BwVdaProbe().Reset();
      BwVdaResetFolderInfo();
    });
  }
  testsupport::ProcessStateGuard guard_;
};

TEST_F(VdaFolderInfo, MyhomeComesFromTheVariableOrTheDefault) {
  struct Case {
    const char* variable;  // null: unset
    std::u16string path;
  };
  const Case cases[] = {{nullptr, u"C:\\Myhome"},
                        {"", u"C:\\Myhome"},
                        {"Z:\\home\\ann\\マイホーム", u"Z:\\home\\ann\\マイホーム"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable ? c.variable : "(unset)");
    if (c.variable)
      setenv("BW_MYHOME", c.variable, 1);
    else
      unsetenv("BW_MYHOME");
    VdaObject path = nullptr;
    VdaObject list = nullptr;
    ASSERT_EQ(VdaGetFolderInfo(kVdaFolderMyhome, &path, &list), 0);
    ASSERT_TRUE(path);
    ASSERT_TRUE(list);
    EXPECT_EQ(Text(path), c.path);
    EXPECT_EQ(ListPath(list), c.path);
    EXPECT_EQ(VdaFreeObject(path), 0);
    EXPECT_EQ(VdaFreeObject(list), 0);
    // Freed, they are no objects of the library any more.
    uint32_t tag = 0;
    EXPECT_EQ(VdaGetObjectTag(path, &tag), kVdaErrBadObject);
  }
}

// Planned failures, parts left out, other kinds and paths that make no
// list: the outs are null where nothing was given.
TEST_F(VdaFolderInfo, FailuresAndMissingPartsGiveNothingOfThem) {
  struct Case {
    const char* what;
    const char* variable;
    int32_t kind;
    std::function<void()> arrange;
    VdaResult result;
    bool path;
    bool list;
  };
  const Case cases[] = {
      {"planned failure", "C:\\a", 1,
       [] { BwVdaProbe().PlanFailure("VdaGetFolderInfo", kVdaErrNotFound); }, kVdaErrNotFound,
       false, false},
      {"no path", "C:\\a", 1, [] { BwVdaFolderInfoLeavesOut(true, false); }, 0, false, true},
      {"no list", "C:\\a", 1, [] { BwVdaFolderInfoLeavesOut(false, true); }, 0, true, false},
      {"another kind", "C:\\a", 2, [] {}, kVdaErrNotFound, false, false},
      {"a path without a drive", "a\\b", 1, [] {}, kVdaErrBadName, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BwVdaFolderInfoLeavesOut(false, false);
    setenv("BW_MYHOME", c.variable, 1);
    c.arrange();
    VdaObject path = reinterpret_cast<VdaObject>(1);
    VdaObject list = reinterpret_cast<VdaObject>(1);
    EXPECT_EQ(VdaGetFolderInfo(c.kind, &path, &list), c.result);
    EXPECT_EQ(path != nullptr, c.path);
    EXPECT_EQ(list != nullptr, c.list);
    VdaFreeObject(path);
    VdaFreeObject(list);
  }
  // Either out may be left out by the caller.
  setenv("BW_MYHOME", "C:\\a", 1);
  VdaObject list = nullptr;
  EXPECT_EQ(VdaGetFolderInfo(kVdaFolderMyhome, nullptr, &list), 0);
  EXPECT_EQ(ListPath(list), u"C:\\a");
  VdaFreeObject(list);
}

// Kind 16, the Myhome in use, follows kind 1 until one is set; a set one
// is kept without its final "\" and kind 1 stays the default.
TEST_F(VdaFolderInfo, TheMyhomeInUseIsTheDefaultUntilOneIsSet) {
  setenv("BW_MYHOME", "C:\\Default", 1);
  auto pathOf = [](int32_t kind) {
    VdaObject path = nullptr;
    VdaObject list = nullptr;
    EXPECT_EQ(VdaGetFolderInfo(kind, &path, &list), 0);
    const std::u16string text = path ? Text(path) : u"(none)";
    EXPECT_EQ(list ? ListPath(list) : u"(none)", text);
    VdaFreeObject(path);
    VdaFreeObject(list);
    return text;
  };
  EXPECT_EQ(pathOf(kVdaFolderCurrentMyhome), u"C:\\Default");
  EXPECT_EQ(VdaSetFolderInfo(kVdaFolderCurrentMyhome, u"C:\\Work\\表\\"), 0);
  EXPECT_EQ(pathOf(kVdaFolderCurrentMyhome), u"C:\\Work\\表");
  EXPECT_EQ(pathOf(kVdaFolderMyhome), u"C:\\Default");
  EXPECT_EQ(VdaSetFolderInfo(kVdaFolderCurrentMyhome, u""), kVdaErrBadName);
  EXPECT_EQ(VdaSetFolderInfo(kVdaFolderMyhome, u"C:\\X"), kVdaErrNotFound);
  EXPECT_EQ(pathOf(kVdaFolderCurrentMyhome), u"C:\\Work\\表");
  BwVdaResetFolderInfo();
  EXPECT_EQ(pathOf(kVdaFolderCurrentMyhome), u"C:\\Default");
}

}  // namespace vda_folder_info_test
