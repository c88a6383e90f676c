// Glyph outlines of the text library: closed cubic contours per glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "bwtex/TexFont.h"
#include "bwtex/TexGlyphOutline.h"

namespace {

using Description = std::array<uint8_t, kTexFontDescriptionBytes>;

Description Mincho() {
  Description d{};
  TexInitFontDesc(d.data());
  return d;
}

struct Box {
  double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
};
Box BoxOf(const TexContour& contour) {
  Box b;
  for (const TexOutlinePoint& p : contour) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
  return b;
}

TEST(TexGlyphOutline, AnOIsTwoClosedCubicContoursOneInsideTheOther) {
  Description d = Mincho();
  std::vector<TexContour> contours;
  ASSERT_EQ(TexGetGlyphOutline(d.data(), u'O', 1024, &contours), 1);
  ASSERT_EQ(contours.size(), 2u);
  for (const TexContour& c : contours) {
    ASSERT_GE(c.size(), 4u);
    EXPECT_EQ((c.size() - 1) % 3, 0u);
    EXPECT_DOUBLE_EQ(c.front().x, c.back().x);
    EXPECT_DOUBLE_EQ(c.front().y, c.back().y);
  }
  Box a = BoxOf(contours[0]);
  Box b = BoxOf(contours[1]);
  const Box& outer = a.right - a.left > b.right - b.left ? a : b;
  const Box& inner = &outer == &a ? b : a;
  EXPECT_LT(outer.left, inner.left);
  EXPECT_GT(outer.right, inner.right);
  EXPECT_LT(outer.bottom, inner.bottom);
  EXPECT_GT(outer.top, inner.top);
  // A Latin capital of the Mincho face stands near the baseline inside its
  // half-width cell of the em.
  EXPECT_GE(outer.left, 0);
  EXPECT_LE(outer.right, 512);
  EXPECT_GT(outer.top, 500);
  EXPECT_LT(outer.bottom, 60);
}

// The em given scales the outline: twice the em, every point twice as far
// from the origin.
TEST(TexGlyphOutline, PointsScaleWithTheEm) {
  Description d = Mincho();
  std::vector<TexContour> small;
  std::vector<TexContour> large;
  ASSERT_EQ(TexGetGlyphOutline(d.data(), u'日', 500, &small), 1);
  ASSERT_EQ(TexGetGlyphOutline(d.data(), u'日', 1000, &large), 1);
  ASSERT_EQ(small.size(), large.size());
  ASSERT_GE(small.size(), 3u);
  for (size_t i = 0; i < small.size(); ++i) {
    ASSERT_EQ(small[i].size(), large[i].size());
    for (size_t j = 0; j < small[i].size(); ++j) {
      EXPECT_NEAR(large[i][j].x, 2 * small[i][j].x, 0.05);
      EXPECT_NEAR(large[i][j].y, 2 * small[i][j].y, 0.05);
    }
  }
}

// A straight edge of the glyph is raised to a cubic whose control points
// lie on the edge at its thirds; a quadratic arc to one whose control
// points lie inside the hull of its ends.
TEST(TexGlyphOutline, StraightSegmentsKeepTheirControlPointsOnTheLine) {
  Description d = Mincho();
  std::vector<TexContour> contours;
  ASSERT_EQ(TexGetGlyphOutline(d.data(), u'日', 1000, &contours), 1);
  int straight = 0;
  for (const TexContour& c : contours) {
    for (size_t s = 0; s + 3 < c.size(); s += 3) {
      const TexOutlinePoint a = c[s], c1 = c[s + 1], c2 = c[s + 2], e = c[s + 3];
      const bool horizontal = a.y == e.y && c1.y == a.y && c2.y == a.y;
      if (horizontal && a.x != e.x) {
        ++straight;
        EXPECT_NEAR(c1.x, a.x + (e.x - a.x) / 3, 1e-6);
        EXPECT_NEAR(c2.x, a.x + 2 * (e.x - a.x) / 3, 1e-6);
      }
    }
  }
  EXPECT_GT(straight, 0);
}

// The Mincho face's full-width characters advance by the whole em and its
// Latin capitals by half of it; ascent and descent together span about an
// em.
TEST(TexGlyphOutline, MetricsGiveTheAdvanceAndTheFaceExtent) {
  Description d = Mincho();
  std::vector<TexContour> contours;
  TexGlyphMetrics full;
  TexGlyphMetrics half;
  ASSERT_EQ(TexGetGlyphOutline(d.data(), u'日', 1000, &contours, &full), 1);
  ASSERT_EQ(TexGetGlyphOutline(d.data(), u'O', 1000, &contours, &half), 1);
  EXPECT_NEAR(full.advance, 1000, 1);
  EXPECT_NEAR(half.advance, 500, 1);
  EXPECT_GT(full.ascent, 700);
  EXPECT_GT(full.descent, 50);
  EXPECT_NEAR(full.ascent + full.descent, 1000, 200);
  EXPECT_EQ(full.ascent, half.ascent);
}

TEST(TexGlyphOutline, BlankGlyphsAndMissingFontsGiveNoContours) {
  Description d = Mincho();
  std::vector<TexContour> contours{TexContour{{1, 1}}};
  EXPECT_EQ(TexGetGlyphOutline(d.data(), u' ', 1024, &contours), 1);
  EXPECT_TRUE(contours.empty());
  contours.assign(1, TexContour{{1, 1}});
  EXPECT_EQ(TexGetGlyphOutline(nullptr, u'O', 1024, &contours), 0);
  EXPECT_TRUE(contours.empty());
  EXPECT_EQ(TexGetGlyphOutline(d.data(), u'O', 0, &contours), 0);
}

}  // namespace
