// The view control's routes: its accelerator table, the messages it handles
// itself (input-macro results, the end-of-drawing notice, the pending mode
// notice, dropped files, context menus, child presses, showing), the Alt and
// Escape keys for the focus pane, the mouse over the panes, the focus steps,
// the view states of the setups and document display values, and the scroll
// palette of the active pane.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "shell/ComponentIds.h"
#include "figures/CompositeRecord.h"
#include "shell/DravEvents.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "interaction/MouseModeFactory.h"
#include "view/PaneCrosshair.h"
#include "PaneProbe.h"
#include "view/PaneRuler.h"
#include "ProcessStateGuard.h"
#include "RouteEventSink.h"
#include "interaction/SelectionManager.h"
#include "text/TextFrameEditor.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "bwtex/TexInputLanguage.h"
#include "com/Bstr.h"
#include "com/SimpleUnknown.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "win/Font.h"
#include "win/GlobalMemory.h"
#include "win/Timer.h"

namespace {

// What the recording mode was given.
struct RouteCall {
  std::string what;
  UINT key;
  UINT repeat;
  int page;
  int x;
  int y;
};

// A mouse mode that records the keys and menu requests the view passes on
// and reports the selection state the test sets.
class RouteRecordingMode final : public CStandInMouseMode {
 public:
  RouteRecordingMode(CDravDoc* document, std::vector<RouteCall>* calls, const int* state,
                     const std::function<void()>* menuHook)
      : CStandInMouseMode(document, MouseModeSpec{}),
        calls_(calls),
        state_(state),
        menuHook_(menuHook) {}
  int GetState() override { return *state_; }
  int OnKeyDown(UINT key, UINT repeat, UINT, int page, int32_t x, int32_t y) override {
    calls_->push_back({"down", key, repeat, page, x, y});
    return 1;
  }
  int OnKeyUp(UINT key, UINT repeat, UINT, int page, int32_t x, int32_t y) override {
    calls_->push_back({"up", key, repeat, page, x, y});
    return 1;
  }
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override {
    calls_->push_back({"move", keys, 0, page, x, y});
    return 1;
  }
  int OnContextMenu(int page, int x, int y) override {
    calls_->push_back({"menu", 0, 0, page, x, y});
    if (*menuHook_) (*menuHook_)();
    return 1;
  }
  // A mode of type 64 draws the figures itself.
  int DrawFigures(HDC, CEditPane*) override {
    calls_->push_back({"draw", 0, 0, 0, 0, 0});
    if (*menuHook_) (*menuHook_)();
    return 1;
  }

 private:
  std::vector<RouteCall>* calls_;
  const int* state_;
  const std::function<void()>* menuHook_;
};

class ViewRoutesTest : public ViewTest {
 protected:
  // Makes the document (after the test set its container's ambients),
  // connects the event sink and activates the view.
  void Start() {
    Connect();
    view = doc_->Activate();
    ASSERT_NE(view, nullptr);
    doc = doc_->get();
    sink->Clear();
  }
  // Makes the document and connects the event sink.
  void Connect() {
    doc_ = std::make_unique<ViewTestDocument>(*container);
    state_.AtEnd([this] { doc_.reset(); });
    doc_->get()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    sink = new RouteEventSink;
    state_.AtEnd([this] { sink->Release(); });
    state_.AtEnd([this] { object_->Release(); });
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
    state_.AtEnd([this] { OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_); });
  }
  void SetUp() override {
    ViewTest::SetUp();
    // The host's notice mode and the command line's hiding are the
    // component's, kept for all of its documents.
    state_.Reset([] {
      SetHostNotifyMode(false);
      SetHideCommandLine(0);
    });
  }
  void TearDown() override {
    state_.Release();
    ViewTest::TearDown();
  }
  // Installs the recording mode as the document's mode of type.
  void InstallMode(int type) {
    ASSERT_EQ(doc->SwitchInputMode(type,
                                   [this](int) {
                                     return std::make_unique<RouteRecordingMode>(
                                         doc, &calls, &modeState, &menuHook);
                                   }),
              1);
    sink->Clear();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  std::unique_ptr<ViewTestDocument> doc_;
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
  testsupport::ProcessStateGuard state_;
  RouteEventSink* sink = nullptr;
  CDravView* view = nullptr;
  CDravDoc* doc = nullptr;
  std::vector<RouteCall> calls;
  int modeState = CMouseMode::kStateIdle;
  std::function<void()> menuHook;
};

TEST_F(ViewRoutesTest, TheWindowLoadsTheModeTableWhoseKeysBecomeViewCommands) {
  Start();
  EXPECT_EQ(view->GetAcceleratorId(), CDravView::kModeAcceleratorTable);
  ASSERT_NE(view->GetAccelerators(), nullptr);
  HWND pane = view->GetFocusPane()->m_hWnd;
  struct Case {
    UINT key;
    BOOL handled203;
    BOOL handled202;
  };
  // 203 holds Enter and Space; 202 also Backspace and Escape.
  const Case cases[] = {
      {VK_RETURN, TRUE, TRUE}, {VK_SPACE, TRUE, TRUE}, {VK_BACK, FALSE, TRUE}, {'A', FALSE, FALSE}};
  for (const Case& c : cases) {
    MSG msg{pane, WM_KEYDOWN, c.key, 1};
    EXPECT_EQ(view->PreTranslateMessage(&msg), c.handled203) << c.key;
  }
  ASSERT_NE(view->LoadAccelerators(202), nullptr);
  EXPECT_EQ(view->GetAcceleratorId(), 202u);
  for (const Case& c : cases) {
    MSG msg{pane, WM_KEYDOWN, c.key, 1};
    EXPECT_EQ(view->PreTranslateMessage(&msg), c.handled202) << c.key;
  }
  // A table the component does not have leaves the view's table as it was.
  EXPECT_EQ(view->LoadAccelerators(999), nullptr);
  EXPECT_EQ(view->GetAcceleratorId(), 202u);
  MSG back{pane, WM_KEYDOWN, VK_BACK, 1};
  EXPECT_TRUE(view->PreTranslateMessage(&back));
}

// A 24-byte result block of the macro-driven input modes.
HGLOBAL InputMacroBlock(uint32_t type, uint32_t result, std::array<int32_t, 4> points) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 24);
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  shared::PutU32LE(bytes, type);
  shared::PutU32LE(bytes + 4, result);
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutU32LE(bytes + 8 + 4 * i, static_cast<uint32_t>(points[i]));
  }
  GlobalUnlock(block);
  return block;
}

