// The command line parsed into start contexts and read through the option
// getters, as the host's start-up macros call them by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLineNatives.h"
#include "StartContext.h"
#include "StartupTestSupport.h"
#include "bwpre/Record.h"

namespace {

using coretest::MemberOf;
using coretest::TextOf;
using shared::ScriptArg;

// Each test puts a line on the recording root object, has the native parse it into a context, and
// then reads that context back through the getters or directly through core::GetStartContext.
// Getters answer from the last parse, so Parse has to come first.
class StartContextTest : public coretest::StartupTest {
 protected:
  // Runs checks that leave process-wide state behind in a forked process;
  // the test fails when one of them fails there.
  template <typename Checks>
  void RunInChildProcess(Checks checks) {
    // The child leaves through _Exit, which skips TearDown and static destructors. Its failures
    // reach the parent through the exit code alone: 1 when a check failed, 0 otherwise.
    const auto child = [&checks] {
      checks();
      std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
  }
  void SwitchesWithValues();

  // Parses line into context 0 by name; the native's answer.
  int32_t Parse(const char16_t* line, int32_t context = 0) {
    SetCommandLine(line);
    shared::OwnedScriptValue result;
    // Two results are kept apart here: Run's 0 means that no run-time error was raised, while the
    // native's own answer comes back in result and is what the caller gets.
    EXPECT_EQ(Run(u"DRAV_INITIALIZEEXECUTEOPTION", {ScriptArg::InitLong(context)}, &result), 0);
    return result.ToLong();
  }
  bool OptionOfKey(const char16_t* name, int32_t context = 0) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_GETOPTIONOFKEY",
                  {ScriptArg::InitWideString(name), ScriptArg::InitLong(context)}, &result),
              0);
    // The type is checked before the conversion, so a native answering the number 1 instead of a
    // Boolean fails here.
    EXPECT_EQ(result.Type(), shared::ScriptType::Boolean);
    return result.ToBoolean();
  }
  std::u16string Getter(const char16_t* native, int32_t context = 0) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(native, {ScriptArg::InitLong(context)}, &result), 0);
    // A result that is not a string becomes the marker "<empty>", which keeps an option that was
    // not given distinct from one whose text is an empty string.
    return result.Type() == shared::ScriptType::String ? TextOf(result) : u"<empty>";
  }
};

TEST_F(StartContextTest, PlainItemsAreListedInOrderExceptTheToolsOwn) {
  // The prefix of the dropped item is matched with its case: BWEDITxyz disappears, bweditxyz
  // stays. Four items on the line therefore give three entries, and the quotes are removed from
  // the second.
  EXPECT_EQ(Parse(u"first.bdd \"second file.bdd\" BWEDITxyz bweditxyz"), 0);
  shared::OwnedScriptValue misc;
  ASSERT_EQ(Run(u"DRAV_GETOPTIONOFMISC", {ScriptArg::InitLong(0)}, &misc), 0);
  ASSERT_EQ(misc.Type(), shared::ScriptType::Record);
  EXPECT_EQ(SprArrayCount(&misc.payload), 3u);
  std::vector<std::u16string> items;
  // The record's keys are numbers counted from 1, without a gap where the dropped item stood.
  for (int32_t key = 1; key <= 3; ++key) {
    shared::OwnedScriptValue k;
    k.SetLong(key);
    const SprValue* item = SprArrayFind(&misc, &k);
    ASSERT_NE(item, nullptr);
    items.push_back(TextOf(*item));
  }
  EXPECT_EQ(items, (std::vector<std::u16string>{u"first.bdd", u"second file.bdd", u"bweditxyz"}));
  EXPECT_EQ(core::GetStartContext(0).itemCount, 3);
}

