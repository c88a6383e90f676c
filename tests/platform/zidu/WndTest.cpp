// CWnd: message maps over the window system, the window procedure bridge,
// exceptions of handlers, painting through CPaintDC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Windows.h"
#include "zidu/WinApp.h"
#include "zidu/Wnd.h"

namespace {

// RegisterWindowMessageW gives out the message number at run time, so it cannot be a constant. The
// local static asks for it once, and later calls return the same number.
UINT RegisteredPing() {
  static const UINT message = RegisterWindowMessageW(u"ZiduWndTestPing");
  return message;
}
const UINT kPing = RegisteredPing();
// These two messages differ in who answers the exception: CTestWnd answers kThrowMemory itself,
// while kThrowOther is left to the default of the base class.
constexpr UINT kThrowMemory = WM_APP + 1;
constexpr UINT kThrowOther = WM_APP + 2;
constexpr COLORREF kPaintColour = RGB(10, 200, 30);

// Both button handlers write to the log, which shows whose map entry took a message. They are not
// virtual, so the order of the message maps decides between base and derived, not C++ overriding.
class CBaseTestWnd : public CWnd {
 public:
  std::vector<std::string> log;

 protected:
  void OnLButtonUp(UINT flags, CPoint point) { log.push_back("base up"); }
  void OnLButtonDown(UINT flags, CPoint point) { log.push_back("base down"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

class CTestWnd : public CBaseTestWnd {
 public:
  // The handle as seen inside OnCreate. It stays null when WM_CREATE never reached the object, as
  // with a window of a foreign class.
  HWND hwndAtCreate = nullptr;
  CPoint lastDown;
  int paints = 0;
  bool ncDestroyed = false;
  // Points to static class data, not to the exception, so it can still be compared after the
  // exception is gone.
  const CRuntimeClass* caught = nullptr;
  bool failCreate = false;

 protected:
  int OnCreate(CREATESTRUCTW* cs) {
    hwndAtCreate = m_hWnd;
    // Throws out of the WM_CREATE handler, before CreateEx has returned to its caller.
    if (failCreate) AfxThrowMemoryException();
    return 0;
  }
  void OnLButtonDown(UINT flags, CPoint point) {
    log.push_back("derived down");
    lastDown = point;
  }
  // CPaintDC calls BeginPaint and EndPaint, which validate the update region. Without it WM_PAINT
  // would be produced again and again, and a PeekMessageW loop that drains the queue would not
  // end.
  void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, kPaintColour);
    ++paints;
  }
  // The sum shows that both parameters arrive: 5 and 6 give 11.
  LRESULT OnPing(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
  LRESULT OnThrowMemory(WPARAM, LPARAM) { AfxThrowMemoryException(); }
  LRESULT OnThrowOther(WPARAM, LPARAM) { AfxThrowOleException(E_FAIL); }
  // Notes the class of each exception first and then chooses. The result 77 takes the place of the
  // handler's own result for kThrowMemory; any other message gets the base handling, including a
  // throw from WM_CREATE.
  LRESULT ProcessWndProcException(CException* e, const MSG* msg) override {
    caught = e->GetRuntimeClass();
    if (msg->message == kThrowMemory) return 77;
    return CBaseTestWnd::ProcessWndProcException(e, msg);
  }
  // Leaves a mark and does not delete the object, because the tests keep these windows on the
  // stack.
  void PostNcDestroy() override { ncDestroyed = true; }
  // Records the message's window before deciding, so a window that lets the message pass is seen
  // to have been asked as well.
  BOOL PreTranslateMessage(MSG* msg) override {
    preTranslated.push_back(msg->hwnd);
    return msg->message == WM_KEYDOWN && msg->wParam == swallowKey;
  }

 public:
  std::vector<HWND> preTranslated;
  WPARAM swallowKey = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

// WM_LBUTTONUP has no entry here, so the search goes on to the map of CBaseTestWnd. WM_LBUTTONDOWN
// is in both maps and stops at this one.
BEGIN_MESSAGE_MAP(CTestWnd, CBaseTestWnd)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_MESSAGE(kThrowMemory, OnThrowMemory)
ON_MESSAGE(kThrowOther, OnThrowOther)
ON_REGISTERED_MESSAGE(kPing, OnPing)
END_MESSAGE_MAP()

// A window class of its own procedure (not the library's).
void RegisterWndTestForeignClass(LPCWSTR name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // With DefWindowProcW as the class procedure, messages sent during creation reach no CWnd
  // object. An object sees messages only after its window has been subclassed.
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// The guard resets the window system before each test and is released after it. Windows declared
// inside a test body are destroyed before TearDown runs.
class WndTest : public ::testing::Test {
 protected:
  void SetUp() override { state_.Reset(BwResetWindows); }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
  bool Create(CTestWnd& wnd) {
    return wnd.CreateEx(0, nullptr, u"test", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                        0) != FALSE;
  }
};

TEST_F(WndTest, CreationReachesTheObjectFromTheFirstMessage) {
  CTestWnd wnd;
  ASSERT_TRUE(Create(wnd));
  EXPECT_NE(wnd.m_hWnd, nullptr);
  // Equality means the handle was attached before WM_CREATE was handled, not filled in after
  // CreateEx returned.
  EXPECT_EQ(wnd.hwndAtCreate, wnd.m_hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
}

TEST_F(WndTest, DerivedMapsComeBeforeTheirBase) {
  CTestWnd wnd;
  ASSERT_TRUE(Create(wnd));
  // MAKELPARAM puts x in the low word and y in the high word: 12 and 34 give 34 * 65536 + 12 =
  // 2228236, which the map entry unpacks to CPoint(12, 34).
  wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
  wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(12, 34));
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived down", "base up"}));
  EXPECT_EQ(wnd.lastDown, CPoint(12, 34));
  EXPECT_EQ(wnd.SendMessage(kPing, 5, 6), 11);
}

TEST_F(WndTest, FedMouseInputAndPaintingReachTheHandlers) {
  CTestWnd wnd;
  ASSERT_TRUE(Create(wnd));
  // Input is fed in screen coordinates but handlers get client coordinates. The client point (20,
  // 25) is converted outwards here and must come back unchanged in lastDown.
  POINT screen{20, 25};
  ClientToScreen(wnd.m_hWnd, &screen);
  BwFeedMouseMove(screen.x, screen.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived down"}));
  EXPECT_EQ(wnd.lastDown, CPoint(20, 25));
  // A lower bound, because the test does not fix how many paint messages the window gets.
  EXPECT_GE(wnd.paints, 1);
  HDC hdc = GetDC(wnd.m_hWnd);
  EXPECT_EQ(GetPixel(hdc, 5, 5), kPaintColour);
  ReleaseDC(wnd.m_hWnd, hdc);
}

TEST_F(WndTest, HandlerExceptionsGoToTheWindowsExceptionHandler) {
  CTestWnd wnd;
  ASSERT_TRUE(Create(wnd));
  EXPECT_EQ(wnd.SendMessage(kThrowMemory), 77);
  EXPECT_EQ(wnd.caught, RUNTIME_CLASS(CMemoryException));
  // The override passes this one to the base class, whose default result is 0. It has still noted
  // the exception's class in caught.
  EXPECT_EQ(wnd.SendMessage(kThrowOther), 0);
  EXPECT_EQ(wnd.caught, RUNTIME_CLASS(COleException));
}

// A module whose application answers its windows' exceptions itself.
class CAnsweringApp : public CWinApp {
 public:
  explicit CAnsweringApp(AFX_MODULE_STATE* state) : CWinApp(nullptr, state) {}
  LRESULT ProcessWndProcException(CException* e, const MSG* msg) override {
    messages.push_back(msg->message);
    // The exception ends here: no base handler is called, so this handler deletes it.
    e->Delete();
    return 55;
  }
  std::vector<UINT> messages;
};

// Has no ProcessWndProcException of its own, so its exceptions take the default way.
class CPlainWnd : public CWnd {
 protected:
  LRESULT OnThrowOther(WPARAM, LPARAM) { AfxThrowOleException(E_FAIL); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlainWnd, CWnd)
ON_MESSAGE(kThrowOther, OnThrowOther)
END_MESSAGE_MAP()

TEST_F(WndTest, ByDefaultAWindowsModuleApplicationHandlesItsExceptions) {
  AFX_MODULE_STATE state;
  CAnsweringApp app(&state);
  // Made before the module state is switched, so it belongs to the state current at the start of
  // the test, although its window is created only later.
  CPlainWnd wnd;
  {
    // The object belongs to the module whose state is current when it is made.
    AFX_MANAGE_STATE(&state);
    // Declared after the state switch, so it is destroyed before the block's end restores the
    // previous state.
    CPlainWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, u"owned", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, 0));
    EXPECT_EQ(owned.SendMessage(kThrowOther), 55);
  }
  EXPECT_EQ(app.messages, std::vector<UINT>{kThrowOther});
  // A window of a module without that application gets the plain default.
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"plain", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, 0));
  EXPECT_EQ(wnd.SendMessage(kThrowOther), 0);
  // Still the single message from the owned window; the second exception did not reach this
  // application.
  EXPECT_EQ(app.messages.size(), 1u);
}

TEST_F(WndTest, AnExceptionInCreationRefusesTheWindow) {
  CTestWnd wnd;
  // OnCreate now throws a memory exception while WM_CREATE is handled. The message is not
  // kThrowMemory, so the override does not answer 77 and the default refuses the window.
  // PostNcDestroy runs all the same.
  wnd.failCreate = true;
  EXPECT_FALSE(Create(wnd));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_TRUE(wnd.ncDestroyed);
}

TEST_F(WndTest, DestroyingDetachesAndCallsPostNcDestroy) {
  CTestWnd wnd;
  ASSERT_TRUE(Create(wnd));
  // Copied first, because m_hWnd is null once the window is destroyed.
  HWND hwnd = wnd.m_hWnd;
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_TRUE(wnd.ncDestroyed);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(WndTest, ChildWindowsOfAForeignClassAreSubclassed) {
  CTestWnd parent;
  ASSERT_TRUE(Create(parent));
  RegisterWndTestForeignClass(u"ZiduForeign");
  CTestWnd child;
  ASSERT_TRUE(child.Create(u"ZiduForeign", u"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 5));
  EXPECT_EQ(GetParent(child.m_hWnd), parent.m_hWnd);
  EXPECT_EQ(child.hwndAtCreate, nullptr);  // its creation went to its own class
  // Arrives through the replaced window procedure: the class itself knows nothing of the message
  // map.
  child.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 2));
  EXPECT_EQ(child.lastDown, CPoint(1, 2));
}

// A control that handles its own selection notices and drawing requests.
class CReflectingWnd : public CTestWnd {
 public:
  std::vector<UINT> notified;
  // Records the message even when it refuses it. Returning FALSE leaves the result unset and hands
  // the message back to the parent.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    notified.push_back(message);
    if (message == WM_COMMAND && HIWORD(wParam) != LBN_SELCHANGE) return FALSE;
    *result = 77;
    return TRUE;
  }
};

// A parent hands a control's notification and drawing request to the
// control's object first; what the control leaves goes to the parent's own
// handling, and a window without an object is not asked.
TEST_F(WndTest, ControlNotificationsReachTheControlsObjectFirst) {
  CTestWnd parent;
  ASSERT_TRUE(Create(parent));
  CReflectingWnd control;
  ASSERT_TRUE(control.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &parent, 6));
  const auto hwnd = reinterpret_cast<LPARAM>(control.m_hWnd);
  EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(6, LBN_SELCHANGE), hwnd), 77);
  DRAWITEMSTRUCT item{};
  // WM_COMMAND names the control's window in lParam, but WM_DRAWITEM names it inside the
  // structure, so the parent must look in a different place for each.
  item.hwndItem = control.m_hWnd;
  EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 6, reinterpret_cast<LPARAM>(&item)), 77);
  // Another code is the control's to refuse: the parent's default answers.
  EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(6, LBN_DBLCLK), hwnd), 0);
  EXPECT_EQ(control.notified, (std::vector<UINT>{WM_COMMAND, WM_DRAWITEM, WM_COMMAND}));
  // A menu command (no window) and a window no object owns reach nobody.
  RegisterWndTestForeignClass(u"ZiduForeignNotifier");
  // Created directly through the window system, so no CWnd is attached to the handle.
  HWND foreign = CreateWindowExW(0, u"ZiduForeignNotifier", u"", WS_CHILD, 0, 0, 5, 5,
                                 parent.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(8, LBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(foreign)),
            0);
  // The id 6 is that of the control, yet without a window handle the control is not looked up by
  // its id. The count below stays at 3.
  EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(6, 0), 0), 0);
  EXPECT_EQ(control.notified.size(), 3u);
}

