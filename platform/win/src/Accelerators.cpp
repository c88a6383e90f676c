/*
 * Loads accelerator tables from resources and turns matching key messages into WM_COMMAND.
 * LoadAcceleratorsW parses a resource into a vector, stores it in the HandleTable and remembers
 * its handle by resource and module. The other calls reach the table through its handle, and
 * FindTable shares ownership, so a table destroyed during use lives until its user is done.
 */
#include "win/Accelerators.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "HandleTable.h"
#include "win/ByteOrder.h"
#include "win/Input.h"
#include "win/Resources.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

constexpr size_t kResourceEntryBytes = 8;
constexpr WORD kLastEntryFlag = 0x80;
constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;

using AcceleratorTable = std::vector<ACCEL>;

// The entries of a resource table, up to the one flagged last; false when the
// data ends before it.
bool ParseTable(const BYTE* data, DWORD size, AcceleratorTable* table) {
  // Flags, key and command are the words at offsets 0, 2 and 4; the entry's last two bytes are not
  // read. With 20 bytes and no flagged entry, two entries are read and the table is refused.
  for (size_t at = 0; at + kResourceEntryBytes <= size; at += kResourceEntryBytes) {
    const WORD flags = win::ReadU16LE(data + at);
    // The end flag belongs to the resource form only and is taken off: 0x89 is stored as 0x09.
    table->push_back({static_cast<BYTE>(flags & ~kLastEntryFlag), win::ReadU16LE(data + at + 2),
                      win::ReadU16LE(data + at + 4)});
    if (flags & kLastEntryFlag) return true;
  }
  return false;
}

// GetKeyState reports a held key in the top bit of a SHORT, which makes the value negative.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

BYTE Modifiers() {
  BYTE modifiers = 0;
  if (KeyDown(VK_SHIFT)) modifiers |= FSHIFT;
  if (KeyDown(VK_CONTROL)) modifiers |= FCONTROL;
  if (KeyDown(VK_MENU)) modifiers |= FALT;
  return modifiers;
}

bool Matches(const ACCEL& entry, const MSG& msg, BYTE modifiers) {
  if (entry.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    // The modifiers must be equal, not just include the entry's: an entry for Ctrl+S does not
    // match Ctrl+Shift+S.
    return msg.wParam == entry.key && (entry.fVirt & kModifierFlags) == modifiers;
  }
  if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  // Shift and Ctrl have already shaped the character, so only Alt is compared here.
  return msg.wParam == entry.key && (entry.fVirt & FALT) == (modifiers & FALT);
}

std::shared_ptr<AcceleratorTable> FindTable(HACCEL handle) {
  return HandleTable::Instance().GetAs<AcceleratorTable>(BwHandleValue(handle),
                                                         HandleKind::kAccelerator);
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
  // Held until the new handle is recorded, so two threads loading one resource get the same table.
  std::lock_guard<std::mutex> lock(loaded.mutex);
  const auto key = std::make_pair(found, module);
  auto it = loaded.handles.find(key);
  // DestroyAcceleratorTable leaves its handle in this map, so a remembered one counts only while
  // FindTable still finds its table; otherwise the resource is parsed again and the entry
  // replaced.
  if (it != loaded.handles.end() && FindTable(it->second)) return it->second;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  auto table = std::make_shared<AcceleratorTable>();
  if (!data || !ParseTable(data, SizeofResource(module, found), table.get())) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  HACCEL handle = BwHandleFromValue<HACCEL>(
      HandleTable::Instance().Add(HandleKind::kAccelerator, std::move(table)));
  loaded.handles[key] = handle;
  return handle;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto entries = FindTable(table);
  if (!entries) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!msg) return 0;
  const BYTE modifiers = Modifiers();
  for (const ACCEL& entry : *entries) {
    if (!Matches(entry, *msg, modifiers)) continue;
    // The high word 1 marks the command as coming from an accelerator: command 100 is sent as
    // 0x00010064. The handler runs before this returns, and entries keeps the table alive
    // meanwhile.
    SendMessageW(hwnd, WM_COMMAND, MAKELONG(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  HandleKind kind;
  const DWORD value = BwHandleValue(table);
  // The kind is checked first so that a handle of another kind is not removed from the shared
  // table.
  if (!HandleTable::Instance().KindOf(value, &kind) || kind != HandleKind::kAccelerator) {
    return FALSE;
  }
  return HandleTable::Instance().Remove(value) ? TRUE : FALSE;
}

int CopyAcceleratorTableW(HACCEL table, ACCEL* out, int count) {
  auto entries = FindTable(table);
  if (!entries) return 0;
  const int size = static_cast<int>(entries->size());
  if (!out) return size;
  // A negative count copies nothing, and one beyond the table copies the whole table.
  const int copied = std::clamp(count, 0, size);
  std::copy_n(entries->begin(), copied, out);
  return copied;
}
