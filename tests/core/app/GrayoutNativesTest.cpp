// The gray-out natives and the menu-bar "Open" event, reached by name as
// macros and the host reach them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameServices.h"
#include "FrameTestSupport.h"
#include "StartContext.h"

namespace grayouttest {

using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextOf;
using frametest::TextValue;
using shared::ScriptArg;

// Calls the natives by name through Run. The status object is made only on request, so a test can
// also see how the natives answer without one.
class GrayoutNatives : public frametest::FrameTest {
 protected:
  FakeScriptObject& MakeStatusObject() {
    FakeScriptObject& status = Global(u"DravStatus");
    // Command 1670 answers 0 and every other command 1. Neither is the 2 that the native gives
    // without a status object, so a passed-through answer can be told from the fallback.
    status.On(u"GetGrayoutStatus", [](const std::vector<const SprValue*>& args, SprValue* r) {
      AnswerLong(r, SprToInteger(args.at(0)) == 1670 ? 0 : 1);
    });
    status.On(u"CheckGrayoutMode", [](const std::vector<const SprValue*>& args, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetBoolean(SprToInteger(args.at(0)) == 0x0202008C);
    });
    // These three answer nothing; the tests look at the calls recorded for them.
    for (const char16_t* name : {u"SetGrayoutMode", u"ResetGrayoutMode", u"GrayoutMenus"}) {
      status.On(name, [](const auto&, SprValue*) {});
    }
    return status;
  }
  // The answer lives in the fixture's result member, which is emptied first so that no earlier
  // answer can be mistaken for a new one. The returned reference is overwritten by the next Call,
  // so read it before calling again.
  shared::OwnedScriptValue& Call(const char16_t* name, std::vector<ScriptArg> args) {
    result.Clear();
    result.SetEmpty();
    EXPECT_EQ(Run(name, std::move(args), &result), 0);
    return result;
  }
  shared::OwnedScriptValue result;
};

TEST_F(GrayoutNatives, WithoutAStatusObjectNothingIsGreyed) {
  EXPECT_EQ(Call(u"DRAV_GETGRAYOUTSTATUS", {ScriptArg::InitLong(1670)}).tag, kSprLongTag);
  EXPECT_EQ(result.ToLong(), 2);
  EXPECT_EQ(Call(u"DRAV_CHECKGRAYOUTMODE", {ScriptArg::InitLong(0x0202008C)}).tag, kSprBooleanTag);
  EXPECT_FALSE(result.ToBoolean());
  // There is no answer to compare for setting and resetting; Call itself checks that both run with
  // return code 0 although no status object exists.
  Call(u"DRAV_SETGRAYOUTMODE", {ScriptArg::InitLong(0x0202008C)});
  Call(u"DRAV_RESETGRAYOUTMODE", {ScriptArg::InitLong(0x0202008C)});
}

TEST_F(GrayoutNatives, CallsPassThroughToTheStatusObjectUnchanged) {
  FakeScriptObject& status = MakeStatusObject();
  EXPECT_EQ(Call(u"DRAV_GETGRAYOUTSTATUS", {ScriptArg::InitLong(1670)}).ToLong(), 0);
  EXPECT_EQ(Call(u"DRAV_GETGRAYOUTSTATUS", {ScriptArg::InitLong(5)}).ToLong(), 1);
  // Without an argument the command of the empty value, 0, is asked for.
  Call(u"DRAV_GETGRAYOUTSTATUS", {});
  std::vector<int32_t> asked;
  for (const auto* call : status.CallsOf(u"GetGrayoutStatus"))
    asked.push_back(call->args[0].ToLong());
  EXPECT_EQ(asked, (std::vector<int32_t>{1670, 5, 0}));
  EXPECT_TRUE(Call(u"DRAV_CHECKGRAYOUTMODE", {ScriptArg::InitLong(0x0202008C)}).ToBoolean());
  EXPECT_FALSE(Call(u"DRAV_CHECKGRAYOUTMODE", {ScriptArg::InitLong(0x0202008B)}).ToBoolean());
  // A mode set twice and reset once: the status object decides.
  Call(u"DRAV_SETGRAYOUTMODE", {ScriptArg::InitLong(0x02030028)});
  Call(u"DRAV_SETGRAYOUTMODE", {ScriptArg::InitLong(0x02030028)});
  Call(u"DRAV_RESETGRAYOUTMODE", {ScriptArg::InitLong(0x02030028)});
  // Both calls must arrive: the native neither merges repeated modes nor counts them itself.
  EXPECT_EQ(status.CallsOf(u"SetGrayoutMode").size(), 2u);
  ASSERT_EQ(status.CallsOf(u"ResetGrayoutMode").size(), 1u);
  EXPECT_EQ(status.CallsOf(u"ResetGrayoutMode")[0]->args[0].ToLong(), 0x02030028);
}

// Sends menu events to a chain of three fakes: the menu, its parent, and the menu bar named
// "MainMenu" above that. The parent's name, set by each test, decides whether the File menu is
// meant.
class MenuOpenEvent : public GrayoutNatives {
 protected:
  void SetUp() override {
    GrayoutNatives::SetUp();
    // This switch belongs to the process, and once set it would keep the recent files out of the
    // menu in every test here.
    ASSERT_FALSE(core::IsTransparencyEditing());
    status = &MakeStatusObject();
    menuBar = &Object();
    menuBar->Property(u"Name", TextValue(u"MainMenu"));
    parent = &Object();
    parent->ObjectProperty(u"Parent", menuBar);
    menu = &Object();
    menu->ObjectProperty(u"Parent", parent);
    // Keeps the caption and the second argument of each entry added, which is what the tests
    // compare.
    menu->On(u"Add", [this](const std::vector<const SprValue*>& args, SprValue*) {
      added.push_back({TextOf(*args.at(0)), SprToBoolean(args.at(1)) != 0});
    });
    // Gives the list one known file, so that a File menu has something to add.
    core::AddRecentFile(nullptr, shared::CScriptString(u"Z:\\plans\\hall.bdd"), false, false, 0);
  }
  bool Send(const char16_t* event) {
    // The event has no arguments: the count is 0 and the array answers nothing for any index.
    FakeScriptObject& none = EventArguments({});
    shared::OwnedScriptValue answer;
    EXPECT_EQ(Run(u"DRAV_ONMENUBARSDELEGATE",
                  {ScriptArg::InitObject(menu), ScriptArg::InitWideString(event),
                   ScriptArg::InitLong(0), ScriptArg::InitObject(&none)},
                  &answer),
              0);
    return answer.ToBoolean();
  }

