// The message-box service: modules, preparation of a message, the two
// dialogs and what a request answers.
#include <gtest/gtest.h>

#include <functional>

#include "../../core/framework/ResourceModules.h"
#include "MessageDialogs.h"
#include "MessageTestSupport.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "win/Font.h"
#include "win/Help.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/Window.h"
#include "zidu/Dialog.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"

namespace {

using core::messages::CMessageBoxDialog;
using core::messages::CMessageNotifyDialog;
using core::messages::MessageBoxInfo;
using core::messages::MessageInsert;
using testsupport::Ansi;
using testsupport::TestMessage;
using testsupport::TestModule;

// What a shown box held.
struct Shown {
  int kind = 0;
  std::vector<std::u16string> lines;
  std::vector<std::u16string> buttons;
  // Read only from a message box; for a notice it stays 0. Otherwise it is the id of the focused
  // button control, such as 1009 for the second button.
  int focused = 0;
};

class MessageBoxes : public ::testing::Test {
 protected:
  // The module table, the responder, the recorded help calls, the fed input and the clock belong
  // to the process and not to a fixture object. A test that left one of them changed would alter
  // the next, for example by leaving fewer free places in the module table.
  void SetUp() override {
    guard_.Reset(core::messages::FreeMessageModules)
        .Reset([] { BwSetDialogResponder({}); })
        .Reset(BwClearWinHelpCalls)
        .Reset(BwResetInput)
        .AtEnd([] { BwUseManualClock(false); });
  }

  // Registers a module of these messages; answers the registration's result.
  int Register(const TestModule& module, const std::string& name = "test.ira") {
    // The result is 0 for a new path and 1 for a path already in the table, so a test with two
    // modules must give them different names.
    return core::messages::RegisterMessageModule(folder_.Write(name, module.Resources()).c_str());
  }

  // Every box shown is recorded; the answer presses button `press` (1-based,
  // 0: closes with Esc).
  void Answer(int press) {
    // The responder is called for each dialog shown and keeps its own copy of `press`. Calling
    // Answer again replaces the responder but does not clear shown_.
    BwSetDialogResponder([this, press](CDialog& dialog) -> INT_PTR {
      Shown shown;
      auto* box = dynamic_cast<CMessageBoxDialog*>(&dialog);
      auto* notice = dynamic_cast<CMessageNotifyDialog*>(&dialog);
      // Both branches need one common pointer type, so the box is cast to the base explicitly and
      // the notice then converts by itself. When the dialog is neither of the two, both casts gave
      // null and so does this.
      const core::messages::CMessageDialogBase* base =
          box ? static_cast<core::messages::CMessageDialogBase*>(box) : notice;
      if (!base) return IDCANCEL;
      shown.kind = base->Info().kind;
      // Ids 1000 to 1007 are the eight text lines and 1008 to 1013 the six buttons. Hidden
      // controls are skipped, so the sizes of the two vectors are the numbers of lines and buttons
      // the user would see.
      for (int id = 1000; id < 1008; ++id)
        if (base->IsControlShown(id)) shown.lines.push_back(base->ControlText(id));
      for (int id = 1008; id < 1014; ++id)
        if (base->IsControlShown(id)) shown.buttons.push_back(base->ControlText(id));
      if (box) shown.focused = box->FocusedControl();
      shown_.push_back(shown);
      // A notice has no button to press, so it falls through to IDCANCEL whatever `press` is. For
      // a box, press 3 sends the command of control 1007 + 3 = 1010. SendMessageW returns only
      // after the box has handled it, so the choice is made before the responder answers.
      if (box && press > 0) {
        SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + press), 0);
        return 1007 + press;
      }
      return IDCANCEL;
    });
  }

  testsupport::ProcessStateGuard guard_;
  testsupport::ModuleFolder folder_;
  std::vector<Shown> shown_;
};

// Everything but the message keeps the defaults of TestModule, including the button and result
// tables on which the expected captions and answers rest.
TestModule OneMessage(TestMessage message) {
  TestModule module;
  module.messages.push_back(std::move(message));
  return module;
}

