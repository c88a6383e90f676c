// The file front end's part in the start: the start-up history cleared.
#include <gtest/gtest.h>

#include "FileFrontEnd.h"
#include "StartupTestSupport.h"
#include "win/Registry.h"

namespace {

using coretest::BooleanValue;

// Each test seeds numbered registry values under one per-user key, calls
// core::ClearStartupHistory, and reads the key back to see which values are left.
class FileFrontEndTest : public coretest::StartupTest {};

constexpr char16_t kHistoryKey[] =
    u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\Template\\History";

// RegCreateKeyExW opens the key if it already exists, so repeated calls gather their values under
// the same key.
void SetHistory(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kHistoryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// A missing key answers false and leaves *value untouched; if the key opens but the name is
// absent, *value becomes 0.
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
  // The count is 2, so entries 1 and 2 go while 3, beyond the count, must survive.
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
  // With this property true the call returns 0 instead of 1 and entry 1 stays, although the count
  // covers it.
  Global(u"Document").Property(u"xbwBAM", BooleanValue(true));
  EXPECT_EQ(core::ClearStartupHistory(), 0);
  EXPECT_TRUE(HistoryHas(u"1"));
}

}  // namespace
