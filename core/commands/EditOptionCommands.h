// The commands that set the options of a figure-editing operation in a
// dialog and then run it (one figure, equal division, alignment, end
// shapes, figure information, the figure attributes, a fill with a width,
// brightness, attribute replacement, blending, shadows), the alignment
// commands without a dialog, the trace command and the commands that only
// execute one component method. Options go on the document's edit setup
// or input setup before the method runs; the component's errors pass to
// the command runner. A dialog command answers 1 after OK and 2 after any
// other end of its dialog.
#pragma once

#include <cstdint>

class CBxDialog;

namespace core {

// 91 "１図形化" (method 6074), 1760 "等分割" (6082), 105 "位置合せ" (6091),
// 100 "端点形状" (6055), 99 "付加情報の設定" (6069 first), 220 the figure
// attributes, 1762 "幅を付けて塗りつぶす" (2034), 3569 "明るさ調整" (6066),
// 3408 to 3410 the attribute replacements, 3390 the blend, 3551 the shadow.
int OneFigureCommand(uint32_t command);
int DivideCommand(uint32_t command);
int AlignDialogCommand(uint32_t command);
int EndShapeCommand(uint32_t command);
int FigureInfoCommand(uint32_t command);
int FigureAttributeCommand(uint32_t command);
int FillWidthCommand(uint32_t command);
int BrightnessCommand(uint32_t command);
int AttributeReplaceCommand(uint32_t command);
int BlendCommand(uint32_t command);
int ShadowCommand(uint32_t command);

// 2047 to 2062 and 3532: align or distribute the selected figures across
// or down (method 6091).
int AlignCommand(uint32_t command);
// The alignments without a dialog: the mode (1 align, 2 distribute) and
// position on one axis, the method 1, no change on the other axis; then
// method 6091.
void AlignHorizontally(int16_t mode, int16_t position);
void AlignVertically(int16_t mode, int16_t position);

// 110: activates the open trace window, or starts the trace mode on the
// plane its record keeps (method 6049), names it and opens the window.
int TraceCommand(uint32_t command);
// With show 1: the open dialog of the id, or the one opened modeless now
// (null when the dialog manager refused it); with show 0 closes it when it
// is open and answers null.
CBxDialog* ShowModelessDialog(int show, uint32_t id);

// The commands that only execute their component method (92 then shows
// the join mode's guidance). Answers 1.
int DirectEditCommand(uint32_t command);

// Dialog 293 "結合" on the edit setup's FilletMode and lengths: after OK
// puts the mode and each length the user changed; after any end shows the
// join mode's guidance. Answers the dialog's end code.
int RunJoinOptionsDialog();

}  // namespace core
