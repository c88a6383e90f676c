#include "win/Accelerators.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "HandleTable.h"
#include "win/ByteOrder.h"
#include "win/Resources.h"

using namespace win::detail;

namespace {

// A compiled table: 8 bytes per entry (flags, key, command, padding), the
// last entry's flags carrying 0x80.
constexpr size_t kResourceEntryBytes = 8;
constexpr uint16_t kLastEntryFlag = 0x80;

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

HACCEL NewTable(std::vector<ACCEL> entries) {
  auto table = std::make_shared<AcceleratorTable>();
  table->entries = std::move(entries);
  return BwHandleFromValue<HACCEL>(
      HandleTable::Instance().Add(HandleKind::kAccelerator, std::move(table)));
}

std::shared_ptr<AcceleratorTable> FindTable(HACCEL handle) {
  return HandleTable::Instance().GetAs<AcceleratorTable>(BwHandleValue(handle),
                                                         HandleKind::kAccelerator);
}

std::vector<ACCEL> ParseResource(const uint8_t* bytes, DWORD size) {
  std::vector<ACCEL> entries;
  for (size_t at = 0; at + kResourceEntryBytes <= size; at += kResourceEntryBytes) {
    const uint16_t flags = win::ReadU16LE(bytes + at);
    entries.push_back(ACCEL{static_cast<BYTE>(flags & ~kLastEntryFlag),
                            win::ReadU16LE(bytes + at + 2), win::ReadU16LE(bytes + at + 4)});
    if (flags & kLastEntryFlag) break;
  }
  return entries;
}

// The handles of the module tables loaded so far, by module and resource.
struct LoadedTables {
  std::mutex mutex;
  std::map<std::pair<HRSRC, HMODULE>, HACCEL> handles;
};

LoadedTables& Loaded() {
  static LoadedTables loaded;
  return loaded;
}

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, RT_ACCELERATOR);
  if (!found) return nullptr;
  LoadedTables& loaded = Loaded();
  std::lock_guard<std::mutex> lock(loaded.mutex);
  const auto key = std::make_pair(found, module);
  auto it = loaded.handles.find(key);
  if (it != loaded.handles.end() && FindTable(it->second)) return it->second;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  std::vector<ACCEL> entries = ParseResource(bytes, SizeofResource(module, found));
  if (entries.empty()) return nullptr;
  HACCEL handle = NewTable(std::move(entries));
  loaded.handles[key] = handle;
  return handle;
}

HACCEL LoadAcceleratorsA(HINSTANCE module, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  return LoadAcceleratorsW(module, reinterpret_cast<LPCWSTR>(name));
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (!entries || count < 1) return nullptr;
  return NewTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  if (!FindTable(table)) return FALSE;
  HandleTable::Instance().Remove(BwHandleValue(table));
  return TRUE;
}

int CopyAcceleratorTableW(HACCEL table, ACCEL* out, int count) {
  auto found = FindTable(table);
  if (!found) return 0;
  const int size = static_cast<int>(found->entries.size());
  if (!out) return size;
  const int copied = count < size ? (count < 0 ? 0 : count) : size;
  for (int i = 0; i < copied; ++i) out[i] = found->entries[static_cast<size_t>(i)];
  return copied;
}
