// The catalog display: the page display view added and placed beside or
// above the document window it serves, its frame stripped, the catalog
// following the served window's page, another window taking the view over,
// the layout modes fixed, the arrangement taken down, and the commands that
// switch the display, swap stacked and beside and switch the views' states.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "ApplicationSettings.h"
#include "ApplicationViewMode.h"
#include "CatalogDisplayWindows.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "ProcessHandles.h"
#include "RecordingScriptObject.h"
#include "RunTimeCollections.h"
#include "WindowToggleSettings.h"
#include "win/Window.h"

namespace {

using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;
using frametest::AnswerObject;

// The defaulted comparison lets a test check all four numbers with one EXPECT_EQ. PlacementOf
// fills the members by position, so their order must stay left, top, width, height.
struct Placement {
  int32_t left, top, width, height;
  bool operator==(const Placement&) const = default;
};

// The frame styles the page display view's frame loses.
constexpr LONG kStrippedStyles = 0x10000 | 0x20000 | 0x40000 | static_cast<LONG>(0x80880000u);

// Puts fake script objects around one document and records what the code under test does to them.
// windowList is what the global "Windows" answers from; views, paneOf and layoutOf keep the fakes
// that MakeWindow built, so a test can still read a view after it was closed. Only the frame of
// the page display view is made of real windows, because its styles are read back with
// GetWindowLongW.
class CatalogDisplay : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The arrangement is kept outside the fixture, so it is reset here as well as in TearDown;
    // otherwise a test could start with the arrangement of an earlier one.
    core::ResetPageDisplayArrangement();
    // The placements the tests expect come from this client area: 4 is taken off each side, so
    // 1000 by 600 leaves 996 by 596 to share between the view and the served window.
    root.Property(u"ClientWidth", LongValue(1000));
    root.Property(u"ClientHeight", LongValue(600));
    document = &OpenDocument();
    // Keeps the first argument of each "EC" call in methods and answers 0, so a test can compare
    // the whole sequence of calls.
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      methods.push_back(SprToInteger(args.at(0)));
      static_cast<shared::ScriptValue*>(result)->SetShort(0);
    });
    document->On(u"GetEditMode", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetLong(1010);
    });
    for (const char16_t* setup : {u"InputSetup", u"MLineSetup", u"EditSetup"}) {
      FakeScriptObject& object = Object();
      coretest::GiveWindowToggleSettings(object);
      document->ObjectProperty(setup, &object);
    }
    coretest::GiveWindowToggleSettings(*document);
    documentWindows = &Object();
    document->ObjectProperty(u"Windows", documentWindows);
    // Notes the creation flag at the moment of the call, since it is down again by the time a test
    // could look. The new view joins windowList and the count before it is answered, so code that
    // walks "Windows" afterwards finds it.
    documentWindows->On(u"Add", [this](const auto&, SprValue* result) {
      addedWhileCreating = core::WindowCreationFlag();
      // viewHandle is read when "Add" is called, not when the handler is set, which is why
      // MakeFrame may run later in SetUp. Each view added gets this same handle and so the same
      // frame.
      FakeScriptObject& view = MakeWindow(viewHandle, true);
      views.push_back(&view);
      windowList.push_back(&view);
      Count();
      AnswerObject(result, &view);
    });
    // Must come after document is set, because MakeWindow makes it the window's "Parent", and
    // before the lines below, because this call is what fills servedPane.
    served = &MakeWindow(servedHandle, false);
    servedPane->Property(u"ViewPage", LongValue(3));
    servedPane->Property(u"ViewPlane", TextValue(u"AB"));
    servedPane->Property(u"InputPlane", TextValue(u"B"));
    servedPane->Property(u"SelectPlane", TextValue(u"AB"));
    windowList = {served};
    // Count() writes through this pointer, so it has to be set before the first count is taken.
    windows = &Global(u"Windows");
    Count();
    // Indexes count from 1 as in the script collections: argument 1 answers windowList[0]. An
    // index outside the list throws from at() instead of answering a wrong window.
    windows->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      AnswerObject(result, windowList.at(static_cast<size_t>(SprToInteger(args.at(0)) - 1)));
    });
    // The front of the list stays the served window, since views and further windows are appended
    // behind it.
    windows->On(u"Current", [this](const auto&, SprValue* result) {
      AnswerObject(result, windowList.front());
    });
    globalWindow = &Global(u"Window");
    globalLayout = &Object();
    globalLayout->Property(u"XItem", LongValue(3));
    globalWindow->ObjectProperty(u"LayoutSetup", globalLayout);
    globalWindow->Property(u"WindowState", LongValue(0));
    // The toolbars the display switch shows and hides.
    ToolboxElement(3511);
    // Each call answers a new hidden toolbar, so a visibility put on one is not seen when the same
    // toolbar is asked for again.
    toolBars->On(u"Item", [this](const auto&, SprValue* result) {
      FakeScriptObject& toolbar = Object();
      toolbar.Property(u"Visible", BooleanValue(false));
      AnswerObject(result, &toolbar);
    });
    // The paper collection of the macro engine knows the upright A4 paper.
    FakeScriptObject& engine = Global(u"MacroEngine");
    // An object is answered for this one program id; for other ids the result is left as it came
    // in.
    engine.On(u"CreateObject", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (coretest::TextOf(*args.at(0)) == u"BW.PaperInformations.1") papers.ToObjectValue(result);
    });
    // The paper is answered for the exact name only. Its width then comes from id 5 and its length
    // from id 6, both read from the members at call time, so a test can still change the size
    // after SetUp.
    papers.idHandlers[2] = [this](const RecordedCall& call, SprValue* result) {
      if (coretest::TextOf(call.args.at(0)) == u"A4 単票・縦方向") paper.ToObjectValue(result);
    };
    paper.idHandlers[5] = [this](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(paperWidth);
    };
    paper.idHandlers[6] = [this](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetDouble(paperLength);
    };
    MakeFrame();
    // Runs last, when the global objects of this fixture and their handlers are in place. TearDown
    // has the matching release.
    core::CacheRunTimeCollections();
  }
  // Several tests end while the catalog display is still on, so the view mode, the arrangement and
  // the catalog's window handle are put back here. The cached collections are released first, and
  // the base class goes last, the reverse of SetUp.
  void TearDown() override {
    core::ReleaseRunTimeCollections();
    core::SetApplicationViewMode(core::kNormalViewMode, false);
    core::ResetPageDisplayArrangement();
    core::SetCatalogWindowHandle(0);
    core::ReleaseProcessHandles();
    core::CommandLayerCleanup();
    // From the innermost window outwards: destroying the frame first would destroy its children
    // with it, and the later calls would get handles that no longer exist.
    for (HWND hwnd : {viewHandle, middle, frame}) DestroyWindow(hwnd);
    FrameTest::TearDown();
  }

  // The page display view's window in a frame two parents up, the frame
  // with every style it is to lose.
  void MakeFrame() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BwCatalogFrame";
    // A window class outlives the windows made from it. When several tests share a process, the
    // later registrations fail and the windows are made from the class already there.
    RegisterClassW(&wc);
    frame = CreateWindowExW(0, u"BwCatalogFrame", u"", static_cast<DWORD>(kStrippedStyles), 0, 0,
                            100, 100, nullptr, nullptr, nullptr, nullptr);
    middle = CreateWindowExW(0, u"BwCatalogFrame", u"", WS_CHILD, 0, 0, 100, 100, frame, nullptr,
                             nullptr, nullptr);
    viewHandle = CreateWindowExW(0, u"BwCatalogFrame", u"", WS_CHILD, 0, 0, 100, 100, middle,
                                 nullptr, nullptr, nullptr);
  }

  // A view window of the document with one pane.
  FakeScriptObject& MakeWindow(HWND handle, bool pageDisplayView) {
    // Builds the window with its pane, its panes collection and its layout, all with neutral
    // starting values. What is set here with Property is not recorded as a call, so CallsOf and
    // Puts show only what the code under test did.
    FakeScriptObject& window = Object();
    FakeScriptObject& panes = Object();
    FakeScriptObject& pane = Object();
    FakeScriptObject& layout = Object();
    layout.Property(u"Mode", LongValue(0));
    layout.Property(u"ActivePage", LongValue(0));
    window.ObjectProperty(u"LayoutSetup", &layout);
    window.ObjectProperty(u"Parent", document);
    window.Property(u"xbwPageDisplayView", BooleanValue(pageDisplayView));
    window.Property(u"xbwWindowHandle", LongValue(static_cast<int32_t>(BwHandleValue(handle))));
    for (const char16_t* name :
         {u"WindowState", u"Left", u"Top", u"Width", u"Height", u"xbwViewStyle", u"WindowMode"}) {
      window.Property(name, LongValue(0));
    }
    window.Property(u"Visible", BooleanValue(true));
    window.Property(u"xbwRunAnimation", BooleanValue(false));
    // "Panes" is answered as a method call, and both ways to a pane, "Item" with whatever index
    // and "Current", lead to the same single pane.
    window.On(u"Panes", [&panes](const auto&, SprValue* result) { AnswerObject(result, &panes); });
    window.On(u"ChangeVariationView", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetShort(0);
    });
    // A closed window leaves windowList and the count, but the fake itself and its entry in views
    // remain, so its "Close" call can be checked afterwards.
    window.On(u"Close", [this, &window](const auto&, SprValue*) {
      std::erase(windowList, &window);
      Count();
    });
    panes.On(u"Item", [&pane](const auto&, SprValue* result) { AnswerObject(result, &pane); });
    panes.On(u"Current", [&pane](const auto&, SprValue* result) { AnswerObject(result, &pane); });
    // The planes start empty, so the u"AB" and u"B" a test later finds on the view's pane must
    // have been put there.
    for (const char16_t* name : {u"ViewPlane", u"InputPlane", u"SelectPlane"}) {
      pane.Property(name, TextValue(u""));
    }
    pane.Property(u"ViewPage", LongValue(1));
    pane.Property(u"ZoomSpecial", LongValue(0));
    pane.On(u"Split", [](const auto&, SprValue*) {});
    FakeScriptObject& grid = Object();
    coretest::GiveWindowToggleSettings(grid);
    coretest::GiveWindowToggleSettings(pane);
    coretest::GiveWindowToggleSettings(window);
    pane.ObjectProperty(u"GridSetup", &grid);
    // Only the first window that is not a view sets servedPane; one made later is reached through
    // paneOf. viewPane, in contrast, moves on to the newest view.
    if (!pageDisplayView && !servedPane) servedPane = &pane;
    if (pageDisplayView) viewPane = &pane;
    paneOf[&window] = &pane;
    layoutOf[&window] = &layout;
    return window;
  }
  // To be called after each change of windowList, since "Count" is a stored number and does not
  // follow the list by itself.
  void Count() { windows->Property(u"Count", LongValue(static_cast<int32_t>(windowList.size()))); }

  static Placement PlacementOf(FakeScriptObject& window) {
    return {window.Get(u"Left").ToLong(), window.Get(u"Top").ToLong(),
            window.Get(u"Width").ToLong(), window.Get(u"Height").ToLong()};
  }

  // The values put on a member, in order.
  static std::vector<int32_t> Puts(FakeScriptObject& object, const char16_t* name) {
    // CallsOf returns reads as well as writes of a member, so the reads are filtered out. Values
    // stay in the list until the object's calls are cleared, which is why later checks in a test
    // expect the earlier puts too.
    std::vector<int32_t> values;
    for (const coretest::FakeCall* call : object.CallsOf(name)) {
      if (call->flags == kSprInvokePut) values.push_back(call->args.at(0).ToLong());
    }
    return values;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* documentWindows = nullptr;
  FakeScriptObject* windows = nullptr;
  FakeScriptObject* served = nullptr;
  FakeScriptObject* servedPane = nullptr;
  FakeScriptObject* viewPane = nullptr;
  FakeScriptObject* globalWindow = nullptr;
  FakeScriptObject* globalLayout = nullptr;
  std::vector<FakeScriptObject*> windowList;
  // In order of creation and never shortened, unlike windowList: after a rebuild views[0] is the
  // closed view and views[1] the new one.
  std::vector<FakeScriptObject*> views;
  std::map<FakeScriptObject*, FakeScriptObject*> paneOf;
  std::map<FakeScriptObject*, FakeScriptObject*> layoutOf;
  std::vector<int32_t> methods;
  RecordingScriptObject papers, paper;
  // Upright A4 in millimetres. The length is the divisor when the strip beside the window is
  // sized, which the test with a length of 0 relies on.
  double paperWidth = 210.0;
  double paperLength = 297.0;
  bool addedWhileCreating = false;
  HWND frame = nullptr;
  HWND middle = nullptr;
  HWND viewHandle = nullptr;
  HWND servedHandle = nullptr;
};

