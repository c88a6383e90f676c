/*
 * Ties window handles to CWnd objects and routes window messages to their message maps. A handle
 * is entered on creation, attaching or subclassing, and removed at WM_NCDESTROY, on Detach or on
 * destruction. AfxWndProc finds the object, AfxCallWndProc runs WindowProc and handles exceptions,
 * and OnWndMsg searches the maps before the default procedure gets the message. An object can also
 * stand for an OLE control, which it calls through a driver of its own or one wired to a site in
 * its parent's container.
 */
#include "zidu/Wnd.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "com/ComApi.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "zidu/OleControlContainer.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// An entry with a null pfn ends a table; OnWndMsg relies on it to stop.
const AFX_MSGMAP_ENTRY kWndNoEntries[] = {{0, nullptr, nullptr}};

// Windows owned by objects, for the window thread.
std::unordered_map<HWND, CWnd*>& HandleMap() {
  // The map is never deleted, so windows that go away while static objects are being destroyed can
  // still be looked up.
  static auto* map = new std::unordered_map<HWND, CWnd*>;
  return *map;
}

// The object whose window is being created on this thread: it owns the
// first window that AfxWndProc sees without an owner.
thread_local CWnd* creating = nullptr;

// The message each active WindowProc handles, for Default().
thread_local MSG* currentMessage = nullptr;

void AttachHandle(CWnd* wnd, HWND hwnd) {
  wnd->m_hWnd = hwnd;
  // Replaces any owner already entered for the handle, so callers first make sure there is none.
  HandleMap()[hwnd] = wnd;
}

// What a window does with a handler's class-library exception unless its
// class decides otherwise.
LRESULT DefaultWndProcException(CException* e, const MSG* msg) {
  e->Delete();
  return msg->message == WM_CREATE ? -1 : 0;
}

// The application of the module a window object was made in, if any.
CWinApp* ModuleApp(const CWnd* wnd) {
  return wnd->m_pModuleState ? wnd->m_pModuleState->m_pCurrentWinApp : nullptr;
}

}  // namespace

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // The null base function ends the walk through the maps; this is the root of every chain.
  static const AFX_MSGMAP map = {nullptr, kWndNoEntries};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = HandleMap().find(hwnd);
  return it == HandleMap().end() ? nullptr : it->second;
}

CWnd::~CWnd() {
  // By now the derived parts are gone, so messages sent during this destruction reach only CWnd's
  // own versions of virtual methods. A class that needs its handlers to run must destroy the
  // window earlier.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // After a normal WM_NCDESTROY m_hWnd is already null. It is still set when that message did not
  // pass through AfxWndProc, as with a window that was only attached, and the entry must then go
  // here.
  if (m_hWnd) HandleMap().erase(m_hWnd);
  FreeControlContainer();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT id, LPVOID param) {
  CREATESTRUCTW cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className ? className : AfxRegisterWndClass(CS_DBLCLKS);
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  // An override may change any field or refuse the window. The call below reads everything from cs
  // again, so the changes take effect.
  if (!PreCreateWindow(cs)) return FALSE;
  // Only a window of the library's procedure is taken at its first message;
  // while a window of another class is made, other windows may be sent
  // messages (activation), and none of them is this object's.
  WNDCLASSEXW wc{};
  // The class is looked up as the window will be created: the instance's
  // own class first, else a class of that name of another instance.
  bool ownProcedure = (::GetClassInfoExW(cs.hInstance, cs.lpszClass, &wc) ||
                       ::GetClassInfoExW(nullptr, cs.lpszClass, &wc)) &&
                      wc.lpfnWndProc == &AfxWndProc;
  // Saved because creations can nest: a handler running while one window is made may create
  // another. Restoring it afterwards also withdraws this object if no message ever claimed it.
  CWnd* outer = creating;
  creating = ownProcedure ? this : nullptr;
  HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  creating = outer;
  if (!hwnd) return FALSE;
  if (!m_hWnd) {
    // A class of its own procedure: subclass the window now.
    AttachHandle(this, hwnd);
    // Kept so that DefWindowProc can forward to the control's original procedure. Messages sent
    // during the creation, WM_CREATE among them, went there and were not seen by this object.
    m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  id, param);
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR windowName, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id, CFile* persist, BOOL storage, BSTR licenseKey) {
  // Persisted state, storage and licence keys are refused rather than ignored, and an object that
  // already has a control does not take a second one.
  if (persist || storage || licenseKey || m_pCtrlDriver) return FALSE;
  IDispatch* control = nullptr;
  if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&control))) ||
      !control) {
    return FALSE;
  }
  // The driver holds the control before the window exists, so if CreateEx fails it is destroyed on
  // return and the object stays without a control.
  auto driver = std::make_unique<COleDispatchDriver>(control, TRUE);
  if (!CreateEx(0, nullptr, windowName, style | WS_CHILD, rect, parent, id)) return FALSE;
  m_pCtrlDriver = std::move(driver);
  return TRUE;
}

