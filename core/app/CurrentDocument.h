// The current event document: the drawing document whose attribute
// refresh is running. While it is set, the by-name layer resolves the
// global names "Document", "Border", "Interior", "Range", "Pages", "Page",
// "Panes" and "Pane" through it.
//
// A refresh may start while another one still holds its document (a
// handler runs a nested message loop). Each set therefore keeps the
// document it replaces, and each release gives back its own reference and
// restores that document, so the outer refresh finds its document again.
#pragma once

#include "bwpre/ScriptObject.h"

namespace core {

// The current event document without a new reference, or null.
IScriptObject* CurrentEventDocument();
// Makes document (a new reference is taken; null is allowed) the current
// event document, keeping the one it replaces.
void SetCurrentEventDocument(IScriptObject* document);
// Releases the current event document and restores the one it replaced;
// nothing when none is set.
void ReleaseCurrentEventDocument();

// The current event document for the length of a scope.
class CurrentEventDocumentScope {
 public:
  explicit CurrentEventDocumentScope(IScriptObject* document) { SetCurrentEventDocument(document); }
  ~CurrentEventDocumentScope() { ReleaseCurrentEventDocument(); }
  CurrentEventDocumentScope(const CurrentEventDocumentScope&) = delete;
  CurrentEventDocumentScope& operator=(const CurrentEventDocumentScope&) = delete;
};

}  // namespace core