TEST_F(ViewRoutesTest, InputMacroResultsFireByModeTypeInUserUnitsAndTheBlockIsFreed) {
  // The application registers the message when it starts.
  ASSERT_TRUE(TheDravApp().InitComponent(TheDravApp().m_hInstance));
  state_.AtEnd([] { TheDravApp().ExitInstance(); });
  Start();
  const std::array<int32_t, 4> points{-16384 + 400, -16384 + 800, -16384 + 1200, -16384 + 40};
  struct Case {
    uint32_t type;
    DISPID event;  // 0: none
    size_t pointValues;
  };
  const Case cases[] = {{90, kEventInputPoint, 2},      {91, kEventInputRegion, 4},
                        {92, kEventInputBoxPoint, 2},   {93, kEventRegion, 0},
                        {94, kEventWaitMouseButton, 0}, {95, 0, 0}};
  const UINT message = TheDravApp().GetReturnInputMacroMessage();
  ASSERT_NE(message, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    sink->Clear();
    HGLOBAL block = InputMacroBlock(c.type, 1, points);
    SendMessageW(view->m_hWnd, message, 0, reinterpret_cast<LPARAM>(block));
    EXPECT_EQ(GlobalSize(block), 0u);  // freed
    if (c.event == 0) {
      EXPECT_TRUE(sink->events.empty());
      continue;
    }
    ASSERT_EQ(sink->Ids(), std::vector<DISPID>{c.event});
    const auto& args = sink->events[0].args;
    ASSERT_EQ(args.size(), 1 + c.pointValues);
    EXPECT_EQ(args[0].boolVal, VARIANT_TRUE);
    for (size_t i = 0; i < c.pointValues; ++i) {
      const double expected =
          i % 2 == 0 ? doc->ToUserXReal(points[i]) : doc->ToUserYReal(points[i]);
      EXPECT_DOUBLE_EQ(args[1 + i].dblVal, expected) << i;
    }
  }
  // 400 units from the page's left edge are 10 mm.
  EXPECT_DOUBLE_EQ(doc->ToUserXReal(points[0]), 10.0);
}

TEST_F(ViewRoutesTest, EndOfDrawingNoticeAndPendingModeNoticeFireFromTheView) {
  Start();
  SetHostNotifyMode(true);
  CEditSetup* setup = TheDravApp().GetEditSetup();
  ASSERT_NE(setup, nullptr);
  setup->m_macroMode = 2;
  doc->SetActiveView(view);
  // The panes' first paints tell the host of the scroll palette first.
  Pump();
  sink->Clear();
  doc->PostHostNotify(1);
  EXPECT_EQ(setup->m_macroMode, 0);
  Pump();
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwEndDrawing});
  EXPECT_EQ(sink->events[0].args[0].boolVal, VARIANT_TRUE);

  InstallMode(3);
  PendingPointNotice notice;
  notice.code = PendingPointNotice::kNoticeCenterRefer;
  doc->GetCurrentMode()->CarryState(notice);
  SendMessageW(view->m_hWnd, WM_COMMAND, 32789, 0);
  EXPECT_EQ(sink->Ids(), std::vector<DISPID>{kEventDecideCenterRefer});
  // The notice was taken: a second command fires nothing.
  SendMessageW(view->m_hWnd, WM_COMMAND, 32789, 0);
  EXPECT_EQ(sink->events.size(), 1u);
}

// The view's edit-mode commands report the mode each stands for (32780 the
// previous one); the ignored commands fire nothing.
TEST_F(ViewRoutesTest, EditModeCommandsFireRenewEditModeWithTheirModes) {
  Start();
  Pump();
  struct Case {
    UINT command;
    int mode;
  };
  const Case cases[] = {{32781, 1}, {32783, 3}, {32785, 50}, {32786, 97}, {32790, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    sink->Clear();
    EXPECT_EQ(SendMessageW(view->m_hWnd, WM_COMMAND, c.command, 0), 0);
    ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwRenewEditMode});
    EXPECT_EQ(sink->events[0].args[0].iVal, static_cast<SHORT>(doc->GetEditModeOf(c.mode)));
  }
  InstallMode(3);
  InstallMode(1);
  ASSERT_EQ(doc->GetPreviousInputModeType(), 3);
  sink->Clear();
  SendMessageW(view->m_hWnd, WM_COMMAND, 32780, 0);
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwRenewEditMode});
  EXPECT_EQ(sink->events[0].args[0].iVal, static_cast<SHORT>(doc->GetEditModeOf(3)));
  sink->Clear();
  for (UINT ignored : {32768u, 32769u, 32770u, 58114u}) {
    SendMessageW(view->m_hWnd, WM_COMMAND, ignored, 0);
  }
  EXPECT_TRUE(sink->events.empty());
}

