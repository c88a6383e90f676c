// The stored gradation table as the tests read and write it directly:
// HKEY_LOCAL_MACHINE "Software\Brindlewax\Common\Gradation" and its
// sub-keys "Gradation" + n.
#pragma once

#include <string>

#include "win/Registry.h"

namespace gradationstore {

inline constexpr char16_t kStore[] = u"Software\\Brindlewax\\Common\\Gradation";

inline std::u16string StorePath(const std::u16string& sub) {
  return sub.empty() ? std::u16string(kStore) : std::u16string(kStore) + u"\\" + sub;
}

// -12345 when the value or its key is missing.
inline LONG StoredNumber(const std::u16string& sub, const char16_t* name) {
  HKEY key = nullptr;
  LONG value = -12345;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, StorePath(sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return value;
  DWORD size = sizeof value;
  RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

inline void StoreNumber(const std::u16string& sub, const char16_t* name, LONG value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, StorePath(sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

}  // namespace gradationstore
