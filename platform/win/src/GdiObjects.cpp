// GDI objects, device contexts, their attributes, coordinates and clipping.
#include "GdiObjects.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

#include "MetafileRecorder.h"
#include "MetafileRecords.h"
#include "Screen.h"
#include "WindowManager.h"

namespace win::detail {

namespace {

// Callers take an empty pointer to mean that the handle does not name an object of this kind.
template <typename T>
std::shared_ptr<T> Lookup(const void* handle, HandleKind kind) {
  return HandleTable::Instance().GetAs<T>(BwHandleValue(handle), kind);
}

// Finds an object whatever its kind. Only the kinds listed are cast to GdiObject; others, such as
// metafiles, give null even though *kind has been filled in, so test the pointer before using the
// kind.
std::shared_ptr<GdiObject> AnyObject(HGDIOBJ object, HandleKind* kind) {
  if (!HandleTable::Instance().KindOf(BwHandleValue(object), kind)) return nullptr;
  switch (*kind) {
    case HandleKind::kPen:
    case HandleKind::kBrush:
    case HandleKind::kFont:
    case HandleKind::kBitmap:
    case HandleKind::kRegion:
    case HandleKind::kDc:
    case HandleKind::kPalette:
      return std::static_pointer_cast<GdiObject>(
          HandleTable::Instance().Get(BwHandleValue(object), *kind));
    default:
      return nullptr;
  }
}

// Puts the object in the handle table, which shares its ownership. H cannot be deduced and has to
// be named by the caller.
template <typename H, typename T>
H Register(std::shared_ptr<T> object, HandleKind kind) {
  return BwHandleFromValue<H>(HandleTable::Instance().Add(kind, std::move(object)));
}

// The flag tells whether a watcher is set and can be read without the mutex; the watcher itself is
// touched only under it.
struct NewObjectWatch {
  // Set while a watcher is in place, so that painting without one takes no
  // lock for each pen and brush it makes.
  std::atomic<bool> active{false};
  std::mutex mutex;
  BwGdiObjectWatcher watcher;
};
// A local static is built on first use, so this works even when called while other files' statics
// are being set up.
NewObjectWatch& Watch() {
  static NewObjectWatch watch;
  return watch;
}

// Tells the watcher, if any, of a pen or brush just made; answers it. The
// watcher is called outside the lock, so that it may make objects itself.
template <typename H>
H Announce(H made) {
  // The acquire pairs with the release store in BwWatchNewGdiObjects. A null handle means creation
  // failed and is not reported.
  if (!made || !Watch().active.load(std::memory_order_acquire)) return made;
  BwGdiObjectWatcher watcher;
  {
    std::lock_guard lock(Watch().mutex);
    watcher = Watch().watcher;
  }
  // Tested again because the watcher may have been removed between the flag check and the lock.
  if (watcher && made) watcher(made);
  return made;
}

// One more than DEFAULT_GUI_FONT (17), the highest index filled below.
constexpr int kStockCount = 18;

// The stock objects, made once and never deleted.
struct StockObjects {
  // Indexed by the GetStockObject constants. Slots that the constructor does not fill stay null,
  // and GetStockObject hands that null back.
  std::array<HGDIOBJ, kStockCount> objects{};
  HBITMAP defaultBitmap = nullptr;  // the 1 x 1 monochrome bitmap of a new memory DC
  // The stock flag makes DeleteObject report success and keep the object. These objects go
  // straight to Register and not through Announce, so a watcher does not hear of them.
  StockObjects() {
    auto brush = [](UINT style, COLORREF color) {
      auto b = std::make_shared<BrushObject>();
      b->stock = true;
      b->style = style;
      b->color = color;
      return static_cast<HGDIOBJ>(Register<HBRUSH>(b, HandleKind::kBrush));
    };
    auto pen = [](int style, COLORREF color) {
      auto p = std::make_shared<PenObject>();
      p->stock = true;
      p->style = style;
      p->color = color;
      return static_cast<HGDIOBJ>(Register<HPEN>(p, HandleKind::kPen));
    };
    // The name is copied without a terminator, so lfFaceName has to start out zeroed and be longer
    // than the name.
    auto font = [](LONG height, const char16_t* face) {
      auto f = std::make_shared<FontObject>();
      f->stock = true;
      f->font.lfHeight = height;
      f->font.lfWeight = FW_NORMAL;
      f->font.lfCharSet = SHIFTJIS_CHARSET;
      std::u16string_view name(face);
      std::copy(name.begin(), name.end(), f->font.lfFaceName);
      return static_cast<HGDIOBJ>(Register<HFONT>(f, HandleKind::kFont));
    };
    objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    objects[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    objects[NULL_BRUSH] = brush(BS_NULL, 0);
    objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = pen(PS_NULL, 0);
    // A positive height asks for the cell height and a negative one, as in the next font, for the
    // character height.
    objects[SYSTEM_FONT] = font(16, u"System");
    objects[DEFAULT_GUI_FONT] = font(-12, u"ＭＳ Ｐゴシック");
    auto palette = std::make_shared<PaletteObject>();
    palette->stock = true;
    palette->entries = StaticColours();
    objects[DEFAULT_PALETTE] = Register<HPALETTE>(palette, HandleKind::kPalette);
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->stock = true;
    bitmap->pixmap = std::make_shared<Pixmap>(1, 1, true);
    bitmap->bitsPixel = 1;
    defaultBitmap = Register<HBITMAP>(bitmap, HandleKind::kBitmap);
  }
};

// Built on the first call. The constructor must not call back into this function, since
// re-entering the initialisation of a static is undefined.
StockObjects& Stock() {
  static StockObjects stock;
  return stock;
}

// selectCount is the number of context states, live or saved, that name the object. DeleteObject
// refuses while it is above zero. A handle that names no object is passed over.
void Retain(HGDIOBJ object) {
  HandleKind kind;
  if (auto o = AnyObject(object, &kind)) ++o->selectCount;
}

// Undoes one Retain. A missing call would leave the object undeletable, and an extra one would let
// it be deleted while still selected.
void Release(HGDIOBJ object) {
  HandleKind kind;
  if (auto o = AnyObject(object, &kind)) --o->selectCount;
}

// The bitmap is not set here: a null bitmap in a memory context stands for the 1 x 1 default one.
void InitState(DcState& s) {
  s.pen = static_cast<HPEN>(Stock().objects[BLACK_PEN]);
  s.brush = static_cast<HBRUSH>(Stock().objects[WHITE_BRUSH]);
  s.font = static_cast<HFONT>(Stock().objects[SYSTEM_FONT]);
  s.palette = static_cast<HPALETTE>(Stock().objects[DEFAULT_PALETTE]);
}

// Takes one count on each object that a state names. The clip is held by value and needs no count.
void RetainState(const DcState& s) {
  Retain(s.pen);
  Retain(s.brush);
  Retain(s.font);
  Retain(s.palette);
  // InitState fills the other four handles, but a context may have no bitmap of its own.
  if (s.bitmap) Retain(s.bitmap);
}

// Must mirror RetainState field for field, or the counts drift.
void ReleaseState(const DcState& s) {
  Release(s.pen);
  Release(s.brush);
  Release(s.font);
  Release(s.palette);
  if (s.bitmap) Release(s.bitmap);
}

// The state is filled and its objects counted before the handle exists, so the context is complete
// once it can be looked up. Its own handle can only be stored afterwards.
HDC RegisterDc(std::shared_ptr<DcObject> dc) {
  InitState(dc->state);
  RetainState(dc->state);
  HDC hdc = Register<HDC>(dc, HandleKind::kDc);
  dc->handle = hdc;
  return hdc;
}

// Scales v by num / den, rounding to nearest.
LONG Scale(LONG v, LONG num, LONG den) {
  // A zero divisor leaves the value unscaled.
  if (den == 0) return v;
  // The product is formed as a double, so two large LONGs do not overflow. Halves round away from
  // zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
  return static_cast<LONG>(std::lround(static_cast<double>(v) * num / den));
}

}  // namespace

// The shared pointers returned by these lookups keep the object alive for the caller, even if its
// handle is removed meanwhile.
std::shared_ptr<DcObject> FindDc(HDC hdc) { return Lookup<DcObject>(hdc, HandleKind::kDc); }
std::shared_ptr<PenObject> FindPen(HPEN pen) { return Lookup<PenObject>(pen, HandleKind::kPen); }
std::shared_ptr<BrushObject> FindBrush(HBRUSH brush) {
  return Lookup<BrushObject>(brush, HandleKind::kBrush);
}
std::shared_ptr<FontObject> FindFont(HFONT font) {
  return Lookup<FontObject>(font, HandleKind::kFont);
}
std::shared_ptr<BitmapObject> FindBitmap(HBITMAP bitmap) {
  return Lookup<BitmapObject>(bitmap, HandleKind::kBitmap);
}
std::shared_ptr<RegionObject> FindRegion(HRGN region) {
  return Lookup<RegionObject>(region, HandleKind::kRegion);
}
std::shared_ptr<PaletteObject> FindPalette(HPALETTE palette) {
  return Lookup<PaletteObject>(palette, HandleKind::kPalette);
}
HPALETTE NewPalette(std::shared_ptr<PaletteObject> palette) {
  return Register<HPALETTE>(std::move(palette), HandleKind::kPalette);
}

// A null hwnd makes a desktop context, but without the screen flag that NewScreenDc sets.
// wholeWindow makes DrawTarget put the origin at the window's corner instead of its client area's.
HDC NewWindowDc(HWND hwnd, bool wholeWindow) {
  auto dc = std::make_shared<DcObject>();
  dc->kind = hwnd ? DcObject::Kind::kWindow : DcObject::Kind::kDesktop;
  dc->hwnd = hwnd;
  dc->wholeWindow = wholeWindow;
  return RegisterDc(dc);
}

// The screen flag makes DrawTarget work on a ScreenPicture and write it back when the drawing
// ends.
HDC NewScreenDc() {
  auto dc = std::make_shared<DcObject>();
  dc->kind = DcObject::Kind::kDesktop;
  dc->screen = true;
  return RegisterDc(dc);
}

HBITMAP NewBitmap(std::shared_ptr<BitmapObject> bitmap) {
  return Register<HBITMAP>(std::move(bitmap), HandleKind::kBitmap);
}

// The Create functions for brushes end here, so that a watcher is told of each new one.
HBRUSH NewBrush(std::shared_ptr<BrushObject> brush) {
  return Announce(Register<HBRUSH>(std::move(brush), HandleKind::kBrush));
}

// White if the three channels average 128 or more: 0xFF8000 sums to 383 and turns black, 0xFF8001
// sums to 384 and turns white.
uint32_t ToMonoPixel(uint32_t p) {
  int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
  return sum >= 3 * 128 ? 0xFFFFFF : 0;
}

// Gives device coordinates relative to the context's own origin; DrawTarget's origin still has to
// be added to reach a pixel of the surface.
POINT ToDevice(const DcState& s, POINT p) {
  if (s.mapMode == MM_TEXT) {
    return POINT{p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
  }
  // With window origin 10 and extent 100, viewport origin 5 and extent 200, x = 60 becomes 50 *
  // 200 / 100 + 5 = 105.
  return POINT{Scale(p.x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x,
               Scale(p.y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y};
}

// The inverse of ToDevice, with the two origins and extents changing places: 105 in its example
// comes back as 60. Where the mapping shrinks, rounding means that a point need not come back
// exactly.
POINT ToLogical(const DcState& s, POINT p) {
  if (s.mapMode == MM_TEXT) {
    return POINT{p.x - s.viewportOrg.x + s.windowOrg.x, p.y - s.viewportOrg.y + s.windowOrg.y};
  }
  return POINT{Scale(p.x - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
               Scale(p.y - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

RECT ToDeviceRect(const DcState& s, const RECT& r) {
  // An extent of opposite sign flips an axis, so the corners are sorted again to keep left <=
  // right and top <= bottom.
  POINT a = ToDevice(s, POINT{r.left, r.top});
  POINT b = ToDevice(s, POINT{r.right, r.bottom});
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Works out, for one drawing call, which pixels to write, where the context's origin lies in them
// and the clip, which ends up in pixmap coordinates. The early returns leave the pixmap or the
// clip unset, so callers check Valid() before using the result.
DrawTarget::DrawTarget(DcObject& dc) {
  if (dc.kind == DcObject::Kind::kMemory) {
    bitmap_ = FindBitmap(dc.state.bitmap ? dc.state.bitmap : Stock().defaultBitmap);
    if (!bitmap_) return;
    // The program may have written to the section's bits directly, so they are read into the
    // pixmap before drawing. The destructor does the reverse.
    if (bitmap_->dibSection) SyncFromDib(*bitmap_);
    pixmap_ = bitmap_->pixmap.get();
    clip_ = Region(RECT{0, 0, pixmap_->width, pixmap_->height});
  } else if (dc.kind == DcObject::Kind::kWindow) {
    auto w = FindWindow(dc.hwnd);
    auto root = w ? FindWindow(RootOf(dc.hwnd)) : nullptr;
    if (!root || !root->surface) return;
    // Child windows have no pixels of their own here: they draw into the surface of their
    // top-level window, shifted by origin_.
    surface_ = root->surface;
    pixmap_ = surface_.get();
    // A hidden child draws nothing (its pixels belong to its parent); a
    // hidden top-level window still draws into its own surface.
    for (auto a = w; a && a->parent; a = FindWindow(a->parent)) {
      if (!(a->style & WS_VISIBLE)) return;
    }
    if (dc.wholeWindow) {
      POINT o = WindowOriginOnScreen(*w);
      // A window at (130, 90) on the screen, in a root at (100, 50), gets the origin (30, 40).
      origin_ = POINT{o.x - root->rect.left, o.y - root->rect.top};
      // Up to the Offset below, the clip is relative to the context's origin and not to the
      // surface.
      clip_ = Region(RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
      // A child's frame is still cut by its ancestors' client areas.
      for (auto a = FindWindow(w->parent); a; a = FindWindow(a->parent)) {
        POINT ac = ClientOriginOnScreen(*a);
        RECT client = ClientRectOf(*a);
        // Moves the ancestor's client area from its own coordinates to this window's, so that the
        // two can be intersected.
        OffsetRect(&client, ac.x - o.x, ac.y - o.y);
        clip_.Intersect(client);
      }
    } else {
      origin_ = ClientOriginInSurface(*w);
      clip_ = VisibleClientRegion(*w);
    }
    // The paint clip is relative to the context's origin too, so it has to be applied before the
    // shift.
    if (dc.paintClip) clip_.Intersect(*dc.paintClip);
    clip_.Offset(origin_.x, origin_.y);
    // Cuts off what lies outside the surface, so that pixels inside the clip exist in the pixmap.
    clip_.Intersect(RECT{0, 0, pixmap_->width, pixmap_->height});
  } else if (dc.screen) {
    // The origin stays at zero, as screen and pixmap coordinates are the same here.
    screen_ = std::make_unique<ScreenPicture>();
    pixmap_ = &screen_->pixmap();
    clip_ = Region(RECT{0, 0, pixmap_->width, pixmap_->height});
  } else {
    return;
  }
  if (dc.state.clip) {
    // The program's clip is kept in device coordinates, so a copy is shifted and the one in the
    // state stays as it was.
    Region user = *dc.state.clip;
    user.Offset(origin_.x, origin_.y);
    clip_.Intersect(user);
  }
}

// The results are passed on only here, so the target must be gone before the program looks at the
// section's bits or the screen. This also runs for a target built just to ask for its clip.
DrawTarget::~DrawTarget() {
  if (bitmap_ && bitmap_->dibSection) SyncToDib(*bitmap_);
  if (screen_) screen_->WriteBack();
}

// Keeps a plain pointer to the brush, so the caller must hold the brush for as long as the sampler
// is used. A missing brush acts like a null one.
BrushSampler::BrushSampler(const DcState& s, const BrushObject* brush, bool mono, bool forBlit)
    : mono_(mono), brush_(brush) {
  if (!brush || brush->style == BS_NULL) {
    null_ = true;
    return;
  }
  color_ = ToPixel(brush->color);
  text_ = ToPixel(s.textColor);
  back_ = ToPixel(s.bkColor);
  // In a blit the gaps of a hatch are filled with the background colour whatever the background
  // mode.
  opaque_ = forBlit || s.bkMode == OPAQUE;
  org_ = s.brushOrg;
}

namespace {

// 8 x 8 hatch patterns, one byte per row, bit 7 the leftmost pixel.
constexpr std::array<std::array<uint8_t, 8>, 6> kHatches = {{
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
}};

// The % operator keeps the sign of v, so a plain remainder would index before the pattern:
// Wrap(-3, 8) is 5. n must be above zero.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

// Gives the brush's colour at one device pixel, or nothing where the pixel must be left alone.
std::optional<uint32_t> BrushSampler::At(int x, int y) const {
  if (null_) return std::nullopt;
  uint32_t c;
  switch (brush_->style) {
    case BS_HATCHED: {
      // Keeps the index inside kHatches, whatever value the brush holds.
      int hatch = std::clamp(brush_->hatch, 0, 5);
      // In HS_FDIAGONAL, row 1 is 0x40 and column 1 tests 0x80 >> 1 = 0x40, so the pixel at (1, 1)
      // from the brush origin is on.
      bool on = kHatches[hatch][Wrap(y - org_.y, 8)] & (0x80 >> Wrap(x - org_.x, 8));
      if (!on && !opaque_) return std::nullopt;
      c = on ? color_ : back_;
      break;
    }
    case BS_PATTERN: {
      const Pixmap& p = *brush_->pattern;
      uint32_t v = p.Row(Wrap(y - org_.y, p.height))[Wrap(x - org_.x, p.width)];
      // A monochrome pattern takes its colours from the context: set pixels get the background
      // colour and clear ones the text colour.
      c = p.mono ? (v ? back_ : text_) : v;
      break;
    }
    default:
      c = color_;
  }
  return mono_ ? ToMonoPixel(c) : c;
}

// Starts with no pixel set. A box turned inside out gives an empty mask instead of a negative
// size.
Mask Mask::Over(const RECT& box) {
  Mask m;
  m.box = box;
  m.width = std::max<LONG>(0, box.right - box.left);
  m.height = std::max<LONG>(0, box.bottom - box.top);
  // Widened before multiplying, so that the product of a large box does not overflow an int.
  m.bits.assign(static_cast<size_t>(m.width) * m.height, 0);
  return m;
}

// Calls draw once for each tile, so it must produce the same picture each time it is called.
void RasteriseTiles(const RECT& box, const std::function<void(cairo_t*)>& draw,
                    const std::function<void(const unsigned char*, int, const RECT&)>& tile) {
  // Cairo refuses image surfaces beyond 32767 pixels a side, so a large box is done in pieces: a
  // width of 5000 gives 0 to 4096 and 4096 to 5000. The 64-bit type lets the loop step past the
  // largest LONG without overflow.
  constexpr long long kTile = 4096;
  for (long long top = box.top; top < box.bottom; top += kTile) {
    for (long long left = box.left; left < box.right; left += kTile) {
      RECT part{static_cast<LONG>(left), static_cast<LONG>(top),
                static_cast<LONG>(std::min(left + kTile, static_cast<long long>(box.right))),
                static_cast<LONG>(std::min(top + kTile, static_cast<long long>(box.bottom)))};
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, part.right - part.left,
                                                            part.bottom - part.top);
      cairo_t* cr = cairo_create(surface);
      // Without antialiasing a pixel is either fully covered or not at all, as in GDI drawing.
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      // Shifts the tile's corner to (0, 0), so that draw uses the same coordinates in each tile.
      cairo_translate(cr, -static_cast<double>(left), -static_cast<double>(top));
      draw(cr);
      cairo_destroy(cr);
      // Cairo wants a flush before the pixel data is read directly.
      cairo_surface_flush(surface);
      // The data belongs to the surface destroyed on the next line, so the callback must not keep
      // the pointer.
      tile(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), part);
      cairo_surface_destroy(surface);
    }
  }
}

// Only sets bits and clears none, so several calls on one mask add up to the union of their
// shapes.
void RasteriseMask(Mask& mask, const std::function<void(cairo_t*)>& draw) {
  if (mask.Empty()) return;
  RasteriseTiles(mask.box, draw, [&](const unsigned char* data, int stride, const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      // Cairo may pad its rows, so they are stepped by the stride and not by the width.
      const unsigned char* row = data + static_cast<size_t>(y - part.top) * stride;
      for (int x = part.left; x < part.right; ++x) {
        if (row[x - part.left] >= 0x80) mask.Set(x, y);
      }
    }
  });
}

void Mask::Remove(const Mask& other) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The two masks can have different boxes, so the other one is asked by shared coordinates
      // and not by index.
      if (other.Get(box.left + x, box.top + y)) bits[static_cast<size_t>(y) * width + x] = 0;
    }
  }
}

// Works on all 24 colour bits at once. R2_COPYPEN is 13, so the table is 1100 in binary and the
// result is the pen; R2_XORPEN is 7, giving 0110, the exclusive or.
uint32_t ApplyRop2(int rop, uint32_t pen, uint32_t dest) {
  // The four result bits of (rop - 1) for (pen, dest) = 00, 01, 10, 11.
  unsigned table = static_cast<unsigned>(rop - 1) & 0xF;
  uint32_t result = 0;
  if (table & 1) result |= ~pen & ~dest;
  if (table & 2) result |= ~pen & dest;
  if (table & 4) result |= pen & ~dest;
  if (table & 8) result |= pen & dest;
  return result & 0xFFFFFF;
}

uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  // Bits 16 to 23 of the code are a truth table indexed by pattern * 4 + source * 2 + destination.
  // SRCCOPY has 0xCC there, which sets entries 2, 3, 6 and 7, those with the source bit on, so the
  // result is the source.
  unsigned table = (rop >> 16) & 0xFF;
  uint32_t result = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    result |= term;
  }
  return result & 0xFFFFFF;
}

}  // namespace win::detail

using namespace win::detail;

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  return Stock().objects[index];
}

// Puts the object in the state field for its kind and answers what was there, which callers select
// again when done. Null means that nothing was changed, except for a region, which answers a
// region kind.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto dc = FindDc(hdc);
  HandleKind kind;
  if (!dc || !AnyObject(object, &kind)) return nullptr;
  DcState& s = dc->state;
  HGDIOBJ old = nullptr;
  switch (kind) {
    case HandleKind::kPen:
      old = s.pen;
      s.pen = static_cast<HPEN>(object);
      break;
    case HandleKind::kBrush:
      old = s.brush;
      s.brush = static_cast<HBRUSH>(object);
      break;
    case HandleKind::kFont:
      if (dc->recorder) {
        // FindFont cannot fail here, as AnyObject has just found this handle to be a font.
        dc->recorder->SelectFont(FindFont(static_cast<HFONT>(object))->font);
      }
      old = s.font;
      s.font = static_cast<HFONT>(object);
      break;
    case HandleKind::kBitmap: {
      if (dc->kind != DcObject::Kind::kMemory) return nullptr;
      auto bitmap = FindBitmap(static_cast<HBITMAP>(object));
      // A bitmap can be in only one context at a time, though choosing the one already selected
      // here is allowed. The default bitmap is exempt because new memory contexts share it.
      if (object != Stock().defaultBitmap && bitmap->selectCount > 0 && object != s.bitmap)
        return nullptr;
      // Answers the default bitmap instead of null, so that the usual way of selecting the old
      // object back works.
      old = s.bitmap ? static_cast<HGDIOBJ>(s.bitmap) : Stock().defaultBitmap;
      s.bitmap = static_cast<HBITMAP>(object);
      // The old clip was made for the other bitmap.
      s.clip.reset();
      break;
    }
    case HandleKind::kRegion:
      // A region is copied into the clip and not held, so this returns before the counting below.
      // As in Win32, the answer is the region kind dressed up as a handle.
      return reinterpret_cast<HGDIOBJ>(
          static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(object))));
    default:
      return nullptr;
  }
  // Counting the new object before releasing the old keeps the count from touching zero when the
  // same object is selected again.
  Retain(object);
  if (old) Release(old);
  return old;
}

