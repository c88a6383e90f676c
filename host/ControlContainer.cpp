/*
 * Hosts OLE controls in a plain window and plays the container's side of the in-place protocol.
 * ControlContainer owns the window, two tables of ambient values and one reference to each listed
 * ControlSite; a site owns its control and answers it from those tables and that window. Creation
 * runs in the order instance, client site, event sink, activation, and Close undoes it. A control
 * may keep its site after that, so a null container_ marks a closed site. Events arrive at the
 * sink, which turns their ids into names for the container's handler.
 */
#include "ControlContainer.h"

#include <algorithm>

#include "bwoleutl/OleUtlSinks.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/DispatchMap.h"
#include "com/Moniker.h"
#include "win/Windows.h"

namespace host {

namespace {

constexpr const char16_t* kContainerClass = u"BwControlContainer";
constexpr OLE_COLOR kDefaultBackColor = 0xFFFFFF;
constexpr OLE_COLOR kDefaultForeColor = 0x000000;

void RegisterContainerClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = kContainerClass;
  RegisterClassExW(&wc);  // a second registration fails harmlessly
}

VARIANT MakeBool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT MakeLong(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// Replaces what id held with a copy the table owns: VariantCopy duplicates a string and takes a
// reference on an object, so the caller still clears its own. A new id starts as a zeroed slot,
// which is VT_EMPTY and can be cleared.
void Store(std::map<DISPID, VARIANT>& values, DISPID id, const VARIANT& value) {
  VARIANT& slot = values[id];
  VariantClear(&slot);
  VariantInit(&slot);
  VariantCopy(&slot, &value);
}

}  // namespace

// The host's application object as the controls see it (outside the
// anonymous namespace: dispatch-map thunks name its members).
class HostApplication final : public com::DispatchObject {
 public:
  bool DisplayFullScreen() const { return fullScreen_; }
  void SetDisplayFullScreen(bool on) { fullScreen_ = on; }

 protected:
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  bool fullScreen_ = false;
};

constexpr com::DispatchEntry kHostApplicationEntries[] = {
    com::DispatchObject::Property<&HostApplication::DisplayFullScreen,
                                  &HostApplication::SetDisplayFullScreen>(u"DisplayFullScreen", 1),
};
constexpr com::DispatchMap kHostApplicationMap{nullptr, kHostApplicationEntries};

const com::DispatchMap& HostApplication::GetDispatchMap() const { return kHostApplicationMap; }

// The container's extended control around one control: its place in the
// container window.
class HostExtendedControl final : public com::DispatchObject {
 public:
  explicit HostExtendedControl(const RECT& rect) : rect_(rect) {}
  LONG Left() const { return rect_.left; }
  LONG Top() const { return rect_.top; }
  // A rect of {10, 20, 110, 70} gives Left 10, Top 20, Width 100 and Height 50.
  LONG Width() const { return rect_.right - rect_.left; }
  LONG Height() const { return rect_.bottom - rect_.top; }

