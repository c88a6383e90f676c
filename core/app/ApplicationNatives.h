// The small natives of the main library through which the host passes on
// its window-system events (activation, fonts, settings, device mode,
// dropped files), builds the server menu and toolbars, shows modes and
// guidance in the status line and asks for the application's states.
//
// Each takes the call's arguments and result as every native does; an
// argument not given reads as the empty value, and a native said to leave
// the result unchanged never sets it.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// Edit modes in which the focus is not given back after activation.
inline constexpr int32_t kNoFocusReturnModes[] = {2000, 2001, 2004};
// Edit modes in which dropped files are not opened.
inline constexpr int32_t kNoDropModes[] = {1000, 1008};
// The printer-setup members told of changed system settings and a changed
// device mode.
inline constexpr LONG kSystemSettingsChangedId = 9;
inline constexpr LONG kDeviceModeChangedId = 10;
// The command a click on "DispFuncKey" runs.
inline constexpr uint32_t kFunctionKeyDisplayCommand = 72;
// The initial key assignment and key mode the host asks for.
inline constexpr int32_t kInitialKeyAssign = 1;
inline constexpr int32_t kInitialKeyMode = 30;

// The application-active flag: 1 after DRAV_ONACTIVATEAPP, 0 after
// DRAV_ONDEACTIVATEAPP (0 before either).
int32_t GetAppActivationState();

// The application (in)activated: the flag stored and "InformActivate"
// (1, flag, 0) of "DravStatus"; on activation, while documents are open
// and the edit mode is none of kNoFocusReturnModes, the focus is given
// back.
void DravOnActivateApp(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravOnDeactivateApp(shared::ArgFrame* frame, shared::ScriptValue* result);

// Drops the font caches that depend on the system's fonts and the
// printer: the cached fonts of the application library and of the common
// dialogs, and the font list cache of the font boxes (whose printer lists
// were enumerated on the former printer). Each is made anew on next use.
// The settings and device-mode natives and the print command after a
// printer change call it.
void DropPrinterFontCaches();

// The font caches dropped (DropPrinterFontCaches).
void DravOnFontChanged(shared::ArgFrame* frame, shared::ScriptValue* result);
// While the macro engine exists: the printer setup told (dispatch id 9;
// id 10 with the device name), then the font caches dropped. An exception
// of the call ends the native; it does not pass to the macro.
void DravOnWinIniChanged(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravOnDeviceModeChanged(shared::ArgFrame* frame, shared::ScriptValue* result);

// (integer, file list): the files opened through the file front end when
// no document is open, or when the edit mode is none of kNoDropModes and
// the "Window" is not modal; otherwise they are ignored.
void DravOnDropFiles(shared::ArgFrame* frame);

// The status-bar item updates suspended and the menu bar of kind 6 (the
// persisted mode flag set) or 1 activated.
void DravCreateServerMenu();
// The toolbar table prepared, then the system package's "ToolBars"
// element read into the root's "ToolBars" "Macros".
void DravCreateServerToolbars();
// The server toolbars removed without saving their layout; answers 0.
int32_t DravDestroyServerToolbars();
// (menu, sub-menu): the sub-menu loaded by the application library.
void DravLoadSubMenu(shared::ArgFrame* frame, shared::ScriptValue* result);

// (macro name): with the macro execution library running and command 1670
// not greyed, the system macro run (after ending the input mode while
// documents are open).
void DravCbExecuteMenuMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
// (project number) -> the project file's name: 1 "BWCDLG.MPJ", 200
// "D11CHART.MPJ", any other number "".
void DravCbConvertProjectName(shared::ArgFrame* frame, shared::ScriptValue* result);
// (element name): a click on a status-line element: "DispFuncKey" runs
// command 72, "Func1_1" to "Func1_5" the function-key bar's handler with
// the name; every other name (exact compare) does nothing.
void DravCbOnClickGadget(shared::ArgFrame* frame, shared::ScriptValue* result);

// (element, text) shows the text in the element; (element) hides it and
// clears its caption.
void DravDisplayMode(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravHideMode(shared::ArgFrame* frame, shared::ScriptValue* result);
// (text) shows the guidance with errors deferred to the end of the call;
// DRAV_HIDEGUIDANCE clears it.
void DravDisplayGuidance(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravHideGuidance(shared::ArgFrame* frame, shared::ScriptValue* result);
// (command) the command shown in the command history; the command made the
// current help context.
void DravDisplayComHistory(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravSetHelpId(shared::ArgFrame* frame, shared::ScriptValue* result);
// Forgets the command the repeat command would run.
void DravClearRepeatCid();

// (kind, variable by reference): writes whether the state of the kind
// holds into the variable (FALSE for an unknown kind); a variable passed
// by value is left alone.
void DravStatIf(shared::ArgFrame* frame, shared::ScriptValue* result);
// The state of a DRAV_STATIF kind.
bool ApplicationStateHolds(int32_t kind);

// (dialog name or id) -> the 1-based row of the macro dialog table whose
// name equals the text (any case), or of the row without a name whose id
// equals the number; -1 when none does.
void DravConvertDlgNameToDlgId(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetInitialKeyAssign(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetInitialKeyMode(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