// Removes an object that no context state names. Contexts are refused here, as DeleteDC must first
// release the objects they hold.
BOOL DeleteObject(HGDIOBJ object) {
  HandleKind kind;
  auto o = AnyObject(object, &kind);
  if (!o || kind == HandleKind::kDc) return FALSE;
  // Programs may delete stock objects without harm: the call succeeds and the object stays.
  if (o->stock) return TRUE;
  if (o->selectCount > 0) return FALSE;
  HandleTable::Instance().Remove(BwHandleValue(object));
  return TRUE;
}

// The process handle is ignored and the count comes from this program's own handle table. Flags
// other than GR_GDIOBJECTS give 0.
DWORD GetGuiResources(HANDLE, DWORD flags) {
  if (flags != GR_GDIOBJECTS) return 0;
  return static_cast<DWORD>(HandleTable::Instance().CountOf(
      {HandleKind::kPen, HandleKind::kBrush, HandleKind::kFont, HandleKind::kBitmap,
       HandleKind::kRegion, HandleKind::kPalette, HandleKind::kDc, HandleKind::kMetaFile,
       HandleKind::kEnhMetaFile}));
}

int GetObjectW(HGDIOBJ object, int size, LPVOID out) {
  HandleKind kind;
  auto o = AnyObject(object, &kind);
  if (!o) return 0;
  // A null buffer asks for the size needed. Otherwise at most size bytes are copied, so a short
  // buffer gets only the start of the structure, and the number copied is returned.
  auto give = [&](const auto& value) {
    int n = static_cast<int>(sizeof value);
    if (!out) return n;
    n = std::min(n, size);
    std::memcpy(out, &value, n);
    return n;
  };
  switch (kind) {
    case HandleKind::kBitmap: {
      auto b = std::static_pointer_cast<BitmapObject>(o);
      BITMAP bm{};
      bm.bmWidth = b->pixmap->width;
      bm.bmHeight = b->pixmap->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
      // Rows of a plain bitmap are padded to 16 bits and those of a DIB section to 32: 10 pixels
      // of 1 bit take 2 bytes here and 4 below.
      bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;
      if (b->dibSection) {
        bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 31) / 32) * 4;
        // Points into the object itself, so it is good only while the bitmap exists.
        bm.bmBits = b->dibBits.data();
      }
      return give(bm);
    }
    case HandleKind::kPen: {
      auto p = std::static_pointer_cast<PenObject>(o);
      return give(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color});
    }
    case HandleKind::kBrush: {
      auto b = std::static_pointer_cast<BrushObject>(o);
      return give(LOGBRUSH{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)});
    }
    case HandleKind::kFont:
      return give(std::static_pointer_cast<FontObject>(o)->font);
    case HandleKind::kPalette:
      // A palette answers its number of entries as one WORD, not the entries themselves.
      return give(static_cast<WORD>(std::static_pointer_cast<PaletteObject>(o)->entries.size()));
    default:
      return 0;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind) {
  auto dc = FindDc(hdc);
  if (!dc) return nullptr;
  switch (kind) {
    case OBJ_PEN:
      return dc->state.pen;
    case OBJ_BRUSH:
      return dc->state.brush;
    case OBJ_FONT:
      return dc->state.font;
    case OBJ_BITMAP:
      // Matches SelectObject, which also reports the default bitmap where none has been chosen.
      return dc->state.bitmap ? static_cast<HGDIOBJ>(dc->state.bitmap) : Stock().defaultBitmap;
    default:
      return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  HandleKind kind;
  if (!AnyObject(object, &kind)) return 0;
  switch (kind) {
    case HandleKind::kPen:
      return OBJ_PEN;
    case HandleKind::kBrush:
      return OBJ_BRUSH;
    case HandleKind::kFont:
      return OBJ_FONT;
    case HandleKind::kBitmap:
      return OBJ_BITMAP;
    case HandleKind::kRegion:
      return OBJ_REGION;
    case HandleKind::kPalette:
      return OBJ_PAL;
    case HandleKind::kDc: {
      // The handle kind does not tell memory contexts from others, so the object has to be looked
      // at.
      auto dc = FindDc(static_cast<HDC>(object));
      return dc->kind == DcObject::Kind::kMemory ? OBJ_MEMDC : OBJ_DC;
    }
    default:
      return 0;
  }
}

// Unlike CreatePen, this keeps a dashed style at any width and records the end cap and join.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styles) {
  constexpr DWORD kMaxStyleLengths = 64;
  if (!brush) return nullptr;
  auto p = std::make_shared<PenObject>();
  p->style = static_cast<int>(style & PS_STYLE_MASK);
  if (p->style == PS_USERSTYLE) {
    // A user style needs between 1 and 64 lengths; the other styles must come with none.
    if (!styles || styleCount < 1 || styleCount > kMaxStyleLengths) return nullptr;
    p->userStyle.assign(styles, styles + styleCount);
    // Lengths that are all zero would make a pattern that never advances. They are tested as int,
    // so a DWORD above 0x7FFFFFFF counts as negative and is refused.
    if (std::all_of(p->userStyle.begin(), p->userStyle.end(), [](int n) { return n == 0; }) ||
        std::any_of(p->userStyle.begin(), p->userStyle.end(), [](int n) { return n < 0; })) {
      return nullptr;
    }
  } else if (styleCount != 0) {
    return nullptr;
  }
  p->width = std::max<int>(1, static_cast<int>(width));
  p->color = brush->lbColor;
  p->geometric = (style & PS_GEOMETRIC) != 0;
  p->endCap = static_cast<int>(style & PS_ENDCAP_MASK);
  p->join = static_cast<int>(style & PS_JOIN_MASK);
  // A pen made from a null brush draws nothing, so this overrides whatever style was asked for.
  if (brush->lbStyle == BS_NULL) p->style = PS_NULL;
  return Announce(Register<HPEN>(p, HandleKind::kPen));
}

