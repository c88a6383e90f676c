// Drawing an object's picture into a device context its container gives
// (IViewObject), and the one view sink such an object keeps for its
// container (ViewAdviseSlot).
//
// A container that hosts an object without a window of its own asks the
// object to draw itself into the container's device context at a
// rectangle in that context's logical units; the object tells the sink
// its container advised when its picture changed, so that the container
// draws it again.
#pragma once

#include "com/AdviseSink.h"
#include "win/Gdi.h"

inline constexpr IID IID_IViewObject = com::MakeGuid("0000010D-0000-0000-C000-000000000046");

// How a view sink is advised: told once and then dropped, told at once
// when it is advised.
inline constexpr DWORD ADVF_ONLYONCE = 2;
inline constexpr DWORD ADVF_PRIMEFIRST = 4;

inline constexpr HRESULT VIEW_E_DRAW = MakeHResult(0x80040140u);

struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPCRECTL = const RECTL*;

struct LOGPALETTE;

struct IViewObject : IUnknown {
  // Draws the aspect (DVASPECT_...) into drawDc at bounds. The target
  // device, the metafile bounds and the continue callback are for a
  // printer or a metafile; a screen container passes null for them.
  virtual HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* target,
                       HDC targetDc, HDC drawDc, LPCRECTL bounds, LPCRECTL metafileBounds,
                       BOOL (*keepDrawing)(ULONG_PTR), ULONG_PTR keepDrawingArgument) = 0;
  // The palette the object draws with; an object without one of its own
  // keeps this answer (S_FALSE, no palette).
  virtual HRESULT GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* target,
                              HDC targetDc, LOGPALETTE** colours) {
    if (colours) *colours = nullptr;
    return S_FALSE;
  }
  // Keeping a drawn picture while the object changes; an object that
  // always draws what it holds keeps these answers.
  virtual HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) {
    if (freeze) *freeze = 0;
    return E_NOTIMPL;
  }
  virtual HRESULT Unfreeze(DWORD freeze) { return E_NOTIMPL; }
  // The sink told when the picture of one of the aspects changes
  // (ADVF_... flags); null drops the sink the object kept.
  virtual HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) = 0;
  // The sink with its aspects and flags, the sink with a reference for the
  // caller; any of the three may be null.
  virtual HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) = 0;

 protected:
  ~IViewObject() = default;
};

namespace com {

// The one sink a view object keeps, with a reference on it until it is
// replaced, dropped or the slot goes.
class ViewAdviseSlot {
 public:
  ViewAdviseSlot() = default;
  ~ViewAdviseSlot();
  ViewAdviseSlot(const ViewAdviseSlot&) = delete;
  ViewAdviseSlot& operator=(const ViewAdviseSlot&) = delete;

  // IViewObject::SetAdvise: replaces the sink; with ADVF_PRIMEFIRST the
  // new sink is told at once of its first aspect (and with
  // ADVF_ONLYONCE then dropped).
  HRESULT Set(DWORD aspects, DWORD flags, IAdviseSink* sink);
  // IViewObject::GetAdvise.
  HRESULT Get(DWORD* aspects, DWORD* flags, IAdviseSink** sink) const;
  // Tells the sink that the aspect's picture changed, when it was advised
  // for that aspect; a sink advised with ADVF_ONLYONCE is dropped before it
  // is told. The sink may set another sink while it is told.
  void SendOnViewChange(DWORD aspect);

 private:
  IAdviseSink* sink_ = nullptr;
  DWORD aspects_ = 0;
  DWORD flags_ = 0;
};

}  // namespace com
