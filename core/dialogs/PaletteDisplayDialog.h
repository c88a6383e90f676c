// Dialog 380 "ﾊﾟﾚｯﾄ表示の設定": the edge the open palettes are tiled along
// and the two tiling options, shown from the stored settings (record 207).
// OK stores what the user chose and tiles the palettes by it at once.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the user's choices are made through the class library's dialog
// responder on the three values below.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kPaletteDisplayDialogId = 380;

class CPaletteDisplayDialog : public CBxDialog {
 public:
  CPaletteDisplayDialog() : CBxDialog(kPaletteDisplayDialogId) {}

  // After OK the record is saved and the palettes are tiled.
  INT_PTR DoModal() override;

  // The record's fields: the edge (PaletteTilingDirection), fit the
  // screen, align the inner edges.
  int16_t m_direction = 0;
  int16_t m_fitScreen = 0;
  int16_t m_alignInner = 0;

 protected:
  BOOL OnInitDialog() override;
};

}  // namespace core
