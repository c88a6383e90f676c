// Logical palettes, their selection into DCs and the screen's system
// palette (win/Palette.h).
#include "win/Palette.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "GdiObjects.h"
#include "WindowManager.h"
#include "win/Input.h"
#include "win/Window.h"

namespace win::detail {

const std::vector<PALETTEENTRY>& StaticColours() {
  static const std::vector<PALETTEENTRY> colours = {
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
      {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
      {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
      {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
      {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};
  return colours;
}

namespace {

constexpr UINT kMaxPaletteEntries = 1024;
constexpr int kSystemEntries = 256;
constexpr int kLowStatic = 10;    // entries 0-9 hold static colours
constexpr int kHighStatic = 246;  // and so do 246-255

// The screen's system palette: the static colours at both ends, the free
// entries between them given out by realisations.
struct SystemPalette {
  std::mutex mutex;
  bool paletteDisplay = false;
  std::array<PALETTEENTRY, kSystemEntries> entries{};
  std::array<bool, kSystemEntries> taken{};

  void Reset() {
    const auto& fixed = StaticColours();
    entries.fill(PALETTEENTRY{0, 0, 0, 0});
    taken.fill(false);
    for (int i = 0; i < kLowStatic; ++i) entries[i] = fixed[i];
    for (int i = kHighStatic; i < kSystemEntries; ++i)
      entries[i] = fixed[i - kHighStatic + kLowStatic];
  }
  SystemPalette() { Reset(); }
};

SystemPalette& System() {
  static SystemPalette system;
  return system;
}

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool IsStaticColour(const PALETTEENTRY& e) {
  const auto& fixed = StaticColours();
  return std::any_of(fixed.begin(), fixed.end(), [&](const auto& s) { return SameColour(s, e); });
}

// Lays the palette into the system palette; the entries that took another
// colour.
UINT LayIntoSystemPalette(const PaletteObject& paletteObject, bool foreground) {
  const auto* palette = &paletteObject;
  SystemPalette& system = System();
  std::lock_guard lock(system.mutex);
  if (foreground) {
    // The foreground palette owns the free entries: they start over.
    for (int i = kLowStatic; i < kHighStatic; ++i) system.taken[i] = false;
  }
  auto present = [&](const PALETTEENTRY& e) {
    for (int i = kLowStatic; i < kHighStatic; ++i) {
      if (system.taken[i] && SameColour(system.entries[i], e)) return true;
    }
    return false;
  };
  UINT mapped = 0;
  int next = kLowStatic;
  for (const PALETTEENTRY& e : palette->entries) {
    if (IsStaticColour(e) || present(e)) continue;
    while (next < kHighStatic && system.taken[next]) ++next;
    if (next == kHighStatic) break;
    if (!SameColour(system.entries[next], e)) ++mapped;
    system.entries[next] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
    system.taken[next] = true;
  }
  return mapped;
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palVersion != kLogPaletteVersion || palette->palNumEntries == 0 ||
      palette->palNumEntries > kMaxPaletteEntries) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<PaletteObject>();
  object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return NewPalette(std::move(object));
}

HPALETTE CreateHalftonePalette(HDC) {
  static constexpr BYTE kLevels[] = {0, 51, 102, 153, 204, 255};
  constexpr int kGreySteps = 20;
  constexpr int kGreyStep = 12;
  auto object = std::make_shared<PaletteObject>();
  const auto& fixed = StaticColours();
  object->entries.assign(fixed.begin(), fixed.begin() + kLowStatic);
  for (BYTE r : kLevels) {
    for (BYTE g : kLevels) {
      for (BYTE b : kLevels) object->entries.push_back(PALETTEENTRY{r, g, b, 0});
    }
  }
  for (int k = 1; k <= kGreySteps; ++k) {
    const BYTE grey = static_cast<BYTE>(k * kGreyStep);
    object->entries.push_back(PALETTEENTRY{grey, grey, grey, 0});
  }
  object->entries.insert(object->entries.end(), fixed.begin() + kLowStatic, fixed.end());
  return NewPalette(std::move(object));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background) {
  auto dc = FindDc(hdc);
  auto object = FindPalette(palette);
  if (!dc || !object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HPALETTE old = dc->state.palette;
  ++object->selectCount;
  dc->state.palette = palette;
  dc->state.paletteBackground = background != FALSE;
  if (auto previous = FindPalette(old)) --previous->selectCount;
  return old;
}

UINT RealizePalette(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc) return GDI_ERROR;
  auto palette = FindPalette(dc->state.palette);
  if (!palette || palette->stock || !BwIsPaletteDisplay() || dc->vectorSurface) return 0;
  // A palette selected for the foreground is realised in the foreground
  // only by a window inside the active window (or a DC of no window); the
  // others lay theirs into the entries left free. Two windows that realise
  // their palettes whenever the other changes the system palette so come
  // to rest: the active one keeps its entries and the other's realisation
  // then changes nothing.
  const bool foreground = !dc->state.paletteBackground &&
                          (!dc->hwnd || win::detail::RootOf(dc->hwnd) == GetActiveWindow());
  const UINT mapped = LayIntoSystemPalette(*palette, foreground);
  // A realisation that changed the system palette is announced to every
  // top-level window, naming the window whose DC realised it.
  if (mapped && !dc->state.paletteBackground && dc->hwnd && IsWindow(dc->hwnd)) {
    const HWND changedBy = dc->hwnd;
    const std::vector<HWND> tops = win::detail::TopLevelWindows();
    for (HWND top : tops) {
      if (IsWindow(top))
        SendMessageW(top, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(changedBy), 0);
    }
  }
  return mapped;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  auto object = FindPalette(palette);
  if (!object) return 0;
  const UINT size = static_cast<UINT>(object->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  const UINT n = std::min(count, size - start);
  std::copy_n(object->entries.begin() + start, n, entries);
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  auto object = FindPalette(palette);
  if (!object) return CLR_INVALID;
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  UINT best = 0;
  long bestDistance = -1;
  for (UINT i = 0; i < object->entries.size(); ++i) {
    const PALETTEENTRY& e = object->entries[i];
    const long dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!BwIsPaletteDisplay()) return 0;
  if (!entries) return kSystemEntries;
  if (start >= kSystemEntries) return 0;
  SystemPalette& system = System();
  std::lock_guard lock(system.mutex);
  const UINT n = std::min<UINT>(count, kSystemEntries - start);
  std::copy_n(system.entries.begin() + start, n, entries);
  return n;
}

void BwSetPaletteDisplay(bool palette) {
  SystemPalette& system = System();
  std::lock_guard lock(system.mutex);
  system.paletteDisplay = palette;
  system.Reset();
}

bool BwIsPaletteDisplay() {
  SystemPalette& system = System();
  std::lock_guard lock(system.mutex);
  return system.paletteDisplay;
}
