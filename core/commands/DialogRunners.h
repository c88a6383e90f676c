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
// The attribute replace dialogs 375 (lines), 377 (fills) and 376 (dots)
// with their start argument (0 from the commands); after OK the document's
// EC 2080, 2081 or 2082 with the dialog's two 16-bit values.
int RunReplaceLineDialog(int32_t start);
int RunReplaceFillDialog(int32_t start);
int RunReplaceDotDialog(int32_t start);
int RunGuidePostSetupDialog(int32_t a, int32_t b);
// Leaves the input mode and runs dialog 206 with its macro-set object.
int RunMacroSetEditDialog();

}  // namespace core
