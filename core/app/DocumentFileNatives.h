// The main library's document file functions: the core's half of the file
// hand-off with the drawing component. While a document hands its public
// file members to the core (xbwDravik), the component calls these by its
// private names on the command server object with the document object as
// the last argument; each does what only the application can do (saved
// state, captions, moniker registration) around one by-name call of the
// component's private member on that document. Macros may call them too.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

// Reported when a load or save function finds no open document.
inline constexpr uint32_t kNoOpenDocument = 0x2030BC3;

// Moniker registration: the document registers itself in the running
// object table under its "FullName" (its "RegisterMonikerRot"), in place
// of an earlier registration. Run-time exceptions pass to the caller.
void RegisterDocumentMoniker(IScriptObject* document);

// (FileName, Password, FilePlane, InputPlane, Form, Forced, mode,
// Document) -> long: "xbwLoad" with an empty FilePlane as all planes,
// then "Saved" true and moniker registration. XbwLoad first closes the
// current document's other windows (unless the catalog view shows) and
// refreshes the captions after; XbwOpen asks for no open document.
void XbwOpen(shared::ArgFrame* frame, shared::ScriptValue* result);
void XbwLoad(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Password, FilePlane, InputPlane, Document) -> long:
// "xbwLoadCopy" after the window closing of XbwLoad; "Saved" false.
void XbwLoadCopy(shared::ArgFrame* frame, shared::ScriptValue* result);
// (Document): closes every window of the document.
void XbwClose(shared::ArgFrame* frame, shared::ScriptValue* result);
// (keep-current flag, Document = the current one): closes the document's
// windows, with flag 1 all but its current window.
void CloseWindowsOfDoc(shared::ArgFrame* frame, shared::ScriptValue* result);
// (Document) -> the document object with its "Saved" put true, or the
// Nothing object when no live object was given.
void XbwAdd(shared::ArgFrame* frame, shared::ScriptValue* result);
// (Document) -> long: "xbwSave", then "Saved" true.
void XbwSave(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Comment, Password, Keyword, SavePlane, Type, Readonly,
// Document) -> long: "xbwSaveAs" with SavePlane 1 when empty and Readonly
// as a boolean, then the captions, "Saved" true and moniker registration.
void XbwSaveAs(shared::ArgFrame* frame, shared::ScriptValue* result);
// As XbwSaveAs with "xbwSaveCopyAs" and nothing after the call.
void XbwSaveCopyAs(shared::ArgFrame* frame, shared::ScriptValue* result);

// The other loads, inserts and saves: the named private member with the
// arguments converted as their names say, nothing after the call.
// (FileName, Password, PrintStyle = true, WindowInfo, AssistLine).
void XbwLoadFormat(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Password, X, Y, FileStartPage, FileEndPage, InputPage,
// FilePlane, InputPlane).
void XbwInsertDocumentOverlap(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Password, FileStartPage, FileEndPage, InputPage, FilePlane,
// InputPlane).
void XbwInsertDocumentPage(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Password).
void XbwInsertReferFig(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, TextCodeSet).
void XbwInsertDocumentText(shared::ArgFrame* frame, shared::ScriptValue* result);
// (Document): without open documents nothing happens and nothing is
// reported.
void XbwSaveBackUp(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Comment, Password, Keyword, Area = 1, Type, Readonly).
void XbwSaveArea(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Comment, Password, Keyword, SaveStartPage, SaveEndPage,
// SavePlane = 1, Type, Readonly).
void XbwSavePage(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Comment, TextCodeSet, Type, Readonly).
void XbwSaveText(shared::ArgFrame* frame, shared::ScriptValue* result);
// (FileName, Comment, Password, Keyword, Type, Readonly).
void XbwSaveReferFig(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
