/*
 * Both functions go through the system code page because ShortenForDisplay works on byte strings;
 * they differ only in the mode, 1 for the end and 2 for a path's middle.
 */
#include "ShortenTextToWidth.h"

#include <algorithm>

#include "PathUtilities.h"
#include "win/Text.h"

namespace core {

std::u16string ShortenTextToWidth(std::u16string_view text, int width) {
  std::string shown;
  paths::ShortenForDisplay(&shown, win::WideToAnsiLenient(text), 1, width, true);
  return win::AnsiToWideLenient(shown);
}

std::u16string ShortenPathToWidth(std::u16string_view path, int width) {
  std::string shown;
  paths::ShortenForDisplay(&shown, win::WideToAnsiLenient(path), 2, width, true);
  return win::AnsiToWideLenient(shown);
}

}  // namespace core
