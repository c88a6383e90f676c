/*
 * Copies a whole stream into a movable memory block that passes to the caller, and builds item
 * monikers. Both functions that take a name in code page 932 convert it through WideOfAnsi first.
 */
#include "shell/ContainerStreams.h"

#include <string>

#include "win/GlobalMemory.h"
#include "win/Text.h"

namespace {

constexpr char16_t kItemDelimiter[] = u"!";

}  // namespace

std::u16string WideOfAnsi(const char* text) {
  // Length -1 makes the count include the terminator, which the resize below drops. A failed
  // conversion keeps one unit, so the result is empty and the size never wraps below zero.
  const int units = MultiByteToWideChar(CP_SHIFT_JIS, 0, text, -1, nullptr, 0);
  std::u16string wide(static_cast<size_t>(units > 0 ? units : 1), u'\0');
  if (units > 0) MultiByteToWideChar(CP_SHIFT_JIS, 0, text, -1, wide.data(), units);
  wide.resize(wide.size() - 1);
  return wide;
}

HGLOBAL ReadStreamToGlobal(IStream* stream) {
  if (!stream) return nullptr;
  STATSTG stat{};
  // A size of 4 GB or more is refused because Read takes a 32-bit count.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.HighPart != 0) return nullptr;
  const ULONG size = stat.cbSize.LowPart;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* bytes = GlobalLock(block);
  ULONG read = 0;
  const bool whole = bytes && SUCCEEDED(stream->Read(bytes, size, &read)) && read == size;
  if (bytes) GlobalUnlock(block);
  if (!whole) {
    // Until the full size has been read, the block still belongs to this function.
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

HGLOBAL ReadStorageStreamToGlobal(IStorage* storage, const char* name) {
  if (!storage || !name) return nullptr;
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(WideOfAnsi(name).c_str(), nullptr,
                                 STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &stream))) {
    return nullptr;
  }
  HGLOBAL block = ReadStreamToGlobal(stream);
  stream->Release();
  return block;
}

HRESULT CreateItemMonikerFromAnsi(const char* itemName, IMoniker** moniker) {
  if (!moniker) return E_POINTER;
  *moniker = nullptr;
  if (!itemName) return E_INVALIDARG;
  return CreateItemMoniker(kItemDelimiter, WideOfAnsi(itemName).c_str(), moniker);
}
