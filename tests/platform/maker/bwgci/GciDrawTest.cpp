// Drawing through graphics contexts: off-screen images, line colour, pens,
// raster operations, rectangles and the errors a context reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bwgci/GciDraw.h"
#include "win/Gdi.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

// A bitmap context of the given size, white, freed with the test.
class Bitmap {
 public:
  Bitmap(LONG width, LONG height, WORD bitCount = 32) {
    description_ = {width, height, bitCount, kWhite, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
  }
  ~Bitmap() {
    if (context_) GciFreeBitmap(context_);
  }
  HGCI get() const { return context_; }
  const GciBitmapDescription& description() const { return description_; }
  COLORREF PixelAt(int x, int y) const {
    HDC dc = nullptr;
    return GciGetDC(context_, &dc) ? GetPixel(dc, x, y) : CLR_INVALID;
  }

 private:
  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
};

TEST(GciDrawTest, ABitmapStartsInItsBackgroundColourAndGivesItsBits) {
  for (WORD bitCount : {24, 32}) {
    SCOPED_TRACE(bitCount);
    Bitmap bitmap(5, 3, bitCount);
    ASSERT_NE(bitmap.get(), nullptr);
    EXPECT_EQ(bitmap.description().stride, bitCount == 24 ? 16 : 20);
    ASSERT_NE(bitmap.description().bits, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(bitmap.description().bits);
    // Every byte of every pixel of the last row is white.
    const int pixelBytes = bitCount / 8;
    for (int x = 0; x < 5; ++x) {
      for (int b = 0; b < 3; ++b)
        EXPECT_EQ(bytes[2 * bitmap.description().stride + pixelBytes * x + b], 0xFF);
    }
    EXPECT_EQ(bitmap.PixelAt(4, 2), kWhite);
    int32_t code = -1;
    EXPECT_TRUE(GciQueryContext(nullptr, &code));
    EXPECT_EQ(code, GCI_ERROR_NONE);
  }
}

TEST(GciDrawTest, ABitmapThatCannotBeMadeTellsWhy) {
  struct Case {
    LONG width, height;
    WORD bitCount;
    int32_t code;
  };
  const Case cases[] = {{0, 10, 32, GCI_ERROR_BAD_ARGUMENT},
                        {10, -1, 32, GCI_ERROR_BAD_ARGUMENT},
                        {10, 10, 8, GCI_ERROR_BAD_ARGUMENT},
                        {100000, 100000, 32, GCI_ERROR_NO_MEMORY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    GciBitmapDescription description{c.width, c.height, c.bitCount, kWhite, nullptr, 0};
    EXPECT_EQ(GciCreateBitmap(nullptr, &description), nullptr);
    int32_t code = -1;
    ASSERT_TRUE(GciQueryContext(nullptr, &code));
    EXPECT_EQ(code, c.code);
  }
}

TEST(GciDrawTest, SelectingAPenMakesItsColourTheLineColour) {
  Bitmap bitmap(4, 4);
  HGCIOBJ pen = nullptr;
  const GciPenDescription red{GCI_PEN_SOLID, kRed};
  ASSERT_TRUE(GciCreatePen(bitmap.get(), &red, &pen));
  EXPECT_EQ(GciSetLineColor(bitmap.get(), 0x123456), 0u);
  EXPECT_EQ(GciSelectObject(bitmap.get(), pen), nullptr);
  EXPECT_EQ(GciGetLineColor(bitmap.get()), kRed);
  EXPECT_EQ(GciSelectObject(bitmap.get(), nullptr), pen);
  EXPECT_TRUE(GciReleaseObject(pen));
  const GciPenDescription unknown{7, kRed};
  EXPECT_FALSE(GciCreatePen(bitmap.get(), &unknown, &pen));
  EXPECT_EQ(pen, nullptr);
  int32_t code = 0;
  ASSERT_TRUE(GciQueryContext(bitmap.get(), &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
}

TEST(GciDrawTest, RectanglesOutlineWithGdisRuleAndExclusiveOrUndoesThem) {
  Bitmap bitmap(8, 8);
  GciSetLineColor(bitmap.get(), kRed);
  ASSERT_TRUE(GciRectangle(bitmap.get(), 1, 1, 5, 4));
  EXPECT_EQ(bitmap.PixelAt(1, 1), kRed);
  EXPECT_EQ(bitmap.PixelAt(4, 3), kRed);
  EXPECT_EQ(bitmap.PixelAt(5, 4), kWhite);  // right and bottom lie inside
  EXPECT_EQ(bitmap.PixelAt(2, 2), kWhite);  // not filled

  EXPECT_EQ(GciSetRop(bitmap.get(), GCI_ROP_XOR), GCI_ROP_COPY);
  EXPECT_EQ(GciSetRop(bitmap.get(), 7), -1);
  const std::vector<uint8_t> before(
      static_cast<const uint8_t*>(bitmap.description().bits),
      static_cast<const uint8_t*>(bitmap.description().bits) + 8 * bitmap.description().stride);
  ASSERT_TRUE(GciRectangle(bitmap.get(), 0, 0, 8, 8));
  EXPECT_EQ(bitmap.PixelAt(0, 7), kWhite ^ kRed);
  ASSERT_TRUE(GciRectangle(bitmap.get(), 0, 0, 8, 8));
  EXPECT_EQ(0, std::memcmp(before.data(), bitmap.description().bits, before.size()));
}

// Sides more than 2^31 apart: the outline and the line run past the
// bitmap on both ends and draw what lies on it, the sides' distance never
// taken in 32 bits.
TEST(GciDrawTest, RectanglesAndLinesWithSidesFarApartDrawWhatLiesInside) {
  constexpr LONG kFar = 2'000'000'000;
  struct Case {
    bool copy;  // the copy raster operation, else exclusive-or
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.copy);
    Bitmap bitmap(8, 8);
    GciSetLineColor(bitmap.get(), kRed);
    GciSetRop(bitmap.get(), c.copy ? GCI_ROP_COPY : GCI_ROP_XOR);
    const COLORREF drawn = c.copy ? kRed : (kWhite ^ kRed);
    // The top side lies on row 2; the other sides lie far outside.
    ASSERT_TRUE(GciRectangle(bitmap.get(), -kFar, 2, kFar, kFar));
    EXPECT_EQ(bitmap.PixelAt(0, 2), drawn);
    EXPECT_EQ(bitmap.PixelAt(7, 2), drawn);
    EXPECT_EQ(bitmap.PixelAt(3, 3), kWhite);
    // A filled one covers the bitmap from row 5 down.
    GciSetFillMode(bitmap.get(), GCI_FILL_ON);
    GciSetFillColor(bitmap.get(), 0x00FF00);
    ASSERT_TRUE(GciRectangle(bitmap.get(), -kFar, 5, kFar, kFar));
    EXPECT_EQ(bitmap.PixelAt(4, 6), c.copy ? 0x00FF00u : kWhite ^ 0x00FF00u);
    EXPECT_EQ(bitmap.PixelAt(4, 4), kWhite);
    GciSetFillMode(bitmap.get(), GCI_FILL_OFF);
    // A line along row 1 from far left to far right.
    ASSERT_TRUE(GciLine(bitmap.get(), -kFar, 1, kFar, 1));
    EXPECT_EQ(bitmap.PixelAt(0, 1), drawn);
    EXPECT_EQ(bitmap.PixelAt(7, 1), drawn);
    EXPECT_EQ(bitmap.PixelAt(7, 0), kWhite);
    // And a steep one down column 6.
    ASSERT_TRUE(GciLine(bitmap.get(), 6, -kFar, 6, kFar));
    EXPECT_EQ(bitmap.PixelAt(6, 0), drawn);
    EXPECT_EQ(bitmap.PixelAt(6, 3), drawn);
    EXPECT_EQ(bitmap.PixelAt(5, 3), kWhite);
  }
}

// An ellipse whose bounds lie more than 2^31 apart draws the part of its
// outline that crosses the bitmap: a flat one shows its top and bottom
// as rows, a huge one its left side as a column. The fill covers what lies
// inside, the outline's pixels left as drawn.
TEST(GciDrawTest, EllipsesWithSidesFarApartDrawWhatLiesInside) {
  constexpr LONG kFar = 2'000'000'000;
  constexpr COLORREF kBlue = 0xFF0000;
  struct Case {
    const char* what;
    POINT corners[3];
    std::vector<std::string> rows;  // '#' outline, '+' fill, '.' untouched
  };
  const Case cases[] = {
      {"flat across",
       {{-kFar, 2}, {-kFar, 8}, {kFar, 2}},
       {"........", "........", "########", "++++++++", "++++++++", "++++++++", "++++++++",
        "########"}},
      {"huge, its left side down column 3",
       {{3, -1'000'000'000}, {3, 1'000'000'008}, {2'000'000'003, -1'000'000'000}},
       {"...#++++", "...#++++", "...#++++", "...#++++", "...#++++", "...#++++", "...#++++",
        "...#++++"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool filled : {false, true}) {
      Bitmap bitmap(8, 8);
      GciSetLineColor(bitmap.get(), kRed);
      GciSetFillColor(bitmap.get(), kBlue);
      GciSetFillMode(bitmap.get(), filled ? GCI_FILL_ON : GCI_FILL_OFF);
      ASSERT_TRUE(GciEllipseInParallelogram(bitmap.get(), c.corners));
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          const char want = c.rows[y][x];
          const COLORREF colour = want == '#' ? kRed : want == '+' && filled ? kBlue : kWhite;
          ASSERT_EQ(bitmap.PixelAt(x, y), colour) << filled << " " << x << "," << y;
        }
      }
    }
  }
}

// A selected pen gives the outline its width and form: a 3-pixel solid
// pen widens it about the 1-pixel outline, a dotted one leaves gaps of
// three pixels between dots of three.
TEST(GciDrawTest, RectanglesTakeTheSelectedPensWidthAndDots) {
  Bitmap bitmap(40, 12);
  HGCIOBJ pen = nullptr;
  const GciPenDescription wide{GCI_PEN_SOLID, kRed, 3};
  ASSERT_TRUE(GciCreatePen(bitmap.get(), &wide, &pen));
  GciSelectObject(bitmap.get(), pen);
  ASSERT_TRUE(GciRectangle(bitmap.get(), 2, 2, 20, 10));
  for (int y : {1, 2, 3}) EXPECT_EQ(bitmap.PixelAt(10, y), kRed) << y;
  EXPECT_EQ(bitmap.PixelAt(10, 0), kWhite);
  EXPECT_EQ(bitmap.PixelAt(10, 4), kWhite);
  GciSelectObject(bitmap.get(), nullptr);
  GciReleaseObject(pen);

  const GciPenDescription dots{GCI_PEN_DOTTED, kRed, 1};
  ASSERT_TRUE(GciCreatePen(bitmap.get(), &dots, &pen));
  GciSelectObject(bitmap.get(), pen);
  ASSERT_TRUE(GciRectangle(bitmap.get(), 22, 2, 40, 10));
  int red = 0, changes = 0;
  for (int x = 22; x < 39; ++x) {
    red += bitmap.PixelAt(x, 2) == kRed;
    changes += bitmap.PixelAt(x, 2) != bitmap.PixelAt(x + 1, 2);
  }
  EXPECT_GE(red, 7);
  EXPECT_LE(red, 10);
  EXPECT_GE(changes, 4);
  GciSelectObject(bitmap.get(), nullptr);
  GciReleaseObject(pen);
}

TEST(GciDrawTest, FillsPaintTheWholeRectangleOrTheTilesSetDots) {
  Bitmap bitmap(10, 10);
  ASSERT_TRUE(GciFillRectangle(bitmap.get(), 1, 2, 4, 5, kRed, nullptr));
  EXPECT_EQ(bitmap.PixelAt(1, 2), kRed);
  EXPECT_EQ(bitmap.PixelAt(3, 4), kRed);
  EXPECT_EQ(bitmap.PixelAt(4, 4), kWhite);  // right and bottom lie outside
  EXPECT_EQ(bitmap.PixelAt(3, 5), kWhite);

  // Bit 7 the leftmost dot of a tile anchored at the origin: every other
  // dot of row 0 and none of row 1.
  const uint8_t rows[8] = {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00};
  Bitmap tiled(10, 10);
  ASSERT_TRUE(GciFillRectangle(tiled.get(), 0, 0, 10, 2, kRed, rows));
  EXPECT_EQ(tiled.PixelAt(0, 0), kRed);
  EXPECT_EQ(tiled.PixelAt(1, 0), kWhite);
  EXPECT_EQ(tiled.PixelAt(8, 0), kRed);
  EXPECT_EQ(tiled.PixelAt(0, 1), kWhite);

  // By exclusive or, twice leaves the pixels as they were.
  GciSetRop(tiled.get(), GCI_ROP_XOR);
  ASSERT_TRUE(GciFillRectangle(tiled.get(), 0, 0, 10, 10, kRed, nullptr));
  EXPECT_EQ(tiled.PixelAt(0, 0), 0u);  // red over red
  EXPECT_EQ(tiled.PixelAt(1, 0), kWhite ^ kRed);
  ASSERT_TRUE(GciFillRectangle(tiled.get(), 0, 0, 10, 10, kRed, nullptr));
  EXPECT_EQ(tiled.PixelAt(0, 0), kRed);
  EXPECT_EQ(tiled.PixelAt(1, 0), kWhite);
}

TEST(GciDrawTest, AnImageIsCopiedInItsColoursInsideTheClip) {
  constexpr COLORREF kBlue = 0xFF0000;
  constexpr COLORREF kOdd = 0x123456;
  // Three by two: red, blue, odd over odd, red, blue.
  const COLORREF image[] = {kRed, kBlue, kOdd, kOdd, kRed, kBlue};
  Bitmap bitmap(8, 8);
  GciSetRop(bitmap.get(), GCI_ROP_XOR);  // takes no part in a copy
  ASSERT_TRUE(GciDrawImage(bitmap.get(), 2, 3, 3, 2, image));
  EXPECT_EQ(bitmap.PixelAt(2, 3), kRed);
  EXPECT_EQ(bitmap.PixelAt(3, 3), kBlue);
  EXPECT_EQ(bitmap.PixelAt(4, 3), kOdd);
  EXPECT_EQ(bitmap.PixelAt(2, 4), kOdd);
  EXPECT_EQ(bitmap.PixelAt(4, 4), kBlue);
  EXPECT_EQ(bitmap.PixelAt(5, 3), kWhite);
  EXPECT_EQ(bitmap.PixelAt(2, 5), kWhite);
  EXPECT_EQ(bitmap.PixelAt(1, 3), kWhite);

  // The clip keeps the first column out; an image running past the
  // bitmap's edge is cut there.
  Bitmap clipped(4, 4);
  const RECT clip{1, 0, 4, 4};
  GciSetClipBox(clipped.get(), &clip, 0);
  ASSERT_TRUE(GciDrawImage(clipped.get(), 0, 2, 3, 2, image));
  EXPECT_EQ(clipped.PixelAt(0, 2), kWhite);
  EXPECT_EQ(clipped.PixelAt(1, 2), kBlue);
  EXPECT_EQ(clipped.PixelAt(2, 3), kBlue);
  ASSERT_TRUE(GciDrawImage(clipped.get(), 3, 3, 3, 2, image));
  EXPECT_EQ(clipped.PixelAt(3, 3), kRed);

  int32_t code = 0;
  EXPECT_FALSE(GciDrawImage(bitmap.get(), 0, 0, 0, 2, image));
  ASSERT_TRUE(GciQueryContext(bitmap.get(), &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  EXPECT_FALSE(GciDrawImage(bitmap.get(), 0, 0, 3, 2, nullptr));
  EXPECT_FALSE(GciDrawImage(bitmap.get(), 0, 0, 100000, 100000, image));
  ASSERT_TRUE(GciQueryContext(bitmap.get(), &code));
  EXPECT_EQ(code, GCI_ERROR_NO_MEMORY);
  HGCI unattached = GciCreateContext(nullptr);
  EXPECT_FALSE(GciDrawImage(unattached, 0, 0, 3, 2, image));
  ASSERT_TRUE(GciQueryContext(unattached, &code));
  EXPECT_EQ(code, GCI_ERROR_NO_TARGET);
  GciDestroyContext(unattached);
}

TEST(GciDrawTest, AContextWithoutADeviceContextDrawsNothing) {
  HGCI context = GciCreateContext(nullptr);
  HDC dc = reinterpret_cast<HDC>(1);
  EXPECT_FALSE(GciGetDC(context, &dc));
  EXPECT_EQ(dc, nullptr);
  EXPECT_FALSE(GciRectangle(context, 0, 0, 4, 4));
  int32_t code = 0;
  ASSERT_TRUE(GciQueryContext(context, &code));
  EXPECT_EQ(code, GCI_ERROR_NO_TARGET);
  EXPECT_FALSE(GciFreeBitmap(context));  // no bitmap context
  EXPECT_TRUE(GciDestroyContext(context));
  EXPECT_FALSE(GciQueryContext(context, &code));
}

TEST(GciDrawTest, AnAttachedDeviceContextTakesTheDrawing) {
  Bitmap target(6, 6);
  HDC targetDc = nullptr;
  ASSERT_TRUE(GciGetDC(target.get(), &targetDc));
  HGCI context = GciCreateContext(nullptr);
  ASSERT_TRUE(GciAttachDC(context, targetDc));
  GciSetLineColor(context, kRed);
  ASSERT_TRUE(GciRectangle(context, 2, 2, 4, 4));
  EXPECT_EQ(target.PixelAt(3, 3), kRed);
  ASSERT_TRUE(GciDetachDC(context));
  EXPECT_FALSE(GciRectangle(context, 2, 2, 4, 4));
  EXPECT_TRUE(GciDestroyContext(context));
}

}  // namespace

namespace {

TEST(GciDrawTest, LinesTakeThePensWidthAndExclusiveOrUndoesThem) {
  Bitmap bitmap(20, 20);
  GciSetLineColor(bitmap.get(), kRed);
  ASSERT_TRUE(GciLine(bitmap.get(), 2, 10, 18, 10));  // no pen: one pixel
  EXPECT_EQ(bitmap.PixelAt(5, 10), kRed);
  EXPECT_EQ(bitmap.PixelAt(5, 9), kWhite);
  EXPECT_EQ(bitmap.PixelAt(5, 11), kWhite);
  HGCIOBJ pen = nullptr;
  const GciPenDescription wide{GCI_PEN_SOLID, 0x00FF00, 5};
  ASSERT_TRUE(GciCreatePen(bitmap.get(), &wide, &pen));
  GciSelectObject(bitmap.get(), pen);
  GciSetRop(bitmap.get(), GCI_ROP_XOR);
  const std::vector<uint8_t> before(
      static_cast<const uint8_t*>(bitmap.description().bits),
      static_cast<const uint8_t*>(bitmap.description().bits) + 20 * bitmap.description().stride);
  ASSERT_TRUE(GciLine(bitmap.get(), 10, 2, 10, 18));
  int across = 0;
  for (int x = 0; x < 20; ++x) across += bitmap.PixelAt(x, 5) != kWhite ? 1 : 0;
  EXPECT_EQ(across, 5);
  ASSERT_TRUE(GciLine(bitmap.get(), 10, 2, 10, 18));
  const std::vector<uint8_t> after(
      static_cast<const uint8_t*>(bitmap.description().bits),
      static_cast<const uint8_t*>(bitmap.description().bits) + 20 * bitmap.description().stride);
  EXPECT_EQ(before, after);
  GciSelectObject(bitmap.get(), nullptr);
  GciReleaseObject(pen);
  HGCI bare = GciCreateContext(nullptr);
  EXPECT_FALSE(GciLine(bare, 0, 0, 1, 1));
  GciDestroyContext(bare);
}

}  // namespace

namespace {

TEST(GciDrawTest, TheDibHeaderDescribesTheBlockGetDibBitsFills) {
  Bitmap bitmap(5, 3);
  ASSERT_NE(bitmap.get(), nullptr);
  BITMAPINFOHEADER header{};
  ASSERT_TRUE(GciGetDibHeader(bitmap.get(), 24, &header));
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 5);
  EXPECT_EQ(header.biHeight, 3);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, BI_RGB);
  // Rows of 15 bytes padded to 16.
  EXPECT_EQ(header.biSizeImage, 48u);
  std::vector<uint8_t> rows(header.biSizeImage);
  EXPECT_TRUE(GciGetDibBits(bitmap.get(), 24, rows.data(), rows.size()));
  EXPECT_FALSE(GciGetDibBits(bitmap.get(), 24, rows.data(), rows.size() - 1));

  EXPECT_FALSE(GciGetDibHeader(bitmap.get(), 32, &header));
  EXPECT_FALSE(GciGetDibHeader(bitmap.get(), 24, nullptr));
  int32_t code = -1;
  EXPECT_TRUE(GciQueryContext(bitmap.get(), &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
}

}  // namespace
