// The library's read of a string value below the maker's shared registry
// root ("SOFTWARE\Brindlewax\" under the given root key).
#pragma once

#include "win/Registry.h"

// The maker's shared root that MiscRegReadList's key names are relative to.
inline constexpr char kMiscMakerRoot[] = "SOFTWARE\\Brindlewax\\";

// Reads the string value valueName of key (relative to the maker's root
// below root) into buffer, whose size in bytes *size gives; on success *size
// becomes the text's length in bytes without the NUL. The text always ends
// in a NUL inside the buffer; a value that does not fit, a missing key or
// value and a value of another type fail. 0 when the value was read, else
// the registry's error code.
LONG MiscRegReadList(HKEY root, const char* key, const char* valueName, char* buffer, DWORD* size);
