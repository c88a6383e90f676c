// GUID, the identifier of COM classes and interfaces, with its text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "win/WinTypes.h"

// Holds a 128-bit identifier as four fields, compares and hashes it by value, and converts it from
// and to text. ParseGuid checks the length and hyphens first, then has ParseHex read each run of
// digits, which takes them one by one from HexDigit. MakeGuid runs the same parser at compile
// time, so identifier constants cost no parsing at run time. The hash reads the same fields as
// operator==, so equal values land in the same bucket of an unordered container.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b ? TRUE : FALSE; }
inline BOOL IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
inline BOOL IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL{};

namespace com {

namespace detail {
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Reads digits from the left, so "F4" gives 15 * 16 + 4 = 244. The caller must ensure that pos +
// digits stays within s; *out is written only on success.
constexpr bool ParseHex(std::string_view s, size_t pos, size_t digits, unsigned long long* out) {
  unsigned long long v = 0;
  for (size_t i = 0; i < digits; ++i) {
    int d = HexDigit(s[pos + i]);
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  *out = v;
  return true;
}
}  // namespace detail

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces.
constexpr bool ParseGuid(std::string_view text, GUID* out) {
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return false;
    // With the braces gone, the fixed offsets below fit both forms.
    text = text.substr(1, 36);
  }
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
      text[23] != '-') {
    return false;
  }
  unsigned long long v = 0;
  // Filled locally, so a malformed text leaves *out unchanged.
  GUID g{};
  if (!detail::ParseHex(text, 0, 8, &v)) return false;
  g.Data1 = static_cast<DWORD>(v);
  if (!detail::ParseHex(text, 9, 4, &v)) return false;
  g.Data2 = static_cast<WORD>(v);
  if (!detail::ParseHex(text, 14, 4, &v)) return false;
  g.Data3 = static_cast<WORD>(v);
  // Offsets of the two-digit bytes; the step from 21 to 24 passes the hyphen at 23.
  constexpr size_t kBytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!detail::ParseHex(text, kBytePos[i], 2, &v)) return false;
    g.Data4[i] = static_cast<BYTE>(v);
  }
  *out = g;
  return true;
}

// For identifier constants: a malformed literal fails to compile.
consteval GUID MakeGuid(std::string_view text) {
  GUID g{};
  // A throw reached during constant evaluation is a compile error, never a run-time exception.
  if (!ParseGuid(text, &g)) throw "malformed GUID literal";
  return g;
}

// "{205228B3-F42D-11D3-BBF9-00E0290F0CA4}", upper-case hexadecimal.
std::u16string GuidToString(REFGUID guid);

}  // namespace com

// As Win32: writes the braced text and its NUL; answers the units written
// with the NUL, or 0 when size is below 39.
int StringFromGUID2(REFGUID guid, LPOLESTR out, int size);

template <>
struct std::hash<GUID> {
  size_t operator()(const GUID& g) const noexcept {
    // Data1 takes bits 0 to 31, Data2 bits 32 to 47 and Data3 bits 48 to 63, which relies on a
    // 64-bit size_t.
    size_t h = g.Data1 ^ (static_cast<size_t>(g.Data2) << 32) ^ (static_cast<size_t>(g.Data3) << 48);
    for (int i = 0; i < 8; ++i) h = h * 131 + g.Data4[i];
    return h;
  }
};
