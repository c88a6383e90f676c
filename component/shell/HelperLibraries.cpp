#include "HelperLibraries.h"

#include <array>
#include <string>

#include "DravControlApp.h"
#include "bwmisc32/MiscRegistry.h"
#include "shared/DocumentError.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

HMODULE& TableEntry(int index) {
  return TheDravApp().HelperLibraryTable().at(static_cast<size_t>(index));
}

// The library folder of the maker's shared key; empty when it cannot be
// read.
std::u16string ReadLibraryFolder() {
  char folder[helper_library::kFolderBytes] = {};
  DWORD size = sizeof folder;
  if (MiscRegReadList(HKEY_LOCAL_MACHINE, helper_library::kFolderKey, helper_library::kFolderValue,
                      folder, &size) != 0) {
    return {};
  }
  return win::AnsiToWide(std::string_view(folder, size)).value_or(std::u16string());
}

// The library's handle, loaded when the table holds none; raises when it
// cannot be loaded.
HMODULE RequireLibrary(int index) {
  HMODULE module = TableEntry(index);
  if (!module) module = LoadHelperLibrary(index);
  if (!module) ThrowDocumentError(helper_library::kMissingLibraryError);
  return module;
}

template <typename Entry>
Entry RequireEntry(int index, const char* name) {
  return reinterpret_cast<Entry>(RequireHelperEntry(index, name));
}

// Calls an entry of a library that stays loaded.
template <typename Result, typename... Args>
Result CallKept(int index, const char* name, Args... args) {
  using Entry = Result (*)(Args...);
  return RequireEntry<Entry>(index, name)(args...);
}

// Calls an entry of the conversion library, which is freed once the entry
// has returned, so every call loads it afresh.
template <typename... Args>
byname::Word CallOnce(const char* name, Args... args) {
  using Entry = byname::Word (*)(Args...);
  const Entry entry = RequireEntry<Entry>(helper_library::kConversion, name);
  const byname::Word result = entry(args...);
  HMODULE& module = TableEntry(helper_library::kConversion);
  FreeLibrary(module);
  module = nullptr;
  return result;
}

}  // namespace

FARPROC RequireHelperEntry(int index, const char* name) {
  FARPROC entry = GetProcAddress(RequireLibrary(index), name);
  if (!entry) ThrowDocumentError(helper_library::kMissingLibraryError);
  return entry;
}

HMODULE LoadHelperLibrary(int index) {
  if (index < 0 || index >= helper_library::kCount) return nullptr;
  const std::u16string file = helper_library::kFileNames[index];
  const std::u16string folder = ReadLibraryFolder();
  const std::u16string path = folder.empty() ? file : folder + u"\\" + file;
  HMODULE module = LoadLibraryW(path.c_str());
  TableEntry(index) = module;
  return module;
}

HMODULE GetHelperLibraryHandle(int index) {
  if (index < 0 || index >= helper_library::kCount) return nullptr;
  return TableEntry(index);
}

#define BW_FORWARD_KEPT(library, name, count)                                \
  byname::Word name(BW_ENTRY_PARAMS(count)) {                                \
    return CallKept<byname::Word>(library, #name BW_ENTRY_TAIL_ARGS(count)); \
  }
#define BW_FORWARD_FUZZY_SEARCH(name, count) \
  BW_FORWARD_KEPT(helper_library::kFuzzySearch, name, count)
#define BW_FORWARD_EFFECTS(name, count) BW_FORWARD_KEPT(helper_library::kEffects, name, count)
#define BW_FORWARD_CONVERSION(name, count) \
  byname::Word name(BW_ENTRY_PARAMS(count)) { return CallOnce(#name BW_ENTRY_TAIL_ARGS(count)); }

BW_QIRA_ENTRIES(BW_FORWARD_FUZZY_SEARCH)
BW_EFFECT_ENTRIES(BW_FORWARD_EFFECTS)
BW_CONVERSION_ENTRIES(BW_FORWARD_CONVERSION)

byname::Word EFF_TypeChange32to16(RECT rect, byname::Word target) {
  return CallKept<byname::Word>(helper_library::kEffects, "EFF_TypeChange32to16", rect, target);
}