TEST_F(MessageBoxes, ButtonSetsOutsideOneToThreeActAsSetOneAndSetMinusOneIsOneConfirmButton) {
  TestMessage m;
  // The number is the low word of the requested id, and the high word 0x0401 is the group the
  // module serves. Message 5 is therefore asked for as 0x04010005.
  m.number = 5;
  ASSERT_EQ(Register(OneMessage(m)), 0);
  // `press` is a button's place and `answer` the value from the result table, not a control id. In
  // set 2, press 2 sends control 1009 and the request answers 6.
  struct Case {
    int set;
    std::vector<std::u16string> buttons;
    int press;
    int answer;
  };
  const Case cases[] = {
      {1, {u"OK(&O)"}, 1, 1},
      {0, {u"OK(&O)"}, 1, 1},
      {7, {u"OK(&O)"}, 1, 1},
      {2, {u"はい(&Y)", u"いいえ(&N)"}, 2, 6},
      {3, {u"はい(&Y)", u"いいえ(&N)", u"キャンセル(&C)"}, 3, 2},
      {-1, {u"確認(&C)"}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // shown_ grows with each box, so without this the size check below would fail from the second
    // case on.
    shown_.clear();
    Answer(c.press);
    EXPECT_EQ(core::messages::ShowMessageBox(0x04010005, nullptr, c.set, 1, 0, nullptr), c.answer);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].buttons, c.buttons);
  }
  // Set 3's default button is its second: it has the focus.
  shown_.clear();
  Answer(0);
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010005, nullptr, 3, 1, 0, nullptr), -1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].focused, 1009);
}

TEST_F(MessageBoxes, PlaceholdersAreInsertedBeforeTheirBytePosition) {
  // "ab" + "日本" (4 bytes in code page 932) + "cd": position 6 is before
  // "cd", 8 the end of the text.
  TestMessage m;
  m.number = 7;
  m.text = u"ab日本cd";
  // The placeholders are out of order on purpose. The bytes are a 0, b 1, 日 2-3, 本 4-5, c 6, d 7,
  // so by position the values fall in the order PLACE04 (0), Place02 (2), PLACE01 (6), PLACE03
  // (8).
  m.placeholders = {{u"PLACE01", 6}, {u"Place02", 2}, {u"PLACE03", 8}, {u"PLACE04", 0}};
  ASSERT_EQ(Register(OneMessage(m)), 0);
  struct Case {
    const char* name;
    std::vector<MessageInsert> inserts;
    std::u16string line;
  };
  // A full-width letter takes two bytes in code page 932. Inserted at 2, it must not move the
  // later position 6, because positions count bytes of the original text and not of the text
  // already filled in.
  const std::string x = Ansi("Ｘ");
  const Case cases[] = {
      // Names compare without regard to case; an empty value shows as <name>.
      {"all given",
       {{"place01", "1"}, {"PLACE02", x.c_str()}, {"PLACE03", "3"}, {"PLACE04", "4"}},
       u"4abＸ日本1cd3"},
      {"empty value",
       {{"PLACE01", ""}, {"PLACE02", "2"}, {"PLACE03", "3"}, {"PLACE04", "4"}},
       u"4ab2日本<PLACE01>cd3"},
      // A placeholder without a matching pair shows its bare name.
      {"no pair",
       {{"OTHER", "1"}, {"PLACE02", "2"}, {"PLACE03", "3"}, {"PLACE04", "4"}},
       u"4ab2日本PLACE01cd3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    Answer(1);
    // The call is told no count of the pairs. Each case therefore gives four, one for each
    // placeholder of the message, and the "no pair" case replaces a pair by one of another name
    // instead of dropping it.
    EXPECT_EQ(core::messages::ShowMessageBox(0x04010007, c.inserts.data(), 1, 1, 0, nullptr), 1);
    ASSERT_EQ(shown_.size(), 1u);
    ASSERT_EQ(shown_[0].lines.size(), 1u);
    EXPECT_EQ(shown_[0].lines[0], c.line);
  }
}

TEST_F(MessageBoxes, AtMostEightLinesAndAnEmptyLineEndsTheText) {
  TestModule module;
  TestMessage nine;
  nine.number = 1;
  nine.text = u"1\n2\n3\n4\n5\n6\n7\n8\n9";
  TestMessage emptyThird;
  emptyThird.number = 2;
  // The lines end in CR LF here and in a lone LF in the other two messages; both must split the
  // text. The empty third line ends it, so "four" is not shown.
  emptyThird.text = u"one\r\ntwo\r\n\r\nfour";
  TestMessage emptyFirst;
  emptyFirst.number = 3;
  emptyFirst.text = u"\nsecond";
  module.messages = {nine, emptyThird, emptyFirst};
  ASSERT_EQ(Register(module), 0);
  Answer(1);
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010001, nullptr, 1, 1, 0, nullptr), 1);
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010002, nullptr, 1, 1, 0, nullptr), 1);
  // An empty first line: nothing to show.
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010003, nullptr, 1, 1, 0, nullptr), -1);
  // Only two of the three requests reached the responder, which shows that the -1 of the third
  // came without a box and not from closing one.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].lines,
            (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}));
  EXPECT_EQ(shown_[1].lines, (std::vector<std::u16string>{u"one", u"two"}));
}