TEST_F(CatalogDisplay, BesideTheViewTakesAStripSizedByTheUprightA4Paper) {
  core::SetPageDisplayStacked(0);
  struct Case {
    int32_t clientHeight;
    Placement view, window;
  };
  // ((210 + 15) * 600 / 297) / 3 = 151; a client 100 high gives 25, raised
  // to 100.
  const Case cases[] = {{600, {1, 0, 151, 596}, {152, 0, 844, 596}},
                        {100, {1, 0, 100, 96}, {101, 0, 895, 96}}};
  // The window starts where the strip ends and fills the rest: 1 + 151 = 152 and 996 - 152 = 844,
  // or 1 + 100 = 101 and 996 - 101 = 895. Heights are the client height less 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientHeight);
    root.Property(u"ClientHeight", LongValue(c.clientHeight));
    // Called directly, this adds a further view each round and leaves the earlier one open, so
    // views.back() is the view of the current case and carries only that case's calls.
    core::CreatePageDisplayView(served);
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(PlacementOf(*views.back()), c.view);
    EXPECT_EQ(PlacementOf(*served), c.window);
    const auto variation = views.back()->CallsOf(u"ChangeVariationView");
    ASSERT_EQ(variation.size(), 1u);
    // The first argument follows the placement: 2 beside the window here, 1 in the stacked test.
    EXPECT_EQ(variation[0]->args.at(0).ToLong(), 2);
    EXPECT_EQ(variation[0]->args.at(1).ToLong(), 3);
    EXPECT_EQ(variation[0]->args.at(2).ToLong(), 99);
  }
}

