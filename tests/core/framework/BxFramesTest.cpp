// The main frames: the window state they keep, closing through the
// application, help mode, the wheel message, the font list cache, the
// registered messages, the dock bar's colours and the start-up splash.
#include <gtest/gtest.h>

#include <memory>

#include "../commondialogs/MessageBoxes.h"
#include "BxFrames.h"
#include "BxSplashWnd.h"
#include "FontListCache.h"
#include "FrameTestApp.h"
#include "ProcessStateGuard.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Palette.h"
#include "win/Timer.h"
#include "win/Version.h"
#include "win/Windows.h"

namespace {

using frametest::StoredState;

// The place is 400 wide and 300 high, and the sizes, stored values and centring sums expected
// below are worked out from it.
constexpr RECT kPlace{100, 50, 500, 350};

// Records the windows the splash covered, and its own handle.
class MainFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BwResetWindows)
        .Reset(frametest::ClearStoredState)
        .Reset(BwResetWindowsVersion)
        .Reset([] { BwUseManualClock(false); })
        .Reset(ResetStartupSplash)
        .Reset(BxFreeShortProductName)
        .Reset([] { core::messages::SetMessageBoxMainWindow(nullptr); });
    // The application and the state switch both take the address of state_, so that member has to
    // exist before either and outlast both.
    app_ = std::make_unique<frametest::TestApp>(&state_);
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
  }
  // Windows go first, while the application and module state their handlers may reach still exist.
  // The state switch is then undone before the application goes, the reverse of SetUp, and the
  // guard is released last.
  void TearDown() override {
    BwResetWindows();
    ResetStartupSplash();
    manage_.reset();
    app_.reset();
    guard_.Release();
  }
  // Creates a frame at kPlace and names it the application's main window. The naming follows
  // CreateFrame, so during creation the application still points at any earlier frame. The check
  // is an EXPECT because the fatal ASSERT macros need a function returning void. Tests that close
  // a frame keep its handle beforehand and leave the pointer alone afterwards.
  template <typename Frame>
  Frame* MakeFrame(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    auto* frame = new Frame;
    EXPECT_TRUE(frame->CreateFrame(u"Frame", style, kPlace));
    app_->m_pMainWnd = frame;
    return frame;
  }

  // Members are destroyed in reverse order, so the guard outlives the module state, the
  // application and the state switch declared after it.
  testsupport::ProcessStateGuard guard_;
  AFX_MODULE_STATE state_;
  std::unique_ptr<frametest::TestApp> app_;
  std::unique_ptr<AFX_MAINTAIN_STATE2> manage_;
};

// Each way of showing the window is closed through WM_CLOSE. The stored place must be the normal
// one even when the window was minimised or maximised at the time, and the application saves
// exactly once per close.
TEST_F(MainFrames, DestroyingKeepsTheNormalPlacementThenTheApplicationSavesItsState) {
  struct Case {
    int show;
    // A minimised window (show value 2) is stored as 1, so the stored state never asks for a
    // minimised start; maximised is stored as 3.
    LONG storedShow;
  } cases[] = {{SW_SHOWNORMAL, 1}, {SW_SHOWMINIMIZED, 1}, {SW_SHOWMAXIMIZED, 3}};
  for (const Case& c : cases) {
    // Clearing the store and the counter in each pass keeps values left by the previous case from
    // satisfying this one.
    frametest::ClearStoredState();
    app_->statesSaved = 0;
    CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
    HWND hwnd = frame->m_hWnd;
    ShowWindow(hwnd, c.show);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd)) << c.show;
    EXPECT_EQ(StoredState(u"ShowCmd"), c.storedShow) << c.show;
    EXPECT_EQ(StoredState(u"Left"), 100) << c.show;
    EXPECT_EQ(StoredState(u"Top"), 50) << c.show;
    EXPECT_EQ(StoredState(u"Width"), 400) << c.show;
    EXPECT_EQ(StoredState(u"Height"), 300) << c.show;
    EXPECT_EQ(app_->statesSaved, 1) << c.show;
  }
}

