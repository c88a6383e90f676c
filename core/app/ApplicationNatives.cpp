/*
 * Answers calls that arrive from script with an argument frame, and some without one: application
 * events, menus and toolbars, status texts and questions about the application's state. A handler
 * unpacks its arguments, checks whether the moment allows the action and passes the work to the
 * service concerned. The document, the window and the macro engine are looked up by name as script
 * objects, with a default where a value is missing. The activation flag is the only changing state
 * kept here.
 */
#include "ApplicationNatives.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/HelpContext.h"
#include "../commondialogs/CommonDialogFonts.h"
#include "../filefront/DroppedFiles.h"
#include "../filefront/FileFrontEnd.h"
#include "../framework/FontListCache.h"
#include "../maclib/MenuService.h"
#include "../maclib/ServerToolbars.h"
#include "../maclib/StatusBar.h"
#include "../maclib/SystemServices.h"
#include "../proxies/PrintObjectProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "CoreErrors.h"
#include "D11ComApp.h"
#include "DialogManager.h"
#include "DisplayServices.h"
#include "DocumentWindowEvents.h"
#include "GuardedMembers.h"
#include "KeyAssignedExecution.h"
#include "MacroCalls.h"
#include "MacroDialogs.h"
#include "MacroEngineHost.h"
#include "MenuBars.h"
#include "NameCompare.h"
#include "StatusElements.h"

