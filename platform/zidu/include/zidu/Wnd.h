// CWnd: a window of the class library. A CWnd object owns one window of
// the window system (m_hWnd) and receives its messages through the
// library's window procedure (AfxWndProc), which hands each message to the
// object's WindowProc: the message map is searched (the class's own map
// first, then its bases'), and a message no map answers goes to
// DefWindowProc.
//
//   class CPane : public CWnd {
//    protected:
//     void OnPaint();
//     void OnLButtonDown(UINT flags, CPoint point);
//     DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CPane, CWnd)
//     ON_WM_PAINT()
//     ON_WM_LBUTTONDOWN()
//     ON_MESSAGE(WM_APP, OnApp)   // LRESULT OnApp(WPARAM, LPARAM)
//   END_MESSAGE_MAP()
//
// Rules:
// - Windows created through CreateEx get their messages from the first one
//   (WM_NCCREATE) when their class runs AfxWndProc (classes from
//   AfxRegisterWndClass, and the library's default class used when no class
//   is named); a window of another class is subclassed once created.
// - A class-library exception (CException*) that escapes a handler is given
//   to ProcessWndProcException, whose result becomes the message's result;
//   the default hands it to the application of the object's module
//   (CWinApp::ProcessWndProcException), and without one deletes the
//   exception and answers -1 for WM_CREATE, else 0.
//   A handler that destroyed its own window gets the default (its object
//   may be gone).
//   Other exceptions pass on to the sender.
// - After WM_NCDESTROY the object is detached (m_hWnd null) and
//   PostNcDestroy runs; a class whose objects live on the heap deletes
//   itself there. Destroying the object destroys a window it still owns.
// - A window object may stand for an outside control (CreateControl): the
//   control is made through COM by its class id, and the window's
//   automation functions (InvokeHelper, GetProperty, SetProperty) call it
//   by dispatch id as COleDispatchDriver describes. The control's window
//   is a child window of the library's class at the control's place; the
//   object holds one reference of the control until it ends.
#pragma once

#include <memory>

#include "win/Windows.h"
#include "zidu/CmdTarget.h"
#include "zidu/Exceptions.h"
#include "zidu/Gdi.h"
#include "zidu/Geometry.h"
#include "zidu/OleDispatchDriver.h"

