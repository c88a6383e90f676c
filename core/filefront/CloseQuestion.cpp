#include "CloseQuestion.h"

#include "../app/CloseDocuments.h"
#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/ObjectCreation.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentSaving.h"
#include "SaveAsDialog.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kFigureEditorQuit = 3;

// Where a close question goes after its save step.
enum class Next { kKeptCheck, kClose, kEnd };

}  // namespace

int32_t QueryCloseDocument(IScriptObject* document, int32_t reason) {
  LastSaveResult() = 0;
  LastSaveAsResult() = 0;
  if (MayCloseDocument(document, reason) == 0) return 1;
  CScriptObjectProxy root(TryGetRootObject());
  TryPutBoolean(root.Object(), u"Active", true);
  int32_t result = 0;
  bool keptError = false;
  Next next = Next::kClose;
  const bool figureEditor = DocumentFlag(document, u"xdeVizarud9Exec");
  // A failed save of a marked document: 0x02020CDB is the component's own
  // refusal and is not reported; another error keeps a saving close open.
  auto specialSave = [&]() {
    const uint32_t code = SaveMarkedInPlace(document);
    if (code == 0) return true;
    keptError = true;
    if (code != kSaveDeclined) ReportError(code, kSaveQuestionButtons, nullptr);
    return false;
  };
  if (reason == kCloseDiscarding) {
    next = Next::kClose;
  } else if (IsSavableMessagingDocument(document)) {
    if (DocumentFlag(document, u"Saved")) {
      next = Next::kClose;
    } else {
      bool save = true;
      if (DocumentFlag(document, u"xbwBwEditAsk") && reason == kCloseAsking) {
        const int answer = ReportError(kOutsideToolSaveQuestion, kSaveQuestionButtons, nullptr);
        if (answer == kSaveAnswerNo) {
          next = Next::kEnd;
          save = false;
        } else if (answer != kSaveAnswerYes) {
          return 1;
        }
      }
      if (save) {
        if (!specialSave() && reason == kCloseSaving) {
          result = 1;
          next = Next::kEnd;
        } else {
          next = Next::kKeptCheck;
        }
      }
    }
  } else if (DocumentFlag(document, u"xbwRunEmbedded")) {
    // The container holds the only copy of an embedded document: after a
    // failed save it stays open, whatever the reason of the close, so that
    // the changes are not lost with it.
    if (specialSave()) {
      next = Next::kClose;
    } else {
      result = 1;
      next = Next::kEnd;
    }
  } else if (figureEditor) {
    if (DocumentFlag(document, u"Saved") || !DocumentFlag(document, u"xbwTEMngIACorRT")) {
      next = Next::kEnd;
    } else {
      const int answer = ReportError(kTransparencySaveQuestion, kSaveQuestionButtons, nullptr);
      if (answer == kSaveAnswerYes) {
        const uint32_t code = SaveMarkedInPlace(document);
        if (code == kSilentSaveRefused) return 1;
        if (code != 0) {
          TryPutBoolean(document, u"xbwTEMngIACorRT", false);
          ReportError(kTransparencySaveFailed, kSaveQuestionButtons, nullptr);
        }
      } else if (answer == kSaveAnswerNo) {
        TryPutBoolean(document, u"Saved", true);
      } else {
        return 1;
      }
      next = Next::kClose;
    }
  } else {
    shared::CScriptString fullName;
    TryReadText(document, u"FullName", fullName);
    CScriptObjectProxy utility(CreateDocumentUtility());
    // An error of the path check keeps the document; a utility that cannot
    // be made checks nothing.
    const int checked =
        TryCallWith(utility.Object(), u"CheckPathType", {ScriptArg::InitString(fullName)});
    if (checked != kCallDone && checked != shared::kCallNoMember) {
      keptError = true;
      next = Next::kKeptCheck;
    } else if (DocumentFlag(document, u"Saved")) {
      next = Next::kClose;
    } else if (reason == kCloseSaving) {
      const uint32_t code = SaveInPlace(document);
      if (code != 0) {
        ReportError(code, kSaveQuestionButtons, nullptr);
        result = 1;
        next = Next::kEnd;
      }
    } else {
      const int answer = AskWithDocumentName(kSaveChangesQuestion, kSaveQuestionButtons);
      if (answer == kSaveAnswerYes) {
        if (SaveDocument(document) != 1) return 1;
        if (LastSaveAsResult() != 0 || LastSaveResult() != 0) next = Next::kKeptCheck;
      } else if (answer != kSaveAnswerNo) {
        return 1;
      }
    }
  }
  if (next == Next::kKeptCheck) {
    if (keptError || LastSaveResult() != 0 || LastSaveAsResult() != 0) {
      // A failed overwrite save offers the save-as dialog; the document
      // stays open either way.
      if (LastSaveResult() != 0 && LastSaveAsResult() == 0) {
        RunSaveAsDialog(kSaveAsStartMode, 0);
      }
      result = 1;
      next = Next::kEnd;
    } else {
      next = Next::kClose;
    }
  }
  if (next == Next::kClose) NotifyDocumentClosing(document);
  if (figureEditor) {
    TryPutBoolean(root.Object(), u"IsQuitFromUI", true);
    TryCallWith(root.Object(), u"Quit", {ScriptArg::InitLong(kFigureEditorQuit)});
  }
  return result;
}

}  // namespace core