TEST_F(ViewRoutesTest, DroppedFilesReachTheContainerUnlessLockedOrAFrameIsActive) {
  Start();
  ASSERT_TRUE(GetWindowLongW(view->m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  CEditPane* pane = view->GetActivePane();
  POINT inView{30, 40};
  POINT expected = inView;
  MapWindowPoints(view->m_hWnd, pane->m_hWnd, &expected, 1);
  pane->ClientToDocPoint(&expected);

  ASSERT_TRUE(BwFeedDropFiles(view->m_hWnd, inView, {u"Z:\\a.bdd", u"Z:\\b.bdd"}));
  Pump();
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwDropFiles});
  const auto& args = sink->events[0].args;
  EXPECT_EQ(args[0].iVal, 2);
  EXPECT_EQ(args[2].lVal, static_cast<LONG>(doc->ToUserXReal(expected.x) * 100));
  EXPECT_EQ(args[3].lVal, static_cast<LONG>(doc->ToUserYReal(expected.y) * 100));

  // The window lock refuses with a beep; an active frame ignores silently.
  sink->Clear();
  const unsigned beeps = BwMessageBeepCount();
  view->ProhibitOperation(kWindowLockCode);
  ASSERT_TRUE(BwFeedDropFiles(view->m_hWnd, inView, {u"Z:\\a.bdd"}));
  Pump();
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  view->AllowOperation(kWindowLockCode);
  view->SetFrameUIActive(true);
  ASSERT_TRUE(BwFeedDropFiles(view->m_hWnd, inView, {u"Z:\\a.bdd"}));
  Pump();
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_TRUE(sink->events.empty());
}

// The drop point is the dropping program's and may lie anywhere: one whose
// document position lies past the 32-bit range still reaches the container,
// at the edge of the range.
TEST_F(ViewRoutesTest, ADropPointFarOutsideThePaneStillReachesTheContainer) {
  Start();
  CEditPane* pane = view->GetActivePane();
  POINT origin{0, 0};
  MapWindowPoints(pane->m_hWnd, view->m_hWnd, &origin, 1);
  // A pane x whose length in document units just passes 2^31.
  const int64_t zoom = pane->GetZoom();
  const int64_t paneX = ((int64_t{1} << 31) + 100) * zoom * 96 / (1000 * 1016) + 1;
  const POINT at{static_cast<LONG>(paneX + origin.x), origin.y};
  ASSERT_TRUE(BwFeedDropFiles(view->m_hWnd, at, {u"Z:\\a.bdd"}));
  Pump();
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwDropFiles});
  EXPECT_EQ(sink->events[0].args[0].iVal, 1);
  // Its position in hundredths of user units is held to the 32-bit range.
  ASSERT_GT(doc->ToUserXReal(INT32_MAX) * 100, double{INT32_MAX});
  EXPECT_EQ(sink->events[0].args[2].lVal, INT32_MAX);
}

TEST_F(ViewRoutesTest, InTheFigureEditExecutionTheViewTakesNoFiles) {
  doc_ = std::make_unique<ViewTestDocument>(*container);
  (*doc_)->InitializeData();
  (*doc_)->SetFigureEditExecution(1);
  view = doc_->Activate();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(GetWindowLongW(view->m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(ViewRoutesTest, TheFrameActivationEventSetsAndClearsTheViewsFlag) {
  Start();
  doc->SetActiveView(view);
  IDispatch* frame = doc->GetHostApplicationObject();
  ASSERT_NE(frame, nullptr);
  doc->FireFrameUIActiveChanged(true, frame, false);
  EXPECT_TRUE(view->IsFrameUIActive());
  doc->FireFrameUIActiveChanged(false, frame, false);
  EXPECT_FALSE(view->IsFrameUIActive());
  frame->Release();
}

TEST_F(ViewRoutesTest, ContextMenusGoThroughAPaneToTheModeUnlessTheApplicationIsBusy) {
  Start();
  InstallMode(3);
  CEditPane* pane = view->GetFocusPane();
  const int page = pane->GetCurrentPage();
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  POINT inPane{client.right / 2, client.bottom / 2};
  ClientToScreen(pane->m_hWnd, &inPane);
  const WPARAM paneWindow = reinterpret_cast<WPARAM>(pane->m_hWnd);
  const LPARAM paneScreen = MAKELPARAM(inPane.x, inPane.y);

  TheDravApp().BeginBusy();
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, paneWindow, paneScreen);
  EXPECT_TRUE(calls.empty());
  TheDravApp().EndBusy();

  // A pane's right click: the mode gets the message's screen point.
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, paneWindow, paneScreen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "menu");
  EXPECT_EQ(calls[0].page, page);
  EXPECT_EQ(calls[0].x, inPane.x);
  EXPECT_EQ(calls[0].y, inPane.y);

  // The keyboard's menu on the view's own window: the active pane takes it
  // at the view's last mouse point, which a mouse move over the pane set.
  const POINT moved{client.right / 3, client.bottom / 3};
  SendMessageW(pane->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(moved.x, moved.y));
  POINT expected = moved;
  ClientToScreen(pane->m_hWnd, &expected);
  calls.clear();
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd),
               MAKELPARAM(-1, -1));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].x, expected.x);
  EXPECT_EQ(calls[0].y, expected.y);

  // A mode that used the right press itself keeps the menu from the mode
  // once.
  calls.clear();
  doc->EventState().swallowShortcutMenu = 1;
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, paneWindow, paneScreen);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 0);
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, paneWindow, paneScreen);
  EXPECT_EQ(calls.size(), 1u);
}

// With the variation view on, the view's own menu (351) is asked for at
// the point and the mode hears nothing; with the animations running and no
// playing control under the point, the mode still gets the menu.
TEST_F(ViewRoutesTest, TheVariationViewAsksForItsOwnMenu) {
  Start();
  InstallMode(3);
  CEditPane* pane = view->GetFocusPane();
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  POINT inPane{client.right / 2, client.bottom / 2};
  ClientToScreen(pane->m_hWnd, &inPane);
  const WPARAM paneWindow = reinterpret_cast<WPARAM>(pane->m_hWnd);
  const LPARAM paneScreen = MAKELPARAM(inPane.x, inPane.y);

  view->SetPageDisplayView(1);
  EXPECT_EQ(SendMessageW(view->m_hWnd, WM_CONTEXTMENU, paneWindow, paneScreen), 1);
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventShortcutMenuRequired});
  const auto& args = sink->events[0].args;
  EXPECT_EQ(args[0].lVal, 351);
  EXPECT_EQ(args[1].lVal, inPane.x);
  EXPECT_EQ(args[2].lVal, inPane.y);

  view->SetPageDisplayView(0);
  view->SetRunAnimation(true);
  EXPECT_EQ(SendMessageW(view->m_hWnd, WM_CONTEXTMENU, paneWindow, paneScreen), 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "menu");
}

