#include "LastRunDocuments.h"

#include <algorithm>
#include <string>

#include "../app/ApplicationQuit.h"
#include "../app/RegistryKeys.h"
#include "DocumentOpenPath.h"
#include "FileFrontEnd.h"
#include "win/Text.h"
#include "win/WinTypes.h"

namespace core {

namespace {

// The quit keeps at most kStartupHistoryEntries paths: a larger count in
// the registry is not taken at its word.
LONG KeptCount(CAppRegistryKey& key) {
  LONG count = 0;
  key.QueryValue(kHistorySubKey, kHistoryCountValue, &count);
  return std::clamp<LONG>(count, 0, static_cast<LONG>(kStartupHistoryEntries));
}

std::u16string EntryName(LONG i) {
  const std::string digits = std::to_string(i);
  return std::u16string(digits.begin(), digits.end());
}

// Arguments of the open road for a reopened document: the normal load
// (mode 4) without the document's automatic macros.
constexpr int32_t kNormalLoad = 4;
constexpr int32_t kNoAutoMacros = 1;
// The largest entry taken: its bytes in the system code page with the NUL.
constexpr size_t kLargestEntryBytes = 256;

// Whether an entry is short enough to be a path the list keeps.
bool FitsTheList(const std::u16string& path) {
  return win::WideToAnsiLenient(path).size() + 1 <= kLargestEntryBytes;
}

}  // namespace

void ReopenLastRunDocuments() {
  CAppRegistryKey key;
  if (key.Open(kHistoryProductKey, kKeyWrite) != S_OK) return;
  const LONG count = KeptCount(key);
  for (LONG i = 1; i <= count; ++i) {
    std::u16string path;
    if (key.ReadText(kHistorySubKey, EntryName(i).c_str(), path) != ERROR_SUCCESS) continue;
    if (path.empty() || !FitsTheList(path)) continue;
    OpenDocumentByPath(path, 0, 0, kNormalLoad, 0, kNoAutoMacros, 0, 0, 0);
  }
}

bool LastRunListIsEmpty() {
  CAppRegistryKey key;
  if (key.Open(kHistoryProductKey, kKeyRead) != S_OK) return false;
  return KeptCount(key) == 0;
}

int ClearLastRunDocuments() {
  if (IsSpecialStart()) return FALSE;
  CAppRegistryKey key;
  if (key.Open(kHistoryProductKey, kKeyWrite) != S_OK) return FALSE;
  const LONG count = KeptCount(key);
  for (LONG i = 1; i <= count; ++i) key.DeleteValue(kHistorySubKey, EntryName(i).c_str());
  return key.SetValue(kHistorySubKey, kHistoryCountValue, 0) == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace core
