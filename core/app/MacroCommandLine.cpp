#include "MacroCommandLine.h"

namespace core {

void HideCommandLineIfShown() {}
void SyncCommandLineShown() {}
void RunPendingCommands() {}

}  // namespace core