// A width of zero or less becomes 1. CreatePen(PS_DASH, 3, color) is stored as a solid pen.
HPEN CreatePen(int style, int width, COLORREF color) {
  auto p = std::make_shared<PenObject>();
  p->style = style & PS_STYLE_MASK;
  p->width = std::max(1, width);
  p->color = color;
  // Wide pens are solid, as the system draws them.
  if (p->width > 1 && p->style >= PS_DASH && p->style <= PS_DASHDOTDOT) p->style = PS_SOLID;
  return Announce(Register<HPEN>(p, HandleKind::kPen));
}

// Replaces any earlier watcher; an empty one switches the watch off. Another thread inside
// Announce may already have copied the old watcher and can still call it after this returns.
void BwWatchNewGdiObjects(BwGdiObjectWatcher watcher) {
  std::lock_guard lock(Watch().mutex);
  // Has to come before the move below, which would leave nothing to test.
  Watch().active.store(static_cast<bool>(watcher), std::memory_order_release);
  Watch().watcher = std::move(watcher);
}

// LOGPEN holds its width in a POINT, of which only x is used.
HPEN CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor)
             : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<BrushObject>();
  b->color = color;
  return NewBrush(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // The accepted range matches the six rows of kHatches.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_shared<BrushObject>();
  b->style = BS_HATCHED;
  b->color = color;
  b->hatch = hatch;
  return NewBrush(b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto bm = FindBitmap(bitmap);
  if (!bm) return nullptr;
  // Picks up what the program wrote straight into the section's bits, which the pixmap may not
  // hold yet.
  if (bm->dibSection) SyncFromDib(*bm);
  auto b = std::make_shared<BrushObject>();
  b->style = BS_PATTERN;
  // The brush gets a Pixmap of its own, so the bitmap can be deleted while the brush lives on.
  b->pattern = std::make_shared<Pixmap>(*bm->pixmap);
  return NewBrush(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
      // This is the shared stock brush, which DeleteObject leaves in place, so a caller can treat
      // it like one it made.
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
      // For a pattern, lbHatch carries a bitmap handle instead of a hatch number.
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
      return nullptr;
  }
}

namespace {

constexpr std::string_view kDisplayDriver = "DISPLAY";

// Compares without regard to ASCII case, for both narrow and wide strings.
template <typename Char>
bool IsDisplayDriver(const Char* driver) {
  if (!driver) return false;
  size_t i = 0;
  for (; driver[i] && i < kDisplayDriver.size(); ++i) {
    const auto c = static_cast<char32_t>(driver[i]);
    const char32_t upper = c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
    if (upper != static_cast<char32_t>(kDisplayDriver[i])) return false;
  }
  // Both strings must end together: "display" matches, "DISP" stops at 4 characters, and
  // "DISPLAY1" still has a character left.
  return i == kDisplayDriver.size() && !driver[i];
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  // Any other driver name, such as a printer's, gets no context.
  return IsDisplayDriver(driver) ? NewWindowDc(nullptr, false) : nullptr;
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*) {
  return IsDisplayDriver(driver) ? NewWindowDc(nullptr, false) : nullptr;
}

// The given context is only checked for being real and nothing is copied from it; null is
// accepted. The new one starts on the 1 x 1 default bitmap, so a program must select its own
// before drawing.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !FindDc(hdc)) return nullptr;
  auto dc = std::make_shared<DcObject>();
  dc->kind = DcObject::Kind::kMemory;
  return RegisterDc(dc);
}

BOOL DeleteDC(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  ReleaseState(dc->state);
  // SaveDC took separate counts for each saved state. Without this loop, objects in states not
  // restored could not be deleted afterwards.
  for (const DcState& s : dc->saved) ReleaseState(s);
  HandleTable::Instance().Remove(BwHandleValue(hdc));
  return TRUE;
}

// The saved copy takes its own counts, so its objects stay undeletable even when others are
// selected. The number returned is the level that RestoreDC accepts, starting at 1.
int SaveDC(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  RetainState(dc->state);
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Negative numbers count back from the newest: with 3 saved, -1 is level 3 and -2 is level 2.
  // Zero fails the check below.
  int level = saved < 0 ? count + saved + 1 : saved;
  if (level < 1 || level > count) return FALSE;
  // States newer than the one wanted are dropped, and their counts with them.
  while (static_cast<int>(dc->saved.size()) > level) {
    ReleaseState(dc->saved.back());
    dc->saved.pop_back();
  }
  // The live state gives up its counts, and the restored one brings along those SaveDC took for
  // it, so there is no Retain here. Restoring level 2 of 3 leaves only level 1 saved.
  ReleaseState(dc->state);
  dc->state = dc->saved.back();
  dc->saved.pop_back();
  return TRUE;
}

namespace {

// A printer page is never a palette device.
bool OnPaletteScreen(const DcObject& dc) { return BwIsPaletteDisplay() && !dc.vectorSurface; }

}  // namespace

int GetDeviceCaps(HDC hdc, int index) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  switch (index) {
    case HORZRES:
      return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return GetSystemMetrics(SM_CYSCREEN);
    // Answered as 32 on a palette screen as well, so a program has to ask for RASTERCAPS or
    // SIZEPALETTE to learn of the palette.
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case RASTERCAPS:
      // Blits, scaling, DIBs; a palette on a palette screen.
      return 0x7E99 | (OnPaletteScreen(*dc) ? RC_PALETTE : 0);
    case SIZEPALETTE:
      return OnPaletteScreen(*dc) ? 256 : 0;
    case NUMRESERVED:
      return OnPaletteScreen(*dc) ? 20 : 0;
    default:
      return 0;
  }
}

