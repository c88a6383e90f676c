/*
 * Keeps the menu bar, palettes, status elements, captions and edit mode in step with document
 * windows as they load, activate, resize, change selection and close. A load raises the document's
 * "xbwWindowCount" and an unload lowers it while other windows remain, which is how the last
 * window is told from the rest. The two query handlers run before a close and answer through
 * "CanUnload" on the window or "CanClose" on the document, leaving a code for some refusals in a
 * file-level variable. Two more such variables carry in-place activation and a pending layout
 * restore from one event to the next.
 */
#include "DocumentWindowEvents.h"

#include <exception>
#include <optional>

#include "../chart/ChartCommands.h"
#include "../commands/AttributeSync.h"
#include "../commands/CatalogDisplayWindows.h"
#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/CommandStatus.h"
#include "../commands/DocumentCommands.h"
#include "../commands/StartupCommands.h"
#include "../commands/ToggleCommandChecks.h"
#include "../filefront/CloseQuestion.h"
#include "../filefront/FrontEndEvents.h"
#include "../maclib/LibraryRequests.h"
#include "../maclib/StatusBar.h"
#include "../maclib/SystemServices.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationRecords.h"
#include "ApplicationStartup.h"
#include "ApplicationViewMode.h"
#include "AutoMacros.h"
#include "ComponentSettings.h"
#include "CoreErrors.h"
#include "CoreHelpers.h"
#include "DialogManager.h"
#include "DisplayServices.h"
#include "DocumentEvents.h"
#include "EditModeStatus.h"
#include "EditModeTable.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "MacroCalls.h"
#include "MacroCommands.h"
#include "MacroEngineHost.h"
#include "MenuBars.h"
#include "ModalState.h"
#include "RegistryKeys.h"
#include "StatusElements.h"
#include "SystemMacroStore.h"
#include "WindowCaptions.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace core {

