// The OLE interfaces between a container and the controls it hosts: the
// object (IOleObject), its site in the container (IOleClientSite), in-place
// activation (IOleWindow, IOleInPlaceSite, IOleInPlaceObject), ambient
// changes and event freezing (IOleControl), the container's extended control
// around a control (IOleControlSite) and the class information a
// container reads event names from (IProvideClassInfo).
//
// Each interface declares the methods this system calls, with their
// standard identifiers; in-place windows are placed by two rectangles in
// the container window's client coordinates (position and clip).
#pragma once

#include "com/AdviseSink.h"
#include "com/DataObject.h"
#include "com/Dispatch.h"
#include "com/OleRegistry.h"
#include "com/TypeLib.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

inline constexpr IID IID_IOleObject = com::MakeGuid("00000112-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleInPlaceObject = com::MakeGuid("00000113-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleWindow = com::MakeGuid("00000114-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleClientSite = com::MakeGuid("00000118-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleInPlaceSite = com::MakeGuid("00000119-0000-0000-C000-000000000046");
inline constexpr IID IID_IOleControl = com::MakeGuid("B196B288-BAB4-101A-B69C-00AA00341D07");
inline constexpr IID IID_IOleControlSite = com::MakeGuid("B196B289-BAB4-101A-B69C-00AA00341D07");
inline constexpr IID IID_IProvideClassInfo = com::MakeGuid("B196B283-BAB4-101A-B69C-00AA00341D07");

// IOleObject::DoVerb's standard verbs.
inline constexpr LONG OLEIVERB_PRIMARY = 0;
inline constexpr LONG OLEIVERB_SHOW = -1;
inline constexpr LONG OLEIVERB_OPEN = -2;
inline constexpr LONG OLEIVERB_HIDE = -3;
inline constexpr LONG OLEIVERB_UIACTIVATE = -4;
inline constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;

// IOleObject::Close's save options.
inline constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
inline constexpr DWORD OLECLOSE_NOSAVE = 1;

// DoVerb with a verb the object does not know.
inline constexpr HRESULT OLEOBJ_S_INVALIDVERB = 0x00040180;

// A control's miscellaneous status bits.
inline constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
inline constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
inline constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
inline constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

using OLE_COLOR = DWORD;

struct IMoniker;

// IOleClientSite::GetMoniker: how a moniker is asked for, and which one.
inline constexpr DWORD OLEGETMONIKER_ONLYIFTHERE = 1;
inline constexpr DWORD OLEGETMONIKER_FORCEASSIGN = 2;
inline constexpr DWORD OLEWHICHMK_CONTAINER = 1;
inline constexpr DWORD OLEWHICHMK_OBJREL = 2;
inline constexpr DWORD OLEWHICHMK_OBJFULL = 3;

struct IOleClientSite : IUnknown {
  virtual HRESULT SaveObject() = 0;
  // The moniker that names the object (which: OLEWHICHMK_...), with a
  // reference for the caller. A site that does not name its objects keeps
  // this answer: E_NOTIMPL and no moniker.
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;

 protected:
  ~IOleClientSite() = default;
};

struct IOleObject : IUnknown {
  // The object keeps a reference on the site until it is given another
  // (or null) or is closed.
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual HRESULT SetHostNames(LPCOLESTR containerApp, LPCOLESTR containerObject) = 0;
  // The container tells the object the moniker (which: OLEWHICHMK_...)
  // that names it now, so that the object can register itself as running
  // under its full moniker; an object that is never bound through a
  // moniker keeps this answer.
  virtual HRESULT SetMoniker(DWORD which, IMoniker* moniker) { return E_NOTIMPL; }
  // Deactivates the object and releases its site.
  virtual HRESULT Close(DWORD saveOption) = 0;
  virtual HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent,
                         LPCRECT posRect) = 0;
  virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
  // Extents in HIMETRIC.
  virtual HRESULT SetExtent(DWORD aspect, SIZE* size) = 0;
  virtual HRESULT GetExtent(DWORD aspect, SIZE* size) = 0;
  virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
  // The container's sink for the object's notifications (saved, closed,
  // changed); an object that sends none keeps these answers.
  virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) {
    if (connection) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
  }
  virtual HRESULT Unadvise(DWORD connection) { return OLE_E_NOCONNECTION; }
  // Brings the object's presentation up to date with its source; an object
  // without a source to follow is always up to date.
  virtual HRESULT Update() { return S_OK; }
  // The class's user-type name (USERCLASSTYPE_...) in task memory, and its
  // verbs. An object that keeps neither leaves both to the registry of its
  // class: these answers.
  virtual HRESULT GetUserType(DWORD form, LPOLESTR* userType) {
    if (userType) *userType = nullptr;
    return OLE_S_USEREG;
  }
  virtual HRESULT EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs) *verbs = nullptr;
    return OLE_S_USEREG;
  }

 protected:
  ~IOleObject() = default;
};

struct IOleWindow : IUnknown {
  virtual HRESULT GetWindow(HWND* hwnd) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;

 protected:
  ~IOleWindow() = default;
};

struct IOleInPlaceSite : IOleWindow {
  // S_OK lets the object activate in place; S_FALSE refuses.
  virtual HRESULT CanInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnUIActivate() = 0;
  // The object's position and clip rectangles in the site window.
  virtual HRESULT GetWindowContext(RECT* posRect, RECT* clipRect) = 0;
  virtual HRESULT OnUIDeactivate(BOOL undoable) = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  virtual HRESULT OnPosRectChange(LPCRECT posRect) = 0;

 protected:
  ~IOleInPlaceSite() = default;
};

struct IOleInPlaceObject : IOleWindow {
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT UIDeactivate() = 0;
  virtual HRESULT SetObjectRects(LPCRECT posRect, LPCRECT clipRect) = 0;

 protected:
  ~IOleInPlaceObject() = default;
};

struct IOleControl : IUnknown {
  virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
  // Nested: events stay frozen until every freeze is thawed.
  virtual HRESULT FreezeEvents(BOOL freeze) = 0;

 protected:
  ~IOleControl() = default;
};

// The control's side of its site: the container's extended control (the
// automation object that wraps the control with the container's own
// properties), with a reference for the caller.
struct IOleControlSite : IUnknown {
  virtual HRESULT GetExtendedControl(IDispatch** extended) = 0;

 protected:
  ~IOleControlSite() = default;
};

struct IProvideClassInfo : IUnknown {
  // The type information of the object's class (its coclass).
  virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

 protected:
  ~IProvideClassInfo() = default;
};

// The colour an OLE colour stands for: 0x80000000 | n is the system colour
// n (GetSysColor), 0x00bbggrr the colour itself, 0x01000000 | i and
// 0x02bbggrr are taken as their low three bytes (no palette is used);
// E_INVALIDARG for another high byte or a system colour beyond the table.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE palette, COLORREF* out);
