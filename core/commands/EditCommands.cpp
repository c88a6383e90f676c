/*
 * Runs the edit commands: a handler takes the command number, answers a result code, and mostly
 * does its work by executing a numbered component method. Such a method gets no arguments here, so
 * what it needs is put into properties of the component's objects before it is executed. The two
 * emptying commands share the helpers that decide whether to ask the user, and they report their
 * errors themselves; the other handlers let errors pass to their caller.
 */
#include "EditCommands.h"

#include <exception>
#include <iterator>

#include "../app/AutoMacros.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroEditorManager.h"
#include "../app/StatusElements.h"
#include "../app/WindowCaptions.h"
#include "../dialogs/FactoryDialogs.h"
#include "../filefront/DocumentOpenPath.h"
#include "../dialogs/PasteSpecialDialog.h"
#include "../filefront/FileFrontEnd.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/SelectionProxies.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandEvents.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "PageNumbering.h"
#include "StartupCommands.h"
#include "win/Window.h"

namespace core {

namespace {

constexpr int kAnswerCancels = 6;
constexpr int kAnswerClosed = -1;
constexpr int32_t kRepeatSource = 1;
constexpr int32_t kGrayoutEnabled = 1;
constexpr int32_t kDisableEffectPaletteMethod = 6027;
constexpr int32_t kEnableEffectPaletteMethod = 6028;
constexpr int32_t kLayoutNormalPages = 1;

struct EditMethod {
  uint32_t command;
  int32_t method;
};

// A command may stand here only once: RunEditMethodCommand does not stop at the first match, so a
// repeated number would execute twice. Methods may repeat, as 19 and 208 both delete.
constexpr EditMethod kEditMethods[] = {
    {15, kUndoMethod},
    {3304, 2032},
    {17, 2021},
    {18, 2022},
    {19, kDeleteSelectionMethod},
    {208, kDeleteSelectionMethod},
    {20, kPasteMethod},
    {3305, 2028},
    {3306, 2029},
};

void PutBoolean(IScriptObject* object, const char16_t* name, bool value) {
  const shared::ScriptArg arg = shared::ScriptArg::InitBool(value);
  const shared::ScriptArg* args[] = {&arg};
  PutPropertyByName(object, name, 1, args);
}

// The document belongs to an outside tool unless that tool runs in one of
// the two execution modes of its ninth form.
bool IsOutsideToolDocument(const CDocumentProxy& document) {
  // The mode is read only for a tool in its ninth form. No tool gives false, a tool without that
  // form gives true, and with it modes 1 and 2 give false while, say, 0 or 3 gives true.
  if (!document.GetxbwBAM()) return false;
  if (!document.GetxbwBAM9Spec()) return true;
  const int32_t mode = document.GetxbwBAM9ExecMode();
  return mode != 1 && mode != 2;
}

// One true condition is enough to ask. Only a saved, figureless document that is neither embedded
// nor an outside tool's is emptied without a question.
bool NeedsConfirmation(const CDocumentProxy& document, bool outsideTool) {
  return !document.GetSaved() || outsideTool || document.GetxbwRunEmbedded() ||
         document.GetIsExistFigure();
}

// Asks before the drawing is emptied; true when the user cancels.
bool UserCancelsEmptying() {
  // Every answer other than 6 and -1 counts as consent, so a further button on this message would
  // start the emptying unless it is added to the test.
  const int answer = ReportError(kAskEmptyDrawingMessage, 1, nullptr);
  return answer == kAnswerCancels || answer == kAnswerClosed;
}

// Opens the figure-edit file again and empties the drawing; false when
// the file could not be opened.
bool ReopenFigureEditFile(const CDocumentProxy& document) {
  IScriptObject* object = document.Object();
  PutBoolean(object, u"AutoRedraw", false);
  // The path is read before the opening and passed on as a string of its own, because the document
  // it comes from is the one being opened again.
  const shared::CScriptString fullName = document.GetFullName();
  PutBoolean(object, u"xbwSpecialBAM", true);
  const bool opened = OpenDocumentByPath(std::u16string(fullName.View()), 0, 0, kLoadModeNormal, 0,
                                         1, 1, 0, 0) == 0;
  // The flag covers the opening alone and is cleared before the result is looked at, so a file
  // that failed to open does not leave it set. The redraw switch follows the same rule.
  PutBoolean(object, u"xbwSpecialBAM", false);
  PutBoolean(object, u"AutoRedraw", true);
  if (!opened) return false;
  // Emptying has to follow the opening, which brings the file's content in.
  ExecuteCommandNumber(kEmptyDrawingMethod);
  // Put last, after the steps that change the document. A document left unsaved makes
  // NeedsConfirmation ask before the next emptying.
  PutBoolean(object, u"Saved", false);
  return true;
}

void ShowFirstLayoutPage() {
  const CScriptObjectProxy layout(GetLayoutSetupObject());
  TryPutLong(layout.Object(), u"Mode", kLayoutNormalPages);
  TryPutLong(layout.Object(), u"ActivePage", 1);
}

// Does nothing while the palette has no window. Only the direct children are switched and not the
// palette itself, so its window still takes input while its controls are disabled.
void EnableEffectPalette(bool enable) {
  CBxDialog* palette = FindDialogWindow(kEffectPaletteId);
  if (!palette || !palette->GetSafeHwnd()) return;
  for (HWND child = GetWindow(palette->GetSafeHwnd(), GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    EnableWindow(child, enable ? TRUE : FALSE);
  }
}

}  // namespace

int RunEditMethodCommand(uint32_t command) {
  for (const EditMethod& entry : kEditMethods) {
    // A command without a row executes nothing and is still answered as done.
    if (entry.command == command) ExecuteCommandNumber(entry.method);
  }
  return shared::kCommandDone;
}

int RepeatLastCommand(uint32_t) {
  const int32_t last = LastRememberedCommand();
  // The status is asked anew at each repeat, since a command that could run earlier may be
  // unavailable by now.
  if (GetCommandGrayoutStatus(static_cast<uint32_t>(last)) != kGrayoutEnabled) {
    return shared::kCommandDone;
  }
  // Set only once the repeat is certain, so the early return above leaves the command source
  // untouched.
  SetCommandSource(kRepeatSource);
  const int result = RunCommandAndResetSource(static_cast<uint32_t>(last));
  // Requested after the inner run, so that the skip falls to the outer runner's refresh and not to
  // the repeated command's own.
  SuppressNextCommandRefresh();
  return result;
}

int PasteSpecialCommand(uint32_t) {
  const CScriptObjectProxy root(TryGetRootObject());
  COleDataObject clipboard;
  // The clipboard is attached only when there is a root object; without either one there is
  // nothing to paste, which counts as done and not as cancelled.
  if (root.IsNull() || !clipboard.AttachClipboard()) return shared::kCommandDone;
  const COLEObjectsProxy oleObjects;
  CPasteSpecialDialog dialog;
  if (!dialog.Initialize(&clipboard, oleObjects.Object())) return shared::kCommandDone;
  if (RunDialogById(kPasteSpecialDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  // A reference into the dialog object, which therefore has to live until the properties are put.
  const PasteSpecialChoice& choice = dialog.Choice();
  if (choice.ownFormat) {
    ExecuteCommandNumber(kPasteMethod);
    return shared::kCommandDone;
  }
  const CEditSetupProxy setup;
  using shared::ScriptArg;
  // The two strings are named locals so that they outlive the arguments built from them, up to the
  // last put.
  shared::CScriptString iconFile;
  iconFile.SetText(choice.iconFileName.c_str());
  shared::CScriptString iconLabel;
  iconLabel.SetText(choice.iconLabel.c_str());
  const struct {
    const char16_t* name;
    ScriptArg value;
  } puts[] = {
      {u"PasteFormat", ScriptArg::InitLong(choice.format)},
      {u"PasteLink", ScriptArg::InitBool(choice.link)},
      {u"PasteDisplayAsIcon", ScriptArg::InitBool(choice.displayAsIcon)},
      {u"PasteIconFileName", ScriptArg::InitString(iconFile)},
      {u"PasteIconIndex", ScriptArg::InitLong(choice.iconIndex)},
      {u"PasteIconLabel", ScriptArg::InitString(iconLabel)},
  };
  // All six properties are written at every paste, even those the choice leaves empty, so no value
  // of an earlier paste remains when method 2026 runs.
  for (const auto& put : puts) {
    const ScriptArg* args[] = {&put.value};
    PutPropertyByName(setup.Object(), put.name, 1, args);
  }
  ExecuteCommandNumber(kPasteSpecialMethod);
  return shared::kCommandDone;
}

int ClearDrawingCommand(uint32_t) {
  try {
    const CDocumentProxy document;
    if (NeedsConfirmation(document, IsOutsideToolDocument(document)) && UserCancelsEmptying()) {
      return shared::kCommandCancelled;
    }
    ExecuteCommandNumber(kEmptyDrawingMethod);
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

int ResetDrawingCommand(uint32_t) {
  try {
    const CDocumentProxy document;
    // Read before the macro editor test, so an error in these reads ends the command before
    // anything is shown or changed.
    const bool outsideTool = IsOutsideToolDocument(document);
    // Tested ahead of the question, so the user is not asked to confirm a reset that is refused
    // anyway.
    if (IsDocumentMacroAppOpen(document.Object()) != 0) {
      ReportError(kDocumentInMacroEditorMessage, 1, nullptr);
      return shared::kCommandCancelled;
    }
    if (NeedsConfirmation(document, outsideTool) && UserCancelsEmptying()) {
      return shared::kCommandCancelled;
    }
    if (document.GetxdeVizarud9Exec()) {
      // A failed opening answers done after its message and skips the captions, the first page and
      // the auto macro.
      if (!ReopenFigureEditFile(document)) {
        ReportError(kFigureEditReopenFailedMessage, 1, nullptr);
        return shared::kCommandDone;
      }
    } else {
      ExecuteCommandNumber(kResetDrawingMethod);
    }
    if (!document.GetxbwRunEmbedded()) RefreshWindowCaptions(document.Object(), false);
    const CScriptObjectProxy root(TryGetRootObject());
    if (!root.IsNull()) {
      // The page is set before the auto macro runs, so the macro starts on the first normal page.
      // In the editing view the layout is left alone.
      if (CurrentDisplayMode() != kEditingViewDisplay) ShowFirstLayoutPage();
      RunAutoMacro(kAutoNewKind, 0);
    }
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

int SnapSelectionCommand(uint32_t) {
  const CRangeProxy range;
  // A count that cannot be read is taken as 0, so nothing is snapped.
  if (TryReadLong(range.Object(), u"Count").value_or(0) == 0) return shared::kCommandDone;
  const CInputSetupProxy setup;
  CallMethodByName(setup.Object(), u"SelFigSnap", nullptr, 0, nullptr);
  return shared::kCommandDone;
}

int DisableEffectPaletteCommand(uint32_t) {
  // The method goes first: if it raises an error, the palette's controls keep their state.
  ExecuteCommandNumber(kDisableEffectPaletteMethod);
  EnableEffectPalette(false);
  return shared::kCommandDone;
}

int EnableEffectPaletteCommand(uint32_t) {
  ExecuteCommandNumber(kEnableEffectPaletteMethod);
  EnableEffectPalette(true);
  return shared::kCommandDone;
}

int ToggleSnapshotDisplayCommand(uint32_t) {
  const CDocumentProxy document;
  const bool shown = document.GetxbwIsDisplaySnapshot();
  document.SetxbwIsDisplaySnapshot(!shown);
  return shared::kCommandDone;
}

int LeaveModeOnlyCommand(uint32_t) { return shared::kCommandDone; }

}  // namespace core
