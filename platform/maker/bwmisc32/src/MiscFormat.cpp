#include "bwmisc32/MiscFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Sign, digit, point, 17 decimals, "e", exponent sign and three digits.
constexpr size_t kLongestText = 26;

}  // namespace

int MiscFormatReal(double value, int digits, char* buffer, int size) {
  if (!std::isfinite(value) || digits < 0 || digits > kMiscMaxRealDigits || !buffer) return 0;
  std::array<char, kLongestText> text{};
  // to_chars does not depend on the locale: the point is always ".".
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value,
                                                     std::chars_format::scientific, digits);
  if (written.ec != std::errc{}) return 0;
  const int length = static_cast<int>(written.ptr - text.data());
  if (length + 1 > size) return 0;
  std::memcpy(buffer, text.data(), static_cast<size_t>(length));
  buffer[length] = '\0';
  if (char* marker = std::strchr(buffer, 'e')) *marker = 'E';
  return length;
}