TEST_F(StartContextTest, TwoFileNamesGiveCountTwoInOrder) {
  Parse(u"a.bdd b.bdd");
  const core::StartContext& context = core::GetStartContext(0);
  EXPECT_EQ(context.itemCount, 2);
  // Plain file names do not fill the macro file, which has the switch /M of its own.
  EXPECT_EQ(Getter(u"DRAV_GETOPTIONOFMACROFILE"), u"<empty>");
  shared::OwnedScriptValue misc;
  Run(u"DRAV_GETOPTIONOFMISC", {ScriptArg::InitLong(0)}, &misc);
  shared::OwnedScriptValue one;
  one.SetLong(1);
  shared::OwnedScriptValue two;
  two.SetLong(2);
  EXPECT_EQ(TextOf(*SprArrayFind(&misc, &one)), u"a.bdd");
  EXPECT_EQ(TextOf(*SprArrayFind(&misc, &two)), u"b.bdd");
}

TEST_F(StartContextTest, ALowerCaseWindowStateSwitchSetsItsPair) {
  Parse(u"/ws 3");
  const core::StartContext& context = core::GetStartContext(0);
  // The pair holds a flag beside the value, so a switch given with 0 can be told from one not
  // given.
  EXPECT_EQ(context.windowState.given, 1);
  EXPECT_EQ(context.windowState.value, 3);
  shared::OwnedScriptValue state;
  ASSERT_EQ(Run(u"DRAV_GETOPTIONOFWINSTATE", {ScriptArg::InitLong(0)}, &state), 0);
  ASSERT_EQ(state.Type(), shared::ScriptType::Record);
  ASSERT_NE(MemberOf(state, u"WS"), nullptr);
  EXPECT_EQ(SprToInteger(MemberOf(state, u"WS")), 3);
}

TEST_F(StartContextTest, TheWindowStateHoldsOnlyTheSwitchesGiven) {
  Parse(u"/W 640");
  shared::OwnedScriptValue state;
  ASSERT_EQ(Run(u"DRAV_GETOPTIONOFWINSTATE", {ScriptArg::InitLong(0)}, &state), 0);
  ASSERT_EQ(state.Type(), shared::ScriptType::Record);
  EXPECT_EQ(SprArrayCount(&state.payload), 1u);
  ASSERT_NE(MemberOf(state, u"W"), nullptr);
  EXPECT_EQ(SprToInteger(MemberOf(state, u"W")), 640);

  Parse(u"/X 1 /H 2 /WS 3 /Y 4");
  // The earlier /W 640 must not show up again: each parse starts the window state afresh. The
  // members come in a fixed order, not in that of the line, so X, H, WS, Y on the line is read
  // back as X, Y, H, WS.
  Run(u"DRAV_GETOPTIONOFWINSTATE", {ScriptArg::InitLong(0)}, &state);
  std::vector<std::u16string> keys;
  for (const SprRecordEntry* at = SprArrayFirst(&state.payload); at; at = SprArrayNext(at)) {
    keys.push_back(TextOf(*SprCursorKey(at)));
  }
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"X", u"Y", u"H", u"WS"}));

  Parse(u"plain.bdd");
  Run(u"DRAV_GETOPTIONOFWINSTATE", {ScriptArg::InitLong(0)}, &state);
  // Without a window switch the getter answers the missing value, not a record with no members.
  EXPECT_TRUE(state.IsMissing());
}

TEST_F(StartContextTest, SwitchesWithValuesAnswerOnlyTheirOwnGetters) {
  // The transparency-editing switch stays set for the process: the checks
  // run in a process of their own.
  RunInChildProcess([this] { SwitchesWithValues(); });
}