TEST_F(MessageBoxes, TheRegistryHoldsElevenModules) {
  // The first use registers the default module: ten more fit.
  EXPECT_EQ(core::messages::RegisterMessageModule(""), -10);
  // Neither refused call may use up a place, or the tenth path of the loop below would no longer
  // fit.
  EXPECT_EQ(core::messages::RegisterMessageModule(nullptr), -10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(core::messages::RegisterMessageModule(("C:\\m" + std::to_string(i)).c_str()), 0);
  }
  // The table is full at this point, with the default module and m0 to m9. A known path still
  // answers 1, so the search for it must come before the check for a free place.
  EXPECT_EQ(core::messages::RegisterMessageModule("C:\\m3"), 1);
  EXPECT_EQ(core::messages::RegisterMessageModule("C:\\M3"), -1);  // case counts: a new one
  EXPECT_EQ(core::messages::RegisterMessageModule("C:\\m11"), -1);
  // Freed, the table starts again.
  core::messages::FreeMessageModules();
  EXPECT_EQ(core::messages::RegisterMessageModule("C:\\m11"), 0);
}

TEST_F(MessageBoxes, OfTwoModulesServingAGroupTheLastRegisteredWins) {
  TestMessage first;
  first.number = 9;
  first.text = u"first";
  // The copy keeps number 9, so both modules can serve 0x04010009 and only the text tells which
  // one did.
  TestMessage second = first;
  second.text = u"second";
  ASSERT_EQ(Register(OneMessage(first), "first.ira"), 0);
  ASSERT_EQ(Register(OneMessage(second), "second.ira"), 0);
  Answer(1);
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010009, nullptr, 1, 1, 0, nullptr), 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].lines, std::vector<std::u16string>{u"second"});
  // Another group is found in neither.
  EXPECT_EQ(core::messages::ShowMessageBox(0x04020009, nullptr, 1, 1, 0, nullptr), -1);
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(MessageBoxes, ARequestWhileABoxIsOpenShowsNothingAndGivesTheNestedAnswer) {
  TestModule module;
  for (uint16_t kind = 1; kind <= 5; ++kind) {
    TestMessage m;
    m.number = kind;
    m.kind = kind;
    module.messages.push_back(m);
  }
  ASSERT_EQ(Register(module), 0);
  // Asked from inside the open box, set 3 (default button 2 "いいえ" 6,
  // nested-answer button 3 "キャンセル" 2).
  std::vector<int> nested;
  int shownCount = 0;
  BwSetDialogResponder([&](CDialog&) -> INT_PTR {
    ++shownCount;
    // These requests run while the outer box is still open. If one of them did open a box, this
    // same responder would be entered again and would ask without end.
    for (uint32_t kind = 1; kind <= 5; ++kind)
      nested.push_back(
          core::messages::ShowMessageBox(0x04010000 + kind, nullptr, 3, 1, 0, nullptr));
    nested.push_back(core::messages::ShowMessageBox(0x04010003, nullptr, -1, 1, 0, nullptr));
    return IDCANCEL;
  });
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010003, nullptr, 3, 1, 0, nullptr), -1);
  EXPECT_EQ(shownCount, 1);
  // In order: kinds 1 and 2 give the default button's 6, kind 3 the third button's 2, kind 4 gives
  // 1 and kind 5 gives -1. The last value is kind 3 with set -1, whose single button answers 1.
  EXPECT_EQ(nested, (std::vector<int>{6, 6, 2, 1, -1, 1}));
  // The open state must end with the box; otherwise each later request would be taken for a nested
  // one and show nothing.
  EXPECT_FALSE(core::messages::IsMessageBoxOpen());
}

