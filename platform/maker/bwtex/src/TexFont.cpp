#include "bwtex/TexFont.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>

#include "win/ByteOrder.h"
#include "win/Gdi.h"

namespace {

constexpr std::u16string_view kDefaultFace = u"ＭＳ 明朝";
constexpr std::u16string_view kDefaultStyle = u"標準";
constexpr int32_t kDefaultWeight = FW_NORMAL;

void PutName(uint8_t* at, std::u16string_view name) {
  for (size_t i = 0; i < name.size() && i + 1 < kTexFontNameUnits; ++i) {
    win::PutU16LE(at + 2 * i, name[i]);
  }
}

std::u16string NameAt(const uint8_t* at) {
  std::u16string name;
  for (int i = 0; i + 1 < kTexFontNameUnits; ++i) {
    char16_t c = win::ReadU16LE(at + 2 * i);
    if (!c) break;
    name.push_back(c);
  }
  return name;
}

// Advances measured once per face, weight, slant and character.
struct AdvanceKey {
  std::u16string face;
  int32_t weight;
  bool italic;
  WCHAR code;
  bool operator<(const AdvanceKey& o) const {
    return std::tie(face, weight, italic, code) < std::tie(o.face, o.weight, o.italic, o.code);
  }
};

int MeasureAdvance(const uint8_t* description, WCHAR code) {
  LOGFONTW lf = TexLogFontOf(description, kTexAdvanceUnits);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, &code, 1, &size);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return size.cx;
}

}  // namespace

void TexInitFontDesc(uint8_t* description) {
  if (!description) return;
  std::fill(description, description + kTexFontDescriptionBytes, uint8_t{0});
  win::PutI32LE(description + kTexFontWeightAt, kDefaultWeight);
  description[kTexFontCharSetAt] = SHIFTJIS_CHARSET;
  description[kTexFontScriptsAt] = kTexFontJapaneseScripts;
  PutName(description + kTexFontFaceAt, kDefaultFace);
  PutName(description + kTexFontStyleNameAt, kDefaultStyle);
}

std::u16string TexFontFaceName(const uint8_t* description) {
  return NameAt(description + kTexFontFaceAt);
}

std::u16string TexFontStyleName(const uint8_t* description) {
  return NameAt(description + kTexFontStyleNameAt);
}

LOGFONTW TexLogFontOf(const uint8_t* description, int emPixels) {
  LOGFONTW lf{};
  lf.lfHeight = -emPixels;
  lf.lfWeight = win::ReadI32LE(description + kTexFontWeightAt);
  lf.lfItalic = description[kTexFontItalicAt];
  lf.lfCharSet = description[kTexFontCharSetAt];
  lf.lfPitchAndFamily = description[kTexFontPitchAt];
  std::u16string face = TexFontFaceName(description);
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  return lf;
}

int TexGetCharWidth1024(const uint8_t* description, WCHAR code) {
  if (!description) return 0;
  AdvanceKey key{TexFontFaceName(description), win::ReadI32LE(description + kTexFontWeightAt),
                 description[kTexFontItalicAt] != 0, code};
  static std::mutex mutex;
  static std::map<AdvanceKey, int> advances;
  {
    std::lock_guard lock(mutex);
    auto it = advances.find(key);
    if (it != advances.end()) return it->second;
  }
  int advance = MeasureAdvance(description, code);
  std::lock_guard lock(mutex);
  advances.emplace(std::move(key), advance);
  return advance;
}
