#include "FdmCanvas.h"

#include <cmath>
#include <memory>

namespace fdm {

namespace {

constexpr DWORD kRopPatternAndDest = 0x00A000C9;  // DPa
constexpr DWORD kRopPatternOrDest = 0x00FA0089;   // DPo
constexpr COLORREF kBlackColour = 0x000000;
constexpr COLORREF kWhiteColour = 0xFFFFFF;
constexpr int kMonoRowAlign = 16;  // rows of a monochrome bitmap are whole words

struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(object); }
};
using OwnedObject = std::unique_ptr<void, GdiObjectDeleter>;

// Selects objects into the DC for one drawing and puts the DC back as it was
// (so the objects can be deleted after).
class DcScope {
 public:
  explicit DcScope(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~DcScope() { RestoreDC(dc_, saved_); }
  DcScope(const DcScope&) = delete;
  DcScope& operator=(const DcScope&) = delete;

 private:
  HDC dc_;
  int saved_;
};

OwnedObject MakePen(const Pen& pen) {
  LOGBRUSH brush{BS_SOLID, pen.colour, 0};
  std::vector<DWORD> runs(pen.runs.begin(), pen.runs.end());
  DWORD style = pen.width > 1 ? PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER : PS_COSMETIC;
  style |= runs.empty() ? PS_SOLID : PS_USERSTYLE;
  return OwnedObject(ExtCreatePen(style, static_cast<DWORD>(pen.width), &brush,
                                  static_cast<DWORD>(runs.size()),
                                  runs.empty() ? nullptr : runs.data()));
}

constexpr int kWindowMargin = 2;  // pixels kept around the clip when cutting polygons

// The part of the polygon on one side of the line x = bound (vertical) or
// y = bound: at or beyond it when keepBeyond, else at or before it.
std::vector<POINT> CutAt(const std::vector<POINT>& polygon, bool vertical, LONG bound,
                         bool keepBeyond) {
  auto along = [&](POINT p) { return vertical ? p.x : p.y; };
  auto across = [&](POINT p) { return vertical ? p.y : p.x; };
  auto kept = [&](POINT p) { return keepBeyond ? along(p) >= bound : along(p) <= bound; };
  std::vector<POINT> result;
  for (size_t i = 0; i < polygon.size(); ++i) {
    POINT a = polygon[(i + polygon.size() - 1) % polygon.size()], b = polygon[i];
    if (kept(a) != kept(b)) {
      double t = (double(bound) - along(a)) / (double(along(b)) - along(a));
      auto other = static_cast<LONG>(std::lround(across(a) + t * (double(across(b)) - across(a))));
      result.push_back(vertical ? POINT{bound, other} : POINT{other, bound});
    }
    if (kept(b)) result.push_back(b);
  }
  return result;
}

// The polygon cut to a window (Sutherland and Hodgman): the places of the
// window inside it stay inside, alternately or by winding, and far-off
// vertices of a shape at a high zoom become the window's edges.
std::vector<POINT> CutToWindow(std::vector<POINT> polygon, const RECT& window) {
  polygon = CutAt(polygon, true, window.left, true);
  polygon = CutAt(polygon, true, window.right, false);
  polygon = CutAt(polygon, false, window.top, true);
  return CutAt(polygon, false, window.bottom, false);
}

// The area as a region of device coordinates, inside the window.
OwnedObject MakeRegion(HDC dc, const Area& area, const RECT& window) {
  OwnedObject result(CreateRectRgn(0, 0, 0, 0));
  for (std::vector<POINT> polygon : area.polygons) {
    polygon = CutToWindow(polygon, window);
    if (polygon.size() < 3) continue;
    LPtoDP(dc, polygon.data(), static_cast<int>(polygon.size()));
    OwnedObject part(CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()),
                                      area.unite ? WINDING : ALTERNATE));
    CombineRgn(static_cast<HRGN>(result.get()), static_cast<HRGN>(result.get()),
               static_cast<HRGN>(part.get()), area.unite ? RGN_OR : RGN_XOR);
  }
  return result;
}

// A monochrome bitmap of the tile with each dot size x size pixels; set dots
// black (the text colour of a pattern brush), clear dots white.
OwnedObject MakeTileBitmap(const PatternTile& tile, int size) {
  int width = tile.width * size;
  int height = tile.height * size;
  int stride = (width + kMonoRowAlign - 1) / kMonoRowAlign * (kMonoRowAlign / 8);
  int tileStride = (tile.width + 7) / 8;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int tx = x / size, ty = y / size;
      bool set = tile.rows[static_cast<size_t>(ty) * tileStride + tx / 8] & (0x80 >> (tx % 8));
      if (!set)
        bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return OwnedObject(CreateBitmap(width, height, 1, 1, bits.data()));
}

}  // namespace

