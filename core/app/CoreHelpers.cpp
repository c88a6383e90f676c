#include "CoreHelpers.h"

#include "../commands/DocumentCommands.h"
#include "../maclib/Toolboxes.h"
#include "DialogManager.h"

namespace core {

namespace {

constexpr int32_t kPartsPaletteClosed = 2;
// The parts, fill and line palettes.
constexpr uint32_t kFirstOpenPalettes[] = {172, 227, 224};

}  // namespace

void RunReplaceCallback(ReplaceEvent, int32_t) {}

void LeaveDimensionMode(int32_t, int32_t) {}

void PlacePartsPalette(int32_t mode, int32_t, IScriptObject*) {
  if (mode == kPartsPaletteClosed) {
    CloseDialog(kPartsPaletteId);
    return;
  }
  if (!FindDialogWindow(kPartsPaletteId)) RunDialogById(kPartsPaletteId, nullptr, nullptr);
}

void OpenFirstOpenPalettes() {
  if (OpenDocumentCount() == 0) return;
  for (const uint32_t id : kFirstOpenPalettes) RunDialogById(id, nullptr, nullptr);
}

void SetToolBarVisibleByName(const char16_t* name, bool visible) {
  SetToolBarVisible(name, visible);
}

bool CatalogFlag() { return false; }

int32_t OnMacroDialogMessage(int32_t, shared::ScriptValue&) { return 1; }

}  // namespace core
