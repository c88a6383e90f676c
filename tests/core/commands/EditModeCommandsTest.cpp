// The edit-mode commands: the component method each starts, the mode's
// name and the function-key texts it shows, the keys that switch the
// chamfer, round and space options while the mode runs (clicked as the
// status bar's gadgets), and the option dialogs of those modes answered
// for the user.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChamferOptionsDialog.h"
#include "CommandLayer.h"
#include "CoreErrors.h"
#include "EditModeCommands.h"
#include "FrameTestSupport.h"
#include "RoundOptionsDialog.h"
#include "SpaceOptionsDialog.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"
#include "zidu/Exceptions.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;
using shared::ScriptArg;

// The code the faked component raises on demand. The deferral test looks for this exact value both
// in the deferred code and in the exception, so a general code put in its place on the way would
// be noticed.
constexpr uint32_t kFailingCode = 0x02020BC2;

// Fails a faked component call. The first call leaves the error information with the code and the
// second throws what is pending, so their order matters. It does not return, which keeps the
// caller from going on to answer the call.
[[noreturn]] void RaiseComponentError(uint32_t code) {
  SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(code), u"", 0, 0);
  SprThrowPendingError();
}

// Runs the commands against a faked document whose EditSetup and CoordinateUnit are fakes too. A
// test sets the stored options, runs a command and then compares three traces: the method numbers
// in sent, the puts on the setup and the captions of the status bar.
class EditModeCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeStatusBar({u"InputMode", u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4", u"Func1_5"});
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const int32_t method = SprToInteger(args.at(0));
      // Recorded before the failure is raised, so a method that fails still counts as sent.
      sent.push_back(method);
      if (method == failingMethod) RaiseComponentError(kFailingCode);
      AnswerLong(result, 1);
    });
    // RoundUserUnitValue(value, kind, decimals) answers value + kind / 1000,
    // so the test sees which rounding each limit took.
    document->On(u"RoundUserUnitValue", [](const std::vector<const SprValue*>& args, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(SprToReal(args.at(0)) +
                                                      SprToInteger(args.at(1)) / 1000.0);
    });
    setup = &Object();
    setup->Property(u"ChamferWay", LongValue(1));
    // A size that none of the tests type in: a put of 2.5 can then be told from a put of a newly
    // entered length.
    setup->Property(u"ChamferSize", bindingtest::DoubleValue(2.5));
    setup->Property(u"SpaceMode", LongValue(1));
    setup->Property(u"SpaceDirection", LongValue(1));
    setup->Property(u"SpaceRegion", LongValue(1));
    setup->Property(u"TearContinue", coretest::BooleanValue(false));
    setup->Property(u"TearRemain", coretest::BooleanValue(true));
    // Does nothing but accept the call. The test reads the kind from the recorded arguments
    // afterwards.
    setup->On(u"AllPointsChamfer", [](const auto&, SprValue*) {});
    document->ObjectProperty(u"EditSetup", setup);
    unit = &Object();
    // Mode is handed on as the last argument of ConvertUnit_LengthX and ScaleFloatNum as the last
    // one of RoundUserUnitValue. The limits test changes both to see them arrive.
    unit->Property(u"Mode", LongValue(1));
    unit->Property(u"ScaleFloatNum", LongValue(2));
    // The unit value of a length: ten times the length.
    unit->On(u"ConvertUnit_LengthX", [](const std::vector<const SprValue*>& args, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(SprToReal(args.at(0)) * 10);
    });
    document->ObjectProperty(u"CoordinateUnit", unit);
  }
  void TearDown() override {
    // The responder is global and most of the lambdas given to it capture locals of the test by
    // reference, so it must not stay installed after the test body has ended.
    BwSetDialogResponder(nullptr);
    FrameTest::TearDown();
  }

  // Reads what the setup holds now, after the last put or Property call. Puts gives the history
  // instead, and also shows a put that left the value as it was.
  int16_t Setting(const char16_t* name) { return static_cast<int16_t>(setup->Get(name).ToLong()); }
  // The values put on an edit-setup member, in order.
  std::vector<double> Puts(const char16_t* name) const {
    std::vector<double> puts;
    for (const coretest::FakeCall* call : setup->CallsOf(name)) {
      // CallsOf lists reads of the member as well, so the flag picks out the puts. The value put
      // is the last argument of such a call.
      if (call->flags == kSprInvokePut) puts.push_back(call->args.back().ToReal());
    }
    return puts;
  }
  // A click on a status-bar gadget, as the host reports it.
  void ClickKey(const char16_t* element) {
    // The click takes the way of a host event, not a direct call to the key handler, so what it
    // does depends on the handler that the mode command installed before.
    EXPECT_EQ(Run(u"DRAV_CB_ONCLICKGADGET", {ScriptArg::InitWideString(element)}), 0);
  }
  // The captions of the keys the space mode labels, in the order mode, region, direction.
  std::vector<std::u16string> KeyCaptions() {
    std::vector<std::u16string> captions;
    for (const char16_t* key : {u"Func1_1", u"Func1_2", u"Func1_3"})
      captions.push_back(Caption(key));
    return captions;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* setup = nullptr;
  FakeScriptObject* unit = nullptr;
  // The first argument of each EC call, in order of arrival.
  std::vector<int32_t> sent;
  // The method number that EC fails on. With 0 the tests' methods all succeed, as none of them has
  // that number.
  int32_t failingMethod = 0;
};