Canvas::Canvas(HDC dc, const std::optional<RECT>& clip, int rop) : dc_(dc), saved_(SaveDC(dc)) {
  if (clip) {
    visible_ = clip->right > clip->left && clip->bottom > clip->top;
    if (visible_)
      visible_ =
          IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom) != NULLREGION;
  }
  SetROP2(dc, rop);
  SetBkMode(dc, TRANSPARENT);
}

Canvas::~Canvas() { RestoreDC(dc_, saved_); }

void Canvas::Stroke(const std::vector<POINT>& points, bool closed, const Pen& pen) {
  if (points.size() < 2) return;
  OwnedObject gdiPen = MakePen(pen);
  if (!gdiPen) return;
  DcScope scope(dc_);
  SelectObject(dc_, gdiPen.get());
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  if (closed) {
    Polygon(dc_, points.data(), static_cast<int>(points.size()));
  } else {
    Polyline(dc_, points.data(), static_cast<int>(points.size()));
  }
}

void Canvas::FillPolygon(const std::vector<POINT>& points, COLORREF colour) {
  if (points.size() < 3) return;
  OwnedObject brush(CreateSolidBrush(colour));
  DcScope scope(dc_);
  SelectObject(dc_, GetStockObject(NULL_PEN));
  SelectObject(dc_, brush.get());
  Polygon(dc_, points.data(), static_cast<int>(points.size()));
}

void Canvas::FillDisk(POINT centre, int diameter, COLORREF colour) {
  OwnedObject brush(CreateSolidBrush(colour));
  DcScope scope(dc_);
  SelectObject(dc_, GetStockObject(NULL_PEN));
  SelectObject(dc_, brush.get());
  int left = centre.x - diameter / 2, top = centre.y - diameter / 2;
  ::Ellipse(dc_, left, top, left + diameter, top + diameter);
}

void Canvas::WithAreaClip(const Area& area, const std::function<void(const RECT&)>& paint) {
  RECT window{};
  if (GetClipBox(dc_, &window) == NULLREGION) return;
  InflateRect(&window, kWindowMargin, kWindowMargin);
  OwnedObject region = MakeRegion(dc_, area, window);
  DcScope scope(dc_);
  int kind = ExtSelectClipRgn(dc_, static_cast<HRGN>(region.get()), RGN_AND);
  if (kind == ERROR || kind == NULLREGION) return;
  RECT box{};
  if (GetClipBox(dc_, &box) == NULLREGION || IsRectEmpty(&box)) return;
  paint(box);
}

void Canvas::PaintArea(const Area& area, COLORREF colour) {
  OwnedObject brush(CreateSolidBrush(colour));
  WithAreaClip(area, [&](const RECT& box) {
    SelectObject(dc_, brush.get());
    PatBlt(dc_, box.left, box.top, box.right - box.left, box.bottom - box.top, PATCOPY);
  });
}

void Canvas::PaintPattern(const Area& area, const PatternTile& tile, int dotSize, POINT origin,
                          COLORREF set, std::optional<COLORREF> clear) {
  OwnedObject bitmap = MakeTileBitmap(tile, dotSize);
  OwnedObject brush(CreatePatternBrush(static_cast<HBITMAP>(bitmap.get())));
  if (!brush) return;
  LPtoDP(dc_, &origin, 1);
  WithAreaClip(area, [&](const RECT& box) {
    SelectObject(dc_, brush.get());
    SetBrushOrgEx(dc_, origin.x, origin.y, nullptr);
    auto blit = [&](COLORREF text, COLORREF back, DWORD rop) {
      SetTextColor(dc_, text);
      SetBkColor(dc_, back);
      PatBlt(dc_, box.left, box.top, box.right - box.left, box.bottom - box.top, rop);
    };
    if (clear) {
      blit(set, *clear, PATCOPY);
      return;
    }
    // Set dots are cleared to black, then take the colour; clear dots meet
    // white and black, which leave them as they were.
    blit(kBlackColour, kWhiteColour, kRopPatternAndDest);
    blit(set, kBlackColour, kRopPatternOrDest);
  });
}

void Canvas::PaintPixels(const Area& area, const std::function<COLORREF(int, int)>& colourAt) {
  WithAreaClip(area, [&](const RECT& box) {
    int width = box.right - box.left, height = box.bottom - box.top;
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> bits(static_cast<size_t>(width) * height * 4);
    uint8_t* at = bits.data();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x, at += 4) {
        COLORREF c = colourAt(box.left + x, box.top + y);
        at[0] = GetBValue(c);
        at[1] = GetGValue(c);
        at[2] = GetRValue(c);
      }
    }
    StretchDIBits(dc_, box.left, box.top, width, height, 0, 0, width, height, bits.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
  });
}

}  // namespace fdm
