// The byte-buffer holder over the run time's byte blocks: kind 1 owns
// nothing, kind 2 owns its bytes, which are freed through the run time.
#pragma once

#include <cstdint>

#include "bwpre/Value.h"

namespace shared {

struct ScriptValue;

class CScriptBuffer : public SprBytesHolder {
 public:
  CScriptBuffer() : SprBytesHolder{kSprBytesNone, 0, nullptr} {}
  ~CScriptBuffer() { Release(); }
  CScriptBuffer(const CScriptBuffer&) = delete;
  CScriptBuffer& operator=(const CScriptBuffer&) = delete;

  // Frees owned bytes; the holder then holds nothing (kind 1).
  void Release();
  // Holds an owned copy of a binary value's bytes.
  void FromValue(const SprValue& value);
  // Stores an owned binary value holding a copy of the bytes.
  void ToValue(ScriptValue& value) const;

  const uint8_t* Data() const { return static_cast<const uint8_t*>(bytes); }
  uint32_t Length() const { return length; }
};

}  // namespace shared
