#include "ColorPalette.h"

#include <algorithm>
#include <new>

#include "../app/RegistryKeys.h"

namespace core {

IMPLEMENT_DYNCREATE(CBxColorPalette, CObject)

namespace {

constexpr char16_t kCommonRoot[] = u"COMMON\\";
constexpr size_t kBytesPerColor = 3;
// The most colours whose bytes a 32-bit size still counts.
constexpr uint64_t kMaxStoredColors = 0xFFFFFFFFull / kBytesPerColor;

std::u16string CommonPath(const char16_t* subPath) {
  return std::u16string(kCommonRoot) + (subPath ? subPath : u"");
}

}  // namespace

int CBxColorPalette::GetName(std::u16string& text) const {
  text = name_;
  return static_cast<int>(text.size());
}

int CBxColorPalette::Add(uint32_t color) {
  colors_.push_back(color);
  return static_cast<int>(colors_.size() - 1);
}

void CBxColorPalette::SetAt(int index, uint32_t color) {
  if (index < 0 || static_cast<size_t>(index) >= colors_.size()) return;
  colors_[static_cast<size_t>(index)] = color;
}

void CBxColorPalette::RemoveAt(int index, int count) {
  if (index < 0 || count <= 0 || static_cast<size_t>(index) >= colors_.size()) return;
  const size_t end =
      std::min(colors_.size(), static_cast<size_t>(index) + static_cast<size_t>(count));
  colors_.erase(colors_.begin() + index, colors_.begin() + static_cast<std::ptrdiff_t>(end));
}

bool CBxColorPalette::Save(const char16_t* subPath) const {
  CBxCommonKey key;
  if (!key.Open(CommonPath(subPath).c_str(), kKeyWriteCreate)) return false;
  std::vector<uint8_t> rgb;
  rgb.reserve(colors_.size() * kBytesPerColor);
  for (uint32_t color : colors_) {
    rgb.insert(rgb.end(), {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                           static_cast<uint8_t>(color >> 16)});
  }
  return key.WriteText(nullptr, u"Name", name_.c_str()) == ERROR_SUCCESS &&
         key.SetValue(nullptr, u"Count", static_cast<LONG>(colors_.size())) == ERROR_SUCCESS &&
         key.WriteBinary(nullptr, u"RGB", rgb.data(), static_cast<DWORD>(rgb.size()));
}

bool CBxColorPalette::Load(const char16_t* subPath) {
  CBxCommonKey key;
  if (!key.Open(CommonPath(subPath).c_str())) return false;
  LONG count = 0;
  if (key.QueryValue(nullptr, u"Count", &count) != ERROR_SUCCESS) count = 0;
  std::u16string name;
  if (key.ReadText(nullptr, u"Name", name) != ERROR_SUCCESS || name.empty()) return false;
  // A count whose bytes would pass 32 bits is no palette's.
  if (count < 0 || static_cast<uint64_t>(count) > kMaxStoredColors) return false;
  std::vector<uint32_t> colors;
  // The colours' bytes must be exactly what the count says: colours beyond
  // it (also under a missing count) make the palette not whole.
  std::vector<uint8_t> bytes;
  if (key.ReadBinary(nullptr, u"RGB", bytes) != ERROR_SUCCESS) {
    if (count > 0) return false;
    bytes.clear();
  }
  if (bytes.size() != static_cast<size_t>(count) * kBytesPerColor) return false;
  colors.reserve(static_cast<size_t>(count));
  for (size_t at = 0; at < bytes.size(); at += kBytesPerColor) {
    colors.push_back(
        static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16)));
  }
  name_ = std::move(name);
  colors_ = std::move(colors);
  return true;
}

CBxColorPalette& CurrentColorPalette() {
  // Never destroyed: the library's unload empties it, which may come after
  // the static objects of the program are gone. Built in the module's own
  // storage rather than on the heap, so that unloading the module leaves
  // no block behind.
  alignas(CBxColorPalette) static unsigned char storage[sizeof(CBxColorPalette)];
  static CBxColorPalette* current = new (storage) CBxColorPalette;
  return *current;
}

void SetCurrentColorPalette(const CBxColorPalette& palette) { CurrentColorPalette() = palette; }

void ResetCurrentColorPalette() { CurrentColorPalette() = CBxColorPalette(); }

}  // namespace core