class CWnd;
class CFile;
class COleControlContainer;
class COleControlSite;

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;             // 0 for a registered message
  const UINT* pnRegistered;  // the registered message's number
  LRESULT (*pfn)(CWnd* wnd, WPARAM wParam, LPARAM lParam);
  // A WM_COMMAND entry of one control: its notification code and control
  // id (the high and low word of wParam); -1 takes any.
  int nCode = -1;
  int nID = -1;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;  // ends with a null pfn
};

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  ~CWnd() override;

  // The object that owns hwnd; null when none does.
  static CWnd* FromHandlePermanent(HWND hwnd);

  HWND GetSafeHwnd() const { return m_hWnd; }

  // Makes the object the owner of hwnd (its permanent handle map entry)
  // without changing the window's procedure; FALSE when either is taken.
  // The window of an outside control hosted by its parent's control
  // container wires the object to the control's site.
  BOOL Attach(HWND hwnd);
  // Gives the window up without destroying it; answers it.
  HWND Detach();
  // Gives a subclassed window its former procedure back and detaches it;
  // a window that was only attached is detached. Answers the window.
  HWND UnsubclassWindow();
  // Attaches and routes the window's messages through AfxWndProc, keeping
  // its former procedure for the default handling.
  virtual BOOL SubclassWindow(HWND hwnd);
  // Gives the object an outside control to call (a reference is added),
  // as CreateControl does for the control it makes; FALSE when the object
  // has one already or control is null.
  BOOL AttachControlSite(IDispatch* control);
  // Wires the object to the control site that parent's control container
  // holds for its window (looked up by window, else by the window's control
  // id: a control that moved its window elsewhere keeps its id): the
  // object then calls that site's control. Nothing when the object has a
  // control of its own (not one a site gave), parent has no container or
  // it holds no such site. A control an earlier site gave (a window of an
  // earlier run) is replaced.
  void AttachControlSite(CWnd* parent);
  // The control site the object was wired to; null when none.
  COleControlSite* GetControlSite() const { return m_pCtrlSite.lock().get(); }
  // Gives the window a control container for outside controls (kept until
  // the window's WM_NCDESTROY or the object's end); TRUE when it has one.
  // FALSE without a window.
  BOOL InitControlContainer();
  COleControlContainer* GetControlContainer() const { return m_pCtrlCont; }
  // Routes a command or a control's event (code CN_EVENT) to the object's
  // maps; the default searches the event-sink map.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  operator HWND() const { return GetSafeHwnd(); }

  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x,
                        int y, int width, int height, HWND parent, UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id);
  virtual BOOL DestroyWindow();

  // Makes the control of class clsid and its window (windowName, style,
  // rect in the parent's client coordinates, control id). A persistence
  // stream, storage flag or licence key is not supported: they must be
  // null. FALSE, with nothing made, when the class cannot be created or
  // gives no automation interface, or the window cannot be made.
  virtual BOOL CreateControl(REFCLSID clsid, LPCTSTR windowName, DWORD style, const RECT& rect,
                             CWnd* parent, UINT id, CFile* persist = nullptr, BOOL storage = FALSE,
                             BSTR licenseKey = nullptr);
  // The control's automation interface (no reference added), or null.
  IDispatch* GetControlUnknown() const;
  // The caller of the control, or null.
  COleDispatchDriver* GetControlDriver() const { return m_pCtrlDriver.get(); }
  // Calls on the control; without one they raise COleException(E_UNEXPECTED).
  void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const char* paramInfo,
                    ...);
  void GetProperty(DISPID id, VARTYPE type, void* value) const;
  void SetProperty(DISPID id, VARTYPE type, ...);

  // Lets a class adjust the creation parameters; FALSE cancels creation.
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs) { return TRUE; }
  // Called by message loops before a message is dispatched; TRUE means the
  // message was handled and is not dispatched.
  virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Searches the message maps; FALSE when no entry answers the message.
  // A control's notification (WM_COMMAND or WM_NOTIFY from a child window)
  // and its owner-drawing requests (WM_DRAWITEM, WM_COMPAREITEM) go first
  // to the child's own object, when it has one, through OnChildNotify.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);
  virtual void PostNcDestroy() {}
  // A notification or drawing request about this control, reflected by its
  // parent: TRUE (with the result) when the control handled it, so the
  // parent does not.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return FALSE;
  }
  // The default handling of the message being handled now.
  LRESULT Default();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
  }
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  HWND GetParentHwnd() const { return ::GetParent(m_hWnd); }
  CWnd* GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, w, h, repaint);
  }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  HWND SetFocus() { return ::SetFocus(m_hWnd); }
  HWND SetCapture() { return ::SetCapture(m_hWnd); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  // Lays out the control bars among the children with ids first..last
  // (WM_SIZEPARENT, topmost child first) inside rectClient (the client
  // area when null), then moves the child with id leftOver into the space
  // left. With flag reposQuery (1) nothing moves: *rectParam receives the
  // space left.
  void RepositionBars(UINT first, UINT last, UINT leftOver, UINT flag = 0,
                      LPRECT rectParam = nullptr, LPCRECT rectClient = nullptr);
  // Centres the window over alternateOwner, else over its parent (owner),
  // else over the work area (a child window: over its parent's client area).
  void CenterWindow(CWnd* alternateOwner = nullptr);
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }

  HWND m_hWnd = nullptr;

 protected:
  // Handlers of the message-map entries below; each default passes the
  // message on to Default().
  int OnCreate(CREATESTRUCTW* cs) { return static_cast<int>(Default()); }
  void OnDestroy() { Default(); }
  void OnPaint() { Default(); }
  BOOL OnEraseBkgnd(CDC* dc) { return static_cast<BOOL>(Default()); }
  void OnSize(UINT type, int cx, int cy) { Default(); }
  void OnShowWindow(BOOL show, UINT status) { Default(); }
  void OnSetFocus(CWnd* old) { Default(); }
  void OnKillFocus(CWnd* next) { Default(); }
  void OnTimer(UINT_PTR id) { Default(); }
  void OnMouseMove(UINT flags, CPoint point) { Default(); }
  void OnLButtonDown(UINT flags, CPoint point) { Default(); }
  void OnLButtonUp(UINT flags, CPoint point) { Default(); }
  void OnLButtonDblClk(UINT flags, CPoint point) { Default(); }
  void OnRButtonDown(UINT flags, CPoint point) { Default(); }
  void OnRButtonUp(UINT flags, CPoint point) { Default(); }
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    return static_cast<BOOL>(Default());
  }
  void OnKeyDown(UINT key, UINT repeat, UINT flags) { Default(); }

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // Sends message to another window whose procedure creates this object's
  // window (the MDI client making a child): the first window of the
  // library's procedure created meanwhile on this thread becomes the
  // object's.
  LRESULT SendCreatingMessage(HWND to, UINT message, WPARAM wParam, LPARAM lParam);
  WNDPROC m_pfnSuper = nullptr;  // the procedure of a subclassed window

 private:
  // Wires the object to site's control, replacing a control an earlier
  // site gave; FALSE when the object has a control of its own or the site
  // none.
  BOOL WireControlSite(COleControlSite* site);
  // Lets go of the site the object was wired to and of the control it gave.
  void ReleaseSiteControl();
  // Deletes the container of outside controls the object hosts.
  void FreeControlContainer();

  std::unique_ptr<COleDispatchDriver> m_pCtrlDriver;  // the control, when it is one
  bool m_bSiteDriver = false;                         // m_pCtrlDriver came from a site
  COleControlContainer* m_pCtrlCont = nullptr;        // outside controls it hosts (owned)
  // The site it calls through: the container owns it, so the object holds
  // it weakly and sees it gone with its container.
  std::weak_ptr<COleControlSite> m_pCtrlSite;

 protected:
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
};

