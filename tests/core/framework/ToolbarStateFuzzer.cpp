// The toolbar's saved-state reader over any bytes: a state that claims more
// than it holds, or records, counts and strings that pass their blocks,
// must be refused without reading past the input.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ToolbarWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so a read past it is seen.
  std::vector<uint8_t> exact(data, data + size);
  core::toolbar::ParsedState state;
  if (core::toolbar::ParseToolbarState(exact.data(), exact.size(), &state)) {
    // What was taken must lie inside the input.
    size_t strings = 0;
    for (const auto& item : state.items) {
      strings += item.data.size() + item.button.text.size();
      for (const auto& name : item.button.names) strings += name.name.size();
    }
    if (strings > size) __builtin_trap();
  }
  core::toolbar::ParsedItem item;
  const size_t used = core::toolbar::ParseToolbarItemRecords(exact.data(), exact.size(), &item);
  if (used > size) __builtin_trap();
  return 0;
}