// Without a button table a button's result is 0: a nested request for such
// a message of kinds 1 to 3 answers 0; kinds 4 and 5 keep 1 and -1.
TEST_F(MessageBoxes, ANestedRequestForAMessageWithoutButtonTableAnswersZero) {
  TestModule module;
  for (uint16_t kind = 1; kind <= 5; ++kind) {
    TestMessage m;
    m.number = kind;
    m.kind = kind;
    m.buttonTable = 0;
    module.messages.push_back(m);
  }
  TestMessage outer;
  // The outer message keeps its button table and has a number outside 1 to 5, so the box that is
  // open does not depend on the case under test.
  outer.number = 9;
  module.messages.push_back(outer);
  ASSERT_EQ(Register(module), 0);
  std::vector<int> nested;
  int shownCount = 0;
  BwSetDialogResponder([&](CDialog&) -> INT_PTR {
    ++shownCount;
    for (uint32_t kind = 1; kind <= 5; ++kind)
      for (int set : {1, 3})
        nested.push_back(
            core::messages::ShowMessageBox(0x04010000 + kind, nullptr, set, 1, 0, nullptr));
    return IDCANCEL;
  });
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010009, nullptr, 1, 1, 0, nullptr), -1);
  EXPECT_EQ(shownCount, 1);
  // Two values for each kind, first for set 1 and then for set 3: six zeros for kinds 1 to 3, then
  // 1, 1 for kind 4 and -1, -1 for kind 5.
  EXPECT_EQ(nested, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, -1, -1}));
}

TEST_F(MessageBoxes, TheNoticeClosesAfterTwoSecondsOfTheClockAndAnswersMinusOne) {
  TestMessage m;
  m.number = 3;
  m.kind = 5;
  m.text = u"保存しました。";
  ASSERT_EQ(Register(OneMessage(m)), 0);
  // With the clock moved by hand, the limit can be checked to the millisecond and the test does
  // not wait for two real seconds.
  BwUseManualClock(true);
  bool openBefore = false, timedOut = false;
  std::vector<std::u16string> lines;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto* notice = dynamic_cast<CMessageNotifyDialog*>(&dialog);
    if (!notice) return IDOK;
    lines.push_back(notice->ControlText(1000));
    // One millisecond before the limit the notice must still be open, and the single step after it
    // must end it. Together the two steps fix the limit exactly.
    BwAdvanceClock(core::messages::kNoticeMilliseconds - 1);
    openBefore = !notice->TimedOut();
    BwAdvanceClock(1);
    timedOut = notice->TimedOut();
    return IDOK;  // what Enter would do: nothing
  });
  // The count is compared with its value before the request, because SetUp does not set it back to
  // zero.
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010003, nullptr, 1, 1, 0, nullptr), -1);
  EXPECT_TRUE(openBefore);
  EXPECT_TRUE(timedOut);
  EXPECT_EQ(lines, std::vector<std::u16string>{u"保存しました。"});
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
}

TEST_F(MessageBoxes, TheHelpButtonStandsLastCallsHelpAndLeavesTheBoxOpen) {
  TestMessage m;
  m.number = 4;
  m.kind = 3;
  m.helpContext = 0x1234;
  m.helpFile = u"COMDLG.HLP";
  m.helpWindow = u"main";
  ASSERT_EQ(Register(OneMessage(m)), 0);
  bool stillOpen = false;
  std::vector<std::u16string> buttons;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    // A cast to a reference throws when the dialog is of another type, so no null check is needed
    // below.
    auto& box = dynamic_cast<CMessageBoxDialog&>(dialog);
    for (int id = 1008; id < 1014; ++id)
      if (box.IsControlShown(id)) buttons.push_back(box.ControlText(id));
    // Set 2 fills 1008 and 1009, so the help button takes the next id. With set 3 it would be
    // 1011.
    SendMessageW(box.GetSafeHwnd(), WM_COMMAND, 1010, 0);  // the help button
    stillOpen = box.ChosenButton() == 0 && IsWindow(box.GetSafeHwnd());
    SendMessageW(box.GetSafeHwnd(), WM_COMMAND, 1008, 0);
    return 1008;
  });
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010004, nullptr, 2, 1, 0, nullptr), 5);
  EXPECT_EQ(buttons, (std::vector<std::u16string>{u"はい(&Y)", u"いいえ(&N)", u"ﾍﾙﾌﾟ(&H)"}));
  EXPECT_TRUE(stillOpen);
  auto calls = BwWinHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The message's help window is joined to its file with '>', the WinHelp form for naming a
  // window.
  EXPECT_EQ(calls[0].helpFile, "COMDLG.HLP>main");
  EXPECT_EQ(calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 0x1234u);

  // The caller's help context and file replace the message's.
  BwClearWinHelpCalls();
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010004, nullptr, 2, 1, 77, "OTHER.HLP"), 5);
  calls = BwWinHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The caller's file replaces the message's file and window together, so no ">main" follows the
  // name.
  EXPECT_EQ(calls[0].helpFile, "OTHER.HLP");
  EXPECT_EQ(calls[0].data, 77u);
}

