/*
 * Runs frame windows: their lifetime, help mode, palette messages, the layout of bars around a
 * central pane, and MDI frames with their children. Frames delete themselves in PostNcDestroy, so
 * a list of live frames lets other code test a pointer or clear a dying document from them. Layout
 * passes one shrinking rectangle from bar to bar by WM_SIZEPARENT and gives the rest to the window
 * with id AFX_IDW_PANE_FIRST, which in an MDI frame is the client window. Closing the last child
 * frame of a document closes the document, which in turn destroys the frames showing it.
 */
#include "zidu/Frame.h"

#include <algorithm>
#include <vector>

#include "win/Help.h"
#include "win/Image.h"
#include "win/Input.h"
#include "zidu/Document.h"
#include "zidu/HelpHitTest.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// The frames alive, so that a closing document leaves every one of them.
std::vector<CFrameWnd*>& LiveFrames() {
  static std::vector<CFrameWnd*> frames;
  return frames;
}

void Register(CFrameWnd* frame) {
  if (std::find(LiveFrames().begin(), LiveFrames().end(), frame) == LiveFrames().end())
    LiveFrames().push_back(frame);
}

// The help context of a point on the screen: the window under it, then its
// parents up to the frame, asked by WM_HELPHITTEST; 0 when none answers.
DWORD HitTestHelp(HWND frame, POINT screen) {
  for (HWND w = WindowFromPoint(screen); w; w = GetParent(w)) {
    POINT client = screen;
    ScreenToClient(w, &client);
    const LRESULT context = SendMessageW(w, WM_HELPHITTEST, 0, MAKELPARAM(client.x, client.y));
    if (context) return static_cast<DWORD>(context);
    // The frame itself has been asked by now; windows above it are not.
    if (w == frame) break;
  }
  return 0;
}

}  // namespace

void AfxSendMessageToDescendants(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The handles are collected first because a handler may destroy or reorder windows while the
  // messages go out. Each child gets the message before its own descendants.
  std::vector<HWND> children;
  for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  for (HWND child : children) {
    if (!IsWindow(child)) continue;
    SendMessageW(child, message, wParam, lParam);
    AfxSendMessageToDescendants(child, message, wParam, lParam);
  }
}

// CFrameWnd ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_COMMAND, OnFrameCommand)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

BOOL CFrameWnd::CreateFrame(LPCTSTR title, DWORD style, const RECT& rect) {
  // Entered before the window exists, so that ForgetDocument already reaches the frame while it is
  // being created.
  Register(this);
  return CreateEx(0, nullptr, title, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, nullptr, 0);
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() { std::erase(LiveFrames(), this); }

BOOL CFrameWnd::IsLive(const CFrameWnd* frame) {
  return std::find(LiveFrames().begin(), LiveFrames().end(), frame) != LiveFrames().end();
}

// Compares the pointer only and never reads through it, so a document may call this from its
// destructor.
void CFrameWnd::ForgetDocument(CDocument* doc) {
  for (CFrameWnd* frame : LiveFrames()) {
    if (frame->m_pActiveDoc == doc) frame->m_pActiveDoc = nullptr;
  }
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  // Only the main window takes the documents with it, and it does so while its own window still
  // exists.
  if (app && app->GetMainWnd() == this) app->CloseAllDocuments(FALSE);
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // The window handle is still valid here, which ExitHelpMode needs to see that the capture is
  // ours and release it.
  if (m_bHelpMode) ExitHelpMode();
  Default();
}

void CFrameWnd::OnSize(UINT type, int, int) {
  if (type != 1 /* SIZE_MINIMIZED */) RecalcLayout();
}

// The last call a frame gets. It deletes the object, so frames must be made with new, and a caller
// of DestroyWindow must not touch the frame afterwards.
void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  delete this;
}

// The id range covers every 16-bit control id, so each bar among the children is asked whatever
// its id.
void CFrameWnd::RecalcLayout(BOOL) { RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST); }

LRESULT CFrameWnd::OnFrameCommand(WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case ID_HELP:
      OnHelp();
      return 0;
    case ID_CONTEXT_HELP:
      OnContextHelp();
      return 0;
    case ID_DEFAULT_HELP:
    case ID_HELP_FINDER:
      OnHelpFinder();
      return 0;
    default:
      return Default();
  }
}