TEST_F(MainFrames, AWindowPositionRectangleIsKeptMovedUnlessTheFrameIsMaximised) {
  // Normal: the rectangle moves by the normal position less the window's
  // (both the same here), and the moved rectangle is what is kept.
  RECT position{10, 20, 110, 220};
  CBxSDIFrame* frame = MakeFrame<CBxSDIFrame>();
  // The frame keeps only a pointer and moves the rectangle in place while closing, so the local
  // has to live until the close is done.
  frame->m_pWindowPosRect = &position;
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(StoredState(u"Left"), 10);
  EXPECT_EQ(StoredState(u"Top"), 20);
  EXPECT_EQ(StoredState(u"Width"), 100);
  EXPECT_EQ(StoredState(u"Height"), 200);
  // Minimised: the window is parked far off, so the rectangle moves by the
  // normal place less the parked one.
  RECT parked{10, 20, 110, 220};
  frame = MakeFrame<CBxSDIFrame>();
  frame->m_pWindowPosRect = &parked;
  ShowWindow(frame->m_hWnd, SW_MINIMIZE);
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(StoredState(u"ShowCmd"), 1);
  // A minimised window sits at -32000, so the shift is 100 - (-32000) = 32100 and the left edge
  // becomes 10 + 32100 = 32110. The width stays 100, since the rectangle is moved and not resized.
  EXPECT_EQ(parked.left, 10 + 100 + 32000);
  EXPECT_EQ(StoredState(u"Left"), parked.left);
  EXPECT_EQ(StoredState(u"Width"), 100);
  // Maximised: the normal rectangle, the position rectangle untouched.
  RECT unused{10, 20, 110, 220};
  frame = MakeFrame<CBxSDIFrame>();
  frame->m_pWindowPosRect = &unused;
  ShowWindow(frame->m_hWnd, SW_SHOWMAXIMIZED);
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(StoredState(u"ShowCmd"), 3);
  // The store is not cleared between the three parts, but the expected left edges, 10, 32110 and
  // 100, all differ, so a value left by an earlier part would fail here.
  EXPECT_EQ(StoredState(u"Left"), 100);
  EXPECT_EQ(StoredState(u"Width"), 400);
  EXPECT_EQ(unused.left, 10);
}

TEST_F(MainFrames, ARefusedCloseLeavesFrameAndApplicationRunning) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  HWND hwnd = frame->m_hWnd;
  app_->mayClose = FALSE;
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(app_->GetMainWnd(), frame);
  EXPECT_EQ(app_->closeAsked, 1);
  EXPECT_EQ(app_->statesSaved, 0);
  // The store was cleared in SetUp and the refused close wrote nothing, so the lookup gives -99,
  // its answer here for a missing entry.
  EXPECT_EQ(StoredState(u"ShowCmd"), -99);
  app_->mayClose = TRUE;
  // The second attempt goes through the system command, whose default handling sends WM_CLOSE, so
  // both routes to closing are covered.
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(app_->GetMainWnd(), nullptr);
}

