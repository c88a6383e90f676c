// The view commands: the zoom and pan mouse modes, the page navigation
// with the document's page jump mode held at 0 while the page is put, the
// page shown in the layout and catalog displays, the page chosen in
// dialog 257 and the page switching settings of dialog 238 (both answered
// for the user), the key scrolls, and the reports when the component
// fails or no document is open.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ApplicationViewMode.h"
#include "CommandLayer.h"
#include "D11ComApp.h"
#include "FrameTestSupport.h"
#include "GoToPageDialog.h"
#include "LayoutCommands.h"
#include "PageSwitchDialog.h"
#include "RunTimeCollections.h"
#include "ViewCommands.h"
#include "WindowToggleSettings.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;
using frametest::AnswerLong;
using frametest::AnswerObject;

constexpr uint32_t kFailingCode = 0x02020BC2;
// Differs from 0 so that a put made while the jump mode is off can be told from one made before
// the change or after the restore.
constexpr int32_t kJumpModeBefore = 1;

// Stores the code as the pending error, with empty texts, and throws it, so a caller needs no
// return after it. The text the user sees comes from the message record installed under the same
// code.
[[noreturn]] void RaiseComponentError(uint32_t code) {
  SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(code), u"", 0, 0);
  SprThrowPendingError();
}

// A put of a page as the fakes see it: the page and the document's page
// jump mode at that moment.
struct PagePut {
  int32_t page;
  int32_t jumpMode;
  // Lets a test compare whole lists, so the pages, the jump modes, the order and the number of
  // puts are checked at once.
  bool operator==(const PagePut&) const = default;
};

