// How a graphics context maps its coordinates and which font record it
// holds: the controls that draw through the library give each context
// they make map mode 1 and the eight-value font record 1, 1, 1, 1, 1, 0,
// 0, 0 before they draw with it.
#pragma once

#include <cstdint>

#include "bwgci/GciContext.h"
#include "win/WinTypes.h"

// Map mode 1: logical units are device pixels. A new context has no map
// mode chosen yet (GciGetMapMode answers 0) and draws in device pixels
// too. Not built yet: the library's other mappings (their units show in
// GciGetViewport's unit kinds 2 to 4) wait for a caller that draws in
// them, so GciSetMapMode refuses any mode but 1.
inline constexpr int GCI_MAP_NONE = 0;
inline constexpr int GCI_MAP_PIXELS = 1;
// Answers the mode it replaces; -1 (GCI_ERROR_BAD_ARGUMENT) for another
// mode, the context's mode unchanged, or for an unknown context.
int GciSetMapMode(HGCI context, int mode);
int GciGetMapMode(HGCI context);

// The context's font record: eight 32-bit words the library reads for the
// text runs it draws by the context's font. The library keeps the record
// as given.
inline constexpr int kGciFontRecordWords = 8;
struct GciFontRecord {
  int32_t words[kGciFontRecordWords];
};
// FALSE (GCI_ERROR_BAD_ARGUMENT) for no record, the context's record
// unchanged.
BOOL GciSetFont(HGCI context, const GciFontRecord* record);
// FALSE (and *record all zero) for a context without a font record, an
// unknown context or no place to put it.
BOOL GciGetFont(HGCI context, GciFontRecord* record);
