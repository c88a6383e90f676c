/*
 * Answers the host's two questions about ending through the root object's CanUnload.
 * DravOnQueryLogoff leads to QuitApplication, which explains most refusals in message boxes and
 * asks once about unsaved documents; DravOnQueryUnloadApp leads to OnQueryUnloadApplication, which
 * has the documents and the macro applications confirm and runs the exit macros. Both get through
 * their refusal tests before they write the history and save the hidden dialogs, fonts and
 * toolbars, so an early return leaves that stored state as it was. Properties are read through Try
 * calls with a default, so an unreadable one does not stop the ending.
 */
#include "ApplicationQuit.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commondialogs/FileViewerWindow.h"
#include "../filefront/DocumentSaving.h"
#include "../filefront/FileViewerClient.h"
#include "../filefront/TransparentEditLink.h"
#include "../maclib/QuitServices.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "AutoMacros.h"
#include "CloseDocuments.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "DialogValueRecord.h"
#include "DisplayServices.h"
#include "DocumentWindowEvents.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "MacroCalls.h"
#include "MacroEditorManager.h"
#include "MacroEngineHost.h"
#include "RegistryKeys.h"
#include "StartContext.h"
#include "shared/ByteOrder.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr uint32_t kQuitCloseCommand = 14;
constexpr uint32_t kQuitAppCommand = 4;
constexpr int32_t kEndSessionRefused = 3;
constexpr int32_t kCloseSpecialModesMethod = 5005;
constexpr int32_t kQuitLeaveReferenceMethod = 8003;
constexpr int32_t kQuitReferenceWindowMode = 3;
constexpr int32_t kNormalFunctionKeyLayout = 0;
constexpr int32_t kAutoQuitRunning = 3;
constexpr int32_t kAutoQuitIdle = 0;
constexpr int32_t kQuitAutoQuitsDone = 4;
constexpr int32_t kPageDisplayCloseMode = 3;
constexpr int kAnswerNo = 7;
constexpr char16_t kHistoryKey[] = u"Dravik\\11.0";
constexpr char16_t kHistorySubKey[] = u"USER\\System\\Template\\History";
constexpr char16_t kHistoryCountValue[] = u"PreFileNumber";

// A property that cannot be read counts as false, so a document lacking the special flags is
// treated as an ordinary one.
bool QuitFlag(IScriptObject* object, const char16_t* name) {
  return TryReadBoolean(object, name).value_or(false);
}

void SetCanUnload(bool value) {
  CScriptObjectProxy root(TryGetRootObject());
  TryPutBoolean(root.Object(), u"CanUnload", value);
}

// Text that cannot be converted for MessageBoxA is shown empty, so the box still appears.
void ShowQuitBox(HWND owner, const char16_t* text, UINT style) {
  const std::string ansiText = win::WideToAnsi(text).value_or("");
  const std::string ansiCaption = win::WideToAnsi(kQuitCaption).value_or("");
  MessageBoxA(owner, ansiText.c_str(), ansiCaption.c_str(), style);
}

// Status 0 means greyed, and one greyed command of the two is enough to refuse.
bool CommandsGreyed() {
  return GetCommandGrayoutStatus(kQuitCloseCommand) == 0 ||
         GetCommandGrayoutStatus(kQuitAppCommand) == 0;
}

bool DialogAtWork() {
  uint32_t id = 0;
  CBxDialog* working = nullptr;
  if (FindWorkingDialog(&id, &working) || HasOpenModalDialog()) return true;
  CScriptObjectProxy dialogs(TryGetGlobalObject(u"Dialogs"));
  CScriptObjectProxy customising(TryCallForObject(
      dialogs.Object(), u"Item", ScriptArg::InitWideString(kCustomiseToolboxDialog)));
  return !customising.IsNull() || GetMacroEngineHost().commandInProgress > 0;
}

// The special states of the current document: its UI-active embedded
// object, the special edit modes.
void CloseSpecialStates() {
  DeactivateEmbeddedObject();
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  LeaveSpecialEditModes(document.Object());
}

// An open window is closed before the client is let go; the client is released even when no window
// is open.
void CloseViewer() {
  if (IsViewerWindowOpen()) CloseViewerWindow();
  filefront::ReleaseFileViewerClient();
}

