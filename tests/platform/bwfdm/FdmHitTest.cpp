// Hit tests of records by kind, an ellipse's arc tested exactly, and the
// hit tests over a page that answer from the store's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "RecordBuilder.h"
#include "SeedRecords.h"
#include "ViewTestSupport.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using fdmtest::Rec;

constexpr double kPi = 3.14159265358979323846;
constexpr int kFullTurn = 23040;
constexpr int kArcSamples = 20000;

class FdmHitTest : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override {
    if (set_.blocks[0]) {
      FdmRefreshPageInfo(store_, &set_);
      for (uint32_t block : set_.blocks) MiscBlockFree(block);
    }
    FdmDestroyStore(store_);
  }

  // A page holding the records, selected for reading.
  void MakePage(const std::vector<Rec>& records) {
    ASSERT_EQ(FdmCreatePageSet(store_, &set_, 1, 0), 1);
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
    ASSERT_EQ(FdmSelectPage(store_, &set_, 1), 1);
    for (const Rec& r : records) ASSERT_EQ(FdmAppendFigure(store_, r.data()), 1);
  }

  std::vector<int32_t> PagePointHits(int x, int y, int tolerance) {
    std::vector<int32_t> found(64);
    int hits = FdmHitPagePoint(store_, x, y, tolerance, found.data(), int(found.size()));
    EXPECT_GE(hits, 0);
    found.resize(size_t(std::max(hits, 0)));
    return found;
  }

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
};