// Fakes an open document with one window, pane and layout. Page puts go into lists together with
// the jump mode read at that moment, and dialogs are answered through reply. A test sets the
// scene, runs commands by number and then compares the lists.
class ViewCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The last layout mode is kept outside the fixture; resetting it here as well as in TearDown
    // stops a mode left by another test from steering this one.
    core::ResetLastLayoutMode();
    const core::MessageRecord records[] = {
        {kFailingCode, 4, u"Error", u"component failed", 0xBC2, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    MakeStatusBar({u"InputMode"});
    document = &OpenDocument();
    document->Property(u"PageJumpMode", LongValue(kJumpModeBefore));
    // Argument 0 asks for the normal pages, another value for the background pages. The answers
    // are members so that each case can set them before its command.
    document->On(u"LastFigurePageNumber",
                 [this](const std::vector<const SprValue*>& args, SprValue* result) {
                   AnswerLong(result, SprToInteger(args.at(0)) == 0 ? lastNormal : lastBackground);
                 });
    // The lambda holds this and looks up editSetup when it is called, so it may be registered
    // before editSetup is assigned; no command may run in between.
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      sent.push_back({SprToInteger(args.at(0)), editSetup->Get(u"ZoomMode").ToLong()});
      AnswerLong(result, 1);
    });
    editSetup = &Object();
    editSetup->Property(u"ZoomMode", LongValue(0));
    document->ObjectProperty(u"EditSetup", editSetup);
    slideSetup = &Object();
    slideSetup->Property(u"IsSlideMode", BooleanValue(false));
    document->ObjectProperty(u"SlideSetup", slideSetup);
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    // One member serves as get and put: without arguments it answers shownPage, otherwise the last
    // argument is the new page. The failure is raised before anything is stored, so a failed put
    // leaves shownPage and viewPagePuts as they were.
    pane->On(u"ViewPage", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (args.empty()) return AnswerLong(result, shownPage);
      if (failPagePut) RaiseComponentError(kFailingCode);
      shownPage = SprToInteger(args.back());
      viewPagePuts.push_back({shownPage, JumpMode()});
    });
    pane->Property(u"EditPageMode", LongValue(1));
    pane->Property(u"SelectPlane", TextValue(u"AB"));
    pane->Property(u"BackPageOverlap", BooleanValue(false));
    pane->Property(u"BackPageOverlapPage", LongValue(4));
    pane->On(u"KeyScroll", [](const auto&, SprValue*) {});
    layout = MakeLayout();
    window->ObjectProperty(u"LayoutSetup", layout);
    MakeWindowSettings();
    // Notes the template id before the dialog is answered. With no reply set the answer is
    // IDCANCEL, so a dialog that a test did not expect ends as a cancel.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  // The responder goes first because its lambda points at this fixture. The view mode, the cached
  // collections and the layout state live outside the fixture, so they are put back before the
  // base class tears down.
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::SetApplicationViewMode(core::kNormalViewMode, false);
    core::ReleaseRunTimeCollections();
    core::ResetLastLayoutMode();
    core::SetLayoutViewState(false);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // A layout set-up whose active page puts are kept with the jump mode.
  FakeScriptObject* MakeLayout() {
    // Layouts made here share the one activePagePuts list, so a test with two of them must look at
    // each object's own puts to see which was used. A read answers 1 whatever was put before,
    // which keeps the layout's page apart from the pane's.
    FakeScriptObject& made = Object();
    made.Property(u"Mode", LongValue(1));
    made.On(u"ActivePage", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (args.empty()) return AnswerLong(result, 1);
      activePagePuts.push_back({SprToInteger(args.back()), JumpMode()});
    });
    return &made;
  }
  // What the refresh of the window's toggle checks after a layout change
  // reads: the window's document, its pane and their setups.
  void MakeWindowSettings() {
    window->ObjectProperty(u"Parent", document);
    std::vector<FakeScriptObject*> parts = {window, document, pane, editSetup};
    for (const char16_t* setup : {u"InputSetup", u"MLineSetup"}) {
      FakeScriptObject& object = Object();
      document->ObjectProperty(setup, &object);
      parts.push_back(&object);
    }
    FakeScriptObject& grid = Object();
    pane->ObjectProperty(u"GridSetup", &grid);
    parts.push_back(&grid);
    for (FakeScriptObject* part : parts) coretest::GiveWindowToggleSettings(*part);
  }
  int32_t JumpMode() { return document->Get(u"PageJumpMode").ToLong(); }
  // The pane shows page (component numbering) of the kind 1 or 2.
  void Show(int32_t page, int32_t kind) {
    shownPage = page;
    pane->Property(u"EditPageMode", LongValue(kind));
  }
  // Wraps fill in an answer that ends with IDOK. The cast by reference throws std::bad_cast when
  // another kind of dialog comes up. The answer stays in force until reply is replaced, so locals
  // that fill captures by reference must outlive the commands run with it.
  template <typename Dialog, typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      fill(dynamic_cast<Dialog&>(dialog));
      return IDOK;
    };
  }
  // Empties the records but leaves the property values and shownPage as they are. The own puts of
  // a second layout, as in the catalog test, are not touched.
  void ClearPuts() {
    viewPagePuts.clear();
    activePagePuts.clear();
    pane->puts.clear();
    layout->puts.clear();
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* editSetup = nullptr;
  FakeScriptObject* slideSetup = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  FakeScriptObject* layout = nullptr;
  int32_t shownPage = 1;
  // -9 lies outside the pages used by the navigation cases, -7 to 0 and 1 to 99, and so serves as
  // the answer when no page of that kind holds figures.
  int32_t lastNormal = -9;
  int32_t lastBackground = -9;
  bool failPagePut = false;
  // The component methods sent, each with the zoom mode it found.
  std::vector<std::pair<int32_t, int32_t>> sent;
  std::vector<PagePut> viewPagePuts;
  std::vector<PagePut> activePagePuts;
  std::function<INT_PTR(CDialog&)> reply;
  std::vector<UINT> shownIds;
};

