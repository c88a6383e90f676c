#include "ColorPaletteStore.h"

#include <string>
#include <vector>

#include "../app/RegistryKeys.h"

namespace core {

namespace {

std::u16string PaletteKeyName(int number) {
  const std::string digits = std::to_string(number);
  return u"Palette" + std::u16string(digits.begin(), digits.end());
}

// The number of the first palette of the name, 0 when none bears it.
int FindPalette(const std::u16string& name, int count) {
  for (int n = 1; n <= count; ++n) {
    if (ColorPaletteName(n) == name) return n;
  }
  return 0;
}

}  // namespace

bool LoadColorPalette(const char16_t* path, CBxColorPalette& palette) { return palette.Load(path); }

int ColorPaletteCount() {
  CBxCommonKey key;
  LONG count = 0;
  if (!key.Open(kColorPaletteKey) || key.QueryValue(nullptr, u"Count", &count) != ERROR_SUCCESS) {
    return 0;
  }
  return static_cast<int>(count);
}

std::u16string ColorPaletteName(int number) {
  CBxCommonKey key;
  std::u16string name;
  if (!key.Open(kColorPaletteKey) ||
      key.ReadText(PaletteKeyName(number).c_str(), u"Name", name) != ERROR_SUCCESS) {
    return {};
  }
  return name;
}

int SelectCurrentColorPalette(CBxColorPalette** palette) {
  ReleaseCurrentColorPalette();
  const int count = ColorPaletteCount();
  CBxCommonKey key;
  key.Open(kColorPaletteKey, kKeyWriteCreate);
  std::u16string inUse;
  key.ReadText(nullptr, u"Current2", inUse);
  int number = FindPalette(inUse, count);
  if (number == 0) {
    std::u16string kept;
    key.ReadText(nullptr, u"Current", kept);
    number = FindPalette(kept, count);
    if (number != 0) key.WriteText(nullptr, u"Current2", kept.c_str());
  }
  if (number == 0) {
    number = 1;
    const std::u16string first = ColorPaletteName(number);
    key.WriteText(nullptr, u"Current2", first.c_str());
    key.WriteText(nullptr, u"Current", first.c_str());
  }
  key.Close();
  ResetCurrentColorPalette();
  CBxColorPalette& current = CurrentColorPalette();
  LoadColorPalette((u"ColorPalette\\" + PaletteKeyName(number)).c_str(), current);
  if (palette) *palette = &current;
  return static_cast<int>(current.ColorCount());
}

void ReleaseCurrentColorPalette() { ResetCurrentColorPalette(); }

}  // namespace core
