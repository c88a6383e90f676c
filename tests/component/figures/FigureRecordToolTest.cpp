#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FigureRecord.h"
#include "FigureRecordTool.h"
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

TEST_F(FigureRecordToolTest, AngleInArcTellsInsideEndsAndOutside) {
  struct Case {
    uint16_t start, end, angle;
    int result;
  };
  const Case cases[] = {{100, 200, 150, 1},  {100, 200, 100, -1}, {100, 200, 200, -1},
                        {100, 200, 250, 0},  {20000, 100, 50, 1}, {20000, 100, 21000, 1},
                        {20000, 100, 500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(FigureRecordTool::AngleInArc(c.start, c.end, c.angle), c.result);
  }
}

TEST_F(FigureRecordToolTest, LineCoefficientsAndLineThroughPoint) {
  FDMPOINT a{1, 2}, b{4, 6};
  double la, lb, lc;
  LineCoefficients(&a, &b, &la, &lb, &lc);
  EXPECT_DOUBLE_EQ(la, -4);
  EXPECT_DOUBLE_EQ(lb, 3);
  EXPECT_DOUBLE_EQ(lc, -(3 * 2 + -4 * 1));
  EXPECT_DOUBLE_EQ(la * 4 + lb * 6 + lc, 0);
  FigureRecordTool::LineThroughPoint({10, 20}, 5760, &la, &lb, &lc);
  EXPECT_DOUBLE_EQ(la, -1);
  EXPECT_DOUBLE_EQ(lb, 0);
  EXPECT_DOUBLE_EQ(lc, 10);
}

TEST_F(FigureRecordToolTest, RotationAboutPointKeepsTheCentre) {
  FDMMATRIX m;
  ASSERT_EQ(FigureRecordTool::RotationAboutPoint(&m, 5760, {100, 50}), 1);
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

TEST_F(FigureRecordToolTest, ConstrainToSquareRaisesTheSmallerSide) {
  FDMPOINT p{30, -10};
  EXPECT_EQ(FigureRecordTool::ConstrainToSquare({0, 0}, &p), -30);
  EXPECT_EQ(p.x, 30);
  FDMPOINT q{-5, 0};
  EXPECT_EQ(FigureRecordTool::ConstrainToSquare({0, 0}, &q), 5);  // zero counts as positive
  EXPECT_EQ(q.x, -5);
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
  EXPECT_EQ(tool.GetBezierLength(r.data()), 700);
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
  EXPECT_EQ(tool.ReadTextBlocks(group.data(), &saved), 20 + 8);
  ASSERT_EQ(saved.size(), 12u + 20u);
  EXPECT_EQ(shared::ReadU16LE(saved.data()), 16);
  EXPECT_EQ(shared::ReadU16LE(saved.data() + 6), 4);
  std::vector<uint8_t> before(group.begin(), group.begin() + 80);
  for (int key : {1, 4}) ASSERT_EQ(FdmSetFigureData(store_, group.data(), key, nullptr, 0), 1);
  EXPECT_EQ(shared::ReadU16LE(group.data() + 4), 52);
  ASSERT_EQ(tool.WriteTextBlocks(group.data(), &saved), 1);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(std::vector<uint8_t>(group.begin(), group.begin() + 80), before);
}

}  // namespace
