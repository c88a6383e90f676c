// The drawing-order replay: EC 6049 starts it, 6050-6054 step it while it
// is the current mode, the figure at the position is selected (never the
// marker), and the pane paints only the figures up to the position.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "ModeFixture.h"
#include "bwfdm/FdmStore.h"
#include "ReferencePicture.h"
#include "bwfdm/FdmStore.h"
#include "figures/FigureRecord.h"
#include "interaction/DrawingOrderMode.h"
#include "shell/DravEvents.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "text/TextFrameEditor.h"
#include "view/PaneStatusBox.h"
#include "win/Input.h"
#include "win/Paint.h"

namespace {

using modetest::ModeTest;

class DrawingOrderModeTest : public ModeTest {
 protected:
  void TearDown() override {
    doc->SetInputMode(1);
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    ModeTest::TearDown();
  }
  // Three lines across the page's middle, 1000 units apart.
  void AppendThreeLines() {
    const FDMRECT area = activePane->GetPageArea();
    const int32_t x = (area.left + area.right) / 2;
    const int32_t y = (area.top + area.bottom) / 2;
    for (int k = 0; k < 3; ++k) {
      Append(figtest::Line(x - 2000, y - 1000 + 1000 * k, x + 2000, y - 1000 + 1000 * k));
    }
  }
  CDrawingOrderMode* Start() {
    EXPECT_EQ(doc->RunCommandGroup6000(6049, nullptr), 1);
    EXPECT_EQ(doc->GetInputModeType(), 64);
    return dynamic_cast<CDrawingOrderMode*>(doc->GetCurrentMode());
  }
  // EC(number) as a macro calls it: the run-time error, 0 when none.
  int32_t EC(int16_t number) {
    shared::OwnedScriptValue ignored;
    return membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored);
  }
  // The program-wide edit setup's TracePlane, put by name.
  void PutTracePlane(int16_t choice) {
    shared::OwnedScriptValue setup;
    ASSERT_EQ(membercalls::Call(doc, u"EditSetup", kSprInvokeGet, {}, &setup), 0);
    IScriptObject* object = setup.GetObject();
    ASSERT_NE(object, nullptr);
    shared::OwnedScriptValue ignored;
    EXPECT_EQ(setupcalls::CallObject(object, u"TracePlane", kSprInvokePut, {membercalls::S(choice)},
                                     &ignored),
              0);
    object->Release();
  }
  // The arguments of every event with the id, in order.
  std::vector<std::vector<LONG>> EventsOf(DISPID id) const {
    std::vector<std::vector<LONG>> fired;
    for (const RouteEvent& event : sink->events) {
      if (event.id != id) continue;
      std::vector<LONG> args;
      for (const VARIANT& arg : event.args)
        args.push_back(arg.vt == VT_BOOL ? -arg.boolVal : arg.lVal);
      fired.push_back(args);
    }
    return fired;
  }
  // The host was asked to go back to the select mode.
  bool AskedForSelectMode() const {
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventXbwRenewEditMode && event.args[0].iVal == doc->GetEditModeOf(1)) {
        return true;
      }
    }
    return false;
  }
  // The routed step with its value missing (1).
  int Step(int number) { return doc->RunCommandGroup6000(number, nullptr); }
  // Dark pixels of the pane's window as it paints now.
  int DarkPixels() {
    ::InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(activePane->m_hWnd);
    const std::string path = testing::TempDir() + "drawing_order_pane.png";
    EXPECT_TRUE(BwWriteWindowPng(activePane->m_hWnd, path.c_str()));
    testsupport::Picture picture;
    EXPECT_TRUE(testsupport::ReadPng(path, &picture));
    std::remove(path.c_str());
    int dark = 0;
    for (uint32_t pixel : picture.pixels) {
      const int sum = (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
      if (sum < 3 * 64) ++dark;
    }
    return dark;
  }
};

