// The dialog commands of the command table: the drawing and attribute
// dialogs (line, fill, text, page and document settings) and the figure
// editing dialog (command 106).
//
// Not built yet: waits for those dialogs; until then each of these commands
// does nothing and answers 2 (cancelled).
#pragma once

#include <cstdint>

namespace core {

int RunDrawingDialogCommand(uint32_t command);
int RunFigureEditDialogCommand(uint32_t command);

}  // namespace core