TEST_F(EditModeCommands, EachCommandSendsItsMethodAndNamesItsMode) {
  struct Case {
    uint32_t command;
    int32_t method;
    const char16_t* name;  // null: "InputMode" is left as it was
  };
  const Case cases[] = {
      {1754, 6079, u"面取解除"},
      {202, 6046, u"交点で切断"},
      {203, 6047, u"長方形で切断"},
      {3549, 6048, u"交点で切断して削除"},
      {3673, 6058, u"長方形で切断して削除"},
      {206, 4013, u"交点で塗りつぶす"},
      {1752, 6087, u"ｸﾘｯﾋﾟﾝｸﾞ変形"},
      {207, 6090, u"固定点/頂点の追加"},
      {1755, 2042, u"ｽﾎﾟｲﾄ"},
      {3492, 4022, u"ﾌﾞﾚﾝﾄﾞ"},
      {209, 6030, nullptr},
      {1808, 6031, nullptr},
      {1809, 6033, nullptr},
      {1810, 6032, nullptr},
      {1811, 6034, nullptr},
      {2088, 6035, nullptr},
      {80, 2071, nullptr},
      {3008, 4018, nullptr},
      {3090, 4019, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A marker instead of the name left by the previous case: without it a row with a null name
    // could not show that its command leaves the text alone.
    core::ShowStatusText(u"InputMode", u"before");
    sent.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    // Compares the whole list, so a method sent twice fails the case as well as a wrong one.
    EXPECT_EQ(sent, std::vector<int32_t>{c.method});
    EXPECT_EQ(Caption(u"InputMode"), c.name ? c.name : u"before");
  }
}

TEST_F(EditModeCommands, TheCuttingCommandsCheckTheirToolGroup) {
  for (uint32_t command : {200u, 202u, 203u, 3549u, 3673u}) {
    SCOPED_TRACE(command);
    // Asked for again in each round, because the count of one below needs an element without the
    // calls of the round before.
    FakeScriptObject& group = ToolboxElement(3554);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    ASSERT_EQ(group.CallsOf(u"Value").size(), 1u);
    EXPECT_EQ(group.Get(u"Value").ToLong(), 1);
  }
  // The name left by the last command of the loop, 3673: checking the tool group does not keep the
  // mode from showing its name.
  EXPECT_EQ(Caption(u"InputMode"), u"長方形で切断して削除");
  // The other modes check no group.
  FakeScriptObject& group = ToolboxElement(3554);
  EXPECT_EQ(core::RunCommand(1754), shared::kCommandDone);
  EXPECT_TRUE(group.CallsOf(u"Value").empty());
}

// Command 200 deals with the failure of its method 6045 itself: it reports it, goes on to show the
// mode's name and answers done. The blend and the chamfer, round and space modes answer cancelled
// instead.
TEST_F(EditModeCommands, AFailingMethodIsReportedOnceAndTheNameStillShows) {
  failingMethod = 6045;
  EXPECT_EQ(core::RunCommand(200), shared::kCommandDone);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Caption(u"InputMode"), u"点で切断");
  // The report carries the component's own code: a deferral of the
  // reports keeps it, and its end raises it.
  boxes.clear();
  uint32_t deferred = 0;
  uint32_t raised = 0;
  // The scope ends with this block and throws there, which is why the deferred code is read inside
  // it and the raised one in the handler. No box may appear in the meantime.
  try {
    core::ErrorDeferralScope scope;
    EXPECT_EQ(core::EditModeCommand(200), shared::kCommandDone);
    deferred = core::LastDeferredCode();
  } catch (const CSprException& e) {
    raised = static_cast<uint32_t>(e.Result());
  }
  EXPECT_EQ(deferred, kFailingCode);
  EXPECT_EQ(raised, kFailingCode);
  EXPECT_TRUE(boxes.empty());
}