void CFrameWnd::OnHelp() {
  if (m_bHelpMode) return;
  // The focus window and its parents first, then the frame itself.
  HWND focus = GetFocus();
  // With the focus outside this frame the walk is skipped and only the frame is asked. Otherwise
  // the first window that answers nonzero ends the search.
  if (focus && (focus == m_hWnd || IsChild(m_hWnd, focus))) {
    for (HWND w = focus; w && w != m_hWnd; w = ::GetParent(w)) {
      if (SendMessageW(w, WM_COMMANDHELP, 0, 0)) return;
    }
  }
  SendMessage(WM_COMMANDHELP, 0, 0);
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam) {
  // A child frame without a context of its own leaves the request to the
  // windows above it: the main frame answers with its own.
  if (lParam == 0 && m_nIDHelp == 0 && (GetStyle() & WS_CHILD)) return FALSE;
  // A nonzero lParam is a context chosen by the sender and is passed on unchanged; zero means the
  // frame's own id, offset by HID_BASE_RESOURCE.
  if (lParam == 0) lParam = static_cast<LPARAM>(HID_BASE_RESOURCE + m_nIDHelp);
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  app->WinHelp(static_cast<DWORD_PTR>(lParam), HELP_CONTEXT);
  return TRUE;
}

void CFrameWnd::OnHelpFinder() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_FINDER);
}

void CFrameWnd::OnContextHelp() {
  if (m_bHelpMode) return;
  m_bHelpMode = TRUE;
  // With the mouse captured, the next click comes to this frame's OnLButtonDown even when it lands
  // on a child window.
  SetCapture();
  ::SetCursor(LoadCursorW(nullptr, IDC_HELP));
}

void CFrameWnd::ExitHelpMode() {
  if (!m_bHelpMode) return;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at once
  // and OnCaptureChanged would otherwise take it for another window's doing.
  m_bHelpMode = FALSE;
  if (GetCapture() == m_hWnd) ReleaseCapture();
  ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void CFrameWnd::OnLButtonDown(UINT, CPoint point) {
  if (!m_bHelpMode) {
    Default();
    return;
  }
  // The point is relative to this frame, but the hit test starts from whatever window lies under
  // the cursor, so it needs screen coordinates.
  POINT screen{point.x, point.y};
  ClientToScreen(m_hWnd, &screen);
  ExitHelpMode();
  DWORD context = HitTestHelp(m_hWnd, screen);
  // No window there had a context, so the frame's own topic is shown.
  if (!context) context = HID_BASE_RESOURCE + m_nIDHelp;
  if (CWinApp* app = AfxGetApp()) app->WinHelp(context, HELP_CONTEXT);
}

void CFrameWnd::OnRButtonDown(UINT, CPoint) {
  if (m_bHelpMode)
    ExitHelpMode();
  else
    Default();
}

void CFrameWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (m_bHelpMode && key == VK_ESCAPE)
    ExitHelpMode();
  else
    Default();
}

BOOL CFrameWnd::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_bHelpMode) return static_cast<BOOL>(Default());
  ::SetCursor(LoadCursorW(nullptr, IDC_HELP));
  // TRUE stops further handling, which would put another cursor back.
  return TRUE;
}

LRESULT CFrameWnd::OnCaptureChanged(WPARAM, LPARAM lParam) {
  // Another window took the mouse: help mode cannot go on.
  if (m_bHelpMode && reinterpret_cast<HWND>(lParam) != m_hWnd) {
    // ExitHelpMode is not used here: the capture has already gone, so there is nothing left to
    // release.
    m_bHelpMode = FALSE;
    ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
  return Default();
}

HWND CFrameWnd::PaletteTarget() { return ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST); }

BOOL CFrameWnd::OnQueryNewPalette() {
  if (HWND target = PaletteTarget())
    return static_cast<BOOL>(SendMessageW(target, WM_QUERYNEWPALETTE, 0, 0));
  return static_cast<BOOL>(Default());
}

void CFrameWnd::OnPaletteChanged(CWnd*, HWND changedBy) {
  Default();
  // Only a frame that is not a child passes the message down. The call already reaches all depths,
  // so child frames doing the same would send it again to their descendants.
  if (!(GetStyle() & WS_CHILD))
    AfxSendMessageToDescendants(m_hWnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(changedBy), 0);
}

// Layout ------------------------------------------------------------------