namespace {

using shared::ScriptArg;

// Both query handlers set this back to 0 before they check anything, so a code from an earlier
// attempt does not outlive the next question.
uint32_t quitRefusalCode = 0;
// True from the moment an embedded object's frame becomes UI-active until it is inactive again;
// OnDocumentResize leaves the parts palette alone meanwhile.
bool inplaceUIActive = false;
// Set by an in-place unload, and by the first window when the palettes of the last quit come back.
// A load of an ordinary document clears it; a load of an embedded or linked one first restores
// what it asks for.
bool restoringWindowState = false;

constexpr int32_t kNormalMenuBar = 1;
constexpr int32_t kModeMenuBar = 6;
constexpr int32_t kWindowStateNormal = 1;
constexpr int32_t kReferenceEditingWindowMode = 3;
constexpr uint32_t kViewModeCommand = 3512;
constexpr uint32_t kPalettesHiddenCommand = 3448;
constexpr uint32_t kReferenceEditingCommand = 2032;
constexpr uint32_t kStartupCommand = 177;
constexpr uint32_t kLeaveAnimationCommand = 3068;
constexpr int32_t kAnimationEditMode = 1010;
constexpr int32_t kFirstSpecialEditMode = 1001;
constexpr int32_t kLastSpecialEditMode = 1003;
constexpr int32_t kLeaveReferenceEditingMethod = 8003;
constexpr int32_t kInplaceUnloadMethod = 2091;
constexpr uint32_t kCloseCommand = 14;
constexpr uint32_t kQuitCommand = 4;
constexpr int32_t kMacroBuiltSystemMacroKind = 3;
constexpr int32_t kAllAutoQuitsDone = 4;
constexpr int32_t kQuitFromDocument = 3;
constexpr int32_t kSelectedElementQuery = 62;
constexpr uint32_t kEffectsPalette = 350;
constexpr int kAnswerYes = 5;
// The parts palette beside a window: mode 1 normal window, 3 maximised.
constexpr int32_t kPartsBesideWindow = 1;
constexpr int32_t kPartsBesideMaximised = 3;
constexpr int32_t kResizeMaximised = 2;
// The status elements hidden when the last document closes.
constexpr int kNoDocumentElements = 3;
constexpr char16_t kNoDocumentMenuBar[] = u"NoMDIChildMenu";

// The root object is fetched afresh and let go at once, so the answer holds for that moment. Load,
// activation and the unload question do nothing when it is false.
bool HostApplicationExists() {
  CScriptObjectProxy root(TryGetRootObject());
  return !root.IsNull();
}

// The document's selection ("Range" with its argument omitted), AddRef'd.
IScriptObject* SelectionOf(IScriptObject* document) {
  return TryCallForObject(document, u"Range", shared::GetMissingArg());
}

// "IsSelectedElement"(62) of the selection as a 16-bit value; 0 when it
// cannot answer.
int16_t SelectedElementKind(IScriptObject* range) {
  shared::OwnedScriptValue answer;
  if (TryCallWith(range, u"IsSelectedElement", {ScriptArg::InitLong(kSelectedElementQuery)},
                  &answer) != kCallDone) {
    return 0;
  }
  // Just the low 16 bits are kept, so an answer of 0x10001 reads as 1. The callers test for the
  // kinds 1 and 2.
  return static_cast<int16_t>(answer.ToLong());
}

// The count is read first, so "ClearSelect" is not called on an empty selection or on one whose
// count cannot be read.
void ClearSelectionOf(IScriptObject* document) {
  CScriptObjectProxy range(SelectionOf(document));
  if (TryReadLong(range.Object(), u"Count").value_or(0) > 0) {
    TryCallWith(range.Object(), u"ClearSelect", {});
  }
}

// A palette that is not open, or has no window yet, is left alone without an error.
void EnableDialogWindow(uint32_t id, bool enable) {
  CBxDialog* dialog = FindDialogWindow(id);
  if (dialog && dialog->GetSafeHwnd()) EnableWindow(dialog->GetSafeHwnd(), enable ? TRUE : FALSE);
}

// The window's document (its "Parent"), AddRef'd, or null.
IScriptObject* DocumentOfWindow(IScriptObject* window) { return TryReadObject(window, u"Parent"); }

// An unreadable count becomes 0. In OnDocumentQueryUnload that falls under "fewer than 2", so a
// failed read leads to the closing question rather than past it.
int32_t CollectionCount(IScriptObject* collection) {
  return TryReadLong(collection, u"Count").value_or(0);
}

int32_t GlobalCount(const char16_t* name) {
  CScriptObjectProxy collection(TryGetGlobalObject(name));
  return CollectionCount(collection.Object());
}

// A flag that cannot be read counts as false, so an object without the member is treated like one
// with the flag off.
bool ReadFlag(IScriptObject* object, const char16_t* name) {
  return TryReadBoolean(object, name).value_or(false);
}

// The fallback 0 lies outside the special modes 1001-1003 and differs from the animation mode
// 1010, so a failed read does not start a command that leaves a mode.
int32_t EditModeOf(IScriptObject* document) {
  return TryCallForLong(document, u"GetEditMode").value_or(0);
}

}  // namespace

// The UI-active embedded object of the run time's document goes back to
// its frame.
void DeactivateEmbeddedObject() {
  // This works on the global "Document", not on the document whose window raised the event.
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  CScriptObjectProxy objects(
      TryCallForObject(document.Object(), u"OLEObjects", shared::GetMissingArg()));
  CScriptObjectProxy active(TryReadObject(objects.Object(), u"UIActiveObject"));
  TryCallWith(active.Object(), u"UIDeactivate", {});
}

// The special edit modes 1001-1003 end through the start-up command.
void LeaveSpecialEditModes(IScriptObject* document) {
  const int32_t mode = EditModeOf(document);
  // Both ends belong to the range: 1001 and 1003 run the command, 1004 does not. Mode 1010 has its
  // own way out in LeaveAnimationMode.
  if (mode >= kFirstSpecialEditMode && mode <= kLastSpecialEditMode) {
    RunCommandAndResetSource(kStartupCommand);
  }
}

