/*
 * Holds a context's fill settings and turns them into pixels for one rectangle. The setters only
 * store values in the context, so a change shows from the next fill on. FillShapeArea takes the
 * first source that applies: the pattern of GciSetPattern, the selected pattern brush, the hatch,
 * then the plain fill colour. Hatches are made on demand as eight row bytes, highest bit leftmost,
 * which are turned to the brush origin and passed to FillTiles. GciCreateRegion makes the brushes
 * used here, and clip regions too, and hands them to AdoptObject.
 */
#include "bwgci/GciFill.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "GciState.h"
#include "win/Gdi.h"

namespace {

// A tile row has to fit one byte, which the 0x80 >> x masks and the turning in FillShapeArea
// depend on.
constexpr int kHatchTile = 8;
// Keeps a pattern to 256 * 256 = 65536 dots, so its dot indexes fit easily in a LONG.
constexpr LONG kMaxPatternDots = 256;
constexpr LONG kPixelsPerInch = 96;

// Records the error and answers FALSE, so a caller can fail in a single return statement.
BOOL FillFailed(HGCI context, int32_t code) {
  if (context) context->lastError = code;
  return FALSE;
}

// A remainder that is never negative, for a positive period: -3 with period 8 gives -3, then 5,
// then 5. The plain % would give -3 and index before the start of a tile.
int WrapDot(LONG value, LONG period) {
  return static_cast<int>(((value % period) + period) % period);
}

// Line spacing and thickness of the eleven densities of a stock family.
struct Density {
  int spacing;
  int thickness;
};
// Each spacing divides 8, so lines meet across the edges of neighbouring tiles. Each thickness is
// below its spacing, so a set of parallel lines leaves some dots clear.
constexpr Density kDensities[] = {{8, 1}, {8, 2}, {8, 3}, {4, 1}, {8, 4}, {4, 2},
                                  {2, 1}, {8, 5}, {8, 6}, {4, 3}, {8, 7}};
// The eleven densities times eight families cover styles 3 to 90. kGciStockHatchStyles may not
// pass 90, or the density index would run off the table.
constexpr int kFamilies = 8;

// Whether dot (x, y) of the family's tile at the density is set: 0
// horizontal lines, 1 vertical, 2 rising diagonals, 3 falling diagonals,
// 4 a grid, 5 a diagonal grid, 6 dots, 7 bricks. Falling diagonals are
// shifted a dot so that at spacing 2 they are not the rising ones.
bool StockDot(int family, const Density& d, int x, int y) {
  // With spacing 8 and thickness 3, v = 9 wraps to 1 and is set, while v = -1 wraps to 7 and is
  // clear. The wrapping matters because x - y can be negative.
  const auto on = [&](int v) { return WrapDot(v, d.spacing) < d.thickness; };
  switch (family) {
    case 0:
      return on(y);
    case 1:
      return on(x);
    case 2:
      return on(x + y);
    case 3:
      return on(x - y + 1);
    case 4:
      return on(x) || on(y);
    case 5:
      return on(x + y) || on(x - y);
    case 6:
      return on(x) && on(y);
    default: {
      // A course of bricks every spacing rows, joints shifted half a tile
      // on every other course.
      const int course = y / d.spacing;
      // At spacing 4, rows 0 to 3 have their joint in column 0 and rows 4 to 7 in column 4.
      const int joint = course % 2 == 0 ? 0 : kHatchTile / 2;
      return on(y) || WrapDot(x - joint, kHatchTile) == 0;
    }
  }
}

}  // namespace

// Style 1 is all set and style 2 all clear. From 3 on, the family changes fastest and the density
// moves on every eight styles. Style 13 gives k = 10, so family 2 at density {8, 2}: rising
// diagonals two dots thick, whose first rows are 0xC0 and 0x81.
BOOL GciStockHatchRows(int style, uint8_t rows[8]) {
  if (style < 1 || style > kGciStockHatchStyles || !rows) return FALSE;
  if (style <= 2) {
    std::fill(rows, rows + kHatchTile, style == 1 ? 0xFF : 0x00);
    return TRUE;
  }
  const int k = style - 3;
  const int family = k % kFamilies;
  const Density& d = kDensities[k / kFamilies];
  for (int y = 0; y < kHatchTile; ++y) {
    uint8_t row = 0;
    for (int x = 0; x < kHatchTile; ++x) {
      if (StockDot(family, d, x, y)) row |= static_cast<uint8_t>(0x80 >> x);
    }
    rows[y] = row;
  }
  return TRUE;
}

// The shade is a threshold on the dither ranks, so each step up sets one more dot in every 4 x 4
// block and keeps the earlier ones. A threshold of 4 sets ranks 0 to 3, giving rows 0xAA, 0, 0xAA,
// 0, repeated once to fill the tile.
BOOL GciShadeHatchRows(int shade, uint8_t rows[8]) {
  if (shade < GCI_HATCH_FIRST_SHADE || shade > GCI_HATCH_LAST_SHADE || !rows) return FALSE;
  // The order in which a 4 x 4 block's dots turn on as the shade darkens.
  static constexpr int kDither[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < kHatchTile; ++y) {
    uint8_t row = 0;
    for (int x = 0; x < kHatchTile; ++x) {
      if (kDither[y % 4][x % 4] < shade) row |= static_cast<uint8_t>(0x80 >> x);
    }
    rows[y] = row;
  }
  return TRUE;
}

