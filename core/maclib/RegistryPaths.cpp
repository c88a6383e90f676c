/*
 * Splits a full registry path at its first backslash, matches the part before it with a predefined
 * root key, and reads the default value of the key that the rest names.
 */
#include "RegistryPaths.h"

#include <string>
#include <string_view>

#include "../app/NameCompare.h"
#include "win/Registry.h"

namespace core {

namespace {

struct RootKeyName {
  std::u16string_view name;
  HKEY key;
};

}  // namespace

bool ReadRegistryDefault(const char16_t* fullPath, shared::CScriptString& text) {
  const RootKeyName roots[] = {{u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                               {u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                               {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                               {u"HKEY_USERS", HKEY_USERS}};
  // A null path becomes an empty one, which holds no backslash and so answers false.
  const std::u16string_view path(fullPath ? fullPath : u"");
  const size_t split = path.find(u'\\');
  if (split == std::u16string_view::npos) return false;
  for (const RootKeyName& root : roots) {
    if (!SameNameIgnoringCase(path.substr(0, split), root.name)) continue;
    // For HKEY_USERS\A\B the split is 10, so the subkey read is A\B.
    const std::optional<std::u16string> value =
        win::RegReadString(root.key, path.substr(split + 1));
    if (!value) return false;
    text = shared::CScriptString(value->c_str());
    return true;
  }
  return false;
}

}  // namespace core
