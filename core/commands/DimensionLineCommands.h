// The dimension-line and guidepost commands: choosing the kind of
// dimension line and starting its input mode with its guidance and
// function keys, the settings dialog 155 for new dimension lines or for a
// change of the selected ones, the guidepost dialogs, the manually entered
// value the component asks for, the swap of horizontal and vertical
// input, the dimension-value change mode and the automatic value update.
//
// The settings reach the component through the dimension-line setups
// (DimensionLineTransfer.h). The dialogs' "取得(&G)" ends them with 100: the
// component then lets the user pick a figure, and its point-status event
// reopens the dialog (RunDimensionLineDialog or RunGuidepostDialog with
// origin 1) with the picked attributes.
#pragma once

#include <cstdint>

namespace core {

// The dimension-line kinds 1-17 (17 the guidepost).
inline constexpr int16_t kGuidepostKind = 17;

// 140: shows the toolbar "寸法線" (noted as shown by the core when it was
// hidden) and runs the command of the last dimension-line mode (250 on a
// fresh profile, command 1720). Answers 1.
int ShowDimensionLineTools(uint32_t command);
// 1717-1728, 2368-2371, 3541: StartDimensionLineInput with the command's
// kind. Answers 1.
int DimensionLineInputCommand(uint32_t command);
// Puts the kind into "MeasureLineType" of "MLineSetup", starts the input
// mode (method 4014) and shows the kind's guidance.
void StartDimensionLineInput(int16_t kind);
// Names the kind's mode in "InputMode", registers the function-key
// handler and, except for the guidepost, shows the measuring style in
// "Func1_1" and the value entry in "Func1_2".
void ShowDimensionLineGuidance(int16_t kind);
// "Func1_1" steps the measuring style (１辺, ２辺, 任意, ...), "Func1_2"
// switches the value entry (自動, 手動); each writes "MLineSetup". A
// value outside its range changes nothing and empties the key's caption.
void OnDimensionLineFunctionKey(const char16_t* element);
// 1716 and 3788: the settings dialogs as a command (origin 4).
int DimensionLineDialogCommand(uint32_t command);
int GuidepostDialogCommand(uint32_t command);
// 2009: negates "ValueAutoChange" of "MLineSetup". Answers 1.
int ToggleDimensionValueAutoChange(uint32_t command);
// 2788: in the horizontal and vertical modes of the plain, series and
// parallel dimension lines (250-255) runs the command of the other axis;
// other modes: nothing. Answers 1.
int SwapDimensionLineAxis(uint32_t command);
// 2908: starts the dimension-value change mode (method 710). Answers 1.
int StartDimensionValueChange(uint32_t command);

}  // namespace core
