// The external-character converter as the dialog runner opens it (dialog
// 31002): it needs the maker's machine key for writing.
//
// Not built yet: waits for the common dialogs, which bring the converter's
// own dialog. Until then the framework's empty dialog of id 31002 runs.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kGaijiConverterDialogId = 31002;
// Shown when the maker's machine key cannot be opened for writing.
inline constexpr uint32_t kGaijiKeyUnavailable = 0x0401060D;

// Opens HKEY_LOCAL_MACHINE\SOFTWARE\Brindlewax for writing: when that
// fails, the message is shown and nothing else happens; otherwise the key
// is closed again and the converter's dialog runs modally.
void RunGaijiConverter();

}  // namespace core
