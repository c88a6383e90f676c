// The macro engine's own dialogs as the system meets them: the object
// "BW.MacroOpenDialogs.2" of the module "BWMACHOST.dll" offers, beside
// IDispatch, the interface IMacroOpenDialogs. Operations 4 and 5 show the
// engine's macro dialogs for the execution library given and answer 0 or 1.
//
// The stand-in records `BW.MacroOpenDialogs.2.Operation4(<library>)` (or 5)
// in the module's log and answers the scripted answer of "Operation4" (or
// "Operation5") as a long, 0 when none.
#pragma once

#include "com/Guid.h"
#include "com/Unknown.h"

namespace outside {

inline constexpr IID kMacroOpenDialogsIid = com::MakeGuid("3C116623-DC85-11D2-B821-0060083A3D4C");

// The operations by their positions after IUnknown's three.
struct IMacroOpenDialogs : IUnknown {
  virtual LONG Reserved1() = 0;                    // 1
  virtual LONG Reserved2() = 0;                    // 2
  virtual LONG Reserved3() = 0;                    // 3
  virtual LONG Operation4(IUnknown* library) = 0;  // 4
  virtual LONG Operation5(IUnknown* library) = 0;  // 5
};

}  // namespace outside
