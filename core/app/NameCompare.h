// Names the system compares without regard to case: event and control
// class names of the toolboxes, start switches, menu events, macro texts,
// registry roots. They compare as the maker's string library compares
// them (MiscStrCmpW folding case and width), so a name typed in full-width
// letters matches too.
#pragma once

#include <string_view>

namespace core {

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace core
