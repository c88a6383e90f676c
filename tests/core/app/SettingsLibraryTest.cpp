// The settings library bound by ordinal from the maker's library folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CoreAppTestSupport.h"
#include "SettingsLibrary.h"
#include "TestSupport.h"
#include "win/Paths.h"

namespace {

constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";

class SettingsLibrary : public coretest::CoreTest {};

// A missing library answers a failure status and is looked for again.
void CheckBindingAndRetry() {
  // The library folder names a folder without the library.
  const std::string empty = testsupport::TempRoot() + "/drive_c/nolib";
  std::filesystem::create_directories(empty);
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32",
                                  win::WindowsPathFromLinux(empty)));
  WCHAR buffer[bwregst::kTextBufferUnits] = {};
  EXPECT_EQ(core::BwRegstGetString::Call(u"Common", u"Name", buffer), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(core::BwRegstSetString::Call(u"Common", u"Name", u"x"), ERROR_MOD_NOT_FOUND);

  // Once the folder names the library, the next call binds and runs it.
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32",
                                  win::WindowsPathFromLinux(testsupport::BinDir())));
  EXPECT_EQ(core::BwRegstSetString::Call(u"Common\\Test", u"Name", u"図面"), ERROR_SUCCESS);
  EXPECT_EQ(core::BwRegstGetString::Call(u"Common\\Test", u"Name", buffer), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"図面");
  const LONG seven = 7;
  EXPECT_EQ(core::BwRegstSetLong::Call(u"Common\\Test", u"Count", &seven), ERROR_SUCCESS);
  LONG read = 0;
  EXPECT_EQ(core::BwRegstGetLong::Call(u"Common\\Test", u"Count", &read), ERROR_SUCCESS);
  EXPECT_EQ(read, 7);
  // An ordinal the library lacks: the status, and nothing called.
  shared::ScriptValue value;
  EXPECT_EQ(core::BwRegstGetRecord::Call(u"Common\\Test", &value), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(value.tag, kSprEmptyTag);
  EXPECT_EQ(core::BwRegstDeleteKey::Call(u"Common\\Test"), ERROR_SUCCESS);
  EXPECT_EQ(core::BwRegstGetLong::Call(u"Common\\Test", u"Count", &read), ERROR_FILE_NOT_FOUND);
}

// An entry, once bound, stays bound for the process: the checks run in a
// program started afresh, where no entry is bound yet whatever ran before.
TEST_F(SettingsLibrary, AMissingLibraryOrOrdinalGivesAFailureStatusAndIsRetried) {
  const auto bindAndCheck = [] {
    CheckBindingAndRetry();
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(bindAndCheck(), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
