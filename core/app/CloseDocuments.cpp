/*
 * Decides whether open documents may close, asking the macro side first and then saving, asking or
 * discarding according to the close kind. ConfirmCloseAllDocuments walks the documents and calls
 * ConfirmCloseDocument, which picks one of several routes by flags read from the document. A
 * result of 1 lets the close go on and 0 stops it, with Refuse recording the code for the quit
 * request. Properties are read and written through the Try helpers, and the save routes share the
 * two last-save results that SaveAsked clears and then reads.
 */
#include "CloseDocuments.h"

#include <array>
#include <exception>

#include "../commands/DocumentCommands.h"
#include "../filefront/DocumentSaving.h"
#include "../filefront/SaveAsDialog.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationSettings.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "DisplayServices.h"
#include "DocumentWindowEvents.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroCommandLine.h"
#include "MacroEditorManager.h"
#include "MacroEngineHost.h"
#include "ObjectCreation.h"

namespace core {

namespace {

using shared::ScriptArg;

// Two answers of the question boxes are told apart here; whatever else comes back counts as a
// refusal to close.
constexpr int kAnswerSave = 5;
constexpr int kAnswerDiscard = 6;
constexpr UINT kQuestionFlags = 1;
constexpr int32_t kOutsideToolAskMode = 3;
constexpr int32_t kSaved = 1;
constexpr int32_t kRetriedSave = 2;

int32_t Refuse(uint32_t code) {
  SetQuitRefusalCode(code);
  return 0;
}

// A flag that cannot be read counts as false, so a document whose Saved property is unreadable is
// handled as unsaved.
bool CloseFlag(IScriptObject* object, const char16_t* name) {
  return TryReadBoolean(object, name).value_or(false);
}

int32_t ConfirmOutsideToolDocument(IScriptObject* document, int32_t kind) {
  if (kind == kCloseSaving) {
    const uint32_t code = SaveMarkedInPlace(document);
    if (code == 0) return 1;
    ReportOrDeferError(code);
    return 0;
  }
  if (kind != kCloseAsking) return 1;
  // Save is the preset answer: a document that is neither in mode 3 nor flagged xbwBwEditAsk is
  // saved without a question.
  int answer = kAnswerSave;
  if (TryReadLong(document, u"xbwBAM9ExecMode").value_or(0) == kOutsideToolAskMode) {
    answer = AskWithDocumentName(kSaveChangesQuestion, kQuestionFlags);
  } else if (CloseFlag(document, u"xbwBwEditAsk")) {
    answer = ReportError(kOutsideToolSaveQuestion, kQuestionFlags, nullptr);
  }
  if (answer == kAnswerSave) return SaveDocument(document) == kSaved ? 1 : Refuse(kSaveRefused);
  return answer == kAnswerDiscard ? 1 : Refuse(kSaveRefused);
}

int32_t ConfirmTransparencyDocument(IScriptObject* document, int32_t kind) {
  // Kind 2 gets the question too, because nothing but kind 3 or a cleared flag leaves early.
  if (!CloseFlag(document, u"xbwTEMngIACorRT") || kind == kCloseDiscarding) return 1;
  const int answer = ReportError(kTransparencySaveQuestion, kQuestionFlags, nullptr);
  if (answer == kAnswerDiscard) return 1;
  if (answer != kAnswerSave) return Refuse(kSaveRefused);
  const uint32_t code = SaveInPlace(document);
  // This one code keeps the document open. Any other failure is reported and the close still goes
  // on.
  if (code == kSilentSaveRefused) return Refuse(kSaveRefused);
  if (code != 0) {
    ReportOrDeferError(kTransparencySaveFailed);
    // With the flag cleared, a further pass through this method returns 1 at its first line
    // instead of asking again.
    TryPutBoolean(document, u"xbwTEMngIACorRT", false);
  }
  return 1;
}

// The save the user asked for: the document utility learns the path
// first; a failed overwrite save offers the save-as dialog.
int32_t SaveAsked(IScriptObject* document) {
  shared::CScriptString fullName;
  TryReadText(document, u"FullName", fullName);
  CScriptObjectProxy utility(CreateDocumentUtility());
  TryCallWith(utility.Object(), u"CheckPathType", {ScriptArg::InitString(fullName)});
  // Both results are shared state that outlives a save, so they are cleared first; a leftover
  // error would otherwise be read as the outcome of this save.
  LastSaveResult() = 0;
  LastSaveAsResult() = 0;
  int32_t saved = SaveDocument(document);
  // The dialog is offered when the plain save left an error and no save-as result was set, so a
  // failed save-as does not open it a second time.
  if (LastSaveAsResult() == 0 && LastSaveResult() != 0) {
    RunSaveAsDialog(kSaveAsStartMode, 0);
    // The value 2 fails the test for kSaved below, so after the dialog this close is refused even
    // if the dialog stored the document.
    saved = kRetriedSave;
  }
  if (saved != kSaved || LastSaveAsResult() != 0 || LastSaveResult() != 0) {
    return Refuse(kSaveRefused);
  }
  return 1;
}

int32_t ConfirmPlainDocument(IScriptObject* document, int32_t kind) {
  switch (kind) {
    case kCloseDiscarding:
      return 1;
    case kCloseSaving: {
      const uint32_t code = SaveInPlace(document);
      if (code == 0) return 1;
      ReportOrDeferError(code);
      return 0;
    }
    case kCloseAsking: {
      const int answer = AskWithDocumentName(kSaveChangesQuestion, kQuestionFlags);
      if (answer == kAnswerSave) return SaveAsked(document);
      return answer == kAnswerDiscard ? 1 : Refuse(kSaveRefused);
    }
    default:
      return 0;
  }
}

void MakeCurrent(IScriptObject* document) {
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  TryPutWith(documents.Object(), u"Current", ScriptArg::InitObject(document));
}

}  // namespace

int32_t MayCloseDocument(IScriptObject* document, int32_t kind) {
  // Kind 3 is let through without consulting the macro side, so a macro cannot hold back a close
  // that discards changes.
  if (kind != kCloseAsking && kind != kCloseSaving) return 1;
  if (!GetMacroEngineHost().execLibraryReady) return 1;
  try {
    return QueryCloseDocumentMacroApps(document) == 1 ? 1 : 0;
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    // A failing query counts as consent, so an error on the macro side does not block quitting.
    return 1;
  }
}

void NotifyDocumentClosing(IScriptObject* document) {
  if (!GetMacroEngineHost().execLibraryReady) return;
  try {
    if (IsDocumentMacroAppOpen(document) > 0) CloseDocumentMacroApps(document);
  } catch (...) {
    // The exception ends here, so an error in a macro application does not reach the code that is
    // closing the document.
    ErrorCodeFromException(std::current_exception());
  }
}

int32_t ConfirmCloseDocument(IScriptObject* document, int32_t kind) {
  // The macro side is asked before the Saved test, so it can refuse the closing of a document
  // without changes as well.
  if (MayCloseDocument(document, kind) == 0) return Refuse(kSaveRefused);
  if (CloseFlag(document, u"Saved")) return 1;
  // AskWithDocumentName is not handed the document, so the document is made current before a route
  // can put its question.
  MakeCurrent(document);
  CScriptObjectProxy root(TryGetRootObject());
  TryPutBoolean(root.Object(), u"Active", true);
  // The order of the flag tests matters: a document with several of these flags takes the first
  // matching route.
  if (CloseFlag(document, u"xbwBAM")) return ConfirmOutsideToolDocument(document, kind);
  if (CloseFlag(document, u"xdeVizarud9Exec")) return ConfirmTransparencyDocument(document, kind);
  if (CloseFlag(document, u"xbwRunEmbedded")) {
    AutoBackupSettings backup{};
    GetAutoBackupSettings(backup);
    // The backup setting must be on the document before Save runs. This route ignores the close
    // kind and the outcome of the save, and lets the document close.
    TryPutLong(document, u"xbwMakeBackFile", backup[0]);
    TryCallWith(document, u"Save", {});
    return 1;
  }
  return ConfirmPlainDocument(document, kind);
}

int32_t ConfirmCloseAllDocuments(int32_t kind) {
  if (OpenDocumentCount() == 0) return 1;
  CScriptObjectProxy first(TryGetGlobalObject(u"Document"));
  int32_t result = first.IsNull() ? 1 : ConfirmCloseDocument(first.Object(), kind);
  if (result != 0) {
    CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
    const bool macrosRun = GetMacroEngineHost().execLibraryReady != 0;
    ForEachItem(documents.Object(), [&](IScriptObject* document) {
      // The first document has already been answered for; returning true moves the walk on without
      // asking about it twice.
      if (document == first.Object()) return true;
      // The macro side is queried just when the document is saved and the library runs. A negative
      // count is pending here too, whereas NotifyDocumentClosing needs one above 0.
      const bool pending =
          !CloseFlag(document, u"Saved") || (macrosRun && IsDocumentMacroAppOpen(document) != 0);
      if (pending) result = ConfirmCloseDocument(document, kind);
      return result != 0;
    });
  }
  // Confirming a document makes it current, so after a refusal the user is put back on the
  // document that was current at the start.
  if (result == 0 && !first.IsNull()) MakeCurrent(first.Object());
  return result;
}

void HideInputToolbars() {
  for (const char16_t* name : kInputToolbars) {
    if (IsToolBarVisible(name)) SetToolBarVisible(name, false);
  }
  HideCommandLineIfShown();
}

}  // namespace core
