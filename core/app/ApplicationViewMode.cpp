/*
 * Moves the application object between its view modes: SetApplicationViewMode takes down what the
 * old mode put up, passes through normal, then sets up the new mode and stores it last. The mode
 * itself lives in the application object's m_nAppMode, while the catalog window handle and the
 * window-creation flag are plain values kept here for callers. A window in reference-figure
 * editing stops a switch before anything is taken down.
 */
#include "ApplicationViewMode.h"

#include "../commands/CatalogDisplayWindows.h"
#include "../commands/CommandLayer.h"
#include "../commands/GrayoutModes.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "CoreHelpers.h"
#include "D11ComApp.h"
#include "FullScreenToolbars.h"
#include "GuardedMembers.h"

namespace core {

namespace {

constexpr int16_t kReferenceEditWindowMode = 3;
constexpr uint32_t kNormalViewCheck = 3512;
constexpr uint32_t kLayoutViewCheck = 3368;
constexpr uint32_t kCatalogViewCheck = 3511;
constexpr int32_t kCatalogEditMode = 2017;
constexpr uint32_t kCatalogEditCommand = 177;
constexpr UINT kRefusalButtons = 1;

int32_t catalogWindow = 0;
bool creatingWindow = false;

// Makes the first window in reference-figure editing current in its
// collection; false when there is none.
bool ActivateReferenceEditWindow() {
  CScriptObjectProxy documents(u"Documents");
  // A callback returns false to stop its walk, and the inner walk's result is also the outer
  // callback's, so one match ends both walks and leaves none false.
  const bool none = ForEachItem(documents.Object(), [](IScriptObject* document) {
    CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
    return ForEachItem(windows.Object(), [&windows](IScriptObject* window) {
      if (TryReadLong(window, u"WindowMode").value_or(0) != kReferenceEditWindowMode) return true;
      const shared::ScriptArg current = shared::ScriptArg::InitObject(window);
      const shared::ScriptArg* args[] = {&current};
      TryPutRefPropertyByName(windows.Object(), u"Current", 1, args);
      return false;
    });
  });
  return !none;
}

// The view mode is the application object's display mode, which the
// command layer reads where it shows pages (CurrentDisplayMode).
int16_t StoredViewMode() { return static_cast<int16_t>(TheCoreApp().m_nAppMode); }
void StoreViewMode(int16_t mode) { TheCoreApp().m_nAppMode = mode; }

int16_t CurrentEditMode() {
  const CDocumentProxy document;
  return static_cast<int16_t>(TryCallForLong(document.Object(), u"GetEditMode").value_or(0));
}

}  // namespace

void SetApplicationViewMode(int16_t mode, bool /*rebuild*/) {
  const int16_t viewMode = StoredViewMode();
  // Asking for 1 in mode 1 or for 2 in mode 2 ends here, before the editing check; 3 in mode 3
  // goes on through both halves below.
  if (mode == viewMode && mode != kCatalogViewMode) return;
  if (ActivateReferenceEditWindow()) {
    ReportError(kReferenceEditingRefusal, kRefusalButtons, nullptr);
    SetCommandCheckState(kNormalViewCheck, true);
    return;
  }
  if (viewMode == kLayoutViewMode) {
    SetToolBarVisibleByName(kLayoutViewToolbar, false);
    ResetLayoutModes();
  } else if (viewMode == kCatalogViewMode) {
    SetToolBarVisibleByName(kCatalogViewToolbar, false);
    SetPageDisplayView(false);
    ResetGrayoutMode(kCatalogGrayoutMode);
    ResetGrayoutMode(kCatalogResetGrayoutMode);
  }
  // While the new view is set up the stored mode is 1, so whatever reads it meanwhile sees neither
  // the old view nor the unfinished one: a switch from 2 to 3 stores 1, then 3.
  StoreViewMode(kNormalViewMode);
  if (mode == kNormalViewMode) {
    SetCommandCheckState(kNormalViewCheck, true);
  } else if (mode == kLayoutViewMode) {
    SetCommandCheckState(kLayoutViewCheck, true);
    SetToolBarVisibleByName(kLayoutViewToolbar, true);
    ResetLayoutModes();
  } else if (mode == kCatalogViewMode) {
    SetCommandCheckState(kCatalogViewCheck, true);
    SetToolBarVisibleByName(kCatalogViewToolbar, true);
    SetPageDisplayView(true);
    SetGrayoutMode(kCatalogGrayoutMode);
    ResetGrayoutMode(kCatalogResetGrayoutMode);
    // Runs while the stored mode is still normal; an edit mode that cannot be read counts as 0 and
    // skips the command.
    if (CurrentEditMode() == kCatalogEditMode) RunCommand(kCatalogEditCommand);
  }
  StoreViewMode(mode);
}

int16_t ApplicationViewMode() { return StoredViewMode(); }

void SetCatalogWindowHandle(int32_t handle) { catalogWindow = handle; }
int32_t CatalogWindowHandle() { return catalogWindow; }

void SetWindowCreationFlag(bool on) { creatingWindow = on; }
bool WindowCreationFlag() { return creatingWindow; }

}  // namespace core
