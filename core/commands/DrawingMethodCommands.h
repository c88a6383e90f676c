// The drawing-method command (2154): the settings dialog of the figure
// the user is drawing now, chosen by the document's edit mode, filled from
// the document's input setup and, after OK, written back with the mode's
// guidance shown again so that its captions show the new settings. A mode
// without a drawing method beeps or does nothing. Beside it the settings
// of the arrow addition (3548) and of the round (3568, edit mode 291) and
// chamfer (3689, edit mode 292) modes. Each answers 1; the component's
// errors pass to the command runner.
#pragma once

#include <cstdint>

namespace core {

int DrawingMethodCommand(uint32_t command);
int ArrowAddSettingsCommand(uint32_t command);
int RoundSettingsCommand(uint32_t command);
int ChamferSettingsCommand(uint32_t command);

// The dialog of the current edit mode, run and written back.
void RunDrawingMethodDialog();

}  // namespace core
