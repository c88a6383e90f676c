// Display services of the core: the display-information step that fills
// the toolbox items with their lists and current values, the focus given
// back after an embedded object's activation, errors reported or kept
// during a quit, the function-key setting, the command line of a local
// COM server, the internet-option entry points and the screen refresh.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"
#include "win/WinTypes.h"

namespace core {

// Fills the list boxes of the toolboxes (line width, dot style and size,
// arrows, page kind), widens the drawing toolbar's text control, gives the
// line-style and colour items their tables, shows the current document's
// font, size, attributes and edit mode, and updates the toggle checks.
// Without a document the values are left for the next document load
// (DisplayInformationPending).
void RestoreDisplayInformation();
// Set when RestoreDisplayInformation ran without a document; the document
// load handler runs it again while this is set.
bool DisplayInformationPending();
// DRAV_CB_DISPLAYINFORMATION: RestoreDisplayInformation.
void DravCbDisplayInformation(shared::ArgFrame* frame, shared::ScriptValue* result);

// When the environment query 4 answers 8 and a document is open: the
// focus goes back to the document window (when the current window has
// "xbwWindowHandle"), and with flag set the document is redrawn.
void ReturnFocusAfterActivation(int32_t flag);

// During a quit a macro asked for (the root's "IsQuitFromMacro" true and
// "IsQuitFromUI" false) the code is kept as the quit refusal code and
// FALSE answered; otherwise it is reported and TRUE answered.
BOOL ReportOrDeferError(uint32_t code);

// As an in-place server field 6 of the display-state record (5018);
// otherwise the application library's function-key bar setting.
int32_t GetFunctionKeySetting();
// A 32-bit word of the display-state record (5018) by its byte offset.
int32_t DisplayStateWord(size_t offset);

// path := the program of the local server registered for the ProgID (the
// quoted part of its command line, else the whole line); FALSE when the
// class or its "LocalServer32" is not registered.
BOOL GetLocalServerPath(shared::CScriptString& path, const char16_t* progId);

// The internet-option entry points: they keep no settings and read no
// source, so the folder and protocol data are empty.
int32_t ChangeCacheFolder(const shared::CScriptString& folder);
void GetCacheFolder(shared::CScriptString& folder);
void SetAutoDialup(const shared::CScriptString& entry);
void GetProtocolData(const shared::CScriptString& name, shared::CScriptString& data, int32_t& flag);
void SetProtocolData(const shared::CScriptString& name, const shared::CScriptString& value);
void CloseListEvent(int32_t id);

// 1 paints the windows whose paint is pending; 2 takes every message off
// the thread's queue and dispatches it; other kinds nothing.
void RefreshScreen(int32_t kind);
// PeekMessage with removal, TranslateMessage and DispatchMessage until the
// queue is empty.
void PumpMessages();

}  // namespace core
