/*
 * Passes each group of process-wide releases on to the modules that own the caches, and keeps the
 * one on-demand library handle that loading and unloading share.
 */
#include "CommonDialogCaches.h"

#include "ColorPaletteStore.h"
#include "CommonDialogFonts.h"
#include "FileAccess.h"
#include "FontFacePickers.h"
#include "MeasurementFields.h"

namespace core {

namespace {

HMODULE& OnDemandLibrary() {
  static HMODULE library = nullptr;
  return library;
}

}  // namespace

void DiscardCommonDialogCaches() { DropCommonDialogFontCache(); }

void ReleaseCommonDialogTexts() { ReleaseCurrentColorPalette(); }

void ReleaseCommonDialogLists() {
  files::ReleaseFileAccess();
  ReleaseMeasureFields();
  ReleaseFontPickerLists();
}

HMODULE LoadCommonDialogLibrary(LPCSTR fileName) {
  HMODULE& library = OnDemandLibrary();
  // A failed load leaves the handle null, so the next call tries again; once one is loaded,
  // fileName is ignored.
  if (!library && fileName) library = LoadLibraryA(fileName);
  return library;
}

void UnloadCommonDialogLibrary() {
  HMODULE& library = OnDemandLibrary();
  if (!library) return;
  FreeLibrary(library);
  library = nullptr;
}

}  // namespace core