namespace {

// The animation mode of the only open document ends through its command.
void LeaveAnimationMode(IScriptObject* document) {
  if (EditModeOf(document) == kAnimationEditMode && GlobalCount(u"Documents") == 1) {
    RunCommandAndResetSource(kLeaveAnimationCommand);
  }
}

// The first window of the document's windows in reference-figure editing,
// AddRef'd, or null.
IScriptObject* ReferenceEditingWindow(IScriptObject* windows, IScriptObject* except) {
  if (!windows) return nullptr;
  // The collection proxy needs a reference of its own, because the callers' proxies go on using
  // the same collection after this returns.
  windows->AddRef();
  CScriptCollectionProxy collection(windows);
  while (IScriptObject* next = collection.Next()) {
    if (next != except &&
        TryReadLong(next, u"WindowMode").value_or(0) == kReferenceEditingWindowMode) {
      // The reference that came with this item passes to the caller; the items passed over give
      // theirs back below.
      return next;
    }
    next->Release();
  }
  return nullptr;
}

// Refuses for a window in reference-figure editing; when the refusal was
// shown, that window becomes the current one.
void RefuseForReferenceEditing(IScriptObject* windows, IScriptObject* editing) {
  if (ReportOrDeferError(kReferenceEditingRefusal)) {
    TryPutObject(windows, u"Current", editing);
  }
}

void InformWindow(IScriptObject* window, int32_t kind, int32_t value) {
  // A window whose handle cannot be read is not reported at all, rather than reported with handle
  // 0.
  const std::optional<int32_t> handle = TryReadLong(window, u"xbwWindowHandle");
  if (!handle) return;
  InformActivate(kind, value, *handle);
}

// Asks whether the member exists without reading its value, and takes a null window as false.
// Deactivation and resizing use it to stop before they touch the window further.
bool KnowsWindowHandle(IScriptObject* window) {
  return window && window->GetMemberId(u"xbwWindowHandle") != kSprUnknownMember;
}

// The first window of the application's run: "FirstOpen" 1 lays the
// palettes out and is cleared; else the palettes of the last quit come
// back.
void OpenFirstWindow(IScriptObject* window) {
  SetMenuBarByKind(GetPersistedModeFlag() ? kModeMenuBar : kNormalMenuBar);
  CSettingsKey key;
  key.Open(kWindowStateKey, kKeyWrite);
  // Starting at 1 means that a read which leaves the variable untouched counts as the first run.
  LONG firstOpen = 1;
  key.ReadLong(nullptr, kFirstOpenValue, &firstOpen);
  if (firstOpen == 1) {
    TryPutLong(window, u"WindowState", kWindowStateNormal);
    OpenFirstOpenPalettes();
    // Written after the palettes are laid out, so the next run takes the other branch and restores
    // them instead.
    key.WriteLong(nullptr, kFirstOpenValue, 0);
  } else {
    // Set before the dialogs reopen, so that code asking IsRestoringWindowState while they do sees
    // a restore in progress. OnDocumentLoad clears it at its end.
    restoringWindowState = true;
    RestoreHiddenDialogs(false);
  }
  SetStatusElementVisible(u"DispFuncKey", true);
  SetApplicationViewMode(kNormalViewMode, false);
  SetCommandCheckState(kViewModeCommand, true);
  SetMapMode(1);
}

// The layout saved when the application last quit comes back around an
// embedded or linked document's own window: its status elements, hidden
// palettes and the window-layout record. The palettes reopen with the
// restoring flag cleared, so they open as the user left them.
// Not built yet: waits for the toolbar machinery, which brings the toolbar
// table's restore.
void RestoreSavedLayout(IScriptObject* window) {
  TryPutLong(window, u"WindowState", kWindowStateNormal);
  CreateStandardStatusElements();
  LoadHiddenDialogIds(HiddenDialogIds());
  HandOverDisplayState(false);
  restoringWindowState = false;
  RestoreHiddenDialogs(false);
  restoringWindowState = true;
}

// The main window one pixel wider, so the parts palette beside an
// embedded document's window takes its place again.
void NudgeMainWindowWidth() {
  CScriptObjectProxy root(TryGetRootObject());
  const std::optional<int32_t> handle = TryReadLong(root.Object(), u"hWnd");
  if (!handle) return;
  HWND main = BwHandleFromValue<HWND>(static_cast<DWORD>(*handle));
  RECT rect{};
  if (!main || !GetWindowRect(main, &rect)) return;
  // The size flags make the two zeros for the position count for nothing. With left 100 and right
  // 900 the width goes from 800 to 801, while the height stays the same.
  SetWindowPos(main, nullptr, 0, 0, rect.right - rect.left + 1, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER);
}

// Load step 9: an embedded or linked document.
void LoadEmbeddedOrLinked(IScriptObject* window, IScriptObject* document, int32_t windows,
                          bool embedded) {
  // Inside another application's frame no saved layout is brought back: the status bar is
  // suspended and the list of hidden palettes is emptied by filling it with end markers.
  if (IsInplaceServer()) {
    SetStatusBarSuspended(true);
    UpdateToggleCommandChecks(window, kToggleWindowGroup);
    HiddenDialogIds().fill(kHiddenDialogListEnd);
  } else if (restoringWindowState) {
    RestoreSavedLayout(window);
  }
  // The host's names go to the status object, the document and the caption for the first window of
  // an embedded document. A further window, or a linked document, gets the ordinary captions.
  if (embedded && windows == 1) {
    const shared::CScriptString application = HostApplicationName();
    const shared::CScriptString title = HostDocumentTitle();
    CScriptObjectProxy status(TryGetGlobalObject(u"DRAVSTATUS"));
    TryCallWith(
        status.Object(), u"SetHostNames",
        {ScriptArg::InitWideString(application.Text()), ScriptArg::InitWideString(title.Text())});
    TryPutText(document, u"xbwServerObjName", application.Text());
    TryPutText(document, u"xbwServerDocName", title.Text());
    TryPutText(window, u"Caption", title.Text());
  } else {
    RefreshWindowCaptions(document, false);
  }
  // The names are dropped on both paths, but after the branch above has read them.
  ClearHostNames();
  SetMenuBarByKind(GetPersistedModeFlag() ? kModeMenuBar : kNormalMenuBar);
  // Tested apart from the branch at the top, so an in-place load with the flag still set from an
  // earlier unload also gets its toolbox and view mode back.
  if (restoringWindowState) {
    ShowToolbox(kDrawingToolbox);
    RunCommand(kStartupCommand);
    SetApplicationViewMode(kNormalViewMode, false);
    SetCommandCheckState(kViewModeCommand, true);
    // Cleared before the main window is widened, so code that runs because of that resize sees the
    // restore as finished.
    restoringWindowState = false;
    if (embedded && GetPartsPaletteShown()) NudgeMainWindowWidth();
  }
}

}  // namespace