namespace {

// A recording device context keeps an attribute as a record of one word (a
// mode or alignment) or two (a colour).
void RecordAttribute(const DcObject& dc, uint16_t function, uint32_t value, bool colour) {
  if (!dc.recorder) return;
  // A colour goes out low word first: 0x00112233 is recorded as 0x2233, 0x0011.
  if (colour) {
    dc.recorder->Record(function, {static_cast<uint16_t>(value), static_cast<uint16_t>(value >> 16)});
  } else {
    dc.recorder->Record(function, {static_cast<uint16_t>(value)});
  }
}

}  // namespace

// Makes the setter and getter of one DcState field. The setter records the value if the context
// records, stores it and answers the old one; an unknown context answers Fail. Values are not
// checked, so attributes that need a check have functions of their own below.
#define BW_DC_ATTRIBUTE(Setter, Getter, Type, field, Fail, Function, Colour) \
  Type Setter(HDC hdc, Type value) {                                         \
    auto dc = FindDc(hdc);                                                   \
    if (!dc) return Fail;                                                    \
    RecordAttribute(*dc, Function, static_cast<uint32_t>(value), Colour);    \
    Type old = dc->state.field;                                              \
    dc->state.field = value;                                                 \
    return old;                                                              \
  }                                                                          \
  Type Getter(HDC hdc) {                                   \
    auto dc = FindDc(hdc);                                 \
    return dc ? dc->state.field : Fail;                    \
  }

