// The shapes the icon editor draws with: lines with their end-pixel rule,
// ellipses over parallelograms, filled rectangles, points, the clip
// rectangle, exclusive-or rubber bands and a bitmap read back pixel by
// pixel.
#include <gtest/gtest.h>

#include <vector>

#include "bwgci/GciDraw.h"
#include "win/Gdi.h"

// Named apart from the other drawing tests of the program's unity build.
namespace gcishapes {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;

// Owns a 24-bit bitmap of a chosen background and reads it back either as text, for comparing
// shapes, or as raw colours, for comparing whole images.
class Bitmap {
 public:
  Bitmap(LONG width, LONG height, COLORREF background = kWhite) {
    description_ = {width, height, 24, background, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
  }
  ~Bitmap() {
    if (context_) GciFreeBitmap(context_);
  }
  HGCI get() const { return context_; }
  // The image as text rows: '#' the colour given, '.' anything else.
  std::vector<std::string> Rows(COLORREF ink) const {
    std::vector<std::string> rows;
    for (LONG y = 0; y < description_.height; ++y) {
      std::string row;
      for (LONG x = 0; x < description_.width; ++x) {
        row += GciGetPixel(context_, x, y) == ink ? '#' : '.';
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Row by row from the top, so two results of the same bitmap compare pixel for pixel.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> pixels;
    for (LONG y = 0; y < description_.height; ++y) {
      for (LONG x = 0; x < description_.width; ++x) pixels.push_back(GciGetPixel(context_, x, y));
    }
    return pixels;
  }

 private:
  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
};

TEST(GciShapesTest, ALineLeavesItsLastPixelOut) {
  struct Case {
    LONG x1, y1, x2, y2;
    std::vector<std::string> rows;
  };
  // The third line is drawn upwards and loses (3, 0), not (3, 4): the pixel left out is the end in
  // drawing order, whichever way the line runs.
  const Case cases[] = {
      {0, 0, 4, 4, {"#....", ".#...", "..#..", "...#.", "....."}},
      {1, 2, 4, 2, {".....", ".....", ".###.", ".....", "....."}},
      {3, 4, 3, 0, {".....", "...#.", "...#.", "...#.", "...#."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Bitmap bitmap(5, 5, kBlack);
    GciSetLineColor(bitmap.get(), kWhite);
    ASSERT_TRUE(GciLine(bitmap.get(), c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(bitmap.Rows(kWhite), c.rows);
  }
}

TEST(GciShapesTest, AnEllipseStandsInItsParallelogramAndFillsWhileFillingIsOn) {
  Bitmap bitmap(9, 9, kBlack);
  GciSetLineColor(bitmap.get(), kWhite);
  // Top left, bottom left and top right of a square from 1 to 8. The far sides are exclusive, so
  // the outline reaches column and row 7 and leaves 8 untouched.
  const POINT corners[3] = {{1, 1}, {1, 8}, {8, 1}};
  ASSERT_TRUE(GciEllipseInParallelogram(bitmap.get(), corners));
  const std::vector<std::string> outline = bitmap.Rows(kWhite);
  // The outline touches every side of the bounds within right - 1 and
  // bottom - 1, and leaves the centre empty.
  EXPECT_NE(outline[1].find('#'), std::string::npos);
  EXPECT_NE(outline[7].find('#'), std::string::npos);
  EXPECT_EQ(outline[8], ".........");
  EXPECT_EQ(outline[4][1], '#');
  EXPECT_EQ(outline[4][7], '#');
  EXPECT_EQ(outline[4][8], '.');
  EXPECT_EQ(outline[4][4], '.');
  EXPECT_EQ(outline[0], ".........");

  Bitmap filled(9, 9, kBlack);
  GciSetLineColor(filled.get(), kWhite);
  // Setters answer the previous value: a new context has a white fill colour and filling switched
  // off.
  EXPECT_EQ(GciSetFillColor(filled.get(), kRed), kWhite);
  EXPECT_EQ(GciSetFillMode(filled.get(), GCI_FILL_ON), GCI_FILL_OFF);
  ASSERT_TRUE(GciEllipseInParallelogram(filled.get(), corners));
  EXPECT_EQ(GciGetPixel(filled.get(), 4, 4), kRed);
  // The outline is the same as without filling.
  EXPECT_EQ(filled.Rows(kWhite), outline);
}

TEST(GciShapesTest, BadEllipsesAreRefused) {
  Bitmap bitmap(9, 9);
  EXPECT_FALSE(GciEllipseInParallelogram(bitmap.get(), nullptr));
  int32_t code = -1;
  ASSERT_TRUE(GciQueryContext(bitmap.get(), &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  const POINT far[3] = {{1, 1}, {3, 1 << 30}, {8, 1}};
  EXPECT_FALSE(GciEllipseInParallelogram(bitmap.get(), far));
  // Fill mode 2 is unknown and answers -1, which differs from both modes a successful call can
  // return.
  EXPECT_EQ(GciSetFillMode(bitmap.get(), 2), -1);
}

TEST(GciShapesTest, AFilledRectangleTakesTheFillColourInsideItsOutline) {
  Bitmap bitmap(6, 6, kBlack);
  GciSetLineColor(bitmap.get(), kWhite);
  GciSetFillColor(bitmap.get(), kGreen);
  GciSetFillMode(bitmap.get(), GCI_FILL_ON);
  // The outline takes columns and rows 1 to 4, which leaves the four pixels from (2, 2) to (3, 3)
  // for the fill.
  ASSERT_TRUE(GciRectangle(bitmap.get(), 1, 1, 5, 5));
  EXPECT_EQ(bitmap.Rows(kWhite),
            (std::vector<std::string>{"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
  EXPECT_EQ(bitmap.Rows(kGreen),
            (std::vector<std::string>{"......", "......", "..##..", "..##..", "......", "......"}));
  EXPECT_EQ(GciSetFillMode(bitmap.get(), GCI_FILL_OFF), GCI_FILL_ON);
  GciSetFillColor(bitmap.get(), kRed);
  // This smaller outline covers 1 to 3 and encloses just (2, 2). Red is the fill colour by now, so
  // the green found there is left from the first rectangle.
  ASSERT_TRUE(GciRectangle(bitmap.get(), 1, 1, 4, 4));
  EXPECT_EQ(GciGetPixel(bitmap.get(), 2, 2), kGreen);  // not filled again
}

TEST(GciShapesTest, ExclusiveOrShapesDrawnTwiceRestoreThePixels) {
  Bitmap bitmap(12, 12, kRed);
  const std::vector<COLORREF> before = bitmap.Pixels();
  GciSetLineColor(bitmap.get(), kWhite);
  GciSetRop(bitmap.get(), GCI_ROP_XOR);
  const POINT corners[3] = {{2, 2}, {2, 10}, {11, 2}};
  // Combining a pixel twice with the same colour gives it back, so the second pass must repeat the
  // same shapes. Pixels crossed by several shapes are restored as well, since each shape comes
  // twice.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(GciLine(bitmap.get(), 0, 0, 11, 7));
    ASSERT_TRUE(GciRectangle(bitmap.get(), 1, 1, 9, 9));
    ASSERT_TRUE(GciEllipseInParallelogram(bitmap.get(), corners));
    ASSERT_TRUE(GciPoint(bitmap.get(), 5, 5));
    if (pass == 0) {
      EXPECT_NE(bitmap.Pixels(), before);
      // The other three outlines pass this pixel by, so the point alone changes it. Had a second
      // shape crossed it, the two would have cancelled out.
      EXPECT_EQ(GciGetPixel(bitmap.get(), 5, 5), kRed ^ kWhite);
    }
  }
  EXPECT_EQ(bitmap.Pixels(), before);
}

TEST(GciShapesTest, TheClipRectangleKeepsDrawingInsideUntilItIsRemoved) {
  Bitmap bitmap(8, 3, kBlack);
  GciSetLineColor(bitmap.get(), kWhite);
  // Right is exclusive, so columns 2 to 4 remain open to drawing.
  const RECT clip{2, 0, 5, 3};
  ASSERT_TRUE(GciSetClipBox(bitmap.get(), &clip, 0));
  ASSERT_TRUE(GciLine(bitmap.get(), 0, 1, 8, 1));
  // Drawing outside the clip still succeeds; it just leaves no pixel. The same point is drawn
  // again after the clip is removed, and then it appears.
  ASSERT_TRUE(GciPoint(bitmap.get(), 6, 0));
  ASSERT_TRUE(GciFillRectangle(bitmap.get(), 0, 2, 8, 3, kWhite, nullptr));
  EXPECT_EQ(bitmap.Rows(kWhite), (std::vector<std::string>{"........", "..###...", "..###..."}));
  ASSERT_TRUE(GciSetClipBox(bitmap.get(), nullptr, 0));
  ASSERT_TRUE(GciPoint(bitmap.get(), 6, 0));
  EXPECT_EQ(GciGetPixel(bitmap.get(), 6, 0), kWhite);
}

TEST(GciShapesTest, PixelsAreReadOnlyInsideABitmapsImage) {
  Bitmap bitmap(3, 2, kGreen);
  EXPECT_EQ(GciGetPixel(bitmap.get(), 2, 1), kGreen);
  // One pixel past each of the four sides of a 3 x 2 image, whose last valid pixel is (2, 1).
  for (POINT outside : {POINT{3, 0}, POINT{0, 2}, POINT{-1, 0}, POINT{0, -1}}) {
    EXPECT_EQ(GciGetPixel(bitmap.get(), outside.x, outside.y), CLR_INVALID);
  }
  // A context without a bitmap has no pixels, so reading gives the invalid colour and drawing a
  // point fails.
  HGCI plain = GciCreateContext(nullptr);
  EXPECT_EQ(GciGetPixel(plain, 0, 0), CLR_INVALID);
  EXPECT_FALSE(GciPoint(plain, 0, 0));
  GciDestroyContext(plain);
}

}  // namespace
}  // namespace gcishapes
