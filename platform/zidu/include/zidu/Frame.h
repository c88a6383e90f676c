// Frame windows of the class library: the main window of an application
// (CFrameWnd for one document at a time, CMDIFrameWnd for several, whose
// documents show in CMDIChildWnd frames inside its MDI client), the control
// bars along a frame's edges (CControlBar: the dock bars and the status
// bar) and the layout of a frame's client area.
//
// - A frame lives on the heap: it deletes itself after its window is gone
//   (PostNcDestroy), and stops being its application's main window then.
// - WM_CLOSE (OnClose): a main frame closes every document of its
//   application's templates, then the frame destroys its window. A child
//   frame that is the last child frame of its document closes the document
//   (which destroys every child frame showing it), else only itself.
// - Layout (RecalcLayout, at every WM_SIZE that is not a minimise): the
//   control bars take their space from the client area in child order
//   (the topmost child first), each along its edge; the pane (the child
//   with id AFX_IDW_PANE_FIRST: the MDI client of an MDI frame, else the
//   view) takes what is left. Hidden bars take no space.
// - Help: ID_HELP asks the focus window and its parents up to the frame
//   for their help context (WM_COMMANDHELP; the frame answers its own,
//   HID_BASE_RESOURCE + m_nIDHelp; a child frame whose m_nIDHelp is 0
//   leaves it to the windows above it) and opens it in the application's help
//   file (CWinApp::WinHelp, HELP_CONTEXT); ID_HELP_FINDER and
//   ID_DEFAULT_HELP open the help's finder (HELP_FINDER). ID_CONTEXT_HELP
//   enters help mode (m_bHelpMode): the frame takes the mouse and shows the
//   help cursor; a left click asks the window under it, then its parents,
//   for the context of the point (WM_HELPHITTEST; none: the frame's own)
//   and opens it; Esc, a right click or the loss of the mouse only end the
//   mode (ExitHelpMode).
// - Palettes: a top-level frame hands WM_PALETTECHANGED on to every window
//   inside it; WM_QUERYNEWPALETTE goes to the active child frame of an MDI
//   frame, else to the pane, and its answer is the frame's.
// - The active document is the one the frame's views show last; the
//   document templates set it when they open a document to be shown. An
//   MDI frame's active document is that of its active child frame.
//
// Not built yet: menus of frames (shared menus of child frames, the window
// menu's list), docking and floating of control bars (a dock bar takes the
// space its visible children need) and the status bar's panes (it has a
// height and its text only).
#pragma once

#include "win/Mdi.h"
#include "zidu/Wnd.h"

class CDocument;
class CMDIFrameWnd;

// The frame commands of the help menu.
inline constexpr UINT ID_HELP_FINDER = 0xE143;
inline constexpr UINT ID_HELP_INDEX = 0xE142;
inline constexpr UINT ID_CONTEXT_HELP = 0xE145;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT ID_DEFAULT_HELP = 0xE147;

// Help contexts of resources (frames, dialogs) and commands.
inline constexpr DWORD HID_BASE_COMMAND = 0x00010000;
inline constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
inline constexpr UINT HELP_FINDER = 0x000B;
// The class library's help request: lParam the context asked for (0: the
// receiver's own); non-zero when the receiver opened help.
inline constexpr UINT WM_COMMANDHELP = 0x0365;

// Window ids of a frame's parts.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDW_FIRST_MDICHILD = 0xFF00;

// Control bar alignment (CControlBar::m_dwStyle).
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;

// The layout record of WM_SIZEPARENT: rect is the space still free (the
// bars take theirs off it); hDWP non-null lays the bars out, null only asks
// how much they need.
inline constexpr UINT WM_SIZEPARENT = 0x0361;
struct AFX_SIZEPARENTPARAMS {
  void* hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};
// RepositionBars modes.
inline constexpr UINT reposDefault = 0;
inline constexpr UINT reposQuery = 1;

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd();

  // Whether frame is a frame asked to make its window (CreateFrame, Create)
  // and not yet deleted: after a failed Create of a child frame, whether
  // the object still exists (a window made and destroyed again deleted it;
  // one never made did not).
  static BOOL IsLive(const CFrameWnd* frame);

  // Makes the frame's window: an overlapped window of the library's class
  // with the title, at rect (screen coordinates).
  BOOL CreateFrame(LPCTSTR title, DWORD style, const RECT& rect);

  virtual CDocument* GetActiveDocument() { return m_pActiveDoc; }
  void SetActiveDocument(CDocument* doc) { m_pActiveDoc = doc; }

  // Lays the control bars and the pane out in the client area.
  virtual void RecalcLayout(BOOL notify = TRUE);

  // The frame's context-help mode.
  BOOL m_bHelpMode = FALSE;
  // Ends help mode: the flag, the mouse and the cursor.
  void ExitHelpMode();
  // The frame's help context below HID_BASE_RESOURCE (its resource id).
  UINT m_nIDHelp = 0;

  // Every frame of the process that shows doc stops showing it.
  static void ForgetDocument(CDocument* doc);

 protected:
  ~CFrameWnd() override;
  void PostNcDestroy() override;

  void OnClose();
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnSysCommand(UINT command, LPARAM lParam) { Default(); }
  void OnEndSession(BOOL ending) { Default(); }
  void OnWinIniChange(LPCTSTR section) { Default(); }
  void OnDevModeChange(LPTSTR device) { Default(); }
  // The help commands (see above).
  void OnHelp();
  void OnContextHelp();
  void OnHelpFinder();
  LRESULT OnFrameCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  // Help mode's mouse, keys and cursor; outside help mode the defaults.
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* focus, HWND changedBy);
  // The window WM_QUERYNEWPALETTE goes on to: the pane, or null.
  virtual HWND PaletteTarget();

  DECLARE_MESSAGE_MAP()

 private:
  CDocument* m_pActiveDoc = nullptr;
};

