// Small natives and helpers of the core: the document redraw, the printer
// object, the full-screen and function-key queries, the help file of a
// help id, and the helpers of paths, numbers and combo boxes that the
// dialogs and commands share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// DRAV_DOCUMENTREDRAW: "Redraw" of the global "Document" when it is usable.
void DravDocumentRedraw(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_GETPRINTER: the shared printer-setup object, or Nothing.
void DravGetPrinter(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_GETDISPLAYFULLSCREEN -> long.
void DravGetDisplayFullScreen(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_GETVISIBLEFUNCTIONKEY -> long: 1 while the function-key bar shows.
void DravGetVisibleFunctionKey(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_GETAPPCLOSERESULT -> long: the refusal code the last quit query
// recorded (0 when it was not refused).
void DravGetAppCloseResult(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_CB_HELPCONVERTFILEIDTOFILENAME (id) -> text: the help file of the
// id in its install folder; an unknown id leaves the result empty.
void DravCbHelpConvertFileIdToFileName(shared::ArgFrame* frame, shared::ScriptValue* result);

// The help file of a help id: FALSE for an id the table does not hold.
bool HelpFileOfId(int32_t id, shared::CScriptString& path);

// With documents open, the global "Document"'s "xbwDocObject"; else 0.
int32_t IsDocumentObjectDocument();

// Strips every trailing "\" and asks the document utility object's
// "ExistFile"; 1 when it answers non-zero, else 0.
int32_t PathExists(const shared::CScriptString& path);

// Writes value as decimal text (see the definition for the form); 0
// without writing when the buffer or the significant digits are too small.
int FormatFixedPoint(double value, int digits, int decimals, char* buffer, size_t size);

// Tracks the popup menu of the number at the client area's top-left plus
// one pixel: the document window's corner as an in-place server, else the
// application's "ClientLeft" and "ClientTop".
void ShowPopupMenuAtClient(int32_t menuNumber);

// Selects the first list entry (from 1) of the combo control whose text
// equals text exactly; answers its position, 0 when none.
int32_t SelectComboItemByText(IScriptObject* control, const char16_t* text);

}  // namespace core
