// The pane's input through its window: mouse buttons, moves, the wheel and
// the middle-button pan reach the document's mode in document units inside
// the idle bracket and are posted on to the view; keys reach the mode
// through the view's routes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "interaction/ModeOverlayManager.h"
#include "PaneFixture.h"
#include "bwctrl/CtlScroll.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "bwpre/Errors.h"
#include "outside/LegacyWheelWindow.h"
#include "shared/DocumentError.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "win/Version.h"

namespace {

using panetest::PaneTest;

// An arbitrary code that serves only as the payload of the exception raised below; no test
// compares its value.
constexpr shared::DocumentErrorCode kModeFailure = 0x2020BAD;

// A mode that records every routed call with the idle flag it saw, and may
// raise from its handlers.
class InputMode final : public CStandInMouseMode {
 public:
  // One routed call as the handler saw it. For key events keys holds the key or character code,
  // not the MK_ flags, and idle is the flag during the call, which differs from the flag the test
  // reads afterwards.
  struct Call {
    std::string slot;
    UINT keys;
    int page;
    int32_t x;
    int32_t y;
    int32_t idle;
  };
  explicit InputMode(CDravDoc* document) : CStandInMouseMode(document, MouseModeSpec{}) {}
  // Returns the field a test sets, so a test can put the mode in a gesture state without playing
  // the gesture through.
  int GetState() override { return state; }
  int OnMouseMove(UINT k, int p, int32_t x, int32_t y) override {
    return Record("move", k, p, x, y);
  }
  int OnLButtonDown(UINT k, int p, int32_t x, int32_t y) override {
    return Record("ldown", k, p, x, y);
  }
  int OnLButtonUp(UINT k, int p, int32_t x, int32_t y) override {
    return Record("lup", k, p, x, y);
  }
  int OnRButtonDown(UINT k, int p, int32_t x, int32_t y) override {
    return Record("rdown", k, p, x, y);
  }
  int OnRButtonUp(UINT k, int p, int32_t x, int32_t y) override {
    return Record("rup", k, p, x, y);
  }
  int OnEscapeKey(UINT k, int p, int32_t x, int32_t y) override {
    return Record("escape", k, p, x, y);
  }
  int OnBackspaceKey(UINT k, int p, int32_t x, int32_t y) override {
    return Record("backspace", k, p, x, y);
  }
  // Only the key code is kept, in the keys field; the two arguments after it are dropped, so no
  // test can check them through calls.
  int OnKeyDown(UINT key, UINT, UINT, int p, int32_t x, int32_t y) override {
    return Record("keydown", key, p, x, y);
  }
  // A character comes with a page but no position, so x and y are recorded as 0.
  int OnChar(UINT c, UINT, UINT, int p) override { return Record("char", c, p, 0, 0); }
  // Counts the call and then lets the base class store the flag, so GetIdle() stays truthful. The
  // count shows whether the bracket was opened at all, which the flag alone can't tell once it is
  // back at 1.
  void SetIdle(int32_t idle) override {
    ++idleCalls;
    CMouseMode::SetIdle(idle);
  }

  std::vector<Call> calls;
  int state = kStateIdle;
  bool raise = false;
  int idleCalls = 0;