TEST_F(DrawingOrderModeTest, ForwardStopsAtTheLastFigureAndSelectsIt) {
  AppendThreeLines();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetList(), (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(mode->GetPosition(), CDrawingOrderMode::kBeforeFirst);
  EXPECT_EQ(mode->Step(CDrawingOrderMode::kForward, 5), 1);
  EXPECT_EQ(mode->GetPosition(), 2);
  EXPECT_EQ(Current(), std::vector<int>{2});
  // Back past the start: position -1, nothing selected.
  EXPECT_EQ(mode->Step(CDrawingOrderMode::kBack, 7), 1);
  EXPECT_EQ(mode->GetPosition(), CDrawingOrderMode::kBeforeFirst);
  EXPECT_TRUE(Current().empty());
  EXPECT_TRUE(mode->IsRunning());
}

TEST_F(DrawingOrderModeTest, TheRouterHandsStepsOnlyToTheCurrentReplay) {
  AppendThreeLines();
  // Outside the replay the value comes back and nothing is selected.
  EXPECT_EQ(Step(CDrawingOrderMode::kForward), 1);
  EXPECT_TRUE(Current().empty());
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(Step(CDrawingOrderMode::kForward), 1);
  EXPECT_EQ(mode->GetPosition(), 0);
  EXPECT_EQ(Step(CDrawingOrderMode::kShowAll), 1);
  EXPECT_EQ(mode->GetPosition(), 2);
  EXPECT_EQ(Step(CDrawingOrderMode::kShowNone), 1);
  EXPECT_EQ(mode->GetPosition(), CDrawingOrderMode::kBeforeFirst);
  // 6054 stops the replay and asks for the select mode.
  EXPECT_EQ(Step(CDrawingOrderMode::kStop), 1);
  EXPECT_FALSE(mode->IsRunning());
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 32781u);
}

TEST_F(DrawingOrderModeTest, TheMarkerIsSteppedOverAndNeverSelected) {
  AppendThreeLines();
  // Figure 1 carries display-flag bit 0: the marker while view marks show.
  std::vector<uint8_t> record(64);
  ASSERT_GT(doc->ReadFigure(page, 1, record.data(), 64, FDM_PART_WHOLE), 0);
  record[figures::kDisplayFlagsAt] |= 0x01;
  ASSERT_EQ(doc->ReplaceFigure(page, 1, record.data()), 1);
  ASSERT_GT(doc->ReadFigure(page, 1, record.data(), 64, FDM_PART_WHOLE), 0);
  ASSERT_EQ(record[figures::kDisplayFlagsAt] & 0x01, 0x01);
  const int32_t displayView = doc->GetDisplayView();
  doc->SetDisplayView(0);
  CDrawingOrderMode* hidden = Start();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->GetList(), (std::vector<int16_t>{0, 2}));  // view marks not shown
  doc->SetInputMode(1);
  doc->SetDisplayView(1);
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetMarker(), 1);
  mode->Step(CDrawingOrderMode::kForward, 1);
  EXPECT_EQ(mode->GetPosition(), 0);
  mode->Step(CDrawingOrderMode::kForward, 1);
  EXPECT_EQ(mode->GetPosition(), 2);  // one further than the marker
  EXPECT_EQ(Current(), std::vector<int>{2});
  mode->Step(CDrawingOrderMode::kBack, 1);
  EXPECT_EQ(mode->GetPosition(), 0);
  EXPECT_EQ(Current(), std::vector<int>{0});
  doc->SetDisplayView(displayView);
}