  FakeScriptObject* status = nullptr;
  FakeScriptObject* menuBar = nullptr;
  FakeScriptObject* parent = nullptr;
  FakeScriptObject* menu = nullptr;
  std::vector<std::pair<std::u16string, bool>> added;
};

TEST_F(MenuOpenEvent, TheFileMenuFillsItsRecentFilesBeforeItIsGreyed) {
  parent->Property(u"Name", TextValue(u"file"));
  // The parent's name and the event name are matched without regard to case: "file" and "open"
  // work here just as "File", "Open" and "OPEN" do elsewhere.
  EXPECT_TRUE(Send(u"open"));
  ASSERT_FALSE(added.empty());
  // The fake status object answers 1 for the open command, which makes the second argument true;
  // the answer 0 set further down makes it false.
  EXPECT_EQ(added.front(), (std::pair<std::u16string, bool>{u"Z:\\plans\\hall.bdd", true}));
  ASSERT_EQ(status->CallsOf(u"GrayoutMenus").size(), 1u);
  EXPECT_EQ(status->CallsOf(u"GrayoutMenus")[0]->args[0].payload.object, menu);
  // The entries follow the open command's gray-out status.
  status->On(u"GetGrayoutStatus", [](const auto&, SprValue* r) { AnswerLong(r, 0); });
  // Emptied so that the front entry checked next comes from the second event.
  added.clear();
  Send(u"Open");
  ASSERT_FALSE(added.empty());
  EXPECT_FALSE(added.front().second);
}

TEST_F(MenuOpenEvent, OtherMenusAreOnlyGreyedAndOtherEventsDoNothing) {
  parent->Property(u"Name", TextValue(u"Edit"));
  EXPECT_TRUE(Send(u"OPEN"));
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(status->CallsOf(u"GrayoutMenus").size(), 1u);
  parent->Property(u"Name", TextValue(u"File"));
  // An event other than open still answers true, but even for the File menu it adds no entries,
  // and the GrayoutMenus count stays at the 1 left by the first event.
  EXPECT_TRUE(Send(u"Close"));
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(status->CallsOf(u"GrayoutMenus").size(), 1u);
}

TEST_F(MenuOpenEvent, TransparencyEditingKeepsTheRecentFilesOutOfTheFileMenu) {
  parent->Property(u"Name", TextValue(u"File"));
  // The transparency-editing switch stays set for the process: the check
  // runs in a process of its own.
  const auto switchAndCheck = [this] {
    SetCommandLine(u"/DEVIZARUD edit.doc");
    core::ParseCommandLine(0);
    Send(u"Open");
    // The switch must really be on, or an empty list would prove nothing; the menu must still be
    // greyed once.
    const bool kept = core::IsTransparencyEditing() && added.empty() &&
                      status->CallsOf(u"GrayoutMenus").size() == 1;
    // Failed expectations in the child process do not reach the parent, so the verdict travels as
    // the exit code. _Exit ends the child at once, without destructors or exit handlers.
    std::_Exit(kept ? 0 : 1);
  };
  EXPECT_EXIT(switchAndCheck(), ::testing::ExitedWithCode(0), "");
}

}  // namespace grayouttest
