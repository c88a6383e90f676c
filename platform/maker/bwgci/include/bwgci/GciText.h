// Character output of the graphics library: characters drawn one by one,
// each centred on its cell's centre, with the transforms text frames give
// their characters (scales, rotation, slant, weight, open faces).
//
// Each character's em square, sizeX = size x scaleX / 1024 wide and sizeY =
// size x scaleY / 1024 high, is centred on the point: its glyph stands
// centred across it (by the glyph's own advance), on a baseline at the
// face's descent share of sizeY above the square's bottom (ascent and
// descent of the face taken together as sizeY). Then the square is slanted
// (its top leaning right by the slant) and turned clockwise by the rotation
// about the point. Filled characters (GCI_TEXT_FILLED) are painted in the
// colour and, with an emboldening width, also stroked with a pen that wide;
// open-face characters (GCI_TEXT_OUTLINED) are only stroked, with a pen of
// the outline width plus the emboldening width. Widths are thousandths of
// the size, at least one pixel. Nothing is anti-aliased.
//
// Characters land in the context's attached device context, inside its
// clip: with the context's raster operation GCI_ROP_COPY their pixels take
// the colour, with GCI_ROP_XOR they are combined with it by exclusive or
// (drawing twice restores the pixels). Codes below 32, lone surrogate
// halves, characters whose point lies beyond 4,194,304 pixels either way and
// characters larger than that draw nothing.
#pragma once

#include <vector>

#include "bwgci/GciContext.h"
#include "win/Font.h"

inline constexpr int GCI_TEXT_FILLED = 3;
inline constexpr int GCI_TEXT_OUTLINED = 4;
inline constexpr int GCI_TEXT_SCALE_ONE = 1024;

struct GciTextOutput {
  LOGFONTW font;  // face name, weight and italic; the height is not read
  double size;    // em size in device pixels
  int scaleX;     // 1/1024
  int scaleY;
  int rotation;       // tenths of a degree, clockwise on the device
  int slant;          // tenths of a degree
  int kind;           // GCI_TEXT_FILLED or GCI_TEXT_OUTLINED
  int outlineWidth;   // thousandths of the size
  int emboldenWidth;  // thousandths of the size
  COLORREF colour;
};

struct GciGlyph {
  double x;  // the cell's centre in logical coordinates of the device context
  double y;
  WCHAR code;
};

// The context's text and clip settings (bwgci/GciTextRecords.h) take
// part too: the text option bits may give the run the text record's colour,
// centre it on its first point or stand it on its points' baseline; opaque
// text fills each character's cell in the text background colour first;
// the clip box holds text only while the clip settings say so.
//
// FALSE for a context the library does not know, bad arguments
// (GCI_ERROR_BAD_ARGUMENT), no attached device context
// (GCI_ERROR_NO_TARGET) or a face that cannot be found.
BOOL GciDrawTextEx(HGCI context, const GciTextOutput* output, const GciGlyph* glyphs, int count);

// The advances by which GciDrawTextEx centres each character's glyph across
// its cell, in logical units of the context's device context: the glyph's
// own advance at the output's size as it is drawn there (hinted to whole
// units of the device the DC draws on), 0 for a character it draws
// nothing for. A caller that places characters at advances of its own
// puts a glyph's cell centre at its origin plus half this advance. FALSE
// as GciDrawTextEx.
BOOL GciGetGlyphAdvances(HGCI context, const GciTextOutput* output, const WCHAR* codes, int count,
                         double* advances);

// For tests: while recording is on, every call of GciDrawTextEx that
// reached a target is kept with its output record and its glyphs; turning
// recording on or off empties the record.
struct BwGciTextCall {
  GciTextOutput output;
  std::vector<GciGlyph> glyphs;
};
void BwGciRecordTextCalls(bool on);
const std::vector<BwGciTextCall>& BwGciTextCalls();
