// The screen display commands: each switch puts the inverse of what it
// reads on the pane, the document, its input or the window; the drag,
// scroll-feedback and popup-menu switches keep the new value in the
// persisted toggle settings; the function-key bar and full-screen display
// switch the frame; and the screen display dialog is filled from the pane
// and puts every value back after OK, in its order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "ScreenDisplayCommands.h"
#include "ScreenDisplayDialog.h"
#include "StatusElements.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerObject;

shared::ScriptValue DoubleValue(double d) {
  shared::ScriptValue v;
  v.SetDouble(d);
  return v;
}

// The fake pane, document, input, window and status bar share one map of values and one log of
// puts. A test can therefore check both what a command left behind and the order in which it wrote
// to different objects.
class ScreenDisplayCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The function-key bar's state outlasts a single test, so it is noted here and put back in
    // TearDown.
    keptFunctionKeyBar = core::IsFunctionKeyBarShown();
    document = &OpenDocument();
    window = &Global(u"Window");
    FakeScriptObject& panes = Object();
    pane = &Object();
    // The pane is reached in two steps, from the window's Panes to their Current, and each step
    // has to answer with an object.
    window->On(u"Panes", [&panes](const auto&, SprValue* result) { AnswerObject(result, &panes); });
    panes.On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    input = &Object();
    document->ObjectProperty(u"InputSetup", input);
    // The switches start as false, so the first run of a toggle has to give true and the second
    // false.
    for (const char16_t* name :
         {u"DisplayGrid", u"DisplayScale", u"DisplayScaleGuide", u"DisplayView", u"DisplayMargin",
          u"DisplayDeskTop", u"DisplayAssistLine"}) {
      Logged(*pane, name, BooleanValue(false));
    }
    Logged(*pane, u"DraftMode", LongValue(0));
    Logged(*pane, u"ZoomSpecial", LongValue(105));
    Logged(*pane, u"Zoom", DoubleValue(100.0));
    Logged(*pane, u"BackColor", LongValue(0x00FFEEDD));
    Logged(*pane, u"UseBackColor", LongValue(1));
    for (const char16_t* name : {u"DisplayDrag", u"DisplayScrollContents", u"PopupCommand",
                                 u"DisplayCoordinate", u"ForePageOutline"}) {
      Logged(*document, name, BooleanValue(false));
    }
    Logged(*document, u"CursorShape", LongValue(2));
    Logged(*input, u"SimpleDrag", BooleanValue(false));
    Logged(*window, u"xbwRunAnimation", BooleanValue(false));
    // The status bar is made before its members are set up, since the next lines work on
    // statusBar.
    MakeStatusBar({});
    Logged(*statusBar, u"Visible", BooleanValue(true));
    // This is a method and not a property, so its argument is written into the log text. A test
    // can then tell switching the bar on from switching it off.
    statusBar->On(u"SetUseFunctionKey", [this](const std::vector<const SprValue*>& args,
                                               SprValue*) {
      log.push_back(u"SetUseFunctionKey " + std::u16string(SprToInteger(args.at(0)) ? u"1" : u"0"));
    });
    root.Property(u"DisplayFullScreen", BooleanValue(false));
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      // The cast is unchecked, so each dialog run in these tests has to be a CBxDialog.
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      // What the modal run itself does to the frame before this is not the
      // command's.
      log.clear();
      // Without a reply the user cancels. Tests that want OK set one first, mostly through Reply.
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    // The responder captures this fixture and so goes first, before any of the clean-up below.
    BwSetDialogResponder(nullptr);
    if (keptFunctionKeyBar) {
      core::ShowFunctionKeyBar();
    } else {
      core::HideFunctionKeyBar();
    }
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // A property of object whose puts are written to the common log, so
  // that the order of puts on several objects shows.
  void Logged(FakeScriptObject& object, const std::u16string& name, shared::ScriptValue initial) {
    // A name can be set up a second time, as Visible is in one test, so the old value is cleared
    // before it is replaced. The map is keyed by the name alone, so two objects must not log the
    // same member name.
    values[name].Clear();
    values[name] = initial;
    object.On(name, [this, name](const std::vector<const SprValue*>& args, SprValue* result) {
      shared::ScriptValue& value = values[name];
      // A call without arguments is a get and answers with a copy, which is not logged. A call
      // with arguments is a put, and its last argument is the new value.
      if (args.empty()) {
        static_cast<shared::ScriptValue*>(result)->Copy(value);
        return;
      }
      value.Clear();
      value.Copy(*args.back());
      log.push_back(name);
    });
  }
  // A name that was not set up throws here, so a misspelt member fails the test instead of reading
  // as an empty value.
  const shared::ScriptValue& Value(const std::u16string& name) { return values.at(name); }
  core::ToggleSettings Words() {
    core::ToggleSettings words{};
    core::GetToggleSettings(words);
    return words;
  }
  // Sets a user who fills in the screen display dialog and presses OK. The cast is to a reference,
  // so any other dialog throws instead of being filled by mistake.
  template <typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      fill(dynamic_cast<core::CScreenDisplayDialog&>(dialog));
      return IDOK;
    };
  }

  // The values are cleared by hand while the map still exists, since its members are destroyed
  // only after this body has run.
  ~ScreenDisplayCommands() override {
    for (auto& [name, value] : values) value.Clear();
  }

  bool keptFunctionKeyBar = false;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* pane = nullptr;
  FakeScriptObject* input = nullptr;
  // The current value of each logged member. Tests also write here directly to set a starting
  // state, and such writes do not appear in the log.
  std::map<std::u16string, shared::ScriptValue> values;
  // Holds the member names in the order they were put, and the function-key calls with their
  // argument.
  std::vector<std::u16string> log;
  std::function<INT_PTR(CDialog&)> reply;
  std::vector<UINT> shownIds;
};