// xbwTrackPopupMenu shows the focus pane's menu at the cursor, through the
// mode as a right click would, and writes no result.
TEST_F(ViewRoutesTest, TrackPopupMenuShowsTheFocusPanesMenuAtTheCursor) {
  Start();
  InstallMode(3);
  CEditPane* pane = view->GetFocusPane();
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  POINT cursor{client.right / 4, client.bottom / 4};
  ClientToScreen(pane->m_hWnd, &cursor);
  ASSERT_TRUE(SetCursorPos(cursor.x, cursor.y));
  shared::OwnedScriptValue result;
  ASSERT_EQ(
      setupcalls::CallObject(&view->m_xScript, u"xbwTrackPopupMenu", kSprInvokeMethod, {}, &result),
      0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "menu");
  EXPECT_EQ(calls[0].page, pane->GetCurrentPage());
  EXPECT_EQ(calls[0].x, cursor.x);
  EXPECT_EQ(calls[0].y, cursor.y);
}

// A group whose figure macro (part 3) and edit macro (part 4) hold the
// bytes given, appended to the page as figure number figure and selected
// alone.
void SelectGroupWithMacros(CDravDoc* doc, int page, int figure, const std::string& figureMacro,
                           const std::string& editMacro) {
  std::vector<uint8_t> group(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  std::vector<uint8_t> line(32, 0);
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  ASSERT_TRUE(figures::AppendCompositeChild(doc->GetStore(), group.data(), line.data()));
  const std::pair<int, std::string> macros[] = {{3, figureMacro}, {4, editMacro}};
  for (const auto& [key, bytes] : macros) {
    ASSERT_TRUE(
        figures::SetAttachedBlock(doc->GetStore(), group.data(), key,
                                  {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
  }
  ASSERT_EQ(doc->AppendFigure(page, group.data()), 1);
  CSelectionManager* selection = doc->GetSelectionManager();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  selection->AddToWorkingSelection(static_cast<int16_t>(page), figure);
  selection->CommitWorkingSelection(0, 0);
}

// Message 0x500 asks the host for the edit macros of the selected figures
// (kind 2, the names kept as multibyte text); command 32788 hands it both
// macros of the first selected figure, kept as UTF-16 text.
TEST_F(ViewRoutesTest, TheViewAsksForTheSelectedFiguresMacros) {
  Start();
  const int page = doc->GetFirstPageIndex();
  SelectGroupWithMacros(doc, page, 0, "Open", "Edit");
  sink->Clear();
  EXPECT_EQ(SendMessageW(view->m_hWnd, 0x500, 0, 0), 1);
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwRequireFigMacro});
  EXPECT_EQ(sink->events[0].args[0].lVal, 2);
  EXPECT_EQ(com::BstrView(sink->events[0].args[1].bstrVal), u"Edit");

  const std::string open("O\0p\0e\0n\0", 8);
  const std::string edit("E\0d\0i\0t\0", 8);
  SelectGroupWithMacros(doc, page, 1, open, edit);
  sink->Clear();
  EXPECT_EQ(SendMessageW(view->m_hWnd, WM_COMMAND, 32788, 0), 0);
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwMacroByPasteParts});
  EXPECT_EQ(com::BstrView(sink->events[0].args[0].bstrVal), u"Open");
  EXPECT_EQ(com::BstrView(sink->events[0].args[1].bstrVal), u"Edit");
}

// Deactivated in the page display the view empties the current
// selection; in the normal window it keeps it.
TEST_F(ViewRoutesTest, UIDeactivationEmptiesTheSelectionOnlyInThePageDisplay) {
  Start();
  SelectGroupWithMacros(doc, doc->GetFirstPageIndex(), 0, "a", "b");
  CSelectionManager* selection = doc->GetSelectionManager();
  constexpr int kCurrent = CSelectionManager::kCurrentSlot;
  ASSERT_EQ(selection->GetSelectionCount(kCurrent), 1);
  ASSERT_TRUE(doc_->UIActivate());
  doc_->UIDeactivate();
  EXPECT_EQ(selection->GetSelectionCount(kCurrent), 1);
  ASSERT_EQ(view->SwitchReferenceView(true, 0), 1);
  ASSERT_TRUE(doc_->UIActivate());
  ASSERT_EQ(selection->GetSelectionCount(kCurrent), 1);
  doc_->UIDeactivate();
  EXPECT_EQ(selection->GetSelectionCount(kCurrent), 0);
}

// Command 32782 switches between the two basic select modes (1 and 2) by
// asking the host for the other one; from any other mode it asks nothing.
TEST_F(ViewRoutesTest, CommandTogglesBetweenTheTwoBasicModes) {
  Start();
  struct Case {
    int mode;
    int other;  // 0: nothing fired
  };
  const Case cases[] = {{1, 2}, {2, 1}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    InstallMode(c.mode);
    SendMessageW(view->m_hWnd, WM_COMMAND, 32782, 0);
    if (c.other == 0) {
      EXPECT_TRUE(sink->events.empty());
      continue;
    }
    ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwRenewEditMode});
    EXPECT_EQ(sink->events[0].args[0].iVal, static_cast<SHORT>(doc->GetEditModeOf(c.other)));
  }
}