// Hides and remembers the modeless dialogs and keeps their list, unless
// the application is an in-place server.
void KeepHiddenDialogs(bool markEmpty) {
  if (IsInplaceServer()) return;
  if (OpenDocumentCount() > 0) HideModelessDialogs(false);
  // The list is saved before its first entry becomes the end mark, so the stored record keeps the
  // ids while the list in memory reads as empty. The other order would store an empty list.
  SaveHiddenDialogIds(HiddenDialogIds());
  if (markEmpty) HiddenDialogIds()[0] = kHiddenDialogListEnd;
}

// After a start for printing, both ways of ending leave the saved toolbar layout alone.
bool PrintStart() { return GetStartOption(kOptionPrint, kOwnStart) != 0; }

std::u16string QuitTextOf(IScriptObject* object, const char16_t* name) {
  shared::CScriptString text;
  TryReadText(object, name, text);
  return std::u16string(text.View());
}

void AddToHistory(std::vector<std::u16string>& names, const std::u16string& name) {
  names.push_back(name);
  if (names.size() > kStartupHistoryEntries) names.erase(names.begin());
}

// A transparency partner learns whether its document was accepted.
void EndTransparencyEditing(IScriptObject* document) {
  // The link and the acceptance flag are read before the document's handle is released; the
  // partner is told last, after the release call.
  TransparentEditLink link;
  link.LoadFromDocument();
  const bool accepted = QuitFlag(document, u"xbwTEMngIACorRT");
  TryPutBoolean(document, u"xbwSpecialBAM", true);
  TryCallWith(document, u"xbwReleaseDocumentHandle", {});
  if (accepted) {
    link.NotifyEnded();
  } else {
    link.NotifyFailed();
  }
}

// One walk releases the special documents and gathers the names of the ordinary ones; the names
// are written only if keep is still true. An embedded document clears it, as does an ordinary one
// during transparency editing, and the stored history then stays untouched. The order of the
// branches matters: a document with xbwBAM or xdeVizarud9Exec is released even during transparency
// editing and does not clear keep.
void WriteHistory(bool markOutsideTools) {
  std::vector<std::u16string> names;
  bool keep = true;
  const bool transparencyEditing = IsTransparencyEditing();
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  ForEachItem(documents.Object(), [&](IScriptObject* document) {
    if (QuitFlag(document, u"xbwBAM")) {
      const std::u16string fullName = QuitTextOf(document, u"xbwFullName");
      if (markOutsideTools) TryPutBoolean(document, u"xbwSpecialBAM", true);
      TryCallWith(document, u"xbwReleaseDocumentHandle", {});
      HyperlinkOnClose(shared::CScriptString(fullName.c_str()));
    } else if (QuitFlag(document, u"xdeVizarud9Exec")) {
      EndTransparencyEditing(document);
    } else if (QuitFlag(document, u"xbwRunEmbedded") || transparencyEditing) {
      keep = false;
    } else {
      const std::u16string fullName = QuitTextOf(document, u"FullName");
      const std::u16string path = QuitTextOf(document, u"Path");
      // A document without a path or full name is left out, so it takes none of the nine places.
      if (!fullName.empty() && !path.empty()) AddToHistory(names, fullName);
    }
    CScriptObjectProxy range(TryReadObject(document, u"Range"));
    TryCallWith(range.Object(), u"ClearSelect", {});
    return true;
  });
  if (names.empty() || !keep) return;
  CScriptObjectProxy current(TryGetGlobalObject(u"Document"));
  const std::u16string currentName = QuitTextOf(current.Object(), u"FullName");
  // The current document may have been pushed out by the limit and is then put back at the end.
  // With ten documents A to J and A current, the walk leaves B to J, and this step makes it C to J
  // and A.
  if (std::find(names.begin(), names.end(), currentName) == names.end() &&
      !QuitTextOf(current.Object(), u"Path").empty()) {
    AddToHistory(names, currentName);
  }
  CAppRegistryKey key;
  if (key.Open(kHistoryKey, kKeyWriteCreate) != S_OK) return;
  // Three names give a count of 3 and the values "1" to "3". Values left from a longer earlier
  // history are not deleted here, so the count tells how many belong to this one.
  key.SetValue(kHistorySubKey, kHistoryCountValue, static_cast<LONG>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string digits = std::to_string(i + 1);
    const std::u16string value(digits.begin(), digits.end());
    if (key.WriteText(kHistorySubKey, value.c_str(), names[i].c_str()) != ERROR_SUCCESS) break;
  }
}

