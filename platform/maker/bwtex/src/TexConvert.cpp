#include "bwtex/TexConvert.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "win/Text.h"

int TexConvertText(int kind, LPCSTR source, int sourceBytes, LPWSTR buffer, int bufferUnits) {
  if (kind != kTexConvertMultiByteToWide || !buffer || bufferUnits <= 0) return -1;
  buffer[0] = 0;
  if (!source) return 0;
  std::string_view text(source, sourceBytes < 0
                                    ? std::strlen(source)
                                    : strnlen(source, static_cast<size_t>(sourceBytes)));
  const std::optional<std::u16string> wide = win::AnsiToWide(text);
  if (!wide) return -1;
  const size_t units = std::min(wide->size(), static_cast<size_t>(bufferUnits - 1));
  std::copy_n(wide->begin(), units, buffer);
  buffer[units] = 0;
  return static_cast<int>(units);
}

int TexConvertWideText(LPCWSTR source, int sourceUnits, LPSTR buffer, int bufferBytes) {
  if (!source || sourceUnits == 0) return 0;
  const int needed =
      WideCharToMultiByte(CP_SHIFT_JIS, 0, source, sourceUnits, nullptr, 0, nullptr, nullptr);
  if (!buffer || bufferBytes <= 0) return needed;
  if (needed > bufferBytes) return -1;
  return WideCharToMultiByte(CP_SHIFT_JIS, 0, source, sourceUnits, buffer, bufferBytes, nullptr,
                             nullptr);
}
