// The picture control "BW.PictureCtrl.1" as its container meets it: its
// private interface, a dual interface whose methods the container calls by
// their place in the method table (counting from 0 with IUnknown's three):
// 16 gives the picture's width and 18 its height (HIMETRIC), and 25 with 1
// readies the control for a copy or a save. The other places belong to the
// control; a stand-in answers them with E_NOTIMPL.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"

inline constexpr IID IID_IBwPictureControl = com::MakeGuid("C1D69036-0852-11CF-96E0-0020AFD806F4");

struct IBwPictureControl : IDispatch {
  virtual HRESULT Method7() { return E_NOTIMPL; }
  virtual HRESULT Method8() { return E_NOTIMPL; }
  virtual HRESULT Method9() { return E_NOTIMPL; }
  virtual HRESULT Method10() { return E_NOTIMPL; }
  virtual HRESULT Method11() { return E_NOTIMPL; }
  virtual HRESULT Method12() { return E_NOTIMPL; }
  virtual HRESULT Method13() { return E_NOTIMPL; }
  virtual HRESULT Method14() { return E_NOTIMPL; }
  virtual HRESULT Method15() { return E_NOTIMPL; }
  // Place 16.
  virtual HRESULT GetImageWidth(LONG* width) = 0;
  virtual HRESULT Method17() { return E_NOTIMPL; }
  // Place 18.
  virtual HRESULT GetImageHeight(LONG* height) = 0;
  virtual HRESULT Method19() { return E_NOTIMPL; }
  virtual HRESULT Method20() { return E_NOTIMPL; }
  virtual HRESULT Method21() { return E_NOTIMPL; }
  virtual HRESULT Method22() { return E_NOTIMPL; }
  virtual HRESULT Method23() { return E_NOTIMPL; }
  virtual HRESULT Method24() { return E_NOTIMPL; }
  // Place 25.
  virtual HRESULT PrepareCopy(LONG flag) = 0;

 protected:
  ~IBwPictureControl() = default;
};