 private:
  // Common end of all the recording handlers. The call is stored before the throw, so a test can
  // still inspect what a raising handler was given; otherwise it returns 1.
  int Record(const char* slot, UINT keys, int page, int32_t x, int32_t y) {
    calls.push_back({slot, keys, page, x, y, GetIdle()});
    if (raise) ThrowDocumentError(kModeFailure);
    return 1;
  }
};

class EditPaneInputTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    // What the input reset queues is taken before the view goes.
    state_.AtEnd(PumpMessages).Reset(BwResetInput);
    SizePane(pane, 300, 240);
    panetest::FirstPaint(pane);
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    // Takes off whatever the set-up has already posted to the view, so that tests which count
    // posted messages see only their own.
    DrainViewMouseMessages();
  }
  // Makes the document switch to a new InputMode and returns a plain pointer to it. Ownership
  // passes out of the factory with the unique_ptr, so the caller must not delete the result. It is
  // null if the factory was never called.
  InputMode* Install() {
    InputMode* made = nullptr;
    EXPECT_EQ(doc->SwitchInputMode(++modeType_,
                                   [&](int) {
                                     auto mode = std::make_unique<InputMode>(doc);
                                     made = mode.get();
                                     return mode;
                                   }),
              1);
    return made;
  }
  // A client point of the pane that lies on the page.
  POINT OnPage(const CEditPane* p) const {
    // Takes the corner where page and client area begin to overlap and goes 20 pixels in. With a
    // page left of 35 and a client left of 0, x is 55; with the page scrolled to -100, x is 20.
    // The visible part of the page must be larger than 20 pixels each way.
    const RECT page = p->GetPageClientRect();
    const RECT client = ClientOf(p);
    return POINT{std::max(page.left, client.left) + 20, std::max(page.top, client.top) + 20};
  }
  static RECT ClientOf(const CEditPane* p) {
    RECT r{};
    GetClientRect(p->m_hWnd, &r);
    return r;
  }
  // SendMessageW returns only after the window procedure has run, so the mode's calls can be
  // checked at once. Each coordinate is packed into 16 bits: -10 travels as 0xFFF6 and has to be
  // read back as signed.
  static LRESULT Send(CEditPane* p, UINT message, WPARAM keys, POINT client) {
    return SendMessageW(p->m_hWnd, message, keys, MAKELPARAM(client.x, client.y));
  }
  // The point is a copy, so mapping it in place leaves the caller's pane coordinates alone.
  POINT ViewPoint(const CEditPane* p, POINT client) const {
    MapWindowPoints(p->m_hWnd, view->m_hWnd, &client, 1);
    return client;
  }
  // The mouse messages posted to the view window, taken off its queue.
  std::vector<MSG> TakeViewMouseMessages() {
    std::vector<MSG> taken;
    MSG msg{};
    // The filter removes only mouse messages; others stay queued for whoever pumps next. Messages
    // come off in the order they were posted.
    while (PeekMessageW(&msg, view->m_hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      taken.push_back(msg);
    }
    return taken;
  }
  void DrainViewMouseMessages() { TakeViewMouseMessages(); }
  // For tests of key messages, which carry no pointer position of their own. SetCursorPos wants
  // screen coordinates, hence the conversion.
  void MoveCursorTo(const CEditPane* p, POINT client) {
    ClientToScreen(p->m_hWnd, &client);
    SetCursorPos(client.x, client.y);
  }
  int VerticalThumb(const CEditPane* p) const {
    // The mask asks for the position alone, so nPos is the only member to read afterwards.
    CTLITEMINFO info{sizeof info, CTLIF_POS, 0, 0, 0, 0, 0};
    EXPECT_TRUE(CtlGetItemInfo(p->GetVerticalScrollBar(), &info));
    return info.nPos;
  }
  // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates, so the client point is
  // converted first. The delta goes in the high word: -120 is cast to 0xFF88, which reads as -120
  // again when taken as signed.
  LRESULT Wheel(int delta, WPARAM keys, POINT client) {
    ClientToScreen(pane->m_hWnd, &client);
    return SendMessageW(pane->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)),
                        MAKELPARAM(client.x, client.y));
  }

  // Raised before each use, so the first installed mode has type 201 and no two modes of one test
  // share a number.
  int modeType_ = 200;
};