// While a window of a document edits a reference figure, the unload stops
// (the document left in transparency editing for its caller excepted).
bool RefusedForReferenceEditing() {
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  bool refused = false;
  ForEachItem(documents.Object(), [&](IScriptObject* document) {
    // Transparency editing that was not accepted: its reference windows leave the mode by command
    // 8003 instead of stopping the unload.
    const bool transparencyOnly =
        QuitFlag(document, u"xdeVizarud9Exec") && !QuitFlag(document, u"xbwTEMngIACorRT");
    CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
    ForEachItem(windows.Object(), [&](IScriptObject* window) {
      if (TryReadLong(window, u"WindowMode").value_or(0) != kQuitReferenceWindowMode) {
        return true;
      }
      if (transparencyOnly) {
        ExecuteDocumentCommand(document, kQuitLeaveReferenceMethod);
        return true;
      }
      // The window becomes current only when the report returns true; the refusal holds either
      // way.
      if (ReportOrDeferError(kReferenceEditingUnloadRefused)) {
        CScriptObjectProxy all(TryGetGlobalObject(u"Windows"));
        TryPutWith(all.Object(), u"Current", ScriptArg::InitObject(window));
      }
      refused = true;
      // Ends the walk over the windows; refused then ends the one over the documents too, so a
      // single error is raised.
      return false;
    });
    if (refused) return false;
    if (QuitFlag(document, u"xbwIsLayoutMode") && transparencyOnly) {
      SetFunctionKeyLayout(kNormalFunctionKeyLayout);
    }
    return true;
  });
  return refused;
}

// AutoQuit runs once for each ordinary document, which is made current first. The phase is 3 while
// the macro runs, 0 after each run and 4 after the walk; without an AutoQuit it is not touched.
// AutoExit runs once afterwards, whether or not there is an AutoQuit.
void RunAutoQuitMacros() {
  if (AutoMacroExists(u"AutoQuit")) {
    CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
    ForEachItem(documents.Object(), [&](IScriptObject* document) {
      if (QuitFlag(document, u"xbwBAM") || QuitFlag(document, u"xbwRunEmbedded") ||
          QuitFlag(document, u"xbwRunLinked") || QuitFlag(document, u"xdeVizarud9Exec")) {
        return true;
      }
      TryPutWith(documents.Object(), u"Current", ScriptArg::InitObject(document));
      SetAutoQuitPhase(kAutoQuitRunning);
      RunAutoMacro(kAutoQuitKind, 0);
      SetAutoQuitPhase(kAutoQuitIdle);
      return true;
    });
    SetAutoQuitPhase(kQuitAutoQuitsDone);
  }
  if (AutoMacroExists(u"AutoExit")) RunAutoMacro(kAutoExitKind, 0);
}

void ClosePageDisplayWindow() {
  CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
  if (!QuitFlag(window.Object(), u"xbwPageDisplayView")) return;
  // This is the window's own CanUnload, not the root object's, and it is set before the Close
  // call.
  TryPutBoolean(window.Object(), u"CanUnload", true);
  TryCallWith(window.Object(), u"Close", {ScriptArg::InitLong(kPageDisplayCloseMode)});
}

bool AnyUnsavedDocument() {
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  bool unsaved = false;
  ForEachItem(documents.Object(), [&](IScriptObject* document) {
    // An unreadable state counts as saved. The walk stops at the first unsaved document, so a
    // later saved one cannot overwrite the result.
    unsaved = !TryReadBoolean(document, u"Saved").value_or(true);
    return !unsaved;
  });
  return unsaved;
}

}  // namespace