TEST_F(CatalogDisplay, StackedTheViewTakesTheTopThird) {
  // With a client height of 600 the view gets 600 / 3 = 200. The window begins at 200 and keeps
  // 596 - 200 = 396, and both are 1000 - 4 = 996 wide.
  core::SetPageDisplayStacked(1);
  core::CreatePageDisplayView(served);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(PlacementOf(*views[0]), (Placement{0, 0, 996, 200}));
  EXPECT_EQ(PlacementOf(*served), (Placement{0, 200, 996, 396}));
  EXPECT_EQ(views[0]->CallsOf(u"ChangeVariationView").at(0)->args.at(0).ToLong(), 1);
  // No paper is asked for.
  EXPECT_TRUE(papers.calls.empty());
}

TEST_F(CatalogDisplay, TheNewViewShowsThePlanesLeavesTheInputAndLosesItsFrameStyles) {
  core::SetPageDisplayStacked(1);
  // Makes sure the frame has all of these styles beforehand; without this, the check after the
  // call could pass although nothing was removed.
  ASSERT_EQ(GetWindowLongW(frame, GWL_STYLE) & kStrippedStyles, kStrippedStyles);
  core::CreatePageDisplayView(served);
  EXPECT_EQ(GetWindowLongW(frame, GWL_STYLE) & kStrippedStyles, 0);
  EXPECT_EQ(methods, (std::vector<int32_t>{5005}));
  // The flag is up while "Add" runs and down once the view is finished. Both ends are checked,
  // since a flag left up would outlast the creation.
  EXPECT_TRUE(addedWhileCreating);
  EXPECT_FALSE(core::WindowCreationFlag());
  ASSERT_NE(viewPane, nullptr);
  EXPECT_EQ(coretest::TextOf(viewPane->Get(u"ViewPlane")), u"AB");
  EXPECT_EQ(coretest::TextOf(viewPane->Get(u"InputPlane")), u"B");
  EXPECT_EQ(coretest::TextOf(viewPane->Get(u"SelectPlane")), u"AB");
  // The served window is hidden and shown again.
  std::vector<bool> visible;
  for (const coretest::FakeCall* call : served->CallsOf(u"Visible")) {
    if (call->flags == kSprInvokePut) visible.push_back(call->args.at(0).ToBoolean());
  }
  EXPECT_EQ(visible, (std::vector<bool>{true, false, true}));
}

