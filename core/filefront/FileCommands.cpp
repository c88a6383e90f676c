/*
 * Hands a command number to the handler that runs it and returns that handler's answer unchanged.
 * The tests run from top to bottom and the first match returns, so a number reaches at most one
 * handler.
 */
#include "FileCommands.h"

#include "../app/BootOptions.h"
#include "DialupPrompt.h"
#include "DocumentInformationCommand.h"
#include "DocumentOpenPath.h"
#include "NewDocument.h"
#include "ReloadCommand.h"
#include "ReplaceEditing.h"
#include "SaveCommands.h"
#include "SaveVariants.h"
#include "SendDocument.h"
#include "StartAction.h"
#include "TemplateCommands.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

constexpr uint32_t kOpenCommand = 3;

}  // namespace

int RunFileCommand(uint32_t command) {
  if (command == kNewDocumentCommand) return NewDocumentCommand(command);
  if (command == kOpenCommand) return RunOpenCommand(command);
  // Groups of numbers are tested by a function of the group's own header, so a number added to
  // such a group arrives here without a new line. The order matters only if two tests accept the
  // same number.
  if (IsSaveCommand(command)) return RunSaveCommand(command);
  if (command == kSendCommand) return RunSendCommand(command);
  if (command == kDocumentInformationCommand) return DocumentInformationCommand(command);
  if (command == kEnterReplaceEditingCommand) return EnterReplaceEditing(command);
  if (command == kLeaveReplaceEditingCommand) return LeaveReplaceEditingCommand(command);
  if (command == kReloadCommand) return ReloadDocumentCommand(command);
  if (IsSaveVariantCommand(command)) return RunSaveVariantCommand(command);
  if (command == kDialupDisconnectCommand) return DialupDisconnectCommand(command);
  if (filefront::IsTemplateCommand(command)) return filefront::RunTemplateCommand(command);
  if (command == kToggleStartDialogCommand) return ToggleStartDialogCommand(command);
  return shared::kCommandCancelled;
}

}  // namespace core
