#include "win/Accelerators.h"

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

struct AcceleratorEntry {
  BYTE flags;
  WORD key;
  WORD command;
};
using AcceleratorTable = std::vector<AcceleratorEntry>;

// The entries of a resource table, up to the one flagged last; false when the
// data ends before it.
bool ParseTable(const BYTE* data, DWORD size, AcceleratorTable* table) {
  for (size_t at = 0; at + kResourceEntryBytes <= size; at += kResourceEntryBytes) {
    const WORD flags = win::ReadU16LE(data + at);
    table->push_back({static_cast<BYTE>(flags & ~kLastEntryFlag), win::ReadU16LE(data + at + 2),
                      win::ReadU16LE(data + at + 4)});
    if (flags & kLastEntryFlag) return true;
  }
  return false;
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

BYTE Modifiers() {
  BYTE modifiers = 0;
  if (KeyDown(VK_SHIFT)) modifiers |= FSHIFT;
  if (KeyDown(VK_CONTROL)) modifiers |= FCONTROL;
  if (KeyDown(VK_MENU)) modifiers |= FALT;
  return modifiers;
}

bool Matches(const AcceleratorEntry& entry, const MSG& msg, BYTE modifiers) {
  if (entry.flags & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    return msg.wParam == entry.key && (entry.flags & kModifierFlags) == modifiers;
  }
  if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
  return msg.wParam == entry.key && (entry.flags & FALT) == (modifiers & FALT);
}

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, RT_ACCELERATOR);
  if (!found) return nullptr;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  auto table = std::make_shared<AcceleratorTable>();
  if (!data || !ParseTable(data, SizeofResource(module, found), table.get())) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return BwHandleFromValue<HACCEL>(
      HandleTable::Instance().Add(HandleKind::kAccelerator, std::move(table)));
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto entries = HandleTable::Instance().GetAs<AcceleratorTable>(BwHandleValue(table),
                                                                 HandleKind::kAccelerator);
  if (!entries) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!msg) return 0;
  const BYTE modifiers = Modifiers();
  for (const AcceleratorEntry& entry : *entries) {
    if (!Matches(entry, *msg, modifiers)) continue;
    SendMessageW(hwnd, WM_COMMAND, MAKELONG(entry.command, 1), 0);
    return 1;
  }
  return 0;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  HandleKind kind;
  const DWORD value = BwHandleValue(table);
  if (!HandleTable::Instance().KindOf(value, &kind) || kind != HandleKind::kAccelerator) {
    return FALSE;
  }
  return HandleTable::Instance().Remove(value) ? TRUE : FALSE;
}
