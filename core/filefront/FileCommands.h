// The file commands of the command table (new, open, close, save, save
// as, print set-up, the recent files, export and import).
//
// The new-document command (2) adds a document window (NewDocument.h);
// the open command (3) runs the open dialog; close, save, save as and quit
// run (SaveCommands.h); replace editing's commands 3067 and 3068
// (ReplaceEditing.h), the reload (2711, ReloadCommand.h), the send (13),
// the document information (9), the partial saves (1743-1746) and the
// dial-up offer (2712) run too; the template commands 3028 and 3029 run the
// template group loop (TemplateCommands.h); 3109 switches the start
// dialog on or off (StartAction.h).
// Not built yet: waits for the file front end's other command handlers;
// until then each of the other commands does nothing and answers 2
// (cancelled).
#pragma once

#include <cstdint>

namespace core {

int RunFileCommand(uint32_t command);

}  // namespace core
