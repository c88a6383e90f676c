/*
 * Numbers registered names by their position in one process-wide list, guarded by a mutex. Names
 * are added at the end and never removed, so a number keeps its name while the process runs.
 */
#include "Atoms.h"

#include <mutex>
#include <vector>

namespace win::detail {

namespace {

constexpr UINT kFirstRegisteredAtom = 0xC000;
// 0x4000 names fill the numbers 0xC000 to 0xFFFF, so each fits in 16 bits.
constexpr size_t kMaxRegisteredAtoms = 0x4000;

struct AtomTable {
  std::mutex mutex;
  std::vector<std::u16string> names;
};

AtomTable& Atoms() {
  static AtomTable table;
  return table;
}

}  // namespace

std::u16string FoldAtomName(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

UINT RegisterAtomName(std::u16string_view name) {
  if (name.empty()) return 0;
  AtomTable& table = Atoms();
  std::lock_guard lock(table.mutex);
  std::u16string key = FoldAtomName(name);
  for (size_t i = 0; i < table.names.size(); ++i) {
    if (FoldAtomName(table.names[i]) == key) return kFirstRegisteredAtom + static_cast<UINT>(i);
  }
  if (table.names.size() >= kMaxRegisteredAtoms) return 0;
  // The name is kept as first spelled: registering "Foo" and then "FOO" gives one number, whose
  // name stays "Foo".
  table.names.emplace_back(name);
  return kFirstRegisteredAtom + static_cast<UINT>(table.names.size() - 1);
}

bool RegisteredAtomName(UINT number, std::u16string* name) {
  AtomTable& table = Atoms();
  std::lock_guard lock(table.mutex);
  if (number < kFirstRegisteredAtom || number - kFirstRegisteredAtom >= table.names.size())
    return false;
  *name = table.names[number - kFirstRegisteredAtom];
  return true;
}

}  // namespace win::detail
