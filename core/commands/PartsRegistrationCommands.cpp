/*
 * Runs the commands and component events for registering parts and reference figures, editing
 * reference figures and showing measured values. A registration normally has the component prepare
 * the selection and then runs a modal dialog; when the dialog ends asking for the mouse, the
 * component's picking mode is started and the call returns. OnDecideCenter later enters the
 * registration again with fromEvent true, so no local state lasts from one half to the other. The
 * event's arguments, the edit set-up and refFigDialogIsFigureRegistration carry what is needed
 * across. Reference-figure editing has no flag here: the modes of the document's windows tell
 * whether it is running.
 */
#include "PartsRegistrationCommands.h"

#include <exception>
#include <string>
#include <string_view>

#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/PaletteWindows.h"
#include "../app/StatusElements.h"
#include "../app/StdFunctionWait.h"
#include "../app/WindowCaptions.h"
#include "../dialogs/CommandDialogs.h"
#include "../dialogs/FactoryDialogs.h"
#include "../dialogs/FigureNumberChangeDialog.h"
#include "../dialogs/FigureRegistrationDialog.h"
#include "../dialogs/PartsRegistrationDialog.h"
#include "../dialogs/RefFigureRegistrationDialog.h"
#include "../proxies/DrawingAidProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandEvents.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "GrayoutModes.h"
#include "PartsPaletteCommands.h"
#include "ToggleCommandChecks.h"
#include "shared/CommandTableEntry.h"
#include "win/Window.h"

