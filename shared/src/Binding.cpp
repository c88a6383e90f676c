/*
 * Helpers for script calls: one rejects a null document before clearing the error state, the other
 * hands an enumerator's interface to the script as an owned value.
 */
#include "shared/Binding.h"

#include <string>

#include "bwpre/Errors.h"
#include "shared/DocumentError.h"

namespace shared {

void DeziHandlerPrologue(const void* document) {
  if (!document) ThrowDocumentError(kErrNotConnected);
  SprClearErrorState();
}

void ReturnNewEnumerator(ScriptValue* result, CSprEnumBase* enumerator) {
  if (!enumerator) throw std::bad_alloc();
  result->SetEmpty();
  result->tag = kScriptOwnedInterfaceTag;
  result->payload.unknown = enumerator->GetEnumInterface();
}

}  // namespace shared
