#include "win/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Atoms.h"
#include "HandleTable.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Text.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

struct ClipboardState {
  std::recursive_mutex mutex;
  bool open = false;
  DWORD openThread = 0;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::vector<std::pair<UINT, HANDLE>> formats;  // in the order set
};

ClipboardState& Clip() {
  static ClipboardState state;
  return state;
}

bool OpenByCaller() { return Clip().open && Clip().openThread == GetCurrentThreadId(); }

// Clipboard data is a GDI object or a global memory block.
void FreeData(HANDLE h) {
  if (!h) return;
  HandleKind kind;
  if (HandleTable::Instance().KindOf(BwHandleValue(h), &kind)) {
    DeleteObject(h);
  } else {
    GlobalFree(h);
  }
}

std::pair<UINT, HANDLE>* Find(UINT format) {
  auto& f = Clip().formats;
  auto it = std::find_if(f.begin(), f.end(), [format](const auto& e) { return e.first == format; });
  return it == f.end() ? nullptr : &*it;
}

// The text format that the other one can stand in for, or 0.
UINT StandIn(UINT format) {
  if (format == CF_TEXT) return CF_UNICODETEXT;
  if (format == CF_UNICODETEXT) return CF_TEXT;
  return 0;
}

HGLOBAL BlockOf(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

// Converts the stand-in text into format; null when impossible.
HGLOBAL ConvertText(UINT format, HANDLE from) {
  const void* p = GlobalLock(from);
  if (!p) return nullptr;
  size_t size = GlobalSize(from);
  HGLOBAL result = nullptr;
  if (format == CF_UNICODETEXT) {
    const char* text = static_cast<const char*>(p);
    auto wide = win::AnsiToWide(std::string_view(text, strnlen(text, size)));
    if (wide) result = BlockOf(wide->c_str(), (wide->size() + 1) * sizeof(char16_t));
  } else {
    const auto* text = static_cast<const char16_t*>(p);
    size_t units = 0;
    while (units < size / 2 && text[units]) ++units;
    auto ansi = win::WideToAnsi(std::u16string_view(text, units));
    if (ansi) result = BlockOf(ansi->c_str(), ansi->size() + 1);
  }
  GlobalUnlock(from);
  return result;
}

}  // namespace

UINT RegisterClipboardFormatW(LPCWSTR name) {
  return name ? win::detail::RegisterAtomName(name) : 0;
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name) return 0;
  auto wide = win::AnsiToWide(name);
  return wide ? win::detail::RegisterAtomName(*wide) : 0;
}

int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int max) {
  std::u16string name;
  if (!buffer || max <= 0 || !win::detail::RegisteredAtomName(format, &name)) return 0;
  int n = std::min<int>(max - 1, static_cast<int>(name.size()));
  std::copy_n(name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

BOOL OpenClipboard(HWND owner) {
  std::lock_guard lock(Clip().mutex);
  if (Clip().open && Clip().openThread != GetCurrentThreadId()) return FALSE;
  Clip().open = true;
  Clip().openThread = GetCurrentThreadId();
  Clip().opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller()) return FALSE;
  Clip().open = false;
  Clip().opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller()) return FALSE;
  if (Clip().owner && Clip().owner != Clip().opener)
    SendMessageW(Clip().owner, WM_DESTROYCLIPBOARD, 0, 0);
  for (auto& [format, data] : Clip().formats) FreeData(data);
  Clip().formats.clear();
  Clip().owner = Clip().opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller() || format == 0) return nullptr;
  if (auto* existing = Find(format)) {
    if (existing->second != data) FreeData(existing->second);
    existing->second = data;
  } else {
    Clip().formats.emplace_back(format, data);
  }
  return data ? data : reinterpret_cast<HANDLE>(static_cast<uintptr_t>(format));
}

HANDLE GetClipboardData(UINT format) {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller()) return nullptr;
  if (auto* entry = Find(format)) {
    if (!entry->second && Clip().owner) {
      SendMessageW(Clip().owner, WM_RENDERFORMAT, format, 0);
      entry = Find(format);
    }
    return entry ? entry->second : nullptr;
  }
  UINT other = StandIn(format);
  auto* source = other ? Find(other) : nullptr;
  if (!source || !source->second) return nullptr;
  HGLOBAL converted = ConvertText(format, source->second);
  if (converted) Clip().formats.emplace_back(format, converted);
  return converted;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard lock(Clip().mutex);
  UINT other = StandIn(format);
  return Find(format) || (other && Find(other));
}

UINT EnumClipboardFormats(UINT previous) {
  std::lock_guard lock(Clip().mutex);
  if (!OpenByCaller()) return 0;
  std::vector<UINT> order;
  for (auto& [format, data] : Clip().formats) order.push_back(format);
  for (UINT f : {CF_TEXT, CF_UNICODETEXT}) {
    if (Find(StandIn(f)) && std::find(order.begin(), order.end(), f) == order.end())
      order.push_back(f);
  }
  if (previous == 0) return order.empty() ? 0 : order.front();
  auto it = std::find(order.begin(), order.end(), previous);
  return (it == order.end() || it + 1 == order.end()) ? 0 : *(it + 1);
}

int CountClipboardFormats() {
  std::lock_guard lock(Clip().mutex);
  return static_cast<int>(Clip().formats.size());
}

HWND GetClipboardOwner() {
  std::lock_guard lock(Clip().mutex);
  return Clip().owner;
}