// Message boxes centre over the main frame from its creation to its end; a
// frame destroyed after a newer one named itself leaves the newer one.
TEST_F(MainFrames, TheMainFrameIsTheWindowMessageBoxesCentreOver) {
  CBxSDIFrame* sdi = MakeFrame<CBxSDIFrame>();
  HWND sdiWindow = sdi->m_hWnd;
  EXPECT_EQ(core::messages::MessageBoxMainWindow(), sdiWindow);
  SendMessageW(sdiWindow, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(sdiWindow));
  EXPECT_EQ(core::messages::MessageBoxMainWindow(), nullptr);

  CBxMDIFrame* first = MakeFrame<CBxMDIFrame>();
  HWND firstWindow = first->m_hWnd;
  EXPECT_EQ(core::messages::MessageBoxMainWindow(), firstWindow);
  CBxMDIFrame* second = MakeFrame<CBxMDIFrame>();
  HWND secondWindow = second->m_hWnd;
  EXPECT_EQ(core::messages::MessageBoxMainWindow(), secondWindow);
  // MakeFrame left the second frame as the application's main window. Naming the first one again
  // makes its close that of a main frame, while the message box window still belongs to the
  // second.
  app_->m_pMainWnd = first;
  SendMessageW(firstWindow, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(firstWindow));
  EXPECT_EQ(core::messages::MessageBoxMainWindow(), secondWindow);
  // The first frame's close ended with it as the main window, so the second has to be named again
  // before it is closed the same way.
  app_->m_pMainWnd = second;
  SendMessageW(secondWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(core::messages::MessageBoxMainWindow(), nullptr);
}

TEST_F(MainFrames, InHelpModeTheWindowCommandsOnlyEndHelpMode) {
  CBxSDIFrame* frame = MakeFrame<CBxSDIFrame>();
  HWND hwnd = frame->m_hWnd;
  const UINT windowCommands[] = {SC_SIZE,       SC_MOVE,  SC_MINIMIZE, SC_MAXIMIZE, SC_NEXTWINDOW,
                                 SC_PREVWINDOW, SC_CLOSE, SC_RESTORE,  SC_TASKLIST};
  // Help mode is entered afresh for each command, because the command before it ended the mode.
  // SC_SIZE, for instance, is 0xF000 and is sent as 0xF003, which must still be recognised once
  // the low four bits are masked off.
  for (UINT command : windowCommands) {
    SendMessageW(hwnd, WM_COMMAND, ID_CONTEXT_HELP, 0);
    ASSERT_TRUE(frame->m_bHelpMode);
    // The low four bits are not part of the command.
    SendMessageW(hwnd, WM_SYSCOMMAND, command | 3, 0);
    EXPECT_FALSE(frame->m_bHelpMode) << std::hex << command;
    // SC_CLOSE is among the commands, so a surviving window shows that the command was swallowed
    // and not merely followed by the end of help mode.
    ASSERT_TRUE(IsWindow(hwnd)) << std::hex << command;
    EXPECT_FALSE(IsZoomed(hwnd) || IsIconic(hwnd)) << std::hex << command;
  }
  // Another command leaves help mode on.
  SendMessageW(hwnd, WM_COMMAND, ID_CONTEXT_HELP, 0);
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_TRUE(frame->m_bHelpMode);
  // Outside help mode the command is carried out.
  frame->m_bHelpMode = FALSE;
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(hwnd));
}

TEST_F(MainFrames, OnlySystemsWithoutNativeWheelMessagesRegisterTheWheelMessage) {
  // The version number alone does not decide: 4.10 on the Windows platform registers the message
  // while 4.0 on NT does not, and NT itself registers it below version 4.
  struct Case {
    DWORD major, minor, platform;
    bool registers;
  } cases[] = {
      {4, 10, VER_PLATFORM_WIN32_WINDOWS, true},  // Windows 98
      {4, 90, VER_PLATFORM_WIN32_WINDOWS, true},  // Windows Me
      {5, 0, VER_PLATFORM_WIN32_NT, false},       // Windows 2000
      {4, 0, VER_PLATFORM_WIN32_NT, false},       // NT 4.0
      {3, 51, VER_PLATFORM_WIN32_NT, true},       // NT 3.51
  };
  for (const Case& c : cases) {
    // The version has to be set before the frame is made, because the frame settles its wheel
    // message by the time creation ends.
    BwSetWindowsVersion(c.major, c.minor, 1000, c.platform);
    CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
    // Registering the same name again returns the same number, so the test can ask for the
    // identifier itself and compare.
    EXPECT_EQ(frame->m_nWheelMessage, c.registers ? RegisterWindowMessageA("MSWHEEL_ROLLMSG") : 0u)
        << c.major << "." << c.minor;
    // Registration answers 0 on failure, which would make the registering rows compare 0 with 0
    // and pass for nothing.
    EXPECT_NE(RegisterWindowMessageA("MSWHEEL_ROLLMSG"), 0u);
    DestroyWindow(frame->m_hWnd);
  }
}