TEST_F(WndTest, AForeignClassWindowIsNotConfusedWithAWindowMessagedDuringItsCreation) {
  // A window of the library's class that no object owns, active when the
  // foreign window takes the activation (and so is told it lost it).
  HWND unowned = CreateWindowExW(0, AfxRegisterWndClass(0), u"unowned", WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(unowned, nullptr);
  RegisterWndTestForeignClass(u"ZiduForeignTop");
  CTestWnd wnd;
  // While this call runs, the unowned window gets messages through the library's procedure. The
  // object waiting for its new window must not be attached to that one.
  ASSERT_TRUE(wnd.CreateEx(0, u"ZiduForeignTop", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 40, 40,
                           nullptr, 0));
  EXPECT_NE(wnd.m_hWnd, unowned);
  EXPECT_EQ(CWnd::FromHandlePermanent(unowned), nullptr);
  wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
  EXPECT_EQ(wnd.lastDown, CPoint(3, 4));
}

// A window on the heap that deletes itself when its window is gone, and
// whose handler destroys the window and then fails.
class CSelfDeletingWnd : public CWnd {
 public:
  // Static, so the count can be read after the object is gone.
  static inline int deleted = 0;
  ~CSelfDeletingWnd() override { ++deleted; }

 protected:
  // DestroyWindow leads to PostNcDestroy, which deletes this object. Nothing after that call may
  // touch a member; the throw uses none.
  LRESULT OnCloseAndFail(WPARAM, LPARAM) {
    DestroyWindow();
    AfxThrowOleException(E_FAIL);
  }
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
ON_MESSAGE(WM_APP, OnCloseAndFail)
END_MESSAGE_MAP()

TEST_F(WndTest, AnExceptionAfterTheHandlerDeletedItsObjectGetsTheDefaultHandling) {
  auto* wnd = new CSelfDeletingWnd;
  ASSERT_TRUE(wnd->CreateEx(0, nullptr, u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, 0));
  // The object deletes itself during the message below, so the test keeps the handle and does not
  // use wnd again.
  HWND hwnd = wnd->m_hWnd;
  CSelfDeletingWnd::deleted = 0;
  EXPECT_EQ(SendMessageW(hwnd, WM_APP, 0, 0), 0);
  EXPECT_EQ(CSelfDeletingWnd::deleted, 1);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WndTest, PreTranslationRunsFromTheWindowOutwardsUntilHandled) {
  CTestWnd parent;
  ASSERT_TRUE(Create(parent));
  CTestWnd child;
  ASSERT_TRUE(child.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
  MSG msg{child.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
  parent.swallowKey = 'A';
  EXPECT_TRUE(AfxPreTranslateMessage(&msg));
  EXPECT_EQ(child.preTranslated, (std::vector<HWND>{child.m_hWnd}));
  // The parent records the child's handle, because the message itself is passed on unchanged and
  // still names the child.
  EXPECT_EQ(parent.preTranslated, (std::vector<HWND>{child.m_hWnd}));
  child.swallowKey = 'B';
  msg.wParam = 'B';
  EXPECT_TRUE(AfxPreTranslateMessage(&msg));
  EXPECT_EQ(parent.preTranslated.size(), 1u);  // the child handled it first
  // Neither window swallows 'C' (the parent waits for 'A', the child for 'B'), so the message
  // stays unhandled.
  msg.wParam = 'C';
  EXPECT_FALSE(AfxPreTranslateMessage(&msg));
}

}  // namespace

namespace {

// Records what its cursor handler is given and answers a chosen result.
class CCursorTestWnd : public CWnd {
 public:
  CWnd* window = nullptr;
  UINT hitTest = 0;
  UINT message = 0;
  int calls = 0;
  BOOL answer = TRUE;

 protected:
  BOOL OnSetCursor(CWnd* w, UINT hit, UINT msg) {
    window = w;
    hitTest = hit;
    message = msg;
    ++calls;
    return answer;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCursorTestWnd, CWnd)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

}  // namespace

TEST_F(WndTest, TheCursorHandlerGetsTheWindowHitCodeAndMouseMessage) {
  CCursorTestWnd wnd;
  ASSERT_TRUE(
      wnd.CreateEx(0, nullptr, u"cursor", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, nullptr, 0));
  POINT screen{30, 20};
  ClientToScreen(wnd.m_hWnd, &screen);
  BwFeedMouseMove(screen.x, screen.y);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  ASSERT_GE(wnd.calls, 1);
  EXPECT_EQ(wnd.window, &wnd);
  EXPECT_EQ(wnd.hitTest, static_cast<UINT>(HTCLIENT));
  EXPECT_EQ(wnd.message, static_cast<UINT>(WM_MOUSEMOVE));
  for (BOOL answer : {TRUE, FALSE}) {
    wnd.answer = answer;
    // The handler's answer must come back as the message result for both values. The low word of
    // lParam carries the hit code and the high word the mouse message.
    EXPECT_EQ(SendMessageW(wnd.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              answer);
    EXPECT_EQ(wnd.message, static_cast<UINT>(WM_LBUTTONDOWN));
  }
}

namespace {

// Command entries of single controls, before a catch-all WM_COMMAND entry
// of the base map.
class CCommandBaseWnd : public CWnd {
 public:
  std::vector<std::string> log;

 protected:
  LRESULT OnAnyCommand(WPARAM wParam, LPARAM) {
    log.push_back("any " + std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// Takes WM_COMMAND with any id and code. It sits in the base map, so it is reached only after the
// entries of the derived map have declined.
BEGIN_MESSAGE_MAP(CCommandBaseWnd, CWnd)
ON_MESSAGE(WM_COMMAND, OnAnyCommand)
END_MESSAGE_MAP()

class CCommandWnd : public CCommandBaseWnd {
 protected:
  void OnFirst() { log.push_back("first"); }
  void OnSecondChange() { log.push_back("second change"); }
  DECLARE_MESSAGE_MAP()
};

// A clicked button sends code 0, so the first entry takes 2097 with 0, and the second takes 2098
// with 3.
BEGIN_MESSAGE_MAP(CCommandWnd, CCommandBaseWnd)
ON_BN_CLICKED(2097, OnFirst)
ON_CONTROL(3, 2098, OnSecondChange)
END_MESSAGE_MAP()

}  // namespace

// An entry of one control takes only its id with its notification code;
// every other command goes on to the next entry that takes it.
TEST_F(WndTest, ControlCommandEntriesMatchTheirIdAndCode) {
  CCommandWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"commands", WS_OVERLAPPED, 0, 0, 100, 80, nullptr, 0));
  // Both ids are sent with both codes, so a match on the id alone or the code alone would show in
  // the log. 2097 with 3 falls through to "any 2097/3".
  const WPARAM sent[] = {MAKEWPARAM(2097, BN_CLICKED), MAKEWPARAM(2097, 3), MAKEWPARAM(2098, 3),
                         MAKEWPARAM(2098, BN_CLICKED), MAKEWPARAM(2099, BN_CLICKED)};
  for (WPARAM w : sent) wnd.SendMessage(WM_COMMAND, w, 0);
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"first", "any 2097/3", "second change", "any 2098/0",
                                               "any 2099/0"}));
}