TEST_F(MessageBoxes, ModuleDataThatDoesNotHoldTogetherShowsNothing) {
  struct Case {
    const char* name;
    // Breaks one part of a module that is otherwise whole, so the case name tells which check
    // refused it.
    std::function<void(TestModule&)> spoil;
  };
  const Case cases[] = {
      {"first header word", [](TestModule& m) { m.header[0] = 0x1968; }},
      {"fourth header word", [](TestModule& m) { m.header[3] = 1; }},
      {"seventh header word", [](TestModule& m) { m.header[6] = 2; }},
      {"eighth header word", [](TestModule& m) { m.header[7] = 0; }},
      {"header cut short", [](TestModule& m) { m.header.resize(12); }},
      {"record cut short", [](TestModule& m) { m.messages[0].recordBytes = 29; }},
      {"placeholder table cut short",
       [](TestModule& m) {
         m.messages[0].placeholderWords = std::vector<uint16_t>{0, 0, 0};
       }},
      {"button table cut short", [](TestModule& m) { m.buttons.resize(23); }},
      {"result table cut short",
       [](TestModule& m) {
         m.results = std::vector<uint16_t>{5, 6};
       }},
      {"position past the text",
       [](TestModule& m) {
         // "abcd" has 4 bytes, so 4 would still be valid as the end of the text and 5 is the first
         // position past it.
         m.messages[0].placeholders = {{u"P", 5}};
       }},
      {"label count above five", [](TestModule& m) { m.buttons[2] = 6; }},
      {"placeholder count above four",
       [](TestModule& m) {
         m.messages[0].placeholders = {{u"P", 0}};
         m.messages[0].placeholderCount = 5;
       }},
      {"no text", [](TestModule& m) { m.messages[0].text.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, modules of earlier cases would stay registered for the same message, and after
    // enough cases the table would be full and Register would answer -1.
    core::messages::FreeMessageModules();
    TestModule module;
    TestMessage m;
    m.number = 1;
    m.text = u"abcd";  // labels 1-4 of set 1: OK
    module.messages.push_back(m);
    module.buttons[3] = 4;
    c.spoil(module);
    // Registration answers 0 even for spoiled data; the faults show only when the message is asked
    // for. The pointer difference gives each case its own file name and works only because `c`
    // refers into `cases`.
    ASSERT_EQ(Register(module, std::string("bad-") + std::to_string(&c - cases) + ".ira"), 0);
    shown_.clear();
    Answer(1);
    EXPECT_EQ(core::messages::ShowMessageBox(0x04010001, nullptr, 1, 1, 0, nullptr), -1);
    EXPECT_TRUE(shown_.empty());
  }
}

TEST_F(MessageBoxes, AMissingButtonTableLeavesOnlyTheHelpButton) {
  TestMessage m;
  m.number = 2;
  m.buttonTable = 0;
  m.helpContext = 5;
  m.helpFile = u"a.hlp";
  ASSERT_EQ(Register(OneMessage(m)), 0);
  // The only button is help, which leaves the box open and answers nothing, so the box is closed
  // without a press.
  Answer(0);
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010002, nullptr, 1, 1, 0, nullptr), -1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].buttons, std::vector<std::u16string>{u"ﾍﾙﾌﾟ(&H)"});
}

// The core's own texts of the boxes: the display font's face, the label of
// button set -1 (mnemonic first) and the help button's caption.
TEST_F(MessageBoxes, TheCoreResourcesHoldTheTextsOfTheBoxes) {
  struct Case {
    UINT id;
    const char* text;
  };
  // The resource text comes back as narrow characters, so the expected texts pass through Ansi
  // before they are compared. Resource 65323 "C確認" is what set -1 shows as "確認(&C)".
  const Case cases[] = {{65322, "ＭＳ Ｐゴシック"}, {65323, "C確認"}, {65324, "ﾍﾙﾌﾟ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::string text;
    ASSERT_TRUE(core::LoadResourceStringA(text, c.id));
    EXPECT_EQ(text, Ansi(c.text));
  }
}

TEST_F(MessageBoxes, TheCommonModuleIsFoundBesideTheProgram) {
  // Without the library folder the default module is looked for by name.
  Answer(1);
  // No module is registered by this test, so the text and its PLACE01 must come from the default
  // module.
  const std::string drive = "C:";
  const MessageInsert inserts[] = {{"PLACE01", drive.c_str()}};
  EXPECT_EQ(core::messages::ShowMessageBox(0x040102C8, inserts, 1, 1, 0, nullptr), 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].lines, std::vector<std::u16string>{u"ドライブ C: の準備ができていません。"});
  EXPECT_EQ(shown_[0].buttons, std::vector<std::u16string>{u"OK(&O)"});
}

