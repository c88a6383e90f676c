// The slide show's mode as the show starts it (the slide setup's
// EnterSlideMode): paging by keys and clicks, double clicks on paste frames
// and figures with a figure macro, the marker's cursors and the show's
// shortcut menu, driven through the slide pane's messages and the mode's
// members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RouteEventSink.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlSinks.h"
#include "figures/CompositeRecord.h"
#include "figures/PasteFrameFigure.h"
#include "files/AutoBackup.h"
#include "interaction/SlideShowMode.h"
#include "objectmodel/SlideSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "view/EditPane.h"
#include "view/SlideShowPlayer.h"
#include "win/Monitor.h"

namespace slide_show_mode_test {

// 640 by 480 pixels, to the right of x = 2000. SetUp puts the top window at 2100 to 2500 by 50 to
// 350, wholly inside it; change the two together.
constexpr RECT kSecondMonitor{2000, 0, 2640, 480};
// The two inputs are values for the slide setup's SetInputMode. kShowAtPageType belongs to another
// scale: it is what the document's GetInputModeType answers while the show runs.
constexpr int kPointerInput = 2;
constexpr int kMarkerInput = 1;
constexpr int kShowAtPageType = 45;

// A horizontal line record of 32 bytes: the length is stored at offset 4, the two end points at 16
// to 31. Line(100, 50, 400) runs from (100, 50) to (500, 50).
std::vector<uint8_t> Line(int32_t x, int32_t y, int32_t length) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 20, y);
  shared::PutI32LE(r.data() + 24, x + length);
  shared::PutI32LE(r.data() + 28, y);
  return r;
}

