/*
 * Keeps one shared number that tells where the running command came from, and sets it back to 0
 * once a command has run.
 */
#include "StartupCommands.h"

#include "CommandLayer.h"

namespace core {

namespace {

int32_t commandSource = 0;

}  // namespace

int32_t GetCommandSource() { return commandSource; }
void SetCommandSource(int32_t source) { commandSource = source; }

int RunCommandAndResetSource(uint32_t command) {
  if (command == 0) return shared::kCommandDone;
  const int result = RunCommand(command);
  // Reset only after the run, so code inside RunCommand can still read the source.
  commandSource = 0;
  return result;
}

int RunStandardFunction(uint32_t command) {
  commandSource = kStandardFunctionSource;
  return RunCommandAndResetSource(command);
}

}  // namespace core
