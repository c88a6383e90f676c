#include "bwvda/VdaPassword.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/Paths.h"

namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kFieldBytes = 8;

std::vector<uint8_t> ReadBytes(const std::u16string& path) {
  const auto linux = win::LinuxPathFromWindows(path);
  if (!linux) return {};
  std::ifstream in(*linux, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each stored byte is the typed byte rotated left by three bits. A
// weakness of the format: the rotation hides nothing, anyone who can read
// the control file reads the password back, and the field's 8 bytes cap
// it (a longer password can never match, so the password dialog takes at
// most 8 characters for these files).
std::string Unscramble(const uint8_t* field) {
  std::string plain;
  for (size_t i = 0; i < kFieldBytes; ++i) {
    const uint8_t b = field[i];
    const auto c = static_cast<char>(static_cast<uint8_t>((b >> 3) | (b << 5)));
    if (c == '\0') break;
    plain.push_back(c);
  }
  return plain;
}

bool FieldEmpty(const uint8_t* field) {
  return std::all_of(field, field + kFieldBytes, [](uint8_t b) { return b == 0; });
}

// -1 not matched, 0 matched (none typed: matched when the field is empty,
// or always with noneMatches).
int CompareField(const uint8_t* field, const char* password, bool noneMatches) {
  if (!password) return FieldEmpty(field) || noneMatches ? 0 : -1;
  if (FieldEmpty(field)) return -1;
  return Unscramble(field) == password ? 0 : -1;
}

}  // namespace

int VdaCheckFilePassword(const char16_t* path, const char* password) {
  if (!path) return 1;
  const std::u16string file(path);
  const size_t separator = file.find_last_of(u"\\/:");
  const size_t dot = file.find_last_of(u'.');
  if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator))
    return 1;
  const std::u16string extension = file.substr(dot + 1);
  if (extension.size() != 3 || (extension[0] | 0x20) != u'b' || (extension[1] | 0x20) != u'x' ||
      (extension[2] | 0x20) != u'w')
    return 1;
  const std::vector<uint8_t> control = ReadBytes(file.substr(0, dot) + u".CTL");
  if (control.size() < kHeaderBytes + kFieldBytes) return 1;
  if ((control[0] | 0x20) != 'v' || control[1] != '0' || (control[2] != '2' && control[2] != '3'))
    return 1;
  const int result = CompareField(control.data() + kHeaderBytes, password, false);
  if (result != 0 || control[2] != '3') return result;
  const std::vector<uint8_t> document = ReadBytes(file);
  if (document.size() < kFieldBytes) return 1;
  return CompareField(document.data(), password, true);
}