// Commands 31, 32, 33 and 34 go to the first, last, previous and next page of the kind shown.
// Normal pages run from 1 to 99 and background pages from -7 to 0; a step past either end puts
// nothing instead of crossing into the other kind.
TEST_F(ViewCommands, NavigationPutsThePageWithThePageJumpModeOffAndRestoresIt) {
  struct Case {
    uint32_t command;
    int32_t shown, kind, lastNormal, lastBackground;
    std::optional<int32_t> target;  // none: nothing is put
  };
  // For example, command 33 on background page 0 must put -1, while command 34 on page 0 has no
  // next background page, so no put is expected although 1 is a page of the other kind.
  const Case cases[] = {
      {31, 5, 1, -9, -9, 1},
      {31, -3, 2, -9, -9, -7},
      // The last page holding figures of the kind edited; the first page
      // when none holds figures.
      {32, 5, 1, 12, -2, 12},
      {32, -5, 2, 12, -2, -2},
      {32, 5, 1, -9, -2, 1},
      {32, -3, 2, 12, -9, -7},
      {33, 5, 1, -9, -9, 4},
      {33, 0, 2, -9, -9, -1},
      {33, 1, 1, -9, -9, std::nullopt},
      {33, -7, 2, -9, -9, std::nullopt},
      {34, 5, 1, -9, -9, 6},
      {34, -7, 2, -9, -9, -6},
      {34, 99, 1, -9, -9, std::nullopt},
      {34, 0, 2, -9, -9, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " on " << c.shown);
    ClearPuts();
    Show(c.shown, c.kind);
    lastNormal = c.lastNormal;
    lastBackground = c.lastBackground;
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    if (c.target) {
      EXPECT_EQ(viewPagePuts, (std::vector<PagePut>{{*c.target, 0}}));
    } else {
      EXPECT_TRUE(viewPagePuts.empty());
    }
    // Checked for the cases without a put too, since leaving early must also end with the jump
    // mode at 1.
    EXPECT_EQ(JumpMode(), kJumpModeBefore);
    EXPECT_TRUE(activePagePuts.empty());
  }
  EXPECT_TRUE(boxes.empty());
}

// From page 5 the four commands aim at 1, 1, 4 and 6, the second because lastNormal is -9. So each
// one reaches the failing put, and as that stores nothing, the next command starts from 5 again.
TEST_F(ViewCommands, AFailedPagePutRestoresTheJumpModeAndIsReportedOnce) {
  Show(5, 1);
  failPagePut = true;
  for (uint32_t command : {31u, 32u, 33u, 34u}) {
    SCOPED_TRACE(command);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"component failed"});
    EXPECT_EQ(JumpMode(), kJumpModeBefore);
  }
}

TEST_F(ViewCommands, InTheLayoutDisplayNavigationMovesTheActivePageUnlessSlidesRun) {
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  Show(5, 1);
  EXPECT_EQ(core::RunCommand(34), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(31), shared::kCommandDone);
  // The 6 is the pane's page 5 plus one. The layout answers 1 when read, so counting from its page
  // would have given 2.
  EXPECT_EQ(activePagePuts, (std::vector<PagePut>{{6, 0}, {1, 0}}));
  EXPECT_TRUE(viewPagePuts.empty());
  EXPECT_EQ(JumpMode(), kJumpModeBefore);
  // In slide mode the pane's page moves.
  ClearPuts();
  slideSetup->Property(u"IsSlideMode", BooleanValue(true));
  // The earlier puts went to the layout and did not change shownPage, so the pane still shows 5
  // and the previous page is 4.
  EXPECT_EQ(core::RunCommand(33), shared::kCommandDone);
  EXPECT_EQ(viewPagePuts, (std::vector<PagePut>{{4, 0}}));
  EXPECT_TRUE(activePagePuts.empty());
  // Without a layout set-up nothing is put, and nothing fails.
  slideSetup->Property(u"IsSlideMode", BooleanValue(false));
  window->ObjectProperty(u"LayoutSetup", nullptr);
  ClearPuts();
  EXPECT_EQ(core::RunCommand(34), shared::kCommandDone);
  EXPECT_TRUE(viewPagePuts.empty());
  EXPECT_TRUE(activePagePuts.empty());
  EXPECT_TRUE(boxes.empty());
}

