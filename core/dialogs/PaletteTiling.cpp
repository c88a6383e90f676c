/*
 * Collects the open palettes with their measured sizes, works out the rectangle to tile in, and
 * moves each window along the chosen edge. Sizes are read once before anything moves, and the
 * order of the modeless dialog ids decides the order along the edge. Both tiling routines first
 * find the total and the largest size, then shorten the steps between neighbours when the total
 * does not fit.
 */
#include "PaletteTiling.h"

#include <algorithm>
#include <vector>

#include "../app/ApplicationRecords.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../proxies/ScriptObjectProxy.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace core {

namespace {

constexpr int32_t kTilingNormalWindowState = 1;
// The frame a normal document window keeps beside its scroll bars.
constexpr int32_t kTilingScrollBarFrame = 2;

struct TiledPalette {
  HWND window;
  int32_t width;
  int32_t height;
  int32_t nonClientHeight;
};

RECT TilingArea(bool fitScreen) {
  if (fitScreen) {
    // SM_CYFULLSCREEN leaves out the caption of a maximized window, so its height is added back.
    return {0, 0, GetSystemMetrics(SM_CXFULLSCREEN),
            GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION)};
  }
  CScriptObjectProxy root(TryGetRootObject());
  // A property that cannot be read counts as 0.
  const int32_t left = TryReadLong(root.Object(), u"ClientLeft").value_or(0);
  const int32_t top = TryReadLong(root.Object(), u"ClientTop").value_or(0);
  int32_t width = TryReadLong(root.Object(), u"ClientWidth").value_or(0);
  int32_t height = TryReadLong(root.Object(), u"ClientHeight").value_or(0);
  CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
  if (TryReadLong(window.Object(), u"WindowState").value_or(0) == kTilingNormalWindowState) {
    height -= GetSystemMetrics(SM_CYVSCROLL) + kTilingScrollBarFrame;
    width -= GetSystemMetrics(SM_CYHSCROLL) + kTilingScrollBarFrame;
  }
  // The clip window is not tiled itself; its client width comes off the right side, since left
  // stays as it was.
  if (GetPartsPaletteShown() != 0) {
    if (CBxDialog* clip = FindDialogWindow(kPartsPaletteId)) {
      RECT client{};
      GetClientRect(clip->GetSafeHwnd(), &client);
      width -= client.right - client.left;
    }
  }
  return {left, top, left + width, top + height};
}

std::vector<TiledPalette> OpenTiledPalettes() {
  std::vector<TiledPalette> palettes;
  std::vector<int32_t> ids;
  GetModelessDialogIds(ids);
  for (const int32_t id : ids) {
    // Negative ids must go before the cast, which would turn them into large unsigned ones.
    if (id < 0 || static_cast<uint32_t>(id) == kPartsPaletteId) continue;
    CBxDialog* dialog = FindDialogWindow(static_cast<uint32_t>(id));
    if (!dialog || !dialog->GetSafeHwnd()) continue;
    RECT frame{};
    RECT client{};
    GetWindowRect(dialog->GetSafeHwnd(), &frame);
    GetClientRect(dialog->GetSafeHwnd(), &client);
    const int32_t height = frame.bottom - frame.top;
    palettes.push_back({dialog->GetSafeHwnd(), frame.right - frame.left, height,
                        height - (client.bottom - client.top)});
  }
  return palettes;
}

int32_t LargestPaletteSize(const std::vector<TiledPalette>& palettes, int32_t TiledPalette::*size) {
  int32_t largest = 0;
  for (const TiledPalette& p : palettes) largest = std::max(largest, p.*size);
  return largest;
}

int32_t TotalPaletteSize(const std::vector<TiledPalette>& palettes, int32_t TiledPalette::*size) {
  int32_t sum = 0;
  for (const TiledPalette& p : palettes) sum += p.*size;
  return sum;
}

