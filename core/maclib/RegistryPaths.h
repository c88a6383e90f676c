// Registry reads by a full key path, as the library takes them from its
// callers: "HKEY_LOCAL_MACHINE\Software\Classes\..." with the root key's
// name first.
#pragma once

#include "shared/ScriptString.h"

namespace core {

// text := the default (unnamed) string value of the key that the full
// path names; FALSE (text unchanged) when the root's name is not one of
// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE" and
// "HKEY_USERS" (any case), or the key or its default value is missing or
// no string.
bool ReadRegistryDefault(const char16_t* fullPath, shared::CScriptString& text);

}  // namespace core
