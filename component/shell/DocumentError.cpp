#include "DocumentError.h"

#include <new>

void RaiseDocumentError(int32_t code) {
  if (code <= 0) return;
  ThrowDocumentError(shared::MakeDocumentError(static_cast<uint32_t>(code)));
}

void ThrowDocumentError(shared::DocumentErrorCode code) { throw CDocumentErrorException(code); }

void ThrowMemoryException() { throw std::bad_alloc(); }