 protected:
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  RECT rect_;
};

constexpr com::DispatchEntry kHostExtendedControlEntries[] = {
    com::DispatchObject::Property<&HostExtendedControl::Left, nullptr>(u"Left", 1),
    com::DispatchObject::Property<&HostExtendedControl::Top, nullptr>(u"Top", 2),
    com::DispatchObject::Property<&HostExtendedControl::Width, nullptr>(u"Width", 3),
    com::DispatchObject::Property<&HostExtendedControl::Height, nullptr>(u"Height", 4),
};
constexpr com::DispatchMap kHostExtendedControlMap{nullptr, kHostExtendedControlEntries};

const com::DispatchMap& HostExtendedControl::GetDispatchMap() const {
  return kHostExtendedControlMap;
}

ControlContainer::ControlContainer(int width, int height) {
  RegisterContainerClass();
  window_ = CreateWindowExW(0, kContainerClass, u"document",
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                            nullptr, nullptr, nullptr, nullptr);
  Store(ambients_, DISPID_AMBIENT_BACKCOLOR, MakeLong(static_cast<LONG>(kDefaultBackColor)));
  Store(ambients_, DISPID_AMBIENT_FORECOLOR, MakeLong(static_cast<LONG>(kDefaultForeColor)));
  Store(ambients_, DISPID_AMBIENT_USERMODE, MakeBool(true));
  Store(ambients_, DISPID_AMBIENT_UIDEAD, MakeBool(false));
  Store(ambients_, DISPID_AMBIENT_SHOWGRABHANDLES, MakeBool(false));
  Store(ambients_, DISPID_AMBIENT_SHOWHATCHING, MakeBool(false));
  application_ = new HostApplication;
  VARIANT app;
  VariantInit(&app);
  // app only borrows the pointer and is not cleared. Store takes a second reference for the table,
  // while application_ keeps the one from creation, which the destructor gives back.
  app.vt = VT_DISPATCH;
  app.pdispVal = application_;
  Store(customAmbients_, kBwAmbientApplicationObject, app);
}

// Changes the object the controls may already hold, so they see the new value at their next read;
// nothing is sent to them.
void ControlContainer::SetFullScreen(bool on) {
  static_cast<HostApplication*>(application_)->SetDisplayFullScreen(on);
}

// Sites go first, because a closing control can still ask for ambients or the window.
// RemoveControl shortens sites_ by one each time, which ends the loop.
ControlContainer::~ControlContainer() {
  while (!sites_.empty()) RemoveControl(sites_.back());
  for (auto* values : {&ambients_, &customAmbients_}) {
    for (auto& [id, value] : *values) VariantClear(&value);
  }
  application_->Release();
  if (window_) DestroyWindow(window_);
}

// Answers a site that the container owns, so the caller must not release it, or null on failure.
ControlSite* ControlContainer::CreateControl(REFCLSID clsid, const RECT& rect, HRESULT* hr) {
  auto* site = new ControlSite(*this, rect);
  HRESULT result = site->Create(clsid);
  if (hr) *hr = result;
  if (FAILED(result)) {
    // Create may have failed after the object was made or connected, so Close runs here too; it
    // skips whatever was not set up.
    site->Close();
    site->Release();
    return nullptr;
  }
  sites_.push_back(site);
  return site;
}

void ControlContainer::RemoveControl(ControlSite* site) {
  auto it = std::find(sites_.begin(), sites_.end(), site);
  // A pointer not in the list is only compared, never followed, so removing a site twice does
  // nothing the second time.
  if (it == sites_.end()) return;
  // Unlisted before Close, so calls made while the control shuts down no longer find it.
  sites_.erase(it);
  site->Close();
  site->Release();
}

void ControlContainer::SetAmbient(DISPID id, const VARIANT& value) { Store(ambients_, id, value); }

void ControlContainer::SetCustomAmbient(DISPID id, const VARIANT& value) {
  Store(customAmbients_, id, value);
}

void ControlContainer::NotifyControls(LONG kind) {
  for (ControlSite* site : sites_) {
    IBwContainerNotify* notify = nullptr;
    if (site->Object() && SUCCEEDED(site->Object()->QueryInterface(
                              IID_IBwContainerNotify, reinterpret_cast<void**>(&notify)))) {
      notify->OnContainerNotify(kind);
      notify->Release();
    }
  }
}

// Serves both ambient tables. A null result makes the call a test of whether the id exists.
// Otherwise result counts as uninitialised: its old content is not freed, and the caller clears
// the copy.
HRESULT ControlContainer::Answer(const std::map<DISPID, VARIANT>& values, DISPID id,
                                 VARIANT* result) {
  auto it = values.find(id);
  if (it == values.end()) return DISP_E_MEMBERNOTFOUND;
  if (!result) return S_OK;
  VariantInit(result);
  return VariantCopy(result, &it->second);
}

ControlSite::ControlSite(ControlContainer& container, const RECT& rect)
    : container_(&container), rect_(rect) {}

ControlSite::~ControlSite() {
  if (extended_) extended_->Release();
  if (moniker_) moniker_->Release();
}

void ControlSite::SetObjectMoniker(IMoniker* moniker) {
  // Taking the new reference before dropping the old one keeps the moniker alive when the same one
  // is set again.
  if (moniker) moniker->AddRef();
  if (moniker_) moniker_->Release();
  moniker_ = moniker;
  if (object_ && moniker_) object_->SetMoniker(OLEWHICHMK_OBJFULL, moniker_);
}

// Only the full object moniker is known; another kind, or none set, answers E_NOTIMPL.
HRESULT ControlSite::GetMoniker(DWORD, DWORD which, IMoniker** moniker) {
  if (!moniker) return E_POINTER;
  *moniker = which == OLEWHICHMK_OBJFULL ? moniker_ : nullptr;
  if (!*moniker) return E_NOTIMPL;
  (*moniker)->AddRef();
  return S_OK;
}

ULONG ControlSite::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT ControlSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // COM compares objects by their IUnknown pointer, so it has to be the same each time; the
  // IOleClientSite base serves for it.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleInPlaceSite || iid == IID_IOleWindow) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleControlSite) {
    *object = static_cast<IOleControlSite*>(this);
  } else if (iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
  } else if (iid == IID_IBwCustomAmbient) {
    *object = static_cast<IBwCustomAmbient*>(this);
  } else if (iid == IID_IBwInPlaceSiteRect) {
    *object = static_cast<IBwInPlaceSiteRect*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

HRESULT ControlSite::GetExtendedControl(IDispatch** extended) {
  if (!extended) return E_POINTER;
  // Made on first request and kept until the site is destroyed, so it can still be answered after
  // Close.
  if (!extended_) extended_ = new HostExtendedControl(rect_);
  extended_->AddRef();
  *extended = extended_;
  return S_OK;
}

HRESULT ControlSite::Create(REFCLSID clsid) {
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&object_));
  if (FAILED(hr)) return hr;
  // The site comes first: the control may read ambients while it starts.
  hr = object_->SetClientSite(this);
  if (FAILED(hr)) return hr;
  ConnectEvents();
  return object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, container_->window_, &rect_);
}

