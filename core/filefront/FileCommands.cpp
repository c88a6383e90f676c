#include "FileCommands.h"

#include "SaveCommands.h"
#include "shared/CommandTableEntry.h"

namespace core {

int RunFileCommand(uint32_t command) {
  if (IsSaveCommand(command)) return RunSaveCommand(command);
  return shared::kCommandCancelled;
}

}  // namespace core
