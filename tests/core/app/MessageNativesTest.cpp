// The message natives of the main library, called by name as macros call
// them.
#include <gtest/gtest.h>

#include <vector>

#include "CommandLayer.h"
#include "CoreAppTestSupport.h"
#include "DravCom.h"
#include "FakeScriptObject.h"
#include "ScriptCalls.h"
#include "win/Input.h"

namespace {

using coretest::kQuestion;
using shared::ScriptArg;

int Done(uint32_t) { return shared::kCommandDone; }

// Every test goes through Run, so the lookup by name and the argument checks are exercised
// together with the native. The boxes a native opens are collected in boxes, and answer sets what
// they return.
class MessageNatives : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    server_ = static_cast<CDravCom*>(RUNTIME_CLASS(CDravCom)->CreateObject());
    ASSERT_NE(server_, nullptr);
    // The host makes the command server object's library callable by name.
    SprRegisterLibrary(&server_->m_xScript);
    info_.InitRecord();
    // The key PLACE01 matches the placeholder %PLACE01% in the text of kQuestion. A native that
    // uses info_ therefore turns "save %PLACE01%?" into "save 図面?", and one that ignores it leaves
    // the placeholder standing.
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(u"PLACE01"));
    shared::ScriptValue value = coretest::TextValue(u"図面");
    shared::AssignRuntimeSlot(info_, key, value);
  }
  void TearDown() override {
    // Revoked before the release, because the registration was made with the address of a member
    // of server_; the other order could leave the run time pointing into a destroyed object.
    SprRevokeLibrary(&server_->m_xScript);
    server_->ExternalRelease();
    CoreTest::TearDown();
  }

  // Runs the native with the arguments; the run-time error number, 0 when
  // none.
  int32_t Run(const char16_t* name, std::vector<ScriptArg> args, shared::ScriptValue* result) {
    // The call takes an array of pointers. They point into args, which is this method's own copy
    // and is not resized, so they stay valid until the call returns.
    std::vector<const ScriptArg*> list;
    for (const ScriptArg& arg : args) list.push_back(&arg);
    // Only a script error becomes a number; another exception would end the test. The error state
    // is left as it is, so a test can still read SprGetLastError after Run and has to clear it
    // itself.
    try {
      core::RunNamedFunctionUnguarded(name, result, static_cast<uint32_t>(list.size()),
                                      list.data());
    } catch (const CSprException& e) {
      return e.Number();
    }
    return 0;
  }

  CDravCom* server_ = nullptr;
  shared::OwnedScriptValue info_;
};

TEST_F(MessageNatives, DisplayMsgBoxCalledByNameReachesItsNative) {
  answer = IDNO;
  shared::OwnedScriptValue result;
  EXPECT_EQ(Run(u"DRAV_DISPLAYMSGBOX",
                {ScriptArg::InitLong(kQuestion), ScriptArg::InitLong(MB_YESNO),
                 ScriptArg::InitRecord(&info_)},
                &result),
            0);
  EXPECT_EQ(result.tag, kSprLongTag);
  EXPECT_EQ(result.payload.i32, IDNO);
  // Without flags the default 1; without information the placeholder stays.
  EXPECT_EQ(Run(u"pmr_errormsgbox", {ScriptArg::InitLong(kQuestion)}, &result), 0);
  // Flags given as 0 must be kept as 0, which is MB_OK. Only omitted flags turn into the default
  // 1, MB_OKCANCEL, as in the call before, so the native has to tell the two apart.
  EXPECT_EQ(
      Run(u"PMR_WARNINGMSGBOX", {ScriptArg::InitLong(kQuestion), ScriptArg::InitLong(0)}, &result),
      0);
  // Asserted rather than expected, because the lines below index the three boxes.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, u"save 図面?");
  EXPECT_EQ(boxes[0].style, MB_YESNO);
  EXPECT_EQ(boxes[1].text, u"save %PLACE01%?");
  EXPECT_EQ(boxes[1].style, MB_OKCANCEL);
  EXPECT_EQ(boxes[2].style, MB_OK);
}

TEST_F(MessageNatives, WarningMsgBoxShowsItsOwnMessageForACodeWithoutRecord) {
  answer = IDCANCEL;
  shared::OwnedScriptValue result;
  EXPECT_EQ(Run(u"DRAV_WARNINGMSGBOX", {ScriptArg::InitLong(0x02031111), ScriptArg::InitLong(4)},
                &result),
            0);
  // The answer is IDCANCEL, 2, yet the result is 1: for a code without a record the box's answer
  // is not passed on. The flags 4 are dropped as well, since the box appears with style 1.
  EXPECT_EQ(result.payload.i32, 1);
  EXPECT_EQ(Run(u"DRAV_WARNINGMSGBOX",
                {ScriptArg::InitLong(kQuestion), ScriptArg::InitLong(MB_OKCANCEL),
                 ScriptArg::InitRecord(&info_)},
                &result),
            0);
  // With a record the flags reach the box and its answer comes back unchanged.
  EXPECT_EQ(result.payload.i32, IDCANCEL);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"no such warning");
  EXPECT_EQ(boxes[0].style, 1u);
  EXPECT_EQ(boxes[1].text, u"save 図面?");
  EXPECT_EQ(boxes[1].style, MB_OKCANCEL);
}

