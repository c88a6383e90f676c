// The command layer's runners of the command dialogs: each builds the
// dialog object with the caller's values, runs it modally through the
// dialog manager and answers its modal result.
#pragma once

#include <cstdint>

namespace core {

int RunLineSpacingDialog(int32_t b, int32_t a);
int RunEvenSpacingDialog(int32_t a);
int RunTextFrameStyleDialog(int32_t a, int32_t b);
int RunCharacterAttributeDialog(int32_t a);
// The figure attribute (change) dialog opened at page.
int RunFigureAttributeDialog(int32_t page);
int RunDimensionLineSetupDialog(int32_t a, int32_t b);
int RunReplaceLineDialog(int32_t mode);
int RunReplaceFillDialog(int32_t mode);
int RunReplaceDotDialog(int32_t mode);
int RunGuidePostSetupDialog(int32_t a, int32_t b);
// Leaves the input mode and runs dialog 206 with its macro-set object.
int RunMacroSetEditDialog();

}  // namespace core