// Two layouts exist here: that of the current window and that of the window flagged
// xbwPageDisplayView. The puts must land on the second, which is why layout->puts is checked to be
// empty besides comparing activePagePuts.
TEST_F(ViewCommands, InTheCatalogDisplayThePageDisplayWindowsLayoutShowsThePage) {
  FakeScriptObject& windows = Global(u"Windows");
  FakeScriptObject& pageWindow = Object();
  pageWindow.Property(u"xbwPageDisplayView", BooleanValue(true));
  FakeScriptObject* catalogLayout = MakeLayout();
  pageWindow.ObjectProperty(u"LayoutSetup", catalogLayout);
  windows.Property(u"Count", LongValue(1));
  FakeScriptObject* shown = &pageWindow;
  windows.On(u"Item", [shown](const auto&, SprValue* result) { AnswerObject(result, shown); });
  core::CacheRunTimeCollections();
  // The catalog display stands already (its page display view is the
  // window above): only the mode is set.
  TheCoreApp().m_nAppMode = core::kCatalogViewMode;
  Show(5, 1);
  EXPECT_EQ(core::RunCommand(33), shared::kCommandDone);
  EXPECT_EQ(activePagePuts, (std::vector<PagePut>{{4, 0}}));
  EXPECT_TRUE(layout->puts.empty());
  EXPECT_TRUE(viewPagePuts.empty());
  // The page switch dialog puts its kind and page on that layout too.
  ClearPuts();
  Reply<core::CPageSwitchDialog>([](core::CPageSwitchDialog& d) {
    d.m_kind = 2;
    d.m_page = -4;
  });
  EXPECT_EQ(core::RunCommand(2490), shared::kCommandDone);
  EXPECT_EQ(catalogLayout->Get(u"Mode").ToLong(), 2);
  EXPECT_EQ(activePagePuts.back().page, -4);
  // The dialog command puts the page on the pane as well as on the catalog's layout, whereas
  // command 33 above left the pane alone.
  EXPECT_EQ(shownPage, -4);
}

// With normal page 5 shown, the last background page with figures, -2, is offered; with background
// page -3 shown, it is the last normal one, 12.
TEST_F(ViewCommands, GoToPageOffersTheShownPageAndTheOtherKindsLastFigurePage) {
  struct Case {
    int32_t shown, kind, offeredLast;
  };
  lastNormal = 12;
  lastBackground = -2;
  for (const Case& c : {Case{5, 1, -2}, Case{-3, 2, 12}}) {
    SCOPED_TRACE(c.shown);
    ClearPuts();
    Show(c.shown, c.kind);
    core::CGoToPageDialog offered;
    Reply<core::CGoToPageDialog>([&](core::CGoToPageDialog& d) {
      offered.m_page = d.m_page;
      offered.m_pageKind = d.m_pageKind;
      offered.m_lastUsed = d.m_lastUsed;
      d.m_page = 40;
    });
    EXPECT_EQ(core::RunCommand(35), shared::kCommandDone);
    EXPECT_EQ(shownIds.back(), core::kGoToPageDialogId);
    EXPECT_EQ(offered.m_page, c.shown);
    EXPECT_EQ(offered.m_pageKind, c.kind);
    EXPECT_EQ(offered.m_lastUsed, c.offeredLast);
    // Unlike 31 to 34, this command does not turn the jump mode off, so the put is made at 1 and
    // not at 0.
    EXPECT_EQ(viewPagePuts, (std::vector<PagePut>{{40, kJumpModeBefore}}));
  }
  // A cancelled dialog shows no other page and answers the cancel.
  ClearPuts();
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(35), shared::kCommandCancelled);
  EXPECT_TRUE(viewPagePuts.empty());
}

TEST_F(ViewCommands, GoingToABackgroundPageInTheLayoutDisplaySwitchesTheLayoutFirst) {
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  struct Case {
    int32_t chosen, mode;
  };
  // Page 0 counts as a background page and needs mode 2 just like -7. The layout starts in mode 1
  // and the cases ask for 2, 1 and 2, so each one has to change the mode.
  for (const Case& c : {Case{0, 2}, Case{7, 1}, Case{-7, 2}}) {
    SCOPED_TRACE(c.chosen);
    ClearPuts();
    Reply<core::CGoToPageDialog>([&](core::CGoToPageDialog& d) { d.m_page = c.chosen; });
    EXPECT_EQ(core::RunCommand(35), shared::kCommandDone);
    EXPECT_EQ(layout->Get(u"Mode").ToLong(), c.mode);
    // The fakes list member names in capitals. The mode must come first, so that the layout
    // already shows the right kind when the page arrives.
    EXPECT_EQ(layout->puts, (std::vector<std::u16string>{u"MODE", u"ACTIVEPAGE"}));
    EXPECT_EQ(activePagePuts, (std::vector<PagePut>{{c.chosen, kJumpModeBefore}}));
    EXPECT_EQ(Texts(), std::vector<std::u16string>{});
    EXPECT_TRUE(viewPagePuts.empty());
  }
  // In slide mode the pane goes to the page and the layout stays.
  ClearPuts();
  Reply<core::CGoToPageDialog>([](core::CGoToPageDialog& d) { d.m_page = -7; });
  slideSetup->Property(u"IsSlideMode", BooleanValue(true));
  EXPECT_EQ(core::RunCommand(35), shared::kCommandDone);
  EXPECT_EQ(viewPagePuts, (std::vector<PagePut>{{-7, kJumpModeBefore}}));
  EXPECT_TRUE(layout->puts.empty());
}

