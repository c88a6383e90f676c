// The class library's MDI frames and child frames over the MDI client, the
// layout of a frame's control bars and pane, the frames' help commands and
// help mode, and their palette messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProcessStateGuard.h"
#include "win/Help.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/Palette.h"
#include "win/Windows.h"
#include "zidu/Document.h"
#include "zidu/Frame.h"
#include "zidu/HelpHitTest.h"
#include "zidu/WinApp.h"

namespace {

// Drives main frames, child frames and bars with window messages and reads the outcome back from
// window handles, the active document and recorded help calls. The fixture sets up an application
// with one document template; a document opened as shown gets a child frame, which is listed among
// the document's views and found there by FrameOf. Small window classes with message maps stand in
// for panes that answer help or palette messages, and child frame classes that fail test the
// clean-up. Documents are counted in a static, checked at the end of each test.
class CMdiDoc : public CDocument {
  DECLARE_DYNCREATE(CMdiDoc)

 public:
  CMdiDoc() { ++alive; }
  ~CMdiDoc() override { --alive; }
  static int alive;
};
int CMdiDoc::alive = 0;
IMPLEMENT_DYNCREATE(CMdiDoc, CDocument)

std::wstring TextOf(HWND w) {
  // Room for 63 units and the terminator; a longer title would be cut. The units are widened one
  // by one so that the result compares with L"" literals.
  char16_t buffer[64] = {};
  GetWindowTextW(w, buffer, 64);
  return std::wstring(buffer, buffer + std::char_traits<char16_t>::length(buffer));
}

class MdiFrames : public ::testing::Test {
 protected:
  // Windows, recorded help calls and the palette display setting belong to the process and not to
  // the fixture, so guard_ is given the reset for each of them.
  void SetUp() override {
    guard_.Reset(BwResetWindows).Reset(BwClearWinHelpCalls).Reset([] {
      BwSetPaletteDisplay(false);
    });
    app_ = std::make_unique<CWinApp>(nullptr, &state_);
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
    docs_ = new CDocTemplate(RUNTIME_CLASS(CMdiDoc), u"Drawing");
    app_->AddDocTemplate(docs_);
    // The help tests expect this path back in the calls they record.
    app_->m_pszHelpFilePath = u"C:\\Help\\Dravik.hlp";
  }
  // Windows are destroyed while the application still exists. The count is static, so a document
  // left over here would also upset the counts of the tests that follow.
  void TearDown() override {
    BwResetWindows();
    manage_.reset();
    app_.reset();
    EXPECT_EQ(CMdiDoc::alive, 0);
    guard_.Release();
  }
  CMDIFrameWnd* MakeMdiFrame() {
    auto* frame = new CMDIFrameWnd;
    EXPECT_TRUE(
        frame->CreateFrame(u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 600, 400}));
    // Must be set before a document is shown: a child frame created without a given parent looks
    // for its MDI frame in the application's main window.
    app_->m_pMainWnd = frame;
    SetActiveWindow(frame->m_hWnd);
    return frame;
  }
  // Looks only at the first view of the document. The result is null when there is none, as for a
  // hidden document, or when that view is not an MDI child frame; the class test is what makes the
  // cast valid.
  static CMDIChildWnd* FrameOf(CDocument* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    CWnd* view = pos ? doc->GetNextView(pos) : nullptr;
    return view && view->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(view)
                                                               : nullptr;
  }

  testsupport::ProcessStateGuard guard_;
  // Declared before app_ and manage_, which are given its address, so that it is destroyed after
  // them.
  AFX_MODULE_STATE state_;
  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<AFX_MAINTAIN_STATE2> manage_;
  CDocTemplate* docs_ = nullptr;
};

