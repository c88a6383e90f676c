// The registry's file form: REGEDIT4 text in UTF-8 (the rules are in
// win/Registry.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "RegistryKey.h"

namespace win::detail {

// Reads the text of a whole file into the (empty) roots. Every line must be understood:
// on the first that is not, the result is "line N: what is wrong: " and at
// most the first 80 characters of that line (bytes that are not UTF-8 shown
// as \xNN); nullopt when the whole file was read.
std::optional<std::string> ReadRegistryFile(std::string_view text, RegRoots& roots);

// Receives the file text piece by piece; false stops the writing.
using RegistryTextSink = std::function<bool(std::string_view piece)>;
// Writes the file text of the roots to the sink; false when the sink refused
// a piece.
bool WriteRegistryFile(const RegRoots& roots, const RegistryTextSink& sink);

// Whether a key name can be written as it is and read back unchanged: no
// control character (a key line is not escaped) and no unpaired surrogate.
bool IsWritableKeyName(std::u16string_view name);
// Whether a value name can be: no unpaired surrogate (line breaks are
// escaped).
bool IsWritableValueName(std::u16string_view name);

}  // namespace win::detail