TEST_F(CatalogDisplay, APaperWithoutALengthIsAMissingPaperAndPlacesNothing) {
  // The paper is asked for only when the view goes beside the window, so a paper fault cannot be
  // provoked in the stacked placement.
  core::SetPageDisplayStacked(0);
  paperLength = 0.0;
  // The command's failure is reported once.
  EXPECT_EQ(core::RunCommand(3511), shared::kCommandCancelled);
  EXPECT_EQ(boxes.size(), 1u);
  // The view is added before the paper is measured, so it exists although the command is
  // cancelled. Neither window has had its "Left" put, and the arrangement does not count as on.
  ASSERT_EQ(views.size(), 1u);
  EXPECT_TRUE(views[0]->CallsOf(u"Left").empty());
  EXPECT_TRUE(served->CallsOf(u"Left").empty());
  EXPECT_FALSE(core::PageDisplayArrangementOn());
}

TEST_F(CatalogDisplay, TheCatalogDisplayBuildsTheArrangementAndTakesItDown) {
  core::SetPageDisplayStacked(1);
  EXPECT_EQ(core::RunCommand(3511), shared::kCommandDone);
  EXPECT_EQ(core::ApplicationViewMode(), core::kCatalogViewMode);
  EXPECT_TRUE(core::PageDisplayArrangementOn());
  EXPECT_EQ(core::CatalogWindowHandle(), static_cast<int32_t>(BwHandleValue(servedHandle)));
  ASSERT_EQ(views.size(), 1u);
  // The served window is readied for the catalog: unsplit twice, the whole
  // page, view style 2; the view itself is not.
  EXPECT_EQ(servedPane->CallsOf(u"Split").size(), 2u);
  EXPECT_EQ(Puts(*servedPane, u"ZoomSpecial"), (std::vector<int32_t>{4}));
  EXPECT_EQ(Puts(*served, u"xbwViewStyle"), (std::vector<int32_t>{2}));
  EXPECT_TRUE(viewPane->CallsOf(u"Split").empty());

  // Leaving closes the view and gives the served window view style 1. Since Puts keeps the whole
  // history, the check below expects {2, 1}: the 2 from entering and then the 1.
  EXPECT_EQ(core::RunCommand(3512), shared::kCommandDone);
  EXPECT_EQ(core::ApplicationViewMode(), core::kNormalViewMode);
  EXPECT_FALSE(core::PageDisplayArrangementOn());
  const auto closes = views[0]->CallsOf(u"Close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0]->args.at(0).ToLong(), 3);
  EXPECT_EQ(windowList, (std::vector<FakeScriptObject*>{served}));
  EXPECT_EQ(Puts(*served, u"xbwViewStyle"), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Puts(*globalWindow, u"WindowState"), (std::vector<int32_t>{1}));
}

TEST_F(CatalogDisplay, SwappingStackedAndBesideRebuildsWithTheOtherPlacement) {
  core::SetPageDisplayStacked(1);
  // Outside the catalog display nothing changes.
  EXPECT_EQ(core::RunCommand(3369), shared::kCommandDone);
  EXPECT_EQ(core::GetPageDisplayStacked(), 1);
  EXPECT_TRUE(views.empty());
  // Enters stacked, so the first view takes the top third. The swap then closes that view and adds
  // a second one, instead of moving the first, and its strip is 151 wide as in the test of the
  // beside placement.
  EXPECT_EQ(core::RunCommand(3511), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(3369), shared::kCommandDone);
  EXPECT_EQ(core::GetPageDisplayStacked(), 0);
  EXPECT_FALSE(core::WindowCreationFlag());
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0]->CallsOf(u"Close").size(), 1u);
  EXPECT_EQ(PlacementOf(*views[1]), (Placement{1, 0, 151, 596}));
  EXPECT_EQ(core::ApplicationViewMode(), core::kCatalogViewMode);
}

