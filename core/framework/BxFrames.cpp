/*
 * Ties the main window, in its MDI and SDI forms, to the application object and the settings, and
 * paints the border and background of a dock bar. Creation runs the base class first, then names
 * the frame as the window message boxes centre over and shows the splash. Closing asks the
 * application for leave; destruction stores the placement while the window handle is still valid,
 * then has the application save its state. Registered messages are handed to the application,
 * which may be absent, so the helpers test for it. The dock bar draws its border outside the
 * client area and erases the rest through its own background handler.
 */
#include "BxFrames.h"

#include "../app/RegistryKeys.h"
#include "../commondialogs/MessageBoxes.h"
#include "BxSplashWnd.h"
#include "BxWinApp.h"
#include "FontListCache.h"
#include "win/Paint.h"
#include "win/Version.h"

IMPLEMENT_DYNAMIC(CBxMDIFrame, CMDIFrameWnd)
IMPLEMENT_DYNAMIC(CBxSDIFrame, CFrameWnd)
IMPLEMENT_DYNAMIC(CBxDockBar, CDockBar)

namespace {

// The framework's registered messages the frames pass to the application.
// The same name gives the same number wherever it is registered.
UINT QueryMultiExecMessage() {
  static const UINT message = RegisterWindowMessageA("WM_QUERYMULTIEXEC");
  return message;
}
UINT MultiExecMessage() {
  static const UINT message = RegisterWindowMessageA("WM_MULTIEXEC");
  return message;
}
UINT CustomResourceMessage() {
  static const UINT message = RegisterWindowMessageA("WM_CSTMRESDLL");
  return message;
}
// Registered ids lie in 0xC000 to 0xFFFF and are known only at run time, so the message maps take
// them from these variables instead of from constants.
const UINT kQueryMultiExec = QueryMultiExecMessage();
const UINT kMultiExec = MultiExecMessage();
const UINT kCustomResource = CustomResourceMessage();

// Systems without native wheel messages: Windows 9x before 5.0 and NT 3
// and older.
bool LacksNativeWheel() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  // The size field must be set before this call or it fails. A failed query counts as a system
  // with native wheel messages.
  if (!GetVersionExA(&version)) return false;
  // NT 4.0 has major version 4 and answers false here; a 9x system with major version 4 reaches
  // the next test and answers true.
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return version.dwMajorVersion <= 3;
  return version.dwMajorVersion < 5;
}

// After the base creation of either frame.
void FinishCreate(CFrameWnd* frame, BxFrameState& state) {
  // Message boxes are centred over the main frame.
  core::messages::SetMessageBoxMainWindow(frame->m_hWnd);
  ShowStartupSplash(frame);
  // On other systems the frame's wheel message keeps the value it had.
  if (LacksNativeWheel()) state.m_nWheelMessage = BxWheelRollMessage();
}

// A destroyed frame is no place to centre message boxes over; a newer main
// frame that named itself since is kept.
void ForgetMessageBoxWindow(HWND hwnd) {
  if (core::messages::MessageBoxMainWindow() == hwnd)
    core::messages::SetMessageBoxMainWindow(nullptr);
}

// Without an application object nobody can object, so the frame may close.
bool MayClose() {
  CBxWinApp* app = BxGetApp();
  return !app || app->CanCloseMainFrame();
}

