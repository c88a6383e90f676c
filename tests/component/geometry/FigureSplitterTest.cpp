#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CompositeRecord.h"
#include "FigureRecord.h"
#include "FigureSplitter.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

constexpr FDMRECT kCutArea{0, 0, 100, 100};

std::vector<uint8_t> SplitterLine(FDMPOINT a, FDMPOINT b, uint16_t style = 0) {
  std::vector<uint8_t> r(32, 0);
  InitFigureRecordHeader(1, r.data());
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU16LE(r.data() + 6, style);
  shared::PutI32LE(r.data() + 16, a.x);
  shared::PutI32LE(r.data() + 20, a.y);
  shared::PutI32LE(r.data() + 24, b.x);
  shared::PutI32LE(r.data() + 28, b.y);
  return r;
}

FDMPOINT SplitterPointAt(const std::vector<uint8_t>& r, int at) {
  return {shared::ReadI32LE(r.data() + at), shared::ReadI32LE(r.data() + at + 4)};
}

class FigureSplitterTest : public testing::Test {
 protected:
  FigureSplitterTest() : store_(FdmCreateStore()) {}
  ~FigureSplitterTest() override { FdmDestroyStore(store_); }
  HFDM store_;
};

TEST(FigureSplitterClip, SegmentsAgainstTheRectangle) {
  struct Case {
    const char* what;
    FDMPOINT a, b;
    int border, side;
    std::vector<FDMPOINT> points;
  };
  const Case cases[] = {
      {"inside", {10, 10}, {50, 60}, 0, 0, {{10, 10}, {50, 60}}},
      {"through the top-left corner", {-50, -50}, {50, 50}, 0, 1, {{-50, -50}, {0, 0}, {50, 50}}},
      {"along the top line", {0, 0}, {100, 0}, 1, 0, {{0, 0}, {100, 0}}},
      {"along the top line past both ends",
       {-50, 0},
       {150, 0},
       1,
       1,
       {{-50, 0}, {0, 0}, {100, 0}, {150, 0}}},
      {"left of the rectangle", {-10, 20}, {-10, 80}, 0, 1, {{-10, 20}, {-10, 80}}},
      {"from the bottom-left corner up and right", {0, 100}, {50, 50}, 0, 0, {{0, 100}, {50, 50}}},
      {"across, leftwards", {150, 50}, {-50, 50}, 0, 1, {{150, 50}, {100, 50}, {0, 50}, {-50, 50}}},
      {"across, sloped", {-50, 0}, {150, 100}, 0, 1, {{-50, 0}, {0, 25}, {100, 75}, {150, 100}}},
      {"grazing the top-right corner",
       {50, -50},
       {150, 50},
       0,
       1,
       {{50, -50}, {100, 0}, {100, 0}, {150, 50}}},
      {"leaving through the right edge",
       {50, 50},
       {150, 50},
       0,
       0,
       {{50, 50}, {100, 50}, {150, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClippedSegment out;
    EXPECT_EQ(FigureSplitter::ClipSegment(c.a, c.b, &out, kCutArea), c.border);
    EXPECT_EQ(out.firstSide, c.side);
    ASSERT_EQ(out.count, static_cast<int>(c.points.size()));
    for (int i = 0; i < out.count; ++i) {
      EXPECT_EQ(out.points[i].x, c.points[i].x) << i;
      EXPECT_EQ(out.points[i].y, c.points[i].y) << i;
    }
  }
}

TEST_F(FigureSplitterTest, ALineOnOneSideGoesWholeOrNowhere) {
  struct Case {
    FDMPOINT a, b;
    int16_t mode;
    size_t inside, outside;
  };
  const Case cases[] = {{{10, 10}, {90, 90}, 2, 0, 0},
                        {{10, 10}, {90, 90}, 1, 1, 0},
                        {{200, 10}, {300, 90}, 1, 0, 0},
                        {{200, 10}, {300, 90}, 3, 0, 1}};
  for (const Case& c : cases) {
    FigureSplitter splitter(store_);
    ASSERT_TRUE(splitter.SplitLine(SplitterLine(c.a, c.b).data(), kCutArea, c.mode));
    EXPECT_EQ(splitter.Pieces(0).size(), c.inside);
    EXPECT_EQ(splitter.Pieces(1).size(), c.outside);
  }
}

TEST_F(FigureSplitterTest, ALineCrossingTwiceKeepsItsArrowheadsOnTheOutsideEnds) {
  FigureSplitter splitter(store_);
  const std::vector<uint8_t> line = SplitterLine({-50, 50}, {150, 50}, 0x0902);
  ASSERT_TRUE(splitter.SplitLine(line.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  const std::vector<uint8_t>& in = splitter.Pieces(0)[0];
  EXPECT_EQ(SplitterPointAt(in, 16).x, 0);
  EXPECT_EQ(SplitterPointAt(in, 24).x, 100);
  EXPECT_EQ(shared::ReadU16LE(in.data() + 6), 0x0002);
  ASSERT_EQ(splitter.Pieces(1).size(), 2u);
  const std::vector<uint8_t>& before = splitter.Pieces(1)[0];
  const std::vector<uint8_t>& after = splitter.Pieces(1)[1];
  EXPECT_EQ(SplitterPointAt(before, 16).x, -50);
  EXPECT_EQ(SplitterPointAt(before, 24).x, 0);
  EXPECT_EQ(shared::ReadU16LE(before.data() + 6), 0x0102);
  EXPECT_EQ(SplitterPointAt(after, 16).x, 100);
  EXPECT_EQ(SplitterPointAt(after, 24).x, 150);
  EXPECT_EQ(shared::ReadU16LE(after.data() + 6), 0x0802);
}

TEST_F(FigureSplitterTest, ALineTouchingACornerGivesAZeroLengthInsideLine) {
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitLine(SplitterLine({50, -50}, {150, 50}).data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  EXPECT_EQ(SplitterPointAt(splitter.Pieces(0)[0], 16).x, 100);
  EXPECT_EQ(SplitterPointAt(splitter.Pieces(0)[0], 24).x, 100);
  EXPECT_EQ(splitter.Pieces(1).size(), 2u);
}

TEST_F(FigureSplitterTest, PointSetSidesBecomePointSetsOrPoints) {
  // Points (50, 50) inside, (150, 50) and (100, 101) outside; 3 attached bytes.
  const FDMPOINT points[] = {{150, 50}, {50, 50}, {100, 101}};
  std::vector<uint8_t> set(18 + 24 + 3, 0);
  InitFigureRecordHeader(5, set.data());
  shared::PutU16LE(set.data() + 16, 3);
  for (int i = 0; i < 3; ++i) {
    shared::PutI32LE(set.data() + 18 + 8 * i, points[i].x);
    shared::PutI32LE(set.data() + 22 + 8 * i, points[i].y);
  }
  set[42] = 0xA1, set[43] = 0xA2, set[44] = 0xA3;
  shared::PutU16LE(set.data() + 14, 42);
  shared::PutU16LE(set.data() + 4, 45);

  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitPointSet(set.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  const std::vector<uint8_t>& point = splitter.Pieces(0)[0];
  EXPECT_EQ(point[2] & 0x1F, 0);
  EXPECT_EQ(shared::ReadU16LE(point.data() + 4), 24 + 3);
  EXPECT_EQ(shared::ReadU16LE(point.data() + 14), 24);
  EXPECT_EQ(SplitterPointAt(point, 16).x, 50);
  EXPECT_EQ(point[24], 0xA1);
  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  const std::vector<uint8_t>& rest = splitter.Pieces(1)[0];
  EXPECT_EQ(rest[2] & 0x1F, 5);
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 16), 2);
  EXPECT_EQ(SplitterPointAt(rest, 26).y, 101);
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 14), 34);
  EXPECT_EQ(rest[36], 0xA3);

  FigureSplitter insideOnly(store_);
  ASSERT_TRUE(insideOnly.SplitPointSet(set.data(), kCutArea, 1));
  EXPECT_EQ(insideOnly.Pieces(1).size(), 0u);
}

TEST_F(FigureSplitterTest, TheTwoHundredAndFirstPieceFails) {
  FigureSplitter splitter(store_);
  const std::vector<uint8_t> line = SplitterLine({10, 10}, {20, 20});
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(splitter.SplitLine(line.data(), kCutArea, 1)) << i;
  EXPECT_FALSE(splitter.SplitLine(line.data(), kCutArea, 1));
}

TEST_F(FigureSplitterTest, CommitAppendsEachSideToItsComposite) {
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitLine(SplitterLine({-50, 50}, {150, 50}).data(), kCutArea, 3));
  std::vector<uint8_t> inside(28000, 0), outside(28000, 0);
  figures::InitCompositeRecord(inside.data());
  figures::InitCompositeRecord(outside.data());
  ASSERT_TRUE(splitter.CommitLists(inside.data(), outside.data()));
  EXPECT_EQ(shared::ReadU16LE(inside.data() + figures::kCompositeCountAt), 1);
  EXPECT_EQ(shared::ReadU16LE(outside.data() + figures::kCompositeCountAt), 2);
  EXPECT_FALSE(splitter.CommitLists(inside.data(), nullptr));
}

}  // namespace
