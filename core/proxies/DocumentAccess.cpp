/*
 * Forwards calls to one process-wide access object through a pointer that each function fetches
 * afresh, so an object installed later takes effect from the next call. With no object, the three
 * code exchanges answer S_OK and the five replacements answer E_FAIL. An S_OK from an exchange
 * therefore does not prove that the component received anything, while a replacement does report
 * that the object is absent.
 */
#include "DocumentAccess.h"

#include <string>

#include "win/PointerHandles.h"

namespace core {

// Returns the pointer itself by reference so that start-up code can assign to it. It is a raw
// pointer: assigning neither AddRefs the new object nor Releases the old one, so the assigning
// code has to manage the object's lifetime.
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
  // Without an object, out is left untouched although the answer is S_OK, so a caller should give
  // its variable a starting value before the call.
  return access ? access->GetByCode(code, out) : S_OK;
}

HRESULT DocumentAccessExecuteByCode(LONG code, void* first, void* second) {
  IDocumentAccess* access = DocumentAccessReference();
  return access ? access->ExecuteByCode(code, first, second) : S_OK;
}

HRESULT DocumentAccessReplaceWithImage(const char16_t* fileName, LONG option) {
  IDocumentAccess* access = DocumentAccessReference();
  // Tested first so that no text is copied and no handle is made when there is nothing to call.
  if (!access) return E_FAIL;
  // A null file name becomes an empty text. The copy is declared before the handle because locals
  // are destroyed in reverse order, which keeps the characters alive until the handle is gone.
  std::u16string name(fileName ? fileName : u"");
  const win::ScopedPointerHandle handle(name.data());
  // The interface takes the name as a LONG, so the handle's value crosses in place of a pointer.
  // It ends with this function, so the receiver must read the text during the call.
  return access->ReplaceWithImage(static_cast<LONG>(handle.Get()), option);
}

HRESULT DocumentAccessReplaceWithFigure(LONG kind) {
  IDocumentAccess* access = DocumentAccessReference();
  // Only the second argument comes from the caller; the first is fixed at 0, as it is in
  // DocumentAccessReplaceWithPart.
  return access ? access->ReplaceWithFigure(0, kind) : E_FAIL;
}

HRESULT DocumentAccessReplaceWithReference(LONG number, LONG option) {
  IDocumentAccess* access = DocumentAccessReference();
  return access ? access->ReplaceWithReference(number, option) : E_FAIL;
}

HRESULT DocumentAccessReplaceWithText(void* record) {
  IDocumentAccess* access = DocumentAccessReference();
  return access ? access->ReplaceWithText(record) : E_FAIL;
}

HRESULT DocumentAccessReplaceWithPart(LONG option) {
  IDocumentAccess* access = DocumentAccessReference();
  return access ? access->ReplaceWithPart(0, option) : E_FAIL;
}

}  // namespace core
