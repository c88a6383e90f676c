// Polygons, lines from the current point, ellipses in slanted
// parallelograms and gradation patterns, drawn into a bitmap and read back
// pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "bwgci/GciPattern.h"

namespace gcipolygon {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// Owns a white 24-bit bitmap whose size is kept apart from the description, so the read-back loops
// don't depend on what the library writes there.
class Image {
 public:
  Image(LONG width, LONG height) : width_(width), height_(height) {
    description_ = {width, height, 24, kWhite, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
  }
  ~Image() { GciFreeBitmap(context_); }
  HGCI get() const { return context_; }
  // The colour given as '#', the rest '.'.
  std::vector<std::string> Rows(COLORREF ink) const {
    std::vector<std::string> rows;
    for (LONG y = 0; y < height_; ++y) {
      std::string row;
      // The match is exact: a pixel of a slightly different colour counts as '.', so this suits
      // solid colours and not gradations.
      for (LONG x = 0; x < width_; ++x) row += GciGetPixel(context_, x, y) == ink ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

 private:
  LONG width_;
  LONG height_;
  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
};

// Whether each channel lies within 8 of the expected one's.
bool Near(COLORREF c, COLORREF expected) {
  // The channels are widened to int, so the differences are signed and both directions have to be
  // tested. A channel of 247 is near 255, one of 246 is not.
  const auto close = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
  return close(GetRValue(c), GetRValue(expected)) && close(GetGValue(c), GetGValue(expected)) &&
         close(GetBValue(c), GetBValue(expected));
}

int32_t LastError(HGCI context) {
  int32_t code = -1;
  GciQueryContext(context, &code);
  return code;
}

TEST(GciPolygonTest, AnOpenPolygonIsALineThroughItsPointsAndAClosedOneJoinsItsEnds) {
  // The last pixel of a line is left out, so (5, 5) stays empty in the open figure. The corner (5,
  // 1) is drawn because the second side starts on it.
  const POINT points[3] = {{1, 1}, {5, 1}, {5, 5}};
  Image open(7, 7);
  GciSetLineColor(open.get(), kBlack);
  ASSERT_TRUE(GciPolygon(open.get(), 3, points, FALSE));
  EXPECT_EQ(open.Rows(kBlack), (std::vector<std::string>{".......", ".#####.", ".....#.", ".....#.",
                                                         ".....#.", ".......", "......."}));
  Image closed(7, 7);
  GciSetLineColor(closed.get(), kBlack);
  ASSERT_TRUE(GciPolygon(closed.get(), 3, points, TRUE));
  const std::vector<std::string> rows = closed.Rows(kBlack);
  // The closing side runs back along the diagonal from (5, 5) to (1, 1).
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(rows[i][i], '#') << i;
  // The closing side starts at (5, 5) and so paints the pixel that the open polygon left out.
  EXPECT_EQ(rows[5][5], '#');
  EXPECT_EQ(rows[3][1], '.');
}

TEST(GciPolygonTest, AClosedPolygonFillsWhileFillingIsOnAndInsideABracket) {
  const POINT square[4] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
  Image outlined(8, 8);
  GciSetLineColor(outlined.get(), kBlack);
  GciSetFillColor(outlined.get(), kRed);
  // With the fill mode on and no bracket, the polygon gets both its outline and its inside, unlike
  // the bracketed one below.
  GciSetFillMode(outlined.get(), GCI_FILL_ON);
  ASSERT_TRUE(GciPolygon(outlined.get(), 4, square, TRUE));
  EXPECT_EQ(GciGetPixel(outlined.get(), 1, 1), kBlack);
  EXPECT_EQ(GciGetPixel(outlined.get(), 3, 3), kRed);
  EXPECT_EQ(GciGetPixel(outlined.get(), 7, 7), kWhite);
  // In a bracket the inside is filled and no side is outlined.
  Image filled(8, 8);
  GciSetLineColor(filled.get(), kBlack);
  GciSetFillColor(filled.get(), kRed);
  ASSERT_TRUE(GciBeginFill(filled.get()));
  // The long side runs from (8, 0) to (0, 8), so points with x + y below 8 are inside: (1, 1) is,
  // (6, 6) is not.
  const POINT triangle[3] = {{0, 0}, {8, 0}, {0, 8}};
  ASSERT_TRUE(GciPolygon(filled.get(), 3, triangle, TRUE));
  ASSERT_TRUE(GciEndFill(filled.get()));
  EXPECT_EQ(GciGetPixel(filled.get(), 1, 1), kRed);
  EXPECT_EQ(GciGetPixel(filled.get(), 6, 6), kWhite);
  // Black is the line colour, so a side drawn by mistake would show up here as '#'.
  EXPECT_EQ(filled.Rows(kBlack), std::vector<std::string>(8, "........"));
  // A pattern keeps to the triangle too.
  const int32_t stops[] = {1, 0, static_cast<int32_t>(kBlue)};
  // The first two points give the direction and the last two the box. The box spans the whole
  // image, so the white pixel at (6, 6) is owed to the triangle and not to the box.
  const GciPatternRecord blue{
      GCI_PATTERN_GRADATION, GCI_PATTERN_COLOUR_BITS, {{0, 0}, {8, 0}, {0, 0}, {8, 8}}, {}, stops};
  Image patterned(8, 8);
  ASSERT_TRUE(GciSetPattern(patterned.get(), &blue));
  ASSERT_TRUE(GciBeginFill(patterned.get()));
  ASSERT_TRUE(GciPolygon(patterned.get(), 3, triangle, TRUE));
  ASSERT_TRUE(GciEndFill(patterned.get()));
  EXPECT_EQ(GciGetPixel(patterned.get(), 1, 1), kBlue);
  EXPECT_EQ(GciGetPixel(patterned.get(), 6, 6), kWhite);
}

TEST(GciPolygonTest, BadPolygonsAreRefused) {
  Image image(4, 4);
  const POINT one[1] = {{1, 1}};
  // 1 << 30 fits in a LONG but is refused as a coordinate, so the limit lies below what the type
  // can hold.
  const POINT far[2] = {{0, 0}, {1 << 30, 2}};
  EXPECT_FALSE(GciPolygon(image.get(), 1, one, TRUE));
  EXPECT_EQ(LastError(image.get()), GCI_ERROR_BAD_ARGUMENT);
  EXPECT_FALSE(GciPolygon(image.get(), 3, nullptr, TRUE));
  EXPECT_FALSE(GciPolygon(image.get(), 2, far, FALSE));
  EXPECT_EQ(image.Rows(kBlack), std::vector<std::string>(4, "...."));
}

TEST(GciPolygonTest, LinesRunFromTheCurrentPointAndMoveIt) {
  Image image(6, 6);
  GciSetLineColor(image.get(), kBlack);
  ASSERT_TRUE(GciMoveTo(image.get(), 1, 1));
  ASSERT_TRUE(GciLineTo(image.get(), 4, 1));
  // The first line leaves (4, 1) out but moves the current point there, and the second starts by
  // painting it. The final point (4, 4) stays empty.
  ASSERT_TRUE(GciLineTo(image.get(), 4, 4));
  EXPECT_EQ(image.Rows(kBlack),
            (std::vector<std::string>{"......", ".####.", "....#.", "....#.", "......", "......"}));
  // A new context starts at (0, 0).
  Image fresh(3, 3);
  GciSetLineColor(fresh.get(), kBlack);
  ASSERT_TRUE(GciLineTo(fresh.get(), 2, 0));
  EXPECT_EQ(fresh.Rows(kBlack), (std::vector<std::string>{"##.", "...", "..."}));
  EXPECT_FALSE(GciMoveTo(nullptr, 0, 0));
}

TEST(GciPolygonTest, ASlantedParallelogramGetsItsShearedEllipse) {
  // The parallelogram (2, 2), (8, 14), (14, 2), (20, 14): its ellipse
  // touches the middle of each side and leans right as it goes down.
  Image image(24, 18);
  GciSetLineColor(image.get(), kBlack);
  // Three corners are given: top left, bottom left and top right. The fourth is the sum of the
  // last two less the first, (8 + 14 - 2, 14 + 2 - 2) = (20, 14), and the centre is halfway along
  // the diagonal, at (11, 8).
  const POINT corners[3] = {{2, 2}, {8, 14}, {14, 2}};
  ASSERT_TRUE(GciEllipseInParallelogram(image.get(), corners));
  // The rows are indexed by y first, so rows[8][5] is the pixel (5, 8), halfway between (2, 2) and
  // (8, 14).
  const std::vector<std::string> rows = image.Rows(kBlack);
  EXPECT_EQ(rows[2][8], '#');    // the top side's middle
  EXPECT_EQ(rows[14][14], '#');  // the bottom side's middle
  EXPECT_EQ(rows[8][5], '#');    // the left side's middle
  EXPECT_EQ(rows[8][17], '#');   // the right side's middle
  EXPECT_EQ(rows[8][11], '.');   // the centre stays clear
  EXPECT_EQ(rows[2][2], '.');    // the corners are outside
  EXPECT_EQ(rows[14][20], '.');
  // Filled, the centre takes the fill colour.
  GciSetFillColor(image.get(), kRed);
  GciSetFillMode(image.get(), GCI_FILL_ON);
  ASSERT_TRUE(GciEllipseInParallelogram(image.get(), corners));
  EXPECT_EQ(GciGetPixel(image.get(), 11, 8), kRed);
  // At row 13 the left side has reached x = 7.5, so (3, 13) lies well outside the parallelogram,
  // though still inside its bounding box.
  EXPECT_EQ(GciGetPixel(image.get(), 3, 13), kWhite);
}

TEST(GciPolygonTest, InsideABracketAnEllipseIsFilledAndNotOutlined) {
  struct Case {
    const char* what;
    POINT corners[3];
    POINT inside;
    POINT outside;
  };
  // The upright outside point is a corner the ellipse cannot reach. The slanted one lies within
  // the bounding box but left of the side, which stands near x = 6.4 on row 10; a fill of the
  // unsheared ellipse's box would catch it.
  const Case cases[] = {
      {"upright", {{1, 1}, {1, 11}, {11, 1}}, {6, 6}, {1, 1}},
      {"slanted", {{1, 1}, {7, 11}, {11, 1}}, {9, 6}, {2, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image(20, 14);
    GciSetLineColor(image.get(), kBlack);
    GciSetFillColor(image.get(), kRed);
    ASSERT_TRUE(GciBeginFill(image.get()));
    ASSERT_TRUE(GciEllipseInParallelogram(image.get(), c.corners));
    ASSERT_TRUE(GciEndFill(image.get()));
    EXPECT_EQ(GciGetPixel(image.get(), c.inside.x, c.inside.y), kRed);
    EXPECT_EQ(GciGetPixel(image.get(), c.outside.x, c.outside.y), kWhite);
    EXPECT_EQ(image.Rows(kBlack), std::vector<std::string>(14, std::string(20, '.')));
  }
}

TEST(GciPolygonTest, AGradationPatternFillsAShapeInItsBracket) {
  // Red at position 0, blue at 100, and a stop given first for 50 that is
  // green: left to right across a 101-pixel box.
  const int32_t stops[] = {
      3, 50, 0x00FF00, 0, static_cast<int32_t>(kRed), 100, static_cast<int32_t>(kBlue)};
  GciPatternRecord record{GCI_PATTERN_GRADATION,
                          GCI_PATTERN_COLOUR_BITS,
                          {{0, 0}, {101, 0}, {0, 0}, {101, 4}},
                          {0, 0, 0, 0, 0},
                          stops};
  // The image is wider than the box, leaving columns 101 to 109 to show what is painted beyond the
  // pattern.
  Image image(110, 4);
  ASSERT_TRUE(GciSetPattern(image.get(), &record));
  GciSetFillColor(image.get(), kBlack);
  ASSERT_TRUE(GciBeginFill(image.get()));
  ASSERT_TRUE(GciRectangle(image.get(), 0, 0, 110, 4));
  ASSERT_TRUE(GciEndFill(image.get()));
  EXPECT_TRUE(Near(GciGetPixel(image.get(), 0, 1), kRed));
  EXPECT_TRUE(Near(GciGetPixel(image.get(), 50, 1), COLORREF{0x00FF00}));
  EXPECT_TRUE(Near(GciGetPixel(image.get(), 100, 1), kBlue));
  // The centre of this pixel is at 25.5 / 101, about 25 of 100, or halfway from red to green. Both
  // channels come to about 0x80, clear of the 0x60 limit, and no blue is mixed in.
  const COLORREF between = GciGetPixel(image.get(), 25, 1);
  EXPECT_GT(GetRValue(between), 0x60);
  EXPECT_GT(GetGValue(between), 0x60);
  EXPECT_EQ(GetBValue(between), 0);
  // Outside the box the fill colour holds.
  EXPECT_EQ(GciGetPixel(image.get(), 105, 1), kBlack);
  // The record reads back with the library's copy of the stops.
  GciPatternRecord read{};
  ASSERT_TRUE(GciGetPattern(image.get(), &read));
  EXPECT_EQ(read.kind, GCI_PATTERN_GRADATION);
  EXPECT_EQ(read.points[3].x, 101);
  ASSERT_NE(read.stops, nullptr);
  // A different address shows that the library doesn't hold on to the caller's array.
  EXPECT_NE(read.stops, stops);
  EXPECT_EQ(read.stops[0], 3);
  // Index 5 is the position of the third pair. It is 100 both in the order given and sorted by
  // position, so this check doesn't fix the order of the copy.
  EXPECT_EQ(read.stops[5], 100);
  // Null removes it: the fill colour fills again.
  ASSERT_TRUE(GciSetPattern(image.get(), nullptr));
  EXPECT_FALSE(GciGetPattern(image.get(), &read));
  ASSERT_TRUE(GciBeginFill(image.get()));
  ASSERT_TRUE(GciRectangle(image.get(), 0, 0, 110, 4));
  ASSERT_TRUE(GciEndFill(image.get()));
  EXPECT_EQ(GciGetPixel(image.get(), 50, 1), kBlack);
}

TEST(GciPolygonTest, ADownwardGradationRunsFromTopToBottom) {
  const int32_t stops[] = {2, 0, static_cast<int32_t>(kWhite), 100, static_cast<int32_t>(kBlack)};
  // The direction is 10 long while the box is 11 high, so the centre of the last row, at 10.5,
  // lies past the end and takes the end colour. The first row is at 0.5 / 10, or 5 of 100, giving
  // a red of about 242 against the limit of 224.
  GciPatternRecord record{GCI_PATTERN_GRADATION,
                          GCI_PATTERN_COLOUR_BITS,
                          {{0, 0}, {0, 10}, {0, 0}, {3, 11}},
                          {0, 0, 0, 0, 0},
                          stops};
  Image image(3, 11);
  ASSERT_TRUE(GciSetPattern(image.get(), &record));
  ASSERT_TRUE(GciBeginFill(image.get()));
  ASSERT_TRUE(GciRectangle(image.get(), 0, 0, 3, 11));
  ASSERT_TRUE(GciEndFill(image.get()));
  // Measured at the pixels' centres: near white at the top, near black at
  // the bottom.
  EXPECT_GT(GetRValue(GciGetPixel(image.get(), 1, 0)), 0xE0);
  EXPECT_LT(GetRValue(GciGetPixel(image.get(), 1, 10)), 0x20);
  EXPECT_GT(GetRValue(GciGetPixel(image.get(), 1, 3)), GetRValue(GciGetPixel(image.get(), 1, 7)));
}

TEST(GciPolygonTest, BadPatternsAreRefusedAndKeepThePatternSet) {
  const int32_t stops[] = {1, 0, 0};
  const int32_t outOfRange[] = {1, 101, 0};
  const int32_t none[] = {0};
  // The valid record that the cases start from. It is also set first, so there is something for
  // the refusals to preserve.
  const GciPatternRecord good{
      GCI_PATTERN_GRADATION, GCI_PATTERN_COLOUR_BITS, {{0, 0}, {4, 0}, {0, 0}, {4, 4}}, {}, stops};
  struct Case {
    const char* what;
    GciPatternRecord record;
  };
  // Each case copies the valid record and spoils one field, so a refusal can be put down to that
  // field. The copies share the stop arrays above, which outlive them.
  std::vector<Case> cases;
  cases.push_back({"kind", good});
  cases.back().record.kind = 2;
  cases.push_back({"value", good});
  cases.back().record.value = 24;
  cases.push_back({"no stops", good});
  cases.back().record.stops = nullptr;
  cases.push_back({"no count", good});
  cases.back().record.stops = none;
  cases.push_back({"position", good});
  cases.back().record.stops = outOfRange;
  cases.push_back({"no direction", good});
  // Start and end of the direction coincide, so there is no length to measure positions along.
  cases.back().record.points[1] = POINT{0, 0};
  cases.push_back({"empty box", good});
  // The box runs from (0, 0) to (0, 4) and so has a height but no width.
  cases.back().record.points[3] = POINT{0, 4};
  Image image(4, 4);
  ASSERT_TRUE(GciSetPattern(image.get(), &good));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(GciSetPattern(image.get(), &c.record));
    EXPECT_EQ(LastError(image.get()), GCI_ERROR_BAD_ARGUMENT);
    GciPatternRecord read{};
    ASSERT_TRUE(GciGetPattern(image.get(), &read));
    // The pattern is read back after each refusal; 4 and 1 are values of the valid record.
    EXPECT_EQ(read.points[1].x, 4);
    EXPECT_EQ(read.stops[0], 1);
  }
}

}  // namespace
}  // namespace gcipolygon