// Command 32787 ends the focus pane's own zoom-and-pan mode; command 32791
// redraws the focus pane's scroll palette.
TEST_F(ViewRoutesTest, CommandsOfTheFocusPane) {
  Start();
  doc->SetActiveView(view);
  TheDravApp().SetActiveDocument(doc);
  CEditPane* pane = view->GetFocusPane();
  ASSERT_EQ(pane->StartPrivateZoomPan(1, 0), 1);
  ASSERT_NE(pane->GetPrivateMode(), nullptr);
  SendMessageW(view->m_hWnd, WM_COMMAND, 32787, 0);
  EXPECT_EQ(pane->GetPrivateMode(), nullptr);

  Pump();
  sink->Clear();
  SendMessageW(view->m_hWnd, WM_COMMAND, 32791, 0);
  EXPECT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwRedrawScrollPallet});
}

// The end-of-drawing notice answers 1; the input language goes on to the
// text library and answers 0.
TEST_F(ViewRoutesTest, PrivateMessagesAnswerAndTheInputLanguageReachesTheTextLibrary) {
  Start();
  sink->Clear();
  EXPECT_EQ(SendMessageW(view->m_hWnd, kHostNotifyMessage, 0, 1), 1);
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwEndDrawing});
  constexpr LPARAM kJapaneseLayout = 0x04110411;
  EXPECT_EQ(SendMessageW(view->m_hWnd, WM_INPUTLANGCHANGE, SHIFTJIS_CHARSET, kJapaneseLayout), 0);
  EXPECT_EQ(TexGetInputCharset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), kJapaneseLayout);
}

TEST_F(ViewRoutesTest, AHandlersErrorReachesTheContainerAsXbwError) {
  Start();
  InstallMode(3);
  menuHook = [] { ThrowDocumentError(kErrNotConnected); };
  const auto viewWindow = reinterpret_cast<WPARAM>(view->m_hWnd);
  EXPECT_EQ(SendMessageW(view->m_hWnd, WM_CONTEXTMENU, viewWindow, 0), 0);
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwError});
  EXPECT_EQ(sink->events[0].args[1].lVal, 0x20209B9);
  EXPECT_FALSE(SprGetLastError()->pending);

  // The class library's memory exception is the run time's out-of-memory
  // error 7 with its result code.
  sink->Clear();
  menuHook = [] { AfxThrowMemoryException(); };
  EXPECT_EQ(SendMessageW(view->m_hWnd, WM_CONTEXTMENU, viewWindow, 0), 0);
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwError});
  EXPECT_EQ(sink->events[0].args[0].lVal, static_cast<LONG>(0x800A0007));
  EXPECT_EQ(sink->events[0].args[1].lVal, 7);
  menuHook = nullptr;
}

TEST_F(ViewRoutesTest, AnErrorWhileTheViewIsCreatedFailsItsWindowAndFiresXbwErrorOnce) {
  Connect();
  bool thrown = false;
  sink->onEvent = [&](DISPID id) {
    if (id != kEventRedisplayRefFigPalette || thrown) return;
    thrown = true;
    ThrowDocumentError(kErrNotConnected);
  };
  EXPECT_EQ(doc_->Activate(), nullptr);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(sink->CountOf(kEventXbwError), 1u);
  const auto error = std::find_if(sink->events.begin(), sink->events.end(),
                                  [](const RouteEvent& e) { return e.id == kEventXbwError; });
  ASSERT_NE(error, sink->events.end());
  EXPECT_EQ(error->args.at(1).lVal, 0x20209B9);
  EXPECT_FALSE(SprGetLastError()->pending);
  sink->onEvent = nullptr;
}

TEST_F(ViewRoutesTest, AnErrorWhileAPaneIsPaintedFiresXbwErrorAndIsNotPaintedAgainAtOnce) {
  Start();
  InstallMode(64);
  menuHook = [] { ThrowDocumentError(kErrNotConnected); };
  CEditPane* pane = view->GetFocusPane();
  ASSERT_NE(pane, nullptr);
  calls.clear();
  InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  UpdateWindow(pane->m_hWnd);
  ASSERT_EQ(calls.size(), 1u) << "the mode was asked to draw";
  EXPECT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwError});
  EXPECT_FALSE(SprGetLastError()->pending);
  RECT left{};
  EXPECT_FALSE(GetUpdateRect(pane->m_hWnd, &left, FALSE));
  UpdateWindow(pane->m_hWnd);
  EXPECT_EQ(calls.size(), 1u);
  menuHook = nullptr;
}

TEST_F(ViewRoutesTest, AltGoesToTheFocusPaneWhileATextFrameIsEdited) {
  Start();
  InstallMode(3);
  const LPARAM flags = MAKELPARAM(3, 0x2038);  // repeat 3, Alt context
  MSG altDown{view->GetFocusPane()->m_hWnd, WM_SYSKEYDOWN, VK_MENU, flags};
  EXPECT_FALSE(view->PreTranslateMessage(&altDown));
  EXPECT_TRUE(calls.empty());

  doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc));
  ASSERT_TRUE(doc->GetTextEditor()->BeginEditing());
  EXPECT_TRUE(view->PreTranslateMessage(&altDown));
  MSG altUp{view->GetFocusPane()->m_hWnd, WM_SYSKEYUP, VK_MENU, flags};
  EXPECT_TRUE(view->PreTranslateMessage(&altUp));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what, "down");
  EXPECT_EQ(calls[0].key, static_cast<UINT>(VK_MENU));
  EXPECT_EQ(calls[0].repeat, 3u);
  EXPECT_EQ(calls[1].what, "up");
}