// The caption is the application's name up to its first blank, in the
// system code page: a character outside it becomes '?' and the rest stays.
TEST_F(MessageBoxes, TheCaptionKeepsTheNameWhenACharacterIsOutsideTheCodePage) {
  TestMessage m;
  m.number = 0x22;
  ASSERT_EQ(Register(OneMessage(m)), 0);
  // This must come before the application object is built. `app` is a local, and a
  // current-application pointer left at it would dangle after the test.
  guard_.Keep(AfxGetModuleState()->m_pCurrentWinApp);
  CWinApp app(u"Dra\uD55Cvik 11", AfxGetModuleState());
  MessageBoxInfo info;
  // Preparing fills `info` without opening a dialog, so the caption can be read with no responder
  // set.
  ASSERT_TRUE(core::messages::PrepareMessageBox(0x04010022, nullptr, 1, 0, nullptr, &info));
  EXPECT_EQ(info.caption, "Dra?vik");
}

// The boxes in their own modal run, with no dialog responder: the window is
// shown and the user's fed input answers it. The user acts once the run
// waits for input (a thread timer, due at once on the test clock).
class MessageBoxesShown : public MessageBoxes {
 protected:
  struct Seen {
    bool shown = false;      // a visible window, active, with the focus
    std::u16string caption;  // its window text
    bool box = false;        // dialog 30994
    bool notice = false;     // dialog 30995
  };

  void SetUp() override {
    MessageBoxes::SetUp();
    BwUseManualClock(true);
    // The stored action holds a pointer to a test's local Seen, so it must not be kept for a later
    // test.
    guard_.Reset([] { Action() = nullptr; });
  }

  // A timer callback is a plain function and can capture nothing, so the action reaches Act
  // through this static.
  static std::function<void(HWND)>& Action() {
    static std::function<void(HWND)> action;
    return action;
  }
  static void Act(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer repeats until it is killed. Left running, it would act again while the dialog stays
    // open, as a notice does for two seconds.
    KillTimer(nullptr, timer);
    if (Action()) Action()(GetActiveWindow());
  }

  // Shows the message while the user does `act` to the box's window.
  int ShowWith(uint32_t id, int set, std::function<void(HWND)> act, Seen* seen) {
    Action() = [act, seen](HWND window) {
      CBxDialog* dialog = CBxDialog::FromDialogWindow(window);
      seen->shown = window && IsWindowVisible(window) && GetFocus() == window;
      // FromDialogWindow's result needs no check here, since dynamic_cast turns a null pointer
      // into null and both flags then stay false.
      seen->box = dynamic_cast<CMessageBoxDialog*>(dialog) != nullptr;
      seen->notice = dynamic_cast<CMessageNotifyDialog*>(dialog) != nullptr;
      WCHAR text[64] = {};
      const int length = GetWindowTextW(window, text, 64);
      // A negative length would become a huge size_t, so it is raised to 0 first.
      seen->caption.assign(text, static_cast<size_t>(std::max(length, 0)));
      // The action comes last so that `seen` describes the box before any input reaches it.
      act(window);
    };
    // The timer has to be set first because ShowMessageBox returns only when the box has closed.
    // With no window given, SetTimer makes up the id, and Act receives it for KillTimer.
    EXPECT_NE(SetTimer(nullptr, 0, 10, &MessageBoxesShown::Act), 0u);
    return core::messages::ShowMessageBox(id, nullptr, set, 1, 0, nullptr);
  }

  static void Press(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
  }
  // A click on button control id of the box in the window.
  static void Click(HWND window, int id) {
    auto* box = dynamic_cast<CMessageBoxDialog*>(CBxDialog::FromDialogWindow(window));
    // A failed ASSERT leaves only Click, which it can do because Click returns void; the click is
    // then not fed.
    ASSERT_NE(box, nullptr);
    const RECT r = box->ControlRect(id);
    // The middle of the control is worked out in client coordinates and must be turned into screen
    // coordinates before the click is fed.
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(window, &p);
    BwFeedClick(p.x, p.y);
  }
};