// Keeps the window's show state and rectangle under the settings key;
// failures to write are ignored.
void SaveWindowState(HWND hwnd, BxFrameState& state) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // Nothing is written when the placement cannot be read, so the values stored earlier stay.
  if (!GetWindowPlacement(hwnd, &placement)) return;
  // A frame closed while minimised is stored as normal, so the stored state never asks for a
  // minimised window.
  if (placement.showCmd == SW_SHOWMINIMIZED) placement.showCmd = SW_SHOWNORMAL;
  CBxWinApp* app = BxGetApp();
  if (!app || !app->m_pSettings) return;
  core::CBxProfileKey key;
  if (!key.Open(app->m_pSettings->GetSettingsKeyPath().c_str(), core::kKeyWriteCreate)) return;
  key.WriteLong(kBxWindowStatePath, u"ShowCmd", static_cast<LONG>(placement.showCmd));
  RECT kept = placement.rcNormalPosition;
  // The frame's own rectangle takes the place of the normal position unless the window is
  // maximised. It is shifted by the gap between the normal position, which Windows gives in
  // workspace coordinates, and the window's screen position. With a taskbar 40 pixels deep along
  // the top, a window at screen y 140 has a normal top of 100, so the shift is -40. The shift is
  // made in place, in the rectangle the state points to.
  if (state.m_pWindowPosRect && placement.showCmd != SW_SHOWMAXIMIZED) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    OffsetRect(state.m_pWindowPosRect, placement.rcNormalPosition.left - window.left,
               placement.rcNormalPosition.top - window.top);
    kept = *state.m_pWindowPosRect;
  }
  key.WriteLong(kBxWindowStatePath, u"Left", kept.left);
  key.WriteLong(kBxWindowStatePath, u"Top", kept.top);
  // Extents are stored, not the right and bottom edges: left 100 and right 740 give a width of
  // 640.
  key.WriteLong(kBxWindowStatePath, u"Width", kept.right - kept.left);
  key.WriteLong(kBxWindowStatePath, u"Height", kept.bottom - kept.top);
}

void SaveApplicationState() {
  if (CBxWinApp* app = BxGetApp()) app->SaveApplicationState();
}

// A work area of (0, 40, 1920, 1080) gives position (0, 40) and size 1920 by 1040. The tracking
// limit is set to the same size. Without the flag, or with no record, nothing is changed.
void TakeMaximizedRect(const BxFrameState& state, const RECT& rect, MINMAXINFO* info) {
  if (!(state.m_dwFlags & kBxFrameMaximizedRect) || !info) return;
  info->ptMaxPosition = POINT{rect.left, rect.top};
  info->ptMaxSize = POINT{rect.right - rect.left, rect.bottom - rect.top};
  info->ptMaxTrackSize = info->ptMaxSize;
}

// While help mode is on, the window commands only end it; true when the
// command was taken so.
bool EndsHelpMode(CFrameWnd* frame, UINT command) {
  if (!frame->m_bHelpMode) return false;
  // Windows uses the low four bits of a system command itself, so they are masked off before
  // comparing: 0xF002, sizing by the right edge, becomes 0xF000, SC_SIZE.
  switch (command & 0xFFF0) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
    case SC_TASKLIST:
      frame->ExitHelpMode();
      return true;
    // Commands not listed, such as SC_KEYMENU, go on to the base class and leave help mode on.
    default:
      return false;
  }
}

// The work area is that of the primary monitor, without the taskbar; if the query fails, the whole
// primary screen is used. A null pointer is ignored.
void WorkAreaRect(RECT* rect) {
  if (rect && !SystemParametersInfoA(SPI_GETWORKAREA, 0, rect, 0)) {
    *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
}

// With no application object the answer is 0, the same as from a window that does not know the
// message.
LRESULT QueryMultiExec() {
  CBxWinApp* app = BxGetApp();
  return app ? app->OnQueryMultiExec() : 0;
}

LRESULT CustomResourceModule(WPARAM wParam, LPARAM lParam) {
  CBxWinApp* app = BxGetApp();
  return app ? app->OnCustomResourceModule(wParam, lParam) : 0;
}

}  // namespace

UINT BxWheelRollMessage() {
  static const UINT message = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
  return message;
}