namespace core {

namespace {

constexpr uint32_t kRegisterPartsCommand = 2028;
constexpr uint32_t kRegisterRefFigureCommand = 2031;
constexpr uint32_t kRefFigureEditingCommand = 2032;

// The component's methods.
constexpr int32_t kPrepareRefFigureMethod = 2054;
constexpr int32_t kRefFigureMethod = 2064;
constexpr int32_t kMeasureMethod = 2036;
constexpr int32_t kStartRefFigureEditingMethod = 8002;
constexpr int32_t kEndRefFigureEditingMethod = 8003;
constexpr int32_t kPrepareFigureRegistrationMethod = 8004;
constexpr int32_t kPickPartsCentreMethod = 10001;
constexpr int32_t kPickRefFigureCentreMethod = 10002;

// A waiting standard-function call is told the command goes on with the
// mouse.
constexpr int32_t kPickingStarted = 2;
// The one answer to the closing question that lets the editing end; with another answer it goes
// on.
constexpr int kEndEditingAnswer = 5;
// A window in this mode is the sign that editing is running, so ToggleRefFigureEditing chooses
// between start and end by looking for one.
constexpr int16_t kRefFigureEditingWindowMode = 3;
constexpr int32_t kCloseEditingWindow = 3;
// OnDecideCenter takes a kind other than this one as a reference-figure centre.
constexpr int32_t kDecideParts = 1;
constexpr int32_t kAreaMeasure = 2;
constexpr int32_t kMeasuredTarget = 1;
constexpr int32_t kTotalTarget = 2;

constexpr char16_t kMeasureModeName[] = u"ﾒｼﾞｬ";
constexpr char16_t kModeElement[] = u"InputMode";

// The screen buttons of the reference-figure editing window.
constexpr int32_t kEditingButton = 4;
constexpr int32_t kFigureNumberButton = 5;
constexpr int32_t kPaletteButton = 6;
constexpr int32_t kRegisterFigureButton = 7;

// The grey-out modes under which the effects palette stays disabled.
constexpr uint32_t kEffectsPaletteGrayoutModes[] = {0x02020020, 0x0202003B, 0x0202009E, 0x02020023,
                                                    0x02020068};

// Set when dialog 262 ended for the mouse: the next DecideCenterRefer
// reopens that dialog instead of dialog 208.
bool refFigDialogIsFigureRegistration = false;

// To be called from inside a catch block: it reads the exception being handled, and
// std::current_exception is null elsewhere.
void ReportRegistrationError() {
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

// The component's centre picking started, and the waiting call told.
void StartCentrePicking(int32_t method) {
  // The waiting call is told after the picking command has run, so a command that throws is
  // reported as an error and not announced as started picking.
  try {
    ExecuteCommandNumber(method);
    ReportStdFunctionResult(kPickingStarted);
  } catch (...) {
    ReportRegistrationError();
  }
}

void ShowRefFigurePalette() {
  if (FindDialogWindow(kRefFigurePaletteId)) {
    ActivateDialog(kRefFigurePaletteId);
  } else {
    RunDialogById(kRefFigurePaletteId, nullptr, nullptr);
  }
}

// The caption of the editing window made from the document window's: a
// modified document's caption ends in " *", which stays at the end.
std::u16string EditingCaption(std::u16string_view caption) {
  constexpr std::u16string_view kUnsaved(kUnsavedMark);
  // The length is tested first because the subtraction would wrap around for a caption shorter
  // than the mark, and substr would then throw. "Plan *" is cut to "Plan", gets the suffix and
  // then the mark again; a plain "Plan" just gets the suffix.
  if (caption.size() >= kUnsaved.size() &&
      caption.substr(caption.size() - kUnsaved.size()) == kUnsaved) {
    return std::u16string(caption.substr(0, caption.size() - kUnsaved.size())) +
           kReferenceEditSuffix + kUnsavedMark;
  }
  return std::u16string(caption) + kReferenceEditSuffix;
}

IScriptObject* ObjectOf(const shared::ScriptValue& value) {
  IScriptObject* object = nullptr;
  shared::StoreValueObject(value, object);
  return object;
}

// The window of the document in reference-figure editing, AddRef'd: the
// current window, or the first such window of the document, which is made
// the current one. Null when none is.
IScriptObject* FindEditingWindow(IScriptObject* windows) {
  CWindowProxy current;
  if (current.GetWindowMode() == kRefFigureEditingWindowMode) {
    // The proxy gives up its reference at the end of this function, so the pointer handed out
    // needs one of its own.
    current.Object()->AddRef();
    return current.Object();
  }
  // The caller goes on using windows after this call, so the collection proxy is given a separate
  // reference.
  windows->AddRef();
  CScriptCollectionProxy all(windows);
  while (IScriptObject* next = all.Next()) {
    CWindowProxy window(next, TRUE);
    if (window.GetWindowMode() != kRefFigureEditingWindowMode) continue;
    const shared::ScriptArg made = shared::ScriptArg::InitObject(next);
    const shared::ScriptArg* args[] = {&made};
    shared::PutPropertyByName(windows, u"Current", 1, args);
    next->AddRef();
    return next;
  }
  return nullptr;
}

// The order matters: the new window exists before the component's method starts the editing, and
// the caption is read after that method, so it is the current one that gets the suffix. An
// exception on the way skips the check mark and the palette and is reported by
// ToggleRefFigureEditing.
void StartRefFigureEditing(IScriptObject* windows) {
  shared::OwnedScriptValue added;
  shared::CallMethodByName(windows, u"Add", &added);
  CWindowProxy window(ObjectOf(added), TRUE);
  ExecuteCommandNumber(kStartRefFigureEditingMethod);
  const shared::CScriptString caption = window.GetCaption();
  window.SetCaption(EditingCaption(caption.View()).c_str());
  SetCommandCheckState(kRefFigureEditingCommand, true);
  ShowRefFigurePalette();
}

// False when the user keeps editing the changed reference figure.
bool EndRefFigureEditing(const CDocumentProxy& document, IScriptObject* windows,
                         IScriptObject* editing) {
  // An unchanged figure ends without a question. The refusal returns before the component, the
  // window or the check mark has been touched, so the editing simply continues.
  if (document.GetEditedReferFig() &&
      ReportError(kEndReferenceEditingQuestion, 0, nullptr) != kEndEditingAnswer) {
    return false;
  }
  // The component ends the editing while its window still exists; the window is closed afterwards,
  // with IsQuitFromUI already set when Close runs.
  ExecuteCommandNumber(kEndRefFigureEditingMethod);
  CApplicationProxy application;
  application.SetIsQuitFromUI(true);
  const shared::ScriptArg how = shared::ScriptArg::InitLong(kCloseEditingWindow);
  const shared::ScriptArg* args[] = {&how};
  shared::CallMethodByName(editing, u"Close", nullptr, 1, args);
  if (document.GetxdeVizarud9Exec()) {
    // Current is asked for again after the close, because the window to be renamed is the
    // collection's current one now and not the editing window just closed. Its caption is built
    // anew from the prefix and the partner's name, so nothing of the old caption is kept.
    shared::OwnedScriptValue current;
    shared::GetPropertyByName(windows, u"Current", &current);
    CWindowProxy window(ObjectOf(current), TRUE);
    const shared::CScriptString partner = document.GetxdeVizarudName();
    window.SetCaption(
        (std::u16string(kTransparentEditPrefix) + std::u16string(partner.View())).c_str());
  }
  SetCommandCheckState(kRefFigureEditingCommand, false);
  return true;
}

// The effects palette is usable only outside reference-figure editing and
// the grey-out modes above.
void EnableEffectsPalette(bool editingEnded) {
  CBxDialog* palette = FindDialogWindow(kEffectPaletteId);
  if (!palette) return;
  bool enable = editingEnded;
  // One active mode is enough to keep the palette disabled, and once enable is false the remaining
  // modes are no longer asked for.
  for (uint32_t mode : kEffectsPaletteGrayoutModes) enable = enable && !CheckGrayoutMode(mode);
  EnableWindow(palette->GetSafeHwnd(), enable ? TRUE : FALSE);
}

void RefreshCommandChecks() {
  try {
    CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
    UpdateToggleCommandChecks(window.Object(), 0);
  } catch (...) {
    // The error is turned into a code and dropped: a failed refresh of the check marks must not
    // reach the event that called, whose real work is done by then.
    ErrorCodeFromException(std::current_exception());
  }
}

}  // namespace

int RegisterParts(bool fromEvent, int32_t mouseX, int32_t mouseY, int32_t affineX,
                  int32_t affineY) {
  // The preparation runs on both passes, before the dialog and again when the event reopens it,
  // unlike in RegisterRefFigure. Its "nothing to register" code is passed as the quiet one so that
  // the user does not get a second message.
  if (!RunComponentMethodReporting(kPrepareRegistrationMethod, kNothingToRegister)) {
    return shared::kCommandCancelled;
  }
  CPartsRegistrationDialog dialog;
  // The event's values replace the dialog's own centres only on the second pass; when started by
  // the command the dialog keeps what its constructor set.
  if (fromEvent) {
    dialog.m_mouseCenterX = mouseX;
    dialog.m_mouseCenterY = static_cast<int16_t>(mouseY);
    dialog.m_affineCenterX = affineX;
    dialog.m_affineCenterY = affineY;
  }
  dialog.m_pickWithMouse = fromEvent ? 1 : 0;
  dialog.m_mode = 1;
  const int result = RunDialogById(kPartsRegistrationDialogId, &dialog, nullptr);
  if (result == IDOK) return shared::kCommandDone;
  // IDCANCEL has two meanings here, told apart by m_pickWithMouse: 0 is a real cancel, another
  // value means that the dialog closed to let the user pick the centre with the mouse.
  if (result != IDCANCEL || dialog.m_pickWithMouse == 0) return shared::kCommandCancelled;
  try {
    const CEditSetupProxy setup;
    // The centres are put into the edit set-up before the picking starts, as the dialog object is
    // gone once this function returns. The casts narrow to 16 bits, so the values have to lie
    // between -32768 and 32767.
    setup.SetPartsMouseCenterX(static_cast<int16_t>(dialog.m_mouseCenterX));
    setup.SetPartsMouseCenterY(dialog.m_mouseCenterY);
    setup.SetPartsAffineCenterX(static_cast<int16_t>(dialog.m_affineCenterX));
    setup.SetPartsAffineCenterY(static_cast<int16_t>(dialog.m_affineCenterY));
    ExecuteCommandNumber(kPickPartsCentreMethod);
    ReportStdFunctionResult(kPickingStarted);
    return shared::kCommandDone;
  } catch (...) {
    ReportRegistrationError();
    return shared::kCommandCancelled;
  }
}

int RegisterRefFigure(bool fromEvent) {
  // Cleared on each entry because RegisterFigure leaves the flag set after a finished pick; a pick
  // started from this dialog would otherwise come back to the figure registration dialog.
  refFigDialogIsFigureRegistration = false;
  // On the event's pass the preparation is skipped, since it ran before the picking was started.
  if (!fromEvent && !RunComponentMethodReporting(kPrepareRefFigureMethod)) {
    return shared::kCommandCancelled;
  }
  CRefFigureRegistrationDialog dialog;
  dialog.m_mode = 1;
  dialog.m_pickWithMouse = fromEvent ? 1 : 0;
  if (RunDialogById(kRefFigureRegistrationDialogId, &dialog, nullptr) == IDOK) {
    return shared::kCommandDone;
  }
  if (dialog.m_pickWithMouse == 0) return shared::kCommandCancelled;
  StartCentrePicking(kPickRefFigureCentreMethod);
  return shared::kCommandDone;
}

int RegisterFigure(bool fromEvent) {
  CFigureRegistrationDialog dialog;
  dialog.m_pickWithMouse = fromEvent ? 1 : 0;
  const INT_PTR result = RunDialogById(kFigureRegistrationDialogId, &dialog, nullptr);
  // This dialog has an end code of its own for the mouse, so m_pickWithMouse is not needed to tell
  // it from a cancel. The flag is set before the picking starts, so the event already finds it.
  if (result == CFigureRegistrationDialog::kMousePositionButton) {
    refFigDialogIsFigureRegistration = dialog.m_pickWithMouse != 0;
    StartCentrePicking(kPickRefFigureCentreMethod);
    return shared::kCommandDone;
  }
  if (result != IDOK) return shared::kCommandCancelled;
  // The open reference-figure palette is moved to the number just registered; this is done after
  // OK alone.
  SelectRefFigureInPalette(dialog.m_figureNumber);
  return shared::kCommandDone;
}

int ToggleRefFigureEditing() {
  bool editingEnded = false;
  int result = shared::kCommandDone;
  try {
    const CDocumentProxy document;
    CScriptObjectProxy windows(document.GetWindows());
    CScriptObjectProxy editing(FindEditingWindow(windows.Object()));
    // No editing window means that the command starts the editing, else it ends it. A document
    // holding such a window is therefore treated as being edited, however the window came about.
    if (editing.IsNull()) {
      StartRefFigureEditing(windows.Object());
    } else if (EndRefFigureEditing(document, windows.Object(), editing.Object())) {
      editingEnded = true;
    } else {
      result = shared::kCommandCancelled;
    }
  } catch (...) {
    ReportRegistrationError();
    result = shared::kCommandCancelled;
  }
  // Reached on every path, since the errors are caught above. editingEnded is still false after a
  // start or when the user keeps editing, which disables the palette; after an end the grey-out
  // modes decide.
  EnableEffectsPalette(editingEnded);
  return result;
}

int RegisterPartsCommand(uint32_t) { return RegisterParts(false, 0, 0, 0, 0); }

int RefFigureCommand(uint32_t command) {
  if (command == kRegisterRefFigureCommand) return RegisterRefFigure(false);
  // A number other than 2031 toggles the editing, so the command table must send no others here
  // than 2031 and 2032.
  return ToggleRefFigureEditing();
}

int RefFigureMethodCommand(uint32_t) {
  RunComponentMethodReporting(kRefFigureMethod);
  return shared::kCommandDone;
}

int MeasureCommand(uint32_t) {
  // The mode's name is shown only when the method ran, so the status text does not announce a mode
  // that failed to start.
  if (RunComponentMethodReporting(kMeasureMethod)) ShowStatusText(kModeElement, kMeasureModeName);
  return shared::kCommandDone;
}

void OnDecideCenter(int16_t mouseX, int32_t mouseY, int32_t affineX, int32_t affineY,
                    int32_t kind) {
  int result = shared::kCommandCancelled;
  if (kind == kDecideParts) {
    // The palette windows are enabled again, under the number of the command that asked for the
    // centre, before the dialog reopens.
    SetPaletteWindowsEnabled(kRegisterPartsCommand, 1);
    result = RegisterParts(true, mouseX, mouseY, affineX, affineY);
  } else {
    SetPaletteWindowsEnabled(kRegisterRefFigureCommand, 1);
    // The flag is read before either function runs, which matters because RegisterRefFigure clears
    // it at once.
    result = refFigDialogIsFigureRegistration ? RegisterFigure(true) : RegisterRefFigure(true);
  }
  // The wait is ended after the dialog has closed, because the registration's result is what the
  // waiting call receives.
  EndStdFunctionWait(result);
  RefreshCommandChecks();
}

void OnScreenButtonClick(int32_t button) {
  switch (button) {
    case kEditingButton:
      ToggleRefFigureEditing();
      return;
    case kFigureNumberButton: {
      CFigureNumberChangeDialog dialog;
      RunDialogById(kFigureNumberChangeDialogId, &dialog, nullptr);
      return;
    }
    case kPaletteButton:
      ShowRefFigurePalette();
      return;
    case kRegisterFigureButton:
      // The figure registration dialog opens only after the component has prepared the figure; a
      // failed preparation has been reported already.
      if (RunComponentMethodReporting(kPrepareFigureRegistrationMethod)) RegisterFigure(false);
      return;
    default:
      return;
  }
}

void OnDocumentMeasure(int32_t kind, int32_t target, const shared::CScriptString& value) {
  // The cast gives null both for a closed palette and for a dialog of another type, and the value
  // is then dropped.
  auto* palette = dynamic_cast<CMeasurePalette*>(FindDialogWindow(kMeasurePaletteId));
  if (!palette) return;
  constexpr int16_t kMillimetres = 1;
  constexpr int16_t kInches = 2;
  constexpr int16_t kNamedUnit = 3;
  const CCoordinateUnitProxy coordinates;
  std::u16string unit;
  switch (coordinates.TryGetMode()) {
    case kMillimetres:
      unit = u"mm";
      break;
    case kInches:
      unit = u"inch";
      break;
    case kNamedUnit:
      unit = coordinates.TryGetName().View();
      break;
    // An unknown coordinate mode leaves the unit empty, and the value is shown without one.
    default:
      break;
  }
  // An area puts the unit in brackets with a 2 after it: the value 12.5 in millimetres becomes
  // "12.5 (mm)2", while a length becomes "12.5 mm".
  if (kind == kAreaMeasure) unit = u"(" + unit + u")2";
  const std::u16string text = std::u16string(value.View()) + u" " + unit;
  // A target other than 1 or 2 changes neither label.
  if (target == kMeasuredTarget) palette->SetLabelText(CMeasurePalette::kMeasuredLabel, text);
  if (target == kTotalTarget) palette->SetLabelText(CMeasurePalette::kTotalLabel, text);
}

void OnRedisplayReferencePalette(IScriptObject* document) { RedisplayRefFigurePalette(document); }

int EditPasteMacros() {
  CPartsMacroDialog dialog(true);
  PartsFileTexts history;
  GetPartsFileList(history);
  dialog.ShowPartsFile(std::u16string(history[0].View()));
  ExecuteCommandNumber(kEndInputModeMethod);
  return RunDialogById(kPartsMacroDialogId, &dialog, nullptr);
}

void ShowMeasurePalette(int32_t show) {
  const bool open = FindDialogWindow(kMeasurePaletteId) != nullptr;
  if (show != 0 && !open) {
    RunDialogById(kMeasurePaletteId, nullptr, nullptr);
  } else if (open) {
    CloseDialog(kMeasurePaletteId);
  }
}

// After this the next reference-figure centre reopens the reference-figure registration dialog.
void ForgetFigureRegistrationPick() { refFigDialogIsFigureRegistration = false; }

}  // namespace core