TEST_F(MdiFrames, TheFrameMakesItsClientAndShownDocumentsGetChildFrames) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  ASSERT_TRUE(IsWindow(frame->m_hWndMDIClient));
  EXPECT_EQ(GetDlgCtrlID(frame->m_hWndMDIClient), static_cast<int>(AFX_IDW_PANE_FIRST));
  RECT area{}, client{};
  GetClientRect(frame->m_hWnd, &area);
  GetWindowRect(frame->m_hWndMDIClient, &client);
  // Takes the rectangle as two points and turns both corners from screen to frame coordinates, the
  // ones GetClientRect uses.
  MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(client.right - client.left, area.right) << "the client fills the frame";

  CDocument* first = docs_->OpenDocumentFile(nullptr, TRUE);
  CDocument* second = docs_->OpenDocumentFile(nullptr, TRUE);
  CDocument* hidden = docs_->OpenDocumentFile(nullptr, FALSE);
  CMDIChildWnd* one = FrameOf(first);
  CMDIChildWnd* two = FrameOf(second);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(FrameOf(hidden), nullptr) << "a document not shown has no frame";
  EXPECT_EQ(GetParent(one->m_hWnd), frame->m_hWndMDIClient);
  // The MDI client numbers its children upwards from this id, so the first one made has exactly
  // this value.
  EXPECT_EQ(GetDlgCtrlID(one->m_hWnd), static_cast<int>(AFX_IDW_FIRST_MDICHILD));
  EXPECT_EQ(TextOf(one->m_hWnd), L"Drawing1");
  EXPECT_EQ(one->GetMDIFrame(), frame);
  // The last shown is active; activating the other makes its document the
  // frame's active one.
  EXPECT_EQ(frame->MDIGetActive(), two);
  EXPECT_EQ(frame->GetActiveDocument(), second);
  // Takes effect before the call returns: the active document is read on the next line without
  // pumping messages.
  one->MDIActivate();
  EXPECT_EQ(frame->GetActiveDocument(), first);
  // A new title shows on the document's frame.
  first->SetTitle(u"Renamed");
  EXPECT_EQ(TextOf(one->m_hWnd), L"Renamed");
}

TEST_F(MdiFrames, ClosingAChildFrameClosesItsDocumentAndClosingADocumentItsFrames) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  CDocument* first = docs_->OpenDocumentFile(nullptr, TRUE);
  CDocument* second = docs_->OpenDocumentFile(nullptr, TRUE);
  // Handles are kept and not the frame objects, which go with their windows and could not be asked
  // afterwards.
  HWND one = FrameOf(first)->m_hWnd;
  HWND two = FrameOf(second)->m_hWnd;
  // The system menu's close of the child: its document goes with it.
  SendMessageW(two, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(two));
  EXPECT_EQ(docs_->GetDocCount(), 1);
  EXPECT_EQ(CMdiDoc::alive, 1);
  // The active frame can be null, so it is tested before its handle is read; a failure then shows
  // as a mismatch and not as a crash.
  EXPECT_EQ(frame->MDIGetActive() ? frame->MDIGetActive()->m_hWnd : nullptr, one);
  EXPECT_EQ(frame->GetActiveDocument(), first);
  // A document closed by its owner takes its frame along.
  first->OnCloseDocument();
  EXPECT_FALSE(IsWindow(one));
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
  EXPECT_EQ(frame->GetActiveDocument(), nullptr);
  // Closing the main frame closes what is left.
  docs_->OpenDocumentFile(nullptr, TRUE);
  HWND main = frame->m_hWnd;
  SendMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(CMdiDoc::alive, 0);
}

TEST_F(MdiFrames, ChildFramesCascadeTileAndMaximiseThroughTheFrame) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  CDocument* first = docs_->OpenDocumentFile(nullptr, TRUE);
  CDocument* second = docs_->OpenDocumentFile(nullptr, TRUE);
  CMDIChildWnd* two = FrameOf(second);
  EXPECT_TRUE(frame->MDITile(MDITILE_VERTICAL));
  RECT a{}, b{}, area{};
  GetWindowRect(FrameOf(first)->m_hWnd, &a);
  GetWindowRect(two->m_hWnd, &b);
  GetClientRect(frame->m_hWndMDIClient, &area);
  EXPECT_EQ(b.right - b.left, area.right / 2);
  // The second frame is active and takes the left half, the first the right one, so the difference
  // of their left edges is positive and one frame wide.
  EXPECT_EQ(a.left - b.left, area.right / 2) << "side by side";
  frame->MDIMaximize(two);
  BOOL maximized = FALSE;
  EXPECT_EQ(frame->MDIGetActive(&maximized), two);
  EXPECT_TRUE(maximized);
  // With two children the next one after the second is the first, and the active document follows
  // the frame.
  frame->MDINext();
  EXPECT_EQ(frame->GetActiveDocument(), first);
}

// Layout -------------------------------------------------------------------