TEST_F(MessageNatives, MsgBeepBeepsAndLeavesTheResult) {
  // Only the difference is compared, so beeps counted before this test do not matter.
  const unsigned before = BwMessageBeepCount();
  shared::OwnedScriptValue result;
  EXPECT_EQ(Run(u"DRAV_MSGBEEP", {}, &result), 0);
  EXPECT_EQ(BwMessageBeepCount(), before + 1);
  EXPECT_EQ(result.tag, kSprEmptyTag);
}

TEST_F(MessageNatives, ThrowExceptionUsesTheInformationOnlyWithExactlyTwoArguments) {
  struct Case {
    std::vector<ScriptArg> args;
    const char16_t* message;
  };
  // The third case passes the same information as the second and only adds an argument, yet the
  // placeholder stays. So it is the count that decides, not whether information is present.
  const Case cases[] = {
      {{ScriptArg::InitLong(kQuestion)}, u"save %PLACE01%?"},
      {{ScriptArg::InitLong(kQuestion), ScriptArg::InitRecord(&info_)}, u"save 図面?"},
      {{ScriptArg::InitLong(kQuestion), ScriptArg::InitRecord(&info_), ScriptArg::InitLong(1)},
       u"save %PLACE01%?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    shared::OwnedScriptValue result;
    // The raised number is 41 in each case; the message code itself travels in the result field of
    // the last error, the text in its description.
    EXPECT_EQ(Run(u"DRAV_THROWEXCEPTION", c.args, &result), 41);
    EXPECT_EQ(SprGetLastError()->description, c.message);
    EXPECT_EQ(static_cast<uint32_t>(SprGetLastError()->result), kQuestion);
    // Cleared so that the next case cannot pass on the description left by this one.
    SprClearErrorState();
  }
  // The text goes into the error alone; no box is shown on the way.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MessageNatives, StdFunctionRunsTheCommand) {
  const shared::CommandTableEntry entries[] = {{10, &Done}};
  core::AddStandInCommandHandlers(entries);
  shared::OwnedScriptValue result;
  EXPECT_EQ(Run(u"DRAV_STDFUNCTION", {ScriptArg::InitLong(10)}, &result), 0);
  EXPECT_EQ(result.tag, kSprLongTag);
  EXPECT_EQ(result.payload.i32, shared::kCommandDone);
  // Without an argument the command is 0, which no entry has.
  EXPECT_EQ(Run(u"DRAV_STDFUNCTION", {}, &result), 0);
  // A command without a handler is no run-time error: Run still gives 0, and only the result tells
  // that nothing was done.
  EXPECT_EQ(result.payload.i32, shared::kCommandCancelled);
}

TEST_F(MessageNatives, IsInplaceServerAnswersABoolean) {
  shared::OwnedScriptValue result;
  EXPECT_EQ(Run(u"DRAV_ISINPLACESERVER", {}, &result), 0);
  EXPECT_EQ(result.tag, kSprBooleanTag);
  EXPECT_EQ(result.payload.u8, 0);
}

TEST_F(MessageNatives, NativesNotCarriedYetRaiseAndEmptyEntriesReturn) {
  shared::OwnedScriptValue result;
  EXPECT_EQ(Run(u"PMR_GPH_GETBWDRAW", {}, &result), SprErrFunctionNotDefined);
  // The chart library's names answer through its least functions; their
  // declared parameters are checked first.
  EXPECT_EQ(Run(u"PMR_DF_GETSMPTYPE", {}, &result), SprErrFunctionNotDefined);
  EXPECT_EQ(Run(u"PMR_GETFONTSIZELIST", {}, &result), SprErrArgumentNotOptional);
  EXPECT_EQ(Run(u"GRAPHUNDO", {}, &result), SprErrFunctionNotDefined);
  EXPECT_EQ(Run(u"GRAPHEDIT", {}, &result), SprErrFunctionNotDefined);
  // The calls above raised errors on purpose; the state is cleared so the next call starts with
  // none pending.
  SprClearErrorState();
  // All four arguments are supplied, with null objects where an object is expected. The call must
  // succeed and leave the result Empty, unlike the names above, which raise.
  EXPECT_EQ(Run(u"G_DELEGATE",
                {ScriptArg::InitObject(nullptr), ScriptArg::InitWideString(u"Click"),
                 ScriptArg::InitLong(0), ScriptArg::InitObject(nullptr)},
                &result),
            0);
  EXPECT_EQ(result.tag, kSprEmptyTag);
}

}  // namespace
