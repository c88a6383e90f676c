/*
 * Loads the effects library on first use, from the folder named in the registry or by bare file
 * name, and looks up entries in it by name. The module handle is shared by all calls until
 * FreeEffectLibrary drops it.
 */
#include "EffectLibrary.h"

#include <string>

#include "shared/DocumentError.h"
#include "win/Modules.h"
#include "win/Registry.h"

namespace {

constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";
constexpr char16_t kFolderValue[] = u"Bwlib32";
constexpr DWORD kFolderBytes = 256;

HMODULE effectLibrary = nullptr;

// The folder joined with a backslash and the file name when the registry
// names the folder, else the bare file name.
std::u16string LibraryPath() {
  std::u16string path = kEffectLibraryName;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFolderKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return path;
  }
  WCHAR folder[kFolderBytes / sizeof(WCHAR) + 1] = {};
  DWORD size = kFolderBytes;
  DWORD type = 0;
  if (RegQueryValueExW(key, kFolderValue, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ) {
    // Registry strings may lack a terminator, so one is written: 12 bytes end at index 6, and a
    // full 256 bytes at index 128, the extra element.
    folder[size / sizeof(WCHAR) < kFolderBytes / sizeof(WCHAR) ? size / sizeof(WCHAR)
                                                               : kFolderBytes / sizeof(WCHAR)] = 0;
    path = std::u16string(folder) + u"\\" + kEffectLibraryName;
  }
  RegCloseKey(key);
  return path;
}

}  // namespace

FARPROC BindEffectEntry(const char* name) {
  if (!effectLibrary) effectLibrary = LoadLibraryW(LibraryPath().c_str());
  // The handle stays null after a failed load, so the next call tries again.
  if (!effectLibrary) ThrowDocumentError(kErrHelperLibraryMissing);
  FARPROC entry = GetProcAddress(effectLibrary, name);
  if (!entry) ThrowDocumentError(kErrHelperLibraryMissing);
  return entry;
}

void FreeEffectLibrary() {
  if (effectLibrary) FreeLibrary(effectLibrary);
  // Cleared so that a second call does nothing and a later bind loads afresh.
  effectLibrary = nullptr;
}