TEST_F(CatalogDisplay, TheCatalogFollowsTheServedWindowsPage) {
  core::SetPageDisplayStacked(1);
  EXPECT_EQ(core::RunCommand(3511), shared::kCommandDone);
  FakeScriptObject& catalog = *layoutOf.at(views.at(0));
  // The catalog shows page 3 already: nothing is put.
  catalog.Property(u"ActivePage", LongValue(3));
  // Drops the calls recorded while the arrangement was built, so the two checks after the sync see
  // only what the sync itself put.
  catalog.calls.clear();
  EXPECT_EQ(core::SyncPageDisplayView(served), 0);
  EXPECT_TRUE(Puts(catalog, u"Mode").empty());
  EXPECT_TRUE(Puts(catalog, u"ActivePage").empty());
  // A background page switches the catalog to background pages.
  servedPane->Property(u"ViewPage", LongValue(-3));
  EXPECT_EQ(core::SyncPageDisplayView(served), 0);
  EXPECT_EQ(Puts(catalog, u"Mode"), (std::vector<int32_t>{2}));
  EXPECT_EQ(Puts(catalog, u"ActivePage"), (std::vector<int32_t>{-3}));
  // The view itself becoming active changes nothing.
  catalog.calls.clear();
  // The served window still shows page -3 here, but given the view itself the sync returns without
  // even reading the view's layout.
  EXPECT_EQ(core::SyncPageDisplayView(views[0]), 0);
  EXPECT_TRUE(catalog.calls.empty());
  EXPECT_EQ(views.size(), 1u);
}