// Set 3: "はい" 5, "いいえ" 6 (the default button), "キャンセル" 2. Enter
// answers the default button, a click the clicked one, Esc and the close
// box -1; the box is a shown window with the focus.
TEST_F(MessageBoxesShown, TheUsersKeysAndClicksAnswerTheBox) {
  TestMessage m;
  m.number = 0x20;
  m.kind = 3;
  ASSERT_EQ(Register(OneMessage(m)), 0);
  struct Case {
    const char* what;
    int set;
    std::function<void(HWND)> act;
    int answer;
  };
  // The default button depends on the set: Enter gives 6, the second button, in set 3, but 5, the
  // first, in set 2.
  const Case cases[] = {
      {"Enter", 3, [](HWND) { Press(VK_RETURN); }, 6},
      {"Enter, set 2", 2, [](HWND) { Press(VK_RETURN); }, 5},
      {"Esc", 3, [](HWND) { Press(VK_ESCAPE); }, -1},
      {"close box", 3, [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, -1},
      {"click on the first", 3, [](HWND w) { Click(w, 1008); }, 5},
      {"click on the third", 3, [](HWND w) { Click(w, 1010); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seen seen;
    EXPECT_EQ(ShowWith(0x04010020, c.set, c.act, &seen), c.answer);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.box);
    // A box still open here would turn the next case into a nested request that shows nothing.
    EXPECT_FALSE(core::messages::IsMessageBoxOpen());
  }
}

// The notice (kind 5) takes neither Enter nor Esc nor a close: it stays
// until its two seconds have passed and answers -1.
TEST_F(MessageBoxesShown, TheNoticeIgnoresEnterAndEscAndEndsByItsTimer) {
  TestMessage m;
  m.number = 0x21;
  m.kind = 5;
  ASSERT_EQ(Register(OneMessage(m)), 0);
  Seen seen;
  const DWORD start = GetTickCount();
  EXPECT_EQ(ShowWith(
                0x04010021, 1,
                [](HWND w) {
                  // All three inputs are given at once. The answer -1 alone would not show that
                  // they were ignored, since Esc and the close box give -1 for a message box too;
                  // the elapsed time below does.
                  Press(VK_RETURN);
                  Press(VK_ESCAPE);
                  PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
                },
                &seen),
            -1);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.notice);
  EXPECT_GE(GetTickCount() - start, core::messages::kNoticeMilliseconds);
}

// The layout, measured with the dialog's font.
class MessageLayout : public MessageBoxes {
 protected:
  struct Measured {
    int avg, H, cap;
  };
  // The font must already be selected into `dc`. The average is a whole-number division, so 26
  // capitals of 160 pixels give 6.
  static Measured Measure(HDC dc) {
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 26, &size);
    return {size.cx / 26, size.cy, GetSystemMetrics(SM_CYCAPTION) + 4};
  }
};

