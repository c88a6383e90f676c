/*
 * Draws figure records through the store's view calls into a memory bitmap and reads the pixels
 * back for the tests to check. ViewTest::SetUp makes the store, page set and view, then binds a
 * Surface as output; Draw hands raw record bytes to that view, and the test inspects surface_.
 * PagesTest hangs a second page set and view on the same store, so it starts after and ends before
 * its base. The record builders work on copies and patch fields at fixed offsets, so the order in
 * which they are nested matters.
 */
#include "ViewTestSupport.h"

#include <algorithm>
#include <random>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "win/Paint.h"

namespace fdmviewtest {

namespace {

constexpr int kPageSlots = 3;
constexpr int kShownPage = 1;
constexpr int kPaneResolution = 1000;

// Appends bytes to a record and keeps its length field.
void Append(Rec& r, const std::vector<uint8_t>& bytes) {
  r.bytes.insert(r.bytes.end(), bytes.begin(), bytes.end());
  // The length at offset 4 is a u16, so a record has to stay below 65536 bytes.
  r.U16(4, uint16_t(r.bytes.size()));
}

}  // namespace

Surface::Surface(int width, int height, COLORREF fill) : width_(width), height_(height) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  // Made compatible with the screen, not with dc_: a new memory context holds a monochrome bitmap,
  // and a bitmap modelled on it would lose the colours.
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  old_ = SelectObject(dc_, bitmap_);
  HBRUSH brush = CreateSolidBrush(fill);
  RECT all{0, 0, width, height};
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

// The first bitmap goes back in before the delete, because GDI does not delete a bitmap that is
// still selected into a context.
Surface::~Surface() {
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

std::vector<COLORREF> Surface::Pixels() const {
  BITMAPINFO info{};
  // The negative height asks for rows top first. At 32 bits a pixel the rows need no padding, so
  // pixel (x, y) starts at byte 4 * (y * width_ + x).
  info.bmiHeader =
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> bits(static_cast<size_t>(width_) * height_ * 4);
  HGDIOBJ held = SelectObject(dc_, old_);  // GetDIBits reads a bitmap no DC holds
  GetDIBits(dc_, bitmap_, 0, height_, bits.data(), &info, DIB_RGB_COLORS);
  SelectObject(dc_, held);
  std::vector<COLORREF> pixels(static_cast<size_t>(width_) * height_);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // A pixel's bytes lie blue, green, red, unused. The bytes 00 00 FF 00 thus give RGB(255, 0,
    // 0), which is kRed.
    pixels[i] = RGB(bits[4 * i + 2], bits[4 * i + 1], bits[4 * i]);
  }
  return pixels;
}

COLORREF Surface::At(int x, int y) const { return GetPixel(dc_, x, y); }

int Surface::Count(COLORREF colour) const {
  std::vector<COLORREF> pixels = Pixels();
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

RECT Surface::BoundsOf(COLORREF colour) const {
  std::vector<COLORREF> pixels = Pixels();
  // The box starts inside out, so the first match sets all four sides: a single pixel at (3, 5)
  // gives {3, 5, 4, 6}. With no match, right stays 0 and the empty rectangle is returned.
  RECT box{width_, height_, 0, 0};
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (pixels[static_cast<size_t>(y) * width_ + x] != colour) continue;
      box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                 std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box.right > box.left ? box : RECT{0, 0, 0, 0};
}

void Surface::FillRandomly(uint32_t seed) {
  std::mt19937 random(seed);
  BITMAPINFO info{};
  info.bmiHeader =
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> bits(static_cast<size_t>(width_) * height_);
  // The mask keeps the unused top byte zero. The generator's sequence is set by the C++ standard,
  // so a seed gives the same picture on every run.
  for (uint32_t& p : bits) p = random() & 0xFFFFFF;
  SetDIBitsToDevice(dc_, 0, 0, width_, height_, 0, 0, 0, height_, bits.data(), &info,
                    DIB_RGB_COLORS);
}

testsupport::Picture Surface::Picture() const {
  testsupport::Picture picture{width_, height_, {}};
  for (COLORREF c : Pixels()) {
    // Red moves to the high byte here, the reverse of a COLORREF: 0x0000FF becomes 0xFF0000.
    picture.pixels.push_back((uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) |
                             GetBValue(c));
  }
  return picture;
}

void ViewTest::SetUp() {
  store_ = FdmCreateStore();
  ASSERT_EQ(FdmCreatePageSet(store_, &set_, kPageSlots, 0), 1);
  view_ = FdmOpenView(store_, &set_);
  ASSERT_NE(view_, 0);
  ASSERT_EQ(FdmOrd130(store_, view_, kPaneResolution, kPaneResolution), 1);
  MakeSurface(200, 200);
  Place(0, 0);
}

// The store lets go of the device context before the surface that owns it is destroyed. The page
// set is refreshed before its blocks are freed, and the store goes last because the calls above
// need it.
void ViewTest::TearDown() {
  FdmReleaseDC(store_);
  FdmCloseView(store_, view_);
  surface_.reset();
  FdmRefreshPageInfo(store_, &set_);
  for (uint32_t block : set_.blocks) MiscBlockFree(block);
  FdmDestroyStore(store_);
}

void ViewTest::MakeSurface(int width, int height, COLORREF fill) {
  surface_ = std::make_unique<Surface>(width, height, fill);
  ASSERT_EQ(FdmSetDC(store_, surface_->dc()), 1);
}

// The first transform has origin (0, 0), so the mapped values are the point's plain distance from
// the origin at this zoom. Used as the new origin they bring the point to client (0, 0); without
// the first call they would depend on the previous placement.
void ViewTest::Place(int left, int top, int zoom) {
  ASSERT_EQ(FdmSetViewTransform(store_, view_, kShownPage, 0, 0, zoom, zoom), 1);
  int x = FdmMapX(store_, view_, left);
  int y = FdmMapY(store_, view_, top);
  ASSERT_EQ(FdmSetViewTransform(store_, view_, kShownPage, x, y, zoom, zoom), 1);
}

int ViewTest::Draw(const Rec& record) { return FdmDrawFigureInView(store_, view_, record.data()); }

int ViewTest::Draw(std::initializer_list<const Rec*> records) {
  std::vector<const void*> list;
  for (const Rec* r : records) list.push_back(r->data());
  return FdmDrawRecords(store_, view_, list.data(), static_cast<int>(list.size()));
}

// Slot 0 stays the store's edit page afterwards. The first group added to an empty slot is its
// figure 0.
void ViewTest::AddSource(const Rec& group) {
  ASSERT_EQ(FdmSelectEditPage(store_, &set_, 0), 1);
  ASSERT_EQ(FdmAppendFigure(store_, group.data()), 1);
}

Rec ViewTest::Refreshed(Rec record) {
  // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_EQ(FdmRefreshFigure(store_, record.data(), 1), 1);
  return record;
}

void PagesTest::SetUp() {
  ViewTest::SetUp();
  ASSERT_EQ(FdmCreatePageSet(store_, &pages_, slots_, backgroundPages_), 1);
  pageView_ = FdmOpenView(store_, &pages_);
  ASSERT_NE(pageView_, 0);
  ASSERT_EQ(FdmOrd130(store_, pageView_, kPaneResolution, kPaneResolution), 1);
}

// The second view and page set go first, as the base class destroys the store they belong to.
void PagesTest::TearDown() {
  FdmCloseView(store_, pageView_);
  FdmRefreshPageInfo(store_, &pages_);
  for (uint32_t block : pages_.blocks) MiscBlockFree(block);
  ViewTest::TearDown();
}

void PagesTest::Add(int page, const Rec& record) {
  ASSERT_EQ(FdmSelectEditPage(store_, &pages_, page), 1);
  ASSERT_EQ(FdmAppendFigure(store_, record.data()), 1);
}

void PagesTest::Show(int page, int left, int top, int zoom) {
  ASSERT_EQ(FdmSetViewTransform(store_, pageView_, page, 0, 0, zoom, zoom), 1);
  int x = FdmMapX(store_, pageView_, left), y = FdmMapY(store_, pageView_, top);
  ASSERT_EQ(FdmSetViewTransform(store_, pageView_, page, x, y, zoom, zoom), 1);
}

// Replaces the whole style word, including the closure bits Square sets and the bit WithUserStyle
// adds. Pass 0x0400 again when styling a Square, and call WithUserStyle after this.
Rec Styled(Rec r, uint16_t style, uint16_t weight, COLORREF colour) {
  r.U16(6, style).U16(8, weight).I32(10, static_cast<int32_t>(colour));
  return r;
}

Rec WithUserStyle(Rec r, uint16_t cells, std::initializer_list<uint8_t> pattern) {
  std::vector<uint8_t> block{static_cast<uint8_t>(cells), static_cast<uint8_t>(cells >> 8)};
  block.insert(block.end(), pattern.begin(), pattern.end());
  // The block is six bytes whatever the pattern: 16 cells with {0xFF, 0x33} become 10 00 FF 33 00
  // 00. Pattern bytes after the fourth are cut off.
  block.resize(6, 0);
  Append(r, block);
  r.U16(6, static_cast<uint16_t>(r.ReadU16LE(6) | 0x0080));
  return r;
}

Rec Square(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Rec r =
      fdmtest::Polyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
  r.U16(6, 0x0400);
  return r;
}

Rec Unframed(Rec outline) { return WithUserStyle(std::move(outline), 1, {0}); }

Rec PointSet(std::initializer_list<std::pair<int32_t, int32_t>> points) {
  return fdmtest::Polyline(points, 5);
}

// Layout: a 44-byte head, a table of u16 offsets, then the outlines followed by the blocks. With
// one outline and one block the table takes 4 bytes, so the outline starts at 48. The bounds at 20
// to 35 are not set here; pass the result through Refreshed for them.
Rec Fill(std::initializer_list<Rec> outlines, const FillSetup& setup) {
  size_t entries = outlines.size() + setup.blocks.size();
  Rec r(44 + 2 * entries, 10);
  r.U16(6, static_cast<uint16_t>(outlines.size()));
  r.bytes[12] = setup.patternIndex;
  r.bytes[13] = static_cast<uint8_t>(setup.blocks.size());
  r.U16(16, setup.flags);
  r.bytes[18] = setup.code;
  r.I32(36, static_cast<int32_t>(setup.colour)).I32(40, static_cast<int32_t>(setup.second));
  size_t entry = 0;
  auto place = [&](std::vector<uint8_t> bytes) {
    // Parts start at even offsets, so an odd-sized one is followed by a zero byte that belongs to
    // neither part.
    if (r.bytes.size() % 2) r.bytes.push_back(0);
    r.U16(44 + 2 * entry++, static_cast<uint16_t>(r.bytes.size()));
    r.bytes.insert(r.bytes.end(), bytes.begin(), bytes.end());
  };
  for (Rec outline : outlines) {
    outline.bytes[0] = 0xFF;
    place(outline.bytes);
  }
  for (const std::vector<uint8_t>& block : setup.blocks) place(block);
  r.U16(4, static_cast<uint16_t>(r.bytes.size()));
  return r;
}

std::vector<uint8_t> UserBlock8(std::initializer_list<uint8_t> rows) {
  std::vector<uint8_t> block{8, 8};
  block.insert(block.end(), rows.begin(), rows.end());
  return block;
}

std::vector<uint8_t> GradationBlock(int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                                    std::initializer_list<std::pair<uint16_t, COLORREF>> stops) {
  // Without stops the block has form 1 and 32 bytes. With stops it has form 2, a count at 32 and
  // six bytes a stop: one stop gives 40 bytes and a stored count of 3, two more than the stops
  // passed.
  Rec b(stops.size() == 0 ? 32 : 34 + 6 * stops.size(), 0);
  b.U16(0, stops.size() == 0 ? 1 : 2).U16(2, static_cast<uint16_t>(b.bytes.size()));
  b.I32(4, sx).I32(8, sy).I32(12, ex).I32(16, ey);
  if (stops.size() != 0) {
    b.U16(32, static_cast<uint16_t>(stops.size() + 2));
    size_t at = 34;
    for (auto [position, colour] : stops) {
      b.U16(at, position).I32(at + 2, static_cast<int32_t>(colour));
      at += 6;
    }
  }
  return b.bytes;
}

// A scale of 1024 is life size and 64 angle units make a degree, so 2048 doubles the source and
// 5760 turns it by 90 degrees.
Rec Reference(uint16_t source, int32_t dx, int32_t dy, int16_t scaleX, int16_t scaleY,
              uint16_t angle) {
  Rec r(42, 12);
  r.U16(4, 42).U16(8, source).I32(10, dx).I32(14, dy);
  r.U16(18, static_cast<uint16_t>(scaleX)).U16(20, static_cast<uint16_t>(scaleY)).U16(22, angle);
  return r;
}

Rec Group(std::initializer_list<Rec> parts, int32_t referenceX, int32_t referenceY) {
  Rec r = fdmtest::Composite(parts);
  r.I32(44, referenceX).I32(48, referenceY);
  return r;
}

}  // namespace fdmviewtest