TEST_F(ViewCommands, PageSwitchOffersThePanesSettingsAndPutsTheChosenOnesBack) {
  Show(6, 1);
  lastBackground = -5;
  pane->Property(u"BackPageOverlap", BooleanValue(true));
  core::CPageSwitchDialog offered;
  Reply<core::CPageSwitchDialog>([&](core::CPageSwitchDialog& d) {
    offered.m_page = d.m_page;
    offered.m_kind = d.m_kind;
    offered.m_originTopLeft = d.m_originTopLeft;
    offered.m_underlay = d.m_underlay;
    offered.m_underlayPage = d.m_underlayPage;
    offered.m_lastUsed = d.m_lastUsed;
    d.m_page = -3;
    d.m_kind = 2;
    d.m_originTopLeft = 0;
    d.m_underlay = 1;
    d.m_underlayPage = 7;
  });
  EXPECT_EQ(core::RunCommand(2490), shared::kCommandDone);
  EXPECT_EQ(shownIds.back(), core::kPageSwitchDialogId);
  EXPECT_EQ(offered.m_page, 6);
  EXPECT_EQ(offered.m_kind, 1);
  // m_originTopLeft carries the document's PageJumpMode: 1 is offered, and the 0 chosen in the
  // dialog is what JumpMode() reads at the end. Here the new value stays, while page navigation
  // restores the old one.
  EXPECT_EQ(offered.m_originTopLeft, kJumpModeBefore);
  EXPECT_EQ(offered.m_underlay, 1);
  EXPECT_EQ(offered.m_underlayPage, 4);
  EXPECT_EQ(offered.m_lastUsed, -5);
  // Background pages: the plane "N" becomes selectable, the underlay is set.
  EXPECT_EQ(coretest::TextOf(pane->Get(u"SelectPlane")), u"ABN");
  EXPECT_TRUE(pane->Get(u"BackPageOverlap").ToBoolean());
  EXPECT_EQ(pane->Get(u"BackPageOverlapPage").ToLong(), 7);
  EXPECT_EQ(JumpMode(), 0);
  EXPECT_EQ(shownPage, -3);
  // Outside the catalog display the layout is left alone.
  EXPECT_TRUE(layout->puts.empty());
}

TEST_F(ViewCommands, PageSwitchTouchesPlanesAndUnderlayOnlyForBackgroundPages) {
  struct Case {
    const char16_t* planes;
    int32_t kind, underlay;
    std::vector<std::u16string> panePuts;
  };
  const Case cases[] = {
      // "N" is there already: the planes are not put again; the underlay
      // page only when the underlay is on.
      {u"NA", 2, 0, {u"BACKPAGEOVERLAP"}},
      {u"A", 2, 1, {u"SELECTPLANE", u"BACKPAGEOVERLAP", u"BACKPAGEOVERLAPPAGE"}},
      // Normal pages: neither planes nor underlay.
      {u"A", 1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    ClearPuts();
    pane->Property(u"SelectPlane", TextValue(c.planes));
    Reply<core::CPageSwitchDialog>([&](core::CPageSwitchDialog& d) {
      d.m_kind = c.kind;
      d.m_underlay = c.underlay;
      d.m_originTopLeft = 1;
      d.m_page = c.kind == 2 ? -1 : 9;
    });
    EXPECT_EQ(core::RunCommand(2490), shared::kCommandDone);
    std::vector<std::u16string> panePuts;
    for (const std::u16string& put : pane->puts) {
      // The page put is left out of this list and checked through shownPage instead, so the
      // expected lists hold the other settings alone.
      if (put != u"VIEWPAGE") panePuts.push_back(put);
    }
    EXPECT_EQ(panePuts, c.panePuts);
    EXPECT_EQ(JumpMode(), 1);
    EXPECT_EQ(shownPage, c.kind == 2 ? -1 : 9);
  }
  // Cancelled: nothing changes and the cancel is answered.
  ClearPuts();
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(2490), shared::kCommandCancelled);
  EXPECT_TRUE(pane->puts.empty());
}

