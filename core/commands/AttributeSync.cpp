#include "AttributeSync.h"

#include "../app/DialogManager.h"
#include "../dialogs/FactoryDialogs.h"

namespace core {

namespace {

CAttributePalette* OpenAttributePalette() {
  return dynamic_cast<CAttributePalette*>(FindDialogWindow(kAttributePaletteId));
}

}  // namespace

void SyncBorderAttributes(int32_t) {}
void SyncBorderFocusColor(int32_t) {}
void SyncUserLineStyles(int32_t) {}
void SyncLineWidth(int32_t) {}
void SyncArrowStyle(int32_t) {}
void SyncInteriorPattern(int32_t) {}
void SyncInteriorGradation(int32_t) {}
void SyncDotAppearance(int32_t) {}
void SyncDotFocusColor(int32_t) {}
void SyncDotWeight(int32_t) {}
void SyncDotStyle(int32_t) {}

void RefreshAttributeDialog(int group) {
  if (CAttributePalette* palette = OpenAttributePalette()) palette->RefreshGroup(group);
}

void RefreshInteriorDialog() {
  if (CAttributePalette* palette = OpenAttributePalette()) palette->RefreshInterior();
}

}  // namespace core
