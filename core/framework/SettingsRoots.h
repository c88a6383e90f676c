// Where the core's settings live in the registry: every key of the maker's
// programs lies below one root. The product's own keys (records, history,
// state; their paths begin with the product and version) are the user's;
// the keys shared with the maker's other programs ("COMMON\...", among them
// the install folders) are the machine's.
#pragma once

#include "win/Registry.h"

namespace core {

inline constexpr char16_t kMakerSettingsRoot[] = u"SOFTWARE\\Brindlewax";
inline const HKEY kProductSettingsHive = HKEY_CURRENT_USER;
inline const HKEY kCommonSettingsHive = HKEY_LOCAL_MACHINE;
// The key of the install folders, below the maker's root of the common hive.
inline constexpr char16_t kCommonSetupFolderKey[] = u"COMMON\\Setup\\Folder";

}  // namespace core
