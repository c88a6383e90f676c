// The auto macros: when they run, how they are marked and what a failure
// reports.
#include <gtest/gtest.h>

#include "MacroHostingTestSupport.h"
#include "StartContext.h"
#include "win/Input.h"

namespace {

using macrotest::ArgText;
using macrotest::MacroHostingTest;
using macrotest::TextOf;
using shared::ScriptArg;

// Runs the auto macro natives against a fake macro library. The two sets decide what the library
// says exists: existing for system macros and documentMacros for the document's own. AutoExec and
// AutoNew are instead given through UseSystemMacroFile and become known by Check, so a test calls
// that before Execute.
class AutoMacros : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    // The texts are short and carry the placeholders, so that a test can compare a whole message
    // and see what was filled in for %PLACE01% and %PLACE02%.
    const core::MessageRecord records[] = {
        {core::kSystemMacroFileNotOpened, 4, u"Error", u"no system macros: %PLACE01%", 0xBF4, 1,
         u"", 0},
        {core::kAskRunAutoLoad, 1, u"Question", u"run AutoLoad?", 0xBF7, 2, u"", 0},
        {core::kAutoMacroFailed, 4, u"Error", u"%PLACE01% failed: %PLACE02%", 0xF0C, 3, u"", 0},
    };
    core::InstallMessageRecords(records);
    onLibrary[u"MACLIB_ExistAutoMacroSys"] = [this](const auto& args, SprValue* result) {
      frametest::AnswerLong(result, existing.count(TextOf(*args.at(0))) ? 1 : 0);
    };
    onLibrary[u"MACLIB_ExistAutoMacroDoc"] = [this](const auto& args, SprValue* result) {
      frametest::AnswerLong(result, documentMacros.count(TextOf(*args.at(0))) ? 1 : 0);
    };
  }
  void TearDown() override {
    // The fed key state would otherwise stay down after a test that ends early, and Shift stops
    // the auto macros.
    BwFeedKey(VK_SHIFT, false);
    MacroHostingTest::TearDown();
  }
  // Checks that the native ends with 0 and answers a Boolean. The answer does not tell whether a
  // macro ran; for that the tests look at Ran.
  bool Execute(int32_t kind) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"AMAC_EXECUTEAUTOMACRO", {ScriptArg::InitLong(kind), ScriptArg::InitBool(true)},
                  &result),
              0);
    EXPECT_EQ(result.Type(), shared::ScriptType::Boolean);
    return result.ToBoolean();
  }
  bool Check() {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"AMAC_MACCHECKAUTOMACRO", {}, &result), 0);
    return result.ToBoolean();
  }
  bool Running(int32_t kind) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"AMAC_ISEXECUTEAUTOMACRO", {ScriptArg::InitLong(kind)}, &result), 0);
    return result.ToBoolean();
  }
  // Lists the macro names in the order they were run and checks that the second argument of each
  // call is 0. The calls add up over the whole test, so a test with several cases compares the
  // size before and after.
  std::vector<std::u16string> Ran(const char16_t* function) {
    std::vector<std::u16string> names;
    for (const coretest::FakeCall* call : library->CallsOf(function)) {
      names.push_back(ArgText(*call, 0));
      EXPECT_EQ(call->args.at(1).ToLong(), 0);
    }
    return names;
  }
  std::set<std::u16string> existing;
  std::set<std::u16string> documentMacros;
};

TEST_F(AutoMacros, WithShiftDownNothingRuns) {
  UseSystemMacroFile({u"AutoExec"});
  EXPECT_TRUE(Check());
  BwFeedKey(VK_SHIFT, true);
  EXPECT_FALSE(Execute(core::kAutoExecKind));
  EXPECT_TRUE(Ran(u"MACLIB_RunSystemMacro").empty());
  // The same request works once the key is up, so the call refused under Shift did not use up the
  // single run of AutoExec.
  BwFeedKey(VK_SHIFT, false);
  EXPECT_FALSE(Execute(core::kAutoExecKind));  // answers FALSE even when a macro ran
  EXPECT_EQ(Ran(u"MACLIB_RunSystemMacro"), std::vector<std::u16string>{u"AutoExec"});
}

TEST_F(AutoMacros, AutoExecRunsOnceThroughKind1MarkedAndWithTheStartPreparation) {
  UseSystemMacroFile({u"AutoExec"});
  EXPECT_TRUE(Check());
  bool runningDuring = false;
  // The mark exists only while the macro runs, so it is read from inside the library's call. After
  // Execute it must be gone again.
  onLibrary[u"MACLIB_RunSystemMacro"] = [&](const auto&, SprValue*) {
    runningDuring = core::IsAutoMacroRunning(core::kAutoExecKind);
  };
  EXPECT_FALSE(Execute(core::kAutoExecKind));
  EXPECT_FALSE(Execute(core::kAutoExecKind));
  EXPECT_EQ(Ran(u"MACLIB_RunSystemMacro"), std::vector<std::u16string>{u"AutoExec"});
  EXPECT_TRUE(runningDuring);
  EXPECT_FALSE(Running(core::kAutoExecKind));
  // There is one pair for two calls of Execute, since the second ran nothing. Set and reset carry
  // the same code.
  EXPECT_EQ(grayout, (std::vector<std::pair<std::u16string, uint32_t>>{
                         {u"SetGrayoutMode", 0x2020085}, {u"ResetGrayoutMode", 0x2020085}}));
  shared::OwnedScriptValue started;
  // Unlike the running mark, this one stays on after AutoExec has ended.
  Run(u"AMAC_ISSTARTAUTOMACRORUNNING", {}, &started);
  EXPECT_TRUE(started.ToBoolean());
  EXPECT_EQ(workPlace->CallsOf(u"Dispel").size(), 1u);
  // The macro queue was held for the call and let go after it.
  EXPECT_EQ(workPlace->Get(u"QueueMode").ToLong(), 0);
}

