/*
 * Supplies the run-time class data of the control wrappers and a table of them, so that a dialog
 * can create a wrapper from its CRuntimeClass.
 */
#include "AxControlWrapper.h"

#include <new>

// The second name must be the direct base: CWnd for the common wrapper, the common wrapper for the
// others. IsKindOf follows this chain.
IMPLEMENT_DYNCREATE(CAxControlWrapper, CWnd)
IMPLEMENT_DYNCREATE(CBWARSMP, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBwChrAt, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWCLYOUT, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBwDravSample, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWparts, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWPGUIDE, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWPositionMark, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CbwPrSty, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CbwPrSVG, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CbwPsvg, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBwSlideBmp, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWSlider1, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWTextEditor, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWSPACE, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWOBJFIG, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWCLRSMP, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWPicture, CAxControlWrapper)
IMPLEMENT_DYNCREATE(CBWMovie, CAxControlWrapper)

namespace core {

// The common base is left out, as it has no class id of its own. A new wrapper needs an entry here
// as well as its IMPLEMENT_DYNCREATE line.
std::span<const CRuntimeClass* const> AxControlWrapperClasses() {
  static const CRuntimeClass* const classes[] = {
      RUNTIME_CLASS(CBWARSMP),        RUNTIME_CLASS(CBwChrAt),    RUNTIME_CLASS(CBWCLYOUT),
      RUNTIME_CLASS(CBwDravSample),   RUNTIME_CLASS(CBWparts),    RUNTIME_CLASS(CBWPGUIDE),
      RUNTIME_CLASS(CBWPositionMark), RUNTIME_CLASS(CbwPrSty),    RUNTIME_CLASS(CbwPrSVG),
      RUNTIME_CLASS(CbwPsvg),         RUNTIME_CLASS(CBwSlideBmp), RUNTIME_CLASS(CBWSlider1),
      RUNTIME_CLASS(CBWTextEditor),   RUNTIME_CLASS(CBWSPACE),    RUNTIME_CLASS(CBWOBJFIG),
      RUNTIME_CLASS(CBWCLRSMP),       RUNTIME_CLASS(CBWPicture),  RUNTIME_CLASS(CBWMovie),
  };
  // The span refers to the static array, so it stays valid after the return.
  return classes;
}

}  // namespace core
