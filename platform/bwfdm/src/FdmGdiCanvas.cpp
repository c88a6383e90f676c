// Drawing through GDI, with any raster operation.
#include <cmath>
#include <memory>

#include "FdmCanvas.h"

namespace fdm {

namespace {

constexpr DWORD kRopPatternAndDest = 0x00A000C9;  // DPa
constexpr DWORD kRopPatternOrDest = 0x00FA0089;   // DPo
constexpr COLORREF kBlackColour = 0x000000;
constexpr COLORREF kWhiteColour = 0xFFFFFF;
constexpr int kMonoRowAlign = 16;  // rows of a monochrome bitmap are whole words

// Deletes pens, brushes, bitmaps and regions alike. GDI objects must not be deleted while selected
// into a DC, so owners are declared before the DcScope that covers their selection; destruction in
// reverse order then puts the DC back first.
struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(object); }
};
using OwnedObject = std::unique_ptr<void, GdiObjectDeleter>;

// Selects objects into the DC for one drawing and puts the DC back as it was
// (so the objects can be deleted after).
class DcScope {
 public:
  // SaveDC covers the selected objects, clip region, text and background colours and brush origin,
  // so drawing code may change these without undoing it.
  explicit DcScope(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~DcScope() { RestoreDC(dc_, saved_); }
  DcScope(const DcScope&) = delete;
  DcScope& operator=(const DcScope&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// Pens wider than 1 are geometric, with flat ends and mitred joins; the others are cosmetic. A
// solid pen must be given a run count of 0 and a null array, so runs are passed only for the user
// style.
OwnedObject MakePen(const Pen& pen) {
  LOGBRUSH brush{BS_SOLID, pen.colour, 0};
  std::vector<DWORD> runs(pen.runs.begin(), pen.runs.end());
  DWORD style = pen.width > 1 ? PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER : PS_COSMETIC;
  style |= runs.empty() ? PS_SOLID : PS_USERSTYLE;
  return OwnedObject(ExtCreatePen(style, static_cast<DWORD>(pen.width), &brush,
                                  static_cast<DWORD>(runs.size()),
                                  runs.empty() ? nullptr : runs.data()));
}

// The area as a region of device coordinates, inside the window.
OwnedObject MakeRegion(HDC dc, const Area& area, const RECT& window) {
  // Starts empty and takes in one polygon at a time. With unite, overlaps stay filled; otherwise
  // XOR lets an outline inside another cut a hole, and a third inside that one fills again. The
  // loop copies each polygon because the conversion to device units changes it in place.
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
  // Rows round up to whole 16-bit words: an 8-dot tile at size 3 is 24 pixels wide, so (24 + 15) /
  // 16 * 2 = 4 bytes, while the tile's own row takes (8 + 7) / 8 = 1.
  int stride = (width + kMonoRowAlign - 1) / kMonoRowAlign * (kMonoRowAlign / 8);
  int tileStride = (tile.width + 7) / 8;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int tx = x / size, ty = y / size;
      // Bit 0x80 is the leftmost dot. At size 3, pixels 3 to 5 all read dot 1, whose mask is 0x40.
      bool set = tile.rows[static_cast<size_t>(ty) * tileStride + tx / 8] & (0x80 >> (tx % 8));
      if (!set)
        bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return OwnedObject(CreateBitmap(width, height, 1, 1, bits.data()));
}

// The negative height makes the first row in memory the top one. At 32 bits a pixel, rows need no
// padding.
BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader =
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

class GdiCanvas : public Canvas {
 public:
  GdiCanvas(HDC dc, const std::optional<RECT>& clip, int rop) : Canvas(dc, clip) {
    // This governs what Polygon, Polyline and Ellipse draw; PatBlt and StretchDIBits are given
    // their operation with each call.
    SetROP2(dc, rop);
    // Leaves what lies under the gaps of a dashed pen untouched.
    SetBkMode(dc, TRANSPARENT);
  }

  void Stroke(const std::vector<POINT>& points, bool closed, const Pen& pen) override;
  void FillPolygon(const std::vector<POINT>& points, COLORREF colour) override;
  void FillDisk(POINT centre, int diameter, COLORREF colour) override;
  void PaintArea(const Area& area, COLORREF colour) override;
  void PaintPattern(const Area& area, const PatternTile& tile, int dotSize, POINT origin,
                    COLORREF set, std::optional<COLORREF> clear) override;
  void PaintPixels(const Area& area, const std::function<COLORREF(int, int)>& colourAt) override;
  void PaintPicture(const Picture& picture, const RECT& to,
                    std::optional<uint32_t> leftOut) override;
  void PushClip(const std::vector<POINT>& polygon) override;
  void PopClip() override;
  void WithDc(const std::function<void(HDC)>& draw) override { draw(dc_); }

 private:
  // Runs paint(box) with the area as the DC's clip (inside the canvas's
  // own); box is the clip's bounding box.
  void WithAreaClip(const Area& area, const std::function<void(const RECT&)>& paint);

  // The SaveDC levels of the clips in force, innermost last.
  std::vector<int> pushed_;
};

void GdiCanvas::Stroke(const std::vector<POINT>& points, bool closed, const Pen& pen) {
  if (points.size() < 2) return;
  OwnedObject gdiPen = MakePen(pen);
  if (!gdiPen) return;
  DcScope scope(dc_);
  SelectObject(dc_, gdiPen.get());
  // The null brush keeps Polygon from filling the inside.
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  if (closed) {
    Polygon(dc_, points.data(), static_cast<int>(points.size()));
  } else {
    Polyline(dc_, points.data(), static_cast<int>(points.size()));
  }
}

void GdiCanvas::FillPolygon(const std::vector<POINT>& points, COLORREF colour) {
  if (points.size() < 3) return;
  OwnedObject brush(CreateSolidBrush(colour));
  DcScope scope(dc_);
  // The null pen keeps Polygon from also drawing an outline with whatever pen the DC holds.
  SelectObject(dc_, GetStockObject(NULL_PEN));
  SelectObject(dc_, brush.get());
  Polygon(dc_, points.data(), static_cast<int>(points.size()));
}

void GdiCanvas::FillDisk(POINT centre, int diameter, COLORREF colour) {
  OwnedObject brush(CreateSolidBrush(colour));
  DcScope scope(dc_);
  SelectObject(dc_, GetStockObject(NULL_PEN));
  SelectObject(dc_, brush.get());
  // Integer division drops the half: diameter 5 about x = 10 gives a box from 8 to 13.
  int left = centre.x - diameter / 2, top = centre.y - diameter / 2;
  ::Ellipse(dc_, left, top, left + diameter, top + diameter);
}

// Reads the current clip box first, because MakeRegion cuts the polygons to it, then narrows the
// clip to the area. If nothing is left, paint is not called. The DcScope is still open while paint
// runs, so paint may select objects and set colours freely, but those objects must outlive this
// call.
void GdiCanvas::WithAreaClip(const Area& area, const std::function<void(const RECT&)>& paint) {
  RECT window{};
  if (GetClipBox(dc_, &window) == NULLREGION) return;
  // The margin keeps the edges made by cutting outside the part that shows.
  InflateRect(&window, kCutMargin, kCutMargin);
  OwnedObject region = MakeRegion(dc_, area, window);
  DcScope scope(dc_);
  int kind = ExtSelectClipRgn(dc_, static_cast<HRGN>(region.get()), RGN_AND);
  if (kind == ERROR || kind == NULLREGION) return;
  RECT box{};
  if (GetClipBox(dc_, &box) == NULLREGION || IsRectEmpty(&box)) return;
  paint(box);
}

void GdiCanvas::PaintArea(const Area& area, COLORREF colour) {
  OwnedObject brush(CreateSolidBrush(colour));
  WithAreaClip(area, [&](const RECT& box) {
    SelectObject(dc_, brush.get());
    PatBlt(dc_, box.left, box.top, box.right - box.left, box.bottom - box.top, PATCOPY);
  });
}

void GdiCanvas::PaintPattern(const Area& area, const PatternTile& tile, int dotSize, POINT origin,
                             COLORREF set, std::optional<COLORREF> clear) {
  OwnedObject bitmap = MakeTileBitmap(tile, dotSize);
  OwnedObject brush(CreatePatternBrush(static_cast<HBITMAP>(bitmap.get())));
  if (!brush) return;
  // Brush origins are in device units. Tying the tile to this point, not to the clip box, keeps
  // the pattern in place when only part of the area is redrawn.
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

void GdiCanvas::PaintPixels(const Area& area, const std::function<COLORREF(int, int)>& colourAt) {
  WithAreaClip(area, [&](const RECT& box) {
    int width = box.right - box.left, height = box.bottom - box.top;
    BITMAPINFO info = TopDownInfo(width, height);
    std::vector<uint8_t> bits(static_cast<size_t>(width) * height * 4);
    uint8_t* at = bits.data();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x, at += 4) {
        // Asked for each pixel of the clip's bounding box, including those outside the area, which
        // the clip then drops.
        COLORREF c = colourAt(box.left + x, box.top + y);
        // The bitmap stores blue first, the reverse of a COLORREF; the fourth byte stays 0.
        at[0] = GetBValue(c);
        at[1] = GetGValue(c);
        at[2] = GetRValue(c);
      }
    }
    StretchDIBits(dc_, box.left, box.top, width, height, 0, 0, width, height, bits.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
  });
}

void GdiCanvas::PaintPicture(const Picture& picture, const RECT& to,
                             std::optional<uint32_t> leftOut) {
  if (picture.width <= 0 || picture.height <= 0 || IsRectEmpty(&to)) return;
  BITMAPINFO info = TopDownInfo(picture.width, picture.height);
  DcScope scope(dc_);
  auto stretch = [&](const std::vector<uint32_t>& pixels, DWORD rop) {
    StretchDIBits(dc_, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0, picture.width,
                  picture.height, pixels.data(), &info, DIB_RGB_COLORS, rop);
  };
  if (!leftOut) {
    stretch(picture.pixels, SRCCOPY);
    return;
  }
  // The kept pixels are cleared through a mask, then take their colours;
  // left-out pixels meet white and black, which leave them as they were.
  std::vector<uint32_t> mask(picture.pixels.size()), kept(picture.pixels.size());
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // All 32 bits are compared, so a left-out value may use the top byte to differ from every
    // plain colour.
    bool out = picture.pixels[i] == *leftOut;
    mask[i] = out ? 0xFFFFFF : 0;
    kept[i] = out ? 0 : picture.pixels[i];
  }
  stretch(mask, SRCAND);
  stretch(kept, SRCPAINT);
}

void GdiCanvas::PushClip(const std::vector<POINT>& polygon) {
  // Saved before the clip is narrowed, so that PopClip brings back the outer one. The whole DC
  // state returns with it, so changes made between push and pop are lost as well.
  pushed_.push_back(SaveDC(dc_));
  // Far-off corners become the window's edges, which keeps the region small.
  RECT window{};
  GetClipBox(dc_, &window);
  InflateRect(&window, kCutMargin, kCutMargin);
  std::vector<POINT> device = CutToWindow(polygon, window);
  LPtoDP(dc_, device.data(), static_cast<int>(device.size()));
  // A polygon cut away to nothing must still hide all drawing until it is popped, so it becomes an
  // empty region instead of being skipped.
  OwnedObject region(device.size() >= 3
                         ? CreatePolygonRgn(device.data(), static_cast<int>(device.size()), WINDING)
                         : CreateRectRgn(0, 0, 0, 0));
  ExtSelectClipRgn(dc_, static_cast<HRGN>(region.get()), RGN_AND);
}

void GdiCanvas::PopClip() {
  // A pop without a push leaves the DC alone.
  if (pushed_.empty()) return;
  RestoreDC(dc_, pushed_.back());
  pushed_.pop_back();
}

}  // namespace

std::unique_ptr<Canvas> MakeGdiCanvas(HDC dc, const std::optional<RECT>& clip, int rop) {
  return std::make_unique<GdiCanvas>(dc, clip, rop);
}

}  // namespace fdm