// Each command runs twice, so the member goes from false to true and back. The log must then hold
// that member exactly twice and nothing else.
TEST_F(ScreenDisplayCommands, EachSwitchPutsTheInverseOfItsMember) {
  struct Case {
    uint32_t command;
    const char16_t* member;
  };
  const Case cases[] = {
      {66, u"DisplayGrid"},       {67, u"DisplayScale"},
      {68, u"DisplayScaleGuide"}, {2628, u"DisplayView"},
      {69, u"DisplayMargin"},     {1778, u"DisplayDeskTop"},
      {71, u"DisplayAssistLine"}, {43, u"SimpleDrag"},
      {44, u"DisplayDrag"},       {1769, u"DisplayScrollContents"},
      {3491, u"PopupCommand"},    {159, u"DisplayCoordinate"},
      {3352, u"ForePageOutline"}, {1787, u"xbwRunAnimation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    log.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_TRUE(Value(c.member).ToBoolean());
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_FALSE(Value(c.member).ToBoolean());
    // Only the command's own member is put.
    EXPECT_EQ(log, (std::vector<std::u16string>{c.member, c.member}));
  }
  // The switches work silently: neither a message box nor a dialog may have appeared in the whole
  // loop.
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(shownIds.empty());
}

// DraftMode has more than two values, so this switch is no plain inverse. Modes 0, 2 and 3 all go
// to 1, and only 1 goes to 0.
TEST_F(ScreenDisplayCommands, DraftDisplayGoesOnFromAnyOtherModeAndOffFromItself) {
  struct Case {
    int32_t before, after;
  };
  for (const Case& c : {Case{2, 1}, Case{1, 0}, Case{0, 1}, Case{3, 1}}) {
    SCOPED_TRACE(c.before);
    values[u"DraftMode"] = LongValue(c.before);
    EXPECT_EQ(core::RunCommand(41), shared::kCommandDone);
    EXPECT_EQ(Value(u"DraftMode").ToLong(), c.after);
  }
}

TEST_F(ScreenDisplayCommands, TheKeptSwitchesStoreTheirWordOfTheToggleSettings) {
  struct Case {
    uint32_t command;
    const char16_t* member;
    size_t word;
  };
  const Case cases[] = {
      {43, u"SimpleDrag", 6},
      {44, u"DisplayDrag", 7},
      {1769, u"DisplayScrollContents", 3},
      {3491, u"PopupCommand", 9},
  };
  // Every other word stays as it was.
  core::ToggleSettings start{};
  // The words get distinct values from 100 upwards, so a write to the wrong place shows. For
  // command 43 word 6 goes from 106 to 1 and then to 0, while the others keep their numbers.
  for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<int32_t>(100 + i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Every case starts from the same settings, so what an earlier case stored cannot hide a
    // missing write.
    core::SetToggleSettings(start);
    core::ToggleSettings expected = start;
    expected[c.word] = 1;
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_TRUE(Value(c.member).ToBoolean());
    EXPECT_EQ(Words(), expected);
    // The second run puts the member and the word back.
    expected[c.word] = 0;
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_FALSE(Value(c.member).ToBoolean());
    EXPECT_EQ(Words(), expected);
  }
  // The pane and window switches keep nothing.
  core::SetToggleSettings(start);
  for (uint32_t command : {41u, 66u, 67u, 68u, 69u, 71u, 159u, 1778u, 1787u, 2628u, 3352u}) {
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
  }
  // The words still hold 100 and upwards, so even storing a plain 0 or 1 in one of them would be
  // noticed.
  EXPECT_EQ(Words(), start);
}

TEST_F(ScreenDisplayCommands, TheFrameSwitchesShowTheFunctionKeyBarAndTheFullScreen) {
  // The bar is hidden first for a known start, and the log is cleared afterwards so that only the
  // two runs of the command are in it.
  core::HideFunctionKeyBar();
  log.clear();
  EXPECT_EQ(core::RunCommand(72), shared::kCommandDone);
  EXPECT_TRUE(core::IsFunctionKeyBarShown());
  EXPECT_EQ(core::RunCommand(72), shared::kCommandDone);
  EXPECT_FALSE(core::IsFunctionKeyBarShown());
  EXPECT_EQ(log, (std::vector<std::u16string>{u"SetUseFunctionKey 1", u"SetUseFunctionKey 0"}));

  EXPECT_EQ(core::RunCommand(76), shared::kCommandDone);
  EXPECT_TRUE(root.Get(u"DisplayFullScreen").ToBoolean());
  // Unlike 76, which toggles, 2809 only leaves full screen. A second run must therefore not switch
  // it on again.
  EXPECT_EQ(core::RunCommand(2809), shared::kCommandDone);
  EXPECT_FALSE(root.Get(u"DisplayFullScreen").ToBoolean());
  // Off while off stays off; 76 switches on and off again.
  EXPECT_EQ(core::RunCommand(2809), shared::kCommandDone);
  EXPECT_FALSE(root.Get(u"DisplayFullScreen").ToBoolean());
  EXPECT_EQ(core::RunCommand(76), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(76), shared::kCommandDone);
  EXPECT_FALSE(root.Get(u"DisplayFullScreen").ToBoolean());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenDisplayCommands, TheDialogIsFilledFromThePaneAndTheFrame) {
  // The dialog is offered a whole percentage, so 99.5 has to arrive as 100.0.
  values[u"Zoom"] = DoubleValue(99.5);
  values[u"ZoomSpecial"] = LongValue(1);
  values[u"DraftMode"] = LongValue(2);
  values[u"DisplayScale"] = BooleanValue(true);
  values[u"DisplayDeskTop"] = BooleanValue(true);
  values[u"CursorShape"] = LongValue(3);
  values[u"UseBackColor"] = LongValue(0);
  core::ShowFunctionKeyBar();
  // Setting the member up again gives it a new starting value, here a hidden status bar, without a
  // put in the log.
  Logged(*statusBar, u"Visible", BooleanValue(false));
  // This object is not run and only holds the fields. They are copied inside the reply, while the
  // command's own dialog is still there.
  core::CScreenDisplayDialog offered;
  Reply([&offered](core::CScreenDisplayDialog& d) {
    offered.m_zoomCode = d.m_zoomCode;
    offered.m_zoom = d.m_zoom;
    offered.m_draftDisplay = d.m_draftDisplay;
    offered.m_rulers = d.m_rulers;
    offered.m_margins = d.m_margins;
    offered.m_deskTop = d.m_deskTop;
    offered.m_functionKeyBar = d.m_functionKeyBar;
    offered.m_statusBar = d.m_statusBar;
    offered.m_cursorShape = d.m_cursorShape;
    offered.m_fullScreen = d.m_fullScreen;
    offered.m_backColor = d.m_backColor;
    offered.m_useBackColor = d.m_useBackColor;
  });
  EXPECT_EQ(core::RunCommand(1784), shared::kCommandDone);
  EXPECT_EQ(shownIds, std::vector<UINT>{core::kScreenDisplayDialogId});
  EXPECT_EQ(offered.m_zoomCode, 1);
  EXPECT_EQ(offered.m_zoom, 100.0);
  // DraftMode 2 is no draft display.
  EXPECT_FALSE(offered.m_draftDisplay);
  EXPECT_TRUE(offered.m_rulers);
  EXPECT_FALSE(offered.m_margins);
  EXPECT_TRUE(offered.m_deskTop);
  EXPECT_TRUE(offered.m_functionKeyBar);
  EXPECT_FALSE(offered.m_statusBar);
  EXPECT_EQ(offered.m_cursorShape, 3);
  EXPECT_FALSE(offered.m_fullScreen);
  EXPECT_EQ(offered.m_backColor, 0x00FFEEDDu);
  EXPECT_EQ(offered.m_useBackColor, 0);
}

// The zoom code decides which puts come first: none for 105, ZoomSpecial for 4, and ZoomSpecial
// followed by Zoom for 1. The other nine entries follow in the same order each time.
TEST_F(ScreenDisplayCommands, AnUnchangedDialogStillPutsEveryValueBackInOrder) {
  struct Case {
    int32_t zoomCode;
    std::vector<std::u16string> zoomPuts;
  };
  const Case cases[] = {
      // A fixed step that is current is not put again.
      {105, {}},
      // A fit is put again, so that the component fits anew.
      {4, {u"ZoomSpecial"}},
      // The arbitrary zoom puts its percentage too.
      {1, {u"ZoomSpecial", u"Zoom"}},
  };
  core::HideFunctionKeyBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoomCode);
    values[u"ZoomSpecial"] = LongValue(c.zoomCode);
    values[u"Zoom"] = DoubleValue(149.6);
    values[u"DraftMode"] = LongValue(1);
    log.clear();
    // An empty fill means OK with nothing changed, so each logged put comes from the command
    // itself and not from a user's choice.
    Reply([](core::CScreenDisplayDialog&) {});
    EXPECT_EQ(core::RunCommand(1784), shared::kCommandDone);
    std::vector<std::u16string> expected = c.zoomPuts;
    // The bar was hidden before the loop, so its entry ends in 0. Visible stands for the status
    // bar, which comes right after it.
    for (const char16_t* name :
         {u"DraftMode", u"DisplayScale", u"DisplayMargin", u"DisplayDeskTop",
          u"SetUseFunctionKey 0", u"Visible", u"CursorShape", u"BackColor", u"UseBackColor"}) {
      expected.push_back(name);
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Value(u"ZoomSpecial").ToLong(), c.zoomCode);
    // The rounded zoom is what goes back.
    if (c.zoomCode == 1) EXPECT_EQ(Value(u"Zoom").ToReal(), 150.0);
    EXPECT_EQ(Value(u"DraftMode").ToLong(), 1);
    EXPECT_EQ(Value(u"CursorShape").ToLong(), 2);
    EXPECT_EQ(Value(u"BackColor").ToLong(), 0x00FFEEDD);
    EXPECT_EQ(Value(u"UseBackColor").ToLong(), 1);
    EXPECT_TRUE(Value(u"Visible").ToBoolean());
  }
  // Full screen is not in the log, so it is checked on its own: an unchanged dialog must leave it
  // off.
  EXPECT_FALSE(root.Get(u"DisplayFullScreen").ToBoolean());
}

