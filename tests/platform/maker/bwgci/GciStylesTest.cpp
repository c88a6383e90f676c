// Dashed pens, the dotted line style, styled lines and images drawn
// through a mask.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bwgci/GciFill.h"
#include "bwgci/GciImages.h"
#include "bwgci/GciStyles.h"
#include "win/Gdi.h"

namespace {

// Draws through the Gci calls on small bitmaps, reads the pixels back and compares them, mostly as
// rows or columns of '#' and '.'. Canvas owns a bitmap with its context, while DashedPen keeps a
// pen selected in a context and must go out of scope before that context does, so it is declared
// after the canvas. MakeDib packs header, colours and rows into one block, which is copied into an
// image before the image is drawn or read. Some drawings of huge length run through Guarded in a
// child process, where a failed check ends the child with a non-zero exit code that the parent
// sees.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
// A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;

class Canvas {
 public:
  Canvas(LONG width, LONG height) {
    // The description is a member because its address goes to the create call and its width and
    // height later bound the loops in Row and Column.
    description_ = {width, height, 32, kWhite, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
  }
  ~Canvas() {
    if (context_) GciFreeBitmap(context_);
  }
  HGCI get() const { return context_; }
  // A row of the canvas as text: '#' a pixel of the colour, '.' another.
  std::string Row(LONG y, COLORREF colour = kRed) const {
    // Character x of the result is pixel x, so an expected string can be laid directly over the
    // canvas, and its length must equal the canvas width.
    std::string row;
    for (LONG x = 0; x < description_.width; ++x) {
      row += GciGetPixel(context_, x, y) == colour ? '#' : '.';
    }
    return row;
  }
  std::string Column(LONG x, COLORREF colour = kRed) const {
    std::string column;
    for (LONG y = 0; y < description_.height; ++y) {
      column += GciGetPixel(context_, x, y) == colour ? '#' : '.';
    }
    return column;
  }

 private:
  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
};

// Makes and selects a dashed pen; released with the helper.
class DashedPen {
 public:
  // The dash description is needed only while the constructor runs, as the pen copies the runs. A
  // failed creation leaves the helper usable: made() answers false, nothing is selected, and the
  // destructor does nothing.
  DashedPen(HGCI context, const GciDashDescription& dash, int width, COLORREF colour)
      : context_(context) {
    const GciPenDescription pen{GCI_PEN_DASHED, colour, width, &dash};
    made_ = GciCreatePen(context, &pen, &object_);
    if (made_) before_ = GciSelectObject(context, object_);
  }
  ~DashedPen() {
    if (!made_) return;
    // The earlier object goes back first, so the pen is no longer selected when it is released.
    GciSelectObject(context_, before_);
    GciReleaseObject(object_);
  }
  bool made() const { return made_ != FALSE; }

