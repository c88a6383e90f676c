#include "FileCommands.h"

#include "DocumentOpenPath.h"
#include "SaveCommands.h"
#include "TemplateCommands.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

constexpr uint32_t kOpenCommand = 3;

}  // namespace

int RunFileCommand(uint32_t command) {
  if (command == kOpenCommand) return RunOpenCommand(command);
  if (IsSaveCommand(command)) return RunSaveCommand(command);
  if (filefront::IsTemplateCommand(command)) return filefront::RunTemplateCommand(command);
  return shared::kCommandCancelled;
}

}  // namespace core
