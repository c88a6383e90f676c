// Objects the core creates once per process and shares: the macro engine's
// paper-information collection and printer-setup object, and the drawing
// component's page-setup collection. Each is created through the macro
// engine on first use (CreateObjectByProgID) and answered AddRef'd by every
// call; a creation that fails answers null and is tried again on the next
// call. ReleaseProcessHandles gives them back when the core unloads, the
// user line-style object too.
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

// The application library's user line-style object over the user
// line-pattern file (the path of its settings record; the common profile
// folder's "Dr11_stk.ulp" when the record holds none), made on first use and
// held until ReleaseUserLineStyleStore drops it, so that the next call reads
// the file anew. Its collection "UserLineStyles" has "Find"(text) and
// "Add"(text); "Save" writes the file.
IScriptObject* GetUserLineStyleStore();
void ReleaseUserLineStyleStore();

// The application's unload: the paper-information collection, when it was
// made and is still a live object, writes its papers back ("Save", errors
// swallowed); then the paper-information, printer-setup and page-setup
// objects are released.
void SaveAndReleasePrintObjects();

// The core's final clean-up: every object above released, nothing saved.
void ReleaseProcessHandles();

}  // namespace core
