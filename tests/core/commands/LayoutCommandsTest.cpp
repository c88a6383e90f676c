// The layout view commands: the layout modes with the toggled mode 3, the
// pages across, the last page shown, the paper border, the layout display,
// the layout toolbar hidden when no layout window remains, and the layout
// print refused with divided printing.
#include <gtest/gtest.h>

#include <vector>

#include "ApplicationViewMode.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "LayoutCommands.h"
#include "RunTimeCollections.h"
#include "WindowToggleSettings.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerObject;

// Runs each command through core::RunCommand against fakes of the run time: a Window whose
// LayoutSetup is the object layout, a Windows collection and toolbars made on demand. A test seeds
// properties, runs the command, then reads back what was put on the fakes or the state core keeps.
// The last layout mode, the layout view state and the application view mode live in core, not
// here, so both SetUp and TearDown put them back.
class LayoutCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    // The base comes first, because Global, Object and toolBars used below belong to it.
    FrameTest::SetUp();
    core::ResetLastLayoutMode();
    core::SetLayoutViewState(false);
    const core::MessageRecord records[] = {
        {0x02031222, 4, u"Error", u"divided", 0x1222, 1, u"", 0},
    };
    // The only message known to these tests. Its text is what the refused layout print is
    // recognised by.
    core::InstallMessageRecords(records);
    window = &Global(u"Window");
    layout = &Object();
    layout->Property(u"Mode", LongValue(0));
    layout->Property(u"XItem", LongValue(3));
    layout->Property(u"ViewLastPage", LongValue(5));
    layout->Property(u"DisplayPaperBorder", BooleanValue(false));
    window->ObjectProperty(u"LayoutSetup", layout);
    MakeWindowParts();
    windows = &Global(u"Windows");
    Windows({});
    ToolboxElement(3431);
    // The reference into the map stores a new toolbar under its name, so toolbars ends up holding
    // just the names a command asked for. Each starts visible, which makes a later hide show as a
    // change.
    toolBars->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      FakeScriptObject*& toolbar = toolbars[coretest::TextOf(*args.at(0))];
      if (!toolbar) {
        toolbar = &Object();
        toolbar->Property(u"Visible", BooleanValue(true));
      }
      AnswerObject(result, toolbar);
    });
    // Runs once the fakes above are in place. ReleaseRunTimeCollections in TearDown is its
    // counterpart.
    core::CacheRunTimeCollections();
  }
  void TearDown() override {
    core::ReleaseRunTimeCollections();
    core::ResetLastLayoutMode();
    core::SetLayoutViewState(false);
    core::SetApplicationViewMode(core::kNormalViewMode, false);
    // A responder set by a test may refer to that test's local variables, so it must not outlive
    // the test.
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The run time's windows, one per window mode given.
  void Windows(std::vector<int32_t> modes) {
    windowList.clear();
    for (int32_t mode : modes) {
      FakeScriptObject& w = Object();
      w.Property(u"WindowMode", LongValue(mode));
      w.Property(u"xbwPageDisplayView", BooleanValue(false));
      windowList.push_back(&w);
    }
    // Count is a plain value, not computed on reading, so it has to be set again whenever the list
    // is rebuilt.
    windows->Property(u"Count", LongValue(static_cast<int32_t>(windowList.size())));
    windows->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      // Item counts from 1: after Windows({2, 1}), Item(1) is the window of mode 2. An index
      // outside the list throws from at() instead of answering Nothing.
      AnswerObject(result, windowList.at(static_cast<size_t>(SprToInteger(args.at(0)) - 1)));
    });
  }
  // What the refresh of the window's toggle checks reads: the window's
  // document, its current pane and their setups, every switch off.
  void MakeWindowParts() {
    FakeScriptObject& document = Object();
    FakeScriptObject& panes = Object();
    FakeScriptObject& pane = Object();
    // Collects the objects that receive the toggle settings. A part left out would lack the
    // switches that the refresh reads.
    std::vector<FakeScriptObject*> parts = {window, &document, &pane};
    for (const char16_t* setup : {u"InputSetup", u"MLineSetup", u"EditSetup"}) {
      FakeScriptObject& object = Object();
      document.ObjectProperty(setup, &object);
      parts.push_back(&object);
    }
    FakeScriptObject& grid = Object();
    pane.ObjectProperty(u"GridSetup", &grid);
    parts.push_back(&grid);
    for (FakeScriptObject* part : parts) coretest::GiveWindowToggleSettings(*part);
    window->ObjectProperty(u"Parent", &document);
    // The captures bind to the fake objects themselves, not to the local names, so the handlers
    // still work after this function returns.
    window->On(u"Panes", [&panes](const auto&, SprValue* result) { AnswerObject(result, &panes); });
    panes.On(u"Current", [&pane](const auto&, SprValue* result) { AnswerObject(result, &pane); });
    document.On(u"GetEditMode", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetLong(1010);
    });
  }
  int32_t Read(const char16_t* name) { return layout->Get(name).ToLong(); }
  // The values put on the layout set-up's "Mode", in order.
  std::vector<int32_t> ModesPut() {
    std::vector<int32_t> modes;
    for (const coretest::FakeCall* call : layout->CallsOf(u"Mode")) {
      // The calls also hold reads of Mode. The flag keeps the puts alone.
      if (call->flags == kSprInvokePut) modes.push_back(call->args.at(0).ToLong());
    }
    return modes;
  }

  FakeScriptObject* window = nullptr;
  FakeScriptObject* layout = nullptr;
  FakeScriptObject* windows = nullptr;
  // In the order of Item: windowList[0] is Item(1).
  std::vector<FakeScriptObject*> windowList;
  std::map<std::u16string, FakeScriptObject*> toolbars;
};

