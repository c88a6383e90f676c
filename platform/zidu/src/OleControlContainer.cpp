/*
 * Hosts COM controls in dialogs. COccManager takes the items whose window class is a class id out
 * of the dialog template, and once the dialog exists CreateDlgControls has its
 * COleControlContainer make a COleControlSite for each one and puts the site windows into the
 * template's order. A site owns a plain child window and the control's dispatch pointer; its
 * EventSink passes control events to the container window as CN_EVENT, and its ViewSink repaints
 * when the control's view changes.
 */
#include "zidu/OleControlContainer.h"

#include <algorithm>

#include "com/ComApi.h"
#include "com/ConnectionPoint.h"
#include "com/SimpleUnknown.h"
#include "com/ViewObject.h"
#include "win/Paint.h"
#include "zidu/DlgInitRecords.h"
#include "zidu/ModuleState.h"
#include "zidu/Wnd.h"

namespace {

// Only the first character is looked at here; PreCreateDialog finds out whether the rest parses as
// a class id.
bool IsClassIdItem(const BwDialogItem& item) {
  return !item.windowClass.isOrdinal && !item.windowClass.text.empty() &&
         item.windowClass.text[0] == u'{';
}

// The class of a control site's window. Its procedure is no window
// object's, so that the window objects that subclass it (the dialog's items
// and wrappers) chain to it: it paints the control that draws itself and
// leaves the rest to the system's default handling.
constexpr char16_t kSiteWindowClass[] = u"ZiduControlSite";
// The window property that names the site of a control that draws itself.
constexpr char16_t kDrawnSiteProperty[] = u"ZiduDrawnControlSite";

LRESULT SiteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // Present only between ConnectView and DisconnectView; without it the window paints by default
    // handling.
    if (auto* site = static_cast<COleControlSite*>(::GetPropW(hwnd, kDrawnSiteProperty))) {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(hwnd, &paint);
      // The outcome is ignored: BeginPaint has validated the window, so a failed draw does not
      // bring WM_PAINT back in a loop.
      site->DrawControl(dc);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LPCWSTR SiteWindowClass() {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  if (!::GetClassInfoExW(nullptr, kSiteWindowClass, &info)) {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &SiteWindowProc;
    wc.lpszClassName = kSiteWindowClass;
    ::RegisterClassW(&wc);
  }
  return kSiteWindowClass;
}

COccManager& LibraryManager() {
  static COccManager manager;
  return manager;
}

}  // namespace

// The site's receiver of its control's events: an automation object of
// the control's event interface whose calls go to the container window.
// The site lets go of it before the site goes; the control may keep a
// reference a little longer, and the sink then forwards nothing.
class COleControlSite::EventSink final : public IDispatch {
 public:
  EventSink(COleControlSite* site, REFIID iid) : site_(site), iid_(iid) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // The control may ask for the event interface itself; it gets the same IDispatch pointer, as
    // events arrive through Invoke.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT*) override {
    // After Forget, or with no container window, the event is accepted and dropped.
    if (!site_ || !site_->m_pCtrlCont || !site_->m_pCtrlCont->m_pWnd) return S_OK;
    DISPPARAMS none{};
    AFX_EVENT event;
    event.m_dispid = id;
    // Handlers get an empty argument list rather than a null pointer.
    event.m_pDispParams = params ? params : &none;
    event.m_pExcepInfo = excepInfo;
    event.m_pResult = result;
    site_->m_pCtrlCont->m_pWnd->OnCmdMsg(site_->m_nID, CN_EVENT, &event, nullptr);
    return S_OK;
  }

  void Forget() { site_ = nullptr; }

 private:
  ~EventSink() = default;
  COleControlSite* site_;
  IID iid_;
  // Starts with the site's own reference; DisconnectEvents, or ConnectEvents after a failed
  // Advise, gives it up.
  ULONG refs_ = 1;
};

// The site's receiver of its control's view changes: each one paints the
// site window again. The site lets go of it before the site goes; the
// control may keep a reference a little longer, and the sink then paints
// nothing.
class COleControlSite::ViewSink final : public com::SimpleUnknown<IAdviseSink, IID_IAdviseSink> {
 public:
  explicit ViewSink(HWND window) : window_(window) {}
  void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
  void OnViewChange(DWORD, LONG) override {
    if (window_) ::InvalidateRect(window_, nullptr, TRUE);
  }
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}

  void Forget() { window_ = nullptr; }

 private:
  HWND window_;
};

