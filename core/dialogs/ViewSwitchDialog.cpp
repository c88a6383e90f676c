/*
 * Runs the dialog and, after OK with a view chosen, makes the current pane jump to that view
 * before the result goes back.
 */
#include "ViewSwitchDialog.h"

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

INT_PTR CViewSwitchDialog::DoModal() {
  const INT_PTR result = CBxDialog::DoModal();
  if (result == IDOK && m_chosenView > 0) {
    const CPaneProxy pane;
    const CViewObjsProxy views;
    RecallRegisteredView(pane, views, m_chosenView);
  }
  return result;
}

void RecallRegisteredView(const CPaneProxy& pane, const CViewObjsProxy& views, int32_t position) {
  const CViewObjProxy view(views.Item(shared::ScriptArg::InitLong(position)));
  const shared::CScriptString name = view.GetName();
  const bool inputRegion = view.GetIsInputRegion();
  const bool recallBackPage = view.GetRecallBackPage();
  const bool recallPlane = view.GetRecallPlane();
  const bool recallRegion = view.GetRecallRegion();
  // The pane is given the view's name, not its position. All reads are done by now, so a failing
  // one leaves the pane unmoved.
  pane.ViewJump(shared::ScriptArg::InitWideString(name.Text()), recallRegion, recallPlane,
                recallBackPage, inputRegion);
}

}  // namespace core