// Events are optional: a control that offers no event type information or refuses the sink still
// runs. eventInfo_ has to be stored before connecting, because the sink needs it to recognise the
// event interface it is asked for. An eventCookie_ of 0 means not connected.
void ControlSite::ConnectEvents() {
  if (FAILED(OleUtlGetEventTypeInfo(object_, &eventInfo_))) return;
  TYPEATTR* attr = nullptr;
  if (FAILED(eventInfo_->GetTypeAttr(&attr))) return;
  eventIid_ = attr->guid;
  eventInfo_->ReleaseTypeAttr(attr);
  if (FAILED(OleUtlConnectSink(object_, eventIid_, &sink_, &eventCookie_))) eventCookie_ = 0;
}

// The sink is disconnected first, while object_ is still there to take the call. Each step clears
// its member, so a second Close does nothing.
void ControlSite::Close() {
  if (eventCookie_) {
    OleUtlDisconnectSink(object_, eventIid_, eventCookie_);
    eventCookie_ = 0;
  }
  if (eventInfo_) {
    eventInfo_->Release();
    eventInfo_ = nullptr;
  }
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    IOleObject* object = object_;
    // Cleared before the reference is given back, so calls coming in during Release see a site
    // without a control.
    object_ = nullptr;
    object->Release();
  }
  container_ = nullptr;
}

HRESULT ControlSite::GetWindow(HWND* hwnd) {
  if (!hwnd) return E_POINTER;
  *hwnd = container_ ? container_->window_ : nullptr;
  return *hwnd ? S_OK : E_FAIL;
}

HRESULT ControlSite::OnInPlaceActivate() {
  inPlaceActive_ = true;
  return S_OK;
}

HRESULT ControlSite::OnUIActivate() {
  uiActive_ = true;
  return S_OK;
}

HRESULT ControlSite::GetWindowContext(RECT* posRect, RECT* clipRect) {
  if (!posRect || !clipRect) return E_POINTER;
  *posRect = rect_;
  if (container_) GetClientRect(container_->window_, clipRect);
  return S_OK;
}

HRESULT ControlSite::OnUIDeactivate(BOOL) {
  uiActive_ = false;
  return S_OK;
}

HRESULT ControlSite::OnInPlaceDeactivate() {
  inPlaceActive_ = false;
  return S_OK;
}

HRESULT ControlSite::OnPosRectChange(LPCRECT posRect) {
  if (!posRect) return E_POINTER;
  rect_ = *posRect;
  return S_OK;
}

HRESULT ControlSite::GetControlRect(RECT* rect) {
  if (!rect) return E_POINTER;
  *rect = rect_;
  return S_OK;
}

HRESULT ControlSite::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT ControlSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                            EXCEPINFO*, UINT*) {
  // flags is a bit set, so a get combined with a method call (2 | 1 = 3) passes, while a plain put
  // (4) is refused, as 4 & 2 is 0.
  if (!container_ || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  return ControlContainer::Answer(container_->ambients_, id, result);
}

// Works as Invoke does but on a table of its own, so a custom id may equal a standard one without
// clashing.
HRESULT ControlSite::GetCustomAmbient(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*,
                                      VARIANT* result, EXCEPINFO*, UINT*) {
  if (!container_ || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  return ControlContainer::Answer(container_->customAmbients_, id, result);
}

HRESULT ControlSite::QuerySite(LONG, LONG, LONG* answer) {
  if (answer) *answer = 0;
  return S_OK;
}

// The event interface differs from control to control, so its id is read from the type information
// and answered with the IDispatch pointer. Without eventInfo_, just IUnknown and IDispatch are
// known.
HRESULT ControlSite::EventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  bool eventInterface = false;
  if (site_.eventInfo_) {
    TYPEATTR* attr = nullptr;
    if (SUCCEEDED(site_.eventInfo_->GetTypeAttr(&attr))) {
      eventInterface = attr->guid == iid;
      site_.eventInfo_->ReleaseTypeAttr(attr);
    }
  }
  if (iid != IID_IUnknown && iid != IID_IDispatch && !eventInterface) return E_NOINTERFACE;
  *object = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

HRESULT ControlSite::EventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

// Finds the event's name by its id and passes it on with the raw arguments, which DISPPARAMS holds
// last first. The answer is S_OK in every case, so an event that is unnamed, arrives after Close
// or has no handler is dropped without an error to the control.
HRESULT ControlSite::EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                       EXCEPINFO*, UINT*) {
  if (!site_.container_ || !site_.eventInfo_ || !params) return S_OK;
  BSTR name = nullptr;
  UINT count = 0;
  if (FAILED(site_.eventInfo_->GetNames(id, &name, 1, &count)) || count == 0) return S_OK;
  std::u16string text(com::BstrView(name));
  SysFreeString(name);
  if (site_.container_->eventHandler_) site_.container_->eventHandler_(site_, text, *params);
  return S_OK;
}

}  // namespace host