TEST_F(MdiFrames, TheLayoutGivesTheBarsTheirEdgesAndThePaneTheRest) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  RECT area{};
  GetClientRect(frame->m_hWnd, &area);
  // A top dock bar holding a 30-pixel tool bar, an empty left one, and a
  // status bar 22 high.
  CDockBar topBar, leftBar;
  CStatusBar statusBar;
  CDockBar* top = &topBar;
  // The 10 by 10 size is a placeholder: the layout sets the real one. It is the id,
  // AFX_IDW_DOCKBAR_TOP, that gives the bar its edge.
  ASSERT_TRUE(top->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame->m_hWnd,
                            AFX_IDW_DOCKBAR_TOP));
  CWnd toolbar;
  // A child of the dock bar and not of the frame; its height of 30 is what the dock bar will ask
  // of the layout.
  ASSERT_TRUE(
      toolbar.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 200, 30, top->m_hWnd, 1));
  CDockBar* left = &leftBar;
  ASSERT_TRUE(left->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                             frame->m_hWnd, AFX_IDW_DOCKBAR_LEFT));
  CStatusBar* status = &statusBar;
  ASSERT_TRUE(status->Create(frame, 22));
  frame->RecalcLayout();
  // Places are compared in the frame's client coordinates, so that the top left corner is 0, 0 and
  // area gives the far edges.
  auto placeOf = [&](HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT topPlace = placeOf(top->m_hWnd);
  EXPECT_EQ(topPlace.top, 0);
  EXPECT_EQ(topPlace.bottom, 30);
  EXPECT_EQ(topPlace.right - topPlace.left, area.right) << "stretched along the edge";
  EXPECT_EQ(placeOf(left->m_hWnd).right - placeOf(left->m_hWnd).left, 0)
      << "an empty dock bar takes no space";
  const RECT statusPlace = placeOf(status->m_hWnd);
  EXPECT_EQ(statusPlace.bottom, area.bottom);
  EXPECT_EQ(statusPlace.top, area.bottom - 22);
  // The pane gets what the bars leave. In a client area 350 high it would run from 30 to 328, with
  // the 22 pixels below it for the status bar.
  const RECT pane = placeOf(frame->m_hWndMDIClient);
  EXPECT_EQ(pane.top, 30);
  EXPECT_EQ(pane.bottom, area.bottom - 22);
  EXPECT_EQ(pane.left, 0);
  EXPECT_EQ(pane.right, area.right);
  // The frame grows: the layout follows at WM_SIZE.
  MoveWindow(frame->m_hWnd, 0, 0, 800, 500, TRUE);
  GetClientRect(frame->m_hWnd, &area);
  EXPECT_EQ(placeOf(status->m_hWnd).bottom, area.bottom);
  EXPECT_EQ(placeOf(frame->m_hWndMDIClient).right, area.right);
  // A hidden bar gives its space back; the query mode moves nothing.
  ShowWindow(status->m_hWnd, SW_HIDE);
  RECT left_over{};
  // The range 0 to 0xFFFF takes in every child id. What the bars leave for the pane is written to
  // left_over: the hidden status bar no longer counts, but the tool bar's 30 pixels still do.
  frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &left_over);
  EXPECT_EQ(left_over.bottom, area.bottom);
  EXPECT_EQ(left_over.top, 30);
  EXPECT_EQ(placeOf(frame->m_hWndMDIClient).bottom, area.bottom - 22) << "not moved by a query";
  // Only this call applies the new room: hiding the bar did not lay out the frame by itself.
  frame->RecalcLayout();
  EXPECT_EQ(placeOf(frame->m_hWndMDIClient).bottom, area.bottom);
  toolbar.DestroyWindow();
}

// Help -----------------------------------------------------------------------

// A window that answers a help context for its left half.
class CHelpPane : public CWnd {
 protected:
  // The point comes in the pane's own coordinates. With the pane at x 300, a click at 310 in the
  // frame arrives as 10 and answers 0x20777; one at 380 arrives as 80 and answers 0, which means
  // no context.
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) { return GET_X_LPARAM(lParam) < 50 ? 0x20777 : 0; }
  // A nonzero result says that help was given and stops the frame from asking further, so a single
  // help call is recorded.
  LRESULT OnCommandHelp(WPARAM, LPARAM) {
    AfxGetApp()->WinHelp(0x10123, HELP_CONTEXT);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHelpPane, CWnd)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