// The flag lives in the application that both frames share, so the MDI frame has to come first;
// after an SDI frame the bit would already be set.
TEST_F(MainFrames, TheSdiFrameMarksTheApplicationAndTheMdiFrameDoesNot) {
  MakeFrame<CBxMDIFrame>();
  EXPECT_EQ(app_->m_dwFrameworkFlags & kBxAppFlagSdiFrame, 0u);
  MakeFrame<CBxSDIFrame>();
  EXPECT_EQ(app_->m_dwFrameworkFlags & kBxAppFlagSdiFrame, kBxAppFlagSdiFrame);
}

TEST_F(MainFrames, FontAndSettingsChangesDiscardTheFontListCache) {
  // The cache belongs to the process and not to the fixture, so it is emptied at the end lest a
  // list reach another test.
  guard_.AtEnd([] { core::DiscardFontListCache(); });
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  for (UINT message : {WM_FONTCHANGE, WM_WININICHANGE, WM_DEVMODECHANGE}) {
    // Each pass fills the cache again. Without the count of 1 beforehand, the 0 after the message
    // would prove nothing.
    ASSERT_NE(core::TheFontListCache().GetList(0, 0, 0, 0), nullptr);
    ASSERT_EQ(core::TheFontListCache().Count(), 1);
    SendMessageW(frame->m_hWnd, message, 0, 0);
    EXPECT_EQ(core::TheFontListCache().Count(), 0) << message;
  }
}

TEST_F(MainFrames, RegisteredMessagesGoToTheApplication) {
  // The frames recognise these messages by registered name, so registering the same names here
  // gives the numbers they answer to.
  const UINT query = RegisterWindowMessageA("WM_QUERYMULTIEXEC");
  const UINT multi = RegisterWindowMessageA("WM_MULTIEXEC");
  const UINT resources = RegisterWindowMessageA("WM_CSTMRESDLL");
  CBxMDIFrame* mdi = MakeFrame<CBxMDIFrame>();
  // The three expected answers, 11, 7 and 10, differ, so a message sent to the wrong application
  // handler would show.
  EXPECT_EQ(SendMessageW(mdi->m_hWnd, query, 0, 0), 11);
  EXPECT_EQ(SendMessageW(mdi->m_hWnd, multi, 3, 4), 7);
  EXPECT_EQ(SendMessageW(mdi->m_hWnd, resources, 5, 0), 10);
  CBxSDIFrame* sdi = MakeFrame<CBxSDIFrame>();
  EXPECT_EQ(SendMessageW(sdi->m_hWnd, query, 0, 0), 11);
  EXPECT_EQ(SendMessageW(sdi->m_hWnd, multi, 3, 4), 0) << "the SDI frame answers 0";
  EXPECT_EQ(SendMessageW(sdi->m_hWnd, resources, 5, 0), 10);
}

// A frame whose maximised place is its own.
class CPlacedFrame : public CBxMDIFrame {
 public:
  void GetMaximizedRect(RECT* rect) override { *rect = RECT{20, 30, 620, 430}; }
};

TEST_F(MainFrames, TheMaximisedRectangleComesFromTheFrameWhenItsFlagIsSet) {
  CPlacedFrame* frame = MakeFrame<CPlacedFrame>();
  ShowWindow(frame->m_hWnd, SW_MAXIMIZE);
  RECT r{};
  GetWindowRect(frame->m_hWnd, &r);
  EXPECT_EQ(r.left, 0) << "without the flag the work area";
  // The window is restored first so that the second SW_MAXIMIZE is a real change of state and its
  // place is worked out anew. The flag is set on a live frame, so it must be read at that moment.
  ShowWindow(frame->m_hWnd, SW_RESTORE);
  frame->m_dwFlags |= kBxFrameMaximizedRect;
  ShowWindow(frame->m_hWnd, SW_MAXIMIZE);
  GetWindowRect(frame->m_hWnd, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 620);
  EXPECT_EQ(r.bottom, 430);
}

