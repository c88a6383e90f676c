#include "MLineSetupProxy.h"

#include "../app/DialogManager.h"
#include "../dialogs/MeasureValueDialog.h"
#include "win/MessageBox.h"

namespace core {

void OnChangeMeasureValue(int16_t inputMethod, const shared::CScriptString& text) {
  CMeasureValueDialog dialog;
  // Holds the document while the dialog runs, so that the setup's document
  // stays for the puts after it.
  const CDocumentProxy document;
  const CChangeMLineSetupProxy setup;
  dialog.m_inputMethod = inputMethod;
  shared::ScriptStringToCString(text, dialog.m_text);
  const bool confirmed = RunDialogById(kMeasureValueDialogId, &dialog, nullptr) == IDOK;
  if (confirmed) {
    setup.SetAutoValue2(dialog.m_inputMethod);
    shared::CScriptString typed;
    shared::CStringToScriptString(dialog.m_text, typed);
    setup.SetAutoValueChar2(typed.Text());
  }
  setup.SetReturnChgMValue(confirmed);
}

}  // namespace core