// The sinks are cut off first, so nothing the control sends while the window is destroyed reaches
// this site. The window may already be gone with its parent, hence the IsWindow test.
COleControlSite::~COleControlSite() {
  DisconnectView();
  DisconnectEvents();
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

// Connects to the first connection point that accepts the sink, passing over the property-change
// one. A control without connection points, or one that refuses every Advise, is left without
// events, and that is no error.
void COleControlSite::ConnectEvents() {
  IConnectionPointContainer* container = nullptr;
  IDispatch* control = m_dispDriver.m_lpDispatch;
  if (!control ||
      FAILED(control->QueryInterface(IID_IConnectionPointContainer,
                                     reinterpret_cast<void**>(&container))) ||
      !container) {
    return;
  }
  IEnumConnectionPoints* points = nullptr;
  if (SUCCEEDED(container->EnumConnectionPoints(&points)) && points) {
    IConnectionPoint* point = nullptr;
    ULONG fetched = 0;
    while (!m_eventPoint && points->Next(1, &point, &fetched) == S_OK && point) {
      IID iid{};
      if (SUCCEEDED(point->GetConnectionInterface(&iid)) && iid != IID_IPropertyNotifySink) {
        auto* sink = new EventSink(this, iid);
        DWORD cookie = 0;
        if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(sink), &cookie))) {
          // The point's reference moves to the site: continue skips the Release below, and the
          // loop ends because m_eventPoint is set.
          m_eventPoint = point;
          m_eventCookie = cookie;
          m_eventSink = sink;
          continue;
        }
        sink->Release();
      }
      point->Release();
    }
    points->Release();
  }
  container->Release();
}

// A control that offers IViewObject is taken as one that draws itself. The window must exist by
// now, since the sink keeps its handle and the property is set on it.
void COleControlSite::ConnectView() {
  IDispatch* control = m_dispDriver.m_lpDispatch;
  IViewObject* view = nullptr;
  if (!control ||
      FAILED(control->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view))) || !view) {
    return;
  }
  m_viewObject = view;
  m_viewSink = new ViewSink(m_hWnd);
  view->SetAdvise(DVASPECT_CONTENT, 0, m_viewSink);
  ::SetPropW(m_hWnd, kDrawnSiteProperty, this);
}

void COleControlSite::DisconnectView() {
  if (!m_viewObject) return;
  // The property goes first, so that a WM_PAINT from here on no longer finds the site.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::RemovePropW(m_hWnd, kDrawnSiteProperty);
  m_viewSink->Forget();
  m_viewObject->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
  m_viewObject->Release();
  m_viewSink->Release();
  m_viewObject = nullptr;
  m_viewSink = nullptr;
}

bool COleControlSite::DrawControl(HDC dc) {
  if (!m_viewObject || !dc) return false;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const RECTL bounds{client.left, client.top, client.right, client.bottom};
  // The index -1 asks for the whole object, drawn over the full client area.
  return SUCCEEDED(m_viewObject->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds,
                                      nullptr, nullptr, 0));
}

void COleControlSite::DisconnectEvents() {
  // A null m_eventPoint means not connected, so a second call does nothing.
  if (!m_eventPoint) return;
  m_eventSink->Forget();
  m_eventPoint->Unadvise(m_eventCookie);
  m_eventPoint->Release();
  m_eventSink->Release();
  m_eventPoint = nullptr;
  m_eventSink = nullptr;
  m_eventCookie = 0;
}

// Works once per site. Nothing is stored until both the control and its window exist, so a failure
// leaves the members as they were. The rectangle is in client pixels of the container window, and
// WS_CHILD is forced because the menu parameter carries an id only for child windows.
HRESULT COleControlSite::CreateControl(REFCLSID clsid, LPCWSTR windowName, DWORD style,
                                       const RECT& rect, UINT id, DWORD exStyle) {
  if (m_hWnd || m_dispDriver.m_lpDispatch) return E_UNEXPECTED;
  if (!m_pCtrlCont || !m_pCtrlCont->m_pWnd || !m_pCtrlCont->m_pWnd->GetSafeHwnd())
    return E_UNEXPECTED;
  IDispatch* control = nullptr;
  HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                  reinterpret_cast<void**>(&control));
  if (FAILED(hr)) return hr;
  if (!control) return E_NOINTERFACE;
  // A plain window without a window object: the dialog's code may subclass
  // it.
  HWND hwnd = ::CreateWindowExW(
      exStyle, SiteWindowClass(), windowName ? windowName : u"", style | WS_CHILD, rect.left,
      rect.top, rect.right - rect.left, rect.bottom - rect.top, m_pCtrlCont->m_pWnd->GetSafeHwnd(),
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  if (!hwnd) {
    control->Release();
    return E_FAIL;
  }
  m_dispDriver.AttachDispatch(control, TRUE);
  m_hWnd = hwnd;
  m_nID = id;
  m_clsid = clsid;
  // Comes after m_nID and m_hWnd are set: an event may arrive as soon as the sink is advised, and
  // the view sink copies the window handle.
  ConnectEvents();
  ConnectView();
  return S_OK;
}

COleControlContainer::~COleControlContainer() = default;

// The container owns the site. The pointer returned stays good as m_sites grows, because the
// vector moves the shared pointers and not the sites. A failed site is destroyed on return.
COleControlSite* COleControlContainer::CreateControl(REFCLSID clsid, LPCWSTR windowName,
                                                     DWORD style, const RECT& rect, UINT id,
                                                     DWORD exStyle) {
  auto site = std::make_shared<COleControlSite>(this);
  if (FAILED(site->CreateControl(clsid, windowName, style, rect, id, exStyle))) return nullptr;
  m_sites.push_back(std::move(site));
  return m_sites.back().get();
}

