// Filled shapes: hatches, pattern brushes from one-bit images, the brush
// origin, the filling bracket, one-bit images and the viewport record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "win/Gdi.h"

namespace {

// A COLORREF keeps red in its low byte and blue in its high one, so these constants read backwards
// beside the usual RGB notation: 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// Owns one bitmap context for the length of a test. The description is a member, not a local,
// because the library writes the stride and the address of the bits back into it and a test may
// read both later.
class Image {
 public:
  // The bits start as null and the stride as 0, to be filled in by the creation call. A failed
  // creation leaves the context null, which the destructor allows for.
  Image(LONG width, LONG height, WORD bitCount = 32, COLORREF background = kWhite) {
    description_ = {width, height, bitCount, background, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
  }
  ~Image() {
    if (context_) GciFreeBitmap(context_);
  }
  HGCI get() const { return context_; }
  const GciBitmapDescription& description() const { return description_; }
  // Fills the rectangle inside a filling bracket.
  void Fill(LONG left, LONG top, LONG right, LONG bottom) {
    // A failed ASSERT returns from this helper alone, which must therefore be void. The calling
    // test runs on and still compares its pixels.
    ASSERT_TRUE(GciBeginFill(context_));
    ASSERT_TRUE(GciRectangle(context_, left, top, right, bottom));
    ASSERT_TRUE(GciEndFill(context_));
  }

 private:
  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
};

TEST(GciFillTest, HatchesSixteenAndSeventeenAreTheFillAndTheBackgroundColourAlone) {
  struct Case {
    int hatch;
    COLORREF everywhere;
  };
  for (const Case& c : {Case{16, kRed}, Case{17, kBlue}}) {
    SCOPED_TRACE(c.hatch);
    Image image(10, 10);
    ASSERT_NE(image.get(), nullptr);
    // The setter answers the hatch it replaces, and a new context starts with 0.
    EXPECT_EQ(GciSetHatch(image.get(), c.hatch), 0);
    GciSetFillColor(image.get(), kRed);
    GciSetHatchBkColor(image.get(), kBlue);
    // Right and bottom are exclusive, so columns and rows 1 to 8 are painted and a white frame one
    // pixel wide has to survive.
    image.Fill(1, 1, 9, 9);
    for (LONG y = 0; y < 10; ++y) {
      for (LONG x = 0; x < 10; ++x) {
        const bool inside = x >= 1 && x < 9 && y >= 1 && y < 9;
        ASSERT_EQ(GciGetPixel(image.get(), x, y), inside ? c.everywhere : kWhite) << x << "," << y;
      }
    }
  }
}

TEST(GciFillTest, AHatchIsTiledFromTheBrushOriginAndUnknownHatchesAreRefused) {
  uint8_t rows[8];
  ASSERT_TRUE(GciStockHatchRows(5, rows));
  Image image(16, 16);
  // Stock styles follow the hatches 1 to 17, so style n is selected as n + 15: style 5 becomes
  // hatch 20.
  GciSetHatch(image.get(), 5 + 15);
  GciSetFillColor(image.get(), kBlack);
  GciSetHatchBkColor(image.get(), kWhite);
  ASSERT_TRUE(GciSetBrushOrigin(image.get(), 3, 2, 0));
  image.Fill(0, 0, 16, 16);
  for (LONG y = 0; y < 16; ++y) {
    for (LONG x = 0; x < 16; ++x) {
      // Adding 16, a multiple of the tile size, keeps the remainder from going negative left of or
      // above the origin without shifting the tile. At x = 0 the column is (0 - 3 + 16) % 8 = 5,
      // tested with the mask 0x04; at y = 0 the row is 14 % 8 = 6.
      const bool set = rows[(y - 2 + 16) % 8] & (0x80 >> ((x - 3 + 16) % 8));
      ASSERT_EQ(GciGetPixel(image.get(), x, y), set ? kBlack : kWhite) << x << "," << y;
    }
  }
  // Style 90 is the last one, so 105 is the highest hatch and 106 the first number past it.
  for (int bad : {106, -1, -16}) {
    EXPECT_EQ(GciSetHatch(image.get(), bad), -1);
    int32_t code = 0;
    ASSERT_TRUE(GciQueryContext(image.get(), &code));
    EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  }
  // The refused calls above must leave the hatch as it was, which is still 5 + 15.
  EXPECT_EQ(GciGetHatch(image.get()), 20);
  EXPECT_FALSE(GciStockHatchRows(0, rows));
  EXPECT_FALSE(GciStockHatchRows(91, rows));
}

TEST(GciFillTest, ShadeHatchesSetFourDotsMorePerStepAndKeepTheLighterShadesDots) {
  // Begins with no dots, so shade 1 passes the comparison with a lighter shade trivially.
  uint8_t lighter[8] = {};
  for (int shade = 1; shade <= 15; ++shade) {
    SCOPED_TRACE(shade);
    uint8_t rows[8];
    ASSERT_TRUE(GciShadeHatchRows(shade, rows));
    int dots = 0;
    for (int y = 0; y < 8; ++y) {
      dots += __builtin_popcount(rows[y]);
      // The AND gives back the lighter row only if none of its dots went missing, so going one
      // shade up adds dots and moves none.
      EXPECT_EQ(rows[y] & lighter[y], lighter[y]) << "row " << y;
      // The tile repeats every four dots both ways.
      EXPECT_EQ(rows[y], rows[(y + 4) % 8]);
      // Equal halves of the byte mean the row repeats after four dots; together with the row check
      // above, the tile is four copies of one 4 x 4 cell.
      EXPECT_EQ(rows[y] >> 4, rows[y] & 0x0F);
    }
    // Each step adds one dot to the 4 x 4 cell, which stands four times in the tile. Shade 15 thus
    // has 60 of the 64 dots, and a shade 16 would be solid, which is why the range ends before it.
    EXPECT_EQ(dots, 4 * shade);
    std::copy(rows, rows + 8, lighter);
  }
  // Shade 8 is the checkerboard.
  uint8_t half[8];
  ASSERT_TRUE(GciShadeHatchRows(8, half));
  // The two bytes are each other's complement, so neighbouring rows are shifted by one dot.
  for (int y = 0; y < 8; ++y) EXPECT_EQ(half[y], y % 2 == 0 ? 0xAA : 0x55) << y;
  uint8_t rows[8];
  EXPECT_FALSE(GciShadeHatchRows(0, rows));
  EXPECT_FALSE(GciShadeHatchRows(16, rows));
}

TEST(GciFillTest, AShadeHatchFillsItsDotsInTheFillColourAndTheRestInTheBackground) {
  // The lightest shade, the even one and the darkest. Each gets a new image, so the hatch replaced
  // is 0 every time.
  for (int shade : {1, 8, 15}) {
    SCOPED_TRACE(shade);
    uint8_t rows[8];
    ASSERT_TRUE(GciShadeHatchRows(shade, rows));
    Image image(12, 12);
    EXPECT_EQ(GciSetHatch(image.get(), shade), 0);
    EXPECT_EQ(GciGetHatch(image.get()), shade);
    GciSetFillColor(image.get(), kRed);
    GciSetHatchBkColor(image.get(), kBlue);
    ASSERT_TRUE(GciSetBrushOrigin(image.get(), 1, 3, 0));
    image.Fill(0, 0, 12, 12);
    for (LONG y = 0; y < 12; ++y) {
      for (LONG x = 0; x < 12; ++x) {
        // The largest origin offset is 3, so adding 8 is enough to stay positive. Pixel (0, 0)
        // takes column 7 and row 5 of the tile.
        const bool set = rows[(y - 3 + 8) % 8] & (0x80 >> ((x - 1 + 8) % 8));
        ASSERT_EQ(GciGetPixel(image.get(), x, y), set ? kRed : kBlue) << x << "," << y;
      }
    }
  }
}

TEST(GciFillTest, StockStylesDifferFromOneAnother) {
  std::vector<std::vector<uint8_t>> seen;
  for (int style = 1; style <= kGciStockHatchStyles; ++style) {
    uint8_t rows[8];
    ASSERT_TRUE(GciStockHatchRows(style, rows));
    // The rows are copied out because the buffer is a local of this loop pass.
    seen.emplace_back(rows, rows + 8);
  }
  // Every style looks different from the one before it.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i + 1;
}

TEST(GciFillTest, APatternBrushPaintsItsSetAndClearDotsFromTheOrigin) {
  Image image(12, 12);
  // A 4 x 4 pattern: only its dot (1, 2) set.
  const uint8_t bits[4] = {0x00, 0x00, 0x40, 0x00};
  // One byte holds one row, with the leftmost dot in the top bit: 0x40 in the third byte is column
  // 1 of row 2. Set dots take the first colour, red, and clear dots the second, blue.
  const GciRegionDescription pattern{GCI_REGION_PATTERN, 4, 4, 1, kRed, kBlue, bits};
  HGCIOBJ brush = nullptr;
  ASSERT_TRUE(GciCreateRegion(image.get(), &pattern, &brush));
  const COLORREF line = GciGetLineColor(image.get());
  // Null because no brush was selected before. The line colour is compared around the call to show
  // that selecting a brush leaves the pen's side of the context alone.
  EXPECT_EQ(GciSelectObject(image.get(), brush), nullptr);
  EXPECT_EQ(GciGetLineColor(image.get()), line);
  // The origin is put on the corner of the filled square, so dot (0, 0) of the pattern lands on
  // pixel (2, 2).
  GciSetBrushOrigin(image.get(), 2, 2, 0);
  image.Fill(2, 2, 10, 10);
  for (LONG y = 2; y < 10; ++y) {
    for (LONG x = 2; x < 10; ++x) {
      // The period is 4 in both directions: (3, 4) is the first red pixel, followed by (7, 4), (3,
      // 8) and (7, 8).
      const bool set = (x - 2) % 4 == 1 && (y - 2) % 4 == 2;
      ASSERT_EQ(GciGetPixel(image.get(), x, y), set ? kRed : kBlue) << x << "," << y;
    }
  }
  EXPECT_EQ(GciGetPixel(image.get(), 10, 10), kWhite);
  // Selecting null takes the brush out of the context before its handle is released.
  GciSelectObject(image.get(), nullptr);
  EXPECT_TRUE(GciReleaseObject(brush));

  // Each entry spoils one field of the pattern accepted above: two unknown kinds, a width of 0, a
  // width of 9 and missing bits.
  const GciRegionDescription bad[] = {
      {0, 4, 4, 1, kRed, kBlue, bits},
      {4, 4, 4, 1, kRed, kBlue, bits},
      {GCI_REGION_PATTERN, 0, 4, 1, kRed, kBlue, bits},
      {GCI_REGION_PATTERN, 9, 4, 1, kRed, kBlue, bits},
      {GCI_REGION_PATTERN, 4, 4, 1, kRed, kBlue, nullptr},
  };
  for (const GciRegionDescription& b : bad) {
    // Starts as a non-null value that is never used as a handle, so the null found afterwards
    // proves that the refused call wrote it.
    HGCIOBJ none = reinterpret_cast<HGCIOBJ>(1);
    EXPECT_FALSE(GciCreateRegion(image.get(), &b, &none));
    EXPECT_EQ(none, nullptr);
  }
}

// A clipping region keeps drawing inside its rectangle once selected, even
// after it is released; the next region replaces it and answers it.
TEST(GciFillTest, ASelectedClippingRegionKeepsDrawingInsideItsRectangle) {
  Image image(10, 10);
  GciSetHatch(image.get(), 16);
  GciSetFillColor(image.get(), kRed);
  HGCIOBJ pen = nullptr;
  const GciPenDescription solid{GCI_PEN_SOLID, kBlue, 1};
  ASSERT_TRUE(GciCreatePen(image.get(), &solid, &pen));
  GciSelectObject(image.get(), pen);

  // The two sizes after the kind are width and height. With left 2 and top 5 the region covers
  // columns 2 to 5 and rows 5 to 7.
  GciRegionDescription clip{GCI_REGION_CLIP, 4, 3, 0, 0, 0, nullptr};
  clip.left = 2;
  clip.top = 5;
  HGCIOBJ region = nullptr;
  ASSERT_TRUE(GciCreateRegion(image.get(), &clip, &region));
  // Null even though a pen is already selected: pens and regions are held separately, and the
  // answer concerns the previous region.
  EXPECT_EQ(GciSelectObject(image.get(), region), nullptr);
  EXPECT_TRUE(GciReleaseObject(region));
  image.Fill(0, 0, 10, 10);
  for (LONG y = 0; y < 10; ++y) {
    for (LONG x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 5 && y < 8;
      ASSERT_EQ(GciGetPixel(image.get(), x, y), inside ? kRed : kWhite) << x << "," << y;
    }
  }
  // The pen stays selected: a line draws in its colour, inside the region.
  ASSERT_TRUE(GciLine(image.get(), 0, 6, 10, 6));
  EXPECT_EQ(GciGetPixel(image.get(), 3, 6), kBlue);
  EXPECT_EQ(GciGetPixel(image.get(), 7, 6), kWhite);

  // An empty region lets nothing through; the next selection answers it.
  GciRegionDescription empty{GCI_REGION_CLIP, 0, 0, 0, 0, 0, nullptr};
  HGCIOBJ nothing = nullptr;
  ASSERT_TRUE(GciCreateRegion(image.get(), &empty, &nothing));
  GciSelectObject(image.get(), nothing);
  // The colour changes from red to blue so that a fill leaking through the empty region would be
  // seen at (3, 7), which has to stay red.
  GciSetFillColor(image.get(), kBlue);
  image.Fill(0, 0, 10, 10);
  EXPECT_EQ(GciGetPixel(image.get(), 3, 6), kBlue);  // the line, not the fill
  EXPECT_EQ(GciGetPixel(image.get(), 3, 7), kRed);
  EXPECT_EQ(GciGetPixel(image.get(), 0, 0), kWhite);
  HGCIOBJ whole = nullptr;
  GciRegionDescription all{GCI_REGION_CLIP, 10, 10, 0, 0, 0, nullptr};
  ASSERT_TRUE(GciCreateRegion(image.get(), &all, &whole));
  // The empty region's handle has not been released yet, so it is answered unchanged and released
  // on the next line, after it has been replaced.
  EXPECT_EQ(GciSelectObject(image.get(), whole), nothing);
  GciReleaseObject(nothing);
  image.Fill(0, 0, 10, 10);
  EXPECT_EQ(GciGetPixel(image.get(), 0, 0), kBlue);
  GciReleaseObject(whole);
  GciSelectObject(image.get(), nullptr);
  GciReleaseObject(pen);

  // A negative size, or a side past 2^31 - 1, is refused.
  GciRegionDescription bad[3] = {{GCI_REGION_CLIP, -1, 3, 0, 0, 0, nullptr},
                                 {GCI_REGION_CLIP, 3, -1, 0, 0, 0, nullptr},
                                 {GCI_REGION_CLIP, 10, 10, 0, 0, 0, nullptr}};
  // Each number fits by itself, but the right side would be 2147483640 + 10 = 2147483650, past the
  // largest LONG, 2147483647.
  bad[2].left = 2'147'483'640;
  for (const GciRegionDescription& b : bad) {
    HGCIOBJ none = reinterpret_cast<HGCIOBJ>(1);
    EXPECT_FALSE(GciCreateRegion(image.get(), &b, &none));
    EXPECT_EQ(none, nullptr);
  }
}

// A context holds what it has selected: a pen or a region released while
// selected stays usable until the context lets it go, and a handle that
// was released and let go is refused, never read.
TEST(GciFillTest, ReleasingASelectedObjectLeavesTheContextItsCopy) {
  Image image(10, 10);
  HGCIOBJ pen = nullptr;
  // Three pixels wide, so a line on row 5 also covers rows 4 and 6. A pen that fell back to one
  // pixel after its release would miss both.
  const GciPenDescription wide{GCI_PEN_SOLID, kBlue, 3};
  ASSERT_TRUE(GciCreatePen(image.get(), &wide, &pen));
  EXPECT_EQ(GciSelectObject(image.get(), pen), nullptr);
  EXPECT_TRUE(GciReleaseObject(pen));
  EXPECT_FALSE(GciReleaseObject(pen)) << "released twice";
  // The line is drawn with the released pen's width.
  ASSERT_TRUE(GciLine(image.get(), 0, 5, 10, 5));
  EXPECT_EQ(GciGetPixel(image.get(), 4, 4), kBlue);
  EXPECT_EQ(GciGetPixel(image.get(), 4, 6), kBlue);

  HGCIOBJ first = nullptr, second = nullptr;
  // Both regions are made from the same description, so it is the handles, not the drawing, that
  // tell them apart.
  GciRegionDescription clip{GCI_REGION_CLIP, 4, 4, 0, 0, 0, nullptr};
  ASSERT_TRUE(GciCreateRegion(image.get(), &clip, &first));
  ASSERT_TRUE(GciCreateRegion(image.get(), &clip, &second));
  GciSelectObject(image.get(), first);
  EXPECT_TRUE(GciReleaseObject(first));
  // The second region answers the released first, which is then gone:
  // selecting it back is refused and keeps the second's clip.
  HGCIOBJ answered = GciSelectObject(image.get(), second);
  EXPECT_EQ(answered, first);
  // A null answer alone could also mean that nothing was selected before, so the error code is
  // read next to show that the call was refused.
  EXPECT_EQ(GciSelectObject(image.get(), answered), nullptr);
  int32_t code = 0;
  ASSERT_TRUE(GciQueryContext(image.get(), &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  EXPECT_FALSE(GciReleaseObject(answered));
  // Releasing the second while selected, then clearing the clip, lets it go.
  EXPECT_TRUE(GciReleaseObject(second));
  // A null box removes the selected region too. That was the last hold on the second handle, so
  // selecting it again on the next line is refused.
  EXPECT_TRUE(GciSetClipBox(image.get(), nullptr, 0));
  EXPECT_EQ(GciSelectObject(image.get(), second), nullptr);
  // A released pen is not selected again; the context lets it go when the
  // context goes.
  EXPECT_EQ(GciSelectObject(image.get(), pen), nullptr);
}

TEST(GciFillTest, OutsideTheBracketARectangleIsOutlinedAndBracketsDoNotNest) {
  Image image(6, 6);
  GciSetHatch(image.get(), 16);
  GciSetFillColor(image.get(), kRed);
  GciSetLineColor(image.get(), kBlack);
  // Hatch and fill colour are already set here, yet the inside stays white: without a bracket or
  // the fill mode, they paint nothing.
  ASSERT_TRUE(GciRectangle(image.get(), 0, 0, 6, 6));
  EXPECT_EQ(GciGetPixel(image.get(), 0, 0), kBlack);
  EXPECT_EQ(GciGetPixel(image.get(), 2, 2), kWhite);
  EXPECT_FALSE(GciEndFill(image.get()));
  ASSERT_TRUE(GciBeginFill(image.get()));
  // The refused second call leaves the first bracket open, as the filled rectangle and the
  // successful end below show.
  EXPECT_FALSE(GciBeginFill(image.get()));
  ASSERT_TRUE(GciRectangle(image.get(), 0, 0, 6, 6));
  EXPECT_TRUE(GciEndFill(image.get()));
  // This pixel was black from the outline. A fill in a bracket covers the edge pixels as well and
  // draws no outline over them.
  EXPECT_EQ(GciGetPixel(image.get(), 0, 0), kRed);
}

TEST(GciFillTest, AOneBitImageHoldsWhiteAsSetBitsInRowsOfItsStride) {
  Image image(8, 8, 1, kWhite);
  ASSERT_NE(image.get(), nullptr);
  // Eight one-bit pixels need one byte, and rows are padded to a multiple of four bytes.
  EXPECT_EQ(image.description().stride, 4);
  GciSetHatch(image.get(), 17);
  GciSetHatchBkColor(image.get(), kBlack);
  image.Fill(0, 0, 4, 8);
  const auto* bytes = static_cast<const uint8_t*>(image.description().bits);
  // The leftmost pixel is the top bit. The four left pixels were painted black and are clear, the
  // four right ones are still white and set, which gives 0x0F. Stepping by the stride skips the
  // three padding bytes.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(bytes[row * image.description().stride], 0x0F);
}

TEST(GciFillTest, TheViewportOfAPixelContextIsNinetySixDotsAnInch) {
  Image image(2, 2);
  GciViewport viewport{};
  ASSERT_TRUE(GciGetViewport(image.get(), &viewport));
  EXPECT_EQ(viewport.unitKind, GCI_UNIT_PIXEL);
  EXPECT_EQ(viewport.valueX, 96);
  EXPECT_EQ(viewport.valueY, 96);
  EXPECT_EQ(viewport.scaleX, 1);
  EXPECT_FALSE(GciGetViewport(image.get(), nullptr));
  // Starts away from zero, so the 0 checked below must have been written by the call.
  POINT origin{5, 5};
  ASSERT_TRUE(GciGetBrushOrigin(image.get(), &origin));
  EXPECT_EQ(origin.x, 0);
  // The last argument is 0 in the calls that succeed; 1 is refused.
  EXPECT_FALSE(GciSetBrushOrigin(image.get(), 1, 1, 1));
}

}  // namespace
