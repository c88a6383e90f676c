// The slide show commands run through the command runner: the page the
// show starts at and the window made active, the component's selection
// method run first in mode 1003, the commands that act on a running show
// (and only beep without one), and the slide settings dialog: the values
// it is shown, and what it writes back for the pages the user opened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "SlideSettingsDialog.h"
#include "SlideShowCommands.h"
#include "bwpre/Errors.h"
#include "win/Input.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::LongValue;
using coretest::TextValue;
using frametest::AnswerLong;
using frametest::AnswerObject;

using Names = std::vector<std::u16string>;

// The fakes note member names in upper case, so expected names are written in their usual spelling
// and folded here before comparing: "ApplyNow" becomes "APPLYNOW". Only a to z change; digits and
// other characters pass through. Each name is taken by value, so the caller's list stays as it
// was.
Names Upper(const Names& names) {
  Names upper;
  for (std::u16string name : names) {
    for (char16_t& c : name) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    upper.push_back(name);
  }
  return upper;
}

// Puts fake script objects behind the document, its slide setup and the Window global, so that a
// command run through core::RunCommand is judged by the puts and calls it makes. The handlers
// capture the fixture and read its fields when they are called, so a test can change editMode,
// transition, makesWindow or reply between two commands without registering anything again.
class SlideShowCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    document = &OpenDocument();
    // Each EC call leaves its name in log and its first argument in methods. The log is shared
    // with EnterSlideMode, which is how a test can tell which of the two came first.
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      log.push_back(u"EC");
      methods.push_back(SprToInteger(args.at(0)));
      AnswerLong(result, 1);
    });
    document->On(u"GetEditMode",
                 [this](const auto&, SprValue* result) { AnswerLong(result, editMode); });
    slide = &Object();
    document->ObjectProperty(u"SlideSetup", slide);
    slide->Property(u"IsSlideMode", BooleanValue(false));
    // These start at 0 so that a test sets only the values it looks at, and so that a value
    // written by a command stands out.
    for (const char16_t* name :
         {u"InputMode", u"DisplayType", u"EffectType", u"EffectFramesCount", u"EffectCompleteTime",
          u"EffectCount", u"MarkerType", u"MarkerSize", u"MarkerColor", u"BackgroundType",
          u"BackgroundColor", u"BitmapArrangeType"}) {
      slide->Property(name, LongValue(0));
    }
    slide->Property(u"BaseColorWhite", BooleanValue(false));
    slide->Property(u"xbwRunAnimation", BooleanValue(false));
    slide->Property(u"BitmapPathName", TextValue(u""));
    // The window is made inside the call and only when makesWindow is set, so it cannot exist
    // before the show has been started. Its handle stays in shown for the test and for TearDown.
    slide->On(u"EnterSlideMode", [this](const std::vector<const SprValue*>& args, SprValue*) {
      log.push_back(u"enter");
      entered.push_back(SprToInteger(args.at(0)));
      if (makesWindow) {
        shown = CreateWindowExW(0, u"BwSlideShow", core::kSlideWindowTitle, WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
      }
    });
    for (const char16_t* method : {u"ExitSlideMode", u"ApplyNow"}) {
      slide->On(method, [](const auto&, SprValue*) {});
    }
    gradation = &Object();
    slide->ObjectProperty(u"Gradation", gradation);
    for (const char16_t* name : {u"GradationType", u"SlantAngle", u"CenterX", u"CenterY",
                                 u"CenterColor", u"BorderColor"}) {
      gradation->Property(name, LongValue(0));
    }
    colours = &Object();
    gradation->On(u"TransitionColors",
                  [this](const auto&, SprValue* result) { AnswerObject(result, colours); });
    colours->On(u"Count", [this](const auto&, SprValue* result) {
      AnswerLong(result, static_cast<int32_t>(transition.size()));
    });
    // Item counts from 1: Item(1) is transition[0]. An index of 0 or one past the end makes at()
    // throw instead of answering a wrong colour.
    colours->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      AnswerObject(result, transition.at(static_cast<size_t>(SprToInteger(args.at(0)) - 1)));
    });
    // Delete counts from 1 too, and the index must lie within 1 to Count. Later colours move down
    // at once: with stops at 30 and 60, Delete(1) leaves the stop at 60 as item 1.
    colours->On(u"Delete", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      transition.erase(transition.begin() + (SprToInteger(args.at(0)) - 1));
      static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
    });
    // Add takes the position first and the colour second. The new colour goes to the end and is
    // not sorted by position, so the order in transition is the order of the Add calls.
    colours->On(u"Add", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      FakeScriptObject& added = Colour(SprToInteger(args.at(0)), SprToInteger(args.at(1)));
      transition.push_back(&added);
      AnswerObject(result, &added);
    });
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    pane->Property(u"ViewPage", LongValue(1));
    // The class must exist before a window of that name is created, by EnterSlideMode or by a
    // test. It is not unregistered in TearDown; when it is still there from an earlier test, this
    // registration fails and the existing class serves.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BwSlideShow";
    RegisterClassW(&wc);
    // Stands in for the user whenever a dialog is shown. Without a reply the dialog is cancelled,
    // so a test that sets none never waits for input. The cast expects every dialog shown here to
    // be a CBxDialog.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  // The responder goes first because it captures this fixture. The base class is torn down last,
  // as it was set up first and provides the fake objects the handlers use.
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    if (shown) DestroyWindow(shown);
    SetActiveWindow(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The object comes from the base fixture's Object(); transition and the handlers keep only
  // pointers to it and never delete it.
  FakeScriptObject& Colour(int32_t position, int32_t colour) {
    FakeScriptObject& made = Object();
    made.Property(u"Position", LongValue(position));
    made.Property(u"Color", LongValue(colour));
    return made;
  }
  void Running(bool on) { slide->Property(u"IsSlideMode", BooleanValue(on)); }
  // The puts and the method calls on the slide setup, in order.
  Names ChangesOnSlide() const {
    Names changes;
    // The list of calls holds reads as well. Only puts and the three methods that change the show
    // are kept, so an expected list need not name what a command merely looked at.
    for (const coretest::FakeCall& call : slide->calls) {
      if (call.flags == kSprInvokePut || call.member == u"EXITSLIDEMODE" ||
          call.member == u"APPLYNOW" || call.member == u"ENTERSLIDEMODE") {
        changes.push_back(call.member);
      }
    }
    return changes;
  }
  // Forgets what was recorded so far, so that a later check sees only the next command. The
  // property values themselves stay, and the calls on document, window and panes are not touched.
  // Each recorded argument is cleared before its record is dropped.
  void ClearCalls() {
    for (FakeScriptObject* object : {slide, gradation, colours}) {
      for (coretest::FakeCall& call : object->calls) {
        for (shared::ScriptValue& arg : call.args) arg.Clear();
      }
      object->calls.clear();
      object->puts.clear();
    }
  }
  // Sets an answer that changes the dialog's fields in place of the user and then closes it with
  // IDOK. The cast to a reference throws if some other dialog is shown. A fill that captures
  // locals by reference needs them alive until the command has returned.
  template <typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      fill(dynamic_cast<core::CSlideSettingsDialog&>(dialog));
      return IDOK;
    };
  }
  // Flattens the stops to position and colour in turn, so one comparison covers values and order:
  // stops at 30 and 60 give {30, 0x333333, 60, 0x666666}.
  std::vector<int32_t> TransitionColours() const {
    std::vector<int32_t> values;
    for (FakeScriptObject* colour : transition) {
      values.push_back(colour->Get(u"Position").ToLong());
      values.push_back(colour->Get(u"Color").ToLong());
    }
    return values;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* slide = nullptr;
  FakeScriptObject* gradation = nullptr;
  FakeScriptObject* colours = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  // The stops strictly between the centre and border colours. The Item, Add and Delete handlers
  // work on this list, and tests fill it directly.
  std::vector<FakeScriptObject*> transition;
  // Answered by GetEditMode. The default 1010 is a mode in which no selection method is run; 1003
  // is the one that runs it.
  int32_t editMode = 1010;
  bool makesWindow = false;
  HWND shown = nullptr;
  std::vector<std::u16string> log;
  std::vector<int32_t> methods;
  std::vector<int32_t> entered;
  // Empty means that a dialog is cancelled.
  std::function<INT_PTR(CDialog&)> reply;
  std::vector<UINT> shownIds;
};