// Answers the hatch that was set before, or -1 on failure. FillShapeArea does not test the results
// of the row functions, so the range let in here has to stay one they accept.
int GciSetHatch(HGCI context, int hatch) {
  if (!gci::IsLive(context)) return -1;
  if (hatch < GCI_HATCH_NONE || hatch > GCI_HATCH_LAST_STYLE) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return -1;
  }
  const int old = context->hatch;
  context->hatch = hatch;
  return old;
}

int GciGetHatch(HGCI context) { return gci::IsLive(context) ? context->hatch : -1; }

// The colour is stored unchecked. Besides the clear dots of a hatch, it paints the gaps of styled
// lines in the opaque background mode.
COLORREF GciSetHatchBkColor(HGCI context, COLORREF color) {
  if (!gci::IsLive(context)) return CLR_INVALID;
  const COLORREF old = context->hatchBackground;
  context->hatchBackground = color;
  return old;
}

COLORREF GciGetFillColor(HGCI context) {
  return gci::IsLive(context) ? context->fillColor : CLR_INVALID;
}

int GciGetFillMode(HGCI context) { return gci::IsLive(context) ? context->fillMode : -1; }

BOOL GciSetBrushOrigin(HGCI context, LONG x, LONG y, int reserved) {
  if (!gci::IsLive(context)) return FALSE;
  if (reserved != 0) return FillFailed(context, GCI_ERROR_BAD_ARGUMENT);
  // Negative origins are fine, as FillShapeArea folds them into the tile with WrapDot.
  context->brushOrigin = POINT{x, y};
  return TRUE;
}

BOOL GciGetBrushOrigin(HGCI context, POINT* origin) {
  if (!gci::IsLive(context)) return FALSE;
  if (!origin) return FillFailed(context, GCI_ERROR_BAD_ARGUMENT);
  *origin = context->brushOrigin;
  return TRUE;
}

// Only raises a flag, so brackets do not nest: a second begin before the end fails. FillShapeArea
// does not look at the flag itself.
BOOL GciBeginFill(HGCI context) {
  if (!gci::IsLive(context)) return FALSE;
  if (context->filling) return FillFailed(context, GCI_ERROR_BAD_ARGUMENT);
  context->filling = true;
  return TRUE;
}

BOOL GciEndFill(HGCI context) {
  if (!gci::IsLive(context)) return FALSE;
  if (!context->filling) return FillFailed(context, GCI_ERROR_BAD_ARGUMENT);
  context->filling = false;
  return TRUE;
}

// Makes one of three kinds of object: a one-colour brush, a clip rectangle or a two-colour bit
// pattern. A kind that matches none of them ends in the bad-argument return of the pattern check.
BOOL GciCreateRegion(HGCI context, const GciRegionDescription* description, HGCIOBJ* object) {
  // Cleared before anything is checked, so a failed call leaves the caller a null handle, even for
  // a dead context.
  if (object) *object = nullptr;
  if (!gci::IsLive(context)) return FALSE;
  if (description && object && description->kind == GCI_REGION_BRUSH) {
    return gci::MakeFillBrush(context, description->setColour, object);
  }
  if (description && object && description->kind == GCI_REGION_CLIP) {
    // Added in 64 bits so the range test sees the true edge: left 2147483000 plus width 1000 is
    // 2147484000, above INT32_MAX, and is refused. A zero width or height is allowed and gives an
    // empty rectangle.
    const int64_t right = int64_t{description->left} + description->width;
    const int64_t bottom = int64_t{description->top} + description->height;
    if (description->width < 0 || description->height < 0 || right > INT32_MAX ||
        bottom > INT32_MAX) {
      return FillFailed(context, GCI_ERROR_BAD_ARGUMENT);
    }
    auto region = std::unique_ptr<GciObject>(new (std::nothrow) GciObject);
    if (!region) return FillFailed(context, GCI_ERROR_NO_MEMORY);
    region->isRegion = true;
    region->region = RECT{description->left, description->top, static_cast<LONG>(right),
                          static_cast<LONG>(bottom)};
    *object = gci::AdoptObject(std::move(region));
    return TRUE;
  }
  // The null tests come first because the later ones read through the pointer. A row must hold all
  // its dots: width 10 needs two bytes, since one gives only 8.
  if (!description || !object || description->kind != GCI_REGION_PATTERN ||
      description->width < 1 || description->height < 1 || description->width > kMaxPatternDots ||
      description->height > kMaxPatternDots || description->rowBytes * 8 < description->width ||
      !description->bits) {
    return FillFailed(context, GCI_ERROR_BAD_ARGUMENT);
  }
  auto made = std::unique_ptr<GciObject>(new (std::nothrow) GciObject);
  if (!made) return FillFailed(context, GCI_ERROR_NO_MEMORY);
  made->isPattern = true;
  made->patternWidth = description->width;
  made->patternHeight = description->height;
  made->setColour = description->setColour;
  made->clearColour = description->clearColour;
  // The dots are unpacked into the object's own array, so the caller's bits are not needed after
  // the call.
  const auto* bytes = static_cast<const uint8_t*>(description->bits);
  made->patternDots.resize(static_cast<size_t>(description->width * description->height));
  for (LONG y = 0; y < description->height; ++y) {
    const uint8_t* row = bytes + y * description->rowBytes;
    for (LONG x = 0; x < description->width; ++x) {
      // The highest bit is the leftmost dot: x = 10 reads byte 1 with mask 0x20.
      made->patternDots[static_cast<size_t>(y * description->width + x)] =
          (row[x / 8] & (0x80 >> (x % 8))) ? 1 : 0;
    }
  }
  *object = gci::AdoptObject(std::move(made));
  return TRUE;
}

