/*
 * Keeps one handle slot per library index and fills it on demand: RequireHelperEntry looks in the
 * slot, loads the library when it is null, then resolves the name. Out-of-range indexes are
 * refused before the array is touched. The slots carry no lock.
 */
#include "byname/HelperLibraryTable.h"

#include <array>
#include <string>

#include "bwmisc32/MiscRegistry.h"
#include "shared/DocumentError.h"
#include "win/Modules.h"
#include "win/Text.h"

namespace {

std::array<HMODULE, helper_library::kCount> helperLibraryHandles{};

bool IsHelperIndex(int index) { return index >= 0 && index < helper_library::kCount; }

// The library folder of the maker's shared key; empty when it cannot be
// read.
std::u16string ReadHelperLibraryFolder() {
  char folder[helper_library::kFolderBytes] = {};
  DWORD size = sizeof folder;
  // An empty result makes LoadHelperLibrary fall back to the bare file name.
  if (MiscRegReadList(HKEY_LOCAL_MACHINE, helper_library::kFolderKey, helper_library::kFolderValue,
                      folder, &size) != 0) {
    return {};
  }
  // Bytes that cannot be converted also count as no folder.
  return win::AnsiToWide(std::string_view(folder, size)).value_or(std::u16string());
}

}  // namespace

HMODULE LoadHelperLibrary(int index) {
  if (!IsHelperIndex(index)) return nullptr;
  const std::u16string file = helper_library::kFileNames[index];
  const std::u16string folder = ReadHelperLibraryFolder();
  const std::u16string path = folder.empty() ? file : folder + u"\\" + file;
  HMODULE module = LoadLibraryW(path.c_str());
  // Stored even when null, so a failed load leaves the slot ready for another try.
  helperLibraryHandles[static_cast<size_t>(index)] = module;
  return module;
}

HMODULE GetHelperLibraryHandle(int index) {
  return IsHelperIndex(index) ? helperLibraryHandles[static_cast<size_t>(index)] : nullptr;
}

FARPROC RequireHelperEntry(int index, const char* name) {
  if (!IsHelperIndex(index)) ThrowDocumentError(helper_library::kMissingLibraryError);
  HMODULE module = helperLibraryHandles[static_cast<size_t>(index)];
  if (!module) module = LoadHelperLibrary(index);
  if (!module) ThrowDocumentError(helper_library::kMissingLibraryError);
  // Looked up anew on each call; only the module handle is cached.
  FARPROC entry = GetProcAddress(module, name);
  if (!entry) ThrowDocumentError(helper_library::kMissingLibraryError);
  return entry;
}

void FreeHelperLibrary(int index) {
  if (!IsHelperIndex(index)) return;
  // A reference, so the null assigned below lands in the table and a second free does nothing.
  HMODULE& module = helperLibraryHandles[static_cast<size_t>(index)];
  if (module) FreeLibrary(module);
  module = nullptr;
}

void FreeHelperLibraries() {
  for (int index = 0; index < helper_library::kCount; ++index) FreeHelperLibrary(index);
}

void ResetHelperLibraries() { helperLibraryHandles.fill(nullptr); }
