// The end of the application's macro side: the initialisation completes,
// and the application unloads. Both leave process-wide state that never
// goes back, so these tests run in an executable of their own, and the
// unload in a process of its own: the tests pass in any order and repeated.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../proxies/ProcessHandles.h"
#include "MacroHostingTestSupport.h"
#include "SettingsByPath.h"

namespace {

using macrotest::MacroHostingTest;
using shared::ScriptArg;

class MacroUnload : public MacroHostingTest {
 protected:
  void UnloadAndCheck();
};

TEST_F(MacroUnload, AfterTheInitialisationAutoExecNeverRunsThroughKind1) {
  UseSystemMacroFile({u"AutoExec"});
  onLibrary[u"MACLIB_ExistAutoMacroSys"] = [](const auto&, SprValue* result) {
    frametest::AnswerLong(result, 1);
  };
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"AMAC_MACCHECKAUTOMACRO", {}, &result), 0);
  ASSERT_EQ(Run(u"DRAV_INITCOMPLETE", {}), 0);
  ASSERT_EQ(Run(u"AMAC_EXECUTEAUTOMACRO", {ScriptArg::InitLong(1), ScriptArg::InitBool(false)}), 0);
  EXPECT_TRUE(library->CallsOf(u"MACLIB_RunSystemMacro").empty());
  // AutoNew still runs, asked of the library now.
  ASSERT_EQ(Run(u"AMAC_EXECUTEAUTOMACRO", {ScriptArg::InitLong(2), ScriptArg::InitBool(false)}), 0);
  ASSERT_EQ(library->CallsOf(u"MACLIB_RunSystemMacro").size(), 1u);
  EXPECT_EQ(macrotest::ArgText(*library->CallsOf(u"MACLIB_ExistAutoMacroSys").back(), 0),
            u"AutoNew");
  shared::OwnedScriptValue started;
  Run(u"AMAC_ISSTARTAUTOMACRORUNNING", {}, &started);
  EXPECT_FALSE(started.ToBoolean());
}

// Unloads the application and checks what the unload did.
void MacroUnload::UnloadAndCheck() {
  for (const char16_t* name : {u"OnTimeMacro", u"INT_AutoBackUp", u"xbwMaxCheckTimer"}) {
    core::TryCallWith(runTimeTimers, u"Add", {ScriptArg::InitWideString(name)});
  }
  ASSERT_EQ(RunTimeTimerNames().size(), 3u);
  status->On(u"FreeStatus", [](const auto&, SprValue*) {});
  std::vector<coretest::FakeScriptObject*> macroCollections;
  auto ownerOfMacros = [&](coretest::FakeScriptObject& owner) {
    coretest::FakeScriptObject& macros = Object();
    macros.On(u"Delete", [](const auto&, SprValue*) {});
    owner.ObjectProperty(u"Macros", &macros);
    macroCollections.push_back(&macros);
  };
  ownerOfMacros(Global(u"Windows"));
  ownerOfMacros(Global(u"Documents"));
  coretest::FakeScriptObject& application = Global(u"Application");
  for (const char16_t* name : {u"MenuBars", u"ToolBars"}) {
    coretest::FakeScriptObject& bars = Object();
    application.ObjectProperty(name, &bars);
    ownerOfMacros(bars);
  }
  // The papers were used: they write themselves back at the unload.
  coretest::FakeScriptObject& papers = Object();
  papers.On(u"AddFromFile", [](const auto&, SprValue*) {});
  papers.On(u"Save", [](const auto&, SprValue*) {});
  made[u"BW.PaperInformations.1"] = &papers;
  core::GetPaperInformations()->Release();
  const ULONG papersHeld = papers.refs;

  ASSERT_FALSE(core::IsTerminating());
  ASSERT_EQ(Run(u"DRAV_ONUNLOADAPP", {}), 0);
  EXPECT_TRUE(core::IsTerminating());
  // Removed from the last down to the first: none is left.
  EXPECT_TRUE(RunTimeTimerNames().empty());
  EXPECT_EQ(status->CallsOf(u"FreeStatus").size(), 1u);
  EXPECT_EQ(papers.CallsOf(u"Save").size(), 1u);
  EXPECT_EQ(papers.refs, papersHeld - 1);
  // The execution library never started: it has no system macros to save.
  EXPECT_EQ(std::count(libraryCalls.begin(), libraryCalls.end(), u"MACLIB_SaveSystemMacro"), 0);
  for (coretest::FakeScriptObject* macros : macroCollections) {
    EXPECT_EQ(macros->CallsOf(u"Delete").size(), 1u);
  }
  const auto settings = workPlace->CallsOf(u"LoadSettings");
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(macrotest::ArgText(*settings[0], 0), u"[Delegate]\nCount = 0\n[Hook]\nCount = 0");
  // The assignments were never read: nothing was written for them.
  shared::OwnedScriptValue record;
  EXPECT_EQ(core::ReadSettingsRecord(u"Dravik\\11.0\\USER\\System\\General\\File", record),
            core::kSettingsRecordDefaulted);
  // A second unload does nothing.
  core::TryCallWith(runTimeTimers, u"Add", {ScriptArg::InitWideString(u"Later")});
  ASSERT_EQ(Run(u"DRAV_ONUNLOADAPP", {}), 0);
  EXPECT_EQ(RunTimeTimerNames(), std::vector<std::u16string>{u"Later"});
  EXPECT_EQ(workPlace->CallsOf(u"LoadSettings").size(), 1u);
  EXPECT_EQ(status->CallsOf(u"FreeStatus").size(), 1u);
  EXPECT_EQ(papers.CallsOf(u"Save").size(), 1u);
}

TEST_F(MacroUnload, TheUnloadRunsOnceEmptiesTheTimersAndResetsTheWorkPlace) {
  const auto unloadAndCheck = [this] {
    UnloadAndCheck();
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(unloadAndCheck(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
