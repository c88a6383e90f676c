// The text drawing the pane's child windows share: the labels of the status
// box cells and the unit name of the horizontal ruler are drawn character by
// character, a single-width character advancing by one step and any other
// by a wider one, so that their widths follow the box's own arithmetic
// rather than the font's.
#pragma once

#include <string_view>

#include "win/Windows.h"

// Single width: the character is one byte in the system's code page (ASCII
// and the half-width katakana).
bool IsSingleWidthChar(char16_t c);

struct PaneTextFormat {
  int fontHeight;     // pixels of cell height
  int singleAdvance;  // advance of a single-width character
  int wideAdvance;    // advance of any other character
};

// Draws text from (x, y) (the top of the character cells) in colour with a
// transparent background, clipped to clip when one is given.
void DrawPaneText(HDC dc, int x, int y, COLORREF colour, std::u16string_view text,
                  const PaneTextFormat& format, const RECT* clip = nullptr);