// The answer is the same for every live context, since no setting of the context enters into it.
BOOL GciGetViewport(HGCI context, GciViewport* viewport) {
  if (!gci::IsLive(context)) return FALSE;
  if (!viewport) return FillFailed(context, GCI_ERROR_BAD_ARGUMENT);
  *viewport = GciViewport{GCI_UNIT_PIXEL, kPixelsPerInch, kPixelsPerInch, 1, 1};
  return TRUE;
}

namespace gci {

// The right and bottom edges lie outside the area, and an empty rectangle counts as success.
BOOL FillShapeArea(HGCI context, LONG left, LONG top, LONG right, LONG bottom) {
  if (right <= left || bottom <= top) return TRUE;
  // A set pattern hides both the selected brush and the hatch until GciSetPattern is called with
  // null.
  if (context->pattern) return FillPatternArea(context, left, top, right, bottom);
  const POINT origin = context->brushOrigin;
  // The selected object may also be a pen, in which case filling goes on to the hatch.
  const GciObject* pattern =
      context->selected && context->selected->isPattern ? context->selected : nullptr;
  if (pattern) {
    HDC dc = context->dc;
    RECT visible{};
    // Trimming to the visible box spares the pixel loop unseen work. The pattern does not shift,
    // because its dots are found from absolute coordinates. If no box is answered, the whole
    // rectangle is walked.
    if (GetClipBox(dc, &visible) != ERROR) {
      left = std::max(left, visible.left);
      top = std::max(top, visible.top);
      right = std::min(right, visible.right);
      bottom = std::min(bottom, visible.bottom);
    }
    for (LONG y = top; y < bottom; ++y) {
      const int py = WrapDot(y - origin.y, pattern->patternHeight);
      for (LONG x = left; x < right; ++x) {
        // With origin 3 and a pattern 8 wide, x = 1 gives -2, which wraps to dot 6.
        const int px = WrapDot(x - origin.x, pattern->patternWidth);
        const bool set = pattern->patternDots[static_cast<size_t>(py * pattern->patternWidth + px)];
        const COLORREF colour = set ? pattern->setColour : pattern->clearColour;
        SetPixel(dc, x, y, context->rop == GCI_ROP_XOR ? GetPixel(dc, x, y) ^ colour : colour);
      }
    }
    return TRUE;
  }
  if (context->hatch == GCI_HATCH_NONE) {
    return FillTiles(context, left, top, right, bottom, context->fillColor, nullptr);
  }
  uint8_t style[kHatchTile];
  if (context->hatch <= GCI_HATCH_LAST_SHADE) {
    GciShadeHatchRows(context->hatch, style);
  } else {
    // The first stock style maps to 1, where GciStockHatchRows starts counting.
    GciStockHatchRows(context->hatch - (GCI_HATCH_FIRST_STYLE - 1), style);
  }
  // The tile moved from the brush origin to the device origin, and its
  // clear dots as a tile of their own.
  uint8_t set[kHatchTile];
  uint8_t clear[kHatchTile];
  const int dx = WrapDot(origin.x, kHatchTile);
  for (int y = 0; y < kHatchTile; ++y) {
    const uint8_t row = style[WrapDot(y - origin.y, kHatchTile)];
    // Turns the row right by dx, and dots pushed off the right edge come back on the left. With dx
    // = 3, 0x80 becomes 0x10 (column 0 to 3) and 0x01 becomes 0x20 (column 7 to 2).
    const auto turned =
        static_cast<uint8_t>(dx == 0 ? row : (row >> dx) | (row << (kHatchTile - dx)));
    set[y] = turned;
    clear[y] = static_cast<uint8_t>(~turned);
  }
  // The two tiles are exact complements, so each pixel is painted by just one pass. Under the XOR
  // operation an overlap would mix both colours into a pixel.
  FillTiles(context, left, top, right, bottom, context->fillColor, set);
  return FillTiles(context, left, top, right, bottom, context->hatchBackground, clear);
}

}  // namespace gci
