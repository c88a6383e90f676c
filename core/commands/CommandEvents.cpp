#include "CommandEvents.h"

#include "../app/DialogManager.h"
#include "../dialogs/ImageEditingWindow.h"
#include "../maclib/UserCommands.h"
#include "PartsMacros.h"
#include "StartupCommands.h"

namespace core {

void OnChangeMeasureValue(int32_t, const shared::CScriptString&) {}
void OnChangeReferEditFigureNumber(int32_t) {}
void SetFunctionKeyLayout(int32_t) {}
void OnImageEditing(int32_t flag) {
  constexpr int32_t kEditingStarted = 1;
  CBxDialog* open = FindDialogWindow(kImageEditingWindowId);
  if (flag == kEditingStarted) {
    if (!open) RunDialogById(kImageEditingWindowId, nullptr, nullptr);
    return;
  }
  if (!open) return;
  // The window asks whether to stop waiting: it closes itself when
  // answered, so it is not closed under the question.
  auto* window = dynamic_cast<CImageEditingWindow*>(open);
  if (window && window->IsAsking()) {
    window->ClearAsking();
    return;
  }
  CloseDialog(kImageEditingWindowId);
}

namespace {

int32_t lastCommand = 0;
constexpr int32_t kRepeatCommand = 16;

}  // namespace

void RememberLastCommand(int32_t command, int32_t testRepeatable) {
  const int32_t source = GetCommandSource();
  if (source == kKeyOrMacroSource || source == kStandardFunctionSource) return;
  const int32_t kind =
      testRepeatable ? GetCommandRepeatKind(static_cast<uint32_t>(command)) : kRepeatableCommand;
  if (kind == kRepeatableCommand && command != kRepeatCommand) lastCommand = command;
}
int32_t LastRememberedCommand() { return lastCommand; }
void ClearRememberedCommand() { lastCommand = 0; }
void LeaveMode1001(int32_t, int32_t) {}
void SwitchToolboxesForMode(int32_t, int32_t) {}
void SwitchPalettesForMode(int32_t, int32_t) {}
// The texts the event carries are not used: the pending part says what
// was pasted.
void RunPasteParts(const shared::CScriptString&, const shared::CScriptString&) { OnPasteParts(); }

}  // namespace core
