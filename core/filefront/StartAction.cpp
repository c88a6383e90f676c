#include "StartAction.h"

#include <utility>

#include "../app/ApplicationRecords.h"
#include "../app/ApplicationSettings.h"
#include "../app/DialogManager.h"
#include "../app/FrameServices.h"
#include "../app/MenuBars.h"
#include "../app/ViewFocus.h"
#include "DocumentOpenPath.h"
#include "FileFrontEnd.h"
#include "LastRunDocuments.h"
#include "NewDocument.h"
#include "StartDialog.h"
#include "TemplateCommands.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

constexpr uint32_t kOpenCommand = 3;
// The modeless dialogs of the last run reopened at start: the ids up to
// this one (the coordinate window and the parts palette come back with
// their own windows).
constexpr int32_t kLastReopenedDialogId = 357;

StartDialogStandIn& StandIn() {
  static StartDialogStandIn standIn;
  return standIn;
}

// The choice's answer: 1 when a document was made or the open dialog ran,
// the template command's own answer, else 0.
int32_t CarryOutChoice(int16_t choice) {
  switch (choice) {
    case kStartNewDocument:
      NewDocumentWithPaperChoice();
      return 1;
    case kStartFromTemplate:
      return filefront::RunTemplateCommand(filefront::kNewFromTemplateCommand);
    case kStartContinueLastRun:
      ReopenLastRunDocuments();
      return 0;
    case kStartOpenFile:
      RunOpenCommand(kOpenCommand);
      return 1;
    default:
      return 0;
  }
}

void ReopenLastRunDialogs() {
  for (int32_t id : HiddenDialogIds()) {
    if (id == kHiddenDialogListEnd) break;
    if (id > 0 && id <= kLastReopenedDialogId)
      RunDialogById(static_cast<uint32_t>(id), nullptr, nullptr);
  }
  RestoreViewFocus(kFocusCurrentView);
}

}  // namespace

int RunStartDialog(StartDialogValues& values) {
  if (StandIn()) return StandIn()(values);
  CStartDialog dialog;
  dialog.values = values;
  const int result = RunDialogById(kStartDialogId, &dialog, nullptr);
  values = dialog.values;
  return result;
}

void SetStartDialogStandIn(StartDialogStandIn standIn) { StandIn() = std::move(standIn); }

int32_t RunStartAction() {
  if (IsSpecialStart() || GetStartDialogFlag() == 0) return 0;
  int32_t done = 0;
  {
    const QueueBusyScope busy;
    StartDialogValues values;
    values.simpleMenus = GetPersistedModeFlag() != 0 ? TRUE : FALSE;
    if (RunStartDialog(values) == 1) {
      done = CarryOutChoice(values.choice);
      if (values.doNotShowAgain) SetStartDialogFlag(0);
      UseSimpleMenus(values.simpleMenus != FALSE);
    }
  }
  ReopenLastRunDialogs();
  return done;
}

int ToggleStartDialogCommand(uint32_t) {
  SetStartDialogFlag(GetStartDialogFlag() == 0 ? 1 : 0);
  return shared::kCommandDone;
}

}  // namespace core
