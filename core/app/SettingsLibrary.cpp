/*
 * Resolves entries of the settings library by ordinal, loading the module on demand and holding
 * its handle in a function static that later lookups share.
 */
#include "SettingsLibrary.h"

#include <string>

#include "SystemHelpers.h"
#include "win/Modules.h"
#include "win/Resources.h"
#include "win/Text.h"

namespace core {

namespace {

// Loaded once and never freed.
HMODULE LoadSettingsLibrary() {
  static HMODULE library = nullptr;
  if (library) return library;
  shared::CScriptString folder;
  GetInstallFolderPath(shared::CScriptString(kSettingsLibraryFolderValue), folder);
  const std::u16string path = std::u16string(folder.View()) + u"\\" + kSettingsLibraryName;
  // A path that cannot be converted skips the load and is then reported as a missing library.
  const std::optional<std::string> ansi = win::WideToAnsi(path);
  if (ansi) library = LoadLibraryA(ansi->c_str());
  return library;
}

}  // namespace

FARPROC BindSettingsOrdinal(WORD ordinal, LONG* status) {
  HMODULE library = LoadSettingsLibrary();
  if (!library) {
    *status = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  FARPROC entry = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
  if (!entry) *status = ERROR_PROC_NOT_FOUND;
  return entry;
}

}  // namespace core