TEST_F(ScreenDisplayCommands, TheChosenValuesAreApplied) {
  values[u"DraftMode"] = LongValue(2);
  Reply([](core::CScreenDisplayDialog& d) {
    // The current code is 105, so choosing 108 is a real change and is put, unlike the unchanged
    // fixed step in the test above.
    d.m_zoomCode = 108;
    d.m_draftDisplay = TRUE;
    d.m_rulers = TRUE;
    d.m_margins = TRUE;
    d.m_cursorShape = 5;
    d.m_backColor = 0x00123456;
    d.m_useBackColor = 0;
    d.m_statusBar = FALSE;
  });
  EXPECT_EQ(core::RunCommand(1784), shared::kCommandDone);
  EXPECT_EQ(Value(u"ZoomSpecial").ToLong(), 108);
  EXPECT_EQ(Value(u"DraftMode").ToLong(), 1);
  EXPECT_TRUE(Value(u"DisplayScale").ToBoolean());
  EXPECT_TRUE(Value(u"DisplayMargin").ToBoolean());
  EXPECT_EQ(Value(u"CursorShape").ToLong(), 5);
  EXPECT_EQ(Value(u"BackColor").ToLong(), 0x00123456);
  EXPECT_EQ(Value(u"UseBackColor").ToLong(), 0);
  EXPECT_FALSE(Value(u"Visible").ToBoolean());
  // Draft display off puts 0.
  Reply([](core::CScreenDisplayDialog& d) { d.m_draftDisplay = FALSE; });
  // This run starts from the values the first one applied. Draft display is at 1, and clearing the
  // box has to bring it to 0.
  EXPECT_EQ(core::RunCommand(1784), shared::kCommandDone);
  EXPECT_EQ(Value(u"DraftMode").ToLong(), 0);
}