TEST_F(AutoMacros, WithoutAnAutoExecKind1RunsNothingAndKind6FallsBackToAutoNew) {
  UseSystemMacroFile({u"AutoNew"});
  EXPECT_TRUE(Check());
  // AutoNew is known to the application here, yet kind 1 does not use it in place of the missing
  // AutoExec. Only the start kind below falls back to it.
  EXPECT_FALSE(Execute(core::kAutoExecKind));
  EXPECT_TRUE(Ran(u"MACLIB_RunSystemMacro").empty());
  EXPECT_FALSE(Execute(core::kAutoStartKind));
  EXPECT_EQ(Ran(u"MACLIB_RunSystemMacro"), std::vector<std::u16string>{u"AutoNew"});
  EXPECT_FALSE(Running(core::kAutoStartKind));
}

TEST_F(AutoMacros, AutoLoadAsksUnlessMDAndRunsOnlyOnAnswer5) {
  UseSystemMacroFile({});
  EXPECT_TRUE(Check());
  OpenDocument();
  documentMacros.insert(u"AutoLoad");
  struct Case {
    const char16_t* commandLine;
    int answer;
    bool asked;
    bool runs;
  };
  // The macro runs only on the answer 5; IDYES, which is 6, does not count as consent. With /MD
  // nothing is asked, so the IDCANCEL in that case is never used and the macro runs.
  const Case cases[] = {{u"", 5, true, true},
                        {u"", IDYES, true, false},
                        {u"", IDCANCEL, true, false},
                        {u"/MD", IDCANCEL, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SetCommandLine(c.commandLine);
    // The switches are kept from the last parse, so each case has to parse its own line before it
    // runs.
    core::ParseCommandLine(0);
    boxes.clear();
    answer = c.answer;
    const size_t before = Ran(u"MACLIB_RunDocumentMacro").size();
    EXPECT_FALSE(Execute(core::kAutoLoadKind));
    EXPECT_EQ(Texts(), c.asked ? std::vector<std::u16string>{u"run AutoLoad?"}
                               : std::vector<std::u16string>{});
    EXPECT_EQ(Ran(u"MACLIB_RunDocumentMacro").size() - before, c.runs ? 1u : 0u);
  }
  // A document without "AutoLoad" is not asked about.
  documentMacros.clear();
  // The last case left /MD in force, which suppresses the question by itself. It is undone here,
  // so that the missing box can only be due to the missing macro.
  SetCommandLine(u"");
  core::ParseCommandLine(0);
  boxes.clear();
  Execute(core::kAutoLoadKind);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AutoMacros, AFailingMacroIsReportedWithItsNameAndItsMarksAreCleared) {
  UseSystemMacroFile({});
  EXPECT_TRUE(Check());
  existing.insert(u"AutoQuit");
  onLibrary[u"MACLIB_RunSystemMacro"] = [](const auto&, SprValue*) {
    SprRaiseError(SprErrIllegalCall);
  };
  EXPECT_FALSE(Execute(core::kAutoQuitKind));
  ASSERT_EQ(boxes.size(), 1u);
  // The first placeholder receives the macro's name and the second the text of the raised script
  // error.
  EXPECT_EQ(boxes[0].text, u"AutoQuit failed: Invalid procedure call or argument");
  EXPECT_FALSE(Running(core::kAutoQuitKind));
  // The mode is reset although the macro failed; otherwise it would stay set after the error. The
  // code is two above the 0x2020085 of AutoExec.
  EXPECT_EQ(grayout, (std::vector<std::pair<std::u16string, uint32_t>>{
                         {u"SetGrayoutMode", 0x2020087}, {u"ResetGrayoutMode", 0x2020087}}));
  // Once reported, the error is cleared, so that it does not surface in the caller's script.
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST_F(AutoMacros, IsExecuteAutoMacro3IsTrueOnlyWhileAutoQuitRuns) {
  UseSystemMacroFile({});
  EXPECT_TRUE(Check());
  existing = {u"AutoQuit", u"AutoExit"};
  std::vector<std::pair<std::u16string, bool>> seen;
  // Reads the mark for AutoQuit during both macros. AutoExit has a mark of its own, so the
  // question about AutoQuit is answered FALSE while it runs.
  onLibrary[u"MACLIB_RunSystemMacro"] = [&](const auto& args, SprValue*) {
    seen.push_back({TextOf(*args.at(0)), core::IsAutoMacroRunning(core::kAutoQuitKind) != 0});
  };
  EXPECT_FALSE(Running(core::kAutoQuitKind));
  Execute(core::kAutoQuitKind);
  Execute(core::kAutoExitKind);
  EXPECT_EQ(seen, (std::vector<std::pair<std::u16string, bool>>{{u"AutoQuit", true},
                                                                {u"AutoExit", false}}));
  EXPECT_FALSE(Running(core::kAutoQuitKind));
}

TEST_F(AutoMacros, AnUnopenableSystemMacroFileIsReportedAnsweredTrueAndTriedAgain) {
  // The assignments are read as a whole and only the path is changed, so the others go back as
  // they were.
  core::MacroAssignments assignments = core::GetMacroAssignments();
  assignments.systemMacro = shared::CScriptString(u"Z:\\no\\such\\file.mcr");
  core::SetMacroAssignments(assignments);
  EXPECT_TRUE(Check());
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no system macros: File not found"});
  // The failed opening is not remembered as done. A second check tries the file again and reports
  // it again, which makes two boxes, while the answer stays TRUE.
  EXPECT_TRUE(Check());
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_FALSE(SprGetLastError()->pending);
}

}  // namespace
