// A window's picture as a user would see it: the window layer writes the
// top-level window holding it as a PNG, read back here, so road tests look
// at the painted pixels instead of at the figures behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ReferencePicture.h"
#include "win/Window.h"

namespace testsupport {

// Writes the picture of the window holding `window` under the run's
// temporary folder as `name` and reads it back.
Picture WrittenWindowPicture(HWND window, const std::string& name);

// The pixel of a picture written through `window` at the point (x, y) of
// its client area (the picture holds the top-level window).
uint32_t WindowPicturePixel(HWND window, const Picture& picture, int x, int y);

// Whether two pictures written through `window` differ within `reach` pixels
// of the point (x, y) of its client area (reach 1: the 3×3 block around it).
bool WindowPicturesDiffer(HWND window, const Picture& a, const Picture& b, int x, int y,
                          int reach = 1);

// The part of a picture written through `window` that lies in `area`
// (screen coordinates; clipped to the picture).
Picture PictureOfArea(HWND window, const Picture& picture, const RECT& area);

// The number of pixels two pictures of one size differ in.
size_t DifferentPixels(const Picture& a, const Picture& b);

}  // namespace testsupport