// No reference is added: the pointer is valid only while the driver lives, and the caller must not
// release it.
IDispatch* CWnd::GetControlUnknown() const {
  return m_pCtrlDriver ? m_pCtrlDriver->m_lpDispatch : nullptr;
}

void CWnd::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                        const char* paramInfo, ...) {
  if (!m_pCtrlDriver) AfxThrowOleException(E_UNEXPECTED);
  va_list args;
  va_start(args, paramInfo);
  // va_end has to run on both ways out, so an exception is caught, the list ended and the
  // exception passed on.
  try {
    m_pCtrlDriver->InvokeHelperV(id, flags, resultType, result, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CWnd::GetProperty(DISPID id, VARTYPE type, void* value) const {
  if (!m_pCtrlDriver) AfxThrowOleException(E_UNEXPECTED);
  m_pCtrlDriver->GetProperty(id, type, value);
}

void CWnd::SetProperty(DISPID id, VARTYPE type, ...) {
  if (!m_pCtrlDriver) AfxThrowOleException(E_UNEXPECTED);
  va_list args;
  va_start(args, type);
  try {
    m_pCtrlDriver->SetPropertyV(id, type, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND child = nullptr;
  // lParam is the control's window, or 0 for a menu or accelerator command, which therefore goes
  // straight to this window's map.
  if (message == WM_COMMAND) child = reinterpret_cast<HWND>(lParam);
  if (message == WM_DRAWITEM && lParam)
    child = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
  if (message == WM_COMPAREITEM && lParam)
    child = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
  if (message == WM_NOTIFY && lParam) child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
  // A list box asking for its background brush names itself.
  if (message == WM_CTLCOLORLISTBOX) child = reinterpret_cast<HWND>(lParam);
  // The control gets the first chance at its own notification. If it returns TRUE, its result
  // stands and this window's map is not searched.
  if (child && child != m_hWnd) {
    CWnd* control = FromHandlePermanent(child);
    if (control && control->OnChildNotify(message, wParam, lParam, result)) return TRUE;
  }
  // The search runs from the most derived class to the base, and the first match wins, so a
  // derived entry hides the same entry further down.
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      // Registered messages get their number at run time, so their entries point to a variable
      // that is read at each search.
      UINT wanted = e->pnRegistered ? *e->pnRegistered : e->nMessage;
      if (wanted != message) continue;
      // A negative ID or code matches everything. For WM_COMMAND with wParam 0x00010064, an entry
      // needs ID 100 and code 1, or a negative value in either place.
      if (e->nID >= 0 && LOWORD(wParam) != static_cast<UINT>(e->nID)) continue;
      if (e->nCode >= 0 && HIWORD(wParam) != static_cast<UINT>(e->nCode)) continue;
      *result = e->pfn(this, wParam, lParam);
      return TRUE;
    }
  }
  return FALSE;
}

// For a message whose receiver makes a window while answering: the first unowned window that
// AfxWndProc then sees becomes this object's. The receiver must belong to the calling thread,
// because creating is kept per thread.
LRESULT CWnd::SendCreatingMessage(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* outer = creating;
  creating = this;
  const LRESULT result = ::SendMessageW(to, message, wParam, lParam);
  creating = outer;
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProcW is required because the value stored for a procedure may be a special handle
  // rather than a plain function address.
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Uses the parameters as they arrived, even if the handler changed its own copies. Outside a
  // message there is nothing to repeat and the result is 0.
  const MSG* msg = currentMessage;
  return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT CWnd::ProcessWndProcException(CException* e, const MSG* msg) {
  // The application of the module that made the window decides, which need not be the one now
  // current.
  if (CWinApp* app = ModuleApp(this)) return app->ProcessWndProcException(e, msg);
  return DefaultWndProcException(e, msg);
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd && creating) {
    wnd = creating;
    // Cleared at once, so that other windows created by this object's handlers are not taken for
    // it as well.
    creating = nullptr;
    AttachHandle(wnd, hwnd);
  }
  if (!wnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{hwnd, message, wParam, lParam, 0, {}};
  // Handlers can send further messages, which nest here. Putting the outer one back lets Default()
  // work again once the inner call returns.
  MSG* outer = currentMessage;
  currentMessage = &msg;
  LRESULT result = 0;
  try {
    result = wnd->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    // A handler that destroyed its window may have deleted its object.
    result = CWnd::FromHandlePermanent(hwnd) == wnd ? wnd->ProcessWndProcException(e, &msg)
                                                    : DefaultWndProcException(e, &msg);
  } catch (...) {
    // Foreign exceptions pass on, but first currentMessage must stop pointing at msg, which ends
    // with this call.
    currentMessage = outer;
    throw;
  }
  currentMessage = outer;
  // The last message a window gets. The handle is dropped only after the handlers have run, so
  // they can still use m_hWnd.
  if (message == WM_NCDESTROY) {
    HandleMap().erase(hwnd);
    wnd->m_hWnd = nullptr;
    wnd->m_pfnSuper = nullptr;
    // The sites of the controls it hosted go with the window; an object
    // wired to a site lets go of the site and of its control, so that the
    // object wired again (a dialog run again) calls the new control.
    wnd->ReleaseSiteControl();
    wnd->FreeControlContainer();
    // Comes last because an override may delete the object; nothing below touches wnd.
    wnd->PostNcDestroy();
  }
  return result;
}

BOOL CWnd::Attach(HWND hwnd) {
  // One object per window and one window per object: a second owner on either side is refused.
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  AttachHandle(this, hwnd);
  // The window of an outside control its parent hosts: the object calls
  // the control through its site.
  if (CWnd* parent = FromHandlePermanent(::GetParent(hwnd)); parent && parent->m_pCtrlCont) {
    // An ordinary child has no site here; WireControlSite then refuses, and the window is still
    // attached.
    WireControlSite(parent->m_pCtrlCont->SiteOfWindow(hwnd));
  }
  return TRUE;
}

// The window itself and its procedure stay as they are. UnsubclassWindow puts the earlier
// procedure back before it comes here.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd) HandleMap().erase(hwnd);
  m_hWnd = nullptr;
  // What the object took with the window goes with it: the site it was
  // wired to (its container may free it at any time now) and the controls
  // it hosted.
  ReleaseSiteControl();
  FreeControlContainer();
  return hwnd;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure is restored only while AfxWndProc is still the current one. If someone
  // subclassed the window later, writing it back would cut them out of the chain.
  if (m_hWnd && m_pfnSuper &&
      reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  // The window already uses AfxWndProc. Keeping that as the super procedure would make
  // DefWindowProc call back into it without end, so null sends messages to the system default.
  if (m_pfnSuper == &AfxWndProc) m_pfnSuper = nullptr;
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  return TRUE;
}

BOOL CWnd::AttachControlSite(IDispatch* control) {
  if (!control || m_pCtrlDriver) return FALSE;
  // The caller's pointer is only borrowed, so the driver, attached with TRUE, gets a reference of
  // its own.
  control->AddRef();
  m_pCtrlDriver = std::make_unique<COleDispatchDriver>(control, TRUE);
  return TRUE;
}

void CWnd::AttachControlSite(CWnd* parent) {
  // A driver the object got for itself, as in CreateControl, is left alone; only one wired from a
  // site may be replaced.
  if (!parent || !m_hWnd || (m_pCtrlDriver && !m_bSiteDriver)) return;
  COleControlContainer* container = parent->m_pCtrlCont;
  if (!container) return;
  COleControlSite* site = container->SiteOfWindow(m_hWnd);
  // A control without a window of its own to match is looked up by its dialog ID instead.
  if (!site) site = container->FindItem(static_cast<UINT>(::GetDlgCtrlID(m_hWnd)));
  WireControlSite(site);
}

BOOL CWnd::WireControlSite(COleControlSite* site) {
  if (!site || !site->GetControlDispatch() || (m_pCtrlDriver && !m_bSiteDriver)) return FALSE;
  // The earlier site's driver must go first, because AttachControlSite refuses while one is set.
  ReleaseSiteControl();
  if (!AttachControlSite(site->GetControlDispatch())) return FALSE;
  m_bSiteDriver = true;
  // A weak reference, so the object does not keep a site alive after the container has freed it.
  m_pCtrlSite = site->weak_from_this();
  return TRUE;
}

void CWnd::ReleaseSiteControl() {
  // Drops only a driver that came from a site. A control the object made itself survives Detach
  // and WM_NCDESTROY.
  if (m_bSiteDriver) m_pCtrlDriver.reset();
  m_bSiteDriver = false;
  m_pCtrlSite.reset();
}

void CWnd::FreeControlContainer() {
  // Cleared first: the sites' windows, destroyed with the container, must
  // not find it half deleted.
  COleControlContainer* container = m_pCtrlCont;
  m_pCtrlCont = nullptr;
  delete container;
}

BOOL CWnd::InitControlContainer() {
  if (!m_hWnd) return FALSE;
  // Made on first use; later calls keep the existing container and its sites.
  if (!m_pCtrlCont) m_pCtrlCont = new COleControlContainer(this);
  return TRUE;
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL AfxPreTranslateMessage(MSG* msg) {
  // Starts at the message's window and climbs, so the innermost object is asked first. Handles
  // without an object are passed over. GetParent returns the owner of a popup, so the walk can
  // also go from a dialog to its owner.
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
  }
  return FALSE;
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  using Key = std::tuple<UINT, HCURSOR, HBRUSH, HICON>;
  // One class per combination of the four values. Map entries do not move when others are added
  // and the map is never freed, so the returned name stays valid.
  static auto* names = new std::map<Key, std::u16string>;
  Key key{classStyle, cursor, background, icon};
  auto it = names->find(key);
  if (it != names->end()) return it->second.c_str();
  // The name is built from the values themselves: style 8 with three null handles ends in
  // ":8:0:0:0".
  std::string name = "Zidu:" + std::to_string(classStyle) + ":" +
                     std::to_string(reinterpret_cast<uintptr_t>(cursor)) + ":" +
                     std::to_string(reinterpret_cast<uintptr_t>(background)) + ":" +
                     std::to_string(reinterpret_cast<uintptr_t>(icon));
  std::u16string& text = (*names)[key] = win::Utf8ToWide(name);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = classStyle;
  // CreateEx looks for this procedure to decide whether the object may claim the window at its
  // first message.
  wc.lpfnWndProc = &AfxWndProc;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = text.c_str();
  ::RegisterClassExW(&wc);
  return text.c_str();
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT mine{};
  ::GetWindowRect(m_hWnd, &mine);
  const bool child = (GetStyle() & WS_CHILD) != 0;
  HWND over = alternateOwner ? alternateOwner->GetSafeHwnd() : ::GetParent(m_hWnd);
  RECT area{};
  // A child is centred in the client area below it, mapped to screen coordinates; another window
  // over its owner's full rectangle; one without an owner in the work area, which leaves out the
  // taskbar.
  if (child && over) {
    ::GetClientRect(over, &area);
    ::MapWindowPoints(over, nullptr, reinterpret_cast<POINT*>(&area), 2);
  } else if (over) {
    ::GetWindowRect(over, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  const int width = mine.right - mine.left;
  const int height = mine.bottom - mine.top;
  // Half the spare room goes on each side: a width of 200 in an area from 0 to 1000 starts at 400.
  POINT place{area.left + (area.right - area.left - width) / 2,
              area.top + (area.bottom - area.top - height) / 2};
  // The place was worked out in screen coordinates, but SetWindowPos takes a child's position
  // relative to its parent's client area.
  if (child) ::ScreenToClient(::GetParent(m_hWnd), &place);
  ::SetWindowPos(m_hWnd, nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
