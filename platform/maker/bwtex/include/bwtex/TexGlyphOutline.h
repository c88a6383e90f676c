// The glyph outline of a character in a described font: closed contours of
// cubic segments, as the outline conversion of text frames turns them into
// Bezier figures.
#pragma once

#include <cstdint>
#include <vector>

#include "win/Font.h"

// A point of an outline in units of the em given to TexGetGlyphOutline,
// x to the right and y upwards from the glyph origin on the baseline.
struct TexOutlinePoint {
  double x;
  double y;
};

// One closed contour: its first point, then three points per cubic segment
// (two control points and the segment's end); the last point equals the
// first, so a contour of n points holds (n - 1) / 3 segments.
using TexContour = std::vector<TexOutlinePoint>;

// The most points an outline may hold; a glyph of more is refused.
inline constexpr int kTexMaxOutlinePoints = 64000;

// Where the glyph stands in its em: its advance and the face's ascent and
// descent (both positive), in the units of the em given.
struct TexGlyphMetrics {
  double advance = 0;
  double ascent = 0;
  double descent = 0;
};

// The contours of the character's glyph in the described font at an em of
// emUnits: HarfBuzz's drawing of the glyph in the same FreeType face the
// graphics layer draws the font with, straight segments and quadratic
// curves raised to cubic ones. 1 with the contours (none for a blank glyph
// such as a space); 0 with out emptied for a null description, a face that
// cannot be opened, a character the font has no glyph for, or an outline
// of more than kTexMaxOutlinePoints points. metrics (may be null) takes
// where the glyph stands.
int TexGetGlyphOutline(const uint8_t* description, WCHAR code, int emUnits,
                       std::vector<TexContour>* out, TexGlyphMetrics* metrics = nullptr);