// Unlike command 200, command 3492 does not swallow the failure of its method 4022. It reaches the
// runner, which shows the one box and answers cancelled.
TEST_F(EditModeCommands, TheBlendsFailureGoesToTheCommandRunner) {
  failingMethod = 4022;
  EXPECT_EQ(core::RunCommand(3492), shared::kCommandCancelled);
  EXPECT_EQ(boxes.size(), 1u);
}

// Way 1 is put back as 1 and the size is left alone. Way 3 is put as 2 and the stored 2.5 is put
// again with it; way 2 goes the same road, though neither value changes.
TEST_F(EditModeCommands, ChamferTurnsAnyNumberedWayIntoTheCutLengthKeepingTheSize) {
  struct Case {
    int32_t way;
    std::vector<double> wayPuts;
    std::vector<double> sizePuts;
    const char16_t* key;
  };
  // Way 3 is what the round command leaves behind.
  const Case cases[] = {
      {1, {1}, {}, u"ﾏｳｽ"}, {2, {2}, {2.5}, u"切り取り長さ"}, {3, {2}, {2.5}, u"切り取り長さ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // Drops the puts of the case before. Property on the next line stores a value without being
    // recorded as a put, so it does not disturb the expected lists.
    setup->calls.clear();
    setup->Property(u"ChamferWay", LongValue(c.way));
    EXPECT_EQ(core::RunCommand(217), shared::kCommandDone);
    EXPECT_EQ(Puts(u"ChamferWay"), c.wayPuts);
    EXPECT_EQ(Puts(u"ChamferSize"), c.sizePuts);
    // The list is not cleared between the cases, so the last entry is the one that belongs to this
    // run.
    EXPECT_EQ(sent.back(), 6077);
    EXPECT_EQ(Caption(u"InputMode"), u"面取");
    // The command's own text for the cut length is spelled with more characters than the one a
    // click on the key shows further down. The two are separate texts and have to be expected
    // separately.
    EXPECT_EQ(Caption(u"Func1_1"), c.key);
  }
  // Its key switches between the mouse and the cut length, on "Func1_1" only.
  ClickKey(u"Func1_2");
  // The last case left way 2, and a click on the second key must not move it. The clicks on the
  // first key then take it from 2 to 1 and back to 2.
  EXPECT_EQ(Setting(u"ChamferWay"), 2);
  ClickKey(u"Func1_1");
  EXPECT_EQ(Setting(u"ChamferWay"), 1);
  EXPECT_EQ(Caption(u"Func1_1"), u"ﾏｳｽ");
  ClickKey(u"Func1_1");
  EXPECT_EQ(Setting(u"ChamferWay"), 2);
  EXPECT_EQ(Caption(u"Func1_1"), u"切取長さ");
}

// The three modes send their method first and touch the status bar and the key handler after it
// has succeeded. A failure therefore leaves the user with the texts and keys of the mode before.
TEST_F(EditModeCommands, AFailingModeMethodSetsNoTextNorKeyAndAnswersCancelled) {
  for (uint32_t command : {217u, 1753u, 216u}) {
    SCOPED_TRACE(command);
    boxes.clear();
    // Command 217 fails on 6077, 1753 on 6078 and 216 on 6081.
    failingMethod = command == 217 ? 6077 : command == 1753 ? 6078 : 6081;
    core::ShowStatusText(u"InputMode", u"before");
    core::ShowStatusText(u"Func1_1", u"key");
    // With the handler cleared beforehand, a null afterwards proves that the failed command
    // installed none of its own.
    core::SetFunctionKeyHandler(nullptr);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Caption(u"InputMode"), u"before");
    EXPECT_EQ(Caption(u"Func1_1"), u"key");
    EXPECT_EQ(core::CurrentFunctionKeyHandler(), nullptr);
  }
}

