// Records kept as one archived binary value.
#include <gtest/gtest.h>

#include <vector>

#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "ProcessStateGuard.h"
#include "SettingsValues.h"
#include "bwpre/Archive.h"
#include "win/Version.h"
#include "zidu/Exceptions.h"

namespace {

using coretest::MemberOf;
using coretest::TextOf;

// The tests store one record through core::WriteSettingsValue, read it back through
// core::ReadSettingsValue, and look into the registry directly to see under which hive and value
// name it landed. kPaperPath is what the settings functions take, and kPaperKey is the same place
// as the registry knows it, so the two must change together.
constexpr char16_t kPaperPath[] = u"Common\\Printer\\Paper";
constexpr char16_t kPaperKey[] = u"SOFTWARE\\Brindlewax\\Common\\Printer\\Paper";

void MakePaper(shared::ScriptValue& record) {
  record.InitRecord();
  for (auto [name, value] : {std::pair{u"Name", coretest::TextValue(u"A4")},
                             std::pair{u"Width", coretest::LongValue(210)}}) {
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(name));
    shared::AssignRuntimeSlot(record, key, value);
  }
}

// A key that cannot be opened counts as a value not found. A null name asks for the key's default
// value, and since only the size is queried, a value of another type or length is found too.
bool HasValue(HKEY hive, const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, kPaperKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

class SettingsValues : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    state_.Reset(BwResetWindowsVersion);
  }
  void TearDown() override {
    state_.Release();
    CoreTest::TearDown();
  }

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(SettingsValues, ARecordComesBackFromItsScope) {
  shared::OwnedScriptValue paper;
  MakePaper(paper);
  EXPECT_EQ(core::WriteSettingsValue(kPaperPath, core::kUserScope, paper), ERROR_SUCCESS);
  shared::OwnedScriptValue read;
  EXPECT_EQ(core::ReadSettingsValue(kPaperPath, core::kUserScope, read), ERROR_SUCCESS);
  ASSERT_EQ(read.tag, kSprOwnedRecordTag);
  EXPECT_EQ(TextOf(*MemberOf(read, u"Name")), u"A4");
  EXPECT_EQ(MemberOf(read, u"Width")->payload.i32, 210);
  // Scope 0 is the machine's: nothing stored there yet.
  EXPECT_EQ(core::ReadSettingsValue(kPaperPath, 0, read), ERROR_FILE_NOT_FOUND);
  // The same path under scope 0 lands in HKEY_LOCAL_MACHINE, so the user's record written above
  // did not satisfy the read before it.
  EXPECT_EQ(core::WriteSettingsValue(kPaperPath, 0, paper), ERROR_SUCCESS);
  EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, u" "));
}

TEST_F(SettingsValues, OnWindows4TheValueIsNamedOneSpaceElseItIsTheDefault) {
  shared::OwnedScriptValue paper;
  MakePaper(paper);
  ASSERT_EQ(core::WriteSettingsValue(kPaperPath, core::kUserScope, paper), ERROR_SUCCESS);
  EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, u" "));
  EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, nullptr));

  // From here on the settings functions see version 5.1 and use the default value, while the
  // record above stays under " ".
  BwSetWindowsVersion(5, 1, 2600, VER_PLATFORM_WIN32_NT);
  shared::OwnedScriptValue read;
  // Written on Windows 4.x, it is read back only under " ".
  EXPECT_EQ(core::ReadSettingsValue(kPaperPath, core::kUserScope, read), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(core::WriteSettingsValue(kPaperPath, core::kUserScope, paper), ERROR_SUCCESS);
  EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, nullptr));
  EXPECT_EQ(core::ReadSettingsValue(kPaperPath, core::kUserScope, read), ERROR_SUCCESS);
}

TEST_F(SettingsValues, ANonRecordANonBinaryValueAndATruncatedArchiveAreRefused) {
  // A number is no record: the call answers 87 and stores nothing.
  EXPECT_EQ(core::WriteSettingsValue(kPaperPath, core::kUserScope, coretest::LongValue(5)), 87);
  EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, u" "));

  // The value exists under the right name but holds text, so the answer is 13 and not
  // ERROR_FILE_NOT_FOUND.
  ASSERT_TRUE(win::RegWriteString(HKEY_CURRENT_USER, kPaperKey, u" ", u"text"));
  shared::OwnedScriptValue read;
  EXPECT_EQ(core::ReadSettingsValue(kPaperPath, core::kUserScope, read), 13);

  shared::OwnedScriptValue paper;
  MakePaper(paper);
  ASSERT_EQ(core::WriteSettingsValue(kPaperPath, core::kUserScope, paper), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kPaperKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // The archive must fit in these 256 bytes, or the query below fails and the test stops.
  std::vector<uint8_t> bytes(256);
  DWORD size = static_cast<DWORD>(bytes.size());
  ASSERT_EQ(RegQueryValueExW(key, u" ", nullptr, nullptr, bytes.data(), &size), ERROR_SUCCESS);
  // Only the last three bytes go. The value stays binary, so the failure comes from reading the
  // archive, as an exception instead of a status.
  RegSetValueExW(key, u" ", 0, REG_BINARY, bytes.data(), size - 3);
  RegCloseKey(key);
  try {
    core::ReadSettingsValue(kPaperPath, core::kUserScope, read);
    FAIL() << "a truncated archive was read";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(static_cast<uint32_t>(e->m_scError), 0x800A0141u);
    // A framework exception caught by pointer is released with its own Delete.
    e->Delete();
  }
}

}  // namespace
