// Bitmaps, DIBs, pixels and blits.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "GdiObjects.h"
#include "win/ByteOrder.h"

namespace win::detail {

namespace {

// The 16 standard colours, in index order.
constexpr std::array<uint32_t, 16> kStandard16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// DIB colours are RGBQUAD (blue first); pixels are 0x00RRGGBB.
uint32_t QuadToPixel(const RGBQUAD& q) {
  return (static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
}
RGBQUAD PixelToQuad(uint32_t p) {
  return RGBQUAD{static_cast<BYTE>(p & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF),
                 static_cast<BYTE>((p >> 16) & 0xFF), 0};
}

std::vector<uint32_t> StandardTable(int bits) {
  std::vector<uint32_t> table;
  if (bits == 1) {
    table = {0x000000, 0xFFFFFF};
  } else if (bits == 4) {
    table.assign(kStandard16.begin(), kStandard16.end());
  } else if (bits == 8) {
    table.assign(kStandard16.begin(), kStandard16.end());
    static constexpr int kLevels[6] = {0, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          table.push_back((kLevels[r] << 16) | (kLevels[g] << 8) | kLevels[b]);
    for (int i = 0; table.size() < 256; ++i) {
      int v = 8 + i * 10;
      table.push_back((v << 16) | (v << 8) | v);
    }
  }
  return table;
}

int NearestIndex(const std::vector<uint32_t>& table, uint32_t p) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    long dr = static_cast<long>((table[i] >> 16) & 0xFF) - ((p >> 16) & 0xFF);
    long dg = static_cast<long>((table[i] >> 8) & 0xFF) - ((p >> 8) & 0xFF);
    long db = static_cast<long>(table[i] & 0xFF) - (p & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

int ColourCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  return h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
}

}  // namespace

size_t DibStride(int width, int bits) {
  return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

// A height of -2^31 is refused: its magnitude does not fit in 32 bits.
bool DibSupported(const BITMAPINFOHEADER& h) {
  return h.biWidth > 0 && h.biHeight != 0 && h.biHeight != std::numeric_limits<LONG>::min() &&
         h.biCompression == BI_RGB &&
         (h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 24 ||
          h.biBitCount == 32);
}

bool PlainBitfields(BITMAPINFOHEADER* h, const BYTE* masks) {
  if (h->biCompression != BI_BITFIELDS) return true;
  if (h->biBitCount == 32) {
    if (!masks || ReadU32LE(masks) != 0xFF0000u || ReadU32LE(masks + 4) != 0xFF00u ||
        ReadU32LE(masks + 8) != 0xFFu) {
      return false;
    }
  } else if (h->biBitCount != 24) {
    return false;
  }
  h->biCompression = BI_RGB;
  return true;
}

namespace {

// The colour of pixel x of a DIB row.
inline uint32_t DibPixel(const BITMAPINFOHEADER& h, const RGBQUAD* colours, int ncolours,
                         const BYTE* src, int x) {
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8: {
      int bitsPer = h.biBitCount;
      int bitOffset = x * bitsPer;
      int index = (src[bitOffset / 8] >> (8 - bitsPer - bitOffset % 8)) & ((1 << bitsPer) - 1);
      return index < ncolours ? QuadToPixel(colours[index]) : 0;
    }
    case 24:
      return (src[x * 3 + 2] << 16) | (src[x * 3 + 1] << 8) | src[x * 3];
    default:
      return (src[x * 4 + 2] << 16) | (src[x * 4 + 1] << 8) | src[x * 4];
  }
}

}  // namespace

// Reads DIB rows into pixmap rows [first, first + lines) counted from the
// bottom for a bottom-up DIB.
void DibToPixmap(const BITMAPINFOHEADER& h, const RGBQUAD* colours, const BYTE* bits, Pixmap& pix,
                 int first, int lines) {
  int height = std::abs(h.biHeight);
  bool bottomUp = h.biHeight > 0;
  size_t stride = DibStride(h.biWidth, h.biBitCount);
  int ncolours = ColourCount(h);
  for (int line = 0; line < lines; ++line) {
    int dibRow = first + line;
    if (dibRow >= height) break;
    int y = bottomUp ? height - 1 - dibRow : dibRow;
    if (y < 0 || y >= pix.height) continue;
    const BYTE* src = bits + static_cast<size_t>(line) * stride;
    uint32_t* row = pix.Row(y);
    for (int x = 0; x < std::min<int>(h.biWidth, pix.width); ++x) {
      const uint32_t p = DibPixel(h, colours, ncolours, src, x);
      row[x] = pix.mono ? ToMonoPixel(p) : p;
    }
  }
}

namespace {

// Writes pixel x of a DIB row: for up to 8 bits the index of the nearest
// table colour, leaving the other bits of its byte; the fourth byte of a
// 32-bit pixel is 0, as GDI leaves it.
void PutDibPixel(BYTE* row, int x, int bits, uint32_t p, const std::vector<uint32_t>& table) {
  switch (bits) {
    case 1:
    case 4:
    case 8: {
      int bitOffset = x * bits;
      int shift = 8 - bits - bitOffset % 8;
      BYTE mask = static_cast<BYTE>(((1 << bits) - 1) << shift);
      BYTE& at = row[bitOffset / 8];
      at = static_cast<BYTE>((at & ~mask) | ((NearestIndex(table, p) << shift) & mask));
      break;
    }
    case 24:
      row[x * 3] = p & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = (p >> 16) & 0xFF;
      break;
    default:
      row[x * 4] = p & 0xFF;
      row[x * 4 + 1] = (p >> 8) & 0xFF;
      row[x * 4 + 2] = (p >> 16) & 0xFF;
      row[x * 4 + 3] = 0;
  }
}

}  // namespace

// Writes pixmap rows into DIB rows; for up to 8 bits the table is the
// standard one of that depth (colours receives it).
void PixmapToDib(const Pixmap& pix, const BITMAPINFOHEADER& h, RGBQUAD* colours, BYTE* bits,
                 int first, int lines, const std::vector<uint32_t>* ownTable) {
  int height = std::abs(h.biHeight);
  bool bottomUp = h.biHeight > 0;
  size_t stride = DibStride(h.biWidth, h.biBitCount);
  std::vector<uint32_t> table = ownTable ? *ownTable : StandardTable(h.biBitCount);
  if (colours) {
    for (size_t i = 0; i < table.size(); ++i) colours[i] = PixelToQuad(table[i]);
  }
  for (int line = 0; line < lines; ++line) {
    int dibRow = first + line;
    if (dibRow >= height) break;
    int y = bottomUp ? height - 1 - dibRow : dibRow;
    BYTE* dst = bits + static_cast<size_t>(line) * stride;
    std::memset(dst, 0, stride);
    if (y < 0 || y >= pix.height) continue;
    const uint32_t* row = pix.Row(y);
    for (int x = 0; x < std::min<int>(h.biWidth, pix.width); ++x) {
      PutDibPixel(dst, x, h.biBitCount, row[x], table);
    }
  }
}

void SyncFromDib(BitmapObject& b) {
  DibToPixmap(b.dibHeader, b.dibColors.data(), b.dibBits.data(), *b.pixmap, 0,
              std::abs(b.dibHeader.biHeight));
}

// Only the pixels whose colour differs from what their bits show are
// written: the row padding, the fourth byte of 32-bit pixels and the index
// of a pixel whose colour several table entries share stay as they were.
void SyncToDib(BitmapObject& b) {
  const BITMAPINFOHEADER& h = b.dibHeader;
  const Pixmap& pix = *b.pixmap;
  Pixmap shown(pix.width, pix.height, pix.mono);
  DibToPixmap(h, b.dibColors.data(), b.dibBits.data(), shown, 0, std::abs(h.biHeight));
  std::vector<uint32_t> table;
  for (const RGBQUAD& q : b.dibColors) table.push_back(QuadToPixel(q));
  int height = std::abs(h.biHeight);
  size_t stride = DibStride(h.biWidth, h.biBitCount);
  for (int dibRow = 0; dibRow < height; ++dibRow) {
    int y = h.biHeight > 0 ? height - 1 - dibRow : dibRow;
    if (y >= pix.height) continue;
    BYTE* dst = b.dibBits.data() + static_cast<size_t>(dibRow) * stride;
    for (int x = 0; x < std::min<int>(h.biWidth, pix.width); ++x) {
      uint32_t p = pix.Row(y)[x];
      if (p != shown.Row(y)[x]) PutDibPixel(dst, x, h.biBitCount, p, table);
    }
  }
}

// A bitmap made from a DIB's header, colours and bits: monochrome when it has
// 1 bit per pixel and keepMono is set, else colour.
HBITMAP BitmapFromDib(const BITMAPINFOHEADER& h, const RGBQUAD* colours, const BYTE* bits,
                      bool keepMono) {
  if (!DibSupported(h)) return nullptr;
  auto b = std::make_shared<BitmapObject>();
  bool mono = keepMono && h.biBitCount == 1;
  b->pixmap = std::make_shared<Pixmap>(h.biWidth, std::abs(h.biHeight), mono);
  b->bitsPixel = mono ? 1 : 32;
  DibToPixmap(h, colours, bits, *b->pixmap, 0, std::abs(h.biHeight));
  return NewBitmap(b);
}

namespace {

struct BlitSource {
  const Pixmap* pixmap = nullptr;
  POINT origin{0, 0};
  COLORREF bkColor = 0;
};

bool UsesSourceOnly(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return (((t >> 2) ^ t) & 0x33) != 0;
}

bool UsesPattern(DWORD rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return (((t >> 4) ^ t) & 0x0F) != 0;
}

// The blit core: dest rectangle (device), source rectangle (source device),
// nearest-pixel scaling, any ternary raster operation.
BOOL Blit(HDC hdc, int x, int y, int w, int h, HDC srcDc, int sx, int sy, int sw, int sh,
          DWORD rop) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  bool needSource = UsesSourceOnly(rop);
  std::shared_ptr<DcObject> src = needSource ? FindDc(srcDc) : nullptr;
  if (needSource && !src) return FALSE;
  DrawTarget target(*dc);
  if (!target.Valid()) return TRUE;
  RECT d = ToDeviceRect(dc->state, RECT{x, y, x + w, y + h});
  bool mirrorX = (w < 0) != (sw < 0);
  bool mirrorY = (h < 0) != (sh < 0);
  std::optional<DrawTarget> source;
  RECT s{};
  if (src) {
    if (src.get() == dc.get()) {
      s = ToDeviceRect(dc->state, RECT{sx, sy, sx + sw, sy + sh});
    } else {
      source.emplace(*src);
      if (!source->Valid()) return TRUE;
      s = ToDeviceRect(src->state, RECT{sx, sy, sx + sw, sy + sh});
    }
  }
  int dw = d.right - d.left, dh = d.bottom - d.top;
  int ssw = s.right - s.left, ssh = s.bottom - s.top;
  if (dw <= 0 || dh <= 0) return TRUE;
  POINT o = target.origin();
  Region area(RECT{d.left + o.x, d.top + o.y, d.right + o.x, d.bottom + o.y});
  area.Intersect(target.clip());
  // Only the destination pixels inside the clip are sampled: a zoomed blit
  // may be far larger than the surface.
  RECT box = area.Box();
  int bw = box.right - box.left;
  auto at = [&](int px, int py) {
    return static_cast<size_t>(py - box.top) * bw + (px - box.left);
  };
  // An unscaled copy from another colour surface: the source rows are
  // copied as they are, pixels outside the source left alone. Two device
  // contexts of one window share its surface: a copy between them may
  // overlap itself and takes the path below, which reads the old pixels.
  if (source && rop == SRCCOPY && !mirrorX && !mirrorY && ssw == dw && ssh == dh &&
      !source->pixmap().mono && !target.Mono() && &source->pixmap() != &target.pixmap()) {
    const Pixmap& sp = source->pixmap();
    const POINT so = source->origin();
    Pixmap& pix = target.pixmap();
    // The source pixel of (px, py) is (px + shiftX, py + shiftY).
    const long long shiftX = static_cast<long long>(s.left) + so.x - d.left - o.x;
    const long long shiftY = static_cast<long long>(s.top) + so.y - d.top - o.y;
    for (const RECT& r : area.Rects()) {
      // The columns whose source lies inside the source, worked out in 64
      // bits: a source 2^31 pixels away has none, and no pointer is formed
      // outside either row.
      const long long from = std::max<long long>(r.left, -shiftX);
      const long long to = std::min<long long>(r.right, sp.width - shiftX);
      if (from >= to) continue;
      for (int py = r.top; py < r.bottom; ++py) {
        const long long sy = py + shiftY;
        if (sy < 0 || sy >= sp.height) continue;
        uint32_t* row = pix.Row(py);
        const uint32_t* sourceRow = sp.Row(static_cast<int>(sy));
        for (long long px = from; px < to; ++px) row[px] = sourceRow[px + shiftX] & 0xFFFFFF;
      }
    }
    return TRUE;
  }
  // Copy the source first, so a blit within one surface reads the old pixels.
  std::vector<uint32_t> sourcePixels;
  std::vector<bool> sourceValid;
  if (src) {
    const Pixmap& sp = source ? source->pixmap() : target.pixmap();
    POINT so = source ? source->origin() : target.origin();
    bool srcMono = sp.mono;
    bool dstMono = target.Mono();
    uint32_t text = ToPixel(dc->state.textColor), back = ToPixel(dc->state.bkColor);
    uint32_t srcBack = ToPixel(src->state.bkColor);
    sourcePixels.resize(static_cast<size_t>(bw) * (box.bottom - box.top));
    sourceValid.resize(sourcePixels.size());
    for (int py = box.top; py < box.bottom; ++py) {
      int j = py - o.y - d.top;
      int jj = mirrorY ? dh - 1 - j : j;
      int syy =
          s.top + static_cast<int>((static_cast<long long>(jj) * 2 + 1) * ssh / (2LL * dh)) + so.y;
      for (int px = box.left; px < box.right; ++px) {
        int i = px - o.x - d.left;
        int ii = mirrorX ? dw - 1 - i : i;
        int sxx = s.left +
                  static_cast<int>((static_cast<long long>(ii) * 2 + 1) * ssw / (2LL * dw)) + so.x;
        size_t k = at(px, py);
        if (sxx < 0 || syy < 0 || sxx >= sp.width || syy >= sp.height) continue;
        uint32_t p = sp.Row(syy)[sxx];
        if (srcMono && !dstMono) {
          p = p ? back : text;
        } else if (!srcMono && dstMono) {
          p = p == srcBack ? 0xFFFFFF : 0;
        }
        sourcePixels[k] = p;
        sourceValid[k] = true;
      }
    }
  }
  BrushSampler pattern(dc->state, FindBrush(dc->state.brush).get(), target.Mono(), true);
  bool needPattern = UsesPattern(rop);
  Pixmap& pix = target.pixmap();
  for (const RECT& r : area.Rects()) {
    for (int py = r.top; py < r.bottom; ++py) {
      uint32_t* row = pix.Row(py);
      for (int px = r.left; px < r.right; ++px) {
        size_t k = at(px, py);
        if (src && !sourceValid[k]) continue;
        uint32_t p = 0;
        if (needPattern) {
          std::optional<uint32_t> c = pattern.At(px - o.x, py - o.y);
          p = c ? *c : 0;
        }
        uint32_t v = ApplyRop3(rop, p, src ? sourcePixels[k] : 0, row[px]);
        row[px] = target.Mono() ? ToMonoPixel(v) : v;
      }
    }
  }
  return TRUE;
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1) return nullptr;
  auto b = std::make_shared<BitmapObject>();
  bool mono = bitsPerPixel == 1;
  b->pixmap = std::make_shared<Pixmap>(width, height, mono);
  b->bitsPixel = mono ? 1 : 32;
  if (bits) {
    // Device-dependent rows: top-down, each padded to 16 bits.
    const BYTE* src = static_cast<const BYTE*>(bits);
    size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const BYTE* row = src + y * stride;
      for (int x = 0; x < width; ++x) {
        uint32_t p = 0;
        if (bitsPerPixel == 1) {
          p = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
        } else if (bitsPerPixel == 32) {
          p = (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
        } else if (bitsPerPixel == 24) {
          p = (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
        }
        b->pixmap->Row(y)[x] = p;
      }
    }
  }
  return NewBitmap(b);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = FindDc(hdc);
  if (!dc || width < 0 || height < 0) return nullptr;
  bool mono = false;
  if (dc->kind == DcObject::Kind::kMemory) {
    auto current = FindBitmap(dc->state.bitmap);
    mono = !current || current->pixmap->mono;
  }
  return CreateBitmap(std::max(width, 1), std::max(height, 1), 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  if (!info || !DibSupported(info->bmiHeader)) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  auto b = std::make_shared<BitmapObject>();
  b->dibSection = true;
  b->dibHeader = h;
  b->bitsPixel = h.biBitCount;
  b->dibColors.assign(info->bmiColors, info->bmiColors + ColourCount(h));
  b->dibBits.assign(DibStride(h.biWidth, h.biBitCount) * std::abs(h.biHeight), 0);
  b->pixmap = std::make_shared<Pixmap>(h.biWidth, std::abs(h.biHeight), h.biBitCount == 1);
  SyncFromDib(*b);
  if (bits) *bits = b->dibBits.data();
  return NewBitmap(b);
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT) {
  auto b = FindBitmap(bitmap);
  if (!FindDc(hdc) || !b || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (b->dibSection) SyncFromDib(*b);
  const Pixmap& pix = *b->pixmap;
  if (h.biBitCount == 0 || !bits) {
    if (h.biBitCount == 0) {
      h.biBitCount = static_cast<WORD>(b->bitsPixel == 1 ? 1 : 32);
      h.biWidth = pix.width;
      h.biHeight = pix.height;
      h.biPlanes = 1;
      h.biCompression = BI_RGB;
      h.biSizeImage = static_cast<DWORD>(DibStride(pix.width, h.biBitCount) * pix.height);
      return pix.height;
    }
    h.biWidth = pix.width;
    if (h.biHeight == 0) h.biHeight = pix.height;
    h.biSizeImage = static_cast<DWORD>(DibStride(pix.width, h.biBitCount) * pix.height);
    std::vector<uint32_t> table = StandardTable(h.biBitCount);
    for (size_t i = 0; i < table.size(); ++i) info->bmiColors[i] = PixelToQuad(table[i]);
    return pix.height;
  }
  if (!DibSupported(h) || h.biWidth != pix.width) return 0;
  int height = std::min<int>(std::abs(h.biHeight), pix.height);
  int count =
      std::clamp<int>(static_cast<int>(lines), 0, std::max(0, height - static_cast<int>(start)));
  // Rows count from the bottom for a bottom-up request.
  BITMAPINFOHEADER shaped = h;
  shaped.biHeight = h.biHeight > 0 ? pix.height : -pix.height;
  PixmapToDib(pix, shaped, info->bmiColors, static_cast<BYTE*>(bits), static_cast<int>(start),
              count, nullptr);
  return count;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT) {
  auto b = FindBitmap(bitmap);
  if (!b || !info || !bits || !DibSupported(info->bmiHeader)) return 0;
  BITMAPINFOHEADER shaped = info->bmiHeader;
  int height = std::abs(shaped.biHeight);
  int count =
      std::clamp<int>(static_cast<int>(lines), 0, std::max(0, height - static_cast<int>(start)));
  if (b->dibSection) SyncFromDib(*b);
  DibToPixmap(shaped, info->bmiColors, static_cast<const BYTE*>(bits), *b->pixmap,
              static_cast<int>(start), count);
  if (b->dibSection) SyncToDib(*b);
  return count;
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT) {
  if (!header) return nullptr;
  BITMAPINFOHEADER h = *header;
  const BYTE* masks = info ? reinterpret_cast<const BYTE*>(info->bmiColors) : nullptr;
  if (!PlainBitfields(&h, masks) || !DibSupported(h)) return nullptr;
  if (init == CBM_INIT && bits && info) {
    return BitmapFromDib(h, info->bmiColors, static_cast<const BYTE*>(bits), false);
  }
  return CreateBitmap(h.biWidth, std::abs(h.biHeight), 1, 32, nullptr);
}

namespace {

// A shrinking copy of a source rectangle inside the DIB onto a device
// context that maps one to one: only the source pixels the stretch samples
// (the centre of each destination pixel, as Blit samples) are read, into a
// bitmap of the destination's size that is then copied unscaled. Null when
// the copy does not qualify; the caller then converts the whole DIB.
HBITMAP SampledDib(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                   int srcHeight, const BITMAPINFO* info, const BYTE* bits, DWORD rop) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int rows = std::abs(h.biHeight);
  if (rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= width || srcHeight <= height ||
      srcX < 0 || srcY < 0 || srcWidth > h.biWidth - srcX || srcHeight > rows - srcY) {
    return nullptr;
  }
  auto dc = FindDc(hdc);
  if (!dc) return nullptr;
  const RECT d = ToDeviceRect(dc->state, RECT{x, y, x + width, y + height});
  if (d.right - d.left != width || d.bottom - d.top != height) return nullptr;
  auto b = std::make_shared<BitmapObject>();
  b->pixmap = std::make_shared<Pixmap>(width, height, false);
  b->bitsPixel = 32;
  const bool bottomUp = h.biHeight > 0;
  // The source rectangle's top as a row of the picture (top down).
  const int top = bottomUp ? rows - srcY - srcHeight : srcY;
  const size_t stride = DibStride(h.biWidth, h.biBitCount);
  const int ncolours = ColourCount(h);
  std::vector<int> columns(static_cast<size_t>(width));
  for (int i = 0; i < width; ++i) {
    columns[static_cast<size_t>(i)] =
        srcX + static_cast<int>((static_cast<long long>(i) * 2 + 1) * srcWidth / (2LL * width));
  }
  for (int j = 0; j < height; ++j) {
    const int py =
        top + static_cast<int>((static_cast<long long>(j) * 2 + 1) * srcHeight / (2LL * height));
    const int dibRow = bottomUp ? rows - 1 - py : py;
    const BYTE* src = bits + static_cast<size_t>(dibRow) * stride;
    uint32_t* row = b->pixmap->Row(j);
    for (int i = 0; i < width; ++i) {
      row[i] = DibPixel(h, info->bmiColors, ncolours, src, columns[static_cast<size_t>(i)]);
    }
  }
  return NewBitmap(b);
}

}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
  if (!info || !bits) return 0;
  // A BI_BITFIELDS image whose masks (after the header) are its depth's
  // plain ones is drawn as the same image without them.
  BITMAPINFO plain{};
  if (info->bmiHeader.biCompression == BI_BITFIELDS) {
    plain.bmiHeader = info->bmiHeader;
    if (!PlainBitfields(&plain.bmiHeader, reinterpret_cast<const BYTE*>(info->bmiColors))) {
      return 0;
    }
    info = &plain;
  }
  if (!DibSupported(info->bmiHeader)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (HBITMAP sampled = SampledDib(hdc, x, y, width, height, srcX, srcY, srcWidth, srcHeight, info,
                                   static_cast<const BYTE*>(bits), rop)) {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, sampled);
    const BOOL ok = StretchBlt(hdc, x, y, width, height, mem, 0, 0, width, height, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(sampled);
    return ok ? srcHeight : 0;
  }
  // A colour copy, so that even a 1-bit DIB shows its own table's colours.
  HBITMAP temp = BitmapFromDib(h, info->bmiColors, static_cast<const BYTE*>(bits), false);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, temp);
  // DIB source y counts from the bottom for a bottom-up DIB.
  int top = h.biHeight > 0 ? std::abs(h.biHeight) - srcY - srcHeight : srcY;
  BOOL ok = StretchBlt(hdc, x, y, width, height, mem, srcX, top, srcWidth, srcHeight, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(temp);
  return ok ? srcHeight : 0;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT,
                      UINT, const void* bits, const BITMAPINFO* info, UINT usage) {
  return StretchDIBits(hdc, x, y, static_cast<int>(width), static_cast<int>(height), srcX, srcY,
                       static_cast<int>(width), static_cast<int>(height), bits, info, usage,
                       SRCCOPY);
}

namespace {

// Answers use(target, pixel) for the pixel under logical point (x, y) of
// hdc, or CLR_INVALID when the point lies outside the DC's clip.
template <typename F>
COLORREF WithPixel(HDC hdc, int x, int y, F use) {
  auto dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  DrawTarget target(*dc);
  if (!target.Valid()) return CLR_INVALID;
  POINT p = ToDevice(dc->state, POINT{x, y});
  int px = p.x + target.origin().x, py = p.y + target.origin().y;
  if (!target.clip().Contains(px, py)) return CLR_INVALID;
  return use(target, target.pixmap().Row(py)[px]);
}

}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
  return WithPixel(hdc, x, y, [](DrawTarget&, uint32_t& pixel) { return ToColor(pixel); });
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  return WithPixel(hdc, x, y, [color](DrawTarget& target, uint32_t& pixel) {
    uint32_t v = ToPixel(color);
    if (target.Mono()) v = ToMonoPixel(v);
    pixel = v;
    return ToColor(v);
  });
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  return Blit(hdc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return Blit(hdc, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC hdc, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
  return Blit(hdc, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

BOOL GdiFlush() { return TRUE; }