TEST_F(EditModeCommands, RoundKeepsItsWayAndItsKeyCyclesMouseRadiusCutLength) {
  // Starts at the cut length, a way the chamfer command would keep too. The way is put even though
  // it stays 2, and the stored size 2.5 goes with it.
  setup->Property(u"ChamferWay", LongValue(2));
  EXPECT_EQ(core::RunCommand(1753), shared::kCommandDone);
  EXPECT_EQ(Puts(u"ChamferWay"), std::vector<double>{2});
  EXPECT_EQ(Puts(u"ChamferSize"), std::vector<double>{2.5});
  EXPECT_EQ(sent, std::vector<int32_t>{6078});
  EXPECT_EQ(Caption(u"InputMode"), u"丸め");
  EXPECT_EQ(Caption(u"Func1_1"), u"切取長さ");
  // From the cut length the key goes to the mouse, then round.
  const std::pair<int16_t, const char16_t*> steps[] = {
      {1, u"ﾏｳｽ"}, {3, u"丸め半径"}, {2, u"切取長さ"}, {1, u"ﾏｳｽ"}};
  // The key does not count upwards: from 1 it goes to 3, from 3 to 2 and from 2 back to 1. The
  // four steps pass through the whole round and end on 1.
  for (const auto& [way, text] : steps) {
    ClickKey(u"Func1_1");
    EXPECT_EQ(Setting(u"ChamferWay"), way);
    EXPECT_EQ(Caption(u"Func1_1"), text);
  }
  // By the mouse the size is not put.
  setup->calls.clear();
  // Relies on the steps above having ended on way 1, the mouse.
  EXPECT_EQ(core::RunCommand(1753), shared::kCommandDone);
  EXPECT_TRUE(Puts(u"ChamferSize").empty());
}

TEST_F(EditModeCommands, SpaceShowsItsThreeOptionsAndEachKeySwitchesOne) {
  // The mode starts at 2 while region and direction keep the fixture's 1, so the clicks show the
  // switch both ways: the mode goes from 2 to 1, the other two from 1 to 2.
  setup->Property(u"SpaceMode", LongValue(2));
  EXPECT_EQ(core::RunCommand(216), shared::kCommandDone);
  EXPECT_EQ(sent, std::vector<int32_t>{6081});
  EXPECT_EQ(Caption(u"InputMode"), u"ｽﾍﾟｰｽ");
  EXPECT_EQ(KeyCaptions(), (std::vector<std::u16string>{u"ｽﾍﾟｰｽ削除", u"ｽﾍﾟｰｽ枠幅", u"縦方向"}));
  ClickKey(u"Func1_1");
  EXPECT_EQ(Setting(u"SpaceMode"), 1);
  ClickKey(u"Func1_2");
  EXPECT_EQ(Setting(u"SpaceRegion"), 2);
  ClickKey(u"Func1_3");
  EXPECT_EQ(Setting(u"SpaceDirection"), 2);
  EXPECT_EQ(KeyCaptions(), (std::vector<std::u16string>{u"ｽﾍﾟｰｽ挿入", u"全体", u"横方向"}));
  // The fourth key changes nothing.
  setup->puts.clear();
  ClickKey(u"Func1_4");
  EXPECT_TRUE(setup->puts.empty());
  EXPECT_EQ(KeyCaptions(), (std::vector<std::u16string>{u"ｽﾍﾟｰｽ挿入", u"全体", u"横方向"}));
}

// A stored 9 is neither of the two values the mode key knows. The command accepts it and shows an
// empty text, and the click gives 1 instead of refusing or counting on from 9.
TEST_F(EditModeCommands, AnOptionOutsideItsValuesShowsNoTextAndAClickGivesTheFirstValue) {
  setup->Property(u"SpaceMode", LongValue(9));
  EXPECT_EQ(core::RunCommand(216), shared::kCommandDone);
  EXPECT_EQ(Caption(u"Func1_1"), u"");
  ClickKey(u"Func1_1");
  EXPECT_EQ(Setting(u"SpaceMode"), 1);
  EXPECT_EQ(Caption(u"Func1_1"), u"ｽﾍﾟｰｽ挿入");
}

