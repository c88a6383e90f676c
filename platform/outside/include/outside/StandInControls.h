// Stand-ins of the controls users insert into documents as frames: the
// picture control "BW.PictureCtrl.1", the chart "BW.Chart.1", the movie
// control "BW.MovieCtrl.1" and the marquee "BW.ImitateMarqueeCtrl.1".
//
// Each is an embeddable object (IOleObject with advise sinks, an extent,
// verbs it notes, the container's host names; IPersistStorage keeping its
// extent and a text of its own in the stream "Contents"), stays active in
// place while visible (OLEMISC_INSIDEOUT), gives its class information
// with one event interface (event 1 "Click", and the stock error event
// -608 "Error") and fires its events to the sinks connected there. The
// picture control answers its private interface (IBwPictureControl); the
// movie control answers the properties "ImageWidthHIMETRIC" and
// "ImageHeightHIMETRIC" through IDispatch; every control keeps any other
// property a container puts by name and gives it back. Tests reach each object through
// IStandInControl.
#pragma once

#include <string>

#include "com/Dispatch.h"

inline constexpr CLSID CLSID_StandInPictureCtrl =
    com::MakeGuid("6C2F5D30-8B4E-4F22-A062-3E1B7C8D9F01");
inline constexpr CLSID CLSID_StandInChart = com::MakeGuid("6C2F5D31-8B4E-4F22-A062-3E1B7C8D9F01");
inline constexpr CLSID CLSID_StandInMovieCtrl =
    com::MakeGuid("6C2F5D32-8B4E-4F22-A062-3E1B7C8D9F01");
inline constexpr CLSID CLSID_StandInMarqueeCtrl =
    com::MakeGuid("6C2F5D33-8B4E-4F22-A062-3E1B7C8D9F01");
// The controls' event interface.
inline constexpr IID IID_StandInControlEvents =
    com::MakeGuid("6C2F5D3E-8B4E-4F22-A062-3E1B7C8D9F01");
inline constexpr IID IID_IStandInControl = com::MakeGuid("6C2F5D3F-8B4E-4F22-A062-3E1B7C8D9F01");

inline constexpr DISPID kStandInClickEvent = 1;
inline constexpr DISPID kStandInErrorEvent = -608;
// The size the picture and movie controls report for their picture, and
// every control's first extent (HIMETRIC).
inline constexpr LONG kStandInPictureWidth = 8000;
inline constexpr LONG kStandInPictureHeight = 4000;
inline constexpr LONG kStandInControlExtent = 5000;
// LastVerb's answer before the container gave any verb.
inline constexpr LONG kStandInNoVerb = -32768;

struct IStandInControl : IUnknown {
  // Fires the event to the connected sinks with the arguments (in the
  // order of DISPPARAMS, last argument first).
  virtual HRESULT Fire(DISPID id, VARIANT* args, UINT count) = 0;
  // How many sinks are connected to the event interface.
  virtual ULONG EventSinkCount() = 0;
  // The host names and the last verb the container gave (kStandInNoVerb
  // while it gave none); the number of times the picture control was
  // readied for a save (place 25 with 1).
  virtual std::u16string HostApplication() = 0;
  virtual std::u16string HostObject() = 0;
  virtual LONG LastVerb() = 0;
  virtual ULONG PreparedCount() = 0;
  // PreparedCount as it was when the control last saved itself (0 before
  // any save).
  virtual ULONG PreparedCountAtSave() = 0;
  // How many times the container asked the control to bring its
  // presentation up to date (IOleObject::Update).
  virtual ULONG UpdateCount() = 0;
  // A property the container stored by name (any name a control is given
  // through IDispatch is kept): a copy of its value, DISP_E_MEMBERNOTFOUND
  // when it was never stored.
  virtual HRESULT GetProperty(LPCOLESTR name, VARIANT* value) = 0;

 protected:
  ~IStandInControl() = default;
};

// Registers the four controls in this process under their ProgIDs for the
// object's lifetime.
class StandInControls {
 public:
  StandInControls();
  ~StandInControls();
  StandInControls(const StandInControls&) = delete;
  StandInControls& operator=(const StandInControls&) = delete;

 private:
  DWORD cookies_[4] = {};
};
