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
// The dimension-line settings dialog 155, and the guidepost dialogs: origin
// 1 reopens them after the pick of a figure (change selects the change
// form), any other origin opens them for the selection. They answer the
// dialog's end code (1 OK, 2 cancelled), the pick ("取得(&G)") as 1.
int RunDimensionLineDialog(int32_t origin, int32_t change);
int RunGuidepostDialog(int32_t origin, int32_t change);
// The attribute replace dialogs 375 (lines), 377 (fills) and 376 (dots)
// with their start argument (0 from the commands); after OK the document's
// EC 2080, 2081 or 2082 with the dialog's two 16-bit values.
int RunReplaceLineDialog(int32_t start);
int RunReplaceFillDialog(int32_t start);
int RunReplaceDotDialog(int32_t start);

}  // namespace core
