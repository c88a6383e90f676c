/*
 * Both command entry points ignore the command number and report kCommandCancelled.
 */
#include "DialogCommands.h"

#include "shared/CommandTableEntry.h"

namespace core {

int RunDrawingDialogCommand(uint32_t) { return shared::kCommandCancelled; }

int RunFigureEditDialogCommand(uint32_t) { return shared::kCommandCancelled; }

}  // namespace core