void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flag, LPRECT rectParam,
                          LPCRECT rectClient) {
  // Each bar cuts its strip off layout.rect, so child order decides who gets the corners. In an
  // 800 by 600 client area, a top bar of 30 and then a bottom bar of 20 leave (0, 30, 800, 580)
  // for the leftOver window. hDWP serves only as a flag here: non-null tells the bars to move.
  AFX_SIZEPARENTPARAMS layout{};
  if (rectClient)
    layout.rect = *rectClient;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  // Only asked: the bars do not move.
  layout.hDWP = flag == reposQuery ? nullptr : &layout;
  layout.bStretch = TRUE;
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  HWND leftOverWindow = nullptr;
  for (HWND child : children) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    if (id == leftOver) {
      // Held back until all bars have answered, since only then is the remaining rectangle known.
      leftOverWindow = child;
      continue;
    }
    // A bar asked earlier may have destroyed this one in its handler, hence the IsWindow test on a
    // collected handle.
    if (id < first || id > last || !::IsWindow(child)) continue;
    ::SendMessageW(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (flag == reposQuery) {
    if (rectParam) *rectParam = layout.rect;
    return;
  }
  if (leftOverWindow && ::IsWindow(leftOverWindow)) {
    const RECT& r = layout.rect;
    ::MoveWindow(leftOverWindow, r.left, r.top, std::max(LONG{0}, r.right - r.left),
                 std::max(LONG{0}, r.bottom - r.top), TRUE);
  }
}

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

int CControlBar::CalcThickness(BOOL horizontal) {
  // The window's present size is the answer, so a bar keeps the thickness it was created with or
  // last given.
  RECT r{};
  GetWindowRect(&r);
  return horizontal ? r.bottom - r.top : r.right - r.left;
}

// Takes this bar's strip off the free rectangle and moves the bar there. With (0, 0, 800, 600)
// free, a top bar 30 thick gets (0, 0, 800, 30) and leaves (0, 30, 800, 600). Hidden bars and bars
// without an alignment take no room.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!layout || !::IsWindowVisible(m_hWnd)) return 0;
  DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  // A dock bar without an alignment style gets its side from its control id.
  if (!align && IsKindOf(RUNTIME_CLASS(CDockBar))) {
    switch (::GetDlgCtrlID(m_hWnd)) {
      case AFX_IDW_DOCKBAR_TOP:
        align = CBRS_ALIGN_TOP;
        break;
      case AFX_IDW_DOCKBAR_BOTTOM:
        align = CBRS_ALIGN_BOTTOM;
        break;
      case AFX_IDW_DOCKBAR_LEFT:
        align = CBRS_ALIGN_LEFT;
        break;
      case AFX_IDW_DOCKBAR_RIGHT:
        align = CBRS_ALIGN_RIGHT;
        break;
      default:
        break;
    }
  }
  if (!align) return 0;
  RECT& free = layout->rect;
  const bool horizontal = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
  const LONG room = horizontal ? free.bottom - free.top : free.right - free.left;
  // Limited to the room left, so the free rectangle cannot turn inside out: a bar of 30 with 20
  // left gets 20.
  const LONG thickness = std::clamp<LONG>(CalcThickness(horizontal), 0, std::max(LONG{0}, room));
  RECT place = free;
  if (align & CBRS_ALIGN_TOP) {
    place.bottom = free.top + thickness;
    free.top += thickness;
  } else if (align & CBRS_ALIGN_BOTTOM) {
    place.top = free.bottom - thickness;
    free.bottom -= thickness;
  } else if (align & CBRS_ALIGN_LEFT) {
    place.right = free.left + thickness;
    free.left += thickness;
  } else {
    place.left = free.right - thickness;
    free.right -= thickness;
  }
  if (horizontal)
    layout->sizeTotal.cy += thickness;
  else
    layout->sizeTotal.cx += thickness;
  // A null hDWP means the caller only wants the sizes, so the rectangle has shrunk but the window
  // stays put.
  if (layout->hDWP) {
    ::MoveWindow(m_hWnd, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 TRUE);
  }
  return 0;
}

// A dock bar is as thick as its farthest visible child needs. Children ending at 26 and 52 with a
// border of 2 give 54.
int CDockBar::CalcThickness(BOOL horizontal) {
  LONG needed = 0;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // The edge is measured from the dock bar's own origin, so any gap before the child counts as
    // well.
    needed = std::max(needed, horizontal ? r.bottom : r.right);
  }
  // Returned before the border is added, so a dock bar with nothing visible in it takes no space
  // at all.
  if (needed == 0) return 0;
  // The bar's own border around its client area.
  RECT window{}, client{};
  GetWindowRect(&window);
  GetClientRect(&client);
  const LONG border = horizontal ? (window.bottom - window.top) - client.bottom
                                 : (window.right - window.left) - client.right;
  return static_cast<int>(needed + border);
}

// The height given here lasts: layout reads the thickness back from the window and moves the bar
// to the bottom at full width.
BOOL CStatusBar::Create(CWnd* parent, int height, UINT id) {
  if (!parent) return FALSE;
  m_dwStyle = CBRS_ALIGN_BOTTOM;
  RECT area{};
  parent->GetClientRect(&area);
  if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, area.bottom - height, area.right,
                height, parent->m_hWnd, id))
    return FALSE;
  return TRUE;
}

// MDI frames ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CMDIFrameWnd::OnCreate(CREATESTRUCTW*) {
  // The default handling comes first, and its refusal is passed on: -1 from WM_CREATE makes the
  // window creation fail.
  if (Default() == -1) return -1;
  return CreateClient() ? 0 : -1;
}

