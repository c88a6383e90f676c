// The macro file assignments and the default of the system macro file.
#include <gtest/gtest.h>

#include "MacroHostingTestSupport.h"
#include "SettingsByPath.h"
#include "SystemServices.h"

namespace {

using macrotest::MacroHostingTest;
using macrotest::TextOf;

// Provides the two install folders from which the default macro paths are built, and a way to read
// what was stored, bypassing the cached assignments.
class SystemMacroStore : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    SetInstallFolder(u"CommonProfileDravik11", u"C:\\Profile\\");
    SetInstallFolder(u"Dravik11Macro", u"C:\\Macro\\");
  }
  // Reads the settings record itself. A missing member comes back as empty text, so it looks the
  // same as an empty one.
  std::u16string StoredSystemMacro() {
    shared::OwnedScriptValue record;
    core::ReadSystemRecord(core::kMacroFileRecord, record);
    const SprValue* member = coretest::MemberOf(record, u"SystemMacro");
    return member ? TextOf(*static_cast<const shared::ScriptValue*>(member)) : u"";
  }
};

TEST_F(SystemMacroStore, AnEmptySystemMacroTakesTheDefaultOfTheFileGroupAndKeepsIt) {
  struct Case {
    std::optional<DWORD> group;
    std::u16string path;
  };
  // A missing file group counts as 0 and leads to the profile folder; 1 and 7 both lead to the
  // macro folder, with a different file name.
  const Case cases[] = {{std::nullopt, u"C:\\Profile\\DR11_STK.MCR"},
                        {0, u"C:\\Profile\\DR11_STK.MCR"},
                        {1, u"C:\\Macro\\DR11_SMP.MCR"},
                        {7, u"C:\\Macro\\DR11_SMP.MCR"}};
  for (const Case& c : cases) {
    // 0xFFFF stands in for the missing group, so that its trace differs from that of group 0.
    SCOPED_TRACE(c.group.value_or(0xFFFF));
    // Saving drops the cached assignments and must come before the clearing. The other way round,
    // the path of the previous case would be written back into the cleared settings and taken for
    // a user's choice.
    core::SaveMacroAssignments();
    coretest::ClearMakerSettings();
    // Set again after the clearing, so that each case starts from the same two folders.
    SetInstallFolder(u"CommonProfileDravik11", u"C:\\Profile\\");
    SetInstallFolder(u"Dravik11Macro", u"C:\\Macro\\");
    if (c.group) SetCommonLong(u"Common\\SETUP\\FileGroupSelection", u"11358", *c.group);
    shared::CScriptString path;
    core::GetSystemMacroFilePath(path);
    EXPECT_EQ(path.View(), c.path);
    // The default must reach the stored record and the cached assignments, not just the returned
    // path.
    EXPECT_EQ(StoredSystemMacro(), c.path);
    EXPECT_EQ(core::GetMacroAssignments().systemMacro.View(), c.path);
  }
}

TEST_F(SystemMacroStore, AUsersPathComesBackUnchangedAndTheOthersAreKept) {
  // The record is written before anything asks for the assignments, so they are loaded from it.
  shared::OwnedScriptValue record;
  record.InitRecord();
  for (auto [name, text] :
       {std::pair{u"Menu", u"menu.mcr"}, std::pair{u"Key", u"key.mcr"},
        std::pair{u"ToolBox", u"tool.mcr"}, std::pair{u"SystemMacro", u"Z:\\nowhere\\mine.mcr"}}) {
    const shared::ScriptArg key = shared::ScriptArg::InitWideString(name);
    const shared::ScriptArg* keys[] = {&key};
    shared::SetRecordMember(&record, shared::ScriptArg::InitWideString(text), 1, keys);
  }
  ASSERT_TRUE(core::WriteSystemRecord(core::kMacroFileRecord, record));
  shared::CScriptString path;
  core::GetSystemMacroFilePath(path);
  // A path that is not empty is returned as stored; no default replaces it.
  EXPECT_EQ(path.View(), u"Z:\\nowhere\\mine.mcr");
  const core::MacroAssignments assignments = core::GetMacroAssignments();
  EXPECT_EQ(assignments.menu.View(), u"menu.mcr");
  EXPECT_EQ(assignments.key.View(), u"key.mcr");
  EXPECT_EQ(assignments.toolBox.View(), u"tool.mcr");
}

TEST_F(SystemMacroStore, TheWriteBackHoldsTheFourMembersInItsOrderAndFreesTheCache) {
  core::MacroAssignments assignments;
  assignments.menu = shared::CScriptString(u"m");
  assignments.key = shared::CScriptString(u"k");
  assignments.toolBox = shared::CScriptString(u"t");
  assignments.systemMacro = shared::CScriptString(u"s");
  core::SetMacroAssignments(assignments);
  core::SaveMacroAssignments();
  shared::OwnedScriptValue record;
  core::ReadSystemRecord(core::kMacroFileRecord, record);
  std::vector<std::u16string> keys;
  std::vector<std::u16string> texts;
  // Walks the record in its stored order, collecting keys and values side by side so that both can
  // be compared by position.
  for (const SprRecordEntry* at = SprArrayFirst(&record.payload); at; at = SprArrayNext(at)) {
    keys.push_back(TextOf(*static_cast<const shared::ScriptValue*>(SprCursorKey(at))));
    texts.push_back(TextOf(*static_cast<const shared::ScriptValue*>(SprCursorValue(at))));
  }
  // The stored order starts with Key, although Menu was assigned first above.
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"Key", u"Menu", u"ToolBox", u"SystemMacro"}));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"k", u"m", u"t", u"s"}));
  // The cache is gone: a second write-back writes nothing.
  coretest::ClearMakerSettings();
  // With the settings cleared, a cache still in place would write the record again and the read
  // below would find it. The defaulted result shows that nothing was stored.
  core::SaveMacroAssignments();
  EXPECT_EQ(core::ReadSettingsRecord(u"Dravik\\11.0\\USER\\System\\General\\File", record),
            core::kSettingsRecordDefaulted);
}

}  // namespace