TEST_F(MainFrames, TheDockBarFillsItsOwnBackgroundOrErasesByDefault) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  // A background of -1 means the bar has no colour of its own. It then answers 0 and leaves the
  // pixel as it was.
  struct Case {
    COLORREF background;
    LRESULT erased;
    COLORREF pixel;
  } cases[] = {{RGB(10, 200, 30), TRUE, RGB(10, 200, 30)},
               {static_cast<COLORREF>(-1), 0, RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    CBxDockBar bar;
    ASSERT_TRUE(
        bar.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, frame->m_hWnd, 0));
    bar.m_clrBackground = c.background;
    HDC dc = GetDC(bar.m_hWnd);
    RECT all{0, 0, 60, 20};
    // Painting the bar white first gives a known starting colour: the green must come from the
    // erase message, and in the -1 case the white must survive it.
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    EXPECT_EQ(bar.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), c.erased);
    EXPECT_EQ(GetPixel(dc, 30, 10), c.pixel);
    ReleaseDC(bar.m_hWnd, dc);
    // The bar is a local object, so its window is destroyed before the object goes out of scope at
    // the end of the pass.
    bar.DestroyWindow();
  }
}

TEST_F(MainFrames, TheDockBarDrawsItsBorderInItsOwnOrTheSystemsColours) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  struct Case {
    COLORREF frameColour;
    COLORREF highlight;
    COLORREF expectedFrame;
    COLORREF expectedHighlight;
  } cases[] = {{RGB(200, 0, 0), RGB(0, 0, 200), RGB(200, 0, 0), RGB(0, 0, 200)},
               {static_cast<COLORREF>(-1), static_cast<COLORREF>(-1),
                GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_BTNHIGHLIGHT)}};
  for (const Case& c : cases) {
    CBxDockBar bar;
    // WS_DLGFRAME gives the bar a non-client border; without one WM_NCPAINT would have nothing to
    // draw in.
    ASSERT_TRUE(bar.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_DLGFRAME, 0, 0, 60, 20,
                             frame->m_hWnd, 0));
    bar.m_clrFrame = c.frameColour;
    bar.m_clrHighlight = c.highlight;
    bar.m_clrBackground = RGB(0, 120, 0);
    // A region argument of 1 stands for the whole window, so the entire border is drawn before the
    // pixels are read.
    bar.SendMessage(WM_NCPAINT, 1, 0);
    // A window DC counts from the window's outer corner. Pixels (0, 0) and (59, 19) are therefore
    // opposite corners of the outermost ring, (1, 1) lies on the second ring and (2, 2) on the
    // third.
    HDC dc = GetWindowDC(bar.m_hWnd);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.expectedFrame);
    EXPECT_EQ(GetPixel(dc, 59, 19), c.expectedFrame);
    EXPECT_EQ(GetPixel(dc, 1, 1), c.expectedHighlight);
    // Inside the border the non-client area takes the background.
    RECT window{};
    GetWindowRect(bar.m_hWnd, &window);
    RECT client{};
    GetClientRect(bar.m_hWnd, &client);
    // The client rectangle starts at 0, so its right edge is its width. At most 54 of the 60
    // pixels may be client area, or (2, 2) might not belong to the border.
    ASSERT_GE(window.right - window.left - client.right, 6) << "a frame of three pixels a side";
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 120, 0));
    ReleaseDC(bar.m_hWnd, dc);
    bar.DestroyWindow();
  }
}

