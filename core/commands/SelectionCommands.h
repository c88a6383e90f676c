// The commands beside the figure-input commands that work on the
// selection and its settings: selecting all figures (22), clearing the
// selection (1729), the figure-selection settings dialog (1730), switching
// map making on (3557), and the dialogs that set how roads (3644),
// railways (3645) and private railways (3646) are drawn. Each answers 1
// when done and 2 when cancelled; the calls on the document's selection
// are not guarded, so the component's errors reach the command layer.
#pragma once

#include <cstdint>

namespace core {

int SelectAllCommand(uint32_t command);
int ClearSelectionCommand(uint32_t command);
int SelectionSettingsCommand(uint32_t command);
int MapMakingCommand(uint32_t command);
int RoadEffectCommand(uint32_t command);
int RailwayEffectCommand(uint32_t command);
int PrivateRailwayEffectCommand(uint32_t command);

// Runs the figure-selection dialog (145) on the edit setup's selection
// settings with the start value. After OK writes every setting back, even
// unchanged ones, runs the command of the document's edit mode again and
// answers 1; otherwise writes nothing and answers 2.
int RunSelectionSettingsDialog(int16_t start);

}  // namespace core