// The point tests of each kind as the store has always answered them.
TEST_F(FdmHitTest, PointTestsByKind) {
  Rec closed = fdmtest::Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  closed.U16(6, 0x0400);
  struct Case {
    const char* what;
    Rec record;
    int x, y, tolerance;
    int result, part;
  };
  const Case cases[] = {
      {"point near", fdmtest::Point(100, 100), 103, 100, 5, FDM_HIT_VERTEX, 0},
      {"point far", fdmtest::Point(100, 100), 110, 100, 5, FDM_HIT_NONE, 0},
      {"line end", fdmtest::Line(0, 0, 1000, 0), 2, 1, 5, FDM_HIT_VERTEX, 0},
      {"line middle", fdmtest::Line(0, 0, 1000, 0), 500, 4, 5, FDM_HIT_SEGMENT, 1},
      {"line beside", fdmtest::Line(0, 0, 1000, 0), 500, 6, 5, FDM_HIT_NONE, 0},
      {"circle right", fdmtest::Ellipse(0, 0, 1000, 1000), 1004, 0, 5, FDM_HIT_SEGMENT, 1},
      {"circle just outside", fdmtest::Ellipse(0, 0, 1000, 1000), 1006, 0, 5, FDM_HIT_NONE, 0},
      {"circle top inside", fdmtest::Ellipse(0, 0, 1000, 1000), 0, -997, 5, FDM_HIT_SEGMENT, 1},
      {"circle centre", fdmtest::Ellipse(0, 0, 1000, 1000), 0, 0, 5, FDM_HIT_NONE, 0},
      {"quarter arc middle", fdmtest::Ellipse(0, 0, 1000, 1000, 0, 5760), 707, 707, 5,
       FDM_HIT_SEGMENT, 1},
      {"quarter arc end", fdmtest::Ellipse(0, 0, 1000, 1000, 0, 5760), 3, 1003, 5, FDM_HIT_SEGMENT,
       1},
      {"opposite quarter", fdmtest::Ellipse(0, 0, 1000, 1000, 0, 5760), -707, -707, 5, FDM_HIT_NONE,
       0},
      {"start above end: across zero", fdmtest::Ellipse(0, 0, 1000, 1000, 5760, 0), -707, 707, 5,
       FDM_HIT_SEGMENT, 1},
      {"start above end: the quarter left out", fdmtest::Ellipse(0, 0, 1000, 1000, 5760, 0), 707,
       707, 5, FDM_HIT_NONE, 0},
      {"arc across zero", fdmtest::Ellipse(0, 0, 1000, 1000, 17280, 28800), 1000, 0, 2,
       FDM_HIT_SEGMENT, 1},
      {"arc across zero, left", fdmtest::Ellipse(0, 0, 1000, 1000, 17280, 28800), -1000, 0, 50,
       FDM_HIT_NONE, 0},
      {"slanted ellipse, long axis", fdmtest::Ellipse(0, 0, 1000, 500, 0, 23040, 5760), 2, 998, 5,
       FDM_HIT_SEGMENT, 1},
      {"slanted ellipse, short axis", fdmtest::Ellipse(0, 0, 1000, 500, 0, 23040, 5760), -503, 0, 5,
       FDM_HIT_SEGMENT, 1},
      {"slanted ellipse, unslanted end", fdmtest::Ellipse(0, 0, 1000, 500, 0, 23040, 5760), 1000, 0,
       5, FDM_HIT_NONE, 0},
      {"point set between its points", fdmtest::Polyline({{0, 0}, {100, 0}}, 5), 50, 0, 5,
       FDM_HIT_NONE, 0},
      {"point set on its point", fdmtest::Polyline({{0, 0}, {100, 0}}, 5), 100, 3, 5,
       FDM_HIT_VERTEX, 1},
      {"closed polyline, closing side", closed, 2, 50, 3, FDM_HIT_SEGMENT, 4},
      {"closed polyline, inside", closed, 50, 50, 3, FDM_HIT_NONE, 0},
      {"composite body", fdmtest::Composite({fdmtest::Line(0, 0, 100, 100)}), 90, 10, 0,
       FDM_HIT_BODY, 0},
      {"composite beside", fdmtest::Composite({fdmtest::Line(0, 0, 100, 100)}), 105, 10, 4,
       FDM_HIT_NONE, 0},
      {"turned text frame", fdmtest::TextFrame(0, 0, 200, 100, 90), 100, -45, 10, FDM_HIT_BODY, 0},
      {"turned text frame, its unturned corner", fdmtest::TextFrame(0, 0, 200, 100, 90), 195, 95,
       10, FDM_HIT_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int part = -1;
    EXPECT_EQ(FdmHitPoint(store_, c.record.data(), c.x, c.y, c.tolerance, &part), c.result);
    EXPECT_EQ(part, c.part);
  }
}

// A fill answers for its filled region, not for its bounds: a square, a
// square hole in it and a circle beside them (0..1000 and 300..700 square,
// circle of radius 200 at 2000, 500). The outline that holds the point is
// named (1-based); with the union flag the hole is filled too.
TEST_F(FdmHitTest, AFillIsHitInItsFilledRegionOnly) {
  const Rec square = fdmtest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
  const Rec hole = fdmtest::Polyline({{300, 300}, {700, 300}, {700, 700}, {300, 700}, {300, 300}});
  const Rec circle = fdmtest::Ellipse(2000, 500, 200, 200);
  const Rec fill = fdmviewtest::Fill({square, hole, circle}, {});
  fdmviewtest::FillSetup united;
  united.flags = 0x0002;
  const Rec unitedFill = fdmviewtest::Fill({square, hole, circle}, united);
  struct Case {
    const char* what;
    const Rec& record;
    int x, y;
    int result, part;
  };
  const Case cases[] = {
      {"in the square", fill, 100, 100, FDM_HIT_BODY, 1},
      {"in the hole", fill, 500, 500, FDM_HIT_NONE, 0},
      {"in the circle", fill, 2000, 450, FDM_HIT_BODY, 3},
      {"between square and circle, within the bounds", fill, 1400, 500, FDM_HIT_NONE, 0},
      {"below the circle, within the bounds", fill, 2000, 900, FDM_HIT_NONE, 0},
      {"in the hole of the united fill", unitedFill, 500, 500, FDM_HIT_BODY, 2},
      {"between them in the united fill", unitedFill, 1400, 500, FDM_HIT_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int part = -1;
    EXPECT_EQ(FdmHitPoint(store_, c.record.data(), c.x, c.y, 0, &part), c.result);
    EXPECT_EQ(part, c.part);
  }
}

TEST_F(FdmHitTest, OutlineRectangleTestsOfEllipses) {
  Rec circle = fdmtest::Ellipse(0, 0, 1000, 1000);
  Rec quarter = fdmtest::Ellipse(0, 0, 1000, 1000, 0, 5760);
  Rec slanted = fdmtest::Ellipse(0, 0, 1000, 500, 0, 23040, 5760);
  struct Case {
    const char* what;
    const Rec& record;
    FDMRECT rect;
    int outline;
  };
  const Case cases[] = {
      {"inside the circle", circle, {-10, -10, 10, 10}, 0},
      {"across the circle", circle, {990, -10, 1010, 10}, 1},
      {"around the circle", circle, {-2000, -2000, 2000, 2000}, 1},
      {"touching the circle", circle, {1000, -5, 1100, 5}, 1},
      {"beside the circle", circle, {1002, -5, 1100, 5}, 0},
      {"across the arc", quarter, {700, 700, 720, 720}, 1},
      {"across the missing arc", quarter, {-720, -720, -700, -700}, 0},
      {"around the arc's start", quarter, {990, -10, 1010, 10}, 1},
      {"across the slanted ellipse", slanted, {-10, 990, 10, 1010}, 1},
      {"where the unslanted one would be", slanted, {990, -10, 1010, 10}, 0},
      {"turned inside out", circle, {1010, 10, 990, -10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FdmHitRect(store_, c.record.data(), &c.rect, FDM_HIT_OUTLINE), c.outline);
  }
}

// An arc whose end angle lies below its start runs on from the start across
// angle 0, and one of an ellipse with one radius negative lies across the
// centre from its angles: the bounds hold all of either, so the page's
// tests, which look at the figures whose bounds are near first, find it
// where the record's own test does.
TEST_F(FdmHitTest, BoundsHoldTheWholeArc) {
  struct Case {
    const char* what;
    Rec record;
    std::array<int32_t, 4> bounds;  // left, top, right, bottom
    int x, y;                       // a point on the arc outside the box of its two ends
  };
  const Case cases[] = {
      {"right half",
       fdmtest::Ellipse(0, 0, 1000, 1000, 17280, 5760),
       {0, -1000, 1000, 1000},
       1000,
       0},
      {"three quarters",
       fdmtest::Ellipse(5000, 0, 1000, 500, 11520, 5760),
       {4000, -500, 6000, 500},
       6000,
       0},
      {"one radius negative: the arc lies across the centre from its angles",
       fdmtest::Ellipse(10000, 0, 1000, -500, 5760, 17280),
       {10000, -500, 11000, 500},
       11000,
       0},
      {"flat, start past a turn",
       fdmtest::Ellipse(0, 251, 0, 19456, 26112, 0),
       {0, 251 - 19456, 0, 251 + 19456},
       0,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rec got(FDM_BOUNDS_BYTES, 0);
    ASSERT_EQ(FdmGetFigureBounds(store_, c.record.data(), got.data(), 0), 1);
    EXPECT_EQ(
        (std::array<int32_t, 4>{got.ReadI32LE(FDM_BOUNDS_LEFT), got.ReadI32LE(FDM_BOUNDS_TOP),
                                got.ReadI32LE(FDM_BOUNDS_RIGHT), got.ReadI32LE(FDM_BOUNDS_BOTTOM)}),
        c.bounds);
    EXPECT_EQ(FdmHitPoint(store_, c.record.data(), c.x, c.y, 2, nullptr), FDM_HIT_SEGMENT);
  }
  std::vector<Rec> records;
  for (const Case& c : cases) records.push_back(c.record);
  MakePage(records);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(PagePointHits(cases[i].x, cases[i].y, 2), (std::vector<int32_t>{int32_t(i)}));
  }
}

// An ellipse's arc sampled densely in the test, from its polar definition:
// the point in direction a from the centre (slant removed), the arc from the
// start angle over end - start, a turn at most, taken round by a turn when
// negative (an end below the start is reached across angle 0).
struct SampledArc {
  std::vector<std::pair<double, double>> points;

  explicit SampledArc(const Rec& e) {
    double cx = e.ReadI32LE(16), cy = e.ReadI32LE(20);
    double rx = int16_t(e.ReadU16LE(24)), ry = int16_t(e.ReadU16LE(26));
    int start = e.ReadU16LE(28), end = e.ReadU16LE(30);
    double slant = e.ReadU16LE(32) * 2 * kPi / kFullTurn;
    int span = std::min(end - start, kFullTurn);
    if (span < 0) span += kFullTurn * ((kFullTurn - 1 - span) / kFullTurn);
    for (int i = 0; i <= kArcSamples; ++i) {
      double a = (start + double(span) * i / kArcSamples) * 2 * kPi / kFullTurn;
      double radius = rx * ry / std::hypot(ry * std::cos(a), rx * std::sin(a));
      double x = radius * std::cos(a), y = radius * std::sin(a);
      points.push_back({cx + x * std::cos(slant) - y * std::sin(slant),
                        cy + x * std::sin(slant) + y * std::cos(slant)});
    }
  }

  double Distance(int x, int y) const {
    double best = HUGE_VAL;
    for (auto [px, py] : points) best = std::min(best, std::hypot(px - x, py - y));
    return best;
  }
  bool AnyInside(double l, double t, double r, double b) const {
    return std::any_of(points.begin(), points.end(), [&](auto p) {
      return p.first >= l && p.first <= r && p.second >= t && p.second <= b;
    });
  }
};

// Random ellipses and arcs, slanted, with ends above and below their starts: a point
// is hit with a tolerance a little above its distance from the sampled arc
// and missed with one a little below; a rectangle that holds a sampled
// point well inside meets the outline, one with none near it does not.
TEST_F(FdmHitTest, EllipseOutlineIsTestedExactly) {
  std::mt19937 random(4);
  auto below = [&](int n) { return int(random() % unsigned(n)); };
  int rectanglesTested = 0;
  for (int i = 0; i < 30; ++i) {
    uint16_t start = uint16_t(below(kFullTurn));
    uint16_t end = below(4) == 0 ? uint16_t(start + kFullTurn) : uint16_t(below(2 * kFullTurn));
    Rec e = fdmtest::Ellipse(below(4000) - 2000, below(4000) - 2000, int16_t(10 + below(3000)),
                             int16_t(10 + below(3000)), start, end, uint16_t(below(kFullTurn)));
    SampledArc arc(e);
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(testing::Message() << "ellipse " << i << " point " << j);
      auto [px, py] = arc.points[size_t(below(kArcSamples + 1))];
      int x = int(px) + below(601) - 300, y = int(py) + below(601) - 300;
      double d = arc.Distance(x, y);
      EXPECT_NE(FdmHitPoint(store_, e.data(), x, y, int(std::ceil(d)) + 1, nullptr), FDM_HIT_NONE);
      if (d >= 1) {
        EXPECT_EQ(FdmHitPoint(store_, e.data(), x, y, int(std::floor(d)) - 1, nullptr),
                  FDM_HIT_NONE);
      }
      int side = 5 + below(400);
      FDMRECT rect{x - side, y - side, x + side, y + side};
      constexpr double kMargin = 2;
      if (arc.AnyInside(rect.left + kMargin, rect.top + kMargin, rect.right - kMargin,
                        rect.bottom - kMargin)) {
        EXPECT_EQ(FdmHitRect(store_, e.data(), &rect, FDM_HIT_OUTLINE), 1);
        ++rectanglesTested;
      } else if (!arc.AnyInside(rect.left - kMargin, rect.top - kMargin, rect.right + kMargin,
                                rect.bottom + kMargin)) {
        EXPECT_EQ(FdmHitRect(store_, e.data(), &rect, FDM_HIT_OUTLINE), 0);
        ++rectanglesTested;
      }
    }
  }
  EXPECT_GT(rectanglesTested, 80);
}

// Every kind on one page: the page's tests answer, figure for figure, what
// the record tests answer, over a grid of points and rectangles.
TEST_F(FdmHitTest, PageTestsAnswerAsTheRecordTestsOfEveryKind) {
  std::vector<Rec> records;
  for (const auto& seed : fdmtest::SeedRecords()) records.push_back(seed.record);
  MakePage(records);
  for (int x = -400; x <= 2000; x += 97) {
    for (int y = -400; y <= 700; y += 83) {
      for (int tolerance : {0, 12, 150}) {
        std::vector<int32_t> expected;
        for (size_t i = 0; i < records.size(); ++i) {
          if (FdmHitPoint(store_, records[i].data(), x, y, tolerance, nullptr)) {
            expected.push_back(int32_t(i));
          }
        }
        ASSERT_EQ(PagePointHits(x, y, tolerance), expected) << x << "," << y << " " << tolerance;
      }
      FDMRECT rect{x, y, x + 250, y + 120};
      for (int form : {FDM_HIT_INSIDE, FDM_HIT_MEETS, FDM_HIT_OUTLINE}) {
        std::vector<int32_t> expected;
        for (size_t i = 0; i < records.size(); ++i) {
          if (FdmHitRect(store_, records[i].data(), &rect, form)) expected.push_back(int32_t(i));
        }
        std::vector<int32_t> found(records.size());
        int hits = FdmHitPageRect(store_, &rect, form, found.data(), int(found.size()));
        ASSERT_EQ(hits, int(expected.size()));
        found.resize(size_t(hits));
        ASSERT_EQ(found, expected) << x << "," << y << " form " << form;
      }
    }
  }
}

TEST_F(FdmHitTest, PageTestsCountEveryHitAndFillTheirCapacity) {
  std::vector<Rec> crossing;
  for (int i = 0; i < 10; ++i) crossing.push_back(fdmtest::Line(-100, -i, 100, i));
  MakePage(crossing);
  int32_t first[3] = {-1, -1, -1};
  EXPECT_EQ(FdmHitPagePoint(store_, 0, 0, 1, first, 3), 10);
  EXPECT_EQ(std::vector<int32_t>(first, first + 3), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(FdmHitPagePoint(store_, 0, 0, 1, nullptr, 0), 10);
  FDMRECT all{-200, -200, 200, 200};
  EXPECT_EQ(FdmHitPageRect(store_, &all, FDM_HIT_INSIDE, nullptr, 0), 10);

  int32_t room[4];
  struct Refusal {
    const char* what;
    std::function<int()> call;
  };
  const Refusal refusals[] = {
      {"negative capacity", [&] { return FdmHitPagePoint(store_, 0, 0, 1, room, -1); }},
      {"no room for a capacity", [&] { return FdmHitPagePoint(store_, 0, 0, 1, nullptr, 4); }},
      {"unknown form", [&] { return FdmHitPageRect(store_, &all, 7, room, 4); }},
      {"no rectangle", [&] { return FdmHitPageRect(store_, nullptr, FDM_HIT_MEETS, room, 4); }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.call(), -1);
    EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_ARGUMENT);
  }
  FdmRefreshPageInfo(store_, &set_);
  EXPECT_EQ(FdmHitPagePoint(store_, 0, 0, 1, room, 4), -1);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_FIGURE);
}

// A figure whose bounds leave the coordinate range has none in the store's
// index: its outline is still tested for a point, and the bounds forms do
// not take it, as the record tests answer.
TEST_F(FdmHitTest, FigureWithoutBoundsIsTestedByItsOutline) {
  Rec far = fdmtest::Ellipse(2147483000, 0, 2000, 2000);
  uint8_t bounds[FDM_BOUNDS_BYTES];
  ASSERT_EQ(FdmGetFigureBounds(store_, far.data(), bounds, 0), 0);
  MakePage({fdmtest::Point(0, 0), far});
  EXPECT_EQ(PagePointHits(2147481000, 3, 5), (std::vector<int32_t>{1}));
  EXPECT_EQ(PagePointHits(0, 0, 5), (std::vector<int32_t>{0}));
  FDMRECT everything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  int32_t found[2];
  EXPECT_EQ(FdmHitPageRect(store_, &everything, FDM_HIT_MEETS, found, 2), 1);
  EXPECT_EQ(found[0], 0);
  uint8_t info[FDM_FIGURE_INFO_BYTES];
  EXPECT_EQ(FdmReadFigureHeader(store_, 1, info), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_OUT_OF_RANGE);
}

// A curve of one anchor has no geometry to bound (its bounds are the empty
// rectangle, -16384 in every field) yet a point hits its anchor: the page's
// point test still tests it, and the bounds forms take it by the empty
// rectangle as the record tests do.
TEST_F(FdmHitTest, CurveOfOneAnchorIsTestedByItsAnchor) {
  constexpr int32_t kEmpty = -16384;
  Rec single = fdmtest::Bezier({{0, 2}});
  Rec got(FDM_BOUNDS_BYTES, 0);
  ASSERT_EQ(FdmGetFigureBounds(store_, single.data(), got.data(), 0), 1);
  EXPECT_EQ(
      (std::array<int32_t, 4>{got.ReadI32LE(FDM_BOUNDS_LEFT), got.ReadI32LE(FDM_BOUNDS_TOP),
                              got.ReadI32LE(FDM_BOUNDS_RIGHT), got.ReadI32LE(FDM_BOUNDS_BOTTOM)}),
      (std::array<int32_t, 4>{kEmpty, kEmpty, kEmpty, kEmpty}));
  ASSERT_EQ(FdmHitPoint(store_, single.data(), 10, 10, 50, nullptr), FDM_HIT_VERTEX);
  MakePage({fdmtest::Point(500, 500), single});
  EXPECT_EQ(PagePointHits(10, 10, 50), (std::vector<int32_t>{1}));
  EXPECT_EQ(PagePointHits(500, 500, 5), (std::vector<int32_t>{0}));
  FDMRECT corner{kEmpty - 1, kEmpty - 1, kEmpty + 1, kEmpty + 1};
  int32_t found[2];
  EXPECT_EQ(FdmHitPageRect(store_, &corner, FDM_HIT_INSIDE, found, 2), 1);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(FdmHitRect(store_, single.data(), &corner, FDM_HIT_INSIDE), 1);
}

// Bytes written through a lock of the entry block leave the store's index as
// it was: a record whose own length field was made to claim more than its
// entry holds is hit by nothing, and never walked past its entry.
TEST_F(FdmHitTest, RecordClaimingMoreThanItsEntryIsHitByNothing) {
  constexpr size_t kEntryHead = 8, kLengthAt = 4, kCountAt = 16;
  Rec polyline = fdmtest::Polyline({{0, 0}, {100, 0}});
  MakePage({fdmtest::Point(0, 0), polyline});
  ASSERT_EQ(PagePointHits(50, 0, 5), (std::vector<int32_t>{1}));
  {
    auto* entries = static_cast<uint8_t*>(MiscBlockLock(set_.blocks[1]));
    ASSERT_NE(entries, nullptr);
    uint8_t* record = entries + kEntryHead + 24 + kEntryHead;
    ASSERT_EQ(std::vector<uint8_t>(record, record + polyline.bytes.size()), polyline.bytes);
    constexpr uint16_t kPoints = 200, kClaimed = 18 + 8 * kPoints;
    record[kLengthAt] = uint8_t(kClaimed);
    record[kLengthAt + 1] = uint8_t(kClaimed >> 8);
    record[kCountAt] = uint8_t(kPoints);
    record[kCountAt + 1] = uint8_t(kPoints >> 8);
    ASSERT_EQ(MiscBlockUnlock(set_.blocks[1]), 1);
  }
  EXPECT_EQ(PagePointHits(50, 0, 5), (std::vector<int32_t>{}));
  EXPECT_EQ(PagePointHits(0, 0, 5), (std::vector<int32_t>{0}));
  FDMRECT all{-200, -200, 200, 200};
  int32_t found[2];
  EXPECT_EQ(FdmHitPageRect(store_, &all, FDM_HIT_OUTLINE, found, 2), 1);
  EXPECT_EQ(found[0], 0);
  // Reading its attached data walks a copy of it: refused as damaged.
  uint8_t data[16];
  int length = -1;
  EXPECT_EQ(FdmReadFigurePart(store_, 1, 1, data, sizeof data, &length), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
}

}  // namespace
