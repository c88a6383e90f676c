#include "DocumentAccess.h"

namespace core {

IDocumentAccess*& DocumentAccessReference() {
  static IDocumentAccess* reference = nullptr;
  return reference;
}

HRESULT DocumentAccessSetByCode(LONG code, void* value) {
  IDocumentAccess* access = DocumentAccessReference();
  return access ? access->SetByCode(code, value) : S_OK;
}

HRESULT DocumentAccessGetByCode(LONG code, void* out) {
  IDocumentAccess* access = DocumentAccessReference();
  return access ? access->GetByCode(code, out) : S_OK;
}

}  // namespace core
