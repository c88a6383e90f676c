// The core's reference to the drawing component's document access object
// and the code exchanges through it. The start-up of the application
// creates the object and keeps it here for the process; without it every
// exchange does nothing and answers 0.
#pragma once

#include "shared/DocumentAccess.h"

namespace core {

// The process-wide reference (null until the start-up made the object).
IDocumentAccess*& DocumentAccessReference();

// SetByCode (code, value) / GetByCode (code, out) of the object; 0 when
// there is none.
HRESULT DocumentAccessSetByCode(LONG code, void* value);
HRESULT DocumentAccessGetByCode(LONG code, void* out);
// ExecuteByCode (code, first, second) of the object; 0 when there is none.
HRESULT DocumentAccessExecuteByCode(LONG code, void* first, void* second);

// The code that hands a scanned image's data, unchanged, to the component,
// which parses it and inserts the picture; `bytes` points at the data's
// byte count, so the component never reads past it.
inline constexpr LONG kInsertScannedImageCode = 46;
inline HRESULT DocumentAccessInsertScannedImage(const void* data, DWORD* bytes) {
  return DocumentAccessExecuteByCode(kInsertScannedImageCode, const_cast<void*>(data), bytes);
}

// The replacements of the selected figures through the object; E_FAIL
// when there is none. The image's file name crosses as a pointer handle
// (win/PointerHandles.h) to its UTF-16 text, valid for the call.
HRESULT DocumentAccessReplaceWithImage(const char16_t* fileName, LONG option);
HRESULT DocumentAccessReplaceWithFigure(LONG kind);
HRESULT DocumentAccessReplaceWithReference(LONG number, LONG option);
HRESULT DocumentAccessReplaceWithText(void* record);
HRESULT DocumentAccessReplaceWithPart(LONG option);

}  // namespace core
