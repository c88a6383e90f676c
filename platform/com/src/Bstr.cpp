#include "com/Bstr.h"

#include <cstdlib>
#include <cstring>

#include "win/Text.h"

namespace {

// The byte count sits just before the first unit.
constexpr size_t kBstrPrefix = sizeof(DWORD);

BYTE* BstrBlock(BSTR text) { return reinterpret_cast<BYTE*>(text) - kBstrPrefix; }

// A block for length bytes with the prefix and a NUL unit; null when out of
// memory or when the count does not fit the prefix.
BSTR AllocBstrBytes(const void* data, size_t length) {
  if (length > 0xFFFFFFFFu - kBstrPrefix - sizeof(OLECHAR)) return nullptr;
  auto* block = static_cast<BYTE*>(std::malloc(kBstrPrefix + length + sizeof(OLECHAR) + 1));
  if (!block) return nullptr;
  DWORD prefix = static_cast<DWORD>(length);
  std::memcpy(block, &prefix, kBstrPrefix);
  BYTE* units = block + kBstrPrefix;
  if (data) {
    std::memcpy(units, data, length);
  } else {
    std::memset(units, 0, length);
  }
  // An odd byte count still ends in a whole NUL unit.
  std::memset(units + length, 0, sizeof(OLECHAR) + 1);
  return reinterpret_cast<BSTR>(units);
}

}  // namespace

BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(win::WideLength(text)));
}

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  return AllocBstrBytes(text, static_cast<size_t>(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR data, UINT length) { return AllocBstrBytes(data, length); }

BOOL SysReAllocString(BSTR* target, LPCOLESTR text) {
  if (!target) return FALSE;
  BSTR copy = SysAllocString(text);
  if (text && !copy) return FALSE;
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text) std::free(BstrBlock(text));
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  DWORD prefix = 0;
  std::memcpy(&prefix, BstrBlock(text), kBstrPrefix);
  return prefix;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }
