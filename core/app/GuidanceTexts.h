// The two fixed text tables of the frame's guidance line: the guidance
// message (what to do next) and the key hint (what the modifier keys and
// TAB do in the current mouse mode), each looked up by the small number
// the component or the mouse mode passes with its guidance event.
//
// Each table is walked from its first entry to its end entry (key -1,
// empty text); keys are not contiguous. Key 0 and every key not in a
// table give the empty text.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

// 98 key hints: 1-64 with snapping off, 65-113 the same hints with
// snapping on.
std::u16string_view GetKeyHintText(int32_t key);
// 79 guidance messages, keys 1-79.
std::u16string_view GetGuidanceText(int32_t key);

}  // namespace core
