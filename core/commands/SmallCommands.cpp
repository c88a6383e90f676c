/*
 * Carries out a set of small commands, chosen by number in SmallCommand's switch, plus two
 * separate jobs: saving an animated GIF by way of two dialogs, and classifying a file name. Most
 * commands pass their work on to a dialog, a popup menu or a numbered component method and answer
 * kCommandDone; kCommandCancelled stands for a cancelled dialog or an unlisted number. The GIF
 * save and the mode-dependent method catch exceptions and report them here, while the other paths
 * let them through to the caller.
 */
#include "SmallCommands.h"

#include <exception>
#include <optional>
#include <string>

#include "../app/ApplicationRecords.h"
#include "../app/CoreErrors.h"
#include "../app/CoreNatives.h"
#include "../app/DialogManager.h"
#include "../app/MacroDialogs.h"
#include "../app/MenuBars.h"
#include "../app/StatusElements.h"
#include "../dialogs/AnimatedGifDialog.h"
#include "../dialogs/GifFileDialog.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "DocumentCommands.h"
#include "GrayoutModes.h"
#include "bwvda/VdaPaths.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptValue.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr int32_t kEditPopupMenu = 321;
constexpr int32_t kObjectPopupMenu = 322;
constexpr int32_t kFirstMethod = 4016;
constexpr int32_t kSecondMethod = 2071;
constexpr int32_t kOtherMethod = 4018;
constexpr int32_t kRedrawSelectionMethod = 2027;
constexpr int32_t kPointEditMethod = 2035;
constexpr int16_t kPointEditPointMode = 3;
constexpr int16_t kPointEditPointCommand = 2;
// Saved data loaded, modal, help button; then made modeless and locked
// with the value 1.
constexpr uint32_t kMacroDialogFlags = 0x13;
constexpr int32_t kMacroDialogValue = 1;
// The marker with which the dialog runner starts the converter itself.
CBxDialog* const kRunnerStartsConverter = reinterpret_cast<CBxDialog*>(-1);

// The window itself is the toggle's state, so a palette closed by other means cannot put the
// command out of step. The dialog's own result is dropped.
int TogglePalette(uint32_t id) {
  if (FindDialogWindow(id)) {
    CloseDialog(id);
  } else {
    RunDialogById(id, nullptr, nullptr);
  }
  return shared::kCommandDone;
}

int SwitchMenuSet() {
  // A stored flag of 0 passes true and any other value false, so the request is the opposite of
  // the stored state.
  UseSimpleMenus(GetPersistedModeFlag() == 0);
  return shared::kCommandDone;
}

int RunModeDependentMethod() {
  try {
    // The first mode wins when both hold. The mode checks sit inside the try as well, so an error
    // in them is reported and the command still answers done.
    if (CheckGrayoutMode(kFirstMethodGrayoutMode)) {
      ExecuteCommandNumber(kFirstMethod);
    } else if (CheckGrayoutMode(kSecondMethodGrayoutMode)) {
      ExecuteCommandNumber(kSecondMethod);
    } else {
      ExecuteCommandNumber(kOtherMethod);
    }
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

int RunMacroDialog() {
  MacroDialogOptions options(kMacroDialogFlags, 0);
  options.modal = false;
  options.lock = true;
  options.value = kMacroDialogValue;
  shared::OwnedScriptValue data;
  return options.OpenByIndex(static_cast<int32_t>(kMacroDialogCommand), data);
}

int StartPointEdit() {
  const CEditSetupProxy setup;
  // The method is started by number alone, so the point mode and command have to be on the edit
  // setup before it runs.
  setup.SetPointMode(kPointEditPointMode);
  setup.SetPointCommand(kPointEditPointCommand);
  ExecuteCommandNumber(kPointEditMethod);
  // Comes after the method, so an exception from it leaves the next refresh in place.
  SuppressNextCommandRefresh();
  return shared::kCommandDone;
}

}  // namespace

int SaveGifAnimationCommand(uint32_t) {
  const CDocumentProxy document;
  for (;;) {
    // Both dialogs are built anew on each pass, so after a cancelled file dialog the settings
    // start from their constructed values again.
    CAnimatedGifDialog settings;
    CGifFileDialog file;
    if (RunDialogById(kAnimatedGifDialogId, &settings, nullptr) != IDOK) {
      return shared::kCommandCancelled;
    }
    if (RunDialogById(kGifFileDialogId, &file, nullptr) != IDOK) continue;
    try {
      // Pages and colour come from the dialog, the rest from the document; height goes before
      // width. The document is read inside the try, so a failed read is reported like a failed
      // save.
      document.SaveGIFAnimation(file.m_path.c_str(), settings.m_firstPage, settings.m_lastPage,
                                document.GetAGifTransparent(), settings.m_transparentColor,
                                settings.m_minimumRect != 0, document.GetAGifHeight(),
                                document.GetAGifWidth(), document.GetAGifDelay());
    } catch (...) {
      ReportCaughtError();
    }
    document.SetSaved(false);
    return shared::kCommandDone;
  }
}

bool ProbeDataFileKind(const char* path) {
  if (!path) return false;
  const std::optional<std::u16string> wide = win::AnsiToWide(path);
  if (!wide) return false;
  VDANAMEKIND answer{};
  if (VdaAnalyzePath(wide->c_str(), &answer) < 0) return false;
  return answer.kind == kVdaNameAddress || (answer.kind == kVdaNamePath && answer.detail != 0);
}

int SmallCommand(uint32_t command) {
  switch (command) {
    case 3128:
      return TogglePalette(kScrollPaletteDialog);
    case 3351:
      return TogglePalette(kPageUnitPaletteDialog);
    case 2159:
      ShowPopupMenuAtClient(kEditPopupMenu);
      return shared::kCommandDone;
    case 2408:
      ShowPopupMenuAtClient(kObjectPopupMenu);
      return shared::kCommandDone;
    case 2161:
      CWindowProxy().xbwTrackPopupMenu();
      return shared::kCommandDone;
    case 3089:
      return SwitchMenuSet();
    case 3088:
      return RunModeDependentMethod();
    case 2692:
      // The second argument is a marker, not an object: it must not be dereferenced.
      return RunDialogById(kGaijiConverterDialog, kRunnerStartsConverter, nullptr) == IDOK
                 ? shared::kCommandDone
                 : shared::kCommandCancelled;
    case kMacroDialogCommand:
      return RunMacroDialog();
    case 1768:
      CDocumentProxy().Redraw();
      return shared::kCommandDone;
    case 2428:
      ExecuteCommandNumber(kRedrawSelectionMethod);
      return shared::kCommandDone;
    case 1908:
      return StartPointEdit();
    default:
      // 2668 and 2669 have no case of their own and end here like an unlisted number.
      return shared::kCommandCancelled;
  }
}

}  // namespace core
