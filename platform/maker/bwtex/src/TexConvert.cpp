/*
 * Converts text between code page bytes and UTF-16 units. Both directions copy pure ASCII unit by
 * unit and give other text to the window layer. They treat a short buffer differently: the wide
 * result is cut and always terminated, while the byte result is refused with -1.
 */
#include "bwtex/TexConvert.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "win/Text.h"

int TexConvertText(int kind, LPCSTR source, int sourceBytes, LPWSTR buffer, int bufferUnits) {
  if (kind != kTexConvertMultiByteToWide || !buffer || bufferUnits <= 0) return -1;
  buffer[0] = 0;
  if (!source) return 0;
  std::string_view text(source, sourceBytes < 0
                                    ? std::strlen(source)
                                    : strnlen(source, static_cast<size_t>(sourceBytes)));
  // ASCII is the same in both forms and needs no converter.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // One unit is kept back for the terminator: "abcd" into 3 units stores "ab" and returns 2.
    const size_t units = std::min(text.size(), static_cast<size_t>(bufferUnits - 1));
    std::copy_n(text.begin(), units, buffer);
    buffer[units] = 0;
    return static_cast<int>(units);
  }
  const std::optional<std::u16string> wide = win::AnsiToWide(text);
  if (!wide) return -1;
  const size_t units = std::min(wide->size(), static_cast<size_t>(bufferUnits - 1));
  std::copy_n(wide->begin(), units, buffer);
  buffer[units] = 0;
  return static_cast<int>(units);
}

// A negative sourceUnits takes the terminator along, so "ab" with -1 gives 3 bytes; an explicit
// count adds no terminator. Without a buffer the result is the size needed.
int TexConvertWideText(LPCWSTR source, int sourceUnits, LPSTR buffer, int bufferBytes) {
  if (!source || sourceUnits == 0) return 0;
  const size_t units =
      sourceUnits < 0 ? std::char_traits<char16_t>::length(source) + 1 : static_cast<size_t>(sourceUnits);
  if (std::all_of(source, source + units, [](char16_t c) { return c < 0x80; })) {
    if (!buffer || bufferBytes <= 0) return static_cast<int>(units);
    if (units > static_cast<size_t>(bufferBytes)) return -1;
    std::copy_n(source, units, buffer);
    return static_cast<int>(units);
  }
  if (!buffer || bufferBytes <= 0) {
    return WideCharToMultiByte(CP_SHIFT_JIS, 0, source, sourceUnits, nullptr, 0, nullptr, nullptr);
  }
  const int written = WideCharToMultiByte(CP_SHIFT_JIS, 0, source, sourceUnits, buffer,
                                          bufferBytes, nullptr, nullptr);
  // The converter's 0 means failure, which callers see as -1.
  return written > 0 ? written : -1;
}