TEST_F(ViewRoutesTest, EscapeGoesToTheFocusPaneOnlyForAnInPlaceServerEditingText) {
  container->SetCustomAmbient(kBwAmbientInplaceServer, ViewTestLong(1));
  Start();
  InstallMode(3);
  MSG escape{view->GetFocusPane()->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1};
  view->SetDragging(true);
  // No frame edited: the key goes on and ends the drag.
  EXPECT_FALSE(view->PreTranslateMessage(&escape));
  EXPECT_FALSE(view->IsDragging());
  EXPECT_TRUE(calls.empty());

  doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc));
  ASSERT_TRUE(doc->GetTextEditor()->BeginEditing());
  view->SetDragging(true);
  EXPECT_TRUE(view->PreTranslateMessage(&escape));
  EXPECT_TRUE(view->IsDragging());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].key, static_cast<UINT>(VK_ESCAPE));
}

TEST_F(ViewRoutesTest, AButtonPressInAChildRecordsTheActiveViewAsLastClicked) {
  Start();
  SetFocus(view->m_hWnd);
  ASSERT_EQ(TheDravApp().GetActiveView(), view);
  SendMessageW(view->m_hWnd, WM_PARENTNOTIFY, WM_CREATE, 0);
  EXPECT_EQ(view->GetLastClickedView(), nullptr);
  for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    SCOPED_TRACE(press);
    TheDravApp().SetActiveView(nullptr);
    SendMessageW(view->m_hWnd, WM_PARENTNOTIFY, press, 0);
    EXPECT_EQ(view->GetLastClickedView(), nullptr);
    TheDravApp().SetActiveView(view);
    SendMessageW(view->m_hWnd, WM_PARENTNOTIFY, press, 0);
    EXPECT_EQ(view->GetLastClickedView(), view);
  }
  // A view that goes is no longer the last clicked one.
  auto* other = static_cast<CDravView*>(RUNTIME_CLASS(CDravView)->CreateObject());
  TheDravApp().SetActiveView(other);
  SendMessageW(view->m_hWnd, WM_PARENTNOTIFY, WM_LBUTTONDOWN, 0);
  EXPECT_EQ(view->GetLastClickedView(), other);
  other->InternalRelease();
  EXPECT_EQ(view->GetLastClickedView(), nullptr);
}

TEST_F(ViewRoutesTest, ShowingTheViewGivesPanesTheirShowStateAndServerToolBars) {
  container->SetCustomAmbient(kBwAmbientInplaceServer, ViewTestLong(1));
  Start();
  CEditPane* pane = view->GetFocusPane();
  ShowWindow(view->m_hWnd, SW_HIDE);
  pane->SetShowState(0);
  sink->Clear();
  ShowWindow(view->m_hWnd, SW_SHOW);
  EXPECT_EQ(pane->GetShowState(), 1);
  EXPECT_EQ(sink->Ids(), std::vector<DISPID>{kEventCreateServerToolBars});
}

// Showing the pages refreshes the command states: the OLE-item commands
// of a document without items come back prohibited.
TEST_F(ViewRoutesTest, ShowingTheViewRefreshesTheCommandStates) {
  Start();
  SetFocus(view->m_hWnd);
  ASSERT_EQ(doc->GetActiveView(), view);
  constexpr uint32_t kItemCommands = 0x202000C;
  ShowWindow(view->m_hWnd, SW_HIDE);
  view->AllowOperation(kItemCommands);
  ASSERT_FALSE(view->IsCommandProhibited(kItemCommands));
  ShowWindow(view->m_hWnd, SW_SHOW);
  EXPECT_TRUE(view->IsCommandProhibited(kItemCommands));
}

TEST_F(ViewRoutesTest, TheFocusClearsTheSwallowedMenuAndHidesTheCommandLineWhenAsked) {
  Start();
  doc->EventState().swallowShortcutMenu = 1;
  SetFocus(view->m_hWnd);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 0);
  EXPECT_TRUE(sink->events.empty());
  SetFocus(nullptr);
  SetHideCommandLine(1);
  SetFocus(view->m_hWnd);
  EXPECT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwHideCommandLine});
}

class ViewPaneActivationTest : public ViewRoutesTest {
 protected:
  void SetUp() override {
    ViewRoutesTest::SetUp();
    Start();
    first = view->GetFocusPane();
    second = view->SplitPane(first)->GetSecondPane();
    MoveWindow(first->m_hWnd, 0, 0, 150, 200, TRUE);
    MoveWindow(second->m_hWnd, 160, 0, 150, 200, TRUE);
    POINT corner{0, 0};
    ClientToScreen(second->m_hWnd, &corner);
    inSecond = {corner.x + 20, corner.y + 20};
  }

  CEditPane* first = nullptr;
  CEditPane* second = nullptr;
  POINT inSecond{};
};

TEST_F(ViewPaneActivationTest, ADraggingModeMovesTheFocusToAnotherPaneOfThePage) {
  InstallMode(3);
  modeState = CMouseMode::kStateIdle;
  EXPECT_FALSE(view->ActivatePaneAt(inSecond));
  EXPECT_EQ(view->GetFocusPane(), first);
  modeState = CMouseMode::kStateDragging;
  EXPECT_TRUE(view->ActivatePaneAt(inSecond));
  EXPECT_EQ(view->GetFocusPane(), second);
  EXPECT_EQ(TheDravApp().GetMousePane(), second);
  EXPECT_TRUE(second->IsMouseInside());
  // The crosshair moves with the mode, and back again.
  EXPECT_EQ(TheCrosshair().owner, second);
  POINT inFirst{20, 20};
  ClientToScreen(first->m_hWnd, &inFirst);
  EXPECT_TRUE(view->ActivatePaneAt(inFirst));
  EXPECT_EQ(TheCrosshair().owner, first);
}