TEST_F(EditPaneInputTest, AButtonReachesTheModeInDocumentUnitsInsideTheIdleBracket) {
  InputMode* mode = Install();
  ASSERT_NE(mode, nullptr);
  const POINT at = OnPage(pane);
  Send(pane, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ASSERT_EQ(mode->calls.size(), 1u);
  const InputMode::Call& call = mode->calls[0];
  EXPECT_EQ(call.slot, "ldown");
  EXPECT_EQ(call.keys, MK_LBUTTON);
  EXPECT_EQ(call.page, pane->GetCurrentPage());
  EXPECT_EQ(call.x, pane->ClientToDocX(at.x));
  EXPECT_EQ(call.y, pane->ClientToDocY(at.y));
  // The two sides of the bracket: the flag is 0 while the handler runs and 1 again once the
  // message has been handled.
  EXPECT_EQ(call.idle, 0);
  EXPECT_EQ(mode->GetIdle(), 1);
}

TEST_F(EditPaneInputTest, AModeThatRaisesIsLeftIdleAndTheExceptionPassesOn) {
  InputMode* mode = Install();
  mode->raise = true;
  // The routed call passes the exception on to its caller...
  EXPECT_THROW(pane->ModeChar('a', 1, 0), CSprException);
  ASSERT_EQ(mode->calls.size(), 1u);
  // The handler ran inside the bracket and the flag is 1 after the throw, so the bracket must also
  // be closed on the exception path. A mode left at 0 would look busy for good.
  EXPECT_EQ(mode->calls[0].idle, 0);
  EXPECT_EQ(mode->GetIdle(), 1);
  // ... and the window procedure reports what a message's handler raised;
  // the mode is idle again.
  EXPECT_EQ(Send(pane, WM_LBUTTONDOWN, MK_LBUTTON, OnPage(pane)), 0);
  EXPECT_EQ(mode->calls.size(), 2u);
  EXPECT_EQ(mode->GetIdle(), 1);
}

TEST_F(EditPaneInputTest, ThePrivateZoomPanModeGetsEventsWithoutTouchingTheDocumentsMode) {
  InputMode* mode = Install();
  ASSERT_EQ(pane->StartPrivateZoomPan(1, 0), 1);
  ASSERT_NE(pane->GetPrivateMode(), nullptr);
  Send(pane, WM_MOUSEMOVE, 0, OnPage(pane));
  Send(pane, WM_LBUTTONDOWN, MK_LBUTTON, OnPage(pane));
  EXPECT_TRUE(mode->calls.empty());
  // An empty call list would not show a bracket opened around nothing; the counter does. The
  // bracket belongs to the mode that receives the event, here the private one.
  EXPECT_EQ(mode->idleCalls, 0);
  EXPECT_EQ(pane->GetPrivateMode()->GetIdle(), 1);
  pane->EndPrivateZoomPan();
}

TEST_F(EditPaneInputTest, MouseMessagesArePostedToTheViewInViewClientCoordinates) {
  const POINT at = OnPage(pane);
  const POINT inView = ViewPoint(pane, at);
  struct Case {
    UINT sent;
    UINT posted;  // 0: nothing posted
    int viewerMode;
  };
  // The rows that differ from a plain pass-through: a right double click is posted as a plain
  // right press, a right release is posted only in viewer mode 1, and the middle button is not
  // posted in either direction.
  const Case cases[] = {
      {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 0},
      {WM_LBUTTONUP, WM_LBUTTONUP, 0},
      {WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, 0},
      {WM_RBUTTONDOWN, WM_RBUTTONDOWN, 0},
      {WM_RBUTTONDBLCLK, WM_RBUTTONDOWN, 0},
      {WM_MOUSEMOVE, WM_MOUSEMOVE, 0},
      {WM_RBUTTONUP, 0, 0},
      {WM_RBUTTONUP, WM_RBUTTONUP, 1},
      {WM_MBUTTONDOWN, 0, 0},
      {WM_MBUTTONUP, 0, 0},
  };
  // The document's own select mode first, then a mode that takes every
  // event: what reaches the mode does not change what is posted.
  for (bool recording : {false, true}) {
    if (recording) Install();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "message " << c.sent << " recording " << recording);
      doc->StoreViewerMode(c.viewerMode);
      Send(pane, c.sent, 0, at);
      // The send has returned, so whatever the pane posts for this case is already in the queue.
      // Taking it here also leaves the queue empty for the next case.
      const std::vector<MSG> posted = TakeViewMouseMessages();
      if (c.posted == 0) {
        EXPECT_TRUE(posted.empty());
        continue;
      }
      ASSERT_EQ(posted.size(), 1u);
      EXPECT_EQ(posted[0].message, c.posted);
      // LOWORD gives an unsigned value; without the cast a negative view coordinate would come out
      // as a large positive one.
      EXPECT_EQ(static_cast<int16_t>(LOWORD(posted[0].lParam)), inView.x);
      EXPECT_EQ(static_cast<int16_t>(HIWORD(posted[0].lParam)), inView.y);
    }
  }
  doc->StoreViewerMode(0);
}