// The client gets the id AFX_IDW_PANE_FIRST, which makes it the window RecalcLayout fills the
// remaining space with. A second call keeps the existing client.
BOOL CMDIFrameWnd::CreateClient() {
  if (m_hWndMDIClient) return TRUE;
  CLIENTCREATESTRUCT ccs{nullptr, AFX_IDW_FIRST_MDICHILD};
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  m_hWndMDIClient = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, kMdiClientClass, nullptr,
      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, area.right, area.bottom,
      m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
      AfxGetInstanceHandle(), &ccs);
  return m_hWndMDIClient != nullptr;
}

// MDI frames need DefFrameProcW in place of the usual default procedure, as it handles the child
// window menu and keys. The client is null for messages that arrive before it is made or after it
// is gone.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = ::IsWindow(m_hWndMDIClient) ? m_hWndMDIClient : nullptr;
  return ::DefFrameProcW(m_hWnd, client, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  // Set first because the early return below leaves without asking the client.
  if (maximized) *maximized = FALSE;
  if (!::IsWindow(m_hWndMDIClient)) return nullptr;
  HWND active = reinterpret_cast<HWND>(
      ::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  // Yields null for an active child window that has no CMDIChildWnd object behind it.
  CWnd* wnd = FromHandlePermanent(active);
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(wnd)
                                                           : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  if (child)
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* child) {
  if (child)
    ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* child) {
  if (child)
    ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}
BOOL CMDIFrameWnd::MDICascade() {
  return static_cast<BOOL>(::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0));
}
BOOL CMDIFrameWnd::MDITile(UINT how) {
  return static_cast<BOOL>(::SendMessageW(m_hWndMDIClient, WM_MDITILE, how, 0));
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  if (CMDIChildWnd* child = MDIGetActive()) return child->GetActiveDocument();
  return CFrameWnd::GetActiveDocument();
}

// The base class would pick the MDI client by its pane id; the active child frame is wanted
// instead. With none active, the message gets the default handling.
HWND CMDIFrameWnd::PaletteTarget() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->m_hWnd : nullptr;
}

// MDI child frames ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(LPCTSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent) {
  // Known from here on, so that a caller can tell a frame never made from
  // one that deleted itself (IsLive).
  Register(this);
  if (!parent) {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
      parent = static_cast<CMDIFrameWnd*>(main);
  }
  // A frame that already has a window is refused too.
  if (!parent || !::IsWindow(parent->m_hWndMDIClient) || m_hWnd) return FALSE;
  // CW_USEDEFAULT on the left edge stands for the whole placement; the width is then passed as
  // default too, since a difference of such edges would mean nothing.
  const bool byDefault = rect.left == CW_USEDEFAULT;
  MDICREATESTRUCTW mcs{AfxRegisterWndClass(CS_DBLCLKS),
                       title,
                       AfxGetInstanceHandle(),
                       rect.left,
                       rect.top,
                       byDefault ? CW_USEDEFAULT : rect.right - rect.left,
                       byDefault ? CW_USEDEFAULT : rect.bottom - rect.top,
                       style & ~WS_VISIBLE,
                       0};
  // The client answers the child it made, or null. A window destroyed while
  // it was being made (WM_CREATE answering -1, destroyed when shown) has
  // deleted this frame (PostNcDestroy): nothing of it may be read then.
  const LRESULT made =
      SendCreatingMessage(parent->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs));
  return made != 0;
}

// The direct parent of a child frame is the MDI client, so the frame is two levels up.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND client = ::GetParent(m_hWnd);
  CWnd* frame = FromHandlePermanent(::GetParent(client));
  return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame)
                                                               : nullptr;
}

void CMDIChildWnd::MDIActivate() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIDestroy() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIMaximize() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIRestore() {
  ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

void CMDIChildWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc) {
    // The last child frame of its document closes the document, and with
    // it every window showing it; other views (windows inside the frames)
    // do not count.
    int windows = 0;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
      CWnd* view = doc->GetNextView(pos);
      if (view && view->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) ++windows;
    }
    // With two child frames on a document, closing one destroys just that window; closing the
    // other then closes the document.
    if (windows <= 1) {
      // This destroys the frame's window and deletes the frame, so nothing of it may be used
      // before returning.
      doc->OnCloseDocument();
      return;
    }
  }
  MDIDestroy();
}

void CMDIChildWnd::PostNcDestroy() {
  // Must come before the base call, which deletes this object. When the document itself is closing
  // it has already cleared the pointer, and nothing is done here.
  if (CDocument* doc = GetActiveDocument()) doc->RemoveView(this);
  CFrameWnd::PostNcDestroy();
}
