// The shared paper-information collection ("BW.PaperInformations.1") and
// printer-setup object ("BW.PrinterSetup.1"): each created once through
// the macro engine's "CreateObject" and kept until the application
// unloads.
#pragma once

#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr char16_t kPaperInformationsProgId[] = u"BW.PaperInformations.1";
inline constexpr char16_t kPrinterSetupProgId[] = u"BW.PrinterSetup.1";

// The object, AddRef'd, or null when the macro engine cannot make it.
IScriptObject* GetPaperInformations();
IScriptObject* GetPrinterSetup();
// Lets both go.
void ReleaseSharedPrintObjects();

}  // namespace core
