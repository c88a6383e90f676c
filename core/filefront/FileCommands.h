// The file commands of the command table (new, open, close, save, save
// as, print set-up, the recent files, export and import).
//
// The open command (3) runs the open dialog; close, save, save as and quit
// run (SaveCommands.h); the template commands 3028 and 3029 run the
// template group loop (TemplateCommands.h).
// Not built yet: waits for the file front end's other command handlers;
// until then each of the other commands does nothing and answers 2
// (cancelled).
#pragma once

#include <cstdint>

namespace core {

int RunFileCommand(uint32_t command);

}  // namespace core