// These commands work on the edit setup and send no method to the document. The switch commands
// turn the stored value over: TearContinue goes from false to true and TearRemain from true to
// false, without touching each other.
TEST_F(EditModeCommands, TheSwitchCommandsAndTheAllPointsChamfers) {
  EXPECT_EQ(core::RunCommand(3091), shared::kCommandDone);
  EXPECT_TRUE(setup->Get(u"TearContinue").ToBoolean());
  EXPECT_EQ(core::RunCommand(2698), shared::kCommandDone);
  EXPECT_FALSE(setup->Get(u"TearRemain").ToBoolean());
  EXPECT_TRUE(setup->Get(u"TearContinue").ToBoolean());
  // The kinds do not follow the command numbers: 3529 stands for kind 1 and 3528 for kind 2.
  for (const auto& [command, kind] : {std::pair{3529u, 1}, {3528u, 2}, {3530u, 3}}) {
    SCOPED_TRACE(command);
    setup->calls.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    ASSERT_EQ(setup->CallsOf(u"AllPointsChamfer").size(), 1u);
    EXPECT_EQ(setup->CallsOf(u"AllPointsChamfer")[0]->args.at(0).ToLong(), kind);
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(EditModeCommands, TwoCommandsSkipTheRefreshAfterTheirMethod) {
  for (uint32_t command : {82u, 81u}) {
    SCOPED_TRACE(command);
    // Taking the flag also clears it, so this drops what an earlier command may have left and the
    // check after the command sees its own flag.
    core::TakeRefreshFlag();
    EXPECT_EQ(core::EditModeCommand(command), shared::kCommandDone);
    EXPECT_TRUE(core::TakeRefreshFlag());
  }
  EXPECT_EQ(sent, (std::vector<int32_t>{4016, 4017}));
  // The counter-example: command 80 leaves the flag down. That it reads false here also shows that
  // the take at the end of the loop cleared it.
  EXPECT_EQ(core::EditModeCommand(80), shared::kCommandDone);
  EXPECT_FALSE(core::TakeRefreshFlag());
}

// Ways and choices are numbered differently: way 2 is choice 3 and way 3 is choice 2, while 1 is
// the same in both. In the first case way 1 opens on choice 1, the user picks 2 and way 3 is put.
TEST_F(EditModeCommands, TheRoundDialogMapsTheWayToItsChoiceAndBack) {
  struct Case {
    int32_t way;
    int16_t shownChoice;
    int16_t chosen;
    int16_t putWay;
    const char16_t* key;
  };
  const Case cases[] = {{1, 1, 2, 3, u"丸め半径"}, {2, 3, 1, 1, u"ﾏｳｽ"}, {3, 2, 3, 2, u"切取長さ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    setup->Property(u"ChamferWay", LongValue(c.way));
    int16_t shown = 0;
    // The responder is called in place of the user. It sees the members as the runner filled them,
    // and what it writes there counts as the input once it returns IDOK.
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      auto* round = dynamic_cast<core::CRoundOptionsDialog*>(&dialog);
      // A dialog of another type is cancelled, so the IDOK expected from the runner fails instead
      // of the test going on with a wrong object.
      if (!round) return IDCANCEL;
      shown = round->m_choice;
      round->m_choice = c.chosen;
      return IDOK;
    });
    EXPECT_EQ(core::RunRoundOptionsDialog(), IDOK);
    EXPECT_EQ(shown, c.shownChoice);
    EXPECT_EQ(Setting(u"ChamferWay"), c.putWay);
    EXPECT_EQ(Caption(u"Func1_1"), c.key);
  }
}

TEST_F(EditModeCommands, ARoundChoiceTheDialogDoesNotOfferChangesNothing) {
  setup->Property(u"ChamferWay", LongValue(7));
  // Starts at a value the mapping does not give, so the 0 expected below has to come from the
  // dialog. It is the choice shown for the unknown way 7.
  int16_t shown = -1;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* round = dynamic_cast<core::CRoundOptionsDialog*>(&dialog);
    if (!round) return IDCANCEL;
    shown = round->m_choice;
    round->m_choice = 4;
    // A changed size next to the choice 4: the size is dropped together with the choice, although
    // on its own it would count as a change.
    round->m_size = 9;
    return IDOK;
  });
  core::ShowStatusText(u"Func1_1", u"key");
  EXPECT_EQ(core::RunRoundOptionsDialog(), IDOK);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(setup->puts.empty());
  EXPECT_EQ(Caption(u"Func1_1"), u"key");
}

