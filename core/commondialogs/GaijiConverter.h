// The external-character converter as the dialog runner opens it (dialog
// 31002, GaijiConverterDialog.h): it needs the maker's machine key for
// writing, since the registrations it leads to are the machine's.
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
