#include "FileCommands.h"

#include "shared/CommandTableEntry.h"

namespace core {

int RunFileCommand(uint32_t) { return shared::kCommandCancelled; }

}  // namespace core