TEST_F(MdiFrames, TheHelpCommandsOpenTheHelpFileAtTheirContexts) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  // The frame's context is this number added to HID_BASE_RESOURCE, hence the + 5 expected for
  // ID_HELP.
  frame->m_nIDHelp = 5;
  // ID_HELP starts its search at the window with the focus; with the focus on the frame, the frame
  // itself answers.
  SetFocus(frame->m_hWnd);
  struct Case {
    UINT command;
    UINT helpCommand;
    ULONG_PTR data;
  } cases[] = {
      {ID_HELP, HELP_CONTEXT, HID_BASE_RESOURCE + 5},
      {ID_HELP_FINDER, HELP_FINDER, 0},
      {ID_DEFAULT_HELP, HELP_FINDER, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each command, so that exactly one call is expected and calls[0] belongs to this
    // case.
    BwClearWinHelpCalls();
    SendMessageW(frame->m_hWnd, WM_COMMAND, c.command, 0);
    const auto calls = BwWinHelpCalls();
    ASSERT_EQ(calls.size(), 1u) << c.command;
    EXPECT_EQ(calls[0].owner, frame->m_hWnd);
    EXPECT_EQ(calls[0].helpFile, "C:\\Help\\Dravik.hlp");
    EXPECT_EQ(calls[0].command, c.helpCommand) << c.command;
    EXPECT_EQ(calls[0].data, c.data) << c.command;
  }
  // The focused window answers for itself first.
  CHelpPane pane;
  ASSERT_TRUE(
      pane.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame->m_hWnd, 7));
  SetFocus(pane.m_hWnd);
  BwClearWinHelpCalls();
  SendMessageW(frame->m_hWnd, WM_COMMAND, ID_HELP, 0);
  ASSERT_EQ(BwWinHelpCalls().size(), 1u);
  // The pane's own number, and not HID_BASE_RESOURCE + 5: the frame was not asked after the pane
  // had answered.
  EXPECT_EQ(BwWinHelpCalls()[0].data, 0x10123u);
  pane.DestroyWindow();
}

