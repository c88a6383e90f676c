#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bwmisc32/MiscError.h"
#include "bwmisc32/MiscGradation.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

// A description as the gradation controls write it.
std::vector<uint8_t> Description(WORD shape, WORD angle, DWORD cx, DWORD cy,
                                 const std::vector<std::pair<WORD, COLORREF>>& stops) {
  std::vector<uint8_t> bytes(kMiscGradationHeaderBytes + stops.size() * kMiscGradationStopBytes,
                             0xCC);
  const auto put16 = [&bytes](size_t at, WORD v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  const auto put32 = [&bytes](size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put16(0, shape);
  put16(2, angle);
  put32(4, cx);
  put32(8, cy);
  put16(12, static_cast<WORD>(stops.size()));
  for (size_t i = 0; i < stops.size(); ++i) {
    put16(kMiscGradationHeaderBytes + i * 8, stops[i].first);
    put32(kMiscGradationHeaderBytes + i * 8 + 4, stops[i].second);
  }
  return bytes;
}

// The pattern's colours, its block given back.
std::vector<COLORREF> Make(const RECT& rect, const std::vector<uint8_t>& description) {
  MiscGradationPattern pattern{};
  EXPECT_TRUE(MiscMakeGradationPattern(&rect, description.data(), description.size(), &pattern));
  if (!pattern.pixels) return {};
  EXPECT_EQ(pattern.width, rect.right - rect.left);
  EXPECT_EQ(pattern.height, rect.bottom - rect.top);
  const auto* pixels = static_cast<const COLORREF*>(GlobalLock(pattern.pixels));
  std::vector<COLORREF> out(pixels, pixels + pattern.width * pattern.height);
  GlobalUnlock(pattern.pixels);
  EXPECT_EQ(GlobalFree(pattern.pixels), nullptr);
  return out;
}

int Grey(COLORREF c) { return static_cast<int>(c & 0xFF); }

const std::vector<std::pair<WORD, COLORREF>> kBlackToWhite{{0, kBlack}, {100, kWhite}};

TEST(MiscGradation, ALinearGradationRunsAlongItsAngleThroughTheCentre) {
  // Angle 0 runs left to right: black, grey at the centre, white.
  const auto across = Make(RECT{10, 10, 110, 11}, Description(0, 0, 50, 50, kBlackToWhite));
  ASSERT_EQ(across.size(), 100u);
  EXPECT_LE(Grey(across.front()), 3);
  EXPECT_GE(Grey(across.back()), 252);
  EXPECT_NEAR(Grey(across[50]), 128, 2);
  for (size_t i = 1; i < across.size(); ++i) EXPECT_GE(Grey(across[i]), Grey(across[i - 1]));
  // Angle 90 runs up: the top row is white. A centre at 20 per cent puts
  // the middle grey a fifth of the way down.
  const auto up = Make(RECT{0, 0, 1, 100}, Description(0, 90, 50, 20, kBlackToWhite));
  EXPECT_GE(Grey(up.front()), 252);
  EXPECT_LE(Grey(up.back()), 3);
  EXPECT_NEAR(Grey(up[20]), 127, 4);
  // Angle 180 is angle 0 turned round.
  const auto back = Make(RECT{0, 0, 100, 1}, Description(0, 180, 50, 50, kBlackToWhite));
  EXPECT_GE(Grey(back.front()), 252);
  EXPECT_LE(Grey(back.back()), 3);
}

TEST(MiscGradation, CentredShapesStartAtTheCentreAndReachTheEndColourAtTheirRim) {
  const RECT square{0, 0, 40, 40};
  const auto at = [](const std::vector<COLORREF>& p, int x, int y) { return Grey(p[y * 40 + x]); };
  struct Case {
    WORD shape;
    int edgeMiddle;  // the grey at the middle of the left edge
    int corner;      // at the top-left corner
  };
  // Radial: the corner is farthest (100), the edge's middle 1/sqrt(2) out;
  // ellipse: the edge's middle lies on the rim and the corner beyond it;
  // rectangle and box (angle 0): both on the rim.
  const Case cases[] = {{1, 180, 248}, {3, 248, 255}, {4, 248, 248}, {2, 248, 248}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const auto p = Make(square, Description(c.shape, 0, 50, 50, kBlackToWhite));
    ASSERT_EQ(p.size(), 1600u);
    EXPECT_LE(at(p, 20, 20), 12);
    EXPECT_NEAR(at(p, 0, 20), c.edgeMiddle, 8);
    EXPECT_NEAR(at(p, 0, 0), c.corner, 8);
  }
  // The radial and the ellipse shapes take no angle; the box turns with
  // it: at 45 degrees the edge's middle lies inside the turned box.
  const auto box = Make(square, Description(2, 45, 50, 50, kBlackToWhite));
  EXPECT_LT(Grey(box[20 * 40 + 0]), 200);
}

TEST(MiscGradation, ColoursGoBetweenTheStopsInPositionOrder) {
  // Stops given out of order, the middle one red; a position beyond the
  // last stop keeps its colour.
  const auto p =
      Make(RECT{0, 0, 101, 1}, Description(0, 0, 50, 50, {{100, kWhite}, {0, kBlack}, {50, kRed}}));
  ASSERT_EQ(p.size(), 101u);
  EXPECT_EQ(p[50], kRed);
  EXPECT_EQ(p[25] & 0xFFFF00, 0u);  // black to red: green and blue stay 0
  EXPECT_NEAR(Grey(p[25]), 128, 4);
  const auto one = Make(RECT{0, 0, 4, 4}, Description(1, 0, 0, 0, {{30, kRed}}));
  EXPECT_EQ(std::vector<COLORREF>(16, kRed), one);
  // The bytes the description does not use for the stop's colour (its high
  // byte) do not leak into the pattern.
  const auto high = Make(RECT{0, 0, 2, 1}, Description(0, 0, 50, 50, {{0, 0xAA000000 | kRed}}));
  EXPECT_EQ(high, (std::vector<COLORREF>{kRed, kRed}));
}

TEST(MiscGradation, ABadRequestMakesNoPatternAndSaysWhy) {
  const RECT rect{0, 0, 8, 8};
  const auto good = Description(0, 0, 50, 50, kBlackToWhite);
  struct Case {
    const RECT* rect;
    std::vector<uint8_t> description;
    size_t bytes;
    int32_t error;
  };
  const RECT empty{5, 5, 5, 9};
  const RECT huge{0, 0, 100000, 100000};
  const Case cases[] = {
      {nullptr, good, good.size(), MISC_ERROR_BAD_ARGUMENT},
      {&empty, good, good.size(), MISC_ERROR_BAD_RANGE},
      {&huge, good, good.size(), MISC_ERROR_BAD_RANGE},
      {&rect, good, good.size() - 1, MISC_ERROR_BAD_ARGUMENT},  // the last stop cut short
      {&rect, good, 12, MISC_ERROR_BAD_ARGUMENT},
      {&rect, Description(5, 0, 50, 50, kBlackToWhite), good.size(), MISC_ERROR_BAD_ARGUMENT},
      {&rect, Description(0, 0, 50, 50, {}), kMiscGradationHeaderBytes, MISC_ERROR_BAD_ARGUMENT},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    MiscSetLastError(MISC_ERROR_NONE);
    MiscGradationPattern pattern{3, 3, reinterpret_cast<HGLOBAL>(1)};
    EXPECT_FALSE(MiscMakeGradationPattern(c.rect, c.description.data(), c.bytes, &pattern));
    EXPECT_EQ(pattern.pixels, nullptr);
    EXPECT_EQ(pattern.width, 0);
    EXPECT_EQ(MiscGetLastError(), c.error);
  }
  EXPECT_FALSE(MiscMakeGradationPattern(&rect, nullptr, 40, nullptr));
}

}  // namespace
