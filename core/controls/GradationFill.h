// Gradation fills as the gradation pickers draw them: a gradation's shape
// and a list of colour stops make a description, which the maker's
// utility library turns into a pattern at the target's size and the
// graphics library copies into the target.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Gradation.h"
#include "TransitionColorTable.h"
#include "bwgci/GciContext.h"
#include "win/Geometry.h"

// (position 0 to 100, colour) in the order given.
using BxGradationStops = std::vector<std::pair<uint16_t, COLORREF>>;

// The stops of a transition colour table: its transition colours in order
// as (position, colour), then (0, the second colour) and (100, the first).
BxGradationStops BxTableStops(const CBxTransitionColorTable& table);
// Black at 0 and white at 100: how a gradation shows its shape alone.
BxGradationStops BxShapeStops();

// The description: kind - 1 and the angle (16-bit), the two percentages
// (32-bit), the stop count (16-bit), 6 bytes 0, then per stop its position
// (16-bit), 2 bytes 0 and its colour (32-bit); little-endian.
std::vector<uint8_t> BxGradationDescription(const CxbwGradation& shape,
                                            const BxGradationStops& stops);

// Fills the rectangle with the gradation through the context: directly,
// or with throughImage first into a 24-bit off-screen image of the
// rectangle's size that is then copied into the target. FALSE, nothing
// drawn, when the pattern or the image cannot be made.
BOOL BxPaintGradation(HGCI context, const RECT& rect, const std::vector<uint8_t>& description,
                      bool throughImage);
