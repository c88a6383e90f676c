// What the effects library's entries share: the background object and the
// drawing of backgrounds and transitions.
#pragma once

#include <cstdint>
#include <vector>

#include "win/Gdi.h"

namespace bweffect {

// A background object: the record it was made from, unchanged.
struct Background {
  std::vector<uint8_t> record;
};

// A record whose lengths agree with its kind; false for anything else.
bool IsWellFormedRecord(const uint8_t* record);
// Fills the record's drawing rectangle on dc; false when it cannot.
bool DisplayBackground(const Background& background, HDC dc);
// Runs the transition of code over frames from oldBitmap to newBitmap in
// rect; the last frame shows newBitmap whole.
void RunTransition(HDC dc, const RECT& rect, HBITMAP newBitmap, HBITMAP oldBitmap, uint32_t code,
                   int32_t frames);

}  // namespace bweffect