void StartContextTest::SwitchesWithValues() {
  Parse(
      u"/AC ac /M m.mcr /BWEDITTOOL tool /BWEDITPARM parm /BWEDITEXECMODE 3 "
      u"/BWEDITCLIENT client /HLINK a/b /DEVIZARUD z.doc /P /nologo");
  // These switches were all given, yet the query by key answers false for them, because a switch
  // that takes a value is read through its own getter or field.
  for (const char16_t* name : {u"AC", u"M", u"BWEDITTOOL", u"BWEDITPARM", u"BWEDITEXECMODE",
                               u"BWEDITCLIENT", u"HLINK", u"DEVIZARUD"}) {
    SCOPED_TRACE(std::u16string(name).size());
    EXPECT_FALSE(OptionOfKey(name));
  }
  // Switches without a value are found whatever the case on either side: /P is asked for as p,
  // /nologo as NoLogo.
  EXPECT_TRUE(OptionOfKey(u"p"));
  EXPECT_TRUE(OptionOfKey(u"NoLogo"));
  EXPECT_FALSE(OptionOfKey(u"EXIST"));
  EXPECT_EQ(Getter(u"DRAV_GETOPTIONOFAC"), u"ac");
  EXPECT_EQ(Getter(u"DRAV_GETOPTIONOFMACROFILE"), u"m.mcr");
  EXPECT_EQ(Getter(u"DRAV_GETOPTIONOFEDTOOL"), u"tool");
  EXPECT_EQ(Getter(u"DRAV_GETOPTIONOFEDPARAM"), u"parm");
  EXPECT_EQ(Getter(u"DRAV_GETOPTIONOFHLINK"), u"/HLINK/a/\"b\"");
  EXPECT_TRUE(core::IsTransparencyEditing());
  EXPECT_EQ(core::GetStartContext(0).deVizArud.text.View(), u"z.doc");
}

TEST_F(StartContextTest, TheHLinkTextQuotesWhatFollowsTheFirstSlash) {
  struct Case {
    const char16_t* line;
    const char16_t* text;
  };
  // The first slash alone divides the value: a/b/c gives a, then "b/c" in quotes. Without a slash
  // the whole value is quoted. A repeated switch adds its text after the earlier one instead of
  // replacing it.
  const Case cases[] = {
      {u"/HLINK a/b", u"/HLINK/a/\"b\""},
      {u"/HLINK ab", u"/HLINK/\"ab\""},
      {u"/HLINK a/b/c", u"/HLINK/a/\"b/c\""},
      {u"/HLINK ab /hlink c/d", u"/HLINK/\"ab\"/HLINK/c/\"d\""},
  };
  for (const Case& c : cases) {
    Parse(c.line);
    EXPECT_EQ(Getter(u"DRAV_GETOPTIONOFHLINK"), c.text);
  }
}

TEST_F(StartContextTest, OptionNumbersAndTheExistOnlyStart) {
  // The lookup ignores case and character width, so mf and its full-width capitals both give 4.
  // WS, a switch with a value, has no number and gives 0.
  EXPECT_EQ(core::GetCommandLineOptionNumber(u"mf"), 4);
  EXPECT_EQ(core::GetCommandLineOptionNumber(u"BWEDITASK"), 17);
  EXPECT_EQ(core::GetCommandLineOptionNumber(u"BWEDITTEXT"), 16);
  EXPECT_EQ(core::GetCommandLineOptionNumber(u"ＭＦ"), 4);
  EXPECT_EQ(core::GetCommandLineOptionNumber(u"WS"), 0);
  Parse(u"/BWEDITASK");
  // The numbers found above index the options of a context: 17 is set by /BWEDITASK, while its
  // neighbour 16 stays 0.
  EXPECT_EQ(core::GetStartOption(17, 0), 1);
  EXPECT_EQ(core::GetStartOption(16, 0), 0);
  EXPECT_TRUE(OptionOfKey(u"BWEDITASK"));

  RunInChildProcess([this] {
    // /WS and /DEVIZARUD beside /EXIST still leave an exist-only start, whereas the /W and the
    // plain file name tried below each end it.
    Parse(u"/EXIST /WS 2 /DEVIZARUD x");
    EXPECT_EQ(core::IsExistOnlyStart(0), 1);
  });
  Parse(u"/EXIST /W 2");
  EXPECT_EQ(core::IsExistOnlyStart(0), 0);
  Parse(u"/EXIST a.bdd");
  EXPECT_EQ(core::IsExistOnlyStart(0), 0);
}