TEST_F(ViewPaneActivationTest, NoFocusMoveForAnotherPageTheZoomModeALockOrAPaneDrag) {
  modeState = CMouseMode::kStateDragging;
  struct Case {
    const char* what;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"other page",
       [&] { second->SetCurrentPage(static_cast<int16_t>(first->GetCurrentPage() + 1)); }},
      {"zoom mode", [&] { InstallMode(77); }},
      {"locked", [&] { view->LockFocus(); }},
      {"dragging", [&] { view->SetDragging(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallMode(3);
    second->SetCurrentPage(first->GetCurrentPage());
    view->UnlockFocus();
    view->SetDragging(false);
    c.prepare();
    EXPECT_FALSE(view->ActivatePaneAt(inSecond));
    EXPECT_EQ(view->GetFocusPane(), first);
  }
}

// A mode scrolls in its dragging states (2 and 4) unless it says otherwise;
// tracking (3) does not.
TEST_F(ViewPaneActivationTest, OutsideThePanesADraggingModeScrollsWhenAutoScrollIsOn) {
  struct Case {
    int state;
    bool scrolls;
  };
  const Case cases[] = {{CMouseMode::kStateDragging, true},
                        {CMouseMode::kStateDraggingOther, true},
                        {CMouseMode::kStateTracking, false}};
  ProgramSettings& settings = TheDravApp().MutableSettings();
  const auto saved = settings.autoScroll;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    InstallMode(3);
    modeState = c.state;
    view->SetActivePane(first);
    RECT rect{};
    GetWindowRect(first->m_hWnd, &rect);
    const POINT above{rect.left + 20, rect.top - 5};
    settings.autoScroll = 0;
    panetest::ZoomIn(first);
    first->KeyScroll(13, 0);
    const RECT before = first->GetVisibleRect();
    EXPECT_FALSE(view->ActivatePaneAt(above));
    EXPECT_FALSE(first->IsAutoScrolling());
    settings.autoScroll = 1;
    EXPECT_FALSE(view->ActivatePaneAt(above));
    EXPECT_EQ(first->IsAutoScrolling(), c.scrolls);
    EXPECT_EQ(first->GetVisibleRect().top < before.top, c.scrolls);
    first->SetAutoScrolling(false);
    KillTimer(view->m_hWnd, CDravView::kAutoScrollTimer);
  }
  settings.autoScroll = saved;
}

TEST_F(ViewRoutesTest, SetupAndDocumentStatesFollowTheirValues) {
  Start();
  CEditSetup* edit = TheDravApp().GetEditSetup();
  CMLineSetup* measure = TheDravApp().GetMLineSetup();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(measure, nullptr);
  auto state = [&](int code) {
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ(view->QueryViewState(code, 0, &answer), 0) << code;
    return answer.lVal;
  };
  // The new setups: TearRemain false, TearContinue and FilterRemain true;
  // the document: snapshot display on, previous-page outline off.
  EXPECT_EQ(state(2097), 0);
  EXPECT_EQ(state(2105), 1);
  EXPECT_EQ(state(2106), 1);
  EXPECT_EQ(state(2101), 1);
  EXPECT_EQ(state(2112), 0);
  edit->m_tearRemain = 1;
  edit->m_tearContinue = 0;
  edit->m_filterRemain = 0;
  doc->StoreDisplaySnapshot(0);
  doc->StoreForePageOutline(1);
  EXPECT_EQ(state(2097), 1);
  EXPECT_EQ(state(2105), 0);
  EXPECT_EQ(state(2106), 0);
  EXPECT_EQ(state(2101), 0);
  EXPECT_EQ(state(2112), 1);
  // ValueAutoChange is a signed byte.
  measure->m_valueAutoChange = 0xFF;
  EXPECT_EQ(state(2098), -1);
  measure->m_valueAutoChange = 1;
  EXPECT_EQ(state(2098), 1);
  edit->m_tearRemain = 0;
  edit->m_tearContinue = 1;
  edit->m_filterRemain = 1;
}

TEST_F(ViewRoutesTest, TheScrollPaletteFiresForTheActivePaneWhenALayoutChanged) {
  Start();
  doc->SetActiveView(view);
  TheDravApp().SetActiveDocument(doc);
  CEditPane* pane = view->GetActivePane();
  pane->SetLayoutChanged(false);
  EXPECT_EQ(doc->FireRedrawScrollPallet(nullptr, false), 0);
  EXPECT_EQ(doc->FireRedrawScrollPallet(nullptr, true), 1);
  ASSERT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwRedrawScrollPallet});
  // Display (arguments 8 to 11) is the pane's client area in document units.
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  const auto& args = sink->events[0].args;
  EXPECT_EQ(args[8].lVal, pane->ClientToDocX(0));
  EXPECT_EQ(args[10].lVal, pane->ClientToDocX(client.right));
  EXPECT_EQ(args[11].lVal, pane->ClientToDocY(client.bottom));
  // Margin (12 to 15) starts at the page's corner.
  EXPECT_EQ(args[12].lVal, -16384);

  // A zoom change marks the pane; the event clears the mark.
  sink->Clear();
  pane->SetZoom(500);
  EXPECT_EQ(doc->FireRedrawScrollPallet(pane, false), 1);
  EXPECT_EQ(doc->FireRedrawScrollPallet(pane, false), 0);
  // The work-space setters mark the document.
  ASSERT_EQ(doc->SetWorkSpaceLeftLength(400), 1);
  EXPECT_EQ(doc->FireRedrawScrollPallet(pane, false), 1);
  EXPECT_EQ(sink->CountOf(kEventXbwRedrawScrollPallet), 2u);

  // Not the active pane, or not the active document: nothing, and the
  // document's marks are cleared all the same.
  CEditPane* other = view->SplitPane(pane)->GetSecondPane();
  other->SetLayoutChanged(true);
  doc->MarkLayoutChanged(CDravDoc::kLayoutChangedPage);
  EXPECT_EQ(doc->FireRedrawScrollPallet(other, true), 0);
  EXPECT_FALSE(doc->IsLayoutChanged(CDravDoc::kLayoutChangedPage));
  TheDravApp().SetActiveDocument(nullptr);
  EXPECT_EQ(doc->FireRedrawScrollPallet(pane, true), 0);
  EXPECT_EQ(sink->CountOf(kEventXbwRedrawScrollPallet), 2u);
}

