/*
 * Keeps the event documents as a stack whose last element is current, so sets and releases must
 * pair up.
 */
#include "CurrentDocument.h"

#include <vector>

namespace core {

namespace {

// Innermost last; each entry holds its own reference.
std::vector<IScriptObject*>& EventDocuments() {
  static std::vector<IScriptObject*> documents;
  return documents;
}

}  // namespace

IScriptObject* CurrentEventDocument() {
  return EventDocuments().empty() ? nullptr : EventDocuments().back();
}

void SetCurrentEventDocument(IScriptObject* document) {
  if (document) document->AddRef();
  // Null is pushed too; otherwise its matching release would pop the outer document.
  EventDocuments().push_back(document);
}

void ReleaseCurrentEventDocument() {
  if (EventDocuments().empty()) return;
  IScriptObject* document = EventDocuments().back();
  EventDocuments().pop_back();
  if (document) document->Release();
}

}  // namespace core
