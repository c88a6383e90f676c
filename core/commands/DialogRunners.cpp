#include "DialogRunners.h"

#include "../app/DialogManager.h"
#include "../dialogs/CommandDialogs.h"
#include "DocumentCommands.h"

namespace core {

namespace {

int RunCommandDialog(CCommandDialog& dialog) {
  return RunDialogById(dialog.DialogId(), &dialog, nullptr);
}

int RunWith(uint32_t id, int32_t first, int32_t second = 0) {
  CCommandDialog dialog(id, first, second);
  return RunCommandDialog(dialog);
}

}  // namespace

int RunLineSpacingDialog(int32_t b, int32_t a) { return RunWith(kLineSpacingDialogId, b, a); }
int RunEvenSpacingDialog(int32_t a) { return RunWith(kEvenSpacingDialogId, a); }
int RunTextFrameStyleDialog(int32_t a, int32_t b) { return RunWith(kTextFrameStyleDialogId, a, b); }
int RunCharacterAttributeDialog(int32_t a) { return RunWith(kCharacterAttributeDialogId, a); }

int RunFigureAttributeDialog(int32_t page) {
  CFigureAttributeDialog dialog(page);
  return RunCommandDialog(dialog);
}

int RunReplaceLineDialog(int32_t mode) { return RunWith(kReplaceLineDialogId, mode); }
int RunReplaceFillDialog(int32_t mode) { return RunWith(kReplaceFillDialogId, mode); }
int RunReplaceDotDialog(int32_t mode) { return RunWith(kReplaceDotDialogId, mode); }

int RunMacroSetEditDialog() {
  CPartsMacroDialog dialog(true);
  ExecuteCommandNumber(kEndInputModeMethod);
  return RunCommandDialog(dialog);
}

}  // namespace core