TEST_F(CatalogDisplay, ActivatingTheServedWindowInTheCatalogDisplayMovesTheCatalog) {
  core::SetPageDisplayStacked(1);
  EXPECT_EQ(core::RunCommand(3511), shared::kCommandDone);
  FakeScriptObject& catalog = *layoutOf.at(views.at(0));
  servedPane->Property(u"ViewPage", LongValue(6));
  // Goes through the window's event instead of calling SyncPageDisplayView, so the connection
  // between the two is tested as well. Page 6 is positive and gives mode 1, where the background
  // page -3 gave mode 2.
  Dispatch(served, u"Activate", 0, &EventArguments({}));
  EXPECT_EQ(Puts(catalog, u"Mode"), (std::vector<int32_t>{1}));
  EXPECT_EQ(Puts(catalog, u"ActivePage"), (std::vector<int32_t>{6}));
  // Outside the catalog display the activation leaves the catalog alone.
  EXPECT_EQ(core::RunCommand(3512), shared::kCommandDone);
  catalog.calls.clear();
  servedPane->Property(u"ViewPage", LongValue(7));
  Dispatch(served, u"Activate", 0, &EventArguments({}));
  EXPECT_TRUE(catalog.calls.empty());
}

TEST_F(CatalogDisplay, AnotherDocumentWindowTakesThePageDisplayViewOver) {
  core::SetPageDisplayStacked(1);
  EXPECT_EQ(core::RunCommand(3511), shared::kCommandDone);
  FakeScriptObject& other = MakeWindow(nullptr, false);
  // A number of its own tells this window apart from the served one, so the check of
  // CatalogWindowHandle shows which of them the catalog now belongs to.
  other.Property(u"xbwWindowHandle", LongValue(4242));
  windowList.push_back(&other);
  Count();
  // A document window other than the served one does not just move the catalog: the old view is
  // closed, a new one is added, and the window is readied and placed as the served window was.
  EXPECT_EQ(core::SyncPageDisplayView(&other), 0);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0]->CallsOf(u"Close").size(), 1u);
  EXPECT_EQ(core::CatalogWindowHandle(), 4242);
  EXPECT_TRUE(core::PageDisplayArrangementOn());
  EXPECT_EQ(Puts(*paneOf.at(&other), u"ZoomSpecial"), (std::vector<int32_t>{4}));
  EXPECT_EQ(PlacementOf(other), (Placement{0, 200, 996, 396}));
}