TEST_F(ViewRoutesTest, MovingTheFocusToTheActivePaneRedrawsItsScrollPalette) {
  Start();
  doc->SetActiveView(view);
  TheDravApp().SetActiveDocument(doc);
  CEditPane* first = view->GetFocusPane();
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  view->SetActivePane(second);
  second->SetLayoutChanged(true);
  sink->Clear();
  ASSERT_EQ(view->SetFocusPane(second), 0);
  EXPECT_EQ(sink->Ids(), std::vector<DISPID>{kEventXbwRedrawScrollPallet});
  EXPECT_FALSE(second->IsLayoutChanged());
}

}  // namespace

namespace {

// Keys go to the active pane, not to the pane under the mouse.
TEST_F(ViewRoutesTest, KeysGoToTheActivePaneOutsideTextEditing) {
  Start();
  InstallMode(1);
  CEditPane* first = view->GetActivePane();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(view->SplitPane(first), nullptr);
  CEditPane* second = view->GetPaneAtIndex(1);
  ASSERT_NE(second, nullptr);
  const int firstPage = doc->GetFirstPageIndex();
  first->SetCurrentPage(firstPage);
  second->SetCurrentPage(firstPage + 1);
  // The cursor rests over the active pane while the application's mouse
  // pane is the other one.
  const auto press = [&](CEditPane* active, CEditPane* other) {
    view->SetActivePane(active);
    TheDravApp().SetMousePane(other);
    RECT rect{};
    GetWindowRect(active->m_hWnd, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    calls.clear();
    SendMessageW(view->m_hWnd, WM_KEYDOWN, 'A', 1);
    return calls.size() == 1 ? calls[0].page : -1;
  };
  EXPECT_EQ(press(first, second), firstPage);
  EXPECT_EQ(press(second, first), firstPage + 1);
  TheDravApp().SetMousePane(nullptr);
}

// In mode 50 keys reach the text editor's pane while it edits, else the
// active pane; a pane whose ruler holds the mouse takes none.
TEST_F(ViewRoutesTest, KeysGoToTheEditorsPaneInModeFiftyAndNowhereWhileThePaneIsBusy) {
  Start();
  InstallMode(50);
  CEditPane* first = view->GetFocusPane();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(view->SplitPane(first), nullptr);
  CEditPane* second = view->GetPaneAtIndex(1);
  ASSERT_NE(second, nullptr);
  const int firstPage = doc->GetFirstPageIndex();
  first->SetCurrentPage(firstPage);
  second->SetCurrentPage(firstPage + 1);
  view->SetActivePane(second);
  ASSERT_EQ(view->GetFocusPane(), first);
  const auto press = [&] {
    calls.clear();
    SendMessageW(view->m_hWnd, WM_KEYDOWN, 'A', 1);
    return calls.size() == 1 ? calls[0].page : -1;
  };
  EXPECT_EQ(press(), firstPage + 1);  // the editor does not edit yet
  doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc));
  ASSERT_TRUE(doc->GetTextEditor()->BeginEditing());
  ASSERT_EQ(doc->GetInputModeType(), 50);
  // The editor's pane is the focus pane; another pane is made active.
  CEditPane* editing = view->GetFocusPane();
  CEditPane* other = editing == first ? second : first;
  view->SetActivePane(other);
  EXPECT_EQ(press(), editing->GetCurrentPage());
  doc->EndTextEditing(true);
  view->SetActivePane(second);
  EXPECT_EQ(press(), firstPage + 1);

  ASSERT_TRUE(second->CreateRulers());
  ASSERT_NE(second->GetHorizontalRuler(), nullptr);
  SetCapture(second->GetHorizontalRuler()->m_hWnd);
  EXPECT_EQ(press(), -1);
  EXPECT_TRUE(calls.empty());
  ReleaseCapture();
  EXPECT_EQ(press(), firstPage + 1);
}

// The delayed action of timer 3 runs once: the active pane snaps the
// cursor's position (to its grid here) and hands it to the mode; the timer
// is gone afterwards.
TEST_F(ViewRoutesTest, TimerThreeActsOnceAndIsKilled) {
  Start();
  InstallMode(1);
  CEditPane* active = view->GetActivePane();
  ASSERT_NE(active, nullptr);
  constexpr LONG kGrid = 400;
  PaneDisplayState state = active->GetDisplayState();
  state.grid = 1;
  state.snapMode = 1;
  state.gridInterval = SIZE{kGrid, kGrid};
  state.snapDivide = {1, 1};
  state.gridOrigin = POINT{0, 0};
  active->SetDisplayState(state);
  RECT rect{};
  GetWindowRect(active->m_hWnd, &rect);
  SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  BwUseManualClock(true);
  calls.clear();
  ASSERT_NE(SetTimer(view->m_hWnd, CEditPane::kSnapTimer, CEditPane::kSnapTimerPeriod, nullptr),
            0u);
  for (int tick = 0; tick < 3; ++tick) {
    BwAdvanceClock(CEditPane::kSnapTimerPeriod);
    Pump();
  }
  BwUseManualClock(false);
  const auto moves = std::count_if(
      calls.begin(), calls.end(), [](const RouteCall& c) { return c.what == std::string("move"); });
  EXPECT_EQ(moves, 1);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().page, active->GetCurrentPage());
  EXPECT_EQ(calls.back().x % kGrid, 0);
  EXPECT_EQ(calls.back().y % kGrid, 0);
  // A killed timer cannot be killed again.
  EXPECT_FALSE(KillTimer(view->m_hWnd, CEditPane::kSnapTimer));
}

}  // namespace
