// Text of the macro run time: a text block is a count of UTF-16 units
// (including the terminating NUL) followed by the units; CScriptString holds
// one, borrowed or owned (owned blocks are freed through the run time).
#pragma once

#include <cstdint>

namespace shared {

struct ScriptTextBlock {
  uint32_t count;     // units including the NUL
  char16_t units[1];  // count units follow
};

enum class ScriptStringKind : uint32_t { Borrowed = 1, Owned = 2 };

struct ScriptStringHolder {
  ScriptStringKind kind;
  ScriptTextBlock* block;
};

}  // namespace shared