BW_DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID, meta::kMetaSetBkColor, true)
BW_DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID,
                meta::kMetaSetTextColor, true)
BW_DC_ATTRIBUTE(SetPolyFillMode, GetPolyFillMode, int, polyFillMode, 0, meta::kMetaSetPolyFillMode,
                false)
BW_DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, GDI_ERROR, meta::kMetaSetTextAlign,
                false)
#undef BW_DC_ATTRIBUTE

int SetROP2(HDC hdc, int rop) {
  auto dc = FindDc(hdc);
  // The range R2_BLACK to R2_WHITE is 1 to 16, so that rop - 1 fits the four-bit table of
  // ApplyRop2. That leaves 0 free to mean failure.
  if (!dc || rop < R2_BLACK || rop > R2_WHITE) return 0;
  int old = dc->state.rop2;
  dc->state.rop2 = rop;
  return old;
}
int GetROP2(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc ? dc->state.rop2 : 0;
}
int SetBkMode(HDC hdc, int mode) {
  auto dc = FindDc(hdc);
  // Checked before recording, so a bad mode reaches neither the metafile nor the state.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  RecordAttribute(*dc, meta::kMetaSetBkMode, static_cast<uint32_t>(mode), false);
  int old = dc->state.bkMode;
  dc->state.bkMode = mode;
  return old;
}
int GetBkMode(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc ? dc->state.bkMode : 0;
}
int SetStretchBltMode(HDC hdc, int mode) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  int old = dc->state.stretchMode;
  dc->state.stretchMode = mode;
  return old;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.brushOrg;
  // BrushSampler measures hatches and patterns from this point, so moving it shifts them without a
  // new brush.
  dc->state.brushOrg = POINT{x, y};
  return TRUE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  auto dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  // Drops the flag byte on top: 0x02112233 gives 0x112233.
  return color & 0xFFFFFF;
}

