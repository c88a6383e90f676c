#include "ReplaceEditing.h"

#include "../app/EditModeTable.h"
#include "../commands/StartupCommands.h"

namespace core {

namespace {

constexpr uint32_t kFirstSelectionCommand = 177;

int32_t modeBeforeReplaceEditing = 0;

}  // namespace

void RecordModeBeforeReplaceEditing(int32_t mode) { modeBeforeReplaceEditing = mode; }

void LeaveReplaceEditMode() {
  uint32_t command = kFirstSelectionCommand;
  if (modeBeforeReplaceEditing != 0) {
    const int32_t recorded = CommandForEditMode(modeBeforeReplaceEditing);
    if (recorded != 0) command = static_cast<uint32_t>(recorded);
  }
  RunCommandAndResetSource(command);
}

}  // namespace core