void MovePalette(HWND window, int32_t x, int32_t y) {
  // Only the position changes; size, stacking order and activation stay as they are.
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stacked from the area's top; palettes taller in total than the area
// overlap so that the last one still starts inside it.
void TileAlongSide(const std::vector<TiledPalette>& palettes, const RECT& area, bool right,
                   bool flush) {
  const int32_t widest = LargestPaletteSize(palettes, &TiledPalette::width);
  const int32_t total = TotalPaletteSize(palettes, &TiledPalette::height);
  const int32_t overflow = std::max(total - (area.bottom - area.top), 0);
  // The last palette has no step after it, so the overflow is shared among the others by height.
  // Three palettes of 300 in an area of 600 give overflow 300, spread 600 and steps of 150: tops
  // at 0, 150 and 300, the last ending at 600.
  const int32_t spread = total - palettes.back().height;
  int32_t y = area.top;
  for (size_t i = 0; i < palettes.size(); ++i) {
    const TiledPalette& p = palettes[i];
    int32_t x = 0;
    if (right) {
      x = area.right - (flush ? p.width : widest);
    } else {
      // Without flush the right edges line up: with widths 100 and 80, the narrower one starts 20
      // further in.
      x = flush ? area.left : area.left + widest - p.width;
    }
    MovePalette(p.window, x, y);
    // Leaving here also keeps a single palette, whose spread is 0, from reaching the division
    // below.
    if (i + 1 == palettes.size()) break;
    const int32_t step = p.height - p.height * overflow / spread;
    // The step falls to 0 or less once the last palette is as tall as the area; the frame and
    // caption height then keeps the palettes from landing on one spot.
    y += step < 1 ? p.nonClientHeight : step;
  }
}

// Side by side from the area's left; palettes wider in total than the area
// overlap evenly. A single palette wider than the area is placed at the
// left edge as it is.
void TileAlongTopOrBottom(const std::vector<TiledPalette>& palettes, const RECT& area, bool up,
                          bool flush) {
  const int32_t tallest = LargestPaletteSize(palettes, &TiledPalette::height);
  const int32_t total = TotalPaletteSize(palettes, &TiledPalette::width);
  const int32_t areaWidth = area.right - area.left;
  const auto count = static_cast<int32_t>(palettes.size());
  // Three palettes of 400 in a width of 1000 overlap by 200 / 2 = 100 and start at 0, 300 and 600.
  // The count test avoids dividing by zero.
  const int32_t overlap = total > areaWidth && count > 1 ? (total - areaWidth) / (count - 1) : 0;
  int32_t x = area.left;
  for (const TiledPalette& p : palettes) {
    int32_t y = 0;
    if (up) {
      y = flush ? area.top : area.top + tallest - p.height;
    } else {
      y = area.bottom - (flush ? p.height : tallest);
    }
    MovePalette(p.window, x, y);
    x += p.width - overlap;
  }
}

}  // namespace

void PaletteTilingRecord::ExchangeField(uint16_t index, uint16_t type, int exchange) {
  int16_t* const fields[] = {&direction, &fitScreen, &alignInner};
  // Field numbers start at 1, the array at 0; other numbers are ignored.
  if (index >= 1 && index <= std::size(fields))
    ExchangeShort(index, fields[index - 1], type, exchange);
}

void TilePalettes(int32_t direction, bool flush, bool fitScreen) {
  const std::vector<TiledPalette> palettes = OpenTiledPalettes();
  // TileAlongSide reads the last element, so an empty list must not get that far.
  if (palettes.empty()) return;
  const RECT area = TilingArea(fitScreen);
  switch (direction) {
    case kTileRight:
    case kTileLeft:
      TileAlongSide(palettes, area, direction == kTileRight, flush);
      break;
    case kTileUp:
    case kTileDown:
      TileAlongTopOrBottom(palettes, area, direction == kTileUp, flush);
      break;
    // Any other direction, such as the record's initial 0, leaves the palettes where they are.
    default:
      break;
  }
}

void TilePalettesFromRecord() {
  PaletteTilingRecord record;
  record.Load();
  TilePalettes(record.direction, record.alignInner != 1, record.fitScreen == 1);
}

}  // namespace core
