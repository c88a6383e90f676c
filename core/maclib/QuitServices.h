// What the application library does for the quit and unload queries: it
// tells an outside tool that its document closed, and keeps the font
// history and the toolbar layout for the next start.
//
// Not built yet: waits for the library's toolbar table and font history.
// Until then the toolbar layout is kept by the run time's "ToolBars"
// collection itself ("SaveLayout"), and no font history is written.
#pragma once

#include "shared/ScriptString.h"

namespace core {

inline constexpr size_t kHyperlinkEventNameBytes = 511;

// Sets the named event of the document's full name (in the system code
// page, at most 511 bytes, every "\" made "/"), which an outside tool
// waits on; nothing when no such event is open.
void HyperlinkOnClose(const shared::CScriptString& fullName);
void SaveFontHistory();
void SaveToolbarLayout();

}  // namespace core