// Only these three modes are supported; for the others the answer is 0 and the state is unchanged.
int SetMapMode(HDC hdc, int mode) {
  auto dc = FindDc(hdc);
  if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) return 0;
  int old = dc->state.mapMode;
  dc->state.mapMode = mode;
  // Going back to MM_TEXT resets the extents, so a later scaling mode starts out one to one. The
  // origins are kept.
  if (mode == MM_TEXT) {
    dc->state.windowExt = SIZE{1, 1};
    dc->state.viewportExt = SIZE{1, 1};
  }
  return old;
}

int GetMapMode(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc ? dc->state.mapMode : 0;
}

namespace {

// A recording device context keeps a window origin or extent (y first).
void RecordPoint(HDC hdc, uint16_t function, int x, int y) {
  auto dc = FindDc(hdc);
  if (dc && dc->recorder) {
    // Metafile words have 16 bits, so -1 is kept as 0xFFFF and larger values lose their upper
    // half.
    dc->recorder->Record(function, {static_cast<uint16_t>(y), static_cast<uint16_t>(x)});
  }
}

// The member pointer picks the window or viewport origin, so that four setters share this code.
// With offset, x and y are added to the old point.
BOOL SetPoint(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT old, bool offset) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  POINT& p = dc->state.*field;
  if (old) *old = p;
  p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
  return TRUE;
}