// A paste frame that names no item: opening it raises the activation
// failure, which shows that it was opened.
std::vector<uint8_t> FrameWithoutItem(FDMRECT rect) {
  std::vector<uint8_t> r(paste_frame::kRecordSize, 0);
  r[0] = 1;
  // The figure kind goes into the low bits over 0x6000, the same high bits as in the line's
  // 0x6001.
  shared::PutU16LE(r.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(r.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  // The frame's rectangle and its bounds are two separate fields of four 32-bit values; both get
  // the same rectangle, so they agree.
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    shared::PutI32LE(r.data() + at, rect.left);
    shared::PutI32LE(r.data() + at + 4, rect.top);
    shared::PutI32LE(r.data() + at + 8, rect.right);
    shared::PutI32LE(r.data() + at + 12, rect.bottom);
  }
  // The right click test overwrites this number with that of a real item when it needs a frame
  // that holds a control.
  shared::PutI32LE(r.data() + paste_frame::kItemNumberAt, 999);
  return r;
}

// A group of one line carrying a figure macro.
std::vector<uint8_t> GroupWithMacro(HFDM store, int32_t x, int32_t y, const std::string& macro) {
  // The calls below grow the record in place and get no buffer size, only a pointer, so the vector
  // has the largest composite size from the start.
  std::vector<uint8_t> group(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  std::vector<uint8_t> line = Line(x, y, 400);
  // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so can't be used in
  // a function that returns one.
  EXPECT_TRUE(figures::AppendCompositeChild(store, group.data(), line.data()));
  // The macro text is attached as bare bytes: size() leaves out the terminating zero.
  EXPECT_TRUE(figures::SetAttachedBlock(
      store, group.data(), 3, {reinterpret_cast<const uint8_t*>(macro.data()), macro.size()}));
  return group;
}

// Each test gets an active view on a second monitor and the first and last page indexes. StartShow
// then fills mode and pane, so the helpers that use pane work only after it.
class SlideShowModeTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    // The monitor must exist before the window is moved onto it.
    BwSetSecondaryMonitors(&kSecondMonitor, 1);
    HWND top = GetAncestor(view->m_hWnd, GA_ROOT);
    ASSERT_TRUE(MoveWindow(top, 2100, 50, 400, 300, TRUE));
    doc = doc_->get();
    // The user clicks into the view: it becomes the document's active view.
    view->SetFocus();
    ASSERT_EQ(doc->GetActiveView(), view);
    slides = doc->GetSlideSetup();
    first = doc->GetFirstPageIndex();
    last = doc->GetLastPageIndex();
    // The paging tests need at least one page to turn to.
    ASSERT_GT(last, first);
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave its show running; it is ended here while the
    // view still exists.
    if (slides->m_inSlideMode) slides->ExitSlideMode();
    ActiveViewTest::TearDown();
    // The monitor list is not part of the fixture, so it is emptied for the tests that follow,
    // after the base class has taken down its window.
    BwSetSecondaryMonitors(nullptr, 0);
  }

  // The show from normal page n (1 the first), in the given input.
  void StartShow(int16_t n, int input) {
    ASSERT_TRUE(slides->SetInputMode(input));
    ASSERT_TRUE(slides->EnterSlideMode(n));
    ASSERT_EQ(doc->GetInputModeType(), kShowAtPageType);
    // The cast gives null when the document's current mode is of another class, which the next
    // line reports.
    mode = dynamic_cast<CSlideShowMode*>(doc->GetCurrentMode());
    ASSERT_NE(mode, nullptr);
    pane = view->GetSlideShowPlayer()->GetSlidePane();
    ASSERT_NE(pane, nullptr);
    // Paints what is pending now, so that no paint is left over for the messages the test sends.
    UpdateWindow(pane->m_hWnd);
    PointAtCentre();
  }
  // In client coordinates. A client rectangle starts at 0, 0, so half of right and bottom is the
  // middle.
  POINT Centre() const {
    RECT client{};
    GetClientRect(pane->m_hWnd, &client);
    return POINT{client.right / 2, client.bottom / 2};
  }
  void PointAtCentre() {
    POINT screen = Centre();
    ClientToScreen(pane->m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
  }
  // The same point as Centre() in document coordinates: a figure placed around it lies under
  // Click().
  FDMPOINT CentreOnPage() const {
    const POINT c = Centre();
    return FDMPOINT{pane->ClientToDocX(c.x), pane->ClientToDocY(c.y)};
  }
  int Page() const { return pane->GetCurrentPage(); }
  // SendMessageW returns after the pane has handled the key, so a test can check the result on its
  // next line. The last argument is a repeat count of 1.
  void Key(UINT message, UINT key) { SendMessageW(pane->m_hWnd, message, key, 1); }
  void Click() {
    const POINT c = Centre();
    SendMessageW(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    SendMessageW(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  }

  CDravDoc* doc = nullptr;
  CSlideSetup* slides = nullptr;
  CSlideShowMode* mode = nullptr;
  CEditPane* pane = nullptr;
  int first = 0;
  int last = 0;
};

TEST_F(SlideShowModeTest, PageKeysTurnOnePageAndStopAtTheFirstAndLastNormalPages) {
  StartShow(1, kPointerInput);
  ASSERT_EQ(Page(), first);
  Key(WM_KEYDOWN, VK_PRIOR);
  EXPECT_EQ(Page(), first);
  Key(WM_KEYDOWN, VK_NEXT);
  EXPECT_EQ(Page(), first + 1);
  Key(WM_KEYDOWN, VK_PRIOR);
  EXPECT_EQ(Page(), first);
  // The ASSERT also ends the loop: without it a key that turns no page would keep it running for
  // ever.
  while (Page() < last) {
    const int before = Page();
    Key(WM_KEYDOWN, VK_NEXT);
    ASSERT_EQ(Page(), before + 1);
  }
  // On the last page the mode's own call answers 0, and the key below must leave the page as it
  // is.
  EXPECT_EQ(mode->NextPage(), 0);
  Key(WM_KEYDOWN, VK_NEXT);
  EXPECT_EQ(Page(), last);
}

TEST_F(SlideShowModeTest, PageDownsQueuedDuringAPageChangeTurnOnePage) {
  StartShow(1, kPointerInput);
  // These three wait in the queue while the fourth key is sent directly and turns the page.
  // PumpMessages then delivers whatever is left, so a key that outlived the page change would turn
  // another page and miss first + 1.
  for (int i = 0; i < 3; ++i) PostMessageW(pane->m_hWnd, WM_KEYDOWN, VK_NEXT, 1);
  Key(WM_KEYDOWN, VK_NEXT);
  PumpMessages();
  EXPECT_EQ(Page(), first + 1);
}

// A click pages on only with ClickChangeable, and never on a paste frame or
// a figure with a figure macro.
TEST_F(SlideShowModeTest, AClickPagesOnlyWhenAllowedAndNotOnALinkTarget) {
  enum class Under { kNothing, kLine, kFrame, kMacroFigure };
  struct Case {
    const char* what;
    int clickChangeable;
    Under under;
    // Pages the click turns: 1 expects first + 1 afterwards, 0 expects the show to stay on first.
    int turned;
  };
  const Case cases[] = {
      {"changes off", 0, Under::kNothing, 0},      {"empty page", 1, Under::kNothing, 1},
      {"plain line", 1, Under::kLine, 1},          {"paste frame", 1, Under::kFrame, 0},
      {"macro figure", 1, Under::kMacroFigure, 0}, {"frame, changes off", 0, Under::kFrame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slides->m_values.clickChangeable = c.clickChangeable;
    StartShow(1, kPointerInput);
    // Taken after the show has started, since the conversion needs the slide pane.
    const FDMPOINT at = CentreOnPage();
    std::vector<uint8_t> record;
    switch (c.under) {
      case Under::kNothing:
        break;
      case Under::kLine:
        // From 200 left of the point to 200 right of it, so the click hits the middle of the line.
        record = Line(at.x - 200, at.y, 400);
        break;
      case Under::kFrame:
        record = FrameWithoutItem(FDMRECT{at.x - 300, at.y - 300, at.x + 300, at.y + 300});
        break;
      case Under::kMacroFigure:
        record = GroupWithMacro(doc->GetStore(), at.x - 200, at.y, "OnClick");
        break;
    }
    if (!record.empty()) ASSERT_EQ(doc->AppendFigure(first, record.data()), 1);
    Click();
    EXPECT_EQ(Page(), first + c.turned);
    ASSERT_TRUE(slides->ExitSlideMode());
    PumpMessages();
    // The figure is deleted by index 0, which relies on the page having had no figure before.
    // Removing it leaves the page empty for the next case.
    if (!record.empty()) ASSERT_EQ(doc->DeleteFigure(first, 0), 1);
  }
}

TEST_F(SlideShowModeTest, ADoubleClickOpensAPasteFrameUnlessTheAnimationRuns) {
  StartShow(1, kPointerInput);
  const FDMPOINT at = CentreOnPage();
  std::vector<uint8_t> frame =
      FrameWithoutItem(FDMRECT{at.x - 300, at.y - 300, at.x + 300, at.y + 300});
  ASSERT_EQ(doc->AppendFigure(first, frame.data()), 1);
  slides->SetRunAnimation(true);
  // The frame would raise the activation failure if it were opened, so a plain return of 1 shows
  // that it was left alone.
  EXPECT_EQ(mode->OnLButtonDblClk(0, first, at.x, at.y), 1);
  slides->SetRunAnimation(false);
  // Set to 1 so that the check after the opening can tell a restored flag from one left at 0.
  view->SetEmbeddedControlsWord(1);
  try {
    // Called directly and not through a window message, so the exception reaches the catch below
    // without crossing a window procedure.
    mode->OnLButtonDblClk(0, first, at.x, at.y);
    ADD_FAILURE() << "the frame was not opened";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), CPasteFrameFigure::kErrActivationFailed);
  }
  // The view's animation flag is given back after the opening.
  EXPECT_EQ(view->GetEmbeddedControlsWord(), 1);
  view->SetEmbeddedControlsWord(0);
}

TEST_F(SlideShowModeTest, ADoubleClickRunsTheFigureMacroAndInMarkerInputNothing) {
  for (int input : {kPointerInput, kMarkerInput}) {
    SCOPED_TRACE(input);
    StartShow(1, input);
    const FDMPOINT at = CentreOnPage();
    std::vector<uint8_t> group = GroupWithMacro(doc->GetStore(), at.x - 200, at.y, "Present");
    ASSERT_EQ(doc->AppendFigure(first, group.data()), 1);
    RouteEventSink* sink = new RouteEventSink;
    IOleObject* object = nullptr;
    // Connected after the show has started, so the sink holds no events from its start.
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
    DWORD cookie = 0;
    ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
    // The answer is 1 in both inputs; what tells them apart is whether the macro event was fired.
    EXPECT_EQ(mode->OnLButtonDblClk(0, first, at.x, at.y), 1);
    std::vector<std::u16string> fired;
    for (const RouteEvent& event : sink->events) {
      // The second argument of the event carries the macro's name.
      if (event.id == kEventXbwRequireFigMacro) fired.emplace_back(event.args[1].bstrVal);
    }
    OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
    object->Release();
    sink->Release();
    EXPECT_EQ(fired, input == kPointerInput ? std::vector<std::u16string>{u"Present"}
                                            : std::vector<std::u16string>{});
    ASSERT_TRUE(slides->ExitSlideMode());
    PumpMessages();
    ASSERT_EQ(doc->DeleteFigure(first, 0), 1);
  }
}

TEST_F(SlideShowModeTest, InMarkerInputShiftSwitchesTheCursorAtOnce) {
  StartShow(1, kMarkerInput);
  EXPECT_EQ(pane->GetCursorShape(), CSlideShowMode::kMarkerCursor);
  // No mouse move is sent in between, so the key messages themselves must change the cursor.
  Key(WM_KEYDOWN, VK_SHIFT);
  EXPECT_EQ(pane->GetCursorShape(), CSlideShowMode::kMarkerShiftCursor);
  Key(WM_KEYUP, VK_SHIFT);
  EXPECT_EQ(pane->GetCursorShape(), CSlideShowMode::kMarkerCursor);
}

TEST_F(SlideShowModeTest, PointerInputShowsThePointerAndThePressedPointer) {
  StartShow(1, kPointerInput);
  EXPECT_EQ(pane->GetCursorShape(), CSlideShowMode::kPointerCursor);
  const POINT c = Centre();
  // No button message comes first: the pressed cursor follows from the button flag of the move
  // alone.
  SendMessageW(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  EXPECT_EQ(pane->GetCursorShape(), CSlideShowMode::kPointerPressedCursor);
  SendMessageW(pane->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
  EXPECT_EQ(pane->GetCursorShape(), CSlideShowMode::kPointerCursor);
}

TEST_F(SlideShowModeTest, ARightClickAsksForTheShowsMenuAtThePoint) {
  StartShow(1, kPointerInput);
  RouteEventSink* sink = new RouteEventSink;
  IOleObject* object = nullptr;
  doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  POINT screen = Centre();
  // WM_CONTEXTMENU carries screen coordinates, and the event is expected to hand the same ones on.
  ClientToScreen(pane->m_hWnd, &screen);
  // Also while the animation runs when no control lies under the point.
  for (int32_t animation : {0, 1}) {
    view->SetEmbeddedControlsWord(animation);
    SendMessageW(pane->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd),
                 MAKELPARAM(screen.x, screen.y));
  }
  view->SetEmbeddedControlsWord(0);
  std::vector<std::vector<LONG>> menus;
  for (const RouteEvent& event : sink->events) {
    if (event.id != kEventShortcutMenuRequired) continue;
    menus.push_back({event.args[0].lVal, event.args[1].lVal, event.args[2].lVal});
  }
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
  const std::vector<LONG> expected{CSlideShowMode::kShowMenu, screen.x, screen.y};
  // One event for each pass, both alike: the animation makes no difference on an empty point.
  EXPECT_EQ(menus, (std::vector<std::vector<LONG>>{expected, expected}));
}

// While the animation runs a right click on a playing control's frame
// (picture, movie, marquee) is left to the control; on anything else, and
// on every figure while the animation is off, the show's menu is asked for.
TEST_F(SlideShowModeTest, ARightClickOnAPlayingControlIsLeftToItWhileTheAnimationRuns) {
  struct Case {
    const char* what;
    const char16_t* progId;  // null: a line under the point
    int32_t animation;
    bool menu;
  };
  const Case cases[] = {
      {"picture, animation on", u"BW.PictureCtrl.1", 1, false},
      {"movie, animation on", u"BW.MovieCtrl.1", 1, false},
      {"marquee, animation on", u"BW.ImitateMarqueeCtrl.1", 1, false},
      {"chart, animation on", u"BW.Chart.1", 1, true},
      {"line, animation on", nullptr, 1, true},
      {"picture, animation off", u"BW.PictureCtrl.1", 0, true},
  };
  StartShow(1, kPointerInput);
  RouteEventSink* sink = new RouteEventSink;
  IOleObject* object = nullptr;
  doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  POINT screen = Centre();
  ClientToScreen(pane->m_hWnd, &screen);
  const FDMPOINT at = CentreOnPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> record = Line(at.x - 200, at.y, 400);
    if (c.progId) {
      COleUtlItem* item = doc->GetItemContainer()->NewControlItem();
      ASSERT_NE(item, nullptr);
      SetOleItemProgIDText(item, c.progId);
      // Replaces the line by a frame around the same point; the number written next ties it to the
      // new item.
      record = FrameWithoutItem(FDMRECT{at.x - 300, at.y - 300, at.x + 300, at.y + 300});
      shared::PutI32LE(record.data() + paste_frame::kItemNumberAt, item->GetItemNumber());
    }
    ASSERT_EQ(doc->AppendFigure(first, record.data()), 1);
    view->SetEmbeddedControlsWord(c.animation);
    // The show and the sink last through all cases, so the events are cleared to count those of
    // this click alone.
    sink->events.clear();
    SendMessageW(pane->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd),
                 MAKELPARAM(screen.x, screen.y));
    view->SetEmbeddedControlsWord(0);
    int menus = 0;
    for (const RouteEvent& event : sink->events) menus += event.id == kEventShortcutMenuRequired;
    EXPECT_EQ(menus, c.menu ? 1 : 0);
    // An appended figure is the last one, hence count - 1.
    ASSERT_EQ(doc->DeleteFigure(first, doc->GetFigureCount(first) - 1), 1);
  }
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

TEST_F(SlideShowModeTest, EndingTheModeEndsTheShowWithoutAskingForTheModeBack) {
  StartShow(1, kPointerInput);
  // The document's mode is switched directly, without ExitSlideMode, so the mode's end has to end
  // the show.
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_FALSE(slides->m_inSlideMode);
  EXPECT_EQ(view->GetLayout(), CDravView::kLayoutNormal);
  // Lets a posted request arrive before the mode is checked; without this the last check could
  // pass too early.
  PumpMessages();
  // No 32780 came after the switch to send the document back.
  EXPECT_EQ(doc->GetInputModeType(), 1);
}

// While the show's mode runs the window is locked, the automatic backup
// waits, the host sees the show (update code 0x202008F) and the view takes
// the accelerators of a running gesture (202); the mode's end gives each
// back (203).
TEST_F(SlideShowModeTest, TheShowsModeHoldsTheWindowTheBackupAndTheAcceleratorsWhileItRuns) {
  RouteEventSink* sink = new RouteEventSink;
  IOleObject* object = nullptr;
  doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  // Returns the lock values fired since the last call and empties the sink, so the start and the
  // end of the show are checked separately.
  auto locks = [&] {
    std::vector<bool> fired;
    for (const RouteEvent& event : sink->events) {
      // A VARIANT_BOOL holds -1 for true, so it is compared with 0 and not with 1.
      if (event.id == kEventXbwCurrentWindowLock) fired.push_back(event.args[0].boolVal != 0);
    }
    sink->events.clear();
    return fired;
  };
  // The count is compared with its value before the show, so it need not start at 0.
  const LONG busy = GetAutoBackupBusyCount();
  StartShow(1, kPointerInput);
  EXPECT_EQ(locks(), std::vector<bool>{true});
  EXPECT_EQ(GetAutoBackupBusyCount(), busy + 1);
  EXPECT_NE(view->IsCommandProhibited(0x202008F), 0);
  EXPECT_EQ(view->GetAcceleratorId(), 202u);
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_EQ(locks(), std::vector<bool>{false});
  EXPECT_EQ(GetAutoBackupBusyCount(), busy);
  EXPECT_EQ(view->IsCommandProhibited(0x202008F), 0);
  EXPECT_EQ(view->GetAcceleratorId(), 203u);
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

// Without the active pane the handlers do nothing: the pointer keeps its
// shape and the page stays; the mouse handlers and the key release answer
// 0, the key press 1. (A document makes its slide setup with itself, so
// the show's mode always finds one.)
void ExpectHandlersDoNothing(CSlideShowMode* mode, CEditPane* pane) {
  const int page = pane->GetCurrentPage();
  const int cursor = pane->GetCursorShape();
  // The flags and keys here are ones that change the cursor or the page in a running show, so a
  // handler that still acted would show up in the two checks at the end.
  EXPECT_EQ(mode->OnMouseMove(MK_SHIFT | MK_LBUTTON, page, 0, 0), 0);
  EXPECT_EQ(mode->OnLButtonDown(MK_LBUTTON, page, 0, 0), 0);
  EXPECT_EQ(mode->OnLButtonUp(0, page, 0, 0), 0);
  EXPECT_EQ(mode->OnLButtonDblClk(MK_LBUTTON, page, 0, 0), 0);
  EXPECT_EQ(mode->OnKeyDown(VK_SHIFT, 1, 0, page, 0, 0), 1);
  EXPECT_EQ(mode->OnKeyDown(VK_NEXT, 1, 0, page, 0, 0), 1);
  EXPECT_EQ(mode->OnKeyUp(VK_SHIFT, 1, 0, page, 0, 0), 0);
  EXPECT_EQ(pane->GetCurrentPage(), page);
  EXPECT_EQ(pane->GetCursorShape(), cursor);
}

TEST_F(SlideShowModeTest, WithoutAnActivePaneTheHandlersDoNothing) {
  for (const int input : {kPointerInput, kMarkerInput}) {
    SCOPED_TRACE(input);
    slides->m_values.clickChangeable = 1;
    StartShow(1, input);
    // With a page left to turn to, an unchanged page shows that the handlers did nothing, not that
    // the show was at its end.
    ASSERT_LT(Page(), last);
    doc->SetActiveView(nullptr);
    ExpectHandlersDoNothing(mode, pane);
    // The view is made active again before the mode is ended, and ending it lets the next input
    // start a new show.
    doc->SetActiveView(view);
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

}  // namespace slide_show_mode_test