TEST_F(EditPaneInputTest, AModeInAGestureShowsItsOverlaysOnlyWhileThePointerIsOverThePane) {
  InputMode* mode = Install();
  CModeOverlayManager* overlays = doc->GetOverlayManager();
  const POINT at = OnPage(pane);
  const int16_t page = static_cast<int16_t>(pane->GetCurrentPage());
  CModeOverlay* overlay = overlays->CreatePointOverlay(
      page, FDMPOINT{pane->ClientToDocX(at.x), pane->ClientToDocY(at.y)}, 1, 0);
  ASSERT_NE(overlay, nullptr);
  // A first move inside the pane brings the overlay to the shown state, the starting point for the
  // checks that follow.
  Send(pane, WM_MOUSEMOVE, 0, at);
  ASSERT_TRUE(overlay->IsShown());
  const POINT outside{-10, -10};
  // Idle and state 4 keep the overlays; a tracking mode hides them outside
  // and shows them again inside.
  for (int state : {CMouseMode::kStateIdle, CMouseMode::kStateDraggingOther}) {
    mode->state = state;
    Send(pane, WM_MOUSEMOVE, 0, outside);
    EXPECT_TRUE(overlay->IsShown()) << state;
    Send(pane, WM_MOUSEMOVE, 0, at);
  }
  mode->state = CMouseMode::kStateTracking;
  Send(pane, WM_MOUSEMOVE, 0, outside);
  EXPECT_FALSE(overlay->IsShown());
  // A second move outside must leave the overlay hidden; repeating the move must not toggle it.
  Send(pane, WM_MOUSEMOVE, 0, outside);
  EXPECT_FALSE(overlay->IsShown());
  Send(pane, WM_MOUSEMOVE, 0, at);
  EXPECT_TRUE(overlay->IsShown());
  mode->state = CMouseMode::kStateIdle;
  overlays->DestroyOverlay(&overlay);
}

TEST_F(EditPaneInputTest, APressInAnInactivePaneReachesNoModeAndItsReleaseActivatesThePane) {
  ASSERT_NE(view->SplitPane(pane), nullptr);
  CEditPane* second = nullptr;
  // GetNextPane advances p itself, so the loop header has no step. The pane that isn't the
  // original one is the new half of the split.
  for (POSITION p = view->GetFirstPanePosition(); p;) {
    CEditPane* candidate = view->GetNextPane(p);
    if (candidate != pane) second = candidate;
  }
  ASSERT_NE(second, nullptr);
  // The fixture prepared only the first pane; the new one needs the same first paint and page
  // position before OnPage gives a usable point.
  panetest::FirstPaint(second);
  ASSERT_EQ(panetest::ShowPageCorner(second, CEditPane::kSpecialZoomActualSize), 1);
  ASSERT_EQ(view->GetFocusPane(), pane);
  InputMode* mode = Install();
  const POINT at = OnPage(second);
  Send(second, WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_TRUE(mode->calls.empty());
  EXPECT_EQ(view->GetFocusPane(), pane);
  // The release both activates the pane and is routed, so a mode can receive a button release
  // without having seen the press.
  Send(second, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(view->GetFocusPane(), second);
  ASSERT_EQ(mode->calls.size(), 1u);
  EXPECT_EQ(mode->calls[0].slot, "lup");
  // The position is converted by the pane that got the message, not by the one that had the focus
  // before it.
  EXPECT_EQ(mode->calls[0].x, second->ClientToDocX(at.x));
}

TEST_F(EditPaneInputTest, RightButtonEventsDoNothingWhileAFrameIsUIActive) {
  InputMode* mode = Install();
  // In viewer mode 0 a right release is not posted anyway, so an empty queue would prove nothing
  // for it. Mode 1 makes the UI-active frame the only reason for the silence.
  doc->StoreViewerMode(1);
  view->SetFrameUIActive(true);
  for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}) {
    Send(pane, message, MK_RBUTTON, OnPage(pane));
  }
  EXPECT_TRUE(mode->calls.empty());
  EXPECT_TRUE(TakeViewMouseMessages().empty());
  // The same press and release now arrive, which shows that the flag held them back, not the point
  // or the mode.
  view->SetFrameUIActive(false);
  Send(pane, WM_RBUTTONDOWN, MK_RBUTTON, OnPage(pane));
  Send(pane, WM_RBUTTONUP, 0, OnPage(pane));
  ASSERT_EQ(mode->calls.size(), 2u);
  EXPECT_EQ(mode->calls[0].slot, "rdown");
  EXPECT_EQ(mode->calls[1].slot, "rup");
  doc->StoreViewerMode(0);
}

