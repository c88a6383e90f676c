/*
 * Looks up an install folder in the common registry key and falls back to the root object's
 * "Path".
 */
#include "SetupFolders.h"

#include <string>

#include "../framework/SettingsRoots.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

void GetCommonSetupFolder(const char16_t* valueName, shared::CScriptString& out) {
  const std::u16string key = std::u16string(kMakerSettingsRoot) + u"\\" + kCommonSetupFolderKey;
  // Only a missing value leads to the fallback; a stored empty text is still taken.
  if (auto folder = win::RegReadString(kCommonSettingsHive, key, valueName)) {
    out.SetText(folder->c_str());
    return;
  }
  CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue path;
  if (TryGetPropertyByName(root.Object(), u"Path", &path) != kCallDone) return;
  // A "Path" of another type leaves out unchanged, as a failed read does.
  if (path.Type() == shared::ScriptType::String) path.ToScriptString(out);
}

void GetCommonProfileFolder(shared::CScriptString& out) {
  GetCommonSetupFolder(kCommonProfileFolderValue, out);
}

}  // namespace core
