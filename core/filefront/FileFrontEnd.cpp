#include "FileFrontEnd.h"

#include <algorithm>
#include <string>

#include "../app/GuardedMembers.h"
#include "../app/ObjectAccessors.h"
#include "../app/RegistryKeys.h"
#include "../app/StartContext.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"

namespace core {

namespace {

constexpr LONG kHistoryEntries = 9;

bool GuardedBoolean(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  return TryGetPropertyByName(object, name, &value) == kCallDone && value.ToBoolean();
}

}  // namespace

bool IsSpecialStart() {
  if (IsTransparencyEditing()) return true;
  CDocumentProxy document;
  if (GuardedBoolean(document.Object(), u"xbwBAM")) return true;
  CScriptObjectProxy root(TryGetRootObject());
  return GuardedBoolean(root.Object(), u"RunEmbedded");
}

int32_t RunStartDialog() { return 0; }

int ClearStartupHistory() {
  if (IsSpecialStart()) return 0;
  CAppRegistryKey key;
  if (key.Open(kHistoryProductKey, kKeyWrite) != S_OK) return 0;
  LONG count = 0;
  key.QueryValue(kHistorySubKey, kHistoryCountValue, &count);
  // The history keeps nine entries; a larger count is not taken at its word.
  for (LONG i = 1; i <= std::min(count, kHistoryEntries); ++i) {
    const std::string digits = std::to_string(i);
    key.DeleteValue(kHistorySubKey, std::u16string(digits.begin(), digits.end()).c_str());
  }
  return key.SetValue(kHistorySubKey, kHistoryCountValue, 0) == ERROR_SUCCESS ? 1 : 0;
}

BOOL IsOwnDocumentFile(const char16_t* path) {
  if (!path || !*path) return FALSE;
  CLSID own{};
  if (FAILED(CLSIDFromProgID(kOwnDocumentProgID, &own))) return FALSE;
  CLSID found{};
  return SUCCEEDED(GetClassFile(path, &found)) && found == own;
}

}  // namespace core