TEST_F(SlideShowCommands, TheShowStartsAtTheShownPageAndABackgroundPageStartsItAtPage1) {
  struct Case {
    int32_t shown, start;
  };
  // The low 16 bits of the shown page decide.
  const Case cases[] = {{2, 2}, {99, 99}, {0, 1}, {-3, 1}, {-8, 1}, {0x10005, 5}, {0x10000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    pane->Property(u"ViewPage", LongValue(c.shown));
    entered.clear();
    EXPECT_EQ(core::RunCommand(1786), shared::kCommandDone);
    EXPECT_EQ(entered, std::vector<int32_t>{c.start});
  }
}

TEST_F(SlideShowCommands, StartingInMode1003RunsTheSelectionMethodFirst) {
  for (uint32_t command : {1786u, 2014u}) {
    for (int32_t mode : {1003, 1010}) {
      SCOPED_TRACE(testing::Message() << command << " in " << mode);
      editMode = mode;
      log.clear();
      methods.clear();
      entered.clear();
      EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
      std::vector<int32_t> sent;
      for (int32_t method : methods) {
        // Calls with 5005 are left out of the comparison, so the test neither asks for them nor
        // forbids them.
        if (method != 5005) sent.push_back(method);
      }
      EXPECT_EQ(sent, mode == 1003 ? std::vector<int32_t>{2091} : std::vector<int32_t>{});
      // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
      ASSERT_FALSE(log.empty());
      // The start is the last entry, so the 2091 sent in mode 1003 came before it.
      EXPECT_EQ(log.back(), u"enter");
      // Command 2014 enters with 0 whatever the page, while 1786 enters with the shown page, which
      // is 1 from SetUp.
      EXPECT_EQ(entered, std::vector<int32_t>{command == 2014 ? 0 : 1});
    }
  }
}

TEST_F(SlideShowCommands, TheShowsWindowBecomesTheActiveWindow) {
  HWND other = CreateWindowExW(0, u"BwSlideShow", u"other", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
  // A known active window is needed so that "nothing activated" can be told apart from "another
  // window activated". It shares the show's class but not its title.
  SetActiveWindow(other);
  // Without the show's window nothing is activated and the command is done.
  EXPECT_EQ(core::RunCommand(1786), shared::kCommandDone);
  EXPECT_EQ(GetActiveWindow(), other);
  makesWindow = true;
  EXPECT_EQ(core::RunCommand(1786), shared::kCommandDone);
  // From here TearDown destroys the show's window; the other window belongs to this test and is
  // destroyed below.
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(GetActiveWindow(), shown);
  DestroyWindow(other);
}

TEST_F(SlideShowCommands, TheInputModeSwitchMapsOneToTwoAndAnythingElseToOne) {
  // Needed because 2273 only beeps while no show is running.
  Running(true);
  struct Case {
    int32_t before, after;
  };
  for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{0, 1}, Case{3, 1}, Case{-1, 1}}) {
    SCOPED_TRACE(c.before);
    slide->Property(u"InputMode", LongValue(c.before));
    EXPECT_EQ(core::RunCommand(2273), shared::kCommandDone);
    EXPECT_EQ(slide->Get(u"InputMode").ToLong(), c.after);
  }
  // Twice returns 1 and 2 to where they were.
  for (int32_t start : {1, 2}) {
    slide->Property(u"InputMode", LongValue(start));
    core::RunCommand(2273);
    core::RunCommand(2273);
    EXPECT_EQ(slide->Get(u"InputMode").ToLong(), start);
  }
}