 private:
  HGCI context_;
  HGCIOBJ object_ = nullptr;
  HGCIOBJ before_ = nullptr;
  BOOL made_ = FALSE;
};

TEST(GciStylesTest, AUserDashedPenDrawsItsRunsInPenWidthsStartingWithADrawnRun) {
  struct Case {
    std::vector<int32_t> runs;
    int width;
    std::string row;
  };
  // Runs alternate drawn and blank, and each repeat of the list begins with a drawn run again. So
  // {1} gives a solid line, and {0, 4, 4} draws nothing, skips 4, draws 4 and starts over, which
  // puts the gap first. With width 2 the runs {2, 2} become 4 pixels on and 4 off.
  const Case cases[] = {
      {{4, 4}, 1, "####....####....####"}, {{0, 4, 4}, 1, "....####....####...."},
      {{1}, 1, "####################"},    {{2, 1}, 1, "##.##.##.##.##.##.##"},
      {{2, 2}, 2, "####....####....####"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Canvas canvas(20, 9);
    // The description only points into c.runs, which outlives the pen's creation.
    const GciDashDescription dash{GCI_DASH_USER, 0, static_cast<int32_t>(c.runs.size()),
                                  c.runs.data()};
    DashedPen pen(canvas.get(), dash, c.width, kRed);
    ASSERT_TRUE(pen.made());
    ASSERT_TRUE(GciLine(canvas.get(), 0, 4, 20, 4));
    EXPECT_EQ(canvas.Row(4), c.row);
    // A width of w covers the rows from y - w / 2 on.
    EXPECT_EQ(canvas.Row(3), c.width == 2 ? c.row : std::string(20, '.'));
    // The row below stays blank for both widths: a width of 2 on y = 4 covers rows 3 and 4.
    EXPECT_EQ(canvas.Row(5), std::string(20, '.'));
  }
}

TEST(GciStylesTest, AWidePenCentresItsRowsOnTheLineAndLeavesTheEndPointOut) {
  Canvas canvas(12, 25);
  // A single run repeats without a gap, so the dashed pen draws solid rows and only the width and
  // the ends are under test.
  const int32_t runs[] = {1};
  const GciDashDescription dash{GCI_DASH_USER, 0, 1, runs};
  DashedPen pen(canvas.get(), dash, 5, kRed);
  ASSERT_TRUE(pen.made());
  ASSERT_TRUE(GciLine(canvas.get(), 1, 12, 11, 12));
  // Width 5 on y = 12 starts at 12 - 5 / 2 = 10 and covers rows 10 to 14, leaving 10 rows of the
  // 25 free on either side.
  EXPECT_EQ(canvas.Column(5), std::string(10, '.') + "#####" + std::string(10, '.'));
  EXPECT_EQ(canvas.Row(12), ".##########.");
  // Drawn from right to left the same pixels but the first are drawn.
  Canvas back(12, 25);
  DashedPen backPen(back.get(), dash, 5, kRed);
  ASSERT_TRUE(GciLine(back.get(), 11, 12, 1, 12));
  // From 11 to 1 the start pixel 11 is drawn and the end pixel 1 is not, giving columns 2 to 11.
  // From 1 to 11 it was columns 1 to 10.
  EXPECT_EQ(back.Row(12), "..##########");
}

TEST(GciStylesTest, StockDashStylesAreFiveAndTheirRunsAreCopied) {
  int32_t runs[kGciMaxDashRuns] = {};
  ASSERT_EQ(GciStockDashRuns(GCI_DASH_LONG_DASH_DOT_DOT, runs), 4);
  EXPECT_EQ(std::vector<int32_t>(runs, runs + 4), (std::vector<int32_t>{17, 1, 1, 1}));
  EXPECT_EQ(GciStockDashRuns(GCI_DASH_SOLID, runs), 1);
  // Answering 0 runs is how an unknown style is reported, both just above the range and below it.
  EXPECT_EQ(GciStockDashRuns(5, runs), 0);
  EXPECT_EQ(GciStockDashRuns(-1, runs), 0);

  Canvas canvas(20, 3);
  // A stock style brings its own runs, so a count of 0 and a null pointer are accepted here,
  // though they are refused for GCI_DASH_USER.
  const GciDashDescription dash{GCI_DASH_DOT, 0, 0, nullptr};
  DashedPen pen(canvas.get(), dash, 1, kRed);
  ASSERT_TRUE(pen.made());
  ASSERT_TRUE(GciLine(canvas.get(), 0, 1, 20, 1));
  EXPECT_EQ(canvas.Row(1), "#.#.#.#.#.#.#.#.#.#.");
}

TEST(GciStylesTest, BadDashDescriptionsMakeNoPen) {
  Canvas canvas(4, 4);
  const int32_t negative[] = {2, -1};
  const int32_t zeros[] = {0, 0};
  // Only the first entry is 1 and the rest are 0, so the list has no negative run and is not all
  // zeros: the count of 34 alone gets it refused.
  const int32_t many[34] = {1};
  // In order: no runs, a negative run, runs that add up to nothing and could never advance along a
  // line, too many runs, a count without runs, and a style past the last stock one.
  const GciDashDescription bad[] = {
      {GCI_DASH_USER, 0, 0, negative}, {GCI_DASH_USER, 0, 2, negative},
      {GCI_DASH_USER, 0, 2, zeros},    {GCI_DASH_USER, 0, 34, many},
      {GCI_DASH_USER, 0, 2, nullptr},  {5, 0, 0, nullptr},
  };
  for (const GciDashDescription& dash : bad) {
    const GciPenDescription pen{GCI_PEN_DASHED, kRed, 1, &dash};
    // Starts as a non-null value so the check below proves that a failed creation writes null,
    // rather than leaving the variable as it was.
    HGCIOBJ object = reinterpret_cast<HGCIOBJ>(1);
    EXPECT_FALSE(GciCreatePen(canvas.get(), &pen, &object)) << dash.style << " " << dash.count;
    EXPECT_EQ(object, nullptr);
    int32_t code = 0;
    ASSERT_TRUE(GciQueryContext(canvas.get(), &code));
    EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  }
  // A dashed pen also needs a description at all; a null one is refused like a bad one.
  const GciPenDescription noDashes{GCI_PEN_DASHED, kRed, 1, nullptr};
  HGCIOBJ object = nullptr;
  EXPECT_FALSE(GciCreatePen(canvas.get(), &noDashes, &object));
}

TEST(GciStylesTest, APenKeepsItsOwnCopyOfTheRuns) {
  Canvas canvas(8, 3);
  int32_t runs[] = {2, 2};
  const GciDashDescription dash{GCI_DASH_USER, 0, 2, runs};
  DashedPen pen(canvas.get(), dash, 1, kRed);
  ASSERT_TRUE(pen.made());
  // Changes the caller's array after the pen exists. Were the pen still reading it, the first run
  // would be 8 and the whole row would be drawn.
  runs[0] = 8;
  ASSERT_TRUE(GciLine(canvas.get(), 0, 1, 8, 1));
  EXPECT_EQ(canvas.Row(1), "##..##..");
}

TEST(GciStylesTest, TheDottedStyleDrawsAnExclusiveOrFrameThatASecondDrawingTakesAway) {
  Canvas canvas(8, 6);
  const GciLineStyle dotted{GCI_LINE_DOTTED};
  // The setters answer the value they replace, so this also shows that a new context starts with
  // solid lines.
  EXPECT_EQ(GciSetLineStyle(canvas.get(), &dotted), GCI_LINE_SOLID);
  EXPECT_EQ(GciGetLineStyle(canvas.get()), GCI_LINE_DOTTED);
  GciSetLineColor(canvas.get(), kWhite);
  ASSERT_EQ(GciSetRop(canvas.get(), GCI_ROP_XOR), GCI_ROP_COPY);
  // The outline covers columns 1 to 6 and rows 1 to 4, since the right and bottom sides are
  // exclusive. That is a ring of 16 pixels, each visited once; a corner visited twice would cancel
  // itself under exclusive-or.
  ASSERT_TRUE(GciRectangle(canvas.get(), 1, 1, 7, 5));
  // White exclusive-or white is black: every other pixel once round.
  EXPECT_EQ(canvas.Row(0, kBlack), "........");
  // Counting clockwise from (1, 1) as 0, even pixels are drawn: 0, 2 and 4 lie on the top row. The
  // corner (6, 1) is 5 and blank, (6, 2) is 6 and drawn, and (1, 3) is 14 and drawn, as the rows
  // below expect.
  EXPECT_EQ(canvas.Row(1, kBlack), ".#.#.#..");
  EXPECT_EQ(canvas.Row(2, kBlack), "......#.");
  EXPECT_EQ(canvas.Row(3, kBlack), ".#......");
  EXPECT_EQ(canvas.Row(4, kBlack), "..#.#.#.");
  EXPECT_EQ(canvas.Row(5, kBlack), "........");
  ASSERT_TRUE(GciRectangle(canvas.get(), 1, 1, 7, 5));
  for (LONG y = 0; y < 6; ++y) EXPECT_EQ(canvas.Row(y, kWhite), "########") << y;
  // Back to solid lines.
  EXPECT_EQ(GciSetLineStyle(canvas.get(), nullptr), GCI_LINE_DOTTED);
  const GciLineStyle unknown{2};
  // An unknown style answers -1 and leaves the current one in place, here the solid style just
  // restored.
  EXPECT_EQ(GciSetLineStyle(canvas.get(), &unknown), -1);
  EXPECT_EQ(GciGetLineStyle(canvas.get()), GCI_LINE_SOLID);
}

TEST(GciStylesTest, AStyledLineFollowsTheLineStyleAndTheOpaqueModeFillsItsGaps) {
  Canvas canvas(10, 12);
  const GciLineStyle dotted{GCI_LINE_DOTTED};
  GciSetLineStyle(canvas.get(), &dotted);
  GciSetLineColor(canvas.get(), kRed);
  ASSERT_TRUE(GciStyledLine(canvas.get(), 0, 1, 10, 1));
  EXPECT_EQ(canvas.Row(1), "#.#.#.#.#.");
  // In the transparent mode the gaps are left alone, so the white background shows through.
  EXPECT_EQ(canvas.Row(1, kWhite), ".#.#.#.#.#");
  EXPECT_EQ(GciSetBkMode(canvas.get(), GCI_BK_OPAQUE), GCI_BK_TRANSPARENT);
  GciSetHatchBkColor(canvas.get(), kGreen);
  // The dots start at the line's own first pixel: rows 3, 5, 7 and 9 are red, and the gaps at 4,
  // 6, 8 and 10 take the hatch background colour.
  ASSERT_TRUE(GciStyledLine(canvas.get(), 2, 3, 2, 11));
  // Rows 3 to 10 (row 1 is the first line's dot).
  EXPECT_EQ(canvas.Column(2), ".#.#.#.#.#..");
  EXPECT_EQ(canvas.Column(2, kGreen), "....#.#.#.#.");
  EXPECT_EQ(GciSetBkMode(canvas.get(), 3), -1);
  EXPECT_EQ(GciGetBkMode(canvas.get()), GCI_BK_OPAQUE);
  // Without a style or a dashed pen a styled line is solid; a plain
  // GciLine keeps ignoring the style.
  GciSetLineStyle(canvas.get(), nullptr);
  ASSERT_TRUE(GciStyledLine(canvas.get(), 0, 6, 10, 6));
  EXPECT_EQ(canvas.Row(6), "##########");
  GciSetLineStyle(canvas.get(), &dotted);
  // The dotted style and the opaque mode are both still set here, yet GciLine covers its row
  // without gaps.
  ASSERT_TRUE(GciLine(canvas.get(), 0, 8, 10, 8));
  EXPECT_EQ(canvas.Row(8), "##########");
}

// A set line width overrides the selected pen's: a solid outline two
// wide covers the pixel before each edge and the edge's own, so an
// outline from (l + 1, t + 1) to (r, b) fills the two rings inside the
// rectangle (l, t, r, b). Width 0 gives the pen's width back.
TEST(GciStylesTest, TheLineWidthWidensOutlinesAndLinesWhateverThePen) {
  Canvas canvas(10, 10);
  EXPECT_EQ(GciGetLineWidth(canvas.get()), 0);
  HGCIOBJ pen = nullptr;
  const GciPenDescription thin{GCI_PEN_SOLID, kRed, 1};
  ASSERT_TRUE(GciCreatePen(canvas.get(), &thin, &pen));
  GciSelectObject(canvas.get(), pen);
  EXPECT_EQ(GciSetLineWidth(canvas.get(), 2), 0);
  EXPECT_EQ(GciGetLineWidth(canvas.get()), 2);
  // The edges run along 2 and 8, as 9 is exclusive. Two wide, they cover 1 and 2 on the near sides
  // and 7 and 8 on the far ones, leaving the 4 by 4 middle blank.
  ASSERT_TRUE(GciRectangle(canvas.get(), 2, 2, 9, 9));
  const char* const rings[] = {"..........", ".########.", ".########.", ".##....##.",
                               ".##....##.", ".##....##.", ".##....##.", ".########.",
                               ".########.", ".........."};
  for (LONG y = 0; y < 10; ++y) EXPECT_EQ(canvas.Row(y), rings[y]) << y;

  Canvas lines(10, 6);
  GciSetLineColor(lines.get(), kRed);
  // No pen is selected on this canvas, so the set width has to work together with the line colour
  // alone.
  GciSetLineWidth(lines.get(), 3);
  ASSERT_TRUE(GciLine(lines.get(), 1, 3, 9, 3));
  // Width 3 on y = 3 starts at 3 - 3 / 2 = 2 and covers rows 2 to 4.
  EXPECT_EQ(lines.Column(4), "..###.");
  // A negative width is refused with -1 and the width of 3 stays in force.
  EXPECT_EQ(GciSetLineWidth(lines.get(), -1), -1);
  EXPECT_EQ(GciGetLineWidth(lines.get()), 3);
  EXPECT_EQ(GciSetLineWidth(lines.get(), 0), 3);
  ASSERT_TRUE(GciLine(lines.get(), 0, 0, 10, 0));
  EXPECT_EQ(lines.Row(0), "##########");
  EXPECT_EQ(lines.Row(1), "..........");

  // Selecting null takes the pen out of the context before it is released.
  GciSelectObject(canvas.get(), nullptr);
  GciReleaseObject(pen);
  EXPECT_EQ(GciSetLineWidth(nullptr, 2), -1);
}

// In the dotted style the set width makes dots and gaps that long and
// that wide: a dotted outline two wide walks the two rings inside the
// rectangle two pixels on, two off, once round.
TEST(GciStylesTest, ADottedOutlineOfALineWidthDrawsDotsOfThatSize) {
  Canvas canvas(12, 8);
  const GciLineStyle dotted{GCI_LINE_DOTTED};
  GciSetLineStyle(canvas.get(), &dotted);
  GciSetLineColor(canvas.get(), kRed);
  GciSetLineWidth(canvas.get(), 2);
  // The frame fills columns 0 to 11 and rows 0 to 7. In cells of 2 by 2 pixels it is 6 by 4, a
  // ring of 16 cells, so dots and gaps alternate all the way round and meet evenly at the start.
  ASSERT_TRUE(GciRectangle(canvas.get(), 1, 1, 12, 8));
  EXPECT_EQ(canvas.Row(0), "##..##..##..");
  EXPECT_EQ(canvas.Row(1), "##..##..##..");
  // The top side ends in a gap at the corner, so the right side goes on with a dot in rows 2 and
  // 3, a gap in 4 and 5, and a dot in the bottom corner.
  EXPECT_EQ(canvas.Column(10), "..##..##");
  EXPECT_EQ(canvas.Column(11), "..##..##");
  EXPECT_EQ(canvas.Row(3), "..........##");
  // The last side is walked upwards: after a gap in the bottom-left corner comes a dot in rows 5
  // and 4, then a gap in rows 3 and 2.
  EXPECT_EQ(canvas.Row(4), "##..........");
  EXPECT_EQ(canvas.Row(6), "..##..##..##");
  EXPECT_EQ(canvas.Row(7), "..##..##..##");

  Canvas line(12, 6);
  GciSetLineStyle(line.get(), &dotted);
  GciSetLineColor(line.get(), kRed);
  GciSetLineWidth(line.get(), 2);
  ASSERT_TRUE(GciStyledLine(line.get(), 0, 4, 8, 4));
  EXPECT_EQ(line.Row(3), "##..##......");
  EXPECT_EQ(line.Row(4), "##..##......");
  EXPECT_EQ(line.Row(5), "............");
}

TEST(GciStylesTest, ASlantedDashedLineStepsPixelByPixel) {
  Canvas canvas(8, 8);
  const int32_t runs[] = {2, 1};
  const GciDashDescription dash{GCI_DASH_USER, 0, 2, runs};
  DashedPen pen(canvas.get(), dash, 1, kRed);
  // Runs count steps along the line, not its slanted length. Steps 0 to 6 give on, on, off, on,
  // on, off, on, and the end point (7, 7) is left out.
  ASSERT_TRUE(GciLine(canvas.get(), 0, 0, 7, 7));
  std::string diagonal;
  for (LONG i = 0; i < 8; ++i) diagonal += GciGetPixel(canvas.get(), i, i) == kRed ? '#' : '.';
  EXPECT_EQ(diagonal, "##.##.#.");
}

// ---- images ----

// A packed bitmap: header, colours, rows.
struct Dib {
  std::vector<uint8_t> block;
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(block.data()); }
  const uint8_t* bits() const { return block.data() + bitsAt; }
  // An offset rather than a pointer, so it stays right when the Dib is copied or its block grows.
  size_t bitsAt = 0;
};
// The caller supplies the rows ready to use: each padded to a multiple of 4 bytes and, because the
// height is positive, the bottom row first.
Dib MakeDib(LONG width, LONG height, WORD bitCount, std::vector<RGBQUAD> colours,
            std::vector<uint8_t> rows) {
  Dib dib;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  header.biClrUsed = static_cast<DWORD>(colours.size());
  dib.block.resize(sizeof header + colours.size() * sizeof(RGBQUAD));
  std::memcpy(dib.block.data(), &header, sizeof header);
  // An empty vector may give a null data pointer, which must not be handed to memcpy.
  if (!colours.empty()) {
    std::memcpy(dib.block.data() + sizeof header, colours.data(), colours.size() * sizeof(RGBQUAD));
  }
  // Taken before the rows are appended, when the block's size is exactly header plus colours and
  // so marks where the bits start.
  dib.bitsAt = dib.block.size();
  dib.block.insert(dib.block.end(), rows.begin(), rows.end());
  return dib;
}

TEST(GciStylesTest, ImagesTakeTheirPixelsFromABitmapAndRefuseAnotherShape) {
  HGCIIMAGE image = GciNewImage(3, 2, 1);
  ASSERT_NE(image, nullptr);
  // Rows bottom first, 4 bytes each: bottom 101, top 010.
  const Dib dib =
      MakeDib(3, 2, 1, {{0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0});
  ASSERT_TRUE(GciCopyImage(image, dib.bits(), dib.info()));
  // Image rows count from the top, so y = 0 reads the second stored row, 0x40, or 010. Its first
  // bit picks colour 0, which is red as RGBQUAD stores blue, green, red; the next bit picks colour
  // 1, blue.
  EXPECT_EQ(GciImagePixel(image, 0, 0), kRed);
  EXPECT_EQ(GciImagePixel(image, 1, 0), 0xFF0000u);
  EXPECT_EQ(GciImagePixel(image, 0, 1), 0xFF0000u);
  EXPECT_EQ(GciImagePixel(image, 1, 1), kRed);
  EXPECT_EQ(GciImagePixel(image, 3, 0), CLR_INVALID);
  // Each block has enough row bytes for its own shape and differs from the image in one respect:
  // width, height, bits per pixel, or three colours where one bit can pick only two.
  for (const Dib& other : {MakeDib(4, 2, 1, {}, std::vector<uint8_t>(8)),
                           MakeDib(3, 3, 1, {}, std::vector<uint8_t>(12)),
                           MakeDib(3, 2, 8, {}, std::vector<uint8_t>(8)),
                           MakeDib(3, 2, 1, std::vector<RGBQUAD>(3), std::vector<uint8_t>(8))}) {
    EXPECT_FALSE(GciCopyImage(image, other.bits(), other.info()));
  }
  // The refused copies left the earlier pixels untouched.
  EXPECT_EQ(GciImagePixel(image, 0, 0), kRed);
  EXPECT_TRUE(GciDeleteImage(image));
  // A deleted handle is recognised as such: a second delete answers false and reading a pixel
  // answers CLR_INVALID.
  EXPECT_FALSE(GciDeleteImage(image));
  EXPECT_EQ(GciImagePixel(image, 0, 0), CLR_INVALID);
  for (int bits : {0, 2, 16, 32}) EXPECT_EQ(GciNewImage(3, 2, bits), nullptr) << bits;
  EXPECT_EQ(GciNewImage(0, 2, 24), nullptr);
  EXPECT_EQ(GciNewImage(3, 16385, 24), nullptr);
}

TEST(GciStylesTest, AnImageDrawnThroughAMaskKeepsTheDestinationWhereTheMaskIsClear) {
  HGCIIMAGE image = GciNewImage(4, 1, 24);
  HGCIIMAGE mask = GciNewImage(4, 1, 1);
  ASSERT_TRUE(image && mask);
  // Four green pixels of 3 bytes make 12 bytes, already a multiple of 4, so the row needs no
  // padding.
  const Dib colours = MakeDib(4, 1, 24, {}, {0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0});
  ASSERT_TRUE(GciCopyImage(image, colours.bits(), colours.info()));
  // 0x60 is 0110, which sets the mask for the two middle pixels only.
  const Dib dots = MakeDib(4, 1, 1, {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}}, {0x60, 0, 0, 0});
  ASSERT_TRUE(GciCopyImage(mask, dots.bits(), dots.info()));
  struct Case {
    int rop;
    std::string row;
  };
  // The image lands on columns 1 to 4. GCI_ROP_KEEP draws only its masked pixels, at 2 and 3,
  // while GCI_ROP_COPY draws all four even though a mask is passed.
  for (const Case& c : {Case{GCI_ROP_KEEP, "..##.."}, Case{GCI_ROP_COPY, ".####."}}) {
    SCOPED_TRACE(c.rop);
    Canvas canvas(6, 1);
    // One pixel wider than the image: the image is not stretched, and column 5 stays white.
    const RECT rect{1, 0, 6, 1};
    ASSERT_TRUE(GciDrawImageRect(canvas.get(), &rect, image, mask, c.rop));
    EXPECT_EQ(canvas.Row(0, kGreen), c.row);
  }
  Canvas canvas(6, 1);
  // Narrower than the image, so only its first two pixels are drawn.
  const RECT narrow{0, 0, 2, 1};
  ASSERT_TRUE(GciDrawImageRect(canvas.get(), &narrow, image, nullptr, GCI_ROP_KEEP));
  EXPECT_EQ(canvas.Row(0, kGreen), "##....");
  HGCIIMAGE wrongMask = GciNewImage(3, 1, 1);
  // Refused in turn: a mode of 205 with a fitting mask, a mask of another width than the image,
  // and a 24-bit image given as the mask.
  for (auto [m, rop] : {std::pair{mask, 204 + 1}, std::pair{wrongMask, GCI_ROP_KEEP},
                        std::pair{image, GCI_ROP_KEEP}}) {
    EXPECT_FALSE(GciDrawImageRect(canvas.get(), &narrow, image, m, rop));
  }
  GciDeleteImage(wrongMask);
  GciDeleteImage(mask);
  GciDeleteImage(image);
}

}  // namespace

namespace {

TEST(GciStylesTest, AFillBrushFillsShapesInItsColourUntilItIsDeselected) {
  Canvas canvas(6, 3);
  GciRegionDescription description{GCI_REGION_BRUSH, 0, 0, 0, kGreen, 0, nullptr};
  HGCIOBJ brush = nullptr;
  ASSERT_TRUE(GciCreateRegion(canvas.get(), &description, &brush));
  ASSERT_NE(brush, nullptr);
  // A different colour from the brush's, so the pixels tell which of the two filled a shape.
  GciSetFillColor(canvas.get(), kRed);
  HGCIOBJ before = GciSelectObject(canvas.get(), brush);
  ASSERT_TRUE(GciBeginFill(canvas.get()));
  GciRectangle(canvas.get(), 0, 0, 3, 3);
  // Deselecting between the two shapes, inside one fill, shows that each shape takes the brush or
  // colour in force when it is drawn.
  GciSelectObject(canvas.get(), before);
  GciRectangle(canvas.get(), 3, 0, 6, 3);
  ASSERT_TRUE(GciEndFill(canvas.get()));
  EXPECT_EQ(canvas.Row(1, kGreen), "###...");
  EXPECT_EQ(canvas.Row(1, kRed), "...###");
  EXPECT_TRUE(GciReleaseObject(brush));
  // Kinds other than a clipping region, a fill brush or a pattern are
  // not made.
  for (int kind : {0, 4, -1}) {
    description.kind = kind;
    EXPECT_FALSE(GciCreateRegion(canvas.get(), &description, &brush)) << kind;
    // The variable still held the released brush's handle, so null here shows that a refused
    // creation overwrites it.
    EXPECT_EQ(brush, nullptr);
  }
}

}  // namespace

namespace {

// Runs the drawing in a child that a watchdog ends after a few seconds, so
// a drawing that never returns fails the test instead of hanging it.
template <typename Drawing>
void Guarded(Drawing drawing) {
  // The default action of SIGALRM ends the process, so after 20 seconds a stuck child dies by a
  // signal, which ExitedWithCode(0) does not match.
  alarm(20);
  drawing();
  // Reached only if the drawing returns. _Exit leaves at once, without running exit handlers or
  // static destructors in the child.
  std::_Exit(0);
}
// Takes variable arguments because commas inside the braces of the drawing would otherwise split
// it into several macro arguments.
#define EXPECT_RETURNS_PROMPTLY(...) \
  EXPECT_EXIT((Guarded([&] { __VA_ARGS__; })), ::testing::ExitedWithCode(0), "")

}  // namespace

TEST(GciStylesTest, DashRunsLongerThanTheLimitMakeNoPen) {
  Canvas canvas(4, 4);
  struct Case {
    std::vector<int32_t> runs;
    bool made;
  };
  // The boundary lies between 0xFFFF, which is accepted, and 0x10000, which is not, and it holds
  // for later runs as well as the first.
  const Case cases[] = {
      {{0x40000000}, false}, {{1, 0x7FFFFFFF}, false}, {{0x10000}, false},
      {{0xFFFF}, true},      {{1, 0xFFFF}, true},
  };
  for (const Case& c : cases) {
    const GciDashDescription dash{GCI_DASH_USER, 0, static_cast<int32_t>(c.runs.size()),
                                  c.runs.data()};
    // With width 4 a run of 0x40000000 would come to 2 to the power 32 pixels, which is 0 in
    // 32-bit arithmetic.
    const GciPenDescription pen{GCI_PEN_DASHED, kRed, 4, &dash};
    HGCIOBJ object = nullptr;
    EXPECT_EQ(GciCreatePen(canvas.get(), &pen, &object) != FALSE, c.made) << c.runs.back();
    if (object) GciReleaseObject(object);
  }
}

TEST(GciStylesTest, LongRunsTimesAWidePenStillEndTheLine) {
  // Each run times the pen width passes 32 bits.
  struct Case {
    std::vector<int32_t> runs;
    int width;
  };
  // 0xFFFF times 0x10000 is 0xFFFF0000, past the largest signed 32-bit value, and 0xFFFF times
  // 0x10001 is 0xFFFFFFFF, which reads as -1 when signed. In the last case the first run is
  // 0x10000 pixels long, still far beyond the 12-pixel canvas.
  const Case cases[] = {{{0xFFFF}, 0x10000}, {{0xFFFF, 0xFFFF}, 0x10001}, {{1, 0xFFFF}, 0x10000}};
  for (const Case& c : cases) {
    // Each step has its own exit code, so a failing child's status tells whether the pen, the
    // short line, the long line or the pixels went wrong.
    EXPECT_RETURNS_PROMPTLY({
      Canvas canvas(12, 3);
      const GciDashDescription dash{GCI_DASH_USER, 0, static_cast<int32_t>(c.runs.size()),
                                    c.runs.data()};
      DashedPen pen(canvas.get(), dash, c.width, kRed);
      if (!pen.made()) std::_Exit(2);
      if (!GciLine(canvas.get(), 0, 1, 10, 1)) std::_Exit(3);
      if (!GciLine(canvas.get(), 0, 1, 0x7FFFFFF0, 1)) std::_Exit(4);
      // The first run is drawn and covers the whole line.
      if (canvas.Row(1) != "############") std::_Exit(6);
    });
  }
}

// The styled line further down starts at -2000000000, so column 0 is step 2000000000, an even one,
// and is drawn. Its length of 4000000000 does not fit a signed 32-bit number.
TEST(GciStylesTest, AHugeDottedFrameDrawsOnlyItsVisibleEdgesAndKeepsThePhase) {
  // The ring has 3999999996 pixels, so the pixel (0, y) on the left edge is number 3999999996 - y.
  // That is even exactly when y is, which puts dots at rows 0, 2 and 4.
  EXPECT_RETURNS_PROMPTLY({
    Canvas canvas(8, 6);
    const GciLineStyle dotted{GCI_LINE_DOTTED};
    GciSetLineStyle(canvas.get(), &dotted);
    GciSetLineColor(canvas.get(), kRed);
    if (!GciRectangle(canvas.get(), 0, 0, 1000000000, 1000000000)) std::_Exit(2);
    // Every other pixel from the top-left corner along the top edge; the
    // left edge comes last round the frame and keeps the same parity.
    if (canvas.Row(0) != "#.#.#.#.") std::_Exit(3);
    if (canvas.Column(0) != "#.#.#.") std::_Exit(4);
    if (canvas.Row(2) != "#.......") std::_Exit(5);
  });
  // Far-apart ends of a styled line and a frame round the canvas.
  EXPECT_RETURNS_PROMPTLY({
    Canvas canvas(8, 6);
    const GciLineStyle dotted{GCI_LINE_DOTTED};
    GciSetLineStyle(canvas.get(), &dotted);
    GciSetLineColor(canvas.get(), kRed);
    if (!GciStyledLine(canvas.get(), -2000000000, 2, 2000000000, 2)) std::_Exit(2);
    if (canvas.Row(2) != "#.#.#.#.") std::_Exit(3);
    // A slanted one steps only until it leaves the canvas.
    if (!GciStyledLine(canvas.get(), 0, 0, 2000000000, 1000000000)) std::_Exit(5);
    if (GciGetPixel(canvas.get(), 0, 0) != kRed) std::_Exit(6);
    if (!GciRectangle(canvas.get(), -1000000000, -1000000000, 1000000000, 1000000000))
      std::_Exit(4);
  });
}

TEST(GciStylesTest, AnImageTakesOnlyTheKnownHeaderSizesAndReadsItsColoursAfterTheHeader) {
  HGCIIMAGE image = GciNewImage(3, 2, 1);
  ASSERT_NE(image, nullptr);
  // The colour table follows a header of biSize bytes; the bits follow it.
  const auto block = [](DWORD size) {
    BITMAPINFOHEADER header{};
    header.biSize = size;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biCompression = BI_RGB;
    header.biClrUsed = 2;
    const RGBQUAD colours[] = {{0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}};
    const uint8_t rows[] = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
    // Sizes such as 41, 64 and 125 also get a complete layout behind them, so nothing but the size
    // itself can get them refused. The upper bound avoids allocating a block of 0x10000000 bytes.
    const bool fits = size >= sizeof header && size <= 1024;
    std::vector<uint8_t> bytes((fits ? size : sizeof header) + 256);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (fits) {
      std::memcpy(bytes.data() + size, colours, sizeof colours);
      std::memcpy(bytes.data() + size + sizeof colours, rows, sizeof rows);
    }
    return bytes;
  };
  for (DWORD size : {40u, 52u, 56u, 108u, 124u}) {
    // A fresh image for each size, so pixels copied in an earlier round can't satisfy the checks.
    GciDeleteImage(image);
    image = GciNewImage(3, 2, 1);
    const std::vector<uint8_t> bytes = block(size);
    ASSERT_TRUE(GciCopyImage(image, bytes.data() + size + 2 * sizeof(RGBQUAD),
                             reinterpret_cast<const BITMAPINFO*>(bytes.data())))
        << size;
    EXPECT_EQ(GciImagePixel(image, 0, 0), kRed) << size;
    EXPECT_EQ(GciImagePixel(image, 1, 0), 0xFF0000u) << size;
  }
  for (DWORD size : {12u, 39u, 41u, 64u, 125u, 0x10000000u}) {
    const std::vector<uint8_t> bytes = block(size);
    EXPECT_FALSE(
        GciCopyImage(image, bytes.data() + 40, reinterpret_cast<const BITMAPINFO*>(bytes.data())))
        << size;
    // Still the red pixel from the last accepted header, of 124 bytes: a refused copy changes
    // nothing.
    EXPECT_EQ(GciImagePixel(image, 0, 0), kRed) << size;
  }
  GciDeleteImage(image);
}

TEST(GciStylesTest, AnImageRectangleOfFarApartSidesDrawsTheImageOnce) {
  Canvas canvas(4, 2);
  HGCIIMAGE image = GciNewImage(2, 1, 24);
  ASSERT_NE(image, nullptr);
  // Two pixels take 6 bytes, padded with 2 more to a multiple of 4.
  const Dib colours = MakeDib(2, 1, 24, {}, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0});
  ASSERT_TRUE(GciCopyImage(image, colours.bits(), colours.info()));
  // The sides lie 4000000000 apart, more than a signed 32-bit number holds. The image belongs at
  // the far top-left corner, off the canvas, and the call still answers true.
  const RECT wide{-2000000000, -2000000000, 2000000000, 2000000000};
  EXPECT_TRUE(GciDrawImageRect(canvas.get(), &wide, image, nullptr, GCI_ROP_COPY));
  const RECT near{1, 1, 2000000000, 2000000000};
  EXPECT_TRUE(GciDrawImageRect(canvas.get(), &near, image, nullptr, GCI_ROP_COPY));
  // The rectangle reaches far past the canvas, yet column 3 stays white: the image is neither
  // repeated nor stretched to fill it.
  EXPECT_EQ(canvas.Row(1), ".##.");
  GciDeleteImage(image);
}

