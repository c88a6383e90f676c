#include "ShortenTextToWidth.h"

#include <algorithm>

#include "PathUtilities.h"
#include "win/Text.h"

namespace core {

std::u16string ShortenTextToWidth(std::u16string_view text, int width) {
  const auto* wide = reinterpret_cast<LPCWSTR>(text.data());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
  std::string ansi(static_cast<size_t>(std::max(bytes, 0)), '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), ansi.data(), bytes, nullptr,
                        nullptr);
  std::string shown;
  paths::ShortenForDisplay(&shown, ansi, 1, width, true);
  const int units =
      MultiByteToWideChar(CP_ACP, 0, shown.data(), static_cast<int>(shown.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(std::max(units, 0)), u'\0');
  if (units > 0)
    MultiByteToWideChar(CP_ACP, 0, shown.data(), static_cast<int>(shown.size()),
                        reinterpret_cast<LPWSTR>(out.data()), units);
  return out;
}

}  // namespace core
