// Objects the core creates once per process and shares: the macro engine's
// paper-information collection and printer-setup object, and the drawing
// component's page-setup collection. Each is created through the macro
// engine on first use (CreateObjectByProgID) and answered AddRef'd by every
// call; a creation that fails answers null and is tried again on the next
// call. ReleaseProcessHandles gives them back when the core unloads.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr char16_t kPaperInformationsProgId[] = u"BW.PaperInformations.1";
inline constexpr char16_t kPrinterSetupProgId[] = u"BW.PrinterSetup.1";
inline constexpr char16_t kPageSetupsProgId[] = u"Bw.DrawingPageSetups.2";
// The source the paper-information collection is filled from when made.
inline constexpr int32_t kPaperInformationsSource = 5;

// Made, then filled by its method "AddFromFile"(5); an error of the fill
// passes to the caller, the object stays made.
IScriptObject* GetPaperInformations();
IScriptObject* GetPrinterSetup();
IScriptObject* GetPageSetupsObject();

void ReleaseProcessHandles();

}  // namespace core
