// BSTR, the text of OLE automation: UTF-16 units with their length kept in
// the four bytes before the first unit (in bytes, without the NUL), and a NUL
// after the last unit. A BSTR may hold NULs; the null BSTR stands for the
// empty text. Blocks come from the C heap, so a BSTR is freed exactly once,
// by SysFreeString.
#pragma once

#include <string_view>

#include "com/Guid.h"

using BSTR = OLECHAR*;

// A copy of the NUL-terminated text; null for a null text.
BSTR SysAllocString(LPCOLESTR text);
// length units copied from text, or left zero when text is null.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
// length bytes copied from data (or zeroed when data is null), followed by
// a NUL unit; the length prefix keeps the odd byte count.
BSTR SysAllocStringByteLen(LPCSTR data, UINT length);
// Replaces *target by a copy of text (the old block is freed); FALSE when out
// of memory, leaving *target unchanged.
BOOL SysReAllocString(BSTR* target, LPCOLESTR text);
void SysFreeString(BSTR text);
// Units and bytes of the text; 0 for null.
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

namespace com {

// The units of a BSTR (empty for null).
inline std::u16string_view BstrView(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }
inline BSTR AllocBstr(std::u16string_view text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace com
