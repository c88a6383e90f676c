/*
 * Lets the user edit the current document's file information through a file object that is
 * attached to the document's handle only while the dialog runs. The dialog runs even when
 * attaching fails, and its outcome then decides the error report and the changed mark.
 */
#include "DocumentInformationCommand.h"

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../commondialogs/DocumentInfoDialog.h"
#include "../commondialogs/FileAccess.h"
#include "../framework/BxFileInfo.h"
#include "../proxies/ScriptObjectProxy.h"
#include "shared/CommandTableEntry.h"

namespace core {

int DocumentInformationCommand(uint32_t) {
  CDocumentProxy document;
  if (document.IsNull()) return shared::kCommandCancelled;
  CScriptObjectProxy information(TryReadObject(document.Object(), u"Information"));
  const auto handle = TryReadLong(information.Object(), u"xbwDocHandle");
  CBxFileInfo* file = files::GetFreeFileInfo();
  if (!file) {
    ReportError(kGeneralMessage, 1, nullptr);
    return shared::kCommandDone;
  }
  // A missing or zero handle gives -1, the same path as a failed attach: the dialog shows no
  // information and the Close below is skipped.
  const int attached =
      handle && *handle != 0 ? file->AttachDocument(static_cast<VdaHandle>(*handle)) : -1;
  CDocumentInfoDialog dialog(file, false, nullptr);
  dialog.SetNoInformation(attached != 0);
  const int answer = RunDialogById(CDocumentInfoDialog::kTemplateId, &dialog, nullptr);
  if (attached == 0) file->Close();
  if (answer == IDCANCEL) return shared::kCommandCancelled;
  // A text the file did not take is no change: the user hears of it.
  if (dialog.WriteError() != 0) ReportError(kGeneralMessage, 1, nullptr);
  if (dialog.IsModified()) TryPutBoolean(document.Object(), u"Saved", false);
  return shared::kCommandDone;
}

}  // namespace core