TEST_F(LayoutCommands, TheToggledModeGoesBackToTheLastOtherMode) {
  struct Case {
    int32_t from;
    std::vector<int32_t> put;
  };
  // From layout off the last mode is 0, which is not 1: back to 2.
  const Case cases[] = {{2, {3, 2}}, {0, {3, 2}}, {1, {3, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // Otherwise the mode remembered in one case could decide where the next one returns to.
    core::ResetLastLayoutMode();
    layout->Property(u"Mode", LongValue(c.from));
    // ModesPut reads the recorded calls, so those of the case before must go.
    layout->calls.clear();
    // The first run enters mode 3 and the second leaves it. Starting from 1, the puts are 3, then
    // the remembered 1.
    EXPECT_EQ(core::RunCommand(3431), shared::kCommandDone);
    EXPECT_EQ(core::RunCommand(3431), shared::kCommandDone);
    EXPECT_EQ(ModesPut(), c.put);
    EXPECT_TRUE(core::LayoutViewState());
  }
  // The plain modes are remembered.
  EXPECT_EQ(core::RunCommand(2696), shared::kCommandDone);
  EXPECT_EQ(core::LastLayoutMode(), 1);
  EXPECT_EQ(core::RunCommand(2697), shared::kCommandDone);
  EXPECT_EQ(core::LastLayoutMode(), 2);
  EXPECT_EQ(Read(u"Mode"), 2);
}

TEST_F(LayoutCommands, PagesAcrossAndTheLastPageStayInTheirRanges) {
  struct Case {
    uint32_t command;
    const char16_t* member;
    int32_t before, after;
  };
  // Commands 2020 and 2019 step XItem up and down within 1 to 8, and 3338 and 3339 do the same for
  // ViewLastPage. The step up stops at 98, while a value already at 99 can still step down to 98.
  const Case cases[] = {
      {2020, u"XItem", 8, 8},          {2020, u"XItem", 3, 4},
      {2019, u"XItem", 1, 1},          {2019, u"XItem", 3, 2},
      {3338, u"ViewLastPage", 98, 98}, {3338, u"ViewLastPage", 1, 2},
      {3339, u"ViewLastPage", 1, 1},   {3339, u"ViewLastPage", 2, 1},
      {3339, u"ViewLastPage", 99, 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " at " << c.before);
    layout->Property(c.member, LongValue(c.before));
    layout->puts.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Read(c.member), c.after);
    // At a limit the command must put nothing at all. Writing the same value again would fail
    // here, though the value read back would be right.
    EXPECT_EQ(layout->puts.empty(), c.before == c.after);
  }
}

TEST_F(LayoutCommands, LayoutOffHidesTheToolbarOnlyWhenNoLayoutWindowRemains) {
  // One window is still in mode 1, and that is enough to keep the toolbar. With modes 2 and 3
  // below, none is left and the toolbar is hidden.
  Windows({2, 1});
  EXPECT_EQ(core::RunCommand(2016), shared::kCommandDone);
  EXPECT_EQ(Read(u"Mode"), 0);
  EXPECT_FALSE(core::LayoutViewState());
  // Passes if the toolbar was never asked for or is still visible. The count comes first because
  // indexing the map with an absent name would add a null pointer and then follow it.
  EXPECT_FALSE(toolbars.count(u"レイアウト表示") &&
               !toolbars[u"レイアウト表示"]->Get(u"Visible").ToBoolean());
  Windows({2, 3});
  EXPECT_EQ(core::RunCommand(2016), shared::kCommandDone);
  // Must stop the test on failure, as the next line would follow a null pointer.
  ASSERT_TRUE(toolbars.count(u"レイアウト表示"));
  EXPECT_FALSE(toolbars[u"レイアウト表示"]->Get(u"Visible").ToBoolean());
}

TEST_F(LayoutCommands, TheLayoutDisplayIsLeftWhenTheLayoutIsSwitchedOff) {
  EXPECT_EQ(core::RunCommand(157), shared::kCommandDone);
  EXPECT_EQ(core::ApplicationViewMode(), core::kLayoutViewMode);
  // SetUp leaves Mode at 0, so a nonzero start is needed for the final 0 to prove that the command
  // wrote it.
  layout->Property(u"Mode", LongValue(1));
  EXPECT_EQ(core::RunCommand(2016), shared::kCommandDone);
  EXPECT_EQ(core::ApplicationViewMode(), core::kNormalViewMode);
  EXPECT_EQ(Read(u"Mode"), 0);
}

TEST_F(LayoutCommands, ThePaperBorderIsInverted) {
  EXPECT_EQ(core::RunCommand(2023), shared::kCommandDone);
  EXPECT_TRUE(layout->Get(u"DisplayPaperBorder").ToBoolean());
  EXPECT_EQ(core::RunCommand(2023), shared::kCommandDone);
  EXPECT_FALSE(layout->Get(u"DisplayPaperBorder").ToBoolean());
}

TEST_F(LayoutCommands, LayoutPrintingIsRefusedWithDividedPrinting) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& pageSetup = Object();
  document.ObjectProperty(u"PageSetup", &pageSetup);
  // Builds a record with one member, IsDevide, set to true, and gives it to the page setup as
  // TextDrawingStyle. This is the state that makes the command refuse.
  shared::OwnedScriptValue style;
  style.InitRecord();
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(u"IsDevide");
  const shared::ScriptArg* keys[] = {&key};
  shared::SetRecordMember(&style, shared::ScriptArg::InitBool(true), 1, keys);
  shared::ScriptValue held;
  held.Copy(style);
  pageSetup.Property(u"TextDrawingStyle", held);
  int dialogs = 0;
  BwSetDialogResponder([&dialogs](CDialog&) -> INT_PTR {
    ++dialogs;
    return IDCANCEL;
  });
  EXPECT_EQ(core::RunCommand(2017), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"divided"});
  // The refusal has to come before any dialog opens, not after the user answers one.
  EXPECT_EQ(dialogs, 0);
}