TEST_F(SlideShowCommands, WithoutARunningShowTheShowCommandsOnlyBeep) {
  slide->Property(u"InputMode", LongValue(1));
  for (uint32_t command : {2271u, 2272u, 2273u, 2274u, 2468u}) {
    SCOPED_TRACE(command);
    ClearCalls();
    // The counter is not reset between commands, so the difference is checked and not the total.
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
    EXPECT_TRUE(ChangesOnSlide().empty());
  }
}

TEST_F(SlideShowCommands, WhileTheShowRunsEachCommandActsWithoutABeep) {
  Running(true);
  struct Case {
    uint32_t command;
    Names changes;
  };
  const Case cases[] = {
      {2271, {u"ExitSlideMode"}},
      {2272, {u"xbwRunAnimation"}},
      {2274, {u"InputMode"}},
      {2468, {u"ApplyNow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ClearCalls();
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(BwMessageBeepCount(), beeps);
    EXPECT_EQ(ChangesOnSlide(), Upper(c.changes));
  }
  // The values outlive the loop. The animation flag began as false, so 2272 turned it on.
  // InputMode began at 0, from which the switch 2273 would have made 1; the 2 therefore comes from
  // 2274.
  EXPECT_TRUE(slide->Get(u"xbwRunAnimation").ToBoolean());
  EXPECT_EQ(slide->Get(u"InputMode").ToLong(), 2);
}

TEST_F(SlideShowCommands, TheSettingsDialogIsShownTheShowAndItsColourStops) {
  Running(true);
  slide->Property(u"InputMode", LongValue(2));
  slide->Property(u"MarkerSize", LongValue(7));
  slide->Property(u"EffectCount", LongValue(12));
  slide->Property(u"BitmapPathName", TextValue(u"Z:\\絵.bmp"));
  gradation->Property(u"CenterColor", LongValue(0x111111));
  gradation->Property(u"BorderColor", LongValue(0x999999));
  gradation->Property(u"SlantAngle", LongValue(45));
  // The inner stops only. The dialog is to see them between CenterColor at position 0 and
  // BorderColor at position 100, four stops in all.
  transition = {&Colour(30, 0x333333), &Colour(60, 0x666666)};
  struct Case {
    int32_t effectType, index;
  };
  // The property counts effects from 1 and the dialog's index from 0, so 5 is shown as 4. Values
  // below 1 are held at index 0.
  for (const Case& c : {Case{5, 4}, Case{1, 0}, Case{0, 0}, Case{-2, 0}}) {
    SCOPED_TRACE(c.effectType);
    slide->Property(u"EffectType", LongValue(c.effectType));
    // A value the dialog cannot give in these cases, so the check after the command fails if the
    // dialog was never shown.
    int32_t index = -1;
    Reply([&](core::CSlideSettingsDialog& d) {
      index = d.m_effectIndex;
      EXPECT_TRUE(d.m_showRunning);
      EXPECT_EQ(d.m_inputMode, 2);
      EXPECT_EQ(d.m_markerSize, 7);
      EXPECT_EQ(d.m_effectCount, 12);
      EXPECT_EQ(std::u16string(d.m_bitmapPath.Text()), u"Z:\\絵.bmp");
      EXPECT_EQ(d.m_slantAngle, 45);
      EXPECT_EQ(d.m_stopColors, (std::vector<int32_t>{0x111111, 0x333333, 0x666666, 0x999999}));
      EXPECT_EQ(d.m_stopPositions, (std::vector<int16_t>{0, 30, 60, 100}));
    });
    EXPECT_EQ(core::RunCommand(1785), IDOK);
    EXPECT_EQ(index, c.index);
  }
  EXPECT_EQ(shownIds.back(), core::kSlideSettingsDialogId);
}

TEST_F(SlideShowCommands, OnlyTheEffectPageOpenedWritesTheThreeEffectValuesAndNothingElse) {
  Running(true);
  transition = {&Colour(50, 0x555555)};
  ClearCalls();
  Reply([](core::CSlideSettingsDialog& d) {
    // The page's opened flag decides what is written, not whether a value differs from the one
    // read.
    d.m_effectPageOpened = true;
    d.m_effectIndex = 6;
    d.m_effectFrames = 24;
    d.m_effectTime = 1500;
    // Values of the unopened pages are not written.
    d.m_inputMode = 2;
    d.m_backgroundType = 2;
    // With two inner stops this list would replace the transition colours if the background page
    // counted as opened.
    d.m_stopColors = {1, 2, 3, 4};
    d.m_stopPositions = {0, 10, 20, 100};
  });
  EXPECT_EQ(core::RunCommand(1785), IDOK);
  // The show is running, yet no ApplyNow follows the effect values, unlike the background page's.
  EXPECT_EQ(ChangesOnSlide(), Upper({u"EffectType", u"EffectFramesCount", u"EffectCompleteTime"}));
  EXPECT_EQ(slide->Get(u"EffectType").ToLong(), 7);
  EXPECT_EQ(slide->Get(u"EffectFramesCount").ToLong(), 24);
  EXPECT_EQ(slide->Get(u"EffectCompleteTime").ToLong(), 1500);
  EXPECT_TRUE(gradation->puts.empty());
  EXPECT_TRUE(colours->CallsOf(u"Add").empty() && colours->CallsOf(u"Delete").empty());
}

TEST_F(SlideShowCommands, TheShowPageWritesTheInputAndMarker) {
  ClearCalls();
  Reply([](core::CSlideSettingsDialog& d) {
    d.m_showPageOpened = true;
    d.m_inputMode = 2;
    d.m_markerType = 3;
    d.m_markerSize = 4;
    d.m_markerColor = 0xFF;
    d.m_runAnimation = true;
  });
  EXPECT_EQ(core::RunCommand(1785), IDOK);
  // The order of the puts is checked as well. No show is running here, and the values are written
  // all the same.
  EXPECT_EQ(ChangesOnSlide(), Upper({u"InputMode", u"MarkerType", u"MarkerSize", u"MarkerColor",
                                     u"xbwRunAnimation"}));
  EXPECT_EQ(slide->Get(u"MarkerColor").ToLong(), 0xFF);
}

TEST_F(SlideShowCommands, TheBackgroundPageWritesTheValuesOfItsType) {
  struct Case {
    int32_t type;
    bool running;
    Names slideChanges;
    Names gradationPuts;
  };
  // ApplyNow closes the list just in the cases with a running show. Type 2 adds the plain colour,
  // 4 the picture and its arrangement, 3 the gradation's own six puts, and 1 nothing of its own.
  const Case cases[] = {
      {2, false, {u"BackgroundType", u"BackgroundColor", u"BaseColorWhite"}, {}},
      {4,
       true,
       {u"BackgroundType", u"BitmapArrangeType", u"BitmapPathName", u"BaseColorWhite", u"ApplyNow"},
       {}},
      {3,
       false,
       {u"BackgroundType", u"BaseColorWhite"},
       {u"GradationType", u"SlantAngle", u"CenterX", u"CenterY", u"CenterColor", u"BorderColor"}},
      {1, true, {u"BackgroundType", u"BaseColorWhite", u"ApplyNow"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Running(c.running);
    ClearCalls();
    Reply([&c](core::CSlideSettingsDialog& d) {
      // Every case fills in the values of all types, so a put that belongs to another type would
      // show up in the lists.
      d.m_backgroundPageOpened = true;
      d.m_backgroundType = c.type;
      d.m_backgroundColor = 0x123456;
      d.m_bitmapArrangeType = 2;
      d.m_bitmapPath = shared::CScriptString(u"Z:\\back.bmp");
      d.m_baseColorWhite = true;
      d.m_gradationType = 3;
      d.m_slantAngle = 30;
      d.m_centerX = 40;
      d.m_centerY = 60;
    });
    EXPECT_EQ(core::RunCommand(1785), IDOK);
    EXPECT_EQ(ChangesOnSlide(), Upper(c.slideChanges));
    EXPECT_EQ(gradation->puts, Upper(c.gradationPuts));
  }
  // Written by the cases of type 4 and type 2; the cases run after them left both values alone.
  EXPECT_EQ(coretest::TextOf(slide->Get(u"BitmapPathName")), u"Z:\\back.bmp");
  EXPECT_EQ(slide->Get(u"BackgroundColor").ToLong(), 0x123456);
}

TEST_F(SlideShowCommands, TwoStopsLeaveTheTransitionColoursAndMoreStopsReplaceThem) {
  transition = {&Colour(30, 0x333333), &Colour(60, 0x666666)};
  ClearCalls();
  Reply([](core::CSlideSettingsDialog& d) {
    d.m_backgroundPageOpened = true;
    d.m_backgroundType = 3;
    // Two stops are just the centre and the border, so the colours already at 30 and 60 are kept.
    d.m_stopColors = {0xAA, 0xBB};
    d.m_stopPositions = {0, 100};
  });
  EXPECT_EQ(core::RunCommand(1785), IDOK);
  EXPECT_EQ(TransitionColours(), (std::vector<int32_t>{30, 0x333333, 60, 0x666666}));
  EXPECT_TRUE(colours->CallsOf(u"Delete").empty() && colours->CallsOf(u"Add").empty());
  EXPECT_EQ(gradation->Get(u"CenterColor").ToLong(), 0xAA);
  EXPECT_EQ(gradation->Get(u"BorderColor").ToLong(), 0xBB);
  // Inner stops take the place of every transition colour, in order.
  Reply([](core::CSlideSettingsDialog& d) {
    d.m_backgroundPageOpened = true;
    d.m_backgroundType = 3;
    // The first and last stops go to CenterColor and BorderColor. The three between them become
    // the transition colours, and nothing of the old 30 and 60 remains.
    d.m_stopColors = {0xA0, 0x10, 0x20, 0x30, 0xB0};
    d.m_stopPositions = {0, 10, 20, 90, 100};
  });
  EXPECT_EQ(core::RunCommand(1785), IDOK);
  EXPECT_EQ(TransitionColours(), (std::vector<int32_t>{10, 0x10, 20, 0x20, 90, 0x30}));
  EXPECT_EQ(gradation->Get(u"CenterColor").ToLong(), 0xA0);
  EXPECT_EQ(gradation->Get(u"BorderColor").ToLong(), 0xB0);
}

TEST_F(SlideShowCommands, ACancelledSettingsDialogWritesNothingAndAnswersItsEndCode) {
  ClearCalls();
  // Set directly because Reply closes the dialog with IDOK.
  reply = [](CDialog&) -> INT_PTR { return IDCANCEL; };
  EXPECT_EQ(core::RunCommand(1785), shared::kCommandCancelled);
  EXPECT_TRUE(ChangesOnSlide().empty());
  EXPECT_TRUE(gradation->puts.empty());
}

}  // namespace
