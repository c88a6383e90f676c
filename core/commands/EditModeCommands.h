// The commands that put the drawing view into a figure-editing mode:
// cutting at a point, at crossings or by a rectangle, chamfering and
// rounding corners, inserting and deleting space, the clipping transform,
// adding vertices, the eyedropper, blending and a few more. Each executes
// the component method that starts the mode and names the mode in the
// status bar's "InputMode". The chamfer, round and space modes also label
// the function keys "Func1_1" to "Func1_3" with their options and take the
// keys' clicks to switch them while the mode runs; the options live in
// the document's edit setup.
//
// The option dialogs of the chamfer, round and space modes are run by the
// drawing-method command and its two direct commands; they have no command
// of their own.
#pragma once

#include <cstdint>

namespace core {

// The function-key texts of the modes' options.
inline constexpr char16_t kChamferByMouseText[] = u"ﾏｳｽ";
inline constexpr char16_t kChamferCutLengthText[] = u"切取長さ";
// The chamfer command's own text for a cut length.
inline constexpr char16_t kChamferCommandCutLengthText[] = u"切り取り長さ";
inline constexpr char16_t kRoundRadiusText[] = u"丸め半径";

// The commands that start a mode with one component method, with or
// without a name for "InputMode" (the cutting commands check their tool
// group 3554 first). Answers 1.
int EditModeCommand(uint32_t command);
// 217: chamfer (method 6077). The way by the mouse stays; any other way
// becomes the cut length, keeping the length. Answers 2 when the method
// failed (reported once), leaving the mode's texts and keys as they were.
int ChamferCommand(uint32_t command);
// 1753: rounding (method 6078), with the way and length as they are.
// Answers 2 when the method failed.
int RoundCommand(uint32_t command);
// 216: space (method 6081). Answers 2 when the method failed.
int SpaceCommand(uint32_t command);
// 3529, 3528, 3530: the edit setup's AllPointsChamfer(1, 2, 3). Answers 1.
int AllPointsChamferCommand(uint32_t command);
// 3091, 2698: switch the edit setup's TearContinue or TearRemain. Answers 1.
int TearSwitchCommand(uint32_t command);

// The option dialogs: 275 (space), 117 (chamfer) and 109 (rounding). Each
// reads the options from the edit setup, runs its dialog and, after OK,
// puts the changed options back and relabels the function keys. Answer
// the dialog's end code.
int RunSpaceOptionsDialog();
int RunChamferOptionsDialog();
int RunRoundOptionsDialog();

}  // namespace core