TEST_F(EditPaneInputTest, ReleasingTheMiddleButtonDuringADragScrollEndsItAtTheNextMove) {
  InputMode* mode = Install();
  const POINT start = OnPage(pane);
  Send(pane, WM_MBUTTONDOWN, MK_MBUTTON, start);
  ASSERT_TRUE(pane->IsPanning());
  EXPECT_EQ(pane->GetCursorShape(), 0);
  const RECT before = pane->GetVisibleRect();
  // The pointer goes 10 right and 20 down with the middle button still flagged, so this move
  // continues the pan.
  Send(pane, WM_MOUSEMOVE, MK_MBUTTON, POINT{start.x + 10, start.y + 20});
  const RECT after = pane->GetVisibleRect();
  // The page follows the pointer: the visible rectangle moves the other way.
  EXPECT_LT(after.left, before.left);
  EXPECT_LT(after.top, before.top);
  EXPECT_TRUE(mode->calls.empty());
  // The release went elsewhere; the next move, whatever else is pressed,
  // ends the pan without scrolling.
  Send(pane, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, POINT{start.x + 40, start.y + 40});
  EXPECT_FALSE(pane->IsPanning());
  // The last move lies 30 pixels right and 20 down of the previous one; had it still been panned,
  // left and top would have changed.
  EXPECT_EQ(pane->GetVisibleRect().left, after.left);
  EXPECT_EQ(pane->GetVisibleRect().top, after.top);
}

TEST_F(EditPaneInputTest, AWheelNotchDownScrollsTheLinesTimesTenPixels) {
  // The thumb needs room below it: the largest case moves it 50, and at the end of its range it
  // would stop short.
  panetest::ZoomIn(pane);
  const POINT at = OnPage(pane);
  struct Case {
    UINT setting;
    int pixels;
  };
  // Ten pixels a line: 3 lines give 30 and 5 give 50. WHEEL_PAGESCROLL is a marker, not a count,
  // and is treated as 3 lines.
  for (const Case& c : {Case{3, 30}, Case{5, 50}, Case{WHEEL_PAGESCROLL, 30}}) {
    SCOPED_TRACE(c.setting);
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, c.setting, nullptr, 0));
    const int before = VerticalThumb(pane);
    EXPECT_EQ(Wheel(-WHEEL_DELTA, 0, at), 1);
    EXPECT_EQ(VerticalThumb(pane), before + c.pixels);
    // The notch back up returns the thumb to its start, so each case begins from the same
    // position.
    Wheel(WHEEL_DELTA, 0, at);
    EXPECT_EQ(VerticalThumb(pane), before);
  }
  // The setting is shared by the whole system, not owned by the fixture, so it is put back to 3
  // for the tests that follow.
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
}

TEST_F(EditPaneInputTest, CtrlWheelZoomsByATenthAndStopsAtTheLimits) {
  const POINT at = OnPage(pane);
  struct Case {
    int start;
    int delta;
    int zoom;
  };
  // From 1000 a notch changes the zoom by 100, to 900 or 1100. At 50 and 8000 a notch outwards
  // leaves the zoom unchanged.
  const Case cases[] = {{1000, -WHEEL_DELTA, 900},
                        {1000, WHEEL_DELTA, 1100},
                        {50, -WHEEL_DELTA, 50},
                        {8000, WHEEL_DELTA, 8000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.delta);
    pane->ZoomAtPoint(c.start, at);
    // Makes sure the start value was accepted as given; otherwise the limit rows could pass from a
    // different zoom.
    ASSERT_EQ(pane->GetZoom(), c.start);
    Wheel(c.delta, MK_CONTROL, at);
    EXPECT_EQ(pane->GetZoom(), c.zoom);
  }
}