TEST_F(MainFrames, OnlyARealEndOfTheSessionSavesTheApplicationState) {
  CBxSDIFrame* frame = MakeFrame<CBxSDIFrame>();
  // FALSE means the session is not ending after all, so nothing is saved. The frame stays open
  // throughout, which shows that the save at a real end does not depend on WM_CLOSE.
  SendMessageW(frame->m_hWnd, WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(app_->statesSaved, 0);
  SendMessageW(frame->m_hWnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(app_->statesSaved, 1);
}

// Splash ----------------------------------------------------------------

class StartupSplash : public MainFrames {
 protected:
  void SetUp() override {
    MainFrames::SetUp();
    module_ = LoadLibraryA("bwtestresfirst.dll");
    ASSERT_NE(module_, nullptr);
    // TearDown releases the guard after the windows and the splash are gone, so the module stays
    // loaded as long as they might need its bitmap.
    guard_.AtEnd([this] { FreeLibrary(module_); });
    // Time now moves only through BwAdvanceClock, so the splash timer can be tested to the
    // millisecond without waiting.
    BwUseManualClock(true);
  }
  // The 2 x 1 bitmap of the resource module.
  void UsePicture(UINT id = 20) { SetStartupSplashPicture(module_, id); }
  // Walks the top-level windows from the top of the Z order and returns the first one belonging to
  // the frame, or null. For a popup GetParent gives the owner, which is how the splash is
  // recognised.
  static HWND SplashOver(HWND frame) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w != frame && GetParent(w) == frame) return w;
    }
    return nullptr;
  }
  HMODULE module_ = nullptr;
};

TEST_F(StartupSplash, ShowsCentredOverTheFrameAndGoesAfter750Milliseconds) {
  // Switch, object and picture all have to be in place before the frame is made, because creating
  // the frame is what shows the splash.
  EnableStartupSplash(TRUE);
  auto* splash = new CBxSplashWnd;
  SetStartupSplashWnd(splash);
  UsePicture();
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  HWND shown = splash->m_hWnd;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_EQ(GetParent(shown), frame->m_hWnd);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(shown, GWL_STYLE)) & (WS_POPUP | WS_VISIBLE),
            WS_POPUP | WS_VISIBLE);
  RECT r{};
  GetWindowRect(shown, &r);
  EXPECT_EQ(r.right - r.left, 2);
  EXPECT_EQ(r.bottom - r.top, 1);
  // Centred over the frame (100, 50, 500, 350).
  EXPECT_EQ(r.left, 100 + (400 - 2) / 2);
  // Integer division drops the half: 299 / 2 is 149, so the top is 199; the left edge is 100 + 199
  // = 299.
  EXPECT_EQ(r.top, 50 + (300 - 1) / 2);
  // The picture's header is in the information block: width 2, height 1.
  EXPECT_EQ(splash->m_info[4], 2);
  // A bitmap header starts with its four-byte size, then the width at offset 4 and the height at
  // offset 8. For numbers this small the lowest byte holds the whole value.
  EXPECT_EQ(splash->m_info[8], 1);
  BwAdvanceClock(749);
  EXPECT_TRUE(IsWindow(shown));
  // Marking the frame dirty just before the last millisecond gives it something to paint, so an
  // empty update region afterwards shows that the end of the splash brought it up to date.
  InvalidateRect(frame->m_hWnd, nullptr, TRUE);
  BwAdvanceClock(1);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_EQ(GetStartupSplashWnd(), nullptr) << "the object went with its window";
  EXPECT_FALSE(GetUpdateRect(frame->m_hWnd, nullptr, FALSE)) << "the frame was painted";
}

TEST_F(StartupSplash, NothingShowsWhenDisabledOrWithoutObject) {
  UsePicture();
  auto* splash = new CBxSplashWnd;
  SetStartupSplashWnd(splash);
  MakeFrame<CBxMDIFrame>();
  EXPECT_EQ(splash->m_hWnd, nullptr) << "not enabled";
  EXPECT_EQ(GetStartupSplashWnd(), splash);
  // The splash was never shown, so no window will delete it. The test clears the shared pointer
  // before deleting the object, so the next frame cannot find a dead one.
  SetStartupSplashWnd(nullptr);
  delete splash;
  EnableStartupSplash(TRUE);
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  EXPECT_TRUE(IsWindow(frame->m_hWnd));
  EXPECT_EQ(SplashOver(frame->m_hWnd), nullptr);
}