TEST_F(ScreenDisplayCommands, ACancelledDialogPutsNothing) {
  // A shown bar comes back after the modal run, which is not the command's.
  core::HideFunctionKeyBar();
  log.clear();
  // With no reply the responder cancels. It also clears the log when the dialog runs, so what is
  // checked below is only what comes after the cancel.
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(1784), shared::kCommandCancelled);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(shownIds, std::vector<UINT>{core::kScreenDisplayDialogId});
}

// Without a document each switch and the dialog report the failure once;
// the kept switches leave the toggle settings as they were.
class ScreenDisplayWithoutDocument : public frametest::FrameTest {
 protected:
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }
};

// Here no document is opened, so each command has to stop before its work. The settings are
// compared at the end, after all the commands have run.
TEST_F(ScreenDisplayWithoutDocument, EachCommandReportsOnceAndKeepsTheRecord) {
  int shown = 0;
  // The responder would answer OK, so a dialog that did open would be counted and accepted. The
  // count has to stay 0, for 1784 as well.
  BwSetDialogResponder([&shown](CDialog&) -> INT_PTR {
    ++shown;
    return IDOK;
  });
  core::ToggleSettings start{};
  // The words alternate between 0 and 1. Among the kept switches' words, 6 starts at 0 and 3, 7
  // and 9 start at 1, so storing either value in all of them would show.
  for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<int32_t>(i % 2);
  core::SetToggleSettings(start);
  for (uint32_t command : {41u, 43u, 44u, 66u, 67u, 68u, 69u, 71u, 159u, 1769u, 1778u, 1784u, 1787u,
                           2628u, 3352u, 3491u}) {
    SCOPED_TRACE(command);
    // The boxes are cleared before each command, so exactly one report is required from each and
    // not just the right total.
    boxes.clear();
    core::RunCommand(command);
    EXPECT_EQ(boxes.size(), 1u);
  }
  core::ToggleSettings after{};
  core::GetToggleSettings(after);
  EXPECT_EQ(after, start);
  EXPECT_EQ(shown, 0);
}

}  // namespace
