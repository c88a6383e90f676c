/*
 * Carries out commands on the selection of figures and on the settings for selecting, map making
 * and the drawing of roads and railways. Selecting and clearing go straight to the range proxy,
 * and the three effect commands share one dialog helper. The selection settings are loaded into a
 * dialog, written to the edit setup after OK, and followed by a rerun of the current edit mode's
 * command.
 */
#include "SelectionCommands.h"

#include "../app/DialogManager.h"
#include "../app/EditModeTable.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCommands.h"
#include "../app/SelectionSettings.h"
#include "../dialogs/RoadEffectDialog.h"
#include "../dialogs/SelectionDialog.h"
#include "../filefront/ReplaceEditing.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandLayer.h"
#include "StartupCommands.h"

namespace core {

namespace {

// The start value of the selection dialog opened by its own command.
constexpr int16_t kSelectionCommandStart = 100;
constexpr int32_t kReplaceEditMode = 1010;
// The map mode in which the map-making toolbar and the parts palette's
// map making are on.
constexpr int32_t kMapMakingMode = 3;

// One dialog class serves all three effect dialogs. The id goes both to the object and to the run,
// so the two must match. The end code is returned unchanged, which works because IDOK is 1 and
// IDCANCEL is 2, the same numbers as done and cancelled.
int RunRoadEffectDialog(uint32_t id) {
  CRoadEffectDialog dialog(id);
  return RunDialogById(id, &dialog, nullptr);
}

}  // namespace

int SelectAllCommand(uint32_t) {
  const CRangeProxy range;
  // Both arguments are passed as missing, which leaves their defaults to the component.
  range.SelectAll(shared::GetMissingArg(), shared::GetMissingArg());
  return shared::kCommandDone;
}

int ClearSelectionCommand(uint32_t) {
  const CRangeProxy range;
  range.ClearSelect();
  return shared::kCommandDone;
}

int SelectionSettingsCommand(uint32_t) {
  return RunSelectionSettingsDialog(kSelectionCommandStart);
}

int RunSelectionSettingsDialog(int16_t start) {
  const CEditSetupProxy setup;
  const CDocumentProxy document;
  CSelectionDialog dialog;
  dialog.m_start = start;
  dialog.m_selectMode = GetSelectMode();
  dialog.m_selectOneObject = GetSelectOneObject();
  dialog.m_selectPriority = GetSelectPriority();
  dialog.m_selectAperture = setup.GetSelectAperture();
  dialog.m_selectMovePlane = GetSelectMovePlane();
  dialog.m_selectRestriction = GetSelectRestriction();
  dialog.m_selectRestrictionFigure = setup.GetSelectRestrictionFigure();
  if (RunDialogById(kSelectionDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  // The setters must stay ahead of the command run below, since a mode started before them would
  // still begin with the old settings.
  setup.SetSelectMode(dialog.m_selectMode);
  setup.SetSelectOneObject(dialog.m_selectOneObject != 0);
  setup.SetSelectAperture(dialog.m_selectAperture);
  setup.SetSelectMovePlane(dialog.m_selectMovePlane);
  setup.SetSelectPriority(dialog.m_selectPriority);
  setup.SetSelectRestriction(dialog.m_selectRestriction != 0);
  setup.SetSelectRestrictionFigure(dialog.m_selectRestrictionFigure);
  // The running mode takes the new settings when it starts again.
  RunCommandAndResetSource(static_cast<uint32_t>(CommandForEditMode(document.GetEditMode())));
  return shared::kCommandDone;
}

int MapMakingCommand(uint32_t) {
  const CDocumentProxy document;
  // When the call gives no value the mode counts as 0, so map making is still switched on. In mode
  // 1010 replace editing is left first, before the map mode changes.
  if (TryCallForLong(document.Object(), u"GetEditMode").value_or(0) == kReplaceEditMode) {
    LeaveReplaceEditing();
  }
  SetMapMode(kMapMakingMode);
  return shared::kCommandDone;
}

int RoadEffectCommand(uint32_t) { return RunRoadEffectDialog(kRoadEffectDialogId); }

int RailwayEffectCommand(uint32_t) { return RunRoadEffectDialog(kRailwayEffectDialogId); }

int PrivateRailwayEffectCommand(uint32_t) {
  return RunRoadEffectDialog(kPrivateRailwayEffectDialogId);
}

}  // namespace core
