#include "CurrentDocument.h"

namespace core {

namespace {

IScriptObject*& CurrentDocumentSlot() {
  static IScriptObject* document = nullptr;
  return document;
}

}  // namespace

IScriptObject* CurrentDocument() { return CurrentDocumentSlot(); }

void SetCurrentDocument(IScriptObject* document) {
  if (document) document->AddRef();
  IScriptObject* previous = CurrentDocumentSlot();
  CurrentDocumentSlot() = document;
  if (previous) previous->Release();
}

}  // namespace core
