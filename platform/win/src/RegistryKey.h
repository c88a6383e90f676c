// The registry's keys and values as the store keeps them in memory.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/Registry.h"

namespace win::detail {

// Names compare without regard to the case of ASCII letters.
std::u16string FoldName(std::u16string_view name);

struct RegValue {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct RegKey {
  std::u16string name;
  RegKey* parent = nullptr;
  bool deleted = false;
  // Refuses opening for writing, for this key and those below it
  // (BwRegistryProtectKey).
  bool writeProtected = false;
  std::map<std::u16string, std::shared_ptr<RegKey>> subkeys;  // by folded name
  std::vector<RegValue> values;                               // in creation order

  RegValue* FindValue(std::u16string_view valueName);
};

// Whether the key or one above it refuses opening for writing.
bool IsWriteProtected(const RegKey& key);
// The deepest key of the path below key that exists (key itself when the
// first part is missing).
std::shared_ptr<RegKey> DeepestExistingKey(std::shared_ptr<RegKey> key, std::u16string_view path);

// Marks a key and everything below it deleted, for the handles still open.
void MarkDeleted(RegKey& key);

// The parts of a key path between backslashes; empty parts are dropped.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);
// Walks (and with create, makes) the path below key; null when a part is
// missing and create is off.
std::shared_ptr<RegKey> WalkKey(std::shared_ptr<RegKey> key, std::u16string_view path, bool create,
                                bool* created);

struct RegRootName {
  ULONG_PTR handle;
  const char* name;
};
inline constexpr RegRootName kRegRoots[] = {
    {0x80000000u, "HKEY_CLASSES_ROOT"},
    {0x80000001u, "HKEY_CURRENT_USER"},
    {0x80000002u, "HKEY_LOCAL_MACHINE"},
    {0x80000003u, "HKEY_USERS"},
};

// The root keys by their predefined handle values.
using RegRoots = std::unordered_map<ULONG_PTR, std::shared_ptr<RegKey>>;

}  // namespace win::detail
