// The text and clip settings of a graphics context that GciDrawTextEx
// reads beside its output record, and the records a caller saves them in
// and restores them from (callers save, set, draw, restore).
#pragma once

#include <cstdint>

#include "bwgci/GciContext.h"
#include "win/Geometry.h"
#include "win/SystemInfo.h"
#include "win/WinTypes.h"

// Text option bits. GCI_TEXT_RECORD_COLOUR: runs are drawn in the text
// colour of the context instead of their output's colour.
// GCI_TEXT_CENTRE_RUN: a run is moved across so that it stands centred on
// its first point, from its first character's left edge to its last
// one's right edge (by their advances). GCI_TEXT_ON_BASELINE: the points
// give the characters' baseline rather than their cells' centre height.
// Without options each character is centred on its point.
inline constexpr int32_t GCI_TEXT_RECORD_COLOUR = 1;
inline constexpr int32_t GCI_TEXT_CENTRE_RUN = 2;
inline constexpr int32_t GCI_TEXT_ON_BASELINE = 8;
inline constexpr int32_t kGciTextOptions =
    GCI_TEXT_RECORD_COLOUR | GCI_TEXT_CENTRE_RUN | GCI_TEXT_ON_BASELINE;

// The context's text settings. While transparent is FALSE each character's
// cell (its em square, turned and slanted with it) is filled in the
// background colour before the character is drawn. A new context draws
// transparently in black with option 0 on white.
struct GciTextRecord {
  int32_t option = 0;
  COLORREF colour = 0;
  COLORREF background = 0xFFFFFF;
  BOOL transparent = TRUE;
};
// Each FALSE (GCI_ERROR_BAD_ARGUMENT), nothing changed, for no record,
// unknown option bits or a transparency other than TRUE or FALSE.
BOOL GciSetTextRecord(HGCI context, const GciTextRecord* record);
BOOL GciGetTextRecord(HGCI context, GciTextRecord* record);

// The text colour and background colour alone.
struct GciTextColorRecord {
  COLORREF colour;
  COLORREF background;
};
BOOL GciSetTextColorRecord(HGCI context, const GciTextColorRecord* record);

// The option bits alone: the setter answers those it replaces, -1
// (GCI_ERROR_BAD_ARGUMENT) for unknown bits; the getter -1 for an unknown
// context.
int32_t GciSetTextOption98(HGCI context, int32_t option);
int32_t GciGetTextOption99(HGCI context);

// Transparency alone: answers the value it replaces, -1
// (GCI_ERROR_BAD_ARGUMENT) for a value other than TRUE or FALSE.
int GciSetTransparent(HGCI context, BOOL transparent);

// The clip settings. GCI_CLIP_BOX: the box clips the context's drawing
// (GciSetClipBox). GCI_CLIP_TEXT: text runs stay inside the box too;
// without it they are clipped by the device context alone.
inline constexpr int32_t GCI_CLIP_BOX = 2;
inline constexpr int32_t GCI_CLIP_TEXT = 4;
struct GciClipRecord {
  int32_t option;
  RECT box;
};
// Setting the record sets the clip box (the box when GCI_CLIP_BOX is set,
// else none, as GciSetClipBox) and whether text follows it. FALSE
// (GCI_ERROR_BAD_ARGUMENT), nothing changed, for no record or unknown
// option bits. The getter gives a zero box when no box is set.
BOOL GciSetClipRecord(HGCI context, const GciClipRecord* record);
BOOL GciGetClipRecord(HGCI context, GciClipRecord* record);
