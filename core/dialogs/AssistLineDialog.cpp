#include "AssistLineDialog.h"

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../proxies/DrawingAidProxies.h"
#include "shared/CommandTableEntry.h"

namespace core {

int RegisterAssistLine() {
  const CAsLinesProxy lines;
  // The document takes no line beyond the last place and still answers
  // true, so the place is counted before the user fills the dialog.
  if (lines.GetCount() >= kMostAssistLines) {
    ReportError(kTooManyAssistLinesMessage, 1, nullptr);
    return shared::kCommandCancelled;
  }
  CAssistLineDialog dialog(CAssistLineDialog::kRegistrationMode);
  if (RunDialogById(kAssistLineDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  const bool added = lines.Add(
      dialog.m_name.Text(), dialog.m_axes, dialog.m_visible, dialog.m_form, dialog.m_angleX,
      dialog.m_angleY, dialog.m_colorX, dialog.m_colorY, dialog.m_lineStyleX, dialog.m_lineStyleY,
      dialog.m_intervalX, dialog.m_intervalY, dialog.m_divideX, dialog.m_divideY,
      dialog.m_regionValid, dialog.m_left, dialog.m_top, dialog.m_right, dialog.m_bottom);
  return added ? shared::kCommandDone : shared::kCommandCancelled;
}

}  // namespace core
