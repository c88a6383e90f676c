/*
 * Moves bytes between a buffer and script values; owned bytes are freed before new ones are read,
 * borrowed ones are merely dropped.
 */
#include "shared/ScriptBuffer.h"

#include "shared/ScriptValue.h"

namespace shared {

void CScriptBuffer::Release() {
  if (kind == kSprBytesOwned) SprBytesFree(length, bytes);
  kind = kSprBytesNone;
  length = 0;
  bytes = nullptr;
}

void CScriptBuffer::FromValue(const SprValue& value) {
  Release();
  SprValueToBytes(&value, this);
}

void CScriptBuffer::ToValue(ScriptValue& value) const { SprValueFromBytes(&value, bytes, length); }

}  // namespace shared
