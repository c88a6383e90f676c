// What a graphics context holds, shared by the library's sources.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bwgci/GciContext.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciMapping.h"
#include "bwgci/GciTextRecords.h"
#include "win/Gdi.h"

// A drawing object made for a context: a pen (the colour it draws with)
// or a pattern brush (its one-bit image, one byte a dot, and two colours).
struct GciObject {
  GciPenDescription pen{};
  bool isPattern = false;
  LONG patternWidth = 0;
  LONG patternHeight = 0;
  std::vector<uint8_t> patternDots;
  COLORREF setColour = 0;
  COLORREF clearColour = 0;
  // A dashed pen's runs in pen widths, drawn first (GciStyles.cpp).
  std::vector<int32_t> dashRuns;
  // A clipping region: its rectangle.
  bool isRegion = false;
  RECT region{};
  // The contexts that have it selected, and whether its maker released it:
  // a released object lives on until no context holds it.
  int holds = 0;
  bool released = false;
};

struct GciContext {
  GciContext() = default;
  GciContext(const GciContext&) = delete;
  GciContext& operator=(const GciContext&) = delete;
  ~GciContext();

  // Where drawing goes: an attached device context, or the memory device
  // context of the context's own off-screen image.
  HDC dc = nullptr;
  HDC ownDc = nullptr;
  HBITMAP image = nullptr;
  HGDIOBJ imageBefore = nullptr;
  COLORREF lineColor = 0;
  int rop = GCI_ROP_COPY;
  // Closed shapes are filled in the fill colour while the fill mode is on.
  COLORREF fillColor = 0xFFFFFF;
  int fillMode = GCI_FILL_OFF;
  // Drawing stays inside this rectangle while it is set.
  bool clipped = false;
  RECT clip{};
  HGCIOBJ selected = nullptr;
  // The clipping region selected last (answered by the next selection).
  HGCIOBJ selectedRegion = nullptr;
  // Hatch number (0 none), the colour of a hatch's clear dots, the origin
  // patterns and hatches are tiled from, and whether a filling bracket is
  // open (GciBeginFill).
  int hatch = 0;
  COLORREF hatchBackground = 0xFFFFFF;
  POINT brushOrigin{};
  bool filling = false;
  // The map mode (GCI_MAP_NONE until one is chosen) and the font record,
  // once one is given.
  int mapMode = GCI_MAP_NONE;
  bool hasFont = false;
  GciFontRecord font{};
  int32_t lastError = GCI_ERROR_NONE;
  // The line style of GciSetLineStyle (0 solid) and the background mode
  // of the gaps of styled lines (GciStyles.cpp).
  int lineStyle = 0;
  int bkMode = 0;
  // The width of GciSetLineWidth; 0 while none is set (the selected pen's).
  int lineWidth = 0;
  // The current point of GciMoveTo and GciLineTo; the pattern of
  // GciSetPattern (GciPattern.cpp); the text and clip settings of
  // GciTextRecords.cpp.
  POINT currentPoint{};
  std::shared_ptr<const struct GciPatternFill> pattern;
  GciTextRecord text{};
  bool clipsText = false;
};

namespace gci {

// Keeps the context among the live ones and answers its handle.
HGCI Adopt(std::unique_ptr<GciContext> context);
bool IsLive(HGCI context);
// The live drawing objects, owned here: a made object is adopted and
// answered as its handle. A handle its maker released is refused once no
// context holds it, so that a stale handle is never read.
HGCIOBJ AdoptObject(std::unique_ptr<GciObject> object);
bool IsLiveObject(HGCIOBJ object);
// A context takes and lets go its hold on the object it selects (null is
// ignored); the last hold on a released object frees it.
void Hold(HGCIOBJ object);
void LetGo(HGCIOBJ object);
// The library's error of the last call that made no context.
void SetLibraryError(int32_t code);
int32_t LibraryError();
// Fills the rectangle (right and bottom outside) in colour on the set dots
// of the 8 x 8 tile rows anchored at the device origin (everywhere for
// null rows), with the context's raster operation (GciDraw.cpp).
BOOL FillTiles(HGCI context, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour,
               const uint8_t* rows);
// Fills a closed shape's rectangle inside a filling bracket with the
// selected pattern brush, the hatch or the fill colour (GciFill.cpp).
BOOL FillShapeArea(HGCI context, LONG left, LONG top, LONG right, LONG bottom);
// Dashed pens and line styles (GciStyles.cpp): the runs a line of the
// context draws with (empty for a solid line) and the pixels per run unit.
// A pen's description is checked and its dashes copied into the object.
bool LineDashes(HGCI context, bool styled, std::vector<int32_t>* runs, int* unit);
BOOL DashedLine(HGCI context, LONG x1, LONG y1, LONG x2, LONG y2, bool styled);
BOOL StyledRectangle(HGCI context, LONG left, LONG top, LONG right, LONG bottom);
bool TakeDashes(const GciPenDescription& description, GciObject* pen);
// The width lines and outlines are drawn with: the context's line width
// when one is set, else the selected pen's, else one pixel.
int LineWidth(HGCI context);
// A fill brush: a pattern of one set dot in the colour (GciStyles.cpp).
BOOL MakeFillBrush(HGCI context, COLORREF colour, HGCIOBJ* object);

// Fills the rectangle with the context's pattern (GciPattern.cpp).
BOOL FillPatternArea(HGCI context, LONG left, LONG top, LONG right, LONG bottom);

}  // namespace gci
