/*
 * Checks the record tool's angle, line, rotation and snapping arithmetic, the place of the user
 * line style in each figure kind, and the saving and restoring of a composite's text blocks. The
 * arithmetic tests call static functions on plain values. The record tests build a zeroed buffer,
 * write kind, flags and counts at fixed offsets, and compare the answers with offsets worked out
 * by hand. Text blocks make a round trip: they are set in the store, read into a buffer, removed,
 * and written back from that buffer, which the write empties. Each test gets a store of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

class FigureRecordToolTest : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }
  HFDM store_ = nullptr;
};

TEST_F(FigureRecordToolTest, IsAngleBetweenTellsInsideEndsAndOutside) {
  struct Case {
    uint16_t start, end, angle;
    int result;
  };
  // The result is 1 inside, -1 on either end and 0 outside. A full turn is 23040 units (360 * 64),
  // so the range from 20000 to 100 runs through zero: 21000 and 50 are inside, 500 is not.
  const Case cases[] = {{100, 200, 150, 1},  {100, 200, 100, -1}, {100, 200, 200, -1},
                        {100, 200, 250, 0},  {20000, 100, 50, 1}, {20000, 100, 21000, 1},
                        {20000, 100, 500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(FigureRecordTool::IsAngleBetween(c.start, c.end, c.angle), c.result);
  }
}

TEST_F(FigureRecordToolTest, LineCoefficientsAndLineThroughPoint) {
  FDMPOINT a{1, 2}, b{4, 6};
  double la, lb, lc;
  LineCoefficients(&a, &b, &la, &lb, &lc);
  EXPECT_DOUBLE_EQ(la, -4);
  EXPECT_DOUBLE_EQ(lb, 3);
  // With a = y1 - y2 = -4 and b = x2 - x1 = 3, c is -(6 - 4) = -2. The second point then solves
  // the equation: -16 + 18 - 2 = 0.
  EXPECT_DOUBLE_EQ(lc, -(3 * 2 + -4 * 1));
  EXPECT_DOUBLE_EQ(la * 4 + lb * 6 + lc, 0);
  LineCoeffs line{};
  FigureRecordTool::LineThroughPointAtAngle({10, 20}, 5760, &line);
  EXPECT_DOUBLE_EQ(line.a, -1);
  // The comparison tolerates only a few units in the last place, so a plain floating-point cosine
  // of a quarter turn, about 6e-17, would fail. The line is -x + 10 = 0, the vertical through x =
  // 10.
  EXPECT_DOUBLE_EQ(line.b, 0);
  EXPECT_DOUBLE_EQ(line.c, 10);
}

TEST_F(FigureRecordToolTest, MakeRotationKeepsTheCentre) {
  FDMMATRIX m;
  ASSERT_EQ(FigureRecordTool::MakeRotation(&m, 5760, {100, 50}), 1);
  // The angle goes in as 64ths of a degree, but the matrix holds whole degrees: 5760 / 64 = 90.
  EXPECT_DOUBLE_EQ(m.rotation, 90);
  FDMPOINT points[] = {{100, 50}, {110, 50}};
  FigureRecordTool tool(store_);
  ASSERT_EQ(tool.TransformPoints(points, 2, &m), 1);
  EXPECT_EQ(points[0].x, 100);
  EXPECT_EQ(points[0].y, 50);
  EXPECT_EQ(points[1].x, 100);
  EXPECT_EQ(points[1].y, 60);  // a quarter turn toward +y
  EXPECT_EQ(FigureRecordTool::MakeRotation(nullptr, 0, {0, 0}), 0);
  std::vector<FDMPOINT> many(701);
  EXPECT_EQ(tool.TransformPoints(many.data(), 701, &m), 0);
}

TEST_F(FigureRecordToolTest, SnapToDiagonalRaisesTheSmallerSideAndAnswersTheYDistance) {
  struct Case {
    FDMPOINT end;
    FDMPOINT snapped;
    int32_t answer;
  };
  // The shorter side grows to the longer one and keeps its sign: (30, -10) becomes (30, -30). The
  // answer is the y distance without its sign.
  const Case cases[] = {
      {{30, -10}, {30, -30}, 30},
      {{-5, 0}, {-5, 5}, 5},  // zero counts as positive
      {{-7, -40}, {-40, -40}, 40},
      {{12, 12}, {12, 12}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.end.x << ", " << c.end.y);
    FDMPOINT p = c.end;
    EXPECT_EQ(FigureRecordTool::SnapToDiagonal({0, 0}, &p), c.answer);
    EXPECT_EQ(p.x, c.snapped.x);
    EXPECT_EQ(p.y, c.snapped.y);
  }
  // With another anchor the distances are 10 and -5; y moves to 100 - 10 = 90.
  FDMPOINT q{110, 95};
  EXPECT_EQ(FigureRecordTool::SnapToDiagonal({100, 100}, &q), 10);
  EXPECT_EQ(q.y, 90);
}

// The user line style of each kind lies behind the kind's geometry and its
// per-point bytes: an old spline's geometry holds both point lists.
TEST_F(FigureRecordToolTest, LineStyleDataOffsetsByKind) {
  struct Case {
    int kind;
    int n;  // count at 16
    int m;  // an old spline's second count
    bool pointBytes;
    int offset;
  };
  // The type bytes of an old spline count the first list only and are padded to an even number.
  // For n 2 and m 3 the geometry ends at 18 + 16 + 2 + 24 = 60 and the style follows at 62; for n
  // 3 and m 2 three bytes become four.
  const Case cases[] = {
      {1, 0, 0, false, 32},
      {4, 0, 0, false, 34},
      {6, 3, 0, false, 42},
      {6, 3, 0, true, 46},
      {8, 2, 3, false, 60},
      {8, 2, 3, true, 62},
      {8, 3, 2, true, 18 + 24 + 2 + 16 + 4},
      {9, 3, 0, true, 24 * 3 + 2 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " n " << c.n << " m " << c.m);
    std::vector<uint8_t> r(6500, 0);
    InitFigureRecordHeader(c.kind, r.data());
    shared::PutU16LE(r.data() + 6, static_cast<uint16_t>(0x0080 | (c.pointBytes ? 0x8000 : 0)));
    // Kinds 1 and 4 have geometry of a fixed size and no count; in a line the bytes at 16 are its
    // first coordinate.
    if (c.kind != 1 && c.kind != 4) shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(c.n));
    // The second count stands behind the first list, so its place depends on n.
    if (c.kind == 8) shared::PutU16LE(r.data() + 18 + 8 * c.n, static_cast<uint16_t>(c.m));
    const uint8_t* block = FigureRecordTool::GetLineStyleData(r.data());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block - r.data(), c.offset);
  }
}

TEST_F(FigureRecordToolTest, LineStyleDataAndBezierLength) {
  std::vector<uint8_t> r(6500, 0);
  InitFigureRecordHeader(9, r.data());
  const FDMPOINT points[] = {{0, 0}, {300, 0}, {300, 400}};
  const uint8_t style[6] = {2, 0, 1, 2, 3, 4};
  BuildBezierFromPoints(r.data(), points, 3, false, style);
  uint8_t* block = FigureRecordTool::GetLineStyleData(r.data());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block - r.data(), 74);
  EXPECT_EQ(block[5], 4);
  FigureRecordTool tool(store_);
  // The sum is 300 along x and then 400 along y.
  EXPECT_EQ(tool.SumSegmentValues(r.data(), nullptr, 0), 700);
  // The style bytes are still in the buffer; clearing flag 0x0080 alone makes the record count as
  // one without a style.
  shared::PutU16LE(r.data() + 6, 0x2000);
  EXPECT_EQ(FigureRecordTool::GetLineStyleData(r.data()), nullptr);
}

}  // namespace

namespace {

TEST_F(FigureRecordToolTest, TextBlocksAreSavedAndWrittenBack) {
  std::vector<uint8_t> group(28000, 0);
  InitFigureRecordHeader(11, group.data());
  shared::PutU16LE(group.data(), 0x00FF);
  shared::PutU16LE(group.data() + 4, 52);
  shared::PutI32LE(group.data() + 10, -1);
  FigureRecordTool tool(store_);
  std::vector<uint8_t> saved = {9, 9};
  EXPECT_EQ(tool.ReadTextBlocks(group.data(), &saved), 0);
  ASSERT_EQ(FdmSetFigureData(store_, group.data(), 1, "group-name------", 16), 1);
  ASSERT_EQ(FdmSetFigureData(store_, group.data(), 4, "edit", 4), 1);
  // The answer is the 20 bytes of text plus 4 for each of the two blocks, which is not the size of
  // the saved buffer.
  EXPECT_EQ(tool.ReadTextBlocks(group.data(), &saved), 20 + 8);
  // The buffer starts with six 16-bit lengths, the one for a key at 2 * (key - 1): key 1 at 0 and
  // key 4 at 6. The texts follow without gaps. The two old bytes in the buffer are replaced, not
  // kept.
  ASSERT_EQ(saved.size(), 12u + 20u);
  EXPECT_EQ(shared::ReadU16LE(saved.data()), 16);
  EXPECT_EQ(shared::ReadU16LE(saved.data() + 6), 4);
  // Eighty bytes are the 52 of the bare composite and the 28 that the two blocks add.
  std::vector<uint8_t> before(group.begin(), group.begin() + 80);
  // Setting a null block of length 0 removes the key.
  for (int key : {1, 4}) ASSERT_EQ(FdmSetFigureData(store_, group.data(), key, nullptr, 0), 1);
  EXPECT_EQ(shared::ReadU16LE(group.data() + 4), 52);
  ASSERT_EQ(tool.WriteTextBlocks(group.data(), &saved), 1);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(std::vector<uint8_t>(group.begin(), group.begin() + 80), before);
}

TEST_F(FigureRecordToolTest, WritingTextBlocksRemovesEmptyKeysAndNeedsNoBuffer) {
  std::vector<uint8_t> group(28000, 0);
  InitFigureRecordHeader(11, group.data());
  shared::PutU16LE(group.data() + 4, 52);
  FigureRecordTool tool(store_);
  ASSERT_EQ(FdmSetFigureData(store_, group.data(), 1, "group-name------", 16), 1);
  std::vector<uint8_t> saved;
  // A composite whose key word tells of no block has none to read.
  std::vector<uint8_t> keyless = group;
  shared::PutU16LE(keyless.data() + 18, 0);
  EXPECT_EQ(tool.ReadTextBlocks(keyless.data(), &saved), 0);
  ASSERT_EQ(tool.ReadTextBlocks(group.data(), &saved), 16 + 4);
  // A block added after the read is not among the saved ones: writing back
  // removes it.
  ASSERT_EQ(FdmSetFigureData(store_, group.data(), 3, "macro", 5), 1);
  ASSERT_EQ(tool.WriteTextBlocks(group.data(), &saved), 1);
  // With a null buffer the call only tells the block's length; 0 means there is no such block.
  EXPECT_EQ(FdmGetFigureData(store_, group.data(), 3, nullptr, 0), 0);
  EXPECT_EQ(FdmGetFigureData(store_, group.data(), 1, nullptr, 0), 16);
  // Without a buffer nothing is written, and that is no failure.
  EXPECT_EQ(tool.WriteTextBlocks(group.data(), &saved), 1);
  // A buffer whose lengths pass its end is refused and emptied all the same.
  saved.assign(12, 0);
  // The buffer holds only the 12 bytes of lengths, yet key 1 claims 40 bytes of text behind them.
  shared::PutU16LE(saved.data(), 40);
  EXPECT_EQ(tool.WriteTextBlocks(group.data(), &saved), 0);
  EXPECT_TRUE(saved.empty());
}

}  // namespace
