/*
 * Searches, grows and marks the tree of keys, in which a parent shares ownership of its subkeys
 * through a map. Paths are cut into parts and followed one look-up at a time, each part folded
 * first because the map holds folded names only.
 */
#include "RegistryKey.h"

namespace win::detail {

std::u16string FoldName(std::u16string_view name) {
  std::u16string folded(name);
  for (auto& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

RegValue* RegKey::FindValue(std::u16string_view valueName) {
  std::u16string folded = FoldName(valueName);
  for (auto& v : values) {
    // The pointer goes into the vector, so adding or removing values can invalidate it.
    if (FoldName(v.name) == folded) return &v;
  }
  return nullptr;
}

void MarkDeleted(RegKey& key) {
  key.deleted = true;
  for (auto& [_, sub] : key.subkeys) MarkDeleted(*sub);
}

std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    // Stepping past the end finishes the loop: for "A\B", start goes 0, 2, 4 and 4 exceeds the
    // size 3.
    start = end + 1;
  }
  return parts;
}

std::shared_ptr<RegKey> WalkKey(std::shared_ptr<RegKey> key, std::u16string_view path, bool create,
                                bool* created) {
  if (created) *created = false;
  for (auto& part : SplitKeyPath(path)) {
    auto folded = FoldName(part);
    auto it = key->subkeys.find(folded);
    if (it == key->subkeys.end()) {
      if (!create) return nullptr;
      auto sub = std::make_shared<RegKey>();
      // The name keeps the caller's spelling; only the map key is folded.
      sub->name = part;
      // A plain pointer, as a shared one would make an ownership cycle.
      sub->parent = key.get();
      it = key->subkeys.emplace(folded, sub).first;
      if (created) *created = true;
    }
    key = it->second;
  }
  return key;
}

bool IsWriteProtected(const RegKey& key) {
  for (const RegKey* k = &key; k; k = k->parent) {
    if (k->writeProtected) return true;
  }
  return false;
}

std::shared_ptr<RegKey> DeepestExistingKey(std::shared_ptr<RegKey> key, std::u16string_view path) {
  for (auto& part : SplitKeyPath(path)) {
    auto it = key->subkeys.find(FoldName(part));
    if (it == key->subkeys.end()) break;
    key = it->second;
  }
  return key;
}

}  // namespace win::detail