TEST_F(StartContextTest, ParsingRegistersTheCommandServerWithTheRunTime) {
  // Whatever was registered before is revoked first, so the object found after the parse must have
  // been registered by it, even though the line is empty.
  SprHostRegistration()->Revoke();
  Parse(u"");
  EXPECT_NE(SprRegisteredHostObject(), nullptr);
  // Option values are held as four bytes, lowest first, so {7, 0, 0, 0} is the number 7.
  EXPECT_EQ(SprHostOption(7), (std::vector<uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(SprHostOption(6), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(SprHostOption(5), (std::vector<uint8_t>{2, 0, 0, 0}));
  core::EndPrintTargetRegistration();
  EXPECT_EQ(SprRegisteredHostObject(), nullptr);
}

TEST_F(StartContextTest, WithoutTheRegistrationNothingIsParsed) {
  Parse(u"a.bdd");
  // The root now answers null when asked for the registration interface. The native still answers
  // 0, so the skipped parse shows only in the context, which keeps its one item instead of taking
  // two.
  offerRegistration = false;
  EXPECT_EQ(Parse(u"b.bdd c.bdd"), 0);
  EXPECT_EQ(core::GetStartContext(0).itemCount, 1);
}

TEST_F(StartContextTest, AMissingCommandLineLeavesTheContextEmptyAndAnswersItsCode) {
  Parse(u"a.bdd");
  coretest::FakeScriptObject other;
  SprSetGlobalObject(&other);
  // The second root has no "CommandLine" property but still offers the registration. The missing
  // line is thus the one cause of the answer 1, and unlike a refused registration it empties the
  // context.
  other.otherInterface = root.otherInterface;
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_INITIALIZEEXECUTEOPTION", {ScriptArg::InitLong(0)}, &result), 0);
  EXPECT_EQ(result.ToLong(), 1);
  EXPECT_EQ(core::GetStartContext(0).itemCount, 0);
  // The object is local to this test and ends before TearDown runs, so the run time must be
  // pointed back at the fixture's root.
  SprSetGlobalObject(&root);
}

TEST_F(StartContextTest, ANonNumericWindowValueRaisesTheConversionError) {
  SetCommandLine(u"/X left");
  // The native raises instead of answering a code; Run catches the exception and returns the
  // facility combined with the error number.
  EXPECT_EQ(Run(u"DRAV_INITIALIZEEXECUTEOPTION", {ScriptArg::InitLong(0)}),
            static_cast<int32_t>(kSprRuntimeErrorFacility | SprErrTypeMismatch));
}

TEST_F(StartContextTest, AContextOtherThanZeroOrOneIsRefused) {
  EXPECT_EQ(Run(u"DRAV_GETOPTIONOFAC", {ScriptArg::InitLong(2)}),
            static_cast<int32_t>(kSprRuntimeErrorFacility | SprErrIllegalCall));
}

TEST_F(StartContextTest, StatementsBecomeCallsUnlessAlreadyInCallOrMemberForm) {
  struct Case {
    const char16_t* statement;
    const char16_t* call;
  };
  // The first blank after the name or member chain becomes the opening parenthesis and the closing
  // one is added at the end. "name" with three blanks thus keeps two of them inside: name(  ).
  // Text stays as it is when a parenthesis or a dot follows the blanks, or when it does not begin
  // with a name. Full-width parentheses and blanks count like the narrow ones.
  const Case cases[] = {
      {u"name a,b", u"name(a,b)"},
      {u"name   ", u"name(  )"},
      {u"name .x 1", u"name .x 1"},
      {u"name.x", u"name.x"},
      {u"name (a)", u"name (a)"},
      {u"name(a)", u"name(a)"},
      {u"name.x 1", u"name.x(1)"},
      {u"  図形 1", u"  図形(1)"},
      {u"name（a) b", u"name（a) b"},
      {u"name\u3000\uFF08a)", u"name\u3000\uFF08a)"},
      {u"1+2", u"1+2"},
      {u"(x) y", u"(x) y"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    shared::OwnedScriptValue result;
    ASSERT_EQ(Run(u"DRAV_CL_PARSE", {ScriptArg::InitWideString(c.statement)}, &result), 0);
    EXPECT_EQ(TextOf(result), c.call);
  }
}

}  // namespace
