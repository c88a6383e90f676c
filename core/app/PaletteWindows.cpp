#include "PaletteWindows.h"

#include "../dialogs/FactoryDialogs.h"
#include "DialogManager.h"
#include "StatusElements.h"
#include "win/Window.h"

namespace core {

namespace {

// The palettes enabled or disabled as whole windows; the parts palette
// (369) goes through its parts control.
constexpr uint32_t kCommandPaletteWindows[] = {227, 224, 350, 172, 209};
constexpr int kPalettesSet = 1;

}  // namespace

int SetPaletteWindowsEnabled(uint32_t command, int disable) {
  const BOOL enable = disable == 0 ? TRUE : FALSE;
  for (uint32_t id : kCommandPaletteWindows) {
    if (CBxDialog* palette = FindDialogWindow(id)) EnableWindow(palette->GetSafeHwnd(), enable);
  }
  if (auto* parts = dynamic_cast<CPartsWindow*>(FindDialogWindow(kPartsPaletteId))) {
    parts->EnablePartsControl(enable);
  }
  if (disable == 0) return AddCommandHistory(command);
  SuppressNextCommandRefresh();
  return kPalettesSet;
}

}  // namespace core
