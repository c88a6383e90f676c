// The maker's two interfaces between a document window's container and the
// controls in it:
// - IBwCustomAmbient, answered by the container's site: the custom ambient
//   properties, read as an automation property get of the property's number
//   (the first method takes Invoke's arguments). Numbers the container does
//   not answer leave the result untouched and answer DISP_E_MEMBERNOTFOUND.
// - IBwContainerNotify, answered by the control: the container tells it of
//   changes around it (system colours, metrics) by a notification kind.
// - IBwInPlaceSiteRect, answered by the container's in-place site: the
//   rectangle the control takes in the container's window (client pixels),
//   read and given back, so that an embedded control can resize itself.
#pragma once

#include "com/Dispatch.h"
#include "win/Geometry.h"

inline constexpr IID IID_IBwCustomAmbient = com::MakeGuid("7E002B91-517D-11D0-803F-0020AFF60A06");
inline constexpr IID IID_IBwContainerNotify = com::MakeGuid("7E002B92-517D-11D0-803F-0020AFF60A06");
inline constexpr IID IID_IBwInPlaceSiteRect = com::MakeGuid("5801381C-E7A2-11D0-A721-00C04FB608FB");

// Custom ambient properties the controls read.
inline constexpr DISPID kBwAmbientApplicationObject = 1;
inline constexpr DISPID kBwAmbientHostObject = 2;
inline constexpr DISPID kBwAmbientHostedByApplication = 8;
inline constexpr DISPID kBwAmbientEmbedded = 10;
inline constexpr DISPID kBwAmbientInplaceServer = 19;
inline constexpr DISPID kBwAmbientFlag23 = 23;
inline constexpr DISPID kBwAmbientFullEditing = 26;

struct IBwCustomAmbient : IUnknown {
  virtual HRESULT GetCustomAmbient(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;
  // A query of the site; S_OK (1 in the control's terms) when it answers.
  virtual HRESULT QuerySite(LONG kind, LONG argument, LONG* answer) = 0;
  virtual HRESULT NotifySite(LONG kind) = 0;

 protected:
  ~IBwCustomAmbient() = default;
};

struct IBwContainerNotify : IUnknown {
  // S_OK after the control took the notification.
  virtual HRESULT OnContainerNotify(LONG kind) = 0;
  // Answers S_FALSE: the control keeps no such state.
  virtual HRESULT QueryContainerState(LONG kind, LONG argument, LONG* answer) = 0;
  // Answers S_OK and changes nothing.
  virtual HRESULT UpdateContainerState(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g,
                                       LONG h) = 0;

 protected:
  ~IBwContainerNotify() = default;
};

struct IBwInPlaceSiteRect : IUnknown {
  // The control's rectangle in the container's window.
  virtual HRESULT GetControlRect(RECT* rect) = 0;
  // The container moves and sizes the control to rect.
  virtual HRESULT SetControlRect(const RECT* rect) = 0;

 protected:
  ~IBwInPlaceSiteRect() = default;
};