TEST_F(EditPaneInputTest, EscapeAndBackspaceReachTheModeOnlyWithTheTrackingAccelerators) {
  InputMode* mode = Install();
  MoveCursorTo(pane, OnPage(pane));
  // Lets any move message caused by placing the cursor reach the mode now, before calls is cleared
  // and the keys are counted.
  PumpMessages();
  for (UINT table : {CMouseMode::kIdleAccelerators, CMouseMode::kTrackingAccelerators}) {
    SCOPED_TRACE(table);
    mode->calls.clear();
    ASSERT_NE(view->LoadAccelerators(table), nullptr);
    // The messages go straight to the view's window procedure, past any accelerator translation in
    // a message loop. The lParam of 1 is a repeat count of one.
    for (WPARAM key : {VK_ESCAPE, VK_BACK}) SendMessageW(view->m_hWnd, WM_KEYDOWN, key, 1);
    std::vector<std::string> slots;
    for (const auto& call : mode->calls) slots.push_back(call.slot);
    // The two keys count as handled either way: neither goes on as a key.
    if (table == CMouseMode::kTrackingAccelerators) {
      EXPECT_EQ(slots, (std::vector<std::string>{"escape", "backspace"}));
    } else {
      // Empty also rules out a "keydown" entry, so with the idle table the two keys are swallowed
      // and not passed on as ordinary keys.
      EXPECT_TRUE(slots.empty());
    }
  }
  // Other keys go on to the mode's key handler.
  mode->calls.clear();
  SendMessageW(view->m_hWnd, WM_KEYDOWN, 'A', 1);
  ASSERT_EQ(mode->calls.size(), 1u);
  EXPECT_EQ(mode->calls[0].slot, "keydown");
  EXPECT_EQ(mode->calls[0].keys, static_cast<UINT>('A'));
}

TEST_F(EditPaneInputTest, CursorIdFiftyLeavesTheCursorAsItIs) {
  HCURSOR before = LoadCursorW(nullptr, IDC_CROSS);
  ASSERT_NE(before, nullptr);
  // These ids lie in the gaps between the cursor ranges, where PaneCursorIndex gives -1 in the
  // test below. The cross is set anew for each id, so a change made by one can't hide in the next.
  for (int id : {50, 35, 69, 75, 95, 133}) {
    SCOPED_TRACE(id);
    SetCursor(before);
    pane->SetCursorShape(id);
    pane->ApplyCursor();
    EXPECT_EQ(GetCursor(), before);
  }
}

TEST_F(EditPaneInputTest, SetCursorTakesTheEditOrViewerCursorAndRecordsTheMousePane) {
  // Cleared first, so that the later check can only pass if WM_SETCURSOR recorded the pane.
  doc->SetMousePane(nullptr);
  SendMessageW(pane->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->m_hWnd), HTCLIENT);
  EXPECT_EQ(pane->GetCursorShape(), 2);
  EXPECT_EQ(TheDravApp().GetMousePane(), pane);
  doc->StoreViewerMode(1);
  SendMessageW(pane->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(pane->m_hWnd), HTCLIENT);
  EXPECT_EQ(pane->GetCursorShape(), 0);
  doc->StoreViewerMode(0);
}