// The class library's window procedure.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Hands a message of hwnd to the object wnd as AfxWndProc does (exceptions,
// the default handling, the detach after WM_NCDESTROY); for window
// procedures of their own that find the object themselves.
LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A message loop's pre-translation: offers msg to the PreTranslateMessage
// of the object owning its window, then of each ancestor's owner, innermost
// first; TRUE (do not dispatch) as soon as one handles it.
BOOL AfxPreTranslateMessage(MSG* msg);

// The name of a window class that runs AfxWndProc with these attributes,
// registered on first use (the same attributes give the same name).
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                    \
 public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass = theClass;                                                     \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, nullptr, nullptr }                                                                       \
  }                                                                                             \
  ;                                                                                             \
  static_assert(sizeof(ThisClass) > 0);                                                         \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

#define ZIDU_MSG_ENTRY(message, call)                                       \
  {message, nullptr, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT { \
     ThisClass* self = static_cast<ThisClass*>(w);                          \
     (void)wParam;                                                          \
     (void)lParam;                                                          \
     call;                                                                  \
   }},

#define ON_WM_CREATE() \
  ZIDU_MSG_ENTRY(WM_CREATE, return self->OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam)))
#define ON_WM_DESTROY() ZIDU_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); return 0)
#define ON_WM_PAINT() ZIDU_MSG_ENTRY(WM_PAINT, self->OnPaint(); return 0)
#define ON_WM_ERASEBKGND()                                                        \
  ZIDU_MSG_ENTRY(WM_ERASEBKGND, CDC dc; dc.Attach(reinterpret_cast<HDC>(wParam)); \
                 return self->OnEraseBkgnd(&dc))
#define ON_WM_SIZE()                                                                               \
  ZIDU_MSG_ENTRY(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); \
                 return 0)
#define ON_WM_SHOWWINDOW()                                                                 \
  ZIDU_MSG_ENTRY(WM_SHOWWINDOW,                                                            \
                 self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); \
                 return 0)
#define ON_WM_SETFOCUS()                                                                      \
  ZIDU_MSG_ENTRY(WM_SETFOCUS,                                                                 \
                 self->OnSetFocus(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam))); \
                 return 0)
#define ON_WM_KILLFOCUS()                                                                      \
  ZIDU_MSG_ENTRY(WM_KILLFOCUS,                                                                 \
                 self->OnKillFocus(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam))); \
                 return 0)
#define ON_WM_TIMER() ZIDU_MSG_ENTRY(WM_TIMER, self->OnTimer(wParam); return 0)
#define ZIDU_MOUSE_ENTRY(message, handler) \
  ZIDU_MSG_ENTRY(message, self->handler(static_cast<UINT>(wParam), CPoint(lParam)); return 0)
#define ON_WM_MOUSEMOVE() ZIDU_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ZIDU_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZIDU_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZIDU_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZIDU_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ZIDU_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
// The hit-test code is the low word of lParam, the mouse message the high.
#define ON_WM_SETCURSOR()                                                                     \
  ZIDU_MSG_ENTRY(WM_SETCURSOR, return self->OnSetCursor(                                      \
                                   CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)), \
                                   LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_KEYDOWN()                                                                      \
  ZIDU_MSG_ENTRY(WM_KEYDOWN,                                                                 \
                 self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); \
                 return 0)
// void handler(): a WM_COMMAND of one control with one notification code.
#define ON_CONTROL(code, id, handler)       \
  {WM_COMMAND, nullptr,                     \
   [](CWnd* w, WPARAM, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(w)->handler(); \
     return 0;                              \
   },                                       \
   static_cast<int>(code), static_cast<int>(id)},
// A click: BN_CLICKED (0).
#define ON_BN_CLICKED(id, handler) ON_CONTROL(0, id, handler)
// LRESULT handler(WPARAM, LPARAM)
#define ON_MESSAGE(message, handler) ZIDU_MSG_ENTRY(message, return self->handler(wParam, lParam))
// The message number is read from the variable when the message arrives.
#define ON_REGISTERED_MESSAGE(variable, handler)                          \
  {0, &(variable), [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT { \
     return static_cast<ThisClass*>(w)->handler(wParam, lParam);          \
   }},
