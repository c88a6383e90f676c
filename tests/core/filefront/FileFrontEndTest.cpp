// The file front end's part in the start: the start-up history cleared,
// the automatic-backup timers started from the backup options.
#include <gtest/gtest.h>

#include "ApplicationSettings.h"
#include "FileFrontEnd.h"
#include "StartupTestSupport.h"
#include "win/Registry.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;

class FileFrontEndTest : public coretest::StartupTest {};

constexpr char16_t kHistoryKey[] =
    u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\Template\\History";

void SetHistory(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kHistoryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

bool HistoryHas(const char16_t* name, DWORD* value = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kHistoryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  DWORD stored = 0;
  DWORD size = sizeof stored;
  const bool found = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&stored),
                                      &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (value) *value = stored;
  return found;
}

TEST_F(FileFrontEndTest, ClearingTheHistoryDeletesItsEntriesAndResetsItsCount) {
  SetHistory(u"PreFileNumber", 2);
  SetHistory(u"1", 11);
  SetHistory(u"2", 12);
  SetHistory(u"3", 13);
  EXPECT_EQ(core::ClearStartupHistory(), 1);
  EXPECT_FALSE(HistoryHas(u"1"));
  EXPECT_FALSE(HistoryHas(u"2"));
  EXPECT_TRUE(HistoryHas(u"3"));
  DWORD count = 99;
  ASSERT_TRUE(HistoryHas(u"PreFileNumber", &count));
  EXPECT_EQ(count, 0u);
}

TEST_F(FileFrontEndTest, AnOutsideToolsDocumentKeepsTheHistory) {
  SetHistory(u"PreFileNumber", 1);
  SetHistory(u"1", 11);
  Global(u"Document").Property(u"xbwBAM", BooleanValue(true));
  EXPECT_EQ(core::ClearStartupHistory(), 0);
  EXPECT_TRUE(HistoryHas(u"1"));
}

TEST_F(FileFrontEndTest, BackupTimersFollowTheBackupOptions) {
  FakeScriptObject& timers = Global(u"Timers");
  FakeScriptObject& idle = Object();
  idle.Property(u"Enable", BooleanValue(true));
  FakeScriptObject& interval = Object();
  interval.Property(u"Enable", BooleanValue(false));
  interval.Property(u"Interval", LongValue(0));
  bool intervalExists = false;
  timers.On(u"Item", [&](const auto& args, SprValue* result) {
    auto* value = static_cast<shared::ScriptValue*>(result);
    const std::u16string name = TextOf(*args.at(0));
    if (name == u"IDL_AutoBackUp") shared::MakeObjectValueOrNothing(*value, &idle);
    if (name == u"INT_AutoBackUp" && intervalExists)
      shared::MakeObjectValueOrNothing(*value, &interval);
  });
  timers.On(u"Add", [&](const auto&, SprValue* result) {
    intervalExists = true;
    shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), &interval);
  });
  root.Property(u"RunEmbedded", BooleanValue(false));
  root.Property(u"RunAutomation", BooleanValue(false));
  core::SetAutoBackupSettings({1, 1, 10, 3, 5});
  core::StartAutoBackupTimers();
  EXPECT_FALSE(idle.Get(u"Enable").ToBoolean());
  ASSERT_EQ(timers.CallsOf(u"Add").size(), 1u);
  EXPECT_EQ(TextOf(timers.CallsOf(u"Add")[0]->args.at(0)), u"INT_AutoBackUp");
  EXPECT_EQ(interval.Get(u"Interval").ToLong(), 600000);
  EXPECT_TRUE(interval.Get(u"Enable").ToBoolean());

  core::SetAutoBackupSettings({0, 1, 10, 3, 5});
  core::StartAutoBackupTimers();
  EXPECT_FALSE(interval.Get(u"Enable").ToBoolean());
  EXPECT_EQ(timers.CallsOf(u"Add").size(), 1u);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