TEST(GciStylesTest, StyledDrawingWhoseFillsFailAnswersFalse) {
  // A context whose device context is gone: every fill fails.
  HGCI context = GciCreateContext(nullptr);
  ASSERT_NE(context, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(GciAttachDC(context, dc));
  // Deleted only after attaching, so the context still holds the handle when the drawing calls
  // below try to use it.
  DeleteDC(dc);
  const GciLineStyle dotted{GCI_LINE_DOTTED};
  GciSetLineStyle(context, &dotted);
  // A straight line, a slanted line and a frame are tried in turn, and each has to pass the
  // failure on.
  EXPECT_FALSE(GciStyledLine(context, 0, 1, 8, 1));
  EXPECT_FALSE(GciStyledLine(context, 0, 0, 8, 3));
  EXPECT_FALSE(GciRectangle(context, 0, 0, 6, 4));
  // Back to solid, so the dashed pen alone decides how the next line is drawn.
  GciSetLineStyle(context, nullptr);
  const int32_t runs[] = {2, 1};
  const GciDashDescription dash{GCI_DASH_USER, 0, 2, runs};
  {
    // The inner block has the pen deselected and released before the context is destroyed.
    DashedPen pen(context, dash, 1, kRed);
    EXPECT_TRUE(pen.made());
    EXPECT_FALSE(GciLine(context, 0, 1, 8, 1));
  }
  GciDetachDC(context);
  GciDestroyContext(context);
}
