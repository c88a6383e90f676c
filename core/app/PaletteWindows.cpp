#include "PaletteWindows.h"

#include "DialogManager.h"
#include "StatusElements.h"
#include "win/Window.h"

namespace core {

namespace {

constexpr uint32_t kCommandPalettes[] = {227, 224, 350, 172, 209, kPartsPaletteId};
constexpr int kPalettesSet = 1;

}  // namespace

int SetPaletteWindowsEnabled(uint32_t command, int disable) {
  for (uint32_t id : kCommandPalettes) {
    if (CBxDialog* palette = FindDialogWindow(id)) {
      EnableWindow(palette->GetSafeHwnd(), disable == 0 ? TRUE : FALSE);
    }
  }
  if (disable == 0) return AddCommandHistory(command);
  SuppressNextCommandRefresh();
  return kPalettesSet;
}

}  // namespace core