// Gaps in the ids take no table entries: 0 to 34 map to themselves, 70 to 74 subtract 35, 90 to 94
// subtract 50 and 100 to 132 subtract 55, so 132 gives 77. Ids outside these ranges give -1. A
// cursor added to one range shifts the index of every later one.
TEST(PaneCursorIndexTest, TheCursorIdRangesFollowOneAnotherInTheCursorTable) {
  const struct {
    int id;
    int index;
  } cases[] = {{0, 0},    {34, 34},  {35, -1},  {50, -1},  {69, -1}, {70, 35},
               {74, 39},  {75, -1},  {90, 40},  {94, 44},  {95, -1}, {99, -1},
               {100, 45}, {105, 50}, {132, 77}, {133, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(PaneCursorIndex(c.id), c.index) << c.id;
}

TEST_F(EditPaneInputTest, WithSwappedButtonsThePhysicalLeftButtonGivesTheRightButtonFlag) {
  BwFeedMouseButton(VK_LBUTTON, true);
  EXPECT_EQ(GetAsyncMouseKeyFlags() & (MK_LBUTTON | MK_RBUTTON), MK_LBUTTON);
  BwSetSystemMetric(SM_SWAPBUTTON, 1);
  EXPECT_EQ(GetAsyncMouseKeyFlags() & (MK_LBUTTON | MK_RBUTTON), MK_RBUTTON);
  // The left button is released before the right one goes down, so that only one flag can be set
  // at each check.
  BwFeedMouseButton(VK_LBUTTON, false);
  BwFeedMouseButton(VK_RBUTTON, true);
  EXPECT_EQ(GetAsyncMouseKeyFlags() & (MK_LBUTTON | MK_RBUTTON), MK_LBUTTON);
  BwFeedMouseButton(VK_RBUTTON, false);
  // The swapped metric would outlast this test and turn the buttons round in later ones.
  BwResetSystemMetrics();
}

}  // namespace

namespace {

// The wheel's line count on the older systems comes from the legacy wheel
// window; without it, three lines.
TEST(WheelScrollLinesTest, TheNineXBranchAsksTheLegacyWheelWindow) {
  EXPECT_EQ(CEditPane::GetWheelScrollLines(), 3);
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 5, nullptr, 0));
  EXPECT_EQ(CEditPane::GetWheelScrollLines(), 5);
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);

  constexpr DWORD kWindows95Build = 950;
  BwSetWindowsVersion(4, 0, kWindows95Build, VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_EQ(CEditPane::GetWheelScrollLines(), 3);
  // The window answers 8 while the system setting is back at 3, so a result of 8 can only have
  // come from the window.
  HWND wheel = CreateLegacyWheelWindow(8);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(CEditPane::GetWheelScrollLines(), 8);
  // NT before version 4 takes the same branch.
  BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(CEditPane::GetWheelScrollLines(), 8);
  DestroyWindow(wheel);
  // The window is looked for on each call and not remembered: once it is destroyed the count falls
  // back to 3.
  EXPECT_EQ(CEditPane::GetWheelScrollLines(), 3);
  BwResetWindowsVersion();
}

}  // namespace

// While the document's mouse-input lock is 1 the pane swallows every mouse
// message: no mode hears of it and nothing is posted to the view.
TEST_F(EditPaneInputTest, TheMouseInputLockSwallowsEveryMouseMessage) {
  InputMode* mode = Install();
  ASSERT_NE(mode, nullptr);
  const POINT at = OnPage(pane);
  doc->SetMouseInputLock(1);
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                       WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
    SCOPED_TRACE(message);
    EXPECT_EQ(Send(pane, message, 0, at), 0);
  }
  EXPECT_TRUE(mode->calls.empty());
  EXPECT_TRUE(TakeViewMouseMessages().empty());
  // Control case: with the lock off, a press at the same point reaches the mode, so the lock was
  // what stopped it.
  doc->SetMouseInputLock(0);
  Send(pane, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ASSERT_EQ(mode->calls.size(), 1u);
  EXPECT_EQ(mode->calls[0].slot, "ldown");
}

// "DOLE_ChangeItemState" to a pane moves the document's item of the number
// in wParam to the state in lParam.
TEST_F(EditPaneInputTest, TheItemStateMessageGoesToTheDocumentsItemContainer) {
  CDravItemContainer* items = doc->GetItemContainer();
  ASSERT_NE(items, nullptr);
  // The container takes the new item; the returned pointer is only for reading its number and
  // state, and is not to be used after the delete at the end.
  COleUtlItem* item = OleUtlAddItem(items, std::make_unique<COleUtlEmbedItem>());
  const UINT message = TheDravApp().GetItemStateMessage();
  ASSERT_NE(message, 0u);
  // A registered message has no fixed number, but the same name yields the same number throughout
  // a session, so any sender that registers this name reaches the pane.
  EXPECT_EQ(message, RegisterWindowMessageW(u"DOLE_ChangeItemState"));
  SendMessageW(pane->m_hWnd, message, static_cast<WPARAM>(item->GetItemNumber()), kOleUtlStateOpen);
  EXPECT_EQ(item->GetState(), kOleUtlStateOpen);
  OleUtlDeleteItem(item, 1);
}
