// The host's control container: a document window that hosts controls.
// For each control it creates the object through CoCreateInstance, hands it
// a site (client site, in-place site, the standard ambient properties
// through IDispatch, the custom ambient properties through IBwCustomAmbient)
// before activating it in place inside the container's window, and sinks
// the control's events: each event reaches the event handler by its name
// (from the control's class information), with its arguments as fired, so
// that the handler's answers in by-reference arguments go back to the
// control.
//
// Ambient values are the container's: the standard ones start as
// back colour 0xFFFFFF, fore colour 0, user mode true, UI dead false, grab
// handles false, hatching false; the custom ones start unanswered. Set
// values are answered to every control from then on; a property without a
// value answers DISP_E_MEMBERNOTFOUND.
//
// The container answers custom ambient property 1 with its application
// object, an automation object whose property "DisplayFullScreen" (a
// boolean, false at first) tells whether the host shows full screen.
//
// Destroying the container closes each control (its site is let go),
// disconnects its events, releases it and destroys the window.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "bwoleutl/ContainerInterfaces.h"
#include "com/ConnectionPoint.h"
#include "com/OleControl.h"

namespace host {

class ControlSite;

using EventHandler =
    std::function<void(ControlSite& site, std::u16string_view name, DISPPARAMS& params)>;

class ControlContainer {
 public:
  ControlContainer(int width, int height);
  ~ControlContainer();
  ControlContainer(const ControlContainer&) = delete;
  ControlContainer& operator=(const ControlContainer&) = delete;

  HWND Window() const { return window_; }

  // Creates the control of class clsid at rect (client coordinates of the
  // container's window) and activates it in place; null with *hr set when
  // any step fails.
  ControlSite* CreateControl(REFCLSID clsid, const RECT& rect, HRESULT* hr = nullptr);
  // Closes and releases one control.
  void RemoveControl(ControlSite* site);
  size_t ControlCount() const { return sites_.size(); }
  // The index-th control's site (0 first), or null.
  ControlSite* Site(size_t index) const { return index < sites_.size() ? sites_[index] : nullptr; }

  void SetAmbient(DISPID id, const VARIANT& value);
  void SetCustomAmbient(DISPID id, const VARIANT& value);
  void SetEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }
  void SetFullScreen(bool on);
  // Tells every control that answers IBwContainerNotify.
  void NotifyControls(LONG kind);

 private:
  friend class ControlSite;
  static HRESULT Answer(const std::map<DISPID, VARIANT>& values, DISPID id, VARIANT* result);

  HWND window_ = nullptr;
  IDispatch* application_ = nullptr;
  // Each value owned (VariantClear when replaced or at the end).
  std::map<DISPID, VARIANT> ambients_;
  std::map<DISPID, VARIANT> customAmbients_;
  std::vector<ControlSite*> sites_;  // each with the container's reference
  EventHandler eventHandler_;
};

// One control's place in the container. Reference counted; the container
// holds one reference while the control is in it.
class ControlSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleControlSite,
                          public IDispatch,
                          public IBwCustomAmbient,
                          public IBwInPlaceSiteRect {
 public:
  ControlSite(ControlContainer& container, const RECT& rect);

  // The control; null once it is closed.
  IOleObject* Object() const { return object_; }
  bool InPlaceActive() const { return inPlaceActive_; }
  bool UIActive() const { return uiActive_; }

  // IUnknown, for every interface of the site.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;

  // Names the control by moniker (held; null: no name) and tells the
  // control its full moniker, so that links can name it while it runs.
  void SetObjectMoniker(IMoniker* moniker);

  // IOleClientSite.
  HRESULT SaveObject() override { return S_OK; }
  // The full moniker given (OLEWHICHMK_OBJFULL) with a reference;
  // E_NOTIMPL for other kinds and while the control has no name.
  HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }

  // IOleInPlaceSite.
  HRESULT GetWindow(HWND* hwnd) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override;
  HRESULT OnUIActivate() override;
  HRESULT GetWindowContext(RECT* posRect, RECT* clipRect) override;
  HRESULT OnUIDeactivate(BOOL) override;
  HRESULT OnInPlaceDeactivate() override;
  HRESULT OnPosRectChange(LPCRECT posRect) override;

  // IOleControlSite: the extended control, made on first request and kept
  // while the site lives; its read-only properties "Left", "Top", "Width"
  // and "Height" give the control's place in the container window.
  HRESULT GetExtendedControl(IDispatch** extended) override;

  // IDispatch: the standard ambient properties (property gets only).
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override;

  // IBwCustomAmbient.
  HRESULT GetCustomAmbient(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;
  HRESULT QuerySite(LONG kind, LONG argument, LONG* answer) override;
  HRESULT NotifySite(LONG) override { return S_OK; }

  // IBwInPlaceSiteRect: the control's rectangle in the container window,
  // the one activation places it at; a rectangle given back is kept as a
  // moved position is (OnPosRectChange).
  HRESULT GetControlRect(RECT* rect) override;
  HRESULT SetControlRect(const RECT* rect) override { return OnPosRectChange(rect); }

 private:
  friend class ControlContainer;
  ~ControlSite();

  // Receives the control's events: the event interface's sink.
  class EventSink final : public IDispatch {
   public:
    explicit EventSink(ControlSite& site) : site_(site) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return site_.AddRef(); }
    ULONG Release() override { return site_.Release(); }
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;

   private:
    ControlSite& site_;
  };

  HRESULT Create(REFCLSID clsid);
  // Finds the control's event interface from its class information and
  // advises the sink there; a control without events is no error.
  void ConnectEvents();
  void Close();

  ControlContainer* container_;
  RECT rect_;
  ULONG refs_ = 1;
  IOleObject* object_ = nullptr;
  EventSink sink_{*this};
  ITypeInfo* eventInfo_ = nullptr;
  IID eventIid_{};
  DWORD eventCookie_ = 0;  // 0 while the sink is not advised
  bool inPlaceActive_ = false;
  bool uiActive_ = false;
  IDispatch* extended_ = nullptr;
  IMoniker* moniker_ = nullptr;  // held
};

}  // namespace host
