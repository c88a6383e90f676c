// Lines of a text frame in its layout space (lines run along x and follow
// one another along y, before the writing direction and the frame's
// rotation place them on the page): each character's cell with its place,
// measured as the layout engine measures it (the rules are in
// bwfdm/FdmView.h).
#pragma once

#include <vector>

#include "FdmTextData.h"

namespace fdm {

struct LayoutRect {
  double left;
  double top;
  double right;
  double bottom;
};

struct LaidChar {
  int position = 0;
  char16_t code = 0;
  double x = 0;        // the cell's left end along the line
  double width = 0;    // the cell
  double advance = 0;  // the cell and the spacing after it
  double top = 0;      // the cell's top across the line
  double height = 0;
  bool drawn = false;  // a character that shows a glyph
  // A member of a superscript group's stacked part: it stands across the
  // line by its part's alignment (as the frame's character alignments) and
  // offset from the line's reference, and takes no room along the line.
  bool stacked = false;
  int stackAlign = 0;
  double stackOffset = 0;
  // The room a superscript group takes along the line (its stored width):
  // no cell of its own.
  bool holder = false;
};

struct LaidLine {
  double reference = 0;  // where the characters stand across the line
  std::vector<LaidChar> chars;
};

// Simple frames: one line per paragraph, laid out from the frame's start;
// full frames: their stored line records, each line measured again from its
// start (and spread to its stored end when it was spread).
std::vector<LaidLine> LayOutText(const FrameText& text, const LayoutRect& area);

// The extent of a character's cell across the line, from its reference
// line: above it and below it (by the frame's character alignment and the
// character's base shift).
struct CellReach {
  double above;
  double below;
};
CellReach ReachOf(int charAlign, double height, int baseShift);
// The extent of a laid character's cell: a stacked part's member by its
// part, others by the frame's character alignment.
CellReach ReachOfChar(const LaidChar& c, int charAlign, int baseShift);

// A scale code k (1 to 31) stands for (k + 9) x 5 per cent, 0 for 100 per
// cent: the length scaled (truncated), and the scale in 1/1024 (rounded).
int ScaledLength(int length, int code);
int ScalePer1024(int code);

}  // namespace fdm
