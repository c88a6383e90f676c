// The settings library bound by ordinal from the maker's library folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CoreAppTestSupport.h"
#include "SettingsLibrary.h"
#include "TestSupport.h"
#include "win/Paths.h"

namespace {

constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";

class SettingsLibrary : public coretest::CoreTest {};

TEST_F(SettingsLibrary, AMissingLibraryOrOrdinalGivesAFailureStatusAndIsRetried) {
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

}  // namespace