// Keeps an isotropic mapping's units square by shrinking the larger
// viewport extent, as the system does.
void FixIsotropic(DcState& s) {
  // A zero window extent would be divided by below.
  if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
  double sx = std::abs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  double sy = std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  // With a window of 100 x 100 and a viewport of 300 x 200 the scales are 3 and 2, so the viewport
  // becomes 200 x 200.
  double scale = std::min(sx, sy);
  int signX = (s.viewportExt.cx < 0) != (s.windowExt.cx < 0) ? -1 : 1;
  int signY = (s.viewportExt.cy < 0) != (s.windowExt.cy < 0) ? -1 : 1;
  s.viewportExt.cx = static_cast<LONG>(std::lround(signX * scale * std::abs(s.windowExt.cx)));
  s.viewportExt.cy = static_cast<LONG>(std::lround(signY * scale * std::abs(s.windowExt.cy)));
  // Together with signX and signY, this leaves each viewport extent with the sign it had, so
  // flipped axes stay flipped.
  if (s.windowExt.cx < 0) s.viewportExt.cx = -s.viewportExt.cx;
  if (s.windowExt.cy < 0) s.viewportExt.cy = -s.viewportExt.cy;
}

// In MM_ISOTROPIC the window extent should be set first, since the viewport is shrunk on each
// call. From one to one, window 3 x 2 and then viewport 300 x 200 keeps 300 x 200; the other way
// round ends at 200 x 133.
BOOL SetExtent(HDC hdc, SIZE DcState::*field, int x, int y, LPSIZE old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  SIZE& s = dc->state.*field;
  if (old) *old = s;
  // MM_TEXT has fixed extents: the call succeeds and changes nothing.
  if (dc->state.mapMode == MM_TEXT) return TRUE;
  // The extents serve as divisors in ToDevice and ToLogical, so zero is refused.
  if (x == 0 || y == 0) return FALSE;
  s = SIZE{x, y};
  FixIsotropic(dc->state);
  return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  RecordPoint(hdc, meta::kMetaSetWindowOrg, x, y);
  return SetPoint(hdc, &DcState::windowOrg, x, y, old, false);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetPoint(hdc, &DcState::viewportOrg, x, y, old, false);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return SetPoint(hdc, &DcState::windowOrg, dx, dy, old, true);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return SetPoint(hdc, &DcState::viewportOrg, dx, dy, old, true);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) {
  auto dc = FindDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.windowOrg;
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) {
  auto dc = FindDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.viewportOrg;
  return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  RecordPoint(hdc, meta::kMetaSetWindowExt, x, y);
  return SetExtent(hdc, &DcState::windowExt, x, y, old);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  return SetExtent(hdc, &DcState::viewportExt, x, y, old);
}

