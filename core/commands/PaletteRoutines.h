// The routines that keep the palette windows and the attribute tool
// controls in step with the stores behind them: the colour palette in use,
// the user fill-pattern and line-pattern stores and their editors (macro
// dialogs 82 and 81), the stored gradation list and its editor (dialog
// 180), the gradation and pattern the attributes use joining their stores,
// and the changes of a gradation's stops that the gradation dialogs offer.
//
// A routine that hands something to the fill palette (dialog 227) or the
// line palette (dialog 224) does nothing for it while that palette is not
// open.
#pragma once

#include <cstdint>

#include "../controls/ColorPalette.h"
#include "../controls/GradationTable.h"
#include "../controls/HatchPatternStore.h"
#include "../controls/LinePatternList.h"

namespace core {

// Every stop position p becomes 100 - p.
void ReverseGradationStops(Gradation& gradation);
// Spreads the stops evenly: the n positions in use, numbered 1 to n in
// increasing order, become floor(k x 100 / (n + 1) + 0.5); stops that
// shared a position keep sharing it, and the ends are not kept.
void SpreadGradationStops(Gradation& gradation);

// The gradation of the interior set of the kind (0: the selection's when
// figures are selected, else the new figures') joins the table unless the
// table finds one like it or any of its type, centre and slant is -1 (the
// selection mixes gradations); the table is then saved as the stored list.
// 1 when it was added. An error is reported and answers 0.
int32_t AddCurrentGradationToPalette(CxbwGradationTable* table, int16_t kind);
// The user pattern of the interior set of the kind joins the store unless
// an equal one is held; the store is then written to the user fill-pattern
// file. 1 when it was added. An error is reported and answers 0.
int32_t AddCurrentPatternToPalette(HatchPatternStore& store, int16_t kind);

// The new figures' gradation joins the list as above; an error is
// absorbed. 1 when added; 0 also for no list.
int32_t AddInteriorGradation(CxbwGradationTable* list);
// The stored list takes the new figures' gradation; the open fill palette
// shows the list when it grew.
void AddDefaultGradationToList();

// The open fill palette shows the list or the store; the open line
// palette the line patterns.
void SetFillPaletteGradations(const CxbwGradationTable& list);
void SetFillPalettePatterns(const HatchPatternStore& store);
void SetLinePaletteLineStyles(const LinePatternList& store);

// The palette in use is found again; when it is not the one given, the
// open fill palette and then the open line palette take it, the colour
// palettes of the library are made ready again, and each toolbox item of
// the line colour (2718) and then of the dot colour (2723) takes the
// library's colour table as its "Table" and its focus colour again
// ("SetFocusColor" with what "GetFocusColor" answered; with -1 when the
// item does not confirm it). The given palette is not kept.
void ApplyColourPalette(CBxColorPalette before);
// Keeps a copy of the palette in use; ReapplyColourPalette refreshes
// everything as above when the palette in use has changed since.
void SnapshotColourPalette();
void ReapplyColourPalette();
// Forgets the kept copy (the application's unload).
void ReleaseColourPaletteSnapshot();

// The user line-style library is read anew from its file and each toolbox
// item of the line styles (1757) without a "Table" takes it; the items
// then show the current line style again.
void BindLineStyleTables();

// The user pattern editors: macro dialog 82 on the user fill-pattern file
// and 81 on the user line-pattern file, opened modally with the file's
// path as member 1 and the start value as member 2 of the record that is
// member 3 of their data. After the dialog the store is read again and
// handed to the open palette (the fill patterns first take the current
// user pattern back when the attributes use one). Answer 1; 2 when the
// dialog engine answered 0.
int EditUserFillPatterns(int32_t start);
int EditUserLineStyles(int32_t start);
// Runs the colour palette dialog (31013), then ApplyColourPalette with the
// palette in use before it. Answers 1.
int EditColourPalette();

// Runs dialog 180 from the start value; when the stored list changed, the
// current gradation joins it and the open fill palette shows it. Answers 1
// whatever the dialog answered.
int EditGradations(int32_t start);

}  // namespace core