// The area a step redraws is the figure's extent, also for a record longer
// than the part of it a head read gives: all of it, and not more.
TEST_F(DrawingOrderModeTest, AStepRedrawsTheWholeExtentOfTheFigureItShows) {
  const FDMRECT area = activePane->GetPageArea();
  const int32_t x = (area.left + area.right) / 2;
  const int32_t y = (area.top + area.bottom) / 2;
  // Twelve points (114 bytes): the last ones, far to the right and below,
  // lie past the first 92 bytes of the record.
  std::vector<FDMPOINT> points;
  for (int k = 0; k < 10; ++k) points.push_back({x - 3000 + 10 * k, y - 3000});
  points.push_back({x + 3000, y + 3000});
  points.push_back({x + 3000, y + 3100});
  Append(figtest::Polyline(points));
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ::ValidateRect(activePane->m_hWnd, nullptr);
  mode->Step(CDrawingOrderMode::kForward, 1);
  RECT update{};
  ASSERT_TRUE(::GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  const POINT far{activePane->DocToClientX(x + 3000), activePane->DocToClientY(y + 3100)};
  RECT client{};
  ::GetClientRect(activePane->m_hWnd, &client);
  ASSERT_LT(far.x + 20, client.right);
  ASSERT_LT(far.y + 20, client.bottom);
  EXPECT_GE(update.right, far.x);
  EXPECT_GE(update.bottom, far.y);
  EXPECT_LE(update.right, far.x + 20);
  EXPECT_LE(update.bottom, far.y + 20);
}

TEST_F(DrawingOrderModeTest, APageWithoutListedFiguresBeepsOnEveryStep) {
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  for (const int number : {CDrawingOrderMode::kShowAll, CDrawingOrderMode::kShowNone,
                           CDrawingOrderMode::kForward, CDrawingOrderMode::kBack}) {
    SCOPED_TRACE(number);
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(mode->Step(number, 1), 1);
    EXPECT_EQ(BwMessageBeepCount() - beeps, 1u);
    EXPECT_TRUE(mode->IsRunning());
  }
}

TEST_F(DrawingOrderModeTest, AnUnknownNumberEndsTheReplay) {
  AppendThreeLines();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  mode->Step(CDrawingOrderMode::kShowAll, 1);
  EXPECT_EQ(mode->Step(6055, 1), 0);
  EXPECT_FALSE(mode->IsRunning());
  EXPECT_TRUE(Current().empty());
}

TEST_F(DrawingOrderModeTest, ThePanePaintsOnlyTheFiguresUpToThePosition) {
  AppendThreeLines();
  const int all = DarkPixels();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  const int none = DarkPixels();
  mode->Step(CDrawingOrderMode::kForward, 1);
  const int one = DarkPixels();
  mode->Step(CDrawingOrderMode::kShowAll, 1);
  const int three = DarkPixels();
  EXPECT_LT(none, one);
  EXPECT_LT(one, three);
  // Stopped while still the current mode, the replay leaves the figures to
  // the pane: all of them, as before the replay (the last stays selected).
  mode->Step(CDrawingOrderMode::kStop, 1);
  ASSERT_EQ(doc->GetInputModeType(), 64);
  EXPECT_EQ(DarkPixels(), three);
  EXPECT_GT(all, one);
}

// While the replay runs the host sees it (update code 0x2020041), the
// window is locked and the pane's page, plane, figure-number and register
// cells (mask 85) are greyed; the end gives all of it back and asks the
// host to repeat.
TEST_F(DrawingOrderModeTest, TheReplayMarksItsRunLocksTheWindowAndGreysThePaneCells) {
  AppendThreeLines();
  CPaneStatusBox* box = activePane->GetStatusBox();
  ASSERT_NE(box, nullptr);
  sink->Clear();
  ASSERT_EQ(EC(6049), 0);
  ASSERT_EQ(doc->GetInputModeType(), 64);
  EXPECT_NE(view->IsCommandProhibited(0x2020041), 0);
  EXPECT_EQ(EventsOf(kEventXbwCurrentWindowLock), (std::vector<std::vector<LONG>>{{1}}));
  struct Cell {
    int bit;
    bool greyed;
  };
  const Cell cells[] = {{1, true}, {2, false}, {4, true}, {16, true}, {32, false}, {64, true}};
  for (const Cell& c : cells) EXPECT_EQ(box->IsCellDisabled(c.bit), c.greyed) << c.bit;
  sink->Clear();
  doc->SetInputMode(1);
  EXPECT_EQ(view->IsCommandProhibited(0x2020041), 0);
  EXPECT_EQ(EventsOf(kEventXbwCurrentWindowLock), (std::vector<std::vector<LONG>>{{0}}));
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
  for (const Cell& c : cells) EXPECT_FALSE(box->IsCellDisabled(c.bit)) << c.bit;
}

// The controls would cover the replay: they hide while it runs and come
// back at its end when the view showed them before.
TEST_F(DrawingOrderModeTest, TheViewsControlsHideDuringTheReplayAndComeBackIfTheyWereShown) {
  AppendThreeLines();
  CDravItemContainer* container = doc->GetItemContainer();
  ASSERT_NE(container, nullptr);
  for (const int32_t shownBefore : {1, 0}) {
    SCOPED_TRACE(shownBefore);
    modetest::ShownControl control(page);
    container->AddItem(&control);
    view->SetEmbeddedControlsWord(shownBefore);
    doc->UpdateEmbeddedControls(1);
    ASSERT_TRUE(control.shown);
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(control.shown);
    EXPECT_EQ(Step(CDrawingOrderMode::kStop), 1);
    EXPECT_EQ(control.shown, shownBefore != 0);
    doc->SetInputMode(1);
    container->RemoveItem(&control);
    view->SetEmbeddedControlsWord(0);
  }
}

// The controls stay hidden while the replay runs, also when the user
// scrolls or the view is resized under it, and come back at its end.
TEST_F(DrawingOrderModeTest, TheControlsStayHiddenWhenThePaneScrollsDuringTheReplay) {
  AppendThreeLines();
  CDravItemContainer* container = doc->GetItemContainer();
  ASSERT_NE(container, nullptr);
  modetest::ShownControl control(page);
  container->AddItem(&control);
  view->SetEmbeddedControlsWord(1);
  doc->UpdateEmbeddedControls(1);
  ASSERT_TRUE(control.shown);
  const POINT mid{(activePane->GetPageArea().left + activePane->GetPageArea().right) / 2,
                  (activePane->GetPageArea().top + activePane->GetPageArea().bottom) / 2};
  activePane->ZoomAtPoint(4000,
                          POINT{activePane->DocToClientX(mid.x), activePane->DocToClientY(mid.y)});
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ASSERT_FALSE(control.shown);
  const RECT before = activePane->GetVisibleRect();
  activePane->KeyScroll(8, 0);  // a line down
  ASSERT_NE(activePane->GetVisibleRect().top, before.top);
  EXPECT_FALSE(control.shown);
  RECT frame{};
  GetWindowRect(activePane->m_hWnd, &frame);
  SetWindowPos(activePane->m_hWnd, nullptr, 0, 0, frame.right - frame.left - 10,
               frame.bottom - frame.top - 10, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(control.shown);
  EXPECT_EQ(Step(CDrawingOrderMode::kStop), 1);
  EXPECT_TRUE(control.shown);
  EXPECT_EQ(view->GetEmbeddedControlsWord(), 1);
  doc->SetInputMode(1);
  container->RemoveItem(&control);
  view->SetEmbeddedControlsWord(0);
}

// The replayed pane closed under the replay: the selection empties, the
// replay stops and the host is asked for the select mode at once.
TEST_F(DrawingOrderModeTest, ClosingTheReplayedPaneStopsTheReplay) {
  AppendThreeLines();
  CEditPane* replayed = activePane;
  ASSERT_NE(view->SplitPane(replayed), nullptr);
  ASSERT_EQ(doc->GetActiveViewPane(), replayed);
  view->SetEmbeddedControlsWord(1);
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(Step(CDrawingOrderMode::kForward), 1);
  ASSERT_EQ(Current(), std::vector<int>{0});
  sink->Clear();
  ASSERT_EQ(view->RemovePane(replayed), 1);
  EXPECT_FALSE(mode->IsRunning());
  EXPECT_TRUE(Current().empty());
  EXPECT_TRUE(AskedForSelectMode());
  // A step after it paints nothing on a pane that is gone.
  EXPECT_EQ(mode->Step(CDrawingOrderMode::kShowAll, 1), 1);
  // The view's controls setting comes back with the mode's end.
  doc->SetInputMode(1);
  EXPECT_EQ(view->GetEmbeddedControlsWord(), 1);
  view->SetEmbeddedControlsWord(0);
}

// An edit command on the replay's selection ends the replay first.
TEST_F(DrawingOrderModeTest, AnEditCommandEndsTheReplayFirst) {
  AppendThreeLines();
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(Step(CDrawingOrderMode::kForward), 1);
  ASSERT_EQ(Current(), std::vector<int>{0});
  sink->Clear();
  EXPECT_EQ(EC(2011), 0);  // delete
  EXPECT_TRUE(AskedForSelectMode());
  EXPECT_EQ(doc->GetFigureCount(page), 2);
}

// The replay lists the figures of the planes TracePlane chooses (1 the
// pane's input planes, 2 its selectable ones, 3 its visible ones), and
// those of plane 15 always.
TEST_F(DrawingOrderModeTest, TracePlaneChoosesThePlanesListed) {
  const FDMRECT area = activePane->GetPageArea();
  const int32_t x = (area.left + area.right) / 2;
  const int32_t y = (area.top + area.bottom) / 2;
  for (const uint8_t plane : {1, 2, 3, 15, 4}) {
    Append(seltest::OnPlane(figtest::Line(x, y + 100 * plane, x + 1000, y + 100 * plane), plane));
  }
  activePane->SetInputPlaneMask(0x0001);
  activePane->SetSelectPlanes(0x0003);
  activePane->SetViewPlanes(0x0007);
  struct Case {
    int16_t choice;
    std::vector<int16_t> listed;
  };
  const Case cases[] = {{1, {0, 3}}, {2, {0, 1, 3}}, {3, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    PutTracePlane(c.choice);
    CDrawingOrderMode* mode = Start();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetList(), c.listed);
    doc->SetInputMode(1);
  }
  PutTracePlane(3);
}

// At either end a step that cannot move beeps, answers 1 and keeps the
// replay where it is.
TEST_F(DrawingOrderModeTest, AStepPastEitherEndBeepsAndKeepsThePosition) {
  AppendThreeLines();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  struct Case {
    int number;
    int32_t at;  // the position before the step
  };
  const Case cases[] = {{CDrawingOrderMode::kShowNone, CDrawingOrderMode::kBeforeFirst},
                        {CDrawingOrderMode::kBack, CDrawingOrderMode::kBeforeFirst},
                        {CDrawingOrderMode::kShowAll, 2},
                        {CDrawingOrderMode::kForward, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    mode->Step(c.at < 0 ? CDrawingOrderMode::kShowNone : CDrawingOrderMode::kShowAll, 1);
    ASSERT_EQ(mode->GetPosition(), c.at);
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(Step(c.number), 1);
    EXPECT_EQ(BwMessageBeepCount() - beeps, 1u);
    EXPECT_EQ(mode->GetPosition(), c.at);
    EXPECT_TRUE(mode->IsRunning());
  }
}

// The replay shows no guidance, and the mouse and the keys change nothing
// while it runs.
TEST_F(DrawingOrderModeTest, TheMouseAndTheKeysChangeNothingDuringTheReplay) {
  AppendThreeLines();
  sink->Clear();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(EventsOf(kEventGuidance).back(), std::vector<LONG>{0});
  EXPECT_EQ(EventsOf(kEventOperationGuidance).back(), std::vector<LONG>{0});
  ASSERT_EQ(Step(CDrawingOrderMode::kForward), 1);
  const FDMRECT area = activePane->GetPageArea();
  // On the last line, then on empty paper, then the keys.
  for (const FDMPOINT at :
       {FDMPOINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2 + 1000},
        FDMPOINT{area.left + 100, area.top + 100}}) {
    POINT screen{activePane->DocToClientX(at.x), activePane->DocToClientY(at.y)};
    ClientToScreen(activePane->m_hWnd, &screen);
    BwFeedClick(screen.x, screen.y);
    PumpMessages();
    for (const BYTE key : {VK_ESCAPE, VK_RETURN, VK_SPACE, VK_DELETE}) {
      BwFeedKey(key, true);
      BwFeedKey(key, false);
      PumpMessages();
    }
    EXPECT_EQ(mode->GetPosition(), 0);
    EXPECT_EQ(Current(), std::vector<int>{0});
    EXPECT_TRUE(mode->IsRunning());
    EXPECT_EQ(doc->GetFigureCount(page), 3);
  }
}

// The replay keeps its page: the pane does not turn to another while it
// runs, and does again after it.
TEST_F(DrawingOrderModeTest, ThePaneKeepsItsPageWhileTheReplayRuns) {
  AppendThreeLines();
  ASSERT_GT(doc->GetLastPageIndex(), page);
  ASSERT_NE(Start(), nullptr);
  EXPECT_EQ(activePane->SetCurrentPage(page + 1, 0), 0);
  EXPECT_EQ(activePane->GetCurrentPage(), page);
  doc->SetInputMode(1);
  EXPECT_EQ(activePane->SetCurrentPage(page + 1, 0), 1);
  EXPECT_EQ(activePane->GetCurrentPage(), page + 1);
}

// The replay's start ends a text frame being edited, as any other
// operation would, without committing it as the frame's own end does.
TEST_F(DrawingOrderModeTest, TheStartEndsTextEditingAsAnotherOperation) {
  AppendThreeLines();
  if (!doc->GetTextEditor()) doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc));
  CTextFrameEditor* editor = doc->GetTextEditor();
  ASSERT_EQ(doc->SetInputMode(50), 1);
  ASSERT_TRUE(editor->BeginEditing());
  ASSERT_NE(Start(), nullptr);
  EXPECT_FALSE(editor->IsEditing());
  EXPECT_EQ(editor->GetLastEndCode(), CTextFrameEditor::kEndByOtherOperation);
}

