/*
 * Puts COM interface pointers into script values that own a reference, and wraps the clearing of
 * automation variants.
 */
#include "InterfaceHelpers.h"

namespace core {

void MakeInterfaceValue(shared::ScriptValue& value, IUnknown* object) {
  if (!object) {
    value.SetEmpty();
    return;
  }
  object->AddRef();
  value.tag = shared::kScriptOwnedInterfaceTag;
  value.payload = {};
  value.payload.unknown = object;
}

void ClearVariant(VARIANT* variant) { VariantClear(variant); }

}  // namespace core