// Converts in place. The results are relative to the context's origin, not to the screen or the
// surface.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToDevice(dc->state, points[i]);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToLogical(dc->state, points[i]);
  return TRUE;
}

// Regions.

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto r = std::make_shared<RegionObject>();
  // The corners may come in any order.
  r->region = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                          std::max(top, bottom)});
  return Register<HRGN>(r, HandleKind::kRegion);
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN out, HRGN a, HRGN b, int mode) {
  auto o = FindRegion(out);
  auto ra = FindRegion(a);
  // RGN_COPY uses only the first source, so b may be anything, null included.
  auto rb = mode == RGN_COPY ? nullptr : FindRegion(b);
  if (!o || !ra || (mode != RGN_COPY && !rb)) return ERROR;
  // Worked out in a copy, so the output may also be one of the sources, and a bad mode leaves it
  // unchanged.
  Region result = ra->region;
  switch (mode) {
    case RGN_AND:
      result.Intersect(rb->region);
      break;
    case RGN_OR:
      result.Unite(rb->region);
      break;
    case RGN_XOR:
      result.Xor(rb->region);
      break;
    case RGN_DIFF:
      result.Subtract(rb->region);
      break;
    case RGN_COPY:
      break;
    default:
      return ERROR;
  }
  o->region = result;
  return o->region.Kind();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  auto r = FindRegion(region);
  if (!r) return FALSE;
  r->region = Region(RECT{left, top, right, bottom});
  return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  auto r = FindRegion(region);
  if (!r) return ERROR;
  r->region.Offset(dx, dy);
  return r->region.Kind();
}

int GetRgnBox(HRGN region, LPRECT rect) {
  auto r = FindRegion(region);
  if (!r || !rect) return ERROR;
  *rect = r->region.Box();
  return r->region.Kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto r = FindRegion(region);
  return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  auto r = FindRegion(region);
  return r && rect && r->region.Overlaps(*rect);
}

// Compares the areas and not the handles; a bad handle on either side gives FALSE.
BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = FindRegion(a);
  auto rb = FindRegion(b);
  return ra && rb && ra->region == rb->region;
}

// Clipping.

namespace {

// Stands for "no clip" where a real region is needed to combine with. It spans the 16-bit
// coordinate range.
constexpr RECT kWholePlane{-32768, -32768, 32767, 32767};

// Answers the kind of what can really be drawn on, with window visibility, paint clip and surface
// edges counted in, and not just the program's own clip. It builds a whole DrawTarget to find out.
int ClipKind(DcObject& dc) {
  DrawTarget target(dc);
  if (!target.Valid()) return NULLREGION;
  return target.clip().Kind();
}

}  // namespace

// The region is taken in device coordinates, without the mapping that IntersectClipRect applies to
// its rectangle.
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  if (!region) {
    // A null region means "remove the clip", which makes sense only for a copy.
    if (mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
    return ClipKind(*dc);
  }
  auto r = FindRegion(region);
  if (!r) return ERROR;
  if (mode == RGN_COPY) {
    // The region is copied, so the caller may change or delete its own afterwards.
    dc->state.clip = r->region;
    return ClipKind(*dc);
  }
  // No clip of its own means the whole plane.
  if (!dc->state.clip) dc->state.clip = Region(kWholePlane);
  Region& clip = *dc->state.clip;
  switch (mode) {
    case RGN_AND:
      clip.Intersect(r->region);
      break;
    case RGN_OR:
      clip.Unite(r->region);
      break;
    case RGN_XOR:
      clip.Xor(r->region);
      break;
    case RGN_DIFF:
      clip.Subtract(r->region);
      break;
    default:
      return ERROR;
  }
  return ClipKind(*dc);
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  RECT r = ToDeviceRect(dc->state, RECT{left, top, right, bottom});
  if (!dc->state.clip) {
    // With no clip yet, the rectangle alone is the intersection.
    dc->state.clip = Region(r);
  } else {
    dc->state.clip->Intersect(r);
  }
  return ClipKind(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  RECT r = ToDeviceRect(dc->state, RECT{left, top, right, bottom});
  // There must be something to cut the rectangle out of.
  if (!dc->state.clip) dc->state.clip = Region(kWholePlane);
  dc->state.clip->Subtract(r);
  return ClipKind(*dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return ERROR;
  DrawTarget target(*dc);
  if (!target.Valid()) {
    *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A context without a usable target answers the whole screen, so programs that size their
    // drawing by this box still get one.
    return SIMPLEREGION;
  }
  RECT box = target.clip().Box();
  // The clip is in surface coordinates. With the origin at (30, 40), a box of (30, 40, 130, 90)
  // becomes (0, 0, 100, 50) before it is turned into logical units.
  OffsetRect(&box, -target.origin().x, -target.origin().y);
  POINT a = ToLogical(dc->state, POINT{box.left, box.top});
  POINT b = ToLogical(dc->state, POINT{box.right, box.bottom});
  *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return target.clip().Kind();
}

// Answers -1 for a bad handle, 0 when the program has set no clip, leaving the region as it was,
// and 1 after copying the clip. Unlike GetClipBox it ignores what the window itself cuts off.
int GetClipRgn(HDC hdc, HRGN region) {
  auto dc = FindDc(hdc);
  auto r = FindRegion(region);
  if (!dc || !r) return -1;
  if (!dc->state.clip) return 0;
  r->region = *dc->state.clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  DrawTarget target(*dc);
  if (!target.Valid()) return FALSE;
  POINT p = ToDevice(dc->state, POINT{x, y});
  // The clip is in surface coordinates, so the origin is added to the device point.
  return target.clip().Contains(p.x + target.origin().x, p.y + target.origin().y);
}
