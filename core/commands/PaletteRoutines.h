// The routines that keep the fill palette and its stores in step: the
// stored gradation list and its editor (dialog 180), the gradation and
// pattern the attributes use joining their stores, and the changes of a
// gradation's stops that the gradation dialogs offer.
//
// A routine that hands something to the fill palette (dialog 227) does
// nothing for it while the palette is not open.
//
// Not built yet: waits for the colour palette store, the user pattern
// editors (macro dialogs 81 and 82) and the line palette's line styles.
#pragma once

#include <cstdint>

#include "../controls/GradationTable.h"
#include "../controls/HatchPatternStore.h"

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

// The open fill palette shows the list or the store.
void SetFillPaletteGradations(const CxbwGradationTable& list);
void SetFillPalettePatterns(const HatchPatternStore& store);

// Runs dialog 180 from the start value; when the stored list changed, the
// current gradation joins it and the open fill palette shows it. Answers 1
// whatever the dialog answered.
int EditGradations(int32_t start);

}  // namespace core
