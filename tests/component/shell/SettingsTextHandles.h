// The texts of the settings records 8 and 9: each string field is the
// handle of a run-time text block. A test's text lives in an owned block of
// its own, named by a text-block handle for the object's lifetime.
#pragma once

#include <string>

#include "shared/ScriptString.h"
#include "win/PointerHandles.h"

namespace settingstest {

struct HandledText {
  explicit HandledText(const char16_t* units) : text(units) {}
  DWORD Get() const { return handle.Get(); }

  shared::CScriptString text;
  win::ScopedPointerHandle handle{win::TextBlockAddress{text.Block()}};
};

inline const shared::ScriptTextBlock* BlockOfHandle(DWORD handle) {
  return static_cast<const shared::ScriptTextBlock*>(BwTextBlockFromHandle(handle));
}

// The text of the block a handle names, as far as the block's count goes;
// "<none>" when the handle names no text block.
inline std::u16string TextOfHandle(DWORD handle) {
  const shared::ScriptTextBlock* block = BlockOfHandle(handle);
  if (!block) return u"<none>";
  if (block->count == 0) return u"<no count>";
  return std::u16string(block->units, block->count - 1);
}

}  // namespace settingstest
