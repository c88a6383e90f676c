// The HarfBuzz font of a described font at an em, over the FreeType face
// the graphics layer draws the font with (one face cache for both).
#pragma once

#include <cstdint>
#include <functional>

#include <hb-ft.h>
#include <hb.h>

// Calls use with the font (its scale in 26.6 units: 64 to an em unit) and
// its FreeType face; the face is locked from its cairo font only for the
// call, so drawing with the same face is never held up. False, use not
// called, when the face cannot be opened.
bool TexWithHarfBuzzFont(const uint8_t* description, int emUnits,
                         const std::function<void(hb_font_t*, FT_Face)>& use);
