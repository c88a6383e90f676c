// Window objects of the outside ActiveX controls that the core's dialogs
// hold: one creatable class per control, all on one base.
//
// Least form: the classes and their creation; the accessors of the
// controls' properties follow with the by-name layer.
#pragma once

#include <span>

#include "zidu/Wnd.h"

class CAxControlWrapper : public CWnd {
  DECLARE_DYNCREATE(CAxControlWrapper)
};

#define BW_DECLARE_AX_CONTROL_WRAPPER(name) \
  class name : public CAxControlWrapper {   \
    DECLARE_DYNCREATE(name)                 \
  };

BW_DECLARE_AX_CONTROL_WRAPPER(CBWARSMP)
BW_DECLARE_AX_CONTROL_WRAPPER(CBwChrAt)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWCLYOUT)
BW_DECLARE_AX_CONTROL_WRAPPER(CBwDravSample)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWparts)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWPGUIDE)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWPositionMark)
BW_DECLARE_AX_CONTROL_WRAPPER(CbwPrSty)
BW_DECLARE_AX_CONTROL_WRAPPER(CbwPrSVG)
BW_DECLARE_AX_CONTROL_WRAPPER(CbwPsvg)
BW_DECLARE_AX_CONTROL_WRAPPER(CBwSlideBmp)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWSlider1)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWTextEditor)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWSPACE)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWOBJFIG)
BW_DECLARE_AX_CONTROL_WRAPPER(CBWCLRSMP)

#undef BW_DECLARE_AX_CONTROL_WRAPPER

namespace core {

// The sixteen wrapper classes, for the dialogs that create them by class.
std::span<const CRuntimeClass* const> AxControlWrapperClasses();

}  // namespace core
