/*
 * Switches the document's component in and out of edit mode 1010. Entering stores the mode it
 * found and then sets the status text, the check and the map-mode items; LeaveReplaceEditing turns
 * the stored number back into a command and runs it. The stored mode is one value for the process,
 * not one per document.
 */
#include "ReplaceEditing.h"

#include "../app/EditModeTable.h"
#include "../app/GuardedMembers.h"
#include "../app/StatusElements.h"
#include "../app/ToolboxItems.h"
#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/StartupCommands.h"
#include "../maclib/ToolbarElements.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

constexpr uint32_t kFirstSelectionCommand = 177;
// The map-mode items show 2 while replace editing is on, 1 otherwise.
constexpr int32_t kMapModeCommand = 3228;
constexpr int32_t kMapItemsReplacing = 2;
constexpr int32_t kMapItemsNormal = 1;
constexpr char16_t kInputModeElement[] = u"InputMode";

// LeaveReplaceEditing reads this without clearing it, so it holds until the next record.
int32_t modeBeforeReplaceEditing = 0;

// Gives 0 when the call yields no value, which counts as not being in replace editing.
int32_t CurrentEditMode() {
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  return TryCallForLong(document.Object(), u"GetEditMode").value_or(0);
}

void SetMapItemsMode(int32_t mode) {
  ForEachCommandElement(kMapModeCommand,
                        [mode](IScriptObject* element) { TryPutLong(element, u"Mode", mode); });
}

}  // namespace

void RecordModeBeforeReplaceEditing(int32_t mode) { modeBeforeReplaceEditing = mode; }
int32_t ModeBeforeReplaceEditing() { return modeBeforeReplaceEditing; }

int EnterReplaceEditing(uint32_t) {
  // Read before entering, since afterwards the component would report 1010 and the way back would
  // be lost.
  const int32_t mode = CurrentEditMode();
  if (mode == kReplaceEditingMode) {
    ShowStatusText(kInputModeElement, kReplaceEditingText);
    return shared::kCommandDone;
  }
  if (!ExecuteCommandNumberReporting(kEnterReplaceEditingMethod)) return shared::kCommandDone;
  // Recorded only once the component took the mode: a failed entry leaves
  // the way back as it was.
  modeBeforeReplaceEditing = mode;
  ShowStatusText(kInputModeElement, kReplaceEditingText);
  SetCommandCheckState(kLeaveReplaceEditingCommand, false);
  SetMapItemsMode(kMapItemsReplacing);
  return shared::kCommandDone;
}

int LeaveReplaceEditingCommand(uint32_t) {
  if (CurrentEditMode() == kReplaceEditingMode) LeaveReplaceEditing();
  // LeaveReplaceEditing does not set these items itself, so they are reset here, even when the
  // mode had already ended.
  SetMapItemsMode(kMapItemsNormal);
  return shared::kCommandDone;
}

void LeaveReplaceEditing() {
  uint32_t command = kFirstSelectionCommand;
  if (modeBeforeReplaceEditing != 0) {
    const int32_t recorded = CommandForEditMode(modeBeforeReplaceEditing);
    if (recorded != 0 && MethodForEditMode(modeBeforeReplaceEditing) != 0)
      command = static_cast<uint32_t>(recorded);
  }
  RefreshToggleItem(static_cast<int32_t>(command));
  RunCommandAndResetSource(command);
}

}  // namespace core