TEST_F(MessageLayout, SizesFollowTheMeasuredText) {
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           reinterpret_cast<LPCWSTR>(u"ＭＳ Ｐゴシック"));
  HGDIOBJ old = SelectObject(dc, font);
  const Measured m = Measure(dc);
  ASSERT_GT(m.avg, 0);

  MessageBoxInfo info;
  info.kind = 2;
  info.lineCount = 1;
  info.lines[0] = "x";
  info.buttonCount = 2;
  info.buttons[0].caption = "OK";
  info.buttons[0].mnemonic = 'O';
  info.buttons[1].caption = Ansi("とても長いボタンの名前です");
  info.buttons[1].mnemonic = 'L';
  auto l = core::messages::LayoutMessageDialog(dc, 12, info, false, nullptr);
  SIZE longCaption{};
  // The width is taken with "(A)" after the caption although the button's mnemonic is 'L', so the
  // expected width does not follow the letter.
  const std::u16string longText = u"とても長いボタンの名前です(A)";
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(longText.c_str()),
                        static_cast<int>(longText.size()), &longCaption);
  // The caption's width is cut to whole average widths and four are added, with twelve as the
  // least. At avg 6, a caption of 160 pixels gives 160 / 6 = 26, then 30 * 6 = 180, against a
  // least width of 72.
  const int longWidth = std::max(12 * m.avg, (longCaption.cx / m.avg + 4) * m.avg);
  EXPECT_EQ(l.buttons[0].right - l.buttons[0].left, 12 * m.avg);
  EXPECT_EQ(l.buttons[1].right - l.buttons[1].left, longWidth);
  EXPECT_EQ(l.buttons[1].left - l.buttons[0].right, m.avg);
  // The two buttons, one average width between them and four for the margins, but at least 29. At
  // avg 6 and a long button of 180 that is 72 + 180 + 6 + 24 = 282, above 174.
  EXPECT_EQ(l.width, std::max(29 * m.avg, 12 * m.avg + longWidth + m.avg + 4 * m.avg));
  EXPECT_EQ(l.height, m.cap + 5 * m.H + 32);
  // The top of the buttons, measured from the bottom. With H 12 and cap 30 the height is 30 + 60 +
  // 32 = 122 and B is 122 - 36 - 30 = 56.
  const int B = l.height - 3 * m.H - m.cap;
  EXPECT_EQ(l.buttons[0].top, B);
  EXPECT_EQ(l.buttons[0].bottom - l.buttons[0].top, 2 * m.H);
  EXPECT_EQ(l.icon.left, 2 * m.avg);
  EXPECT_EQ(l.icon.top, m.H);
  EXPECT_EQ(l.lines[0].left, 4 * m.avg + 32);
  EXPECT_EQ(l.lines[0].top, B / 2 - m.H / 2);  // one line: beside the buttons' middle

  // Four lines: taller by their excess over the icon, the first at the
  // font's height.
  info.lineCount = 4;
  for (int i = 1; i < 4; ++i) info.lines[i] = "y";
  l = core::messages::LayoutMessageDialog(dc, 12, info, false, nullptr);
  // At H 12 four lines take 48 pixels, 16 more than the icon's 32, so the box grows by 16. At H 8
  // they would just fit and the height would not change.
  EXPECT_EQ(l.height, m.cap + 5 * m.H + 32 + std::max(0, 4 * m.H - 32));
  EXPECT_EQ(l.lines[0].top, 12);
  EXPECT_EQ(l.lines[1].top, 12 + m.H);

  // The notice: W = 29 avg, lines centred.
  info.lineCount = 2;
  l = core::messages::LayoutMessageDialog(dc, 12, info, true, nullptr);
  EXPECT_EQ(l.width, 29 * m.avg);
  EXPECT_EQ(l.height, m.cap + 5 * m.H + m.H);
  // Two lines are 2 H tall, so starting one H above the middle centres them as a block.
  EXPECT_EQ(l.lines[0].top, l.height / 2 - m.H);
  EXPECT_EQ(l.lines[0].left, (l.width - l.textWidth) / 2);

  // Centred on the screen without a main window.
  EXPECT_EQ(l.position.x, (GetSystemMetrics(SM_CXSCREEN) - l.width) / 2);
  EXPECT_EQ(l.position.y, (GetSystemMetrics(SM_CYSCREEN) - l.cap - l.height) / 2);
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
}

TEST_F(MessageLayout, TheQuestionBoxWithHelpLooksAsItsReferencePicture) {
  TestMessage m;
  m.number = 0x30;
  m.kind = 3;
  m.text = u"図面「会議資料」は変更されています。\n保存しますか?";
  m.helpContext = 42;
  m.helpFile = u"COMDLG.HLP";
  ASSERT_EQ(Register(OneMessage(m)), 0);
  // The caption is the application's name up to its first blank.
  guard_.Keep(AfxGetModuleState()->m_pCurrentWinApp);
  CWinApp app(u"Dravik 11", AfxGetModuleState());
  testsupport::Picture picture;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    auto& box = dynamic_cast<CMessageBoxDialog&>(dialog);
    EXPECT_EQ(box.Info().caption, "Dravik");
    const auto& l = box.Layout();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = l.width;
    // A negative height stores the rows from the top down, so the first pixel is the top left one.
    // At 32 bits a row has no padding, which lets the copy below take width * height values in one
    // run.
    bi.bmiHeader.biHeight = -l.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    box.PaintWindow(dc);
    // GDI may hold drawing back in a batch, so it is flushed before the bits are read directly.
    GdiFlush();
    picture.width = l.width;
    picture.height = l.height;
    const auto* p = static_cast<const uint32_t*>(bits);
    // The pixels are copied now because `bits` belongs to the bitmap and is gone once that is
    // deleted.
    picture.pixels.assign(p, p + static_cast<size_t>(l.width) * l.height);
    // The top byte is no part of the colour and GDI drawing does not set it dependably, so it is
    // cleared before comparing.
    for (auto& px : picture.pixels) px &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return IDCANCEL;
  });
  EXPECT_EQ(core::messages::ShowMessageBox(0x04010030, nullptr, 3, 1, 0, nullptr), -1);
  // Stops here if the responder never painted, so that an empty picture is not compared with the
  // reference.
  ASSERT_GT(picture.width, 0);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "messagebox/question_with_help.png"));
}

}  // namespace