// Without an active pane there is nothing to replay: the switch fails,
// the selection is emptied and the select mode stays.
TEST_F(DrawingOrderModeTest, WithoutAPaneTheReplayDoesNotStart) {
  AppendThreeLines();
  SelectCurrent({1});
  doc->SetActiveView(nullptr);
  EXPECT_NE(EC(6049), 0);
  doc->SetActiveView(view);
  EXPECT_EQ(doc->GetInputModeType(), 1);
  EXPECT_TRUE(Current().empty());
}

// Each step that shows a figure tells the host at last that one is
// selected; a step back before the first, or to none, that none is (the
// emptied selection tells it so on its own first).
TEST_F(DrawingOrderModeTest, TheStepsTellTheHostHowManyFiguresAreSelected) {
  AppendThreeLines();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  struct Case {
    const char* what;
    int number;
    int32_t n;
    int32_t position;
    LONG count;
  };
  const Case cases[] = {
      {"forward", CDrawingOrderMode::kForward, 1, 0, 1},
      {"all", CDrawingOrderMode::kShowAll, 1, 2, 1},
      {"back to the middle", CDrawingOrderMode::kBack, 1, 1, 1},
      {"back before the first", CDrawingOrderMode::kBack, 5, CDrawingOrderMode::kBeforeFirst, 0},
      {"all again", CDrawingOrderMode::kShowAll, 1, 2, 1},
      {"none", CDrawingOrderMode::kShowNone, 1, CDrawingOrderMode::kBeforeFirst, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink->Clear();
    ASSERT_EQ(mode->Step(c.number, c.n), 1);
    EXPECT_EQ(mode->GetPosition(), c.position);
    const std::vector<LONG> counts = Args(DISPID{CDravDoc::kEventSelect});
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), c.count);
  }
}

// A step that raises ends the replay and passes the exception on.
TEST_F(DrawingOrderModeTest, AStepThatRaisesEndsTheReplay) {
  AppendThreeLines();
  CDrawingOrderMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->Step(CDrawingOrderMode::kForward, 1), 1);
  sink->Clear();
  // The host's handler of the selection notice fails once.
  bool failed = false;
  sink->onEvent = [&failed](DISPID id) {
    if (id != CDravDoc::kEventSelect || failed) return;
    failed = true;
    throw std::runtime_error("host failed");
  };
  EXPECT_THROW(mode->Step(CDrawingOrderMode::kForward, 1), std::runtime_error);
  sink->onEvent = nullptr;
  EXPECT_FALSE(mode->IsRunning());
  EXPECT_TRUE(Current().empty());
  // The view is asked to go back to the select mode.
  MSG msg;
  bool returns = false;
  while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    returns = returns || LOWORD(msg.wParam) == 32781;
  }
  EXPECT_TRUE(returns);
}

}  // namespace
