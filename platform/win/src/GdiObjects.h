// Internal GDI objects and the drawing target of a device context.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "HandleTable.h"
#include "Pixmap.h"
#include "Region.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Palette.h"

typedef struct _cairo_surface cairo_surface_t;

namespace win::detail {

struct GdiObject {
  virtual ~GdiObject() = default;
  bool stock = false;
  int selectCount = 0;  // device contexts holding it
};

struct PenObject : GdiObject {
  int style = PS_SOLID;  // PS_STYLE_MASK part
  int width = 1;
  COLORREF color = 0;
  int endCap = PS_ENDCAP_ROUND;
  int join = PS_JOIN_ROUND;
  bool geometric = false;
  std::vector<int> userStyle;  // PS_USERSTYLE lengths, the first one drawn
};

struct BrushObject : GdiObject {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  std::shared_ptr<Pixmap> pattern;
};

struct FontObject : GdiObject {
  LOGFONTW font{};
};

struct BitmapObject : GdiObject {
  std::shared_ptr<Pixmap> pixmap;
  int bitsPixel = 32;
  // A DIB section's own buffer in its DIB layout, kept in step with pixmap.
  bool dibSection = false;
  BITMAPINFOHEADER dibHeader{};
  std::vector<RGBQUAD> dibColors;
  std::vector<BYTE> dibBits;
};

struct RegionObject : GdiObject {
  Region region;
};

struct PaletteObject : GdiObject {
  std::vector<PALETTEENTRY> entries;
};

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;      // DEFAULT_PALETTE until one is selected
  bool paletteBackground = false;  // SelectPalette's background flag
  int rop2 = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  int polyFillMode = ALTERNATE;
  int stretchMode = STRETCH_DELETESCANS;
  POINT brushOrg{0, 0};
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  POINT viewportOrg{0, 0};
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  POINT position{0, 0};
  UINT textAlign = 0;
  std::optional<Region> clip;  // device coordinates
};

class MetafileRecorder;
class ScreenPicture;

struct DcObject : GdiObject {
  enum class Kind { kWindow, kMemory, kDesktop };
  Kind kind = Kind::kMemory;
  HDC handle = nullptr;
  HWND hwnd = nullptr;
  bool wholeWindow = false;         // GetWindowDC
  bool screen = false;              // the desktop window's DC: draws on the screen
  std::optional<Region> paintClip;  // BeginPaint's update region, device coordinates
  DcState state;
  std::vector<DcState> saved;
  // A printer page: what cairo draws on this DC goes to this vector surface
  // (cairo's units scaled by vectorScale) instead of the DC's pixels.
  cairo_surface_t* vectorSurface = nullptr;
  double vectorScale = 1;
  // A metafile being recorded: the calls a metafile keeps leave their
  // records here instead of drawing.
  std::shared_ptr<MetafileRecorder> recorder;
};

std::shared_ptr<DcObject> FindDc(HDC hdc);
std::shared_ptr<PenObject> FindPen(HPEN pen);
std::shared_ptr<BrushObject> FindBrush(HBRUSH brush);
std::shared_ptr<FontObject> FindFont(HFONT font);
std::shared_ptr<BitmapObject> FindBitmap(HBITMAP bitmap);
std::shared_ptr<RegionObject> FindRegion(HRGN region);
std::shared_ptr<PaletteObject> FindPalette(HPALETTE palette);
HPALETTE NewPalette(std::shared_ptr<PaletteObject> palette);
// The stock DEFAULT_PALETTE's 20 static colours.
const std::vector<PALETTEENTRY>& StaticColours();
HDC NewWindowDc(HWND hwnd, bool wholeWindow);
// The desktop window's DC (GetDC(GetDesktopWindow())).
HDC NewScreenDc();
HBITMAP NewBitmap(std::shared_ptr<BitmapObject> bitmap);
HBRUSH NewBrush(std::shared_ptr<BrushObject> brush);

