// Draws a text frame record (kinds 20 and 22) into a canvas: its
// background, its characters through the graphics library's character
// output, their decorations and the frame's column rules (the rules are in
// bwfdm/FdmView.h).
#pragma once

#include <cstdint>
#include <functional>

#include "FdmCanvas.h"
#include "FdmLinePaths.h"
#include "bwfdm/FdmTypes.h"
#include "bwgci/GciContext.h"

namespace fdm {

struct TextInk {
  // The colour drawn for a colour of the record (a grey in a monochrome
  // view).
  std::function<COLORREF(COLORREF)> ink;
  COLORREF background = 0xFFFFFF;  // the view's base colour
  bool feedback = false;
  COLORREF feedbackColour = 0;
  double dotsPerPixel = 1;  // pattern dots of the shadings
};

// place: document to device. gci: a graphics context for the character
// output (attached to the canvas's DC while it draws).
void DrawTextFrame(const uint8_t* record, const FDMPAGESET& pageSet, const Affine& place,
                   Canvas& canvas, HGCI gci, const TextInk& ink);

}  // namespace fdm
