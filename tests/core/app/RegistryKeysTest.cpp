// The key classes: where their keys lie and what their operations answer.
#include <gtest/gtest.h>

#include <string>

#include "CoreAppTestSupport.h"
#include "RegistryKeys.h"

namespace {

class RegistryKeys : public coretest::CoreTest {};

TEST_F(RegistryKeys, SettingsKeysLieBelowTheMakersRootOfTheUser) {
  core::CSettingsKey key;
  ASSERT_TRUE(key.Open(u"Dravik\\11.0\\USER\\System\\State", core::kKeyWrite));
  EXPECT_EQ(key.WriteLong(nullptr, u"FirstOpen", 1), ERROR_SUCCESS);
  EXPECT_EQ(key.WriteText(u"Window", u"Caption", u"図面"), ERROR_SUCCESS);
  LONG value = 0;
  EXPECT_TRUE(key.ReadLong(nullptr, u"FirstOpen", &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(key.ReadLong(nullptr, u"Missing", &value));
  EXPECT_FALSE(key.ReadLong(u"Window", u"Caption", &value));  // a text is no long
  EXPECT_EQ(key.ReadText(u"Window", u"Caption", u"none"), u"図面");
  EXPECT_EQ(key.ReadText(u"Window", u"Missing", u"none"), u"none");
  key.Close();
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER,
                               u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\State\\Window",
                               u"Caption"),
            u"図面");
}

TEST_F(RegistryKeys, ApplicationKeysReportTheRegistryStatus) {
  core::CAppRegistryKey key;
  EXPECT_EQ(key.Open(u"Dravik\\11.0\\USER\\System\\Template\\History", core::kKeyRead), E_FAIL);
  ASSERT_EQ(key.Open(u"Dravik\\11.0\\USER\\System\\Template\\History", core::kKeyWriteCreate),
            S_OK);
  EXPECT_EQ(key.SetValue(nullptr, u"PreFileNumber", 3), ERROR_SUCCESS);
  EXPECT_EQ(key.WriteText(nullptr, u"1", u"Z:\\plan.bdd"), ERROR_SUCCESS);
  LONG number = 0;
  EXPECT_EQ(key.QueryValue(nullptr, u"PreFileNumber", &number), ERROR_SUCCESS);
  EXPECT_EQ(number, 3);
  std::u16string text;
  EXPECT_EQ(key.ReadText(nullptr, u"1", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"Z:\\plan.bdd");
  EXPECT_EQ(key.DeleteValue(nullptr, u"1"), ERROR_SUCCESS);
  EXPECT_EQ(key.ReadText(nullptr, u"1", text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.QueryValue(nullptr, u"Missing", &number), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, CommonKeysAreTheMachinesAndOpenedForReading) {
  core::CCommonRegistryKey key;
  EXPECT_EQ(key.Open(u"COMMON\\Setup\\Folder"), E_FAIL);
  ASSERT_TRUE(win::RegWriteString(
      HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", u"Bwlib32", u"C:\\lib"));
  ASSERT_EQ(key.Open(u"COMMON\\Setup\\Folder"), S_OK);
  std::u16string text;
  EXPECT_EQ(key.ReadText(nullptr, u"Bwlib32", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"C:\\lib");
  core::CCommonRegistryKey common;
  ASSERT_EQ(common.Open(u"COMMON"), S_OK);
  EXPECT_EQ(common.ReadText(u"Setup\\Folder", u"Bwlib32", text), ERROR_SUCCESS);
  EXPECT_EQ(common.ReadText(u"Setup\\Folder", u"Missing", text), ERROR_FILE_NOT_FOUND);
}

}  // namespace