// Copies the macros stored for a named element of the system project onto a live object. It goes
// from "Projects" through "SystemCurrent" and "Elements" to the item, fetches its content with
// "Get", and hands that to "ReadFrom" of the object's own macros.
void ReadPackageMacros(IScriptObject* object, const char16_t* element) {
  CScriptObjectProxy projects(TryGetGlobalObject(u"Projects"));
  CScriptObjectProxy system(TryReadObject(projects.Object(), u"SystemCurrent"));
  CScriptObjectProxy elements(TryReadObject(system.Object(), u"Elements"));
  CScriptObjectProxy item(
      TryCallForObject(elements.Object(), u"Item", ScriptArg::InitWideString(element)));
  shared::OwnedScriptValue content;
  // When the content cannot be fetched, the object's macros stay as they are.
  if (TryCallWith(item.Object(), u"Get", {}, &content) != kCallDone) return;
  CScriptObjectProxy macros(TryReadObject(object, u"Macros"));
  // The content is passed by reference, so the local value must live until the call returns.
  TryCallWith(macros.Object(), u"ReadFrom", {ScriptArg::InitByRef(&content)});
}

// Sets up a window that has just opened. The window count has to be raised here, since
// OnDocumentUnload relies on it, and the captions come last because they depend on whether the
// document is embedded, linked or ordinary.
void OnDocumentLoad(IScriptObject* window) {
  if (!HostApplicationExists()) return;
  try {
    SetStatusBarSuspended(false);
    CScriptObjectProxy document(DocumentOfWindow(window));
    CScriptObjectProxy windows(TryReadObject(document.Object(), u"Windows"));
    const int32_t count = CollectionCount(windows.Object());
    const bool embedded = ReadFlag(document.Object(), u"xbwRunEmbedded");
    const bool linked = ReadFlag(document.Object(), u"xbwRunLinked");
    // One document and one window in the whole application mark the first window of a run.
    // Embedded, linked and in-place documents are left out, since LoadEmbeddedOrLinked sets up
    // their layout.
    if (GlobalCount(u"Documents") == 1 && GlobalCount(u"Windows") == 1 && !IsInplaceServer() &&
        !embedded && !linked) {
      OpenFirstWindow(window);
    }
    ReadPackageMacros(window, u"Window");
    // The macros of the document and of its window collection are read with its first window; a
    // second window reads just its own.
    if (count == 1) {
      ReadPackageMacros(document.Object(), u"Document");
      ReadPackageMacros(windows.Object(), u"Windows");
      TryPutBoolean(document.Object(), u"xbwDravik", true);
    }
    // A document without a count yet starts from 0, so its first load stores 1 and its second
    // stores 2.
    const int32_t counted = TryReadLong(document.Object(), u"xbwWindowCount").value_or(0);
    TryPutLong(document.Object(), u"xbwWindowCount", counted + 1);
    // The new window takes up the last edit mode by running that mode's command. A mode without a
    // command of its own falls back to the start-up command, and 0 means there is none to take up.
    if (const int32_t mode = LastEditMode(); mode != 0) {
      const int32_t command = CommandForEditMode(mode);
      RunCommandAndResetSource(command != 0 ? static_cast<uint32_t>(command) : kStartupCommand);
    }
    if (GetPartsPaletteShown() &&
        TryReadLong(window, u"WindowState").value_or(0) == kWindowStateNormal) {
      PlacePartsPalette(kPartsBesideWindow, 0, nullptr);
    }
    ToggleSettings toggles{};
    GetToggleSettings(toggles);
    // The last entry of the toggle settings is the value handed to the document's undo history.
    TryCallWith(document.Object(), u"SetUndoHistory", {ScriptArg::InitLong(toggles.back())});
    if (DisplayInformationPending()) RestoreDisplayInformation();
    if (embedded || linked) {
      LoadEmbeddedOrLinked(window, document.Object(), count, embedded);
    } else {
      // An ordinary document has no saved layout to wait for, so a restore still pending ends
      // here.
      restoringWindowState = false;
      RefreshWindowCaptions(document.Object(), false);
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

// Takes one of four ways: an in-place document clears up for its host, a window with others left
// lowers the count, a sole document flagged "xbwBAM" quits the application, and the last window of
// another document goes on to the automatic macro and the clean-up.
void OnDocumentUnload(IScriptObject* window) {
  try {
    CScriptObjectProxy document(DocumentOfWindow(window));
    if (IsInplaceServer()) {
      // Tells the next load of an embedded or linked document to bring the layout back.
      restoringWindowState = true;
      DeactivateEmbeddedObject();
      ClearSelectionOf(document.Object());
      DestroyAllDialogs();
      CScriptObjectProxy current(TryGetGlobalObject(u"Window"));
      if (ReadFlag(current.Object(), u"DisplayCoordinate")) {
        TryPutBoolean(current.Object(), u"DisplayCoordinate", false);
      }
      ExecuteCommandNumber(kInplaceUnloadMethod);
      ClearLastEditMode();
      return;
    }
    RefreshCaptionsOnWindowClose(document.Object(), window);
    const int32_t windows = TryReadLong(document.Object(), u"xbwWindowCount").value_or(0);
    const int32_t documents = GlobalCount(u"Documents");
    // A count the loads never raised is taken as the document's last window.
    if (windows > 1) {
      TryPutLong(document.Object(), u"xbwWindowCount", windows - 1);
      CScriptObjectProxy current(TryGetGlobalObject(u"Window"));
      // When the current window is the page display view of the sole document, it is allowed to
      // unload and put into reference-figure editing.
      if (documents == 1 && ReadFlag(current.Object(), u"xbwPageDisplayView")) {
        TryPutBoolean(current.Object(), u"CanUnload", true);
        TryPutLong(current.Object(), u"WindowMode", kReferenceEditingWindowMode);
      } else if (ApplicationViewMode() == kCatalogViewMode && windows == 2 &&
                 !ReadFlag(window, u"xbwPageDisplayView")) {
        SetApplicationViewMode(kNormalViewMode, false);
      }
      // This way returns before the clearing at the end of the function, so it has to clear the
      // mode itself.
      ClearLastEditMode();
      return;
    }
    const bool outsideTool = ReadFlag(document.Object(), u"xbwBAM");
    if (outsideTool && documents == 1) {
      CScriptObjectProxy root(TryGetRootObject());
      TryPutBoolean(root.Object(), u"IsQuitFromUI", true);
      // Quitting takes over from here, so neither the "AutoQuit" check nor the clean-up for the
      // last document below is reached.
      TryCallWith(root.Object(), u"Quit", {ScriptArg::InitLong(kQuitFromDocument)});
      return;
    }
    // The phase is tested before the macro is looked for, so nothing is looked up once the
    // automatic quit macros are all done.
    if (!outsideTool && AutoQuitPhase() != kAllAutoQuitsDone && AutoMacroExists(u"AutoQuit")) {
      RunAutoMacro(kAutoQuitKind, 0);
    }
    // From here on the application is left without a document: the selection is cleared first,
    // while the document can still be asked for it, and then the menu bar, palettes and status
    // elements go to their empty state.
    if (documents == 1) {
      ClearSelectionOf(document.Object());
      SetMenuBarByName(kNoDocumentMenuBar);
      // During termination the palettes are left as they are and are not marked as hidden.
      if (!IsTerminating()) {
        HideModelessDialogs(false);
        SetCommandCheckState(kPalettesHiddenCommand, false);
      }
      if (ReadFlag(document.Object(), u"xbwRunEmbedded")) {
        uint32_t id = 0;
        CBxDialog* working = nullptr;
        if (FindWorkingDialog(&id, &working)) {
          // SendMessageW returns after the dialog has dealt with the message, so the dialog can
          // act on it before CloseDialog is called for its id.
          if (working->GetSafeHwnd()) SendMessageW(working->GetSafeHwnd(), WM_CLOSE, 0, 0);
          CloseDialog(id);
        }
      }
      ShowStatusElements(kNoDocumentElements, false);
      SetMapMode(0);
      SetApplicationViewMode(kNormalViewMode, false);
      SetCommandCheckState(kViewModeCommand, false);
    }
  } catch (...) {
    // The exception ends here, so the edit mode below is cleared even when the clean-up broke off.
    ErrorCodeFromException(std::current_exception());
  }
  // The next edit-mode change is handled even when it repeats the last one
  // of the window that goes.
  ClearLastEditMode();
}

// Decides whether a window may close. Reference-figure editing is settled first, then the greyed
// commands, and the save question comes last, just for the window that takes its document with it.
void OnDocumentQueryUnload(IScriptObject* window, int32_t answer) {
  quitRefusalCode = 0;
  if (!HostApplicationExists()) return;
  try {
    // Closing is allowed from the start, and a refusal below has to turn it off again.
    TryPutBoolean(window, u"CanUnload", true);
    CScriptObjectProxy document(DocumentOfWindow(window));
    CScriptObjectProxy windows(TryReadObject(document.Object(), u"Windows"));
    if (TryReadLong(window, u"WindowMode").value_or(0) == kReferenceEditingWindowMode) {
      // The question appears when the figure was changed; an unchanged one is left without asking.
      // An answer other than yes keeps the window open and records the refusal.
      if (ReadFlag(document.Object(), u"EditedReferFig") &&
          ReportError(kReferenceEditChangedQuestion, 0, nullptr) != kAnswerYes) {
        TryPutBoolean(window, u"CanUnload", false);
        quitRefusalCode = kSaveRefused;
        return;
      }
      ExecuteCommandNumber(kLeaveReferenceEditingMethod);
      SetCommandCheckState(kReferenceEditingCommand, false);
    }
    // A page display window closes without the checks below and without a save question.
    if (ReadFlag(window, u"xbwPageDisplayView")) return;
    const int32_t count = CollectionCount(windows.Object());
    if (count == 2) {
      // The closing window is passed as the exception, so this finds the other of the two. That
      // window would be left alone in reference-figure editing, so the close is refused.
      CScriptObjectProxy other(ReferenceEditingWindow(windows.Object(), window));
      if (!other.IsNull()) {
        TryPutBoolean(window, u"CanUnload", false);
        RefuseForReferenceEditing(windows.Object(), other.Object());
        return;
      }
    }
    // A status of 0 for either the close or the quit command is enough to refuse.
    if (GetCommandGrayoutStatus(kCloseCommand) == 0 || GetCommandGrayoutStatus(kQuitCommand) == 0) {
      TryPutBoolean(window, u"CanUnload", false);
      quitRefusalCode = kCommandsGreyedRefusal;
      return;
    }
    ExecuteCommandNumber(kEndInputModeMethod);
    // The save question belongs to the last window. In catalog view the two windows count as one:
    // with 2 open the question comes up there, while in another view it does not.
    if (count < 2 || (ApplicationViewMode() == kCatalogViewMode && count == 2)) {
      DeactivateEmbeddedObject();
      LeaveSpecialEditModes(document.Object());
      // Embedded object and special edit modes are ended before this, so the question is asked
      // about a document that is no longer being edited in them. An answer other than 0 means the
      // close was refused.
      if (QueryCloseDocument(document.Object(), answer) != 0) {
        TryPutBoolean(window, u"CanUnload", false);
        quitRefusalCode = kSaveRefused;
      }
      LeaveAnimationMode(document.Object());
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

// The same decision for a whole document. A window of it in reference-figure editing refuses the
// close at once; otherwise input and edit modes are ended before the save question.
void OnDocumentQueryClose(IScriptObject* document, int32_t answer) {
  quitRefusalCode = 0;
  try {
    CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
    // No window is left out here, since all of them would close with the document.
    CScriptObjectProxy editing(ReferenceEditingWindow(windows.Object(), nullptr));
    if (!editing.IsNull()) {
      RefuseForReferenceEditing(windows.Object(), editing.Object());
      TryPutBoolean(document, u"CanClose", false);
      return;
    }
    DeactivateEmbeddedObject();
    LeaveSpecialEditModes(document);
    ExecuteCommandNumber(kEndInputModeMethod);
    LeaveAnimationMode(document);
    // Permission is given before the question and taken back if the question refuses.
    TryPutBoolean(document, u"CanClose", true);
    if (QueryCloseDocument(document, answer) != 0) {
      TryPutBoolean(document, u"CanClose", false);
      quitRefusalCode = kSaveRefused;
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

void OnDocumentActivate(IScriptObject* window) {
  if (!HostApplicationExists()) return;
  try {
    InformWindow(window, kInformWindowActivation, 1);
    UpdateToggleCommandChecks(window, kToggleWindowGroup);
    CScriptObjectProxy document(DocumentOfWindow(window));
    CScriptObjectProxy range(SelectionOf(document.Object()));
    const int16_t selected = SelectedElementKind(range.Object());
    const int32_t count = TryReadLong(range.Object(), u"Count").value_or(0);
    // The effects palette is usable for a selection that is not empty and not of kind 1 or 2,
    // outside animation mode and outside reference-figure editing. With 3 elements of kind 0 in a
    // normal window it is enabled; with a count of 0 it is not.
    if (FindDialogWindow(kEffectsPalette)) {
      const bool usable =
          count > 0 && selected != 1 && selected != 2 &&
          EditModeOf(document.Object()) != kAnimationEditMode &&
          TryReadLong(window, u"WindowMode").value_or(0) != kReferenceEditingWindowMode;
      EnableDialogWindow(kEffectsPalette, usable);
    }
    // For the kinds 1 and 2 border and interior are sent as 0, as OnDocumentSelect does too.
    if (selected == 1 || selected == 2) UpdatePaletteSelection(count, 0, 0);
    if (ApplicationViewMode() == kCatalogViewMode) SyncPageDisplayView(window);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

void OnDocumentDeactivate(IScriptObject* window) {
  // Tested before the window is used, since a null window or one without the handle member has
  // nothing to report.
  if (!KnowsWindowHandle(window)) return;
  InformWindow(window, kInformWindowActivation, 0);
}

void OnDocumentResize(IScriptObject* window, int32_t kind, int32_t width, int32_t) {
  if (!KnowsWindowHandle(window)) return;
  InformWindow(window, kInformWindowResize, kind);
  CScriptObjectProxy root(TryGetRootObject());
  // The parts palette keeps its place in full screen and while an embedded object is UI-active.
  if (GetPartsPaletteShown() && !ReadFlag(root.Object(), u"DisplayFullScreen") &&
      !inplaceUIActive) {
    PlacePartsPalette(kind == kResizeMaximised ? kPartsBesideWindow : kPartsBesideMaximised, width,
                      window);
  }
}

void OnFrameUIActiveChanged(bool active, IScriptObject* frame) {
  // The modal scope covers the whole change, including the chart handler, and ends on each way
  // out.
  const ModalStateScope modal;
  try {
    shared::CScriptString progId;
    TryReadText(frame, u"ProgID", progId);
    if (active) {
      // The flag changes before the dialogs are hidden, so a resize that comes during the change
      // already leaves the parts palette alone.
      inplaceUIActive = true;
      HideModelessDialogs(false);
      CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
      ResetStatusForEditMode(EditModeOf(document.Object()));
    } else {
      inplaceUIActive = false;
      RestoreHiddenDialogs(false);
    }
    // A chart goes to its own handler in both directions. For other objects the function key bar
    // goes away on activation and comes back afterwards, except in full screen.
    if (progId.View() == kChartProgId) {
      OnChartUIActivate(active, frame);
    } else if (active) {
      HideFunctionKeyBar();
    } else {
      CScriptObjectProxy root(TryGetRootObject());
      if (!ReadFlag(root.Object(), u"DisplayFullScreen")) {
        PrepareInplaceClient(0);
        ShowFunctionKeyBar();
        ResetStatusElement(u"BW_MENU_HELP");
      }
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

void OnDocumentSelect(IScriptObject* document, int32_t count, bool border, bool interior,
                      bool dot) {
  CScriptObjectProxy range(SelectionOf(document));
  const int16_t selected = SelectedElementKind(range.Object());
  // These two kinds carry no border or interior choice to the palettes, whatever the event says.
  if (selected == 1 || selected == 2) {
    border = false;
    interior = false;
  }
  UpdatePaletteSelection(count, border ? 1 : 0, interior ? 1 : 0);
}

// Finds out in one of two ways whether an automatic macro exists: through the macro library when
// it is ready, else by reading the macro list of the system macro file directly. A failure on
// either way answers FALSE, so the caller simply runs no macro.
BOOL AutoMacroExists(const char16_t* name) {
  if (GetMacroEngineHost().execLibraryReady) {
    shared::OwnedScriptValue answer;
    if (RunLibraryFunction(u"MACLIB_ExistAutoMacroSys", {ScriptArg::InitWideString(name)},
                           &answer) != kCallDone) {
      return FALSE;
    }
    return answer.ToBoolean() ? TRUE : FALSE;
  }
  try {
    CScriptObjectProxy engine(TryGetGlobalObject(u"MacroEngine"));
    CScriptObjectProxy macros(TryCallForObject(engine.Object(), u"CreateObject",
                                               ScriptArg::InitWideString(u"BW.Macros.1")));
    if (macros.IsNull()) return FALSE;
    shared::OwnedScriptValue record;
    ReadSystemRecord(kMacroFileRecord, record);
    shared::CScriptString path;
    const ScriptArg key = ScriptArg::InitWideString(u"SystemMacro");
    const ScriptArg* keys[] = {&key};
    shared::OwnedScriptValue member;
    // When the record has no such member the path stays empty, and the list is still asked for
    // with it.
    if (TryGetRecordMember(record, &member, 1, keys) == shared::kRecordRead) {
      member.ToScriptString(path);
    }
    shared::OwnedScriptValue list;
    if (TryCallWith(macros.Object(), u"xbwGetList",
                    {ScriptArg::InitWideString(path.Text()),
                     ScriptArg::InitLong(kMacroBuiltSystemMacroKind)},
                    &list) != kCallDone) {
      return FALSE;
    }
    const ScriptArg wanted = ScriptArg::InitWideString(name);
    const ScriptArg* path1[] = {&wanted};
    // The name is looked up as a path of one step in the returned list, so being a key there is
    // what counts as existing.
    return RecordPathExists(list, 1, path1) ? TRUE : FALSE;
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return FALSE;
  }
}

uint32_t QuitRefusalCode() { return quitRefusalCode; }
// Lets code outside the handlers record a refusal; the next unload or close question sets it back
// to 0.
void SetQuitRefusalCode(uint32_t code) { quitRefusalCode = code; }
bool InplaceUIActive() { return inplaceUIActive; }
bool IsRestoringWindowState() { return restoringWindowState; }
void SetRestoringWindowState(bool on) { restoringWindowState = on; }

}  // namespace core
