/*
 * Formats a GUID as braced uppercase hexadecimal text, as a string or into a caller's buffer.
 */
#include "com/Guid.h"

#include <cstdio>

#include "win/Text.h"

namespace com {

std::u16string GuidToString(REFGUID g) {
  // The text has 38 characters, 39 with its NUL.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return win::Utf8ToWide(buf);
}

}  // namespace com

int StringFromGUID2(REFGUID guid, LPOLESTR out, int size) {
  std::u16string text = com::GuidToString(guid);
  // A short buffer stays untouched and gives 0; success returns 39, counting the NUL.
  if (!out || size < static_cast<int>(text.size()) + 1) return 0;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = u'\0';
  return static_cast<int>(text.size()) + 1;
}
