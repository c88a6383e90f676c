/*
 * Adjusts the application window and its lists by reading and setting named properties of the run
 * time's root object and calling the application library. Most of the work is the full-screen
 * switch, which hides or restores the bars and dialogs around one property of the root. The other
 * functions look up a system macro, record a recent file, test the mouse capture and set the macro
 * queue's busy mode. Many of the by-name calls are tries whose failure is passed over, so a
 * missing object skips its step.
 */
#include "FrameServices.h"

#include "../commands/GrayoutModes.h"
#include "../maclib/AppLibraryState.h"
#include "../maclib/StatusBar.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationRecords.h"
#include "CoreHelpers.h"
#include "DialogManager.h"
#include "FullScreenToolbars.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "MacroCalls.h"
#include "ObjectAccessors.h"
#include "ObjectCreation.h"
#include "bwpre/Record.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Window.h"

namespace core {

namespace {

// The window state full-screen display puts on the current window, the
// gray-out mode it holds and the parts palette's closing placement.
constexpr int32_t kWindowStateNormalOfFullScreen = 1;
constexpr uint32_t kFullScreenGrayoutMode = 0x0203002C;
constexpr int32_t kPartsPaletteClosedMode = 2;

}  // namespace

void ApplyFunctionKeySetting(int32_t value) {
  if (IsInplaceServer()) return;
  SetFunctionKeyBarSetting(value);
}

void SetFullScreenDisplay(int32_t on) {
  if (IsInplaceServer()) return;
  CScriptObjectProxy root(TryGetRootObject());
  const bool full = on != 0;
  // An unreadable property counts as false: a request to switch off then finds false equal to
  // false and does nothing, while a request to switch on goes ahead.
  if (TryReadBoolean(root.Object(), u"DisplayFullScreen").value_or(false) == full) return;
  CScriptObjectProxy windows(TryReadObject(root.Object(), u"Windows"));
  if (TryReadLong(windows.Object(), u"Count").value_or(0) > 0) {
    CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
    TryPutLong(window.Object(), u"WindowState", kWindowStateNormalOfFullScreen);
    if (HWND main = ApplicationWindow()) InvalidateRect(main, nullptr, FALSE);
  }
  if (full) {
    PrepareFullScreenToolbars();
    // The state must be read before the status bar is hidden, or the way back would restore a
    // hidden bar.
    SetKeptStatusBarState(GetStatusBarState());
    HideVisibleToolBars();
    SetStatusBarVisible(0);
    HideModelessDialogs(false);
    SetGrayoutMode(kFullScreenGrayoutMode);
  } else {
    RestoreHiddenToolBars();
    SetStatusBarVisible(KeptStatusBarState());
    ResetGrayoutMode(kFullScreenGrayoutMode);
  }
  TryPutBoolean(root.Object(), u"DisplayFullScreen", full);
  // The dialogs come back only after the property says that full screen has ended, whereas on the
  // way in they are hidden before it is set.
  if (!full) RestoreHiddenDialogs(false);
  CScriptObjectProxy workPlace(TryReadObject(root.Object(), u"WorkPlace"));
  TryCallWith(workPlace.Object(), u"Dispel", {shared::ScriptArg::InitLong(1)});
  if (GetPartsPaletteShown()) PlacePartsPalette(kPartsPaletteClosedMode, 0, nullptr);
}

// Looks the name up as a key in the macro array; a null element means no such macro, and an
// unreadable "SystemMacros" also answers false.
bool HasSystemMacro(const shared::CScriptString& name) {
  CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue macros;
  if (TryGetPropertyByName(root.Object(), u"SystemMacros", &macros) != kCallDone) return false;
  shared::OwnedScriptValue key;
  key.InitFromScriptString(name);
  return SprArrayFind(&macros, &key) != nullptr;
}

void AddRecentFile(IScriptObject*, const shared::CScriptString& name, bool a, bool b, int32_t c) {
  shared::OwnedScriptValue record;
  record.InitRecord();
  shared::OwnedScriptValue path;
  path.InitFromScriptString(name);
  // Slots are numbered from 1, and their order is the record's layout: name, two flags, then the
  // number.
  shared::AssignRuntimeSlot(record, 1, path);
  shared::OwnedScriptValue first;
  first.SetBoolean(a);
  shared::AssignRuntimeSlot(record, 2, first);
  shared::OwnedScriptValue second;
  second.SetBoolean(b);
  shared::AssignRuntimeSlot(record, 3, second);
  shared::OwnedScriptValue kind;
  kind.SetLong(c);
  shared::AssignRuntimeSlot(record, 4, kind);
  // The list gets the record before the utility is told, so a failure there cannot lose the entry.
  AddRecentFileRecord(record);
  CScriptObjectProxy utility(CreateDocumentUtility());
  const shared::ScriptArg told = shared::ScriptArg::InitWideString(name.Text());
  const shared::ScriptArg* args[] = {&told};
  TryCallMethodByName(utility.Object(), u"RecentFile", nullptr, 1, args);
}

bool IsMouseCaptured() { return GetCapture() != nullptr; }

// Puts a plain flag and keeps no count: when QueueBusyScope objects are nested, the end of the
// inner one already puts false while the outer still runs.
void SetQueueMode(bool busy) {
  CScriptObjectProxy root(TryGetRootObject());
  CScriptObjectProxy workPlace(root.GetObjectProperty(u"WorkPlace"));
  const shared::ScriptArg arg = shared::ScriptArg::InitBool(busy);
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(workPlace.Object(), u"QueueMode", 1, args);
}

}  // namespace core