TEST_F(ViewCommands, ZoomModesCheckTheirGroupPutTheModeBeforeTheMethodAndNameIt) {
  struct Case {
    uint32_t command;
    int32_t zoomMode;
    const char16_t* name;
    bool groupChecked;
  };
  const Case cases[] = {
      {210, 1, u"ｽﾞｰﾑｲﾝ", true},
      {211, 2, u"ｽﾞｰﾑｱｳﾄ", true},
      {212, 3, u"ﾊﾟﾝ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    sent.clear();
    FakeScriptObject& group = ToolboxElement(2035);
    FakeScriptObject& own = ToolboxElement(static_cast<int32_t>(c.command));
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    // The method found the zoom mode already put.
    EXPECT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{3001, c.zoomMode}}));
    EXPECT_EQ(Caption(u"InputMode"), c.name);
    EXPECT_EQ(group.CallsOf(u"Value").size(), c.groupChecked ? 1u : 0u);
    if (c.groupChecked) {
      EXPECT_TRUE(group.Get(u"Value").ToBoolean());
    }
    // The command's own element gets no "Value" call, neither put nor read; the checked state is
    // kept on group 2035.
    EXPECT_TRUE(own.CallsOf(u"Value").empty());
  }
}

TEST_F(ViewCommands, TheGroupCommandDoesNothingAndTheKeyScrollsPassTheirCodes) {
  EXPECT_EQ(core::RunCommand(2035), shared::kCommandDone);
  EXPECT_TRUE(sent.empty());
  for (FakeScriptObject* object : {document, editSetup, pane, layout}) {
    EXPECT_TRUE(object->puts.empty());
  }
  EXPECT_TRUE(pane->CallsOf(u"KeyScroll").empty());
  EXPECT_EQ(core::RunCommand(2157), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(2158), shared::kCommandDone);
  std::vector<int32_t> codes;
  // The codes are gathered in call order, so 2157 must give 7 and 2158 must give 8, with one
  // scroll each.
  for (const coretest::FakeCall* call : pane->CallsOf(u"KeyScroll")) {
    codes.push_back(call->args.at(0).ToLong());
  }
  EXPECT_EQ(codes, (std::vector<int32_t>{7, 8}));
}

// No document is open: the global "Document" and "Window" are missing.
class ViewCommandsWithoutDocument : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeStatusBar({u"InputMode"});
    // Accepts the dialog instead of cancelling it, so a command that went on without a document
    // would not be stopped here, and the count would show it.
    BwSetDialogResponder([this](CDialog&) -> INT_PTR {
      ++dialogs;
      return IDOK;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }
  int dialogs = 0;
};

TEST_F(ViewCommandsWithoutDocument, EachCommandReportsOnceAndRunsNoDialog) {
  struct Case {
    uint32_t command;
    // 31 to 34 answer 1 even after reporting the missing document, while the two dialog commands,
    // the zoom modes and the key scrolls answer 2.
    int result;
  };
  // 31-35 and 2490 report themselves; the others through RunCommand.
  const Case cases[] = {
      {31, 1},  {32, 1},  {33, 1},  {34, 1},   {35, 2},   {2490, 2},
      {210, 2}, {211, 2}, {212, 2}, {2157, 2}, {2158, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(c.command), c.result);
    EXPECT_EQ(boxes.size(), 1u);
  }
  EXPECT_EQ(dialogs, 0);
  // The handlers of 31-35 and 2490 themselves report; nothing passes out.
  for (const uint32_t command : {31u, 35u, 2490u}) {
    boxes.clear();
    // Calls the handler directly, past RunCommand, because an exception that RunCommand catches
    // and reports would look the same from outside as a report by the handler itself.
    const shared::CommandHandler handler = core::FindCommandHandler(command);
    ASSERT_NE(handler, nullptr);
    EXPECT_NO_THROW(handler(command));
    EXPECT_EQ(boxes.size(), 1u);
  }
}

}  // namespace