TEST_F(EditModeCommands, TheRoundDialogsLimitsAndTheSizePutOnlyWhenChanged) {
  setup->Property(u"ChamferWay", LongValue(3));
  // This dialog is not run. It serves as a record for the values that the running one showed.
  core::CRoundOptionsDialog seen;
  std::optional<double> entered;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* round = dynamic_cast<core::CRoundOptionsDialog*>(&dialog);
    if (!round) return IDCANCEL;
    seen.m_upperLimit = round->m_upperLimit;
    seen.m_lowerLimit = round->m_lowerLimit;
    seen.m_size = round->m_size;
    // Empty in the first run, which therefore confirms the dialog without a change. The second run
    // enters 7.25.
    if (entered) round->m_size = *entered;
    return IDOK;
  });
  EXPECT_EQ(core::RunRoundOptionsDialog(), IDOK);
  // 100 and 0.5 mm in the unit (ten times), rounded down (2) and up (1);
  // the size rounded to the nearest (0).
  EXPECT_DOUBLE_EQ(seen.m_upperLimit, 1000.002);
  EXPECT_DOUBLE_EQ(seen.m_lowerLimit, 5.001);
  // The stored size goes through the rounding but not through the unit: 2.5 stays 2.5 where a
  // conversion would have made it 25.
  EXPECT_DOUBLE_EQ(seen.m_size, 2.5);
  EXPECT_TRUE(Puts(u"ChamferSize").empty());
  entered = 7.25;
  EXPECT_EQ(core::RunRoundOptionsDialog(), IDOK);
  EXPECT_EQ(Puts(u"ChamferSize"), std::vector<double>{7.25});
  // Cancel puts nothing.
  setup->puts.clear();
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(core::RunRoundOptionsDialog(), IDCANCEL);
  EXPECT_TRUE(setup->puts.empty());
}

TEST_F(EditModeCommands, TheChamferDialogPutsTheWayAndAChangedLength) {
  setup->Property(u"ChamferWay", LongValue(1));
  double lower = -1;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* chamfer = dynamic_cast<core::CChamferOptionsDialog*>(&dialog);
    if (!chamfer) return IDCANCEL;
    lower = chamfer->m_lowerLimit;
    chamfer->m_way = 2;
    chamfer->m_size = 4;
    return IDOK;
  });
  EXPECT_EQ(core::RunChamferOptionsDialog(), IDOK);
  // The least length is 0 here, not the 0.5 of the round dialog: ten times 0 is 0, and rounding it
  // up with kind 1 adds the 0.001.
  EXPECT_DOUBLE_EQ(lower, 0.001);
  EXPECT_EQ(Setting(u"ChamferWay"), 2);
  EXPECT_EQ(Puts(u"ChamferSize"), std::vector<double>{4});
  EXPECT_EQ(Caption(u"Func1_1"), u"切取長さ");
}