// The two frames' maps and handlers are the same but for the SDI mark and
// "WM_MULTIEXEC".
#define BX_MAIN_FRAME_MAP(theClass, baseClass)                   \
  BEGIN_MESSAGE_MAP(theClass, baseClass)                         \
  ON_WM_CREATE()                                                 \
  ON_WM_CLOSE()                                                  \
  ON_WM_DESTROY()                                                \
  ON_WM_GETMINMAXINFO()                                          \
  ON_WM_ENDSESSION()                                             \
  ON_WM_SYSCOMMAND()                                             \
  ON_WM_WININICHANGE()                                           \
  ON_WM_DEVMODECHANGE()                                          \
  ON_WM_FONTCHANGE()                                             \
  ON_REGISTERED_MESSAGE(kQueryMultiExec, OnQueryMultiExec)       \
  ON_REGISTERED_MESSAGE(kMultiExec, OnMultiExec)                 \
  ON_REGISTERED_MESSAGE(kCustomResource, OnCustomResourceModule) \
  END_MESSAGE_MAP()

// OnDestroy saves the placement before the base handler runs, because it needs the live window;
// the application's state follows after it. OnClose does nothing when leave is refused, so the
// window stays open. OnEndSession saves before the base call, and only when the session really
// ends, since Windows may end the process once the message is answered. The three change handlers
// let normal handling run first and then drop the font list, which a new printer or font can make
// out of date.
#define BX_MAIN_FRAME_HANDLERS(theClass, baseClass)                               \
  void theClass::GetMaximizedRect(RECT* rect) { WorkAreaRect(rect); }             \
  void theClass::OnClose() {                                                      \
    if (MayClose()) baseClass::OnClose();                                         \
  }                                                                               \
  void theClass::OnDestroy() {                                                    \
    SaveWindowState(m_hWnd, *this);                                               \
    ForgetMessageBoxWindow(m_hWnd);                                               \
    baseClass::OnDestroy();                                                       \
    SaveApplicationState();                                                       \
  }                                                                               \
  void theClass::OnGetMinMaxInfo(MINMAXINFO* info) {                              \
    if (m_dwFlags & kBxFrameMaximizedRect) {                                      \
      RECT rect{};                                                                \
      GetMaximizedRect(&rect);                                                    \
      TakeMaximizedRect(*this, rect, info);                                       \
    }                                                                             \
    Default();                                                                    \
  }                                                                               \
  void theClass::OnEndSession(BOOL ending) {                                      \
    if (ending) SaveApplicationState();                                           \
    baseClass::OnEndSession(ending);                                              \
  }                                                                               \
  void theClass::OnSysCommand(UINT command, LPARAM lParam) {                      \
    if (!EndsHelpMode(this, command)) baseClass::OnSysCommand(command, lParam);   \
  }                                                                               \
  void theClass::OnWinIniChange(LPCTSTR section) {                                \
    baseClass::OnWinIniChange(section);                                           \
    core::DiscardFontListCache();                                                 \
  }                                                                               \
  void theClass::OnDevModeChange(LPTSTR device) {                                 \
    baseClass::OnDevModeChange(device);                                           \
    core::DiscardFontListCache();                                                 \
  }                                                                               \
  void theClass::OnFontChange() {                                                 \
    Default();                                                                    \
    core::DiscardFontListCache();                                                 \
  }                                                                               \
  LRESULT theClass::OnQueryMultiExec(WPARAM, LPARAM) { return QueryMultiExec(); } \
  LRESULT theClass::OnCustomResourceModule(WPARAM wParam, LPARAM lParam) {        \
    return CustomResourceModule(wParam, lParam);                                  \
  }

BX_MAIN_FRAME_MAP(CBxMDIFrame, CMDIFrameWnd)
BX_MAIN_FRAME_HANDLERS(CBxMDIFrame, CMDIFrameWnd)
BX_MAIN_FRAME_MAP(CBxSDIFrame, CFrameWnd)
BX_MAIN_FRAME_HANDLERS(CBxSDIFrame, CFrameWnd)

int CBxMDIFrame::OnCreate(CREATESTRUCTW* cs) {
  // Passing on -1 makes Windows abandon the window; nothing below may run then, as it needs a
  // created frame.
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  // The frame is passed twice, once as the window and once as the holder of the shared frame
  // state.
  FinishCreate(this, *this);
  return 0;
}