TEST_F(CatalogDisplay, WhileTheArrangementIsOffActivationChangesNothing) {
  EXPECT_EQ(core::SyncPageDisplayView(served), 0);
  EXPECT_TRUE(views.empty());
  EXPECT_TRUE(methods.empty());
}

TEST_F(CatalogDisplay, AWindowWithoutALayoutModeGetsOneForItsPage) {
  struct Case {
    int32_t mode, page;
    std::vector<int32_t> put;
  };
  // Only mode 0 is replaced: page -3 gives 2 and page 4 gives 1. A mode already set stays even
  // where it does not suit the page, as with mode 1 on page -3 or mode 2 on page 5.
  const Case cases[] = {{0, -3, {2}}, {0, 4, {1}}, {1, -3, {}}, {2, 5, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.page);
    FakeScriptObject& layout = *layoutOf.at(served);
    layout.Property(u"Mode", LongValue(c.mode));
    // The layout is the same object in each round, so the puts of the round before have to go
    // first.
    layout.calls.clear();
    servedPane->Property(u"ViewPage", LongValue(c.page));
    core::FixLayoutMode(served);
    EXPECT_EQ(Puts(layout, u"Mode"), c.put);
  }
}

TEST_F(CatalogDisplay, EnteringTheLayoutDisplayGivesEachWindowALayoutModeAndLeavingItTakesThemOff) {
  // The refresh runs while the switch stands in the editing view: a window
  // without a layout mode gets one for its page.
  servedPane->Property(u"ViewPage", LongValue(-2));
  EXPECT_EQ(core::RunCommand(3368), shared::kCommandDone);
  EXPECT_EQ(Puts(*layoutOf.at(served), u"Mode"), (std::vector<int32_t>{2}));
  // Leaving runs while the display is still the layout display.
  EXPECT_EQ(core::RunCommand(3512), shared::kCommandDone);
  EXPECT_EQ(Puts(*layoutOf.at(served), u"Mode"), (std::vector<int32_t>{2, 0}));
}

TEST_F(CatalogDisplay, TheViewsSwitchBetweenTheirTwoStatesOutsideTheEditingView) {
  core::SetPageDisplayStacked(1);
  // In the editing view the command reports success all the same, so only the absence of an
  // "XItem" put shows that it did nothing.
  EXPECT_EQ(core::RunCommand(3350), shared::kCommandDone);
  EXPECT_TRUE(Puts(*globalLayout, u"XItem").empty());
  EXPECT_EQ(core::RunCommand(3511), shared::kCommandDone);
  FakeScriptObject& view = *views.at(0);
  // Starting from window state 1, the first run puts the view to 0 and "XItem" to 8; the second
  // brings the state back to 1 and puts "XItem" to 2.
  view.Property(u"WindowState", LongValue(1));
  EXPECT_EQ(core::RunCommand(3350), shared::kCommandDone);
  EXPECT_EQ(view.Get(u"WindowState").ToLong(), 0);
  EXPECT_EQ(Puts(*globalLayout, u"XItem"), (std::vector<int32_t>{8}));
  EXPECT_EQ(core::RunCommand(3350), shared::kCommandDone);
  EXPECT_EQ(view.Get(u"WindowState").ToLong(), 1);
  EXPECT_EQ(Puts(*globalLayout, u"XItem"), (std::vector<int32_t>{8, 2}));
}

}  // namespace