// In the catalog display the page windows are shown again after a layout
// mode change; leaving the toggled mode 3 also gives them the planes of the
// window that showed the layout (the windows walked in order: the planes
// come from a window before them).
TEST_F(LayoutCommands, InTheCatalogDisplayThePageWindowsTakeThePlanesOfTheLayoutWindow) {
  core::SetApplicationViewMode(core::kCatalogViewMode, false);
  const char16_t* const planeMembers[] = {u"InputPlane", u"SelectPlane", u"ViewPlane",
                                          u"ViewBackPages"};
  // A different text for each member, so planes copied to the wrong member are noticed.
  const char16_t* const shown[] = {u"B", u"BC", u"ABC", u"12"};
  struct Case {
    int32_t modeBefore;
    bool planesCopied;
  };
  for (const Case& c : {Case{3, true}, Case{2, false}}) {
    SCOPED_TRACE(c.modeBefore);
    // Fresh windows for each case, so puts from the first case cannot reach the checks of the
    // second. The layout window precedes the page window, as the copy needs.
    Windows({1, 2});
    // Turns the second window into a hidden page window. Windows leaves this property false on
    // every window it makes.
    windowList[1]->Property(u"xbwPageDisplayView", BooleanValue(true));
    windowList[1]->Property(u"Visible", BooleanValue(false));
    // The catalog display's layout set-up is the page window's.
    windowList[1]->ObjectProperty(u"LayoutSetup", layout);
    std::vector<FakeScriptObject*> paneOf;
    for (FakeScriptObject* w : windowList) {
      FakeScriptObject& panes = Object();
      FakeScriptObject& pane = Object();
      w->On(u"Panes", [&panes](const auto&, SprValue* result) { AnswerObject(result, &panes); });
      panes.On(u"Current", [&pane](const auto&, SprValue* result) { AnswerObject(result, &pane); });
      paneOf.push_back(&pane);
    }
    for (size_t i = 0; i < 4; ++i) {
      paneOf[0]->Property(planeMembers[i], coretest::TextValue(shown[i]));
      paneOf[1]->Property(planeMembers[i], coretest::TextValue(u"A"));
    }
    layout->Property(u"Mode", LongValue(c.modeBefore));
    // From mode 3 the toggle 3431 leaves that mode, and from mode 2 the plain command 2696 changes
    // it. Both show the page window again, but only the first copies planes.
    EXPECT_EQ(core::RunCommand(c.modeBefore == 3 ? 3431 : 2696), shared::kCommandDone);
    EXPECT_TRUE(windowList[1]->Get(u"Visible").ToBoolean());
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      if (c.planesCopied) {
        const shared::ScriptValue& put = paneOf[1]->Get(planeMembers[i]);
        ASSERT_EQ(put.Type(), shared::ScriptType::String);
        EXPECT_EQ(coretest::TextOf(put), shown[i]);
      } else {
        EXPECT_TRUE(paneOf[1]->puts.empty());
      }
    }
    EXPECT_TRUE(paneOf[0]->puts.empty());
  }
}

TEST_F(LayoutCommands, WithoutALayoutSetUpNothingChanges) {
  // The layout object still exists but can no longer be reached from the window, so the empty call
  // list below shows that no command got to it another way.
  window->ObjectProperty(u"LayoutSetup", nullptr);
  for (uint32_t command : {2016u, 2696u, 2697u, 3431u, 2019u, 2020u, 2023u, 3338u, 3339u, 1977u,
                           1995u, 2018u, 2695u, 2718u, 2723u}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
  }
  EXPECT_TRUE(layout->calls.empty());
  // Commands 2696 and 2697 ran in the loop, yet without a layout set-up they must not be
  // remembered as the last mode.
  EXPECT_EQ(core::LastLayoutMode(), 0);
}

}  // namespace
