#include "bwgci/GciDraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "GciState.h"
#include "win/CairoDraw.h"
#include "win/Gdi.h"
#include "win/SystemInfo.h"

namespace {

constexpr WORD kOneBit = 1;
constexpr WORD kTrueColourBits = 24;
constexpr WORD kFullColourBits = 32;

BOOL Failed(HGCI context, int32_t code) {
  if (context) context->lastError = code;
  return FALSE;
}

int BinaryRop(int rop) { return rop == GCI_ROP_XOR ? R2_XORPEN : R2_COPYPEN; }

// The bytes of a row of width pixels, padded to 4 bytes as DIB rows are.
uint64_t RowBytes(LONG width, WORD bitCount) { return (uint64_t(width) * bitCount + 31) / 32 * 4; }

// The context's clip rectangle on its device context while one call draws;
// the device context's own clip comes back afterwards.
class ClipScope {
 public:
  explicit ClipScope(HGCI context) : dc_(context->dc) {
    if (!context->clipped) return;
    saved_ = SaveDC(dc_);
    const RECT& r = context->clip;
    IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
  }
  ~ClipScope() {
    if (saved_) RestoreDC(dc_, saved_);
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  HDC dc_;
  int saved_ = 0;
};

// Fills the rectangle (right and bottom outside) in colour with the
// context's raster operation, everywhere or on the tile's set dots.
BOOL FillArea(HGCI context, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour,
              const uint8_t* rows) {
  if (right <= left || bottom <= top) return TRUE;
  HDC dc = context->dc;
  if (!rows && context->rop == GCI_ROP_COPY) {
    const RECT area{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    const BOOL filled = FillRect(dc, &area, brush) != 0;
    DeleteObject(brush);
    return filled;
  }
  static constexpr uint8_t kWhole[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  if (!rows) rows = kWhole;
  // Dot by dot only over what the device context can show.
  RECT visible{};
  if (GetClipBox(dc, &visible) != ERROR) {
    left = std::max(left, visible.left);
    top = std::max(top, visible.top);
    right = std::min(right, visible.right);
    bottom = std::min(bottom, visible.bottom);
  }
  constexpr int kTile = 8;
  for (LONG y = top; y < bottom; ++y) {
    const uint8_t row = rows[((y % kTile) + kTile) % kTile];
    if (!row) continue;
    for (LONG x = left; x < right; ++x) {
      if (!(row & (0x80 >> (((x % kTile) + kTile) % kTile)))) continue;
      if (context->rop == GCI_ROP_XOR) {
        SetPixel(dc, x, y, GetPixel(dc, x, y) ^ colour);
      } else {
        SetPixel(dc, x, y, colour);
      }
    }
  }
  return TRUE;
}

// Coordinates beyond this distance from the origin are far: a shape
// reaching them is cut down to what its device context can show before
// the drawing layer sees it, whose 32-bit sizes the far sides overflow.
constexpr int64_t kFarCoordinate = int64_t{1} << 24;

// Whether any of a shape's coordinates is far.
bool AnyFar(std::initializer_list<int64_t> coordinates) {
  return std::any_of(coordinates.begin(), coordinates.end(),
                     [](int64_t v) { return v < -kFarCoordinate || v > kFarCoordinate; });
}

// The device context's visible area widened by the pen's reach.
RECT ReachableArea(HDC dc, int width) {
  RECT visible{};
  if (GetClipBox(dc, &visible) == ERROR) visible = RECT{0, 0, 0, 0};
  const LONG reach = width + 2;
  return RECT{visible.left - reach, visible.top - reach, visible.right + reach,
              visible.bottom + reach};
}

// A far side pulled to just outside [low, high] by whole steps, so that
// the dots of a dotted outline keep their places.
LONG PullInside(LONG side, LONG low, LONG high, int64_t step) {
  if (side < low) return static_cast<LONG>(side + (int64_t{low} - side) / step * step);
  if (side > high) return static_cast<LONG>(side - (int64_t{side} - high) / step * step);
  return side;
}

// The part of the ellipse in the box (right and bottom outside) that lies
// in the area, as a polygon through the centres of its outer pixels: for
// each row of the area the ellipse crosses, its widest reach inside the
// row (its left end going down, its right end coming back up), held to the
// area, so that a flat ellipse's top and bottom rows are whole runs. Its
// edges along the area's sides lie outside what the device context shows.
// Empty when the ellipse misses the area.
std::vector<POINT> FarEllipseOutline(const RECT& area, int64_t left, int64_t top, int64_t right,
                                     int64_t bottom) {
  const double rx = (right - left) / 2.0 - 0.5, ry = (bottom - top) / 2.0 - 0.5;
  const double cx = (left + right) / 2.0 - 0.5, cy = (top + bottom) / 2.0 - 0.5;
  const auto held = [&](double x) {
    return static_cast<LONG>(std::clamp<double>(std::round(x), area.left, area.right));
  };
  std::vector<POINT> leftSide, rightSide;
  for (int64_t y = std::max<int64_t>(top, area.top); y < std::min<int64_t>(bottom, area.bottom);
       ++y) {
    // The row's point nearest the centre row.
    const double near = std::max(0.0, std::abs(y - cy) - 0.5);
    const double t = ry > 0 ? near / ry : 0.0;
    const double half = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
    const LONG row = static_cast<LONG>(y);
    leftSide.push_back(POINT{held(cx - half), row});
    rightSide.push_back(POINT{held(cx + half), row});
  }
  leftSide.insert(leftSide.end(), rightSide.rbegin(), rightSide.rend());
  return leftSide;
}

// Cuts the segment to the area (Liang-Barsky); false when nothing of it
// lies there.
bool ClipSegment(const RECT& area, LONG& x1, LONG& y1, LONG& x2, LONG& y2) {
  const double dx = double(x2) - x1, dy = double(y2) - y1;
  double enter = 0.0, leave = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(x1) - area.left, double(area.right) - x1, double(y1) - area.top,
                       double(area.bottom) - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  if (enter > leave) return false;
  const double sx = x1, sy = y1;
  x1 = static_cast<LONG>(std::lround(sx + enter * dx));
  y1 = static_cast<LONG>(std::lround(sy + enter * dy));
  x2 = static_cast<LONG>(std::lround(sx + leave * dx));
  y2 = static_cast<LONG>(std::lround(sy + leave * dy));
  return true;
}

}  // namespace

namespace gci {

BOOL FillTiles(HGCI context, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour,
               const uint8_t* rows) {
  return FillArea(context, left, top, right, bottom, colour, rows);
}

}  // namespace gci

BOOL GciAttachDC(HGCI context, HDC dc) {
  if (!gci::IsLive(context)) return FALSE;
  if (!dc) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  context->dc = dc;
  return TRUE;
}

BOOL GciDetachDC(HGCI context) {
  if (!gci::IsLive(context)) return FALSE;
  context->dc = context->ownDc;
  return TRUE;
}

BOOL GciGetDC(HGCI context, HDC* dc) {
  if (dc) *dc = nullptr;
  if (!gci::IsLive(context) || !dc || !context->dc) return FALSE;
  *dc = context->dc;
  return TRUE;
}

HGCI GciCreateBitmap(HGCI, GciBitmapDescription* description) {
  if (!description || description->width < 1 || description->height < 1 ||
      (description->bitCount != kOneBit && description->bitCount != kTrueColourBits &&
       description->bitCount != kFullColourBits)) {
    gci::SetLibraryError(GCI_ERROR_BAD_ARGUMENT);
    return nullptr;
  }
  if (const auto planned = BwGciProbe().TakeFailure("GciCreateBitmap")) {
    gci::SetLibraryError(*planned);
    return nullptr;
  }
  const uint64_t stride = RowBytes(description->width, description->bitCount);
  if (stride * uint64_t(description->height) > kGciMaxBitmapBytes) {
    gci::SetLibraryError(GCI_ERROR_NO_MEMORY);
    return nullptr;
  }
  auto context = std::unique_ptr<GciContext>(new (std::nothrow) GciContext);
  if (!context) {
    gci::SetLibraryError(GCI_ERROR_NO_MEMORY);
    return nullptr;
  }
  // A one-bit image has the colours black (0) and white (1).
  struct {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[2];
  } info{};
  info.bmiColors[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = description->width;
  info.bmiHeader.biHeight = -description->height;  // rows top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = description->bitCount;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  context->ownDc = CreateCompatibleDC(nullptr);
  context->image = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!context->ownDc || !context->image || !bits) {
    gci::SetLibraryError(GCI_ERROR_NO_MEMORY);
    return nullptr;
  }
  context->imageBefore = SelectObject(context->ownDc, context->image);
  context->dc = context->ownDc;
  const RECT whole{0, 0, description->width, description->height};
  HBRUSH background = CreateSolidBrush(description->background);
  FillRect(context->ownDc, &whole, background);
  DeleteObject(background);
  description->bits = bits;
  description->stride = static_cast<LONG>(stride);
  gci::SetLibraryError(GCI_ERROR_NONE);
  return gci::Adopt(std::move(context));
}

BOOL GciFreeBitmap(HGCI bitmap) {
  if (!gci::IsLive(bitmap) || !bitmap->image) return FALSE;
  return GciDestroyContext(bitmap);
}

BOOL GciGetDibBits(HGCI bitmap, WORD bitCount, void* rows, uint64_t bytes) {
  if (!gci::IsLive(bitmap)) return FALSE;
  if (!bitmap->image || !rows || bitCount != kTrueColourBits) {
    return Failed(bitmap, GCI_ERROR_BAD_ARGUMENT);
  }
  BITMAP image{};
  if (!GetObjectW(bitmap->image, sizeof image, &image) || !image.bmBits) {
    return Failed(bitmap, GCI_ERROR_BAD_ARGUMENT);
  }
  const uint64_t stride = RowBytes(image.bmWidth, bitCount);
  if (stride * uint64_t(image.bmHeight) > bytes) return Failed(bitmap, GCI_ERROR_BAD_ARGUMENT);
  const uint64_t ownStride = RowBytes(image.bmWidth, image.bmBitsPixel);
  const int sourceBytes = image.bmBitsPixel / 8;
  const auto* source = static_cast<const uint8_t*>(image.bmBits);
  auto* target = static_cast<uint8_t*>(rows);
  for (LONG y = 0; y < image.bmHeight; ++y) {
    const uint8_t* from = source + ownStride * uint64_t(y);
    uint8_t* to = target + stride * uint64_t(image.bmHeight - 1 - y);
    for (LONG x = 0; x < image.bmWidth; ++x) {
      to[3 * x] = from[sourceBytes * x];
      to[3 * x + 1] = from[sourceBytes * x + 1];
      to[3 * x + 2] = from[sourceBytes * x + 2];
    }
  }
  return TRUE;
}

BOOL GciGetDibHeader(HGCI bitmap, WORD bitCount, void* header) {
  if (!gci::IsLive(bitmap)) return FALSE;
  if (!bitmap->image || !header || bitCount != kTrueColourBits) {
    return Failed(bitmap, GCI_ERROR_BAD_ARGUMENT);
  }
  BITMAP image{};
  if (!GetObjectW(bitmap->image, sizeof image, &image)) {
    return Failed(bitmap, GCI_ERROR_BAD_ARGUMENT);
  }
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = image.bmWidth;
  info.biHeight = image.bmHeight;
  info.biPlanes = 1;
  info.biBitCount = bitCount;
  info.biCompression = BI_RGB;
  info.biSizeImage =
      static_cast<DWORD>(RowBytes(image.bmWidth, bitCount) * uint64_t(image.bmHeight));
  std::memcpy(header, &info, sizeof info);
  return TRUE;
}

COLORREF GciSetLineColor(HGCI context, COLORREF color) {
  if (!gci::IsLive(context)) return CLR_INVALID;
  const COLORREF old = context->lineColor;
  context->lineColor = color;
  return old;
}

COLORREF GciGetLineColor(HGCI context) {
  return gci::IsLive(context) ? context->lineColor : CLR_INVALID;
}

int GciSetRop(HGCI context, int rop) {
  if (!gci::IsLive(context)) return -1;
  if (rop != GCI_ROP_COPY && rop != GCI_ROP_XOR) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return -1;
  }
  const int old = context->rop;
  context->rop = rop;
  return old;
}

int GciGetRop(HGCI context) { return gci::IsLive(context) ? context->rop : -1; }

BOOL GciCreatePen(HGCI context, const GciPenDescription* description, HGCIOBJ* object) {
  if (object) *object = nullptr;
  if (!gci::IsLive(context)) return FALSE;
  if (!description || !object ||
      (description->form != GCI_PEN_SOLID && description->form != GCI_PEN_DOTTED &&
       description->form != GCI_PEN_DASHED)) {
    return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  }
  auto made = std::unique_ptr<GciObject>(new (std::nothrow) GciObject{*description});
  if (!made) return Failed(context, GCI_ERROR_NO_MEMORY);
  if (!gci::TakeDashes(*description, made.get())) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  *object = gci::AdoptObject(std::move(made));
  return TRUE;
}

HGCIOBJ GciSelectObject(HGCI context, HGCIOBJ object) {
  if (!gci::IsLive(context)) return nullptr;
  // A released object, or a handle already freed, is not taken.
  if (object && (!gci::IsLiveObject(object) || object->released)) {
    Failed(context, GCI_ERROR_BAD_ARGUMENT);
    return nullptr;
  }
  // The context holds what it selects, so that its maker may release it
  // while it is selected; the replaced object is let go (and freed when it
  // was released), its handle answered all the same.
  HGCIOBJ& slot = object && object->isRegion ? context->selectedRegion : context->selected;
  HGCIOBJ old = slot;
  gci::Hold(object);
  slot = object;
  if (object && object->isRegion) {
    // The context keeps a copy of the region's rectangle as its clip.
    context->clipped = true;
    context->clip = object->region;
  } else if (object && !object->isPattern) {
    context->lineColor = object->pen.color;
  }
  gci::LetGo(old);
  return old;
}

BOOL GciRectangle(HGCI context, LONG left, LONG top, LONG right, LONG bottom) {
  if (!gci::IsLive(context)) return FALSE;
  if (!context->dc) return Failed(context, GCI_ERROR_NO_TARGET);
  HDC dc = context->dc;
  const int width = gci::LineWidth(context);
  const bool dotted = context->selected && context->selected->pen.form == GCI_PEN_DOTTED;
  // Sides may lie more than 2^31 apart: compared, never subtracted in 32 bits.
  if (right <= left || bottom <= top) return TRUE;
  if (AnyFar({left, top, right, bottom})) {
    const RECT area = ReachableArea(dc, width);
    // Whole periods of the dotted outline (dots and gaps of three widths).
    const int64_t step = 6 * int64_t{width};
    left = PullInside(left, area.left, area.right, step);
    right = PullInside(right, area.left, area.right, step);
    top = PullInside(top, area.top, area.bottom, step);
    bottom = PullInside(bottom, area.top, area.bottom, step);
  }
  ClipScope clip(context);
  // Inside a filling bracket the shape is filled and not outlined.
  if (context->filling) return gci::FillShapeArea(context, left, top, right, bottom);
  if (context->fillMode == GCI_FILL_ON) {
    FillArea(context, left, top, right, bottom, context->fillColor, nullptr);
  }
  if (context->lineStyle != 0) return gci::StyledRectangle(context, left, top, right, bottom);
  if (cairo_t* cr = context->rop == GCI_ROP_COPY ? BwBeginCairoDraw(dc) : nullptr) {
    const COLORREF c = context->lineColor;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (dotted) {
      const double dash = 3.0 * width;
      cairo_set_dash(cr, &dash, 1, 0);
    }
    // Through the centres of the outline's pixels; an even width covers
    // the pixels from half the width before the edge, as styled lines do.
    const double at = width % 2 ? 0.5 : 0.0;
    cairo_rectangle(cr, left + at, top + at, double(right) - left - 1, double(bottom) - top - 1);
    cairo_stroke(cr);
    BwEndCairoDraw(cr);
    return TRUE;
  }
  HPEN pen = CreatePen(dotted ? PS_DOT : PS_SOLID, width, context->lineColor);
  HGDIOBJ penBefore = SelectObject(dc, pen);
  HGDIOBJ brushBefore = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int ropBefore = SetROP2(dc, BinaryRop(context->rop));
  const BOOL drawn = Rectangle(dc, left, top, right, bottom);
  SetROP2(dc, ropBefore);
  SelectObject(dc, brushBefore);
  SelectObject(dc, penBefore);
  DeleteObject(pen);
  return drawn;
}

BOOL GciLine(HGCI context, LONG x1, LONG y1, LONG x2, LONG y2) {
  if (!gci::IsLive(context)) return FALSE;
  if (!context->dc) return Failed(context, GCI_ERROR_NO_TARGET);
  HDC dc = context->dc;
  const int width = gci::LineWidth(context);
  const bool dotted = context->selected && context->selected->pen.form == GCI_PEN_DOTTED;
  if (context->selected && context->selected->pen.form == GCI_PEN_DASHED) {
    return gci::DashedLine(context, x1, y1, x2, y2, false);
  }
  if (AnyFar({x1, y1, x2, y2}) && !ClipSegment(ReachableArea(dc, width), x1, y1, x2, y2)) {
    return TRUE;
  }
  ClipScope clip(context);
  HPEN pen = CreatePen(dotted ? PS_DOT : PS_SOLID, width, context->lineColor);
  HGDIOBJ penBefore = SelectObject(dc, pen);
  const int ropBefore = SetROP2(dc, BinaryRop(context->rop));
  MoveToEx(dc, x1, y1, nullptr);
  const BOOL drawn = LineTo(dc, x2, y2);
  SetROP2(dc, ropBefore);
  SelectObject(dc, penBefore);
  DeleteObject(pen);
  return drawn;
}

BOOL GciFillRectangle(HGCI context, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour,
                      const uint8_t* rows) {
  if (!gci::IsLive(context)) return FALSE;
  if (!context->dc) return Failed(context, GCI_ERROR_NO_TARGET);
  ClipScope clip(context);
  return FillArea(context, left, top, right, bottom, colour, rows);
}

COLORREF GciSetFillColor(HGCI context, COLORREF color) {
  if (!gci::IsLive(context)) return CLR_INVALID;
  const COLORREF old = context->fillColor;
  context->fillColor = color;
  return old;
}

int GciSetFillMode(HGCI context, int mode) {
  if (!gci::IsLive(context)) return -1;
  if (mode != GCI_FILL_OFF && mode != GCI_FILL_ON) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return -1;
  }
  const int old = context->fillMode;
  context->fillMode = mode;
  return old;
}

namespace {

// Draws a closed outline through the points as GciRectangle draws its
// own: inside a filling bracket the inside is filled (by winding) with
// what fills shapes and nothing is outlined; else the inside is filled in
// the fill colour first while the fill mode is on, then outlined in the
// line colour with the raster operation. The context's clip is in force.
BOOL DrawClosedShape(HGCI context, const std::vector<POINT>& points) {
  HDC dc = context->dc;
  const int count = static_cast<int>(points.size());
  if (context->filling) {
    LONG left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (const POINT& p : points) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
    HRGN inside = CreatePolygonRgn(points.data(), count, WINDING);
    const int saved = SaveDC(dc);
    ExtSelectClipRgn(dc, inside, RGN_AND);
    const BOOL filled = gci::FillShapeArea(context, left, top, right + 1, bottom + 1);
    RestoreDC(dc, saved);
    DeleteObject(inside);
    return filled;
  }
  HPEN pen = CreatePen(PS_SOLID, gci::LineWidth(context), context->lineColor);
  HBRUSH fill = context->fillMode == GCI_FILL_ON ? CreateSolidBrush(context->fillColor) : nullptr;
  HGDIOBJ penBefore = SelectObject(dc, pen);
  HGDIOBJ brushBefore = SelectObject(dc, fill ? fill : GetStockObject(NULL_BRUSH));
  const int ropBefore = SetROP2(dc, BinaryRop(context->rop));
  const int fillBefore = SetPolyFillMode(dc, WINDING);
  const BOOL drawn = Polygon(dc, points.data(), count);
  SetPolyFillMode(dc, fillBefore);
  SetROP2(dc, ropBefore);
  SelectObject(dc, brushBefore);
  SelectObject(dc, penBefore);
  if (fill) DeleteObject(fill);
  DeleteObject(pen);
  return drawn;
}

// The ellipse in a slanted parallelogram as a closed outline: the centre
// plus the two half sides turned through a full circle, rounded to pixels,
// with as many points as the outline is long (at least 16).
std::vector<POINT> SlantedEllipseOutline(const POINT* corners) {
  const double cx = (double(corners[1].x) + corners[2].x) / 2;
  const double cy = (double(corners[1].y) + corners[2].y) / 2;
  const double ux = (double(corners[2].x) - corners[0].x) / 2;
  const double uy = (double(corners[2].y) - corners[0].y) / 2;
  const double vx = (double(corners[1].x) - corners[0].x) / 2;
  const double vy = (double(corners[1].y) - corners[0].y) / 2;
  constexpr double kTwoPi = 6.28318530717958647692;
  const double around = kTwoPi * std::max(std::hypot(ux, uy), std::hypot(vx, vy));
  const int steps = static_cast<int>(std::clamp(around, 16.0, 4096.0));
  std::vector<POINT> points;
  for (int i = 0; i < steps; ++i) {
    const double t = kTwoPi * i / steps;
    const POINT p{static_cast<LONG>(std::lround(cx + ux * std::cos(t) + vx * std::sin(t))),
                  static_cast<LONG>(std::lround(cy + uy * std::cos(t) + vy * std::sin(t)))};
    if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
  }
  return points;
}

}  // namespace

BOOL GciEllipseInParallelogram(HGCI context, const POINT* corners) {
  if (!gci::IsLive(context)) return FALSE;
  if (!corners) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  if (!context->dc) return Failed(context, GCI_ERROR_NO_TARGET);
  if (corners[1].x != corners[0].x || corners[2].y != corners[0].y) {
    // Far corners would overflow the outline's points: they are refused.
    if (AnyFar(
            {corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y})) {
      return Failed(context, GCI_ERROR_BAD_ARGUMENT);
    }
    ClipScope clip(context);
    return DrawClosedShape(context, SlantedEllipseOutline(corners));
  }
  const LONG left = std::min(corners[0].x, corners[2].x);
  const LONG right = std::max(corners[0].x, corners[2].x);
  const LONG top = std::min(corners[0].y, corners[1].y);
  const LONG bottom = std::max(corners[0].y, corners[1].y);
  // Sides may lie more than 2^31 apart: compared, never subtracted in 32 bits.
  if (right <= left || bottom <= top) return TRUE;
  HDC dc = context->dc;
  ClipScope clip(context);
  const int width = gci::LineWidth(context);
  if (context->filling) {
    HRGN inside = CreateEllipticRgn(left, top, right, bottom);
    const int saved = SaveDC(dc);
    ExtSelectClipRgn(dc, inside, RGN_AND);
    const BOOL filled = gci::FillShapeArea(context, left, top, right, bottom);
    RestoreDC(dc, saved);
    DeleteObject(inside);
    return filled;
  }
  HPEN pen = CreatePen(PS_SOLID, width, context->lineColor);
  HBRUSH fill = context->fillMode == GCI_FILL_ON ? CreateSolidBrush(context->fillColor) : nullptr;
  HGDIOBJ penBefore = SelectObject(dc, pen);
  HGDIOBJ brushBefore = SelectObject(dc, fill ? fill : GetStockObject(NULL_BRUSH));
  const int ropBefore = SetROP2(dc, BinaryRop(context->rop));
  BOOL drawn = TRUE;
  if (AnyFar({left, top, right, bottom})) {
    const std::vector<POINT> outline =
        FarEllipseOutline(ReachableArea(dc, width), left, top, right, bottom);
    if (!outline.empty()) drawn = Polygon(dc, outline.data(), static_cast<int>(outline.size()));
  } else {
    drawn = Ellipse(dc, left, top, right, bottom);
  }
  SetROP2(dc, ropBefore);
  SelectObject(dc, brushBefore);
  SelectObject(dc, penBefore);
  if (fill) DeleteObject(fill);
  DeleteObject(pen);
  return drawn;
}

BOOL GciPolygon(HGCI context, int count, const POINT* points, BOOL closed) {
  if (!gci::IsLive(context)) return FALSE;
  if (!points || count < 2) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  // Far points would overflow the drawing layer's sizes: they are refused.
  for (int i = 0; i < count; ++i) {
    if (AnyFar({points[i].x, points[i].y})) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  }
  if (!context->dc) return Failed(context, GCI_ERROR_NO_TARGET);
  const std::vector<POINT> outline(points, points + count);
  if (closed) {
    ClipScope clip(context);
    return DrawClosedShape(context, outline);
  }
  BOOL drawn = TRUE;
  for (int i = 1; i < count; ++i) {
    drawn &= GciLine(context, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
  return drawn;
}

BOOL GciMoveTo(HGCI context, LONG x, LONG y) {
  if (!gci::IsLive(context)) return FALSE;
  context->currentPoint = POINT{x, y};
  return TRUE;
}

BOOL GciLineTo(HGCI context, LONG x, LONG y) {
  if (!gci::IsLive(context)) return FALSE;
  const POINT from = context->currentPoint;
  context->currentPoint = POINT{x, y};
  return GciLine(context, from.x, from.y, x, y);
}

BOOL GciDrawImage(HGCI context, LONG left, LONG top, LONG width, LONG height,
                  const COLORREF* pixels) {
  if (!gci::IsLive(context)) return FALSE;
  if (!pixels || width < 1 || height < 1) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  if (uint64_t(width) * uint64_t(height) * 4 > kGciMaxBitmapBytes) {
    return Failed(context, GCI_ERROR_NO_MEMORY);
  }
  if (!context->dc) return Failed(context, GCI_ERROR_NO_TARGET);
  // A 32-bit device-independent image holds blue, green and red in that
  // order, where a colour value holds red first.
  std::vector<uint32_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < rows.size(); ++i) {
    const COLORREF c = pixels[i];
    rows[i] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ClipScope clip(context);
  StretchDIBits(context->dc, left, top, width, height, 0, 0, width, height, rows.data(), &info,
                DIB_RGB_COLORS, SRCCOPY);
  return TRUE;
}

BOOL GciPoint(HGCI context, LONG x, LONG y) {
  if (!gci::IsLive(context)) return FALSE;
  if (!context->dc) return Failed(context, GCI_ERROR_NO_TARGET);
  ClipScope clip(context);
  RECT visible{};
  if (GetClipBox(context->dc, &visible) != ERROR && !PtInRect(&visible, POINT{x, y})) return TRUE;
  const COLORREF colour = context->rop == GCI_ROP_XOR
                              ? GetPixel(context->dc, x, y) ^ context->lineColor
                              : context->lineColor;
  SetPixel(context->dc, x, y, colour);
  return TRUE;
}

BOOL GciSetClipBox(HGCI context, const RECT* clip, int reserved) {
  if (!gci::IsLive(context)) return FALSE;
  if (reserved != 0) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  context->clipped = clip != nullptr;
  context->clip = clip ? *clip : RECT{};
  // No region is selected any more.
  gci::LetGo(context->selectedRegion);
  context->selectedRegion = nullptr;
  return TRUE;
}

BOOL GciGetClipBox(HGCI context, RECT* clip) {
  if (clip) *clip = RECT{};
  if (!gci::IsLive(context) || !clip || !context->clipped) return FALSE;
  *clip = context->clip;
  return TRUE;
}

BOOL GciIntersectClip(HGCI context, const RECT* rect) {
  if (!gci::IsLive(context)) return FALSE;
  if (!rect) return Failed(context, GCI_ERROR_BAD_ARGUMENT);
  if (!context->clipped) {
    context->clipped = true;
    context->clip = *rect;
    return TRUE;
  }
  RECT& box = context->clip;
  box = RECT{std::max(box.left, rect->left), std::max(box.top, rect->top),
             std::min(box.right, rect->right), std::min(box.bottom, rect->bottom)};
  // Sides that do not meet leave an empty box.
  if (box.right < box.left) box.right = box.left;
  if (box.bottom < box.top) box.bottom = box.top;
  return TRUE;
}

COLORREF GciGetPixel(HGCI bitmap, LONG x, LONG y) {
  if (!gci::IsLive(bitmap) || !bitmap->image) return CLR_INVALID;
  BITMAP image{};
  if (!GetObjectW(bitmap->image, sizeof image, &image) || x < 0 || y < 0 || x >= image.bmWidth ||
      y >= image.bmHeight) {
    return CLR_INVALID;
  }
  return GetPixel(bitmap->ownDc, x, y);
}

BOOL GciQueryContext(HGCI context, int32_t* code) {
  if (!code) return FALSE;
  if (!context) {
    *code = gci::LibraryError();
    return TRUE;
  }
  if (!gci::IsLive(context)) return FALSE;
  *code = context->lastError;
  return TRUE;
}