// With duplicate ids the site made first is found.
COleControlSite* COleControlContainer::FindItem(UINT id) const {
  for (const auto& site : m_sites)
    if (site->m_nID == id) return site.get();
  return nullptr;
}

COleControlSite* COleControlContainer::SiteOfWindow(HWND hwnd) const {
  if (!hwnd) return nullptr;
  for (const auto& site : m_sites)
    if (site->m_hWnd == hwnd) return site.get();
  return nullptr;
}

// Splits the template into ordinary items and control items. info is written only on success, so a
// template that does not parse or a bad class id leaves it untouched. newTemplate is filled only
// when control items were taken out.
BOOL COccManager::PreCreateDialog(COccDialogInfo* info, const void* dialogTemplate, size_t size) {
  if (!info || !dialogTemplate) return FALSE;
  BwDialogTemplate t;
  if (!BwParseDialogTemplate(dialogTemplate, size, &t)) return FALSE;
  COccDialogInfo made;
  std::vector<BwDialogItem> kept;
  for (BwDialogItem& item : t.items) {
    if (!IsClassIdItem(item)) {
      kept.push_back(std::move(item));
      continue;
    }
    COccDialogItem taken;
    if (FAILED(::CLSIDFromString(item.windowClass.text.c_str(), &taken.clsid))) return FALSE;
    taken.id = item.id;
    // Remembers the place in the order. For the items button, control X, control Y, edit, both X
    // and Y get 1, as one ordinary item comes before them.
    taken.keptBefore = kept.size();
    taken.style = item.style;
    taken.exStyle = item.exStyle;
    taken.x = item.x;
    taken.y = item.y;
    taken.cx = item.cx;
    taken.cy = item.cy;
    if (!item.title.isOrdinal) taken.text = item.title.text;
    made.items.push_back(std::move(taken));
  }
  if (!made.items.empty()) {
    t.items = std::move(kept);
    made.newTemplate = BwWriteDialogTemplate(t);
  }
  *info = std::move(made);
  return TRUE;
}

// Frees only the rewritten template; the items stay for CreateDlgControls.
void COccManager::PostCreateDialog(COccDialogInfo* info) {
  if (!info) return;
  info->newTemplate.clear();
  info->newTemplate.shrink_to_fit();
}

// Makes the controls in template order. If one fails the call stops with FALSE, and the sites
// already made stay in the container.
BOOL COccManager::CreateDlgControls(CWnd* dialog, std::span<const BYTE> data,
                                    COccDialogInfo* info) {
  if (!dialog || !dialog->GetSafeHwnd() || !info) return FALSE;
  std::vector<DlgInitRecord> records;
  if (!data.empty() && !ParseDlgInitRecords(data, &records)) return FALSE;
  if (info->items.empty()) return TRUE;
  if (!dialog->InitControlContainer()) return FALSE;
  COleControlContainer* container = dialog->GetControlContainer();
  // The windows the window layer made from the template, in its order.
  std::vector<HWND> made;
  // Collected before any site window is made, so that the indexes match keptBefore.
  for (HWND child = ::GetWindow(dialog->GetSafeHwnd(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    made.push_back(child);
  HWND previous = nullptr;  // the outside control's window made last
  size_t previousKept = 0;
  for (const COccDialogItem& item : info->items) {
    // Template coordinates are dialog units; MapDialogRect turns them into pixels.
    RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
    ::MapDialogRect(dialog->GetSafeHwnd(), &rect);
    COleControlSite* site = container->CreateControl(
        item.clsid, item.text.c_str(), item.style, rect, static_cast<UINT>(item.id), item.exStyle);
    if (!site) return FALSE;
    // Right after the item before it: an outside control made just before
    // with the same items ahead of it, else the window of the last of
    // those items, else first.
    HWND after = HWND_TOP;
    // With button, X, Y, edit: X has keptBefore 1 and goes after made[0], the button; Y has 1 as
    // well and goes after X. The min keeps the index inside made when there are fewer windows than
    // kept items.
    if (previous && previousKept == item.keptBefore)
      after = previous;
    else if (item.keptBefore > 0 && !made.empty())
      after = made[std::min(item.keptBefore, made.size()) - 1];
    ::SetWindowPos(site->GetWindow(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = site->GetWindow();
    previousKept = item.keptBefore;
  }
  return TRUE;
}

// Null selects the library's manager here, whereas AfxSetOccManager stores null as given.
void AfxEnableControlContainer(COccManager* manager) {
  AfxGetModuleState()->m_pOccManager = manager ? manager : &LibraryManager();
}

COccManager* AfxGetLibraryOccManager() { return &LibraryManager(); }

COccManager* AfxGetOccManager() { return AfxGetModuleState()->m_pOccManager; }

COccManager* AfxSetOccManager(COccManager* manager) {
  COccManager* previous = AfxGetModuleState()->m_pOccManager;
  AfxGetModuleState()->m_pOccManager = manager;
  return previous;
}
