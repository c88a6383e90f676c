/*
 * Turns events of the drawing component into answers for a waiting macro, dialogs, toolbox states,
 * caption marks and macro runs. Input handlers store the answer with SetRecursiveEditResult and
 * then end the wait through EndRevolve, which does nothing unless MacroWaits finds one; a value of
 * 0 ends the wait without an answer. Point-status events take another path: a table picks the
 * dialog, and its result goes to EndStdFunctionWait. Figure macros pass through RunRequestedMacro,
 * whose grey-out modes also keep a second request out while one runs.
 */
#include "InputEvents.h"

#include <exception>
#include <iterator>
#include <string>

#include "../commands/AttributeSync.h"
#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/DialogRunners.h"
#include "../commands/DocumentCommands.h"
#include "../commands/GrayoutModes.h"
#include "../commands/StartupCommands.h"
#include "../dialogs/CommandDialogs.h"
#include "../dialogs/FactoryDialogs.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/DrawingAidProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationSettings.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "EditModeTable.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "MacroCalls.h"
#include "MacroCommands.h"
#include "MacroEngineHost.h"
#include "PaletteWindows.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "ToolboxItems.h"
#include "bwpre/Record.h"

namespace core {

namespace {

// The limit itself still counts as a run-time error: an inner code of 0xFFFF gives way to the
// outer code, 0x10000 does not.
constexpr uint32_t kLargestRunTimeError = 0xFFFF;
constexpr UINT kDocumentErrorButtons = 1;
constexpr char16_t kPointProgId[] = u"BW.Type.Point";
constexpr char16_t kUnsavedMark[] = u" *";
// Point-status kinds: 1-10 open a dialog of their own, but 4 only for its
// choices 0-5 and 9 runs the animated GIF saving instead.
constexpr int32_t kTextStatus = 4;
constexpr int kTextStatusElements = 4;
constexpr int32_t kNoDialogResult = 1;
// The figure attribute dialog opens at the page kind + 100.
constexpr int32_t kFigureAttributePageBase = 100;
constexpr int32_t kChangeInterior = 2;
constexpr int32_t kSearchInterior = 10;
constexpr int32_t kReplaceInterior = 11;
constexpr int32_t kReplaceDialogMode = 1;
constexpr int32_t kTextFrameStyleChoice = 5;
// A figure property request of kind 4 applies the remembered fill pattern;
// a pattern of style 1 keeps its style and takes only the colour kept for
// it.
constexpr int32_t kApplyPatternKind = 4;
constexpr int16_t kStyleOnePattern = 1;
constexpr int32_t kApplyPatternMethod = 10100;

// The dialog run for a point-status change; command 0: none runs.
struct StatusDialog {
  uint32_t command;
  // Gets the event's three values unchanged, so each runner below picks and reorders what its
  // dialog takes. The return value is what ends the standard function's wait.
  int (*run)(int32_t kind, int32_t a, int32_t b);
};

int RunFigureAttribute(int32_t kind, int32_t, int32_t) {
  // Only kind 2 needs the fill palette's stores brought in line, and this must come before the
  // dialog opens. Kind 2 then opens page 102.
  if (kind == kChangeInterior) SyncFillPaletteStores(kChangeInterior);
  return RunFigureAttributeDialog(kind + kFigureAttributePageBase);
}
// Choices 0 and 1 share this runner, so the choice b is passed on to tell them apart, and it goes
// before a.
int RunLineSpacing(int32_t, int32_t a, int32_t b) { return RunLineSpacingDialog(b, a); }
int RunEvenSpacing(int32_t, int32_t a, int32_t) { return RunEvenSpacingDialog(a); }
// Serves choices 3 and 5 alike: b is dropped and the dialog gets the fixed choice 5 both times.
int RunTextFrameStyle(int32_t, int32_t a, int32_t) {
  return RunTextFrameStyleDialog(a, kTextFrameStyleChoice);
}
int RunCharacterAttribute(int32_t, int32_t a, int32_t) { return RunCharacterAttributeDialog(a); }
int RunDimensionLineSetup(int32_t, int32_t a, int32_t b) { return RunDimensionLineDialog(a, b); }
int RunReplaceLine(int32_t, int32_t, int32_t) { return RunReplaceLineDialog(kReplaceDialogMode); }
int RunReplaceFill(int32_t, int32_t, int32_t) {
  // Both stores, for the search and for the replacement fill, are synchronised before the dialog
  // runs.
  SyncFillPaletteStores(kSearchInterior);
  SyncFillPaletteStores(kReplaceInterior);
  return RunReplaceFillDialog(kReplaceDialogMode);
}
int RunReplaceDot(int32_t, int32_t, int32_t) { return RunReplaceDotDialog(kReplaceDialogMode); }
int RunGifSave(int32_t, int32_t, int32_t) {
  constexpr uint32_t kGifSaveCommand = 3328;
  RunCommand(kGifSaveCommand);
  // The command yields no dialog result here, so the wait ends with the same value as when no
  // dialog runs.
  return kNoDialogResult;
}
int RunGuidePostSetup(int32_t, int32_t a, int32_t b) { return RunGuidepostDialog(a, b); }

// Kinds 1 to 10 (kind 4 by its choice b, 0 to 5).
constexpr StatusDialog kStatusDialogs[] = {{220, &RunFigureAttribute},
                                           {220, &RunFigureAttribute},
                                           {220, &RunFigureAttribute},
                                           {0, nullptr},
                                           {1716, &RunDimensionLineSetup},
                                           {3408, &RunReplaceLine},
                                           {3410, &RunReplaceFill},
                                           {3409, &RunReplaceDot},
                                           {3328, &RunGifSave},
                                           {3788, &RunGuidePostSetup}};
// Indexed directly by b, so the order of the entries is the meaning of the choice: b = 2 gives
// command 1823 with RunEvenSpacing.
constexpr StatusDialog kTextStatusDialogs[] = {
    {130, &RunLineSpacing},    {130, &RunLineSpacing},        {1823, &RunEvenSpacing},
    {136, &RunTextFrameStyle}, {112, &RunCharacterAttribute}, {136, &RunTextFrameStyle}};

// Gives an entry with a null run for kinds and choices outside the tables, which the caller takes
// as "no dialog".
StatusDialog StatusDialogFor(int32_t kind, int32_t b) {
  if (kind == kTextStatus) {
    if (b < 0 || b >= static_cast<int32_t>(std::size(kTextStatusDialogs))) return {};
    return kTextStatusDialogs[b];
  }
  // Kinds count from 1 and the table from 0: kind 5 reads entry 4, command 1716. The empty fourth
  // entry keeps this offset right for the later kinds, since kind 4 has already returned above.
  if (kind < 1 || kind > static_cast<int32_t>(std::size(kStatusDialogs))) return {};
  return kStatusDialogs[kind - 1];
}
// Must stay equal to the length of kUnsavedMark, because MarkCaption removes the mark by cutting
// this many characters.
constexpr size_t kUnsavedMarkLength = 2;

// A point object of the macro engine at (x, y), not relative, held as an
// object value; the Nothing object when it cannot be made.
void MakePointValue(double x, double y, shared::ScriptValue& value) {
  // A missing engine or a failed CreateObject does not stop the function; it shows up as a null
  // point, which skips the properties and ends as Nothing in the last line.
  CScriptObjectProxy engine(TryGetGlobalObject(u"MacroEngine"));
  CScriptObjectProxy point(TryCallForObject(engine.Object(), u"CreateObject",
                                            shared::ScriptArg::InitWideString(kPointProgId)));
  if (!point.IsNull()) {
    TryPutBoolean(point.Object(), u"IsRelative", false);
    TryPutReal(point.Object(), u"X", x);
    TryPutReal(point.Object(), u"Y", y);
  }
  shared::MakeObjectValueOrNothing(value, point.Object());
}

bool MacroWaits() {
  // A RevolveDepth that cannot be read counts as 0, so without a usable WorkPlace no macro is
  // taken to be waiting.
  CScriptObjectProxy workPlace(WorkPlace());
  return TryReadLong(workPlace.Object(), u"RevolveDepth").value_or(0) != 0;
}

// Ends the macro's wait with value while one waits; errors are cleared.
void EndRevolve(int32_t value) {
  // Event handlers call this as their last step, so an exception is turned into an error code here
  // instead of passing out to the component. Revolve is written only while a macro waits; an input
  // that comes without a wait leaves it alone.
  try {
    if (!MacroWaits()) return;
    CScriptObjectProxy workPlace(WorkPlace());
    TryPutLong(workPlace.Object(), u"Revolve", value);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

// The component's method that brings the selection's character style up
// to date before the toolbox reads it.
constexpr int32_t kRefreshCharStyleMethod = 5207;
constexpr int32_t kFontFaceCommand = 2268;
constexpr int32_t kCharSizeCommand = 2270;
constexpr int32_t kCharSizeUnit = 1;

// One row links a flag of the style event to the property to read and the toolbox command to
// check. Flags 0 and 1 have no row because the font face and the size are shown as text or value,
// not as a check state.
struct StyleCheck {
  size_t flag;  // 0-based index of the event's flag
  const char16_t* property;
  uint32_t command;
};
// The character switches whose check state follows the selection.
constexpr StyleCheck kStyleChecks[] = {
    {2, u"Bold", 2508},         {3, u"Italic", 2512},    {5, u"UnderLine", 2310},
    {6, u"Pattern", 2314},      {7, u"UpperLine", 2311}, {8, u"StrikeThrough", 2312},
    {9, u"CharBorder", 2313},   {10, u"OpenFace", 2513}, {11, u"Reverse", 1875},
    {12, u"RotateAngle", 2315}, {13, u"CharColor", 2514}};
constexpr size_t kFontFaceFlag = 0;
constexpr size_t kCharSizeFlag = 1;

// Grey-out modes around a figure macro's run.
constexpr uint32_t kFigureMacrosRefused = 0x203002A;
constexpr uint32_t kEditMacroRunning = 0x2020093;
constexpr uint32_t kFigureMacroRunning = 0x2020092;
constexpr uint32_t kFigureMacroBlocked = 0x2020096;
constexpr uint32_t kMacroDebugging = 0x202008B;
constexpr uint32_t kFigureMacroUnreachable = 0x2040D46;
constexpr uint32_t kNoDebugInPlace = 0x2030D3F;
constexpr UINT kFigureMacroMessageButtons = 1;
constexpr int32_t kFigureMacroKind = 1;
constexpr int32_t kEditMacroKind = 2;
constexpr int32_t kFigureMacroRun = 2;
constexpr int32_t kEditMacroRun = 3;
constexpr int32_t kDocumentMacrosKind = 2;
constexpr int32_t kRunAsFigureMacro = 1;

// Runs the document macro a figure asks for: directly, or through the
// debugger when the options say so (refused for an in-place server when
// askInPlace).
void RunRequestedMacro(const char16_t* name, int32_t runKind, uint32_t runningMode,
                       bool askInPlace) {
  // No mode or run kind has been set yet, so this return has nothing to undo.
  if (!RunNamedMacro(kDocumentMacrosKind, name)) {
    ReportError(kFigureMacroUnreachable, kFigureMacroMessageButtons, nullptr);
    return;
  }
  if (!ReadPartsMacroOption()) {
    // The run kind is stored and the input mode ended before the macro starts. The running mode
    // then covers the whole library call, which lets OnRequireFigureMacro turn away requests
    // raised by the macro itself.
    GetMacroEngineHost().runKind = runKind;
    ExecuteCommandNumber(kEndInputModeMethod);
    SetGrayoutMode(runningMode);
    RunLibraryFunction(
        u"MACLIB_RunDocumentMacro",
        {shared::ScriptArg::InitWideString(name), shared::ScriptArg::InitLong(kRunAsFigureMacro)});
    ResetGrayoutMode(runningMode);
    return;
  }
  // Only figure macros ask for this test; an edit macro goes on to the debugger even in an
  // in-place server. It precedes the run kind, so a refusal leaves that value untouched.
  if (askInPlace && IsInplaceServer()) {
    ExecuteCommandNumber(kEndInputModeMethod);
    ReportError(kNoDebugInPlace, kFigureMacroMessageButtons, nullptr);
    return;
  }
  GetMacroEngineHost().runKind = runKind;
  CScriptObjectProxy macros(GetObjectByPath(u"Document.DocumentMacros"));
  // The debugger takes the macro as an object, not by name as the direct run does, so it is looked
  // up in the document's macros first.
  CScriptObjectProxy macro(TryReadObject(macros.Object(), name));
  ExecuteCommandNumber(kEndInputModeMethod);
  SetGrayoutMode(runningMode);
  // The debugging mode lies inside the running mode, and the two are reset in the opposite order
  // after the call.
  SetGrayoutMode(kMacroDebugging);
  RunLibraryFunction(u"MACLIB_DebugMacroObject", {shared::ScriptArg::InitObject(macro.Object())});
  ResetGrayoutMode(kMacroDebugging);
  ResetGrayoutMode(runningMode);
}

// The palettes whose drawing's end also ends a wait on them.
bool IsDrawingPalette(int32_t id) { return id == 172 || id == 209; }

// The unsaved mark " *" at the end of a window's caption.
void MarkCaption(IScriptObject* window, bool saved) {
  shared::CScriptString caption;
  if (!TryReadText(window, u"Caption", caption)) return;
  std::u16string text(caption.View());
  // Only the last character is looked at, and an empty caption counts as unmarked.
  const bool marked = !text.empty() && text.back() == u'*';
  if (!marked && !saved) {
    text += kUnsavedMark;
  } else if (marked && saved) {
    text.resize(text.size() >= kUnsavedMarkLength ? text.size() - kUnsavedMarkLength : 0);
  } else {
    // The caption already agrees with the saved state, so it is not written again. An unsaved
    // "Plan" becomes "Plan *", stays so on further edits, and returns to "Plan" once saved.
    return;
  }
  TryPutText(window, u"Caption", text.c_str());
}

// The value serves twice: nonzero means the input was made and stores true as the answer, and the
// same number then goes to Revolve. For a mouse button this hands the button number to the wait.
void AnswerTrueAndEnd(int32_t value) {
  if (value != 0) {
    shared::OwnedScriptValue answer;
    answer.SetBoolean(true);
    SetRecursiveEditResult(answer);
  }
  EndRevolve(value);
}

}  // namespace

void OnInputPoint(int32_t decided, double x, double y) {
  // The answer has to be stored before EndRevolve lets the macro go on. With decided at 0 no point
  // is made, but the wait still ends.
  if (decided != 0) {
    shared::OwnedScriptValue point;
    MakePointValue(x, y, point);
    SetRecursiveEditResult(point);
  }
  EndRevolve(decided);
}

void OnInputBoxPoint(int32_t decided, double x, double y) { OnInputPoint(decided, x, y); }

void OnInputRegion(int32_t decided, double x1, double y1, double x2, double y2) {
  if (decided != 0) {
    shared::OwnedScriptValue region;
    region.InitRecord();
    // The slots follow the run time's array base: the points land in 0 and 1 with base 0, in 1 and
    // 2 with base 1. A fixed index would miss the first slot under the other base.
    const int32_t base = SprArrayLowerBound();
    shared::OwnedScriptValue first;
    MakePointValue(x1, y1, first);
    shared::AssignRuntimeSlot(region, base, first);
    shared::OwnedScriptValue second;
    MakePointValue(x2, y2, second);
    shared::AssignRuntimeSlot(region, base + 1, second);
    SetRecursiveEditResult(region);
  }
  EndRevolve(decided);
}

void OnRegionInput(int32_t decided) { AnswerTrueAndEnd(decided); }
void OnWaitMouseButton(int32_t button) { AnswerTrueAndEnd(button); }
void OnRangeInput(int32_t decided) { AnswerTrueAndEnd(decided); }
void OnEndDrawing(int32_t flag) {
  // A value already reported by a standard function takes precedence, so the end of the drawing
  // must not end the wait a second way.
  if (!MacroWaits() || StdFunctionReportedValue() != 0) return;
  const int32_t awaited = WatchedDialog();
  // With no dialog watched, the flag itself ends the wait. With palette 172 or 209 watched, only
  // flag 1 does, and Revolve then gets 0. In the remaining cases the macro goes on waiting.
  if (awaited == 0) {
    EndRevolve(flag);
  } else if (IsDrawingPalette(awaited) && flag == 1) {
    ClearWatchedDialog();
    EndRevolve(0);
  }
}

void OnMousePointPair(double x1, double y1, double x2, double y2) {
  CViewRegistrationDialog dialog(CViewRegistrationDialog::kRegisterFromPoints);
  // Unless the dialog is closed with OK, the two points are dropped and no view is registered.
  if (RunDialogById(kViewRegistrationDialogId, &dialog, nullptr) != IDOK) return;
  try {
    CScriptObjectProxy pane(TryGetGlobalObject(u"Pane"));
    // The view belongs to the page the pane shows now; page 0 stands in when it cannot be read.
    const int32_t page = TryReadLong(pane.Object(), u"ViewPage").value_or(0);
    CViewObjsProxy views;
    views.Add(dialog.viewName.c_str(), dialog.switches[0], dialog.switches[1], dialog.switches[2],
              true, page, x1, y1, x2, y2);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}
void OnPointStatusChanged(int32_t kind, int32_t a, int32_t b) {
  if (kind == kTextStatus) ShowStatusElements(kTextStatusElements, true);
  // The choice b matters for the lookup only with kind 4; the other kinds just pass it to their
  // runner.
  const StatusDialog dialog = StatusDialogFor(kind, b);
  int result = kNoDialogResult;
  if (dialog.run) {
    SetPaletteWindowsEnabled(dialog.command, 0);
    result = dialog.run(kind, a, b);
    ResetCommandHistory();
  }
  // Reached with and without a dialog. A kind that has none, such as 4 with b = 6, still ends the
  // wait, with 1, so the waiting function is not left hanging.
  EndStdFunctionWait(result);
}
void OnInputStyleChanged(const std::array<bool, 14>& flags) {
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  // The style object is fetched before the refresh, but its properties are read only after it, so
  // the toolbox gets the refreshed values.
  CScriptObjectProxy style(TryReadObject(document.Object(), u"ChangeCharStyle"));
  ExecuteCommandNumber(kRefreshCharStyleMethod);
  if (flags[kFontFaceFlag]) {
    // The font face comes from the text frame style, unlike the size and the switches, which come
    // from the character style.
    CScriptObjectProxy frameStyle(TryReadObject(document.Object(), u"ChangeTextFrameStyle"));
    shared::CScriptString face;
    TryReadText(frameStyle.Object(), u"FontFaceName", face);
    SetItemsText(kFontFaceCommand, face.Text());
  }
  if (flags[kCharSizeFlag]) {
    // CharSize takes an argument, the unit, so it is read by a call with one argument instead of
    // the plain property readers.
    const shared::ScriptArg unit = shared::ScriptArg::InitLong(kCharSizeUnit);
    const shared::ScriptArg* args[] = {&unit};
    shared::OwnedScriptValue size;
    if (TryGetPropertyByName(style.Object(), u"CharSize", &size, 1, args) == kCallDone) {
      shared::CScriptString text;
      // A size that cannot be turned into a number is caught right here, so the size item keeps
      // its value and the switches below are still updated.
      try {
        FormatOneDecimal(size.ToReal(), text);
        SetItemsValue(kCharSizeCommand, shared::ScriptArg::InitString(text));
      } catch (...) {
        ErrorCodeFromException(std::current_exception());
      }
    }
  }
  for (const StyleCheck& check : kStyleChecks) {
    // Commands whose flag is not set keep their check state; a flagged property that cannot be
    // read unchecks its command.
    if (!flags[check.flag]) continue;
    SetCommandCheckState(check.command,
                         TryReadBoolean(style.Object(), check.property).value_or(false));
  }
}
void OnRequireFigureMacro(const shared::CScriptString& name, int32_t kind) {
  EnsureMacroExecLibrary();
  if (CheckGrayoutMode(kFigureMacrosRefused) || IsMacroDebuggerProject()) return;
  // RunRequestedMacro sets one of the two running modes for as long as its macro runs, so a
  // request arriving meanwhile is dropped, not queued.
  const bool macroBusy = CheckGrayoutMode(kEditMacroRunning) ||
                         CheckGrayoutMode(kFigureMacroRunning) ||
                         CheckGrayoutMode(kFigureMacroBlocked);
  if (macroBusy) return;
  if (kind == kFigureMacroKind) {
    RunRequestedMacro(name.Text(), kFigureMacroRun, kFigureMacroRunning, true);
  } else if (kind == kEditMacroKind && ReadPartsMacroStoredFlag()) {
    RunRequestedMacro(name.Text(), kEditMacroRun, kEditMacroRunning, false);
  }
}
void OnEditMark(IScriptObject* document) {
  // Embedded documents keep their captions. For the others, an unreadable Saved counts as unsaved
  // and so adds the mark.
  if (!document || TryReadBoolean(document, u"xbwRunEmbedded").value_or(false)) return;
  const bool saved = TryReadBoolean(document, u"Saved").value_or(false);
  CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
  // A single window is reached through Current; other counts, including an unreadable one taken as
  // 0, go through the enumeration below.
  if (TryReadLong(windows.Object(), u"Count").value_or(0) == 1) {
    CScriptObjectProxy current(TryReadObject(windows.Object(), u"Current"));
    MarkCaption(current.Object(), saved);
    return;
  }
  if (windows.IsNull()) return;
  // Two proxies hold the same collection from here on, which is why a second reference is taken by
  // hand.
  windows.Object()->AddRef();
  CScriptCollectionProxy each(windows.Object());
  while (IScriptObject* next = each.Next()) {
    CScriptObjectProxy window(next);
    MarkCaption(window.Object(), saved);
  }
}
int32_t OnApplyFigureProperty(int32_t kind) {
  if (kind != kApplyPatternKind) return 0;
  try {
    const CInteriorProxy interior(kCurrentAttributeSet);
    const CPatternProxy pattern(interior.GetPattern());
    int32_t style = 0;
    int32_t color = 0;
    int32_t styleOneColor = 0;
    GetPatternSettings(style, color, styleOneColor);
    // A pattern that has style 1 must not be given the remembered style, which would change its
    // look; it gets only styleOneColor. Other patterns take both style and colour.
    if (pattern.GetPatternStyle() == kStyleOnePattern) {
      pattern.SetColor(styleOneColor);
    } else {
      pattern.SetPatternStyle(static_cast<int16_t>(style));
      pattern.SetColor(color);
    }
    // Writes back the three values read above, so the remembered pattern is unchanged by the
    // setters when the component is told to apply it.
    SetPatternSettings(static_cast<int16_t>(style), color, styleOneColor);
    ExecuteCommandNumber(kApplyPatternMethod);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
  return 0;
}

void OnRepeatCommand(int32_t mode) {
  const int32_t command = CommandForEditMode(mode);
  if (command == 0) return;
  const int32_t source = GetCommandSource();
  // The source is set to 0 just for the call and put back afterwards, so the command being handled
  // keeps its own source.
  SetCommandSource(0);
  RememberLastCommand(command, 0);
  SetCommandSource(source);
}

void OnRedrawScrollPalette(const ScrollPaletteGroups& groups) {
  // The cast gives null both when no such window is open and when the window is of another type;
  // the event is then ignored.
  if (auto* palette = dynamic_cast<CScrollPalette*>(FindDialogWindow(kScrollPaletteId))) {
    palette->Redraw(groups);
  }
}

void OnDocumentError(int32_t inner, int32_t code) {
  // The unsigned view makes negative codes large: -2147467259 becomes 0x80004005, which is above
  // 0xFFFF and is reported. An inner code of 13 is not, and code is reported instead.
  const auto innerCode = static_cast<uint32_t>(inner);
  ReportError(innerCode > kLargestRunTimeError ? innerCode : static_cast<uint32_t>(code),
              kDocumentErrorButtons, nullptr);
}

void OnMacroByPasteParts(const shared::CScriptString& figureMacro,
                         const shared::CScriptString& editMacro) {
  RunPasteParts(figureMacro, editMacro);
}

}  // namespace core