// The chamfer dialog puts the length only for a numbered way and only when
// the user changed it; the key shows the cut length for way 2 alone.
TEST_F(EditModeCommands, TheChamferDialogPutsALengthOnlyWhenItCounts) {
  struct Case {
    int16_t way;
    double size;
    std::vector<double> sizePuts;
    const char16_t* key;
  };
  const Case cases[] = {
      {1, 9, {}, u"ﾏｳｽ"}, {2, 2.5, {}, u"切取長さ"}, {2, 9, {9}, u"切取長さ"}, {3, 9, {9}, u"ﾏｳｽ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.way << " " << c.size);
    // Restored for each case because the third one puts 9. If that stayed, the 9 entered in the
    // fourth case would be no change and its size would not be put.
    setup->Property(u"ChamferSize", bindingtest::DoubleValue(2.5));
    setup->calls.clear();
    BwSetDialogResponder([&c](CDialog& dialog) -> INT_PTR {
      auto* chamfer = dynamic_cast<core::CChamferOptionsDialog*>(&dialog);
      if (!chamfer) return IDCANCEL;
      chamfer->m_way = c.way;
      chamfer->m_size = c.size;
      return IDOK;
    });
    EXPECT_EQ(core::RunChamferOptionsDialog(), IDOK);
    // The way is put after OK in each case, whether or not it differs from the stored one.
    EXPECT_EQ(Puts(u"ChamferWay"), std::vector<double>{static_cast<double>(c.way)});
    EXPECT_EQ(Puts(u"ChamferSize"), c.sizePuts);
    EXPECT_EQ(Caption(u"Func1_1"), c.key);
  }
}

TEST_F(EditModeCommands, TheSpaceDialogPutsItsThreeValuesAndRelabelsTheKeys) {
  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    auto* space = dynamic_cast<core::CSpaceOptionsDialog*>(&dialog);
    // Cancels unless the dialog opened with the setup's mode 1, so the IDOK expected below also
    // checks that the stored mode was loaded.
    if (!space || space->m_spaceMode != 1) return IDCANCEL;
    space->m_spaceMode = 2;
    space->m_spaceDirection = 2;
    space->m_spaceRegion = 2;
    return IDOK;
  });
  EXPECT_EQ(core::RunSpaceOptionsDialog(), IDOK);
  EXPECT_EQ(Setting(u"SpaceMode"), 2);
  EXPECT_EQ(Setting(u"SpaceDirection"), 2);
  EXPECT_EQ(Setting(u"SpaceRegion"), 2);
  // No mode command has run in this test: the key texts come from the dialog's runner itself.
  EXPECT_EQ(KeyCaptions(), (std::vector<std::u16string>{u"ｽﾍﾟｰｽ削除", u"全体", u"横方向"}));
}

// The limits are asked in the coordinate unit's mode and rounded in its
// decimals: 100 down, the least length up, the current size to the nearest.
// Each option dialog runs as its own dialog.
TEST_F(EditModeCommands, TheOptionDialogsAskTheLimitsInTheUnitsModeAndDecimals) {
  // Both differ from the fixture's values and from each other, so the last argument of a
  // conversion (2) cannot be mistaken for that of a rounding (3).
  unit->Property(u"Mode", LongValue(2));
  unit->Property(u"ScaleFloatNum", LongValue(3));
  struct Case {
    int (*run)();
    UINT dialog;
    std::vector<std::vector<double>> converts;  // ConvertUnit_LengthX
    std::vector<std::vector<double>> rounds;    // RoundUserUnitValue
  };
  // For the round dialog 100 becomes 1000 and is rounded as {1000, 2, 3}, 0.5 becomes 5 and is
  // rounded as {5, 1, 3}, and the stored 2.5 goes straight to {2.5, 0, 3}. The space dialog has no
  // lengths and asks for nothing.
  const Case cases[] = {
      {&core::RunRoundOptionsDialog,
       109,
       {{100, 1, 2}, {0.5, 1, 2}},
       {{1000, 2, 3}, {5, 1, 3}, {2.5, 0, 3}}},
      {&core::RunChamferOptionsDialog,
       117,
       {{100, 1, 2}, {0, 1, 2}},
       {{1000, 2, 3}, {0, 1, 3}, {2.5, 0, 3}}},
      {&core::RunSpaceOptionsDialog, 275, {}, {}},
  };
  // Turns the recorded calls into plain numbers, one list for each call, so that one comparison
  // covers the count, the order and the arguments.
  auto argsOf = [](const std::vector<const coretest::FakeCall*>& calls) {
    std::vector<std::vector<double>> all;
    for (const coretest::FakeCall* call : calls) {
      std::vector<double> values;
      for (const shared::ScriptValue& arg : call->args) values.push_back(arg.ToReal());
      all.push_back(values);
    }
    return all;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    unit->calls.clear();
    document->calls.clear();
    UINT shown = 0;
    BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
      shown = dialog.GetTemplateId();
      // Cancelling is enough here, as the limits are worked out before the dialog is shown.
      return IDCANCEL;
    });
    EXPECT_EQ(c.run(), IDCANCEL);
    EXPECT_EQ(shown, c.dialog);
    EXPECT_EQ(argsOf(unit->CallsOf(u"ConvertUnit_LengthX")), c.converts);
    EXPECT_EQ(argsOf(document->CallsOf(u"RoundUserUnitValue")), c.rounds);
    EXPECT_TRUE(setup->puts.empty());
  }
}

}  // namespace
