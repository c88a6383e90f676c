// The run time's object of the active drawing document: set when a document
// window becomes active, cleared when it goes away. The by-name layer
// answers it for the global name "Document" and resolves the document's
// sub-objects ("Pages", "Pane", ...) through it.
//
// Least form: the reference and its setter; the window activation that
// sets it follows with the application's document windows.
#pragma once

#include "bwpre/ScriptObject.h"

namespace core {

// The current document without a new reference, or null.
IScriptObject* CurrentDocument();
// Holds document (a new reference) as the current document, releasing the
// one held before; null clears it.
void SetCurrentDocument(IScriptObject* document);

}  // namespace core
