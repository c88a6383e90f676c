/*
 * Carries out the commands for the editing options and for showing, hiding and arranging the tool
 * windows. A changed option goes first into the stored toggle settings and from there into the
 * open documents through their proxies, so a failed push leaves the stored value in force. The
 * toggle commands invert a single word of those settings, while the options dialog is followed by
 * a push of nearly the whole set. Hiding the palettes also keeps one flag for the process, which
 * has to be cleared before the dialogs are brought back. Proxy errors outside the walk over the
 * documents pass to the caller.
 */
#include "OptionCommands.h"

#include <exception>

#include "../app/ApplicationRecords.h"
#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/ModeToolboxes.h"
#include "../app/StatusElements.h"
#include "../commondialogs/InternetOptions.h"
#include "../dialogs/CopyAlongFigureDialog.h"
#include "../dialogs/OptionsDialog.h"
#include "../dialogs/PaletteDisplayDialog.h"
#include "../dialogs/PaletteTiling.h"
#include "../filefront/AutoBackup.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "DocumentCommands.h"
#include "HelpContext.h"
#include "shared/CommandTableEntry.h"
#include "win/LayeredWindow.h"
#include "win/Modules.h"
#include "win/Window.h"

namespace core {

namespace {

constexpr int32_t kCopyAlongFigureMethod = 6083;
constexpr char16_t kDrawingToolbar[] = u"描画";
constexpr uint32_t kCloseCoordinateWindowCommand = 2808;
constexpr uint32_t kCoordinateTitleCommand = 2699;
constexpr uint32_t kSimpleCoordinateCommand = 2700;
// 2701-2703 put the font sizes 1-3.
constexpr uint32_t kCoordinateFontSizeBase = 2700;
constexpr int kInternetOptionsCancelled = 2;
constexpr int32_t kOpaqueAlpha = 255;

// Process-wide and clear at the start. Code elsewhere reads it through PalettesKeptHidden, so it
// must agree with what the user last chose.
bool palettesKeptHidden = false;

bool AsBoolean(int32_t word) { return word != 0; }
int16_t AsShort(int32_t word) { return static_cast<int16_t>(word); }

// Calls put with a proxy of each open document; an error reports and ends
// the walk.
template <typename Put>
void PushIntoEveryDocument(Put put) {
  // Errors stop here, so a caller that has already stored its settings still answers done.
  try {
    CScriptCollectionProxy documents(TryGetGlobalObject(u"Documents"));
    if (documents.IsNull()) return;
    // A null item ends the walk. Documents visited before an error keep the value they were given.
    while (IScriptObject* item = documents.Next()) {
      const CDocumentProxy document(item, TRUE);
      put(document);
    }
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
  }
}

// The input setup belongs to the document, so it is fetched anew for each one instead of once for
// the walk.
void PushEverySetting(const CDocumentProxy& document, const ToggleSettings& words) {
  const CInputSetupProxy input(document.TryGetInputSetup());
  document.SetEditContinue(AsBoolean(words[kEditContinueWord]));
  document.SetAutoScroll(AsBoolean(words[kAutoScrollWord]));
  document.SetAutoScrollRatio(AsShort(words[kAutoScrollRatioWord]));
  document.SetDisplayScrollContents(AsBoolean(words[kDisplayScrollContentsWord]));
  input.TrySetTextInputReference(AsShort(words[kTextInputReferenceWord]));
  document.SetSelectAfterDraw(AsBoolean(words[kSelectAfterDrawWord]));
  input.TrySetSimpleDrag(AsBoolean(words[kSimpleDragWord]));
  document.SetDisplayDrag(AsBoolean(words[kDisplayDragWord]));
  document.SetSelectContinueKey(AsShort(words[kSelectContinueKeyWord]));
  document.SetPopupCommand(AsBoolean(words[kPopupCommandWord]));
  document.SetPopupType(AsShort(words[kPopupTypeWord]));
  // Passed at full width, unlike the words that go through AsShort, which keeps the low 16 bits:
  // 65537 would arrive as 1.
  document.SetUndoHistory(words[kUndoHistoryWord]);
}

// Inverts one toggle word and stores the settings; answers the new word.
int32_t InvertToggleWord(size_t word) {
  ToggleSettings words{};
  // The whole record is read first because it is stored as a whole; the other words go back
  // unchanged.
  GetToggleSettings(words);
  // Any nonzero word counts as on: 5 becomes 0, and the next call makes it 1.
  words[word] = words[word] == 0 ? 1 : 0;
  SetToggleSettings(words);
  return words[word];
}

using SetLayeredAttributesEntry = BOOL (*)(HWND, COLORREF, BYTE, DWORD);

// Looked up once: a system without layered windows lacks the entry.
SetLayeredAttributesEntry LayeredAttributesEntry() {
  // The static keeps a null result too, so a failed lookup is not tried again. GetModuleHandleA
  // adds no reference to the library, hence nothing is released.
  static const SetLayeredAttributesEntry entry = []() -> SetLayeredAttributesEntry {
    HMODULE windowLibrary = GetModuleHandleA("USER32.DLL");
    if (!windowLibrary) return nullptr;
    return reinterpret_cast<SetLayeredAttributesEntry>(
        GetProcAddress(windowLibrary, "SetLayeredWindowAttributes"));
  }();
  return entry;
}

}  // namespace

int OptionsCommand(uint32_t) {
  COptionsDialog dialog;
  if (RunDialogById(kOptionsDialogId, &dialog, nullptr) != IDOK) return shared::kCommandCancelled;
  ToggleSettings words{};
  // Read only after OK, so that the documents get the settings as they stand once the dialog has
  // closed.
  GetToggleSettings(words);
  RestartAutoBackup();
  PushIntoEveryDocument(
      [&words](const CDocumentProxy& document) { PushEverySetting(document, words); });
  return shared::kCommandDone;
}

int InternetOptionsCommand(uint32_t) {
  CInternetOptionsDialog dialog;
  // Only the answer 2 counts as cancelled; any other value, not just IDOK, gives done.
  return RunDialogById(kInternetOptionsDialogId, &dialog, nullptr) == kInternetOptionsCancelled
             ? shared::kCommandCancelled
             : shared::kCommandDone;
}

int CopyAlongFigureCommand(uint32_t command) {
  const CEditSetupProxy setup;
  CCopyAlongFigureDialog dialog;
  dialog.m_count = setup.GetPathCopyCount();
  dialog.m_bothEnds = setup.GetPathCopySide();
  dialog.m_pickedPosition = setup.GetPathCopyPickup();
  if (RunDialogById(kCopyAlongFigureDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  setup.SetPathCopyCount(dialog.m_count);
  setup.SetPathCopySide(dialog.m_bothEnds != 0);
  setup.SetPathCopyPickup(dialog.m_pickedPosition != 0);
  // The method is sent by number alone, without the dialog's values, so these must already be in
  // the edit setup.
  ExecuteCommandNumber(kCopyAlongFigureMethod);
  SuppressNextCommandRefresh();
  SetCurrentHelpId(static_cast<int32_t>(command));
  return shared::kCommandDone;
}

int DrawingToolbarCommand(uint32_t) {
  // The toolbar itself is asked for its state; no flag is kept here that could drift from it.
  SetToolBarVisible(kDrawingToolbar, !IsToolBarVisible(kDrawingToolbar));
  return shared::kCommandDone;
}

int AutoScrollCommand(uint32_t) {
  const bool on = AsBoolean(InvertToggleWord(kAutoScrollWord));
  PushIntoEveryDocument([on](const CDocumentProxy& document) { document.SetAutoScroll(on); });
  return shared::kCommandDone;
}

int EditContinueCommand(uint32_t) {
  const bool on = AsBoolean(InvertToggleWord(kEditContinueWord));
  PushIntoEveryDocument([on](const CDocumentProxy& document) { document.SetEditContinue(on); });
  return shared::kCommandDone;
}

int CoordinateWindowCommand(uint32_t command) {
  const CDocumentProxy document;
  switch (command) {
    case kCloseCoordinateWindowCommand:
      document.SetDisplayCoordinate(false);
      break;
    case kCoordinateTitleCommand:
      document.SetDisplayCoordinateWindowTytle(!document.GetDisplayCoordinateWindowTytle());
      break;
    case kSimpleCoordinateCommand:
      document.SetDisplaySimpleCoordinate(!document.GetDisplaySimpleCoordinate());
      break;
    default:
      // Takes whatever number the cases above leave: 2702 - 2700 gives size 2. There is no range
      // check, so the caller must send only 2701 to 2703 here.
      document.SetCoordinateWindowFontSize(static_cast<int16_t>(command - kCoordinateFontSizeBase));
      break;
  }
  return shared::kCommandDone;
}

int PalettesOnOffCommand(uint32_t) {
  // The clip window stays as it is either way.
  constexpr bool kKeepClipWindow = true;
  if (ArePalettesHidden()) {
    // Cleared before the restore, since restoring reopens no palette while the flag is set.
    palettesKeptHidden = false;
    RestoreHiddenDialogs(kKeepClipWindow);
  } else {
    palettesKeptHidden = true;
    HideModelessDialogs(kKeepClipWindow);
  }
  return shared::kCommandDone;
}

int TilePalettesCommand(uint32_t) {
  TilePalettesFromRecord();
  return shared::kCommandDone;
}

int PaletteDisplayCommand(uint32_t) {
  CPaletteDisplayDialog dialog;
  return RunDialogById(kPaletteDisplayDialogId, &dialog, nullptr) == IDOK
             ? shared::kCommandDone
             : shared::kCommandCancelled;
}

int ToolWindowCommand(uint32_t) {
  const bool shown = GetModeToolboxAutoDisplay() != 0;
  // Preference 0 means the toolbar, any other value the current mode's toolbox. It matters only
  // when something is to be shown.
  const bool toolbarChosen = DrawingToolboxPreference() == 0;
  if (shown) {
    ShowFigureEditToolbox(0);
    ShowCurrentModeToolbox(0);
  } else {
    ShowFigureEditToolbox(toolbarChosen ? 1 : 0);
    ShowCurrentModeToolbox(toolbarChosen ? 0 : 1);
  }
  // Stores 1 after a tool window was shown and 0 after both were hidden; go by these values, not
  // by the setter's name.
  SetToolWindowsHiddenSetting(shown ? 0 : 1);
  return shared::kCommandDone;
}

bool PalettesKeptHidden() { return palettesKeptHidden; }
void ForgetPalettesKeptHidden() { palettesKeptHidden = false; }

void MakeWindowTranslucent(HWND window, int32_t alpha) {
  // Checked before the cast to BYTE, which would turn 256 into 0 and make the window fully
  // transparent.
  if (alpha < 0 || alpha > kOpaqueAlpha) return;
  const SetLayeredAttributesEntry entry = LayeredAttributesEntry();
  if (!entry) return;
  // The new bit is joined to the present extended style so the other bits survive. It has to be
  // set before the call below, which fails on a window that is not layered; a missing entry has
  // already returned, so no window is left layered without an alpha.
  SetWindowLongW(
      window, GWL_EXSTYLE,
      static_cast<LONG>(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) | WS_EX_LAYERED));
  entry(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

}  // namespace core
