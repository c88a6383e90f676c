/*
 * Fills the three tiling choices from the stored record when the dialog starts and, after IDOK,
 * saves them back and tiles the open palettes.
 */
#include "PaletteDisplayDialog.h"

#include "PaletteTiling.h"

namespace core {

BOOL CPaletteDisplayDialog::OnInitDialog() {
  PaletteTilingRecord record;
  record.Load();
  m_direction = record.direction;
  m_fitScreen = record.fitScreen;
  m_alignInner = record.alignInner;
  return TRUE;
}

INT_PTR CPaletteDisplayDialog::DoModal() {
  const INT_PTR result = CBxDialog::DoModal();
  if (result != IDOK) return result;
  PaletteTilingRecord record;
  record.direction = m_direction;
  record.fitScreen = m_fitScreen;
  record.alignInner = m_alignInner;
  record.Save();
  // Flush is the opposite of alignInner, so a 1 there passes false.
  TilePalettes(m_direction, m_alignInner != 1, m_fitScreen == 1);
  return result;
}

}  // namespace core
