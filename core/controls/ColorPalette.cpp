#include "ColorPalette.h"

#include "../app/RegistryKeys.h"

namespace core {

namespace {

constexpr char16_t kCommonRoot[] = u"Common\\";
constexpr size_t kBytesPerColor = 3;

}  // namespace

bool CBxColorPalette::Load(const char16_t* path) {
  CCommonRegistryKey key;
  if (key.Open((std::u16string(kCommonRoot) + (path ? path : u"")).c_str()) != S_OK) return false;
  LONG count = 0;
  if (key.QueryValue(nullptr, u"Count", &count) != ERROR_SUCCESS) count = 0;
  std::u16string name;
  if (key.ReadText(nullptr, u"Name", name) != ERROR_SUCCESS || name.empty() || count < 0) {
    return false;
  }
  std::vector<uint32_t> colors;
  if (count > 0) {
    std::vector<uint8_t> bytes;
    const size_t wanted = static_cast<size_t>(count) * kBytesPerColor;
    if (key.ReadBinary(nullptr, u"RGB", bytes) != ERROR_SUCCESS || bytes.size() < wanted) {
      return false;
    }
    for (size_t at = 0; at < wanted; at += kBytesPerColor) {
      colors.push_back(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16));
    }
  }
  name_ = std::move(name);
  colors_ = std::move(colors);
  return true;
}

}  // namespace core
