// The tiling of the open palettes along one edge of the application window
// by the stored palette display settings (record 207: the edge, fitting the
// screen, aligning the inner edges). Commands and the first window's layout
// tile with the stored settings; the settings dialog (template 380) tiles
// with the ones the user chose.
//
// The record and the tiling are complete; the settings dialog is
// PaletteDisplayDialog.h.
#pragma once

#include <cstdint>

#include "../app/DialogValueRecord.h"

namespace core {

inline constexpr uint16_t kPaletteTilingRecordId = 207;

// The edges the palettes are tiled along.
enum PaletteTilingDirection : int16_t {
  kTileRight = 1,
  kTileLeft = 2,
  kTileUp = 3,
  kTileDown = 4,
};

// Record 207: field 1 the direction, 2 fit the screen, 3 align the inner
// edges (all 16-bit).
class PaletteTilingRecord : public DialogValueRecord {
 public:
  PaletteTilingRecord() : DialogValueRecord(kPaletteTilingRecordId) {}
  int16_t direction = 0;
  int16_t fitScreen = 0;
  int16_t alignInner = 0;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;
};

// Moves the open modeless palettes (all but the clip window 369, which
// stays where it is) along the edge of direction: stacked from the top for
// right and left, side by side from the left for up and down, overlapping
// evenly where they do not fit. flush puts each palette against the edge;
// otherwise their inner edges align. fitScreen tiles in the whole screen
// instead of the application's client area.
void TilePalettes(int32_t direction, bool flush, bool fitScreen);
// Loads record 207 and tiles by it.
void TilePalettesFromRecord();

}  // namespace core