class CMDIChildWnd;

// A main frame whose documents show in child frames inside its MDI client
// (created with the frame, id AFX_IDW_PANE_FIRST, child ids from
// AFX_IDW_FIRST_MDICHILD).
class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)

 public:
  CMDIFrameWnd() = default;

  // Makes the MDI client; FALSE when it cannot be made.
  virtual BOOL CreateClient();
  // The active child frame (null when none); *maximized tells whether it
  // is maximised.
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDINext();
  void MDIMaximize(CWnd* child);
  void MDIRestore(CWnd* child);
  BOOL MDICascade();
  BOOL MDITile(UINT how = MDITILE_VERTICAL);
  // The active child frame's document; without one, the frame's own.
  CDocument* GetActiveDocument() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND m_hWndMDIClient = nullptr;

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  HWND PaletteTarget() override;
  DECLARE_MESSAGE_MAP()
};

// A frame inside an MDI frame's client showing one document.
class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

 public:
  CMDIChildWnd() = default;

  // Makes the child in parent's MDI client (the application's main window
  // when null), at rect (the client's coordinates; CW_USEDEFAULT in left
  // for the next cascade place); it shows and becomes the active child.
  // FALSE when there is no MDI frame or the window cannot be made; a window
  // made and destroyed while being made (WM_CREATE answering -1, say) has
  // deleted the frame then (IsLive tells).
  virtual BOOL Create(LPCTSTR title, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                      const RECT& rect = kDefaultRect, CMDIFrameWnd* parent = nullptr);
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  void MDIRestore();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr RECT kDefaultRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};

 protected:
  void OnClose();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()
};

// A bar along one of a frame's edges: it takes its thickness off the
// frame's client area (WM_SIZEPARENT) and stretches along the edge. The
// edge is m_dwStyle's CBRS_ALIGN_* bit.
class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  CControlBar() = default;
  // The bar's width (a bar along the left or right edge) or height (along
  // the top or bottom); the default is its window's.
  virtual int CalcThickness(BOOL horizontal);

  DWORD m_dwStyle = 0;

 protected:
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// A bar along a frame's edge that holds control bars; its edge follows
// its id (AFX_IDW_DOCKBAR_TOP and so on) unless m_dwStyle names one. It is
// as thick as its visible children need, with its own non-client border,
// and takes no space without them.
class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)

 public:
  CDockBar() = default;
  int CalcThickness(BOOL horizontal) override;
};

// The bar along the bottom that shows the application's status; its
// height is fixed at creation.
class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  CStatusBar() = default;
  // A visible bar of parent with id AFX_IDW_STATUS_BAR, height pixels high.
  BOOL Create(CWnd* parent, int height = 20, UINT id = AFX_IDW_STATUS_BAR);
};

// The windows inside wnd, each sent the message (deep: all generations).
void AfxSendMessageToDescendants(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

#define ON_WM_CLOSE() ZIDU_MSG_ENTRY(WM_CLOSE, self->OnClose(); return 0)
#define ON_WM_SYSCOMMAND() \
  ZIDU_MSG_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0)
#define ON_WM_ENDSESSION() \
  ZIDU_MSG_ENTRY(WM_ENDSESSION, self->OnEndSession(static_cast<BOOL>(wParam)); return 0)
#define ON_WM_WININICHANGE() \
  ZIDU_MSG_ENTRY(WM_WININICHANGE, self->OnWinIniChange(reinterpret_cast<LPCTSTR>(lParam)); return 0)
#define ON_WM_DEVMODECHANGE()                                                               \
  ZIDU_MSG_ENTRY(WM_DEVMODECHANGE, self->OnDevModeChange(reinterpret_cast<LPTSTR>(lParam)); \
                 return 0)
#define ON_WM_FONTCHANGE() ZIDU_MSG_ENTRY(WM_FONTCHANGE, self->OnFontChange(); return 0)
#define ON_WM_GETMINMAXINFO()                                                                    \
  ZIDU_MSG_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); \
                 return 0)
#define ON_WM_NCPAINT() ZIDU_MSG_ENTRY(WM_NCPAINT, self->OnNcPaint(); return 0)
#define ON_WM_QUERYNEWPALETTE() ZIDU_MSG_ENTRY(WM_QUERYNEWPALETTE, return self->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED()                                                                     \
  ZIDU_MSG_ENTRY(WM_PALETTECHANGED,                                                                \
                 self->OnPaletteChanged(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)), \
                                        reinterpret_cast<HWND>(wParam));                           \
                 return 0)