LRESULT CBxMDIFrame::OnMultiExec(WPARAM wParam, LPARAM lParam) {
  CBxWinApp* app = BxGetApp();
  return app ? app->OnMultiExec(wParam, lParam) : 0;
}

int CBxSDIFrame::OnCreate(CREATESTRUCTW* cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // Done in the SDI frame only, and before the splash is shown.
  if (CBxWinApp* app = BxGetApp()) app->ChangeFlag8(FALSE);
  FinishCreate(this, *this);
  return 0;
}

BEGIN_MESSAGE_MAP(CBxDockBar, CDockBar)
ON_WM_ERASEBKGND()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

BOOL CBxDockBar::OnEraseBkgnd(CDC* dc) {
  // The value -1 (0xFFFFFFFF) means no colour was set. It cannot clash with a real one, because an
  // RGB COLORREF has a zero high byte.
  if (m_clrBackground == static_cast<COLORREF>(-1)) return static_cast<BOOL>(Default());
  RECT client{};
  GetClientRect(&client);
  HBRUSH brush = CreateSolidBrush(m_clrBackground);
  FillRect(dc->GetSafeHdc(), &client, brush);
  DeleteObject(brush);
  // TRUE tells the sender that the background is erased.
  return TRUE;
}

// Draws a one-pixel frame and, inside it, a one-pixel bevel, and shrinks the caller's rectangle
// past what was drawn. A rectangle of (0, 0, 100, 30) comes back as (2, 2, 98, 28); one of 3 by 3
// gets only the frame and comes back as (1, 1, 2, 2); one with a side under 2 is left as it was.
void CBxDockBar::DrawBorders(HDC dc, RECT& rect, COLORREF shadow, COLORREF highlight,
                             COLORREF frame) {
  auto fill = [dc](RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  // The lines are measured from this copy, since the caller's rectangle shrinks on the way.
  const RECT r = rect;
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  InflateRect(&rect, -1, -1);
  fill(RECT{r.left, r.top, r.right, r.top + 1}, frame);
  fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, frame);
  fill(RECT{r.left, r.top, r.left + 1, r.bottom}, frame);
  fill(RECT{r.right - 1, r.top, r.right, r.bottom}, frame);
  if (r.right - r.left < 4 || r.bottom - r.top < 4) return;
  InflateRect(&rect, -1, -1);
  fill(RECT{r.left + 1, r.top + 1, r.right - 1, r.top + 2}, highlight);
  fill(RECT{r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, highlight);
  // Shadow is drawn after highlight and so takes the two corners they share, top right and bottom
  // left.
  fill(RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, shadow);
  fill(RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, shadow);
}

void CBxDockBar::OnNcPaint() {
  HDC dc = GetWindowDC(m_hWnd);
  if (!dc) return;
  RECT window{};
  GetWindowRect(&window);
  RECT client{};
  GetClientRect(&client);
  POINT origin{0, 0};
  ClientToScreen(m_hWnd, &origin);
  // A window DC has its origin at the window's top left corner, so the client rectangle is moved
  // there: a window at (200, 100) whose client area starts at screen (202, 102) gives an offset of
  // (2, 2).
  OffsetRect(&client, origin.x - window.left, origin.y - window.top);
  // Keeps the border and the erasing below from painting over the client area.
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  OffsetRect(&window, -window.left, -window.top);
  // Unset colours are looked up at each paint, so they follow a change of the system colours.
  auto orSystem = [](COLORREF colour, int index) {
    return colour == static_cast<COLORREF>(-1) ? GetSysColor(index) : colour;
  };
  DrawBorders(dc, window, orSystem(m_clrShadow, COLOR_BTNSHADOW),
              orSystem(m_clrHighlight, COLOR_BTNHIGHLIGHT),
              orSystem(m_clrFrame, COLOR_WINDOWFRAME));
  // DrawBorders has shrunk the rectangle to the inside of the border, so this clip protects the
  // lines just drawn from the erasing that follows.
  IntersectClipRect(dc, window.left, window.top, window.right, window.bottom);
  SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(m_hWnd, dc);
}