namespace core {

namespace {

constexpr int32_t kInformApplication = 1;
constexpr int32_t kModalWindow = 1;
constexpr int32_t kApplicationModeThree = 3;

// Returning a reference lets the two activation events write the same variable that
// GetAppActivationState reads. It is 0 until the first activation.
int32_t& ApplicationActiveFlag() {
  static int32_t active = 0;
  return active;
}

// The array's length is deduced, so a list of modes needs neither a count nor an end mark.
template <size_t N>
bool ModeIsOneOf(int32_t mode, const int32_t (&modes)[N]) {
  return std::find(std::begin(modes), std::end(modes), mode) != std::end(modes);
}

// A call that yields no value counts as mode 0, which the callers then look up in their lists like
// any other mode.
int32_t CurrentDocumentEditMode() {
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  return TryCallForLong(document.Object(), u"GetEditMode").value_or(0);
}

bool MacroEngineExists() {
  CScriptObjectProxy engine(TryGetGlobalObject(u"MacroEngine"));
  return !engine.IsNull();
}

// Tells the printer setup through call, then drops the font caches; an
// exception on the way ends it.
template <typename Call>
void NotifyPrinterSetup(Call call) {
  // Without a macro engine nothing happens at all; the font caches are kept as well.
  if (!MacroEngineExists()) return;
  try {
    const CPrinterSetupProxy printer;
    call(printer);
    // Reached only if the printer setup accepted the call, so a failed notice leaves the caches
    // filled.
    DropPrinterFontCaches();
  } catch (...) {
    // The exception is absorbed here and its code is not passed on, so the event handler carries
    // on as if nothing had been thrown.
    ErrorCodeFromException(std::current_exception());
  }
}

// Returns a copy, because the script string is local and a view of it would dangle. Callers can
// use its c_str() as long as they keep the copy.
std::u16string TextArg(const shared::ArgFrame* frame, uint32_t i) {
  shared::CScriptString text;
  frame->GetStringArg(i, text);
  return std::u16string(text.View());
}

// The dialog of each DRAV_STATIF kind that asks whether a dialog is open.
struct OpenDialogState {
  int32_t kind;
  uint32_t dialog;
};
// Kinds 3 and 5 ask about the same dialog. The kinds absent here, such as 7 and 10, are left to
// the switch in ApplicationStateHolds.
constexpr OpenDialogState kOpenDialogStates[] = {{1, 227}, {2, 224}, {3, 172}, {4, 209},
                                                 {5, 172}, {6, 350}, {8, 354}, {9, 360}};

bool ApplicationModeIsThree() { return TheCoreApp().m_nAppMode == kApplicationModeThree; }

constexpr const char16_t* kFunctionKeyElements[] = {u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4",
                                                    u"Func1_5"};

}  // namespace

int32_t GetAppActivationState() { return ApplicationActiveFlag(); }

void DravOnActivateApp(shared::ArgFrame*, shared::ScriptValue*) {
  // Set before the others are informed, so code that asks for the activation state during
  // InformActivate already sees the new value.
  ApplicationActiveFlag() = 1;
  InformActivate(kInformApplication, 1, 0);
  // The edit mode is asked for only when a document is open. In one of the listed modes the focus
  // stays where it is.
  if (OpenDocumentCount() > 0 && !ModeIsOneOf(CurrentDocumentEditMode(), kNoFocusReturnModes)) {
    ReturnFocusAfterActivation(1);
  }
}

void DravOnDeactivateApp(shared::ArgFrame*, shared::ScriptValue*) {
  ApplicationActiveFlag() = 0;
  InformActivate(kInformApplication, 0, 0);
}

// A font change calls this directly, whereas the printer events reach it through
// NotifyPrinterSetup and thus only with a macro engine present.
void DropPrinterFontCaches() {
  DropApplicationFontCache();
  DropCommonDialogFontCache();
  TheFontListCache().Clear();
}

void DravOnFontChanged(shared::ArgFrame*, shared::ScriptValue*) { DropPrinterFontCaches(); }

void DravOnWinIniChanged(shared::ArgFrame*, shared::ScriptValue*) {
  NotifyPrinterSetup([](const CPrinterSetupProxy& printer) { printer.SystemSettingsChanged(); });
}

void DravOnDeviceModeChanged(shared::ArgFrame* frame, shared::ScriptValue*) {
  const std::u16string device = TextArg(frame, 0);
  // The lambda runs before this call returns, so capturing the local name by reference is enough.
  NotifyPrinterSetup(
      [&device](const CPrinterSetupProxy& printer) { printer.DeviceModeChanged(device.c_str()); });
}

void DravOnDropFiles(shared::ArgFrame* frame) {
  // With no document open neither check applies, and the drop goes straight to the frame.
  if (OpenDocumentCount() > 0) {
    if (ModeIsOneOf(CurrentDocumentEditMode(), kNoDropModes)) return;
    CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
    // A window without a readable Modal value counts as not modal, so the drop goes on.
    if (TryReadLong(window.Object(), u"Modal").value_or(0) == kModalWindow) return;
  }
  OnFrameDropFiles(frame->GetArg(1).GetObject());
}

void DravCreateServerMenu() {
  SetStatusBarSuspended(true);
  // Any nonzero flag selects the simple menu, not just 1.
  SetMenuBarByKind(GetPersistedModeFlag() != 0 ? kSimpleMainMenu : kMainMenu);
}

void DravCreateServerToolbars() {
  RestoreToolbars(1, 0);
  CScriptObjectProxy root(TryGetRootObject());
  // The toolbars object is reached by name from the root object, after the toolbars themselves
  // have been restored, and its macros are then read.
  CScriptObjectProxy toolBars(TryReadObject(root.Object(), u"ToolBars"));
  ReadPackageMacros(toolBars.Object(), u"ToolBars");
}

int32_t DravDestroyServerToolbars() { return RemoveServerToolbars(kRemoveWithoutSaving); }

void DravLoadSubMenu(shared::ArgFrame* frame, shared::ScriptValue*) {
  xbwLoadSubMenu(frame->GetArg(0).GetObject(), frame->GetArg(1).GetObject());
}

void DravCbExecuteMenuMacro(shared::ArgFrame* frame, shared::ScriptValue*) {
  // The name is copied before any other call, so it stays valid while the input mode is ended and
  // until the macro has run.
  const std::u16string name = TextArg(frame, 0);
  EnsureMacroExecLibrary();
  // A status of 0 for the run-macro command stops here, before the input mode is touched.
  if (GetCommandGrayoutStatus(kRunMacroCommand) == 0) return;
  // An open document has its input mode ended first, so the macro does not start in the middle of
  // an entry.
  if (OpenDocumentCount() > 0) ExecuteCommandNumber(kEndInputModeMethod);
  RunLibraryFunctionUnguarded(
      u"MACLIB_RunSystemMacro",
      {shared::ScriptArg::InitWideString(name.c_str()), shared::ScriptArg::InitLong(1)});
}

void DravCbConvertProjectName(shared::ArgFrame* frame, shared::ScriptValue* result) {
  struct ProjectFile {
    int32_t number;
    const char16_t* name;
  };
  static constexpr ProjectFile kProjectFiles[] = {{1, u"BWCDLG.MPJ"}, {200, u"D11CHART.MPJ"}};
  const int32_t number = frame->GetLongArg(0);
  // Stays empty for an unlisted number, so the script gets an empty string and no error. Number 1
  // gives BWCDLG.MPJ and 200 gives D11CHART.MPJ.
  const char16_t* name = u"";
  for (const ProjectFile& file : kProjectFiles) {
    if (file.number == number) name = file.name;
  }
  result->InitFromScriptString(shared::CScriptString(name));
}

void DravCbOnClickGadget(shared::ArgFrame* frame, shared::ScriptValue*) {
  const std::u16string element = TextArg(frame, 0);
  // The display switch is not in the key table, so it is handled first and runs a command of its
  // own.
  if (element == u"DispFuncKey") {
    RunCommand(kFunctionKeyDisplayCommand);
    return;
  }
  for (const char16_t* key : kFunctionKeyElements) {
    if (element != key) continue;
    // The handler may be null, and then the click does nothing. The search ends at the first match
    // either way, and an element not in the table is ignored.
    if (FunctionKeyHandler handler = CurrentFunctionKeyHandler()) handler(element.c_str());
    return;
  }
}

void DravDisplayMode(shared::ArgFrame* frame, shared::ScriptValue*) {
  const std::u16string element = TextArg(frame, 0);
  const std::u16string text = TextArg(frame, 1);
  ShowStatusText(element.c_str(), text.c_str());
}

void DravHideMode(shared::ArgFrame* frame, shared::ScriptValue*) {
  // Unlike the reset of the core's own elements, the caption of any
  // element named is cleared.
  const std::u16string element = TextArg(frame, 0);
  // The caption is emptied before the element is hidden, so the old text is not left behind in it.
  // The colour stays as it was.
  SetStatusBarItem(element.c_str(), u"", kStatusColourUnchanged);
  SetStatusElementVisibleRaw(element.c_str(), false);
}

void DravDisplayGuidance(shared::ArgFrame* frame, shared::ScriptValue*) {
  const std::u16string text = TextArg(frame, 0);
  // Needs a name to live until the end of the function: an unnamed object would end before the
  // text is shown. Reading the argument comes earlier and lies outside the scope.
  const ErrorDeferralScope deferred;
  ShowGuidanceText(text.c_str());
}

void DravHideGuidance(shared::ArgFrame*, shared::ScriptValue*) { HideGuidance(); }

void DravDisplayComHistory(shared::ArgFrame* frame, shared::ScriptValue*) {
  AddCommandHistory(static_cast<uint32_t>(frame->GetLongArg(0)));
}

void DravSetHelpId(shared::ArgFrame* frame, shared::ScriptValue*) {
  NoteCommandHelpId(frame->GetLongArg(0));
}

void DravClearRepeatCid() { ClearRememberedCommand(); }

// The table of dialogs is searched first and the switch takes the rest; no kind is in both. Kind 9
// is true while dialog 360 has a window, and kind 11 is in neither and gives false.
bool ApplicationStateHolds(int32_t kind) {
  for (const OpenDialogState& state : kOpenDialogStates) {
    if (state.kind == kind) return FindDialogWindow(state.dialog) != nullptr;
  }
  switch (kind) {
    case 7:
      return GetStartDialogFlag() != 0;
    case 10:
      return GetPartsPaletteShown() == 1;
    case 12:
      // Kinds 12 and 13 are opposites while the mode is 3, and both are false in any other mode.
      return ApplicationModeIsThree() && GetFlagRecord5058() == 0;
    case 13:
      return ApplicationModeIsThree() && GetFlagRecord5058() != 0;
    case 14: {
      // Starts as zeros, so the answer is false unless GetToggleSettings fills in the first word.
      // The other words are not looked at.
      ToggleSettings words{};
      GetToggleSettings(words);
      return words[0] != 0;
    }
    default:
      return false;
  }
}

// The answer goes into the variable passed by reference as the second argument, not into the
// result. If that argument is not a reference, or the reference is null, the call ends without
// evaluating the state.
void DravStatIf(shared::ArgFrame* frame, shared::ScriptValue*) {
  const int32_t kind = frame->GetLongArg(0);
  const shared::ScriptValue& variable = frame->PeekArg(1);
  if (SprTypeOf(variable.tag) != kSprTypeByRef || !variable.payload.ref) return;
  auto* target = static_cast<shared::ScriptValue*>(variable.payload.ref);
  // Drops the variable's earlier content before the Boolean is stored. The state is worked out
  // only after this.
  target->Clear();
  target->SetBoolean(ApplicationStateHolds(kind));
}

// Takes either a name or a number and returns the position of the matching row counted from 1, so
// the first row gives 1. The value is -1 when no row matches. The first match wins, because the
// loop stops once found is no longer negative.
void DravConvertDlgNameToDlgId(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const shared::ScriptValue& given = frame->GetArg(0);
  const bool byName = given.Type() == shared::ScriptType::String;
  const std::u16string name = byName ? TextArg(frame, 0) : std::u16string();
  const int32_t id = byName ? 0 : given.ToLong();
  int32_t found = -1;
  for (int32_t i = 0; i < kMacroDialogRows && found < 0; ++i) {
    const MacroDialogRow* row = MacroDialogRowAt(i);
    // A name is compared only with rows that have one, and a number only with rows that have none.
    // A named row is therefore not found by its library id.
    const bool matches = byName ? row->name && SameNameIgnoringCase(name, row->name)
                                : !row->name && row->libraryDialogId == id;
    if (matches) found = i + 1;
  }
  result->SetLong(found);
}

// This and the next function answer with fixed constants and do not look at the settings in use.
void DravGetInitialKeyAssign(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetLong(kInitialKeyAssign);
}

void DravGetInitialKeyMode(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetLong(kInitialKeyMode);
}

}  // namespace core
