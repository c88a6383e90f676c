// Small helpers of interface pointers held by the core.
#pragma once

#include "com/Unknown.h"
#include "com/Variant.h"
#include "shared/ScriptValue.h"

namespace core {

// Releases the interface in slot when there is one; the slot keeps its
// value (the clean-up of interface locals).
template <typename Interface>
void ReleaseInterfaceIfSet(Interface* const& slot) {
  if (slot) slot->Release();
}

// A non-null interface, AddRef'd, as an owned interface value (0x80820017);
// null gives the empty value. The value's previous content is not released.
void MakeInterfaceValue(shared::ScriptValue& value, IUnknown* object);

// VariantClear of an automation variant.
void ClearVariant(VARIANT* variant);

}  // namespace core
