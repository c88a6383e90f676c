/*
 * Makes a new document window and, on the path with a paper choice, writes the chosen paper name
 * into the page setup style. Both entry points go through AddNewDocument, which reports errors and
 * answers false, so the paper dialog appears only once a document exists.
 */
#include "NewDocument.h"

#include <utility>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../proxies/PageProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentOpenPath.h"
#include "SimplePaperDialog.h"
#include "shared/CommandTableEntry.h"
#include "zidu/WaitCursor.h"

namespace core {

namespace {

constexpr char16_t kPaperNameMember[] = u"PaperName";

SimplePaperDialogStandIn& PaperStandIn() {
  static SimplePaperDialogStandIn standIn;
  return standIn;
}

void SetPaperName(const std::u16string& paperName) {
  // The whole style record is read, one member replaced and the record written back, so the other
  // members keep their values.
  CPageSetupProxy pageSetup;
  shared::OwnedScriptValue style;
  pageSetup.GetTextDrawingStyle(style);
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(kPaperNameMember);
  const shared::ScriptArg* keys[] = {&key};
  SetRecordMember(&style, shared::ScriptArg::InitWideString(paperName.c_str()), 1, keys);
  pageSetup.SetTextDrawingStyle(shared::ScriptArg::InitRecord(&style));
  CDocumentProxy document;
  // Comes last, because the style change before it would otherwise leave the new document counted
  // as modified.
  TryPutBoolean(document.Object(), u"Saved", true);
}

// A new document window; false, with the error reported, when the run
// time could not make one.
bool AddNewDocument() {
  try {
    OpenFirstWindowNormally();
    const CWaitCursor busy;
    AddDocumentWhileFlagged();
    return true;
  } catch (...) {
    ReportCaughtError();
    return false;
  }
}

}  // namespace

int RunSimplePaperDialog(SimplePaperValues& values) {
  if (PaperStandIn()) return PaperStandIn()(values);
  CSimplePaperDialog dialog;
  const int result = RunDialogById(kSimplePaperDialogId, &dialog, nullptr);
  values = dialog.values;
  return result;
}

void SetSimplePaperDialogStandIn(SimplePaperDialogStandIn standIn) {
  PaperStandIn() = std::move(standIn);
}

int NewDocumentCommand(uint32_t) {
  AddNewDocument();
  return shared::kCommandDone;
}

void NewDocumentWithPaperChoice() {
  if (!AddNewDocument()) return;
  SimplePaperValues values;
  // Result 1 also covers the cancel button, so the index and the name decide whether a paper was
  // picked.
  if (RunSimplePaperDialog(values) != 1 || values.paperIndex <= 0 || values.paperName.empty())
    return;
  try {
    SetPaperName(values.paperName);
  } catch (...) {
    ReportCaughtError();
  }
}

}  // namespace core