TEST_F(MdiFrames, HelpModeShowsTheHelpCursorAndAClickOpensThePointsContext) {
  CFrameWnd* frame = MakeMdiFrame();
  frame->m_nIDHelp = 9;
  CHelpPane pane;
  ASSERT_TRUE(pane.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 300, 0, 100, 100,
                            frame->m_hWnd, 7));
  SendMessageW(frame->m_hWnd, WM_COMMAND, ID_CONTEXT_HELP, 0);
  ASSERT_TRUE(frame->m_bHelpMode);
  // With the capture, mouse messages go to the frame even over its child windows, so it can see
  // the click that picks the point.
  EXPECT_EQ(GetCapture(), frame->m_hWnd);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HELP));
  // TRUE tells the system that the cursor has been dealt with; otherwise default handling would
  // put the ordinary one back at the next mouse move.
  EXPECT_EQ(SendMessageW(frame->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(frame->m_hWnd),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  // A click on the pane's left half: its context.
  BwClearWinHelpCalls();
  // Sent to the frame in its own client coordinates; the frame finds the pane under the point and
  // asks it, with x now 10.
  SendMessageW(frame->m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(310, 10));
  EXPECT_FALSE(frame->m_bHelpMode);
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_EQ(BwWinHelpCalls().size(), 1u);
  EXPECT_EQ(BwWinHelpCalls()[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(BwWinHelpCalls()[0].data, 0x20777u);
  // Its right half answers nothing, and neither does the client: the
  // frame's own context.
  SendMessageW(frame->m_hWnd, WM_COMMAND, ID_CONTEXT_HELP, 0);
  // Cleared after entering the mode and before the click, so that only calls made by the click are
  // counted.
  BwClearWinHelpCalls();
  SendMessageW(frame->m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(380, 10));
  ASSERT_EQ(BwWinHelpCalls().size(), 1u);
  EXPECT_EQ(BwWinHelpCalls()[0].data, HID_BASE_RESOURCE + 9);
  // Esc and a right click only end the mode.
  for (UINT message : {WM_KEYDOWN, WM_RBUTTONDOWN}) {
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_CONTEXT_HELP, 0);
    BwClearWinHelpCalls();
    // WM_KEYDOWN needs the Esc key in wParam; for the right button it carries only key flags, so 0
    // will do.
    SendMessageW(frame->m_hWnd, message, message == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    EXPECT_FALSE(frame->m_bHelpMode) << message;
    EXPECT_EQ(GetCapture(), nullptr) << message;
    EXPECT_TRUE(BwWinHelpCalls().empty()) << message;
  }
  pane.DestroyWindow();
}

// Palettes ---------------------------------------------------------------------

// Counts its palette messages and answers WM_QUERYNEWPALETTE with TRUE.
class CPaletteWatcher : public CWnd {
 public:
  int queried = 0;
  int changed = 0;
  // Taken from wParam of WM_PALETTECHANGED, which names the window that realised its palette.
  HWND changedBy = nullptr;

 protected:
  LRESULT OnQuery(WPARAM, LPARAM) {
    ++queried;
    // TRUE reports that a palette was realised; the frame passes this result back as its own
    // answer.
    return TRUE;
  }
  LRESULT OnChanged(WPARAM wParam, LPARAM) {
    ++changed;
    changedBy = reinterpret_cast<HWND>(wParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaletteWatcher, CWnd)
ON_MESSAGE(WM_QUERYNEWPALETTE, OnQuery)
ON_MESSAGE(WM_PALETTECHANGED, OnChanged)
END_MESSAGE_MAP()

TEST_F(MdiFrames, TheFrameHandsPaletteChangesToItsWindowsAndTheQueryToItsPane) {
  // A plain frame and not an MDI one, in which the id AFX_IDW_PANE_FIRST already belongs to the
  // MDI client.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->CreateFrame(u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300}));
  app_->m_pMainWnd = frame;
  CPaletteWatcher pane, inner;
  ASSERT_TRUE(pane.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100,
                            frame->m_hWnd, AFX_IDW_PANE_FIRST));
  // A child of the pane and so a grandchild of the frame, to tell a message sent to all
  // descendants from one sent to direct children only.
  ASSERT_TRUE(
      inner.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, pane.m_hWnd, 1));
  // Only its handle matters: it stands for a window outside the frame that changed the palette.
  HWND other = CreateWindowExW(0, AfxRegisterWndClass(0), u"Other", WS_VISIBLE, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
  SendMessageW(frame->m_hWnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_EQ(pane.changed, 1);
  EXPECT_EQ(inner.changed, 1) << "all generations";
  EXPECT_EQ(inner.changedBy, other);
  EXPECT_EQ(SendMessageW(frame->m_hWnd, WM_QUERYNEWPALETTE, 0, 0), TRUE);
  EXPECT_EQ(pane.queried, 1);
  // Unlike the change message, the query goes to the pane alone and not on to the windows inside
  // it.
  EXPECT_EQ(inner.queried, 0);
  inner.DestroyWindow();
  pane.DestroyWindow();
  DestroyWindow(other);
}

TEST_F(MdiFrames, OnAPaletteDisplayActivationAsksForThePaletteAndRealisingTellsEveryone) {
  BwSetPaletteDisplay(true);
  CPaletteWatcher first, second;
  LPCWSTR cls = AfxRegisterWndClass(0);
  ASSERT_TRUE(first.CreateEx(0, cls, u"1", WS_VISIBLE, 0, 0, 50, 50, nullptr, 0));
  ASSERT_TRUE(second.CreateEx(0, cls, u"2", WS_VISIBLE, 60, 0, 50, 50, nullptr, 0));
  // The second, made last, is active already.
  first.queried = second.queried = 0;
  // Counting starts from a known state: the second is active, so this is a real change and asks
  // the first once. Going to the second and back then makes 2 for the first and 1 for the second.
  SetActiveWindow(first.m_hWnd);
  EXPECT_EQ(first.queried, 1);
  SetActiveWindow(second.m_hWnd);
  SetActiveWindow(first.m_hWnd);
  EXPECT_EQ(first.queried, 2);
  EXPECT_EQ(second.queried, 1);
  // A foreground palette that changes the system palette is announced to
  // every top-level window, naming the window that realised it.
  LOGPALETTE palette{kLogPaletteVersion, 1, {{10, 20, 30, 0}}};
  HPALETTE own = CreatePalette(&palette);
  HDC dc = GetDC(first.m_hWnd);
  // FALSE selects it as a foreground palette; a background one would not be allowed to take over
  // system entries.
  HPALETTE old = SelectPalette(dc, own, FALSE);
  first.changed = second.changed = 0;
  // The result is the number of system entries changed: the single colour of this palette is new,
  // so 1.
  EXPECT_EQ(RealizePalette(dc), 1u);
  EXPECT_EQ(first.changed, 1);
  EXPECT_EQ(second.changed, 1);
  EXPECT_EQ(second.changedBy, first.m_hWnd);
  // Realised again it changes nothing, and nothing is announced.
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(second.changed, 1);
  // The former palette goes back in before the new one is deleted, because a palette must not be
  // deleted while a device context has it selected.
  SelectPalette(dc, old, FALSE);
  ReleaseDC(first.m_hWnd, dc);
  DeleteObject(own);
  // A true-colour screen asks nothing at activation.
  BwSetPaletteDisplay(false);
  SetActiveWindow(second.m_hWnd);
  // Both counts stay where the palette display left them, at 1 and 2, although the active window
  // has changed once more.
  EXPECT_EQ(second.queried, 1);
  EXPECT_EQ(first.queried, 2);
  first.DestroyWindow();
  second.DestroyWindow();
}

// Child frames that go while they are being made: one refuses WM_CREATE,
// one is destroyed when it is shown.
class CRefusingChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CRefusingChild)

 protected:
  // A result of -1 from WM_CREATE makes the creation fail and the system destroy the window.
  int OnCreate(CREATESTRUCTW*) { return -1; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRefusingChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CRefusingChild, CMDIChildWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CVanishingChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CVanishingChild)

 protected:
  // The message also comes when a window is hidden, with wParam 0; only showing ends the window.
  // No member is touched after DestroyWindow, since a frame object can go with its window.
  LRESULT OnShow(WPARAM shown, LPARAM) {
    if (shown) DestroyWindow();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CVanishingChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CVanishingChild, CMDIChildWnd)
ON_MESSAGE(WM_SHOWWINDOW, OnShow)
END_MESSAGE_MAP()

TEST_F(MdiFrames, AChildFrameThatGoesWhileBeingMadeLeavesNoDocumentBehind) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  // The first class fails during creation, the second only after it has succeeded, so the template
  // must notice a frame that has gone at either point. It must then give up the document too.
  for (const CRuntimeClass* cls : {RUNTIME_CLASS(CRefusingChild), RUNTIME_CLASS(CVanishingChild)}) {
    // Names the class the template makes its child frames from; null means the default,
    // CMDIChildWnd.
    docs_->m_pFrameClass = cls;
    EXPECT_EQ(docs_->OpenDocumentFile(nullptr, TRUE), nullptr) << cls->m_lpszClassName;
    EXPECT_EQ(docs_->GetDocCount(), 0) << cls->m_lpszClassName;
    EXPECT_EQ(CMdiDoc::alive, 0) << cls->m_lpszClassName;
    // The MDI client must have no child window left, besides the template having no document.
    EXPECT_EQ(GetWindow(frame->m_hWndMDIClient, GW_CHILD), nullptr) << cls->m_lpszClassName;
    EXPECT_EQ(frame->MDIGetActive(), nullptr) << cls->m_lpszClassName;
  }
  // The template still makes working frames of the default class.
  docs_->m_pFrameClass = nullptr;
  CDocument* doc = docs_->OpenDocumentFile(nullptr, TRUE);
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(FrameOf(doc), nullptr);
  // Without an MDI client nothing is made and nothing is left either.
  auto* loose = new CMDIChildWnd;
  CMDIFrameWnd* none = nullptr;
  // A null parent alone would not do: Create would fall back on the main window. It is taken away
  // for this one call and put back below.
  app_->m_pMainWnd = nullptr;
  EXPECT_FALSE(loose->Create(u"Loose", WS_CHILD | WS_VISIBLE, CMDIChildWnd::kDefaultRect, none));
  // A frame that got no window does not delete itself, so it is still the caller's to delete.
  delete loose;
  app_->m_pMainWnd = frame;
}

TEST_F(MdiFrames, AClickOnAnInactiveChildFrameActivatesItAndItsDocument) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  CDocument* first = docs_->OpenDocumentFile(nullptr, TRUE);
  CDocument* second = docs_->OpenDocumentFile(nullptr, TRUE);
  CMDIChildWnd* one = FrameOf(first);
  CMDIChildWnd* two = FrameOf(second);
  ASSERT_TRUE(one && two);
  // Side by side, the second active.
  frame->MDITile();
  ASSERT_EQ(frame->MDIGetActive(), two);
  RECT client{};
  // The middle of the client area is aimed at, away from the title bar and borders, where a click
  // has meanings of its own.
  one->GetClientRect(&client);
  POINT middle{client.right / 2, client.bottom / 2};
  // Input is fed in screen coordinates, so the point is converted first.
  ClientToScreen(one->m_hWnd, &middle);
  // Only queues the click. Nothing happens until the loop below has taken the messages out and
  // dispatched them.
  BwFeedClick(middle.x, middle.y);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(frame->MDIGetActive(), one);
  EXPECT_EQ(frame->GetActiveDocument(), first);
  // GW_CHILD gives the topmost child, so this checks that activation also raised the frame above
  // its neighbour.
  EXPECT_EQ(GetWindow(frame->m_hWndMDIClient, GW_CHILD), one->m_hWnd);
}

TEST_F(MdiFrames, ClosingTheLastChildFrameLeavesTheFocusOnTheClient) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  CDocument* doc = docs_->OpenDocumentFile(nullptr, TRUE);
  // Kept because the child frame object is gone once the window has closed.
  HWND child = FrameOf(doc)->m_hWnd;
  ASSERT_EQ(GetFocus(), child);
  SendMessageW(child, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(CMdiDoc::alive, 0);
  // If the focus stayed with no window, keystrokes would no longer reach the main frame's windows.
  EXPECT_EQ(GetFocus(), frame->m_hWndMDIClient);
}

TEST_F(MdiFrames, HelpInsideADocumentAsksTheMainFramesContext) {
  CMDIFrameWnd* frame = MakeMdiFrame();
  frame->m_nIDHelp = 5;
  CDocument* doc = docs_->OpenDocumentFile(nullptr, TRUE);
  CMDIChildWnd* child = FrameOf(doc);
  ASSERT_NE(child, nullptr);
  // Makes sure the search starts inside the document; otherwise the main frame would answer for
  // itself and the test would show nothing.
  ASSERT_EQ(GetFocus(), child->m_hWnd);
  BwClearWinHelpCalls();
  SendMessageW(frame->m_hWnd, WM_COMMAND, ID_HELP, 0);
  ASSERT_EQ(BwWinHelpCalls().size(), 1u);
  // The child has no number of its own yet, so the question goes on to the main frame and its 5.
  EXPECT_EQ(BwWinHelpCalls()[0].data, HID_BASE_RESOURCE + 5);
  // A child frame with a context of its own answers with it.
  child->m_nIDHelp = 12;
  BwClearWinHelpCalls();
  SendMessageW(frame->m_hWnd, WM_COMMAND, ID_HELP, 0);
  ASSERT_EQ(BwWinHelpCalls().size(), 1u);
  // The nearest window with a context wins: 12 from the child, although the main frame still has
  // 5.
  EXPECT_EQ(BwWinHelpCalls()[0].data, HID_BASE_RESOURCE + 12);
}

TEST_F(MdiFrames, ClosingTheOnlyChildFrameClosesTheDocumentWhateverElseShowsIt) {
  MakeMdiFrame();
  CDocument* doc = docs_->OpenDocumentFile(nullptr, TRUE);
  CMDIChildWnd* child = FrameOf(doc);
  ASSERT_NE(child, nullptr);
  // A view inside the frame, registered with the document as views are.
  auto* view = new CWnd;
  ASSERT_TRUE(view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                             child->m_hWnd, AFX_IDW_PANE_FIRST));
  // The document now has two views, the frame and this one. Closing the frame must close the
  // document even though another view is still listed.
  doc->AddView(view);
  HWND frameWindow = child->m_hWnd;
  SendMessageW(frameWindow, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frameWindow));
  // The view's window went with its parent, but the object is still there and can be asked.
  EXPECT_FALSE(IsWindow(view->m_hWnd));
  EXPECT_EQ(docs_->GetDocCount(), 0);
  EXPECT_EQ(CMdiDoc::alive, 0);
  // Unlike the frames, a plain CWnd does not delete itself with its window, so the test that made
  // it deletes it.
  delete view;
}

}  // namespace