TEST_F(StartupSplash, APictureThatCannotBeLoadedDeletesTheObject) {
  EnableStartupSplash(TRUE);
  SetStartupSplashWnd(new CBxSplashWnd);
  UsePicture(999);
  CBxMDIFrame* first = MakeFrame<CBxMDIFrame>();
  EXPECT_TRUE(IsWindow(first->m_hWnd));
  EXPECT_EQ(GetStartupSplashWnd(), nullptr);
  // A good picture does not help once the object is gone: a new splash object would have to be set
  // first.
  UsePicture();
  CBxMDIFrame* second = MakeFrame<CBxMDIFrame>();
  EXPECT_EQ(SplashOver(second->m_hWnd), nullptr);
}

TEST_F(StartupSplash, APaletteChangeOfTheSplashItselfRealisesNothing) {
  EnableStartupSplash(TRUE);
  auto* splash = new CBxSplashWnd;
  SetStartupSplashWnd(splash);
  UsePicture();
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  // The first parameter names the window that caused the change. The splash ignores its own, since
  // realising again in answer to its own announcement could go on without end.
  splash->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(splash->m_hWnd), 0);
  EXPECT_EQ(splash->m_display.m_nRealizeCalls, 0);
  splash->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(frame->m_hWnd), 0);
  EXPECT_EQ(splash->m_display.m_nRealizeCalls, 1);
  // The true-colour display changes nothing: the answer is FALSE.
  EXPECT_EQ(splash->SendMessage(WM_QUERYNEWPALETTE), FALSE);
  EXPECT_EQ(splash->m_display.m_nRealizeCalls, 2);
}

// On a palette display the splash realises its picture's colours when it
// is asked; the announcement its own realisation makes realises nothing
// again, and a change by another window realises them once more.
TEST_F(StartupSplash, APictureWithColoursRealisesThemOnAPaletteDisplay) {
  // The palette display setting is shared by the process, so it is handed to the guard before
  // being switched on.
  guard_.Reset([] { BwSetPaletteDisplay(false); });
  BwSetPaletteDisplay(true);
  EnableStartupSplash(TRUE);
  auto* splash = new CBxSplashWnd;
  SetStartupSplashWnd(splash);
  UsePicture(23);
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  ASSERT_NE(splash->m_hWnd, nullptr);
  ASSERT_NE(splash->m_picture.m_hPalette, nullptr);
  // Whatever its activation realised, the system palette starts over.
  BwSetPaletteDisplay(true);
  // Showing the splash may already have realised the palette, so the later counts are taken
  // relative to this one.
  const int before = splash->m_display.m_nRealizeCalls;
  EXPECT_EQ(splash->SendMessage(WM_QUERYNEWPALETTE), TRUE);
  EXPECT_EQ(splash->m_display.m_nRealizeCalls, before + 1)
      << "the splash's own announcement realises nothing";
  PALETTEENTRY system[256] = {};
  ASSERT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, system), 256u);
  // The picture's two colours must each appear once among the 256 system entries; a count of 2
  // shows that they were really mapped in.
  int found = 0;
  for (const PALETTEENTRY& e : system) {
    if ((e.peRed == 0x10 && e.peGreen == 0x20 && e.peBlue == 0x30) ||
        (e.peRed == 0x40 && e.peGreen == 0x50 && e.peBlue == 0x60))
      ++found;
  }
  EXPECT_EQ(found, 2);
  // Realised again, nothing changes: FALSE.
  EXPECT_EQ(splash->SendMessage(WM_QUERYNEWPALETTE), FALSE);
  splash->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(frame->m_hWnd), 0);
  // The three are the two queries, the second of which counts although it changed nothing, and the
  // change announced by the frame.
  EXPECT_EQ(splash->m_display.m_nRealizeCalls, before + 3);
}

}  // namespace