// Twenty ids become 80 bytes, low byte first, with ids[1] at bytes 4 to 7. An exception ends here,
// so a failed save does not stop the steps that follow in the caller.
void SaveHiddenDialogIds(const std::array<int32_t, kHiddenDialogIdCount>& ids) {
  try {
    std::vector<uint8_t> bytes(ids.size() * sizeof(int32_t));
    for (size_t i = 0; i < ids.size(); ++i) shared::PutI32LE(&bytes[4 * i], ids[i]);
    SaveHiddenDialogBlock(bytes);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

void WriteStartupHistory() { WriteHistory(false); }

// The refusals are tested in a fixed order, and the first that applies sets CanUnload to false and
// returns; greyed commands refuse without a message. Past them CanUnload stays true and the
// closing and saving steps follow.
void QuitApplication() {
  if (IsTransparencyEditing()) {
    ShowQuitBox(ApplicationWindow(), kTransparencyQuitText, kTransparencyQuitStyle);
    SetCanUnload(false);
    return;
  }
  SetCanUnload(true);
  if (CommandsGreyed()) {
    SetCanUnload(false);
    return;
  }
  if (DialogAtWork()) {
    ShowQuitBox(nullptr, kWorkingDialogQuitText, kWorkingDialogQuitStyle);
    SetCanUnload(false);
    return;
  }
  const bool macrosRun = GetMacroEngineHost().execLibraryReady != 0;
  if (macrosRun && QueryEndSessionMacroApps() == kEndSessionRefused) {
    ShowQuitBox(nullptr, kMacroEditingQuitText, kMacroEditingQuitStyle);
    SetCanUnload(false);
    return;
  }
  if (OpenDocumentCount() > 0 && AnyUnsavedDocument()) {
    const std::string text = win::WideToAnsi(kUnsavedQuitText).value_or("");
    const std::string caption = win::WideToAnsi(kQuitCaption).value_or("");
    // One question covers all the documents, and only the answer No refuses.
    if (MessageBoxA(nullptr, text.c_str(), caption.c_str(), kUnsavedQuitStyle) == kAnswerNo) {
      SetCanUnload(false);
      return;
    }
  }
  CloseSpecialStates();
  if (macrosRun) CloseMacroApps();
  CloseViewer();
  WriteHistory(false);
  KeepHiddenDialogs(false);
  HideInputToolbars();
  SaveFontHistory();
  if (!PrintStart()) SaveToolbarLayout();
  // The flag is read afresh, not taken from macrosRun, because the macro applications have been
  // closed since.
  if (GetMacroEngineHost().execLibraryReady) RunLibraryFunction(u"MACLIB_SaveSystemMacro", {});
}

void OnQueryUnloadApplication(int32_t closeMode) {
  SetQuitRefusalCode(0);
  if (CommandsGreyed()) {
    SetCanUnload(false);
    SetQuitRefusalCode(kCommandsGreyedRefusal);
  }
  SetCanUnload(true);
  if (OpenDocumentCount() > 0) {
    CloseSpecialStates();
    ExecuteCommandNumber(kCloseSpecialModesMethod);
  }
  if (RefusedForReferenceEditing()) {
    SetCanUnload(false);
    return;
  }
  // An answer of 0 is a refusal, here as with QueryCloseMacroApps below.
  if (ConfirmCloseAllDocuments(closeMode) == 0) {
    SetCanUnload(false);
    return;
  }
  if (GetMacroEngineHost().execLibraryReady) {
    if (QueryCloseMacroApps() == 0) {
      SetCanUnload(false);
      return;
    }
    CloseMacroApps();
  }
  CloseViewer();
  WriteHistory(true);
  CAppRegistryKey key;
  // The key is opened separately because WriteHistory returns before opening it when there are no
  // names to write.
  if (key.Open(kHistoryKey, kKeyWriteCreate) == S_OK) key.SetValue(kFirstRunKey, kFirstRunValue, 1);
  key.Close();
  KeepHiddenDialogs(true);
  // Comes after the last early return, so the exit macros do not run for an unload refused there.
  RunAutoQuitMacros();
  HideInputToolbars();
  SaveFontHistory();
  ClosePageDisplayWindow();
  if (!PrintStart()) SaveToolbarLayout();
}

void DravOnQueryLogoff(shared::ArgFrame*, shared::ScriptValue*) { QuitApplication(); }

// Without an argument the close mode is 0.
void DravOnQueryUnloadApp(shared::ArgFrame* frame, shared::ScriptValue*) {
  OnQueryUnloadApplication(frame->count > 0 ? frame->GetLongArg(0) : 0);
}

}  // namespace core