// Colour conversions between COLORREF (0x00BBGGRR) and pixels (0x00RRGGBB).
constexpr uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ToColor(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// Nearest of black and white.
uint32_t ToMonoPixel(uint32_t pixel);

// A DIB section's buffer is read into its pixmap (SyncFromDib) before GDI
// reads or draws on it, and written back (SyncToDib) after GDI drew on it.
void SyncFromDib(BitmapObject& bitmap);
void SyncToDib(BitmapObject& bitmap);

// Where a DC's drawing lands: pixmap coordinates are device coordinates plus
// origin; clip (pixmap coordinates) is every limit of the DC together.
class DrawTarget {
 public:
  explicit DrawTarget(DcObject& dc);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  bool Valid() const { return pixmap_ != nullptr; }
  Pixmap& pixmap() { return *pixmap_; }
  POINT origin() const { return origin_; }
  const Region& clip() const { return clip_; }
  bool Mono() const { return pixmap_->mono; }

 private:
  std::shared_ptr<BitmapObject> bitmap_;
  std::shared_ptr<Pixmap> surface_;
  // A screen DC's picture, written back when the drawing is done.
  std::unique_ptr<ScreenPicture> screen_;
  Pixmap* pixmap_ = nullptr;
  POINT origin_{0, 0};
  Region clip_;
};

// Logical to device coordinates of a DC.
POINT ToDevice(const DcState& s, POINT p);
POINT ToLogical(const DcState& s, POINT p);
RECT ToDeviceRect(const DcState& s, const RECT& r);

// The colour the brush paints at a device pixel, or none where it leaves the
// pixel alone (the gaps of a hatch in TRANSPARENT mode, a null brush).
class BrushSampler {
 public:
  BrushSampler(const DcState& state, const BrushObject* brush, bool mono, bool forBlit);
  bool Null() const { return null_; }
  std::optional<uint32_t> At(int x, int y) const;

 private:
  bool null_ = false;
  bool mono_ = false;
  const BrushObject* brush_;
  uint32_t color_ = 0;
  uint32_t text_ = 0;
  uint32_t back_ = 0;
  bool opaque_ = true;
  POINT org_{0, 0};
};

// A coverage mask over a box of the pixmap.
struct Mask {
  RECT box{};
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
  static Mask Over(const RECT& box);
  bool Empty() const { return width <= 0 || height <= 0; }
  void Set(int x, int y) {
    x -= box.left;
    y -= box.top;
    if (x >= 0 && y >= 0 && x < width && y < height) bits[static_cast<size_t>(y) * width + x] = 1;
  }
  // Sets the pixels of r that lie in the box.
  void SetRect(const RECT& r) {
    for (int y = std::max(r.top, box.top); y < std::min(r.bottom, box.bottom); ++y)
      for (int x = std::max(r.left, box.left); x < std::min(r.right, box.right); ++x) Set(x, y);
  }
  bool Get(int x, int y) const {
    x -= box.left;
    y -= box.top;
    return x >= 0 && y >= 0 && x < width && y < height && bits[static_cast<size_t>(y) * width + x];
  }
  void Remove(const Mask& other);
};

// Runs draw(cr) without anti-aliasing over box (pixmap coordinates) in
// tiles, as the rasteriser makes no surface larger than 32767 pixels either
// way, and hands each tile's 8-bit coverage (rows of stride bytes) to tile.
void RasteriseTiles(const RECT& box, const std::function<void(cairo_t*)>& draw,
                    const std::function<void(const unsigned char*, int, const RECT&)>& tile);
// Adds to mask the pixels that draw(cr) covers (by half or more).
void RasteriseMask(Mask& mask, const std::function<void(cairo_t*)>& draw);

// Binary raster operation on one pixel.
uint32_t ApplyRop2(int rop, uint32_t pen, uint32_t dest);
// Ternary raster operation on one pixel.
uint32_t ApplyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
// Combines every masked pixel inside the target's clip with colour(x, y)
// (device coordinates) under rop.
template <typename ColourAt>
void ApplyMask(DrawTarget& target, const Mask& mask, int rop, ColourAt colour) {
  if (mask.Empty()) return;
  Region area(mask.box);
  area.Intersect(target.clip());
  POINT o = target.origin();
  Pixmap& pix = target.pixmap();
  for (const RECT& r : area.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = pix.Row(y);
      for (int x = r.left; x < r.right; ++x) {
        if (!mask.bits[static_cast<size_t>(y - mask.box.top) * mask.width + (x - mask.box.left)])
          continue;
        std::optional<uint32_t> c = colour(x - o.x, y - o.y);
        if (!c) continue;
        uint32_t value = ApplyRop2(rop, *c, row[x]) & 0xFFFFFF;
        row[x] = target.Mono() ? ToMonoPixel(value) : value;
      }
    }
  }
}

}  // namespace win::detail

namespace win::detail {

// DIB helpers (Bitmap.cpp).
size_t DibStride(int width, int bits);
bool DibSupported(const BITMAPINFOHEADER& header);
// A BI_BITFIELDS header whose masks (three little-endian DWORDs at masks)
// describe the plain layout becomes BI_RGB; false when they do not. Other
// headers are left as they are (true).
bool PlainBitfields(BITMAPINFOHEADER* header, const BYTE* masks);
HBITMAP BitmapFromDib(const BITMAPINFOHEADER& header, const RGBQUAD* colours, const BYTE* bits,
                      bool keepMono);

}  // namespace win::detail
