// The figure information of the base figure object (filling a CShapeInfo,
// applying the document's one, moving and scaling to a new box) and its
// line-weight change.
#include <gtest/gtest.h>

#include "FigureClasses.h"
#include "LineFigure.h"
#include "RecordBuilders.h"
#include "ShapeInfo.h"
#include "TestFigureDocument.h"

namespace {

using namespace figtest;

class FigureObjectInfoTest : public testing::Test {
 protected:
  // A line from (x1, y1) to (x2, y2) in a line figure bound to the document.
  CLineFigure& LineFigure(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    line_.SetDocument(&document_);
    EXPECT_TRUE(line_.SetRecord(Line(x1, y1, x2, y2).data()));
    return line_;
  }
  int32_t At(int offset) { return shared::ReadI32LE(line_.GetRecord() + offset); }

  TestFigureDocument document_;
  CLineFigure line_;
};

TEST_F(FigureObjectInfoTest, FillInfoGivesTheUserVisibleBoxAndTheKind) {
  CLineFigure& line = LineFigure(80, 40, 480, 240);
  shared::PutU16LE(line.GetRecord(), 0x0203);  // locked, plane 3
  CShapeInfo info;
  ASSERT_EQ(line.FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_DOUBLE_EQ(info.m_left, 2.0);
  EXPECT_DOUBLE_EQ(info.m_top, 1.0);
  EXPECT_DOUBLE_EQ(info.m_width, 10.0);
  EXPECT_DOUBLE_EQ(info.m_height, 5.0);
  EXPECT_EQ(info.m_locked, 1);
  EXPECT_EQ(info.m_shapeType, 1);
  EXPECT_EQ(info.ShapeTypeString(), u"直線");
  EXPECT_EQ(info.m_planeNumber, 3);
  EXPECT_EQ(info.m_dataSize, 32);

  // Reversed axes report the right and bottom edges.
  document_.xReversed = document_.yReversed = true;
  ASSERT_EQ(line.FillInfo(&info, CFigureObject::kInfoGeometry), 1);
  EXPECT_DOUBLE_EQ(info.m_left, -12.0);
  EXPECT_DOUBLE_EQ(info.m_top, -6.0);
  EXPECT_EQ(line.FillInfo(nullptr, CFigureObject::kInfoAll), 0);
}

TEST_F(FigureObjectInfoTest, ApplyInfoWritesLockAndThePlaneLowByteWhateverChanged) {
  CLineFigure& line = LineFigure(0, 0, 40, 40);
  CShapeInfo snapshot;
  line.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  // The line's own members stay as they are: only the lock and plane change.
  line.FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry);
  document_.shapeInfo.m_locked = 1;
  document_.shapeInfo.m_planeNumber = 0x105;
  ASSERT_TRUE(line.ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadU16LE(line.GetRecord()), 0x0205);
  document_.shapeInfo.m_locked = 0;
  ASSERT_TRUE(line.ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadU16LE(line.GetRecord()), 0x0005);
}

TEST_F(FigureObjectInfoTest, HasGeometryChangedComparesTheBoxOnly) {
  CShapeInfo a, b;
  EXPECT_FALSE(CFigureObject::HasGeometryChanged(a, b));
  b.m_locked = 1;
  b.m_planeNumber = 4;
  EXPECT_FALSE(CFigureObject::HasGeometryChanged(a, b));
  double CShapeInfo::*const box[] = {&CShapeInfo::m_left, &CShapeInfo::m_top, &CShapeInfo::m_width,
                                     &CShapeInfo::m_height};
  for (double CShapeInfo::*member : box) {
    CShapeInfo changed;
    changed.*member = 0.5;
    EXPECT_TRUE(CFigureObject::HasGeometryChanged(a, changed));
  }
}

TEST_F(FigureObjectInfoTest, ApplyGeometryMovesThenScalesAboutTheVisibleCorner) {
  CLineFigure& line = LineFigure(40, 80, 440, 280);  // 10 x 5 mm at (1, 2)
  CShapeInfo snapshot;
  line.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  CShapeInfo current = snapshot;
  current.m_left = 3;
  current.m_width = 20;
  ASSERT_TRUE(line.ApplyGeometry(snapshot, current));
  EXPECT_EQ(At(16), 120);
  EXPECT_EQ(At(20), 80);
  EXPECT_EQ(At(24), 920);
  EXPECT_EQ(At(28), 280);

  // A size that is not above 0 is refused.
  snapshot = current;
  current.m_height = 0;
  EXPECT_FALSE(line.ApplyGeometry(snapshot, current));
}

TEST_F(FigureObjectInfoTest, ReversedAxisKeepsTheRightEdgeAtTheNewLeft) {
  document_.xReversed = true;
  CLineFigure& line = LineFigure(40, 0, 440, 200);  // right edge 440 = -11 mm
  CShapeInfo snapshot;
  line.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  EXPECT_DOUBLE_EQ(snapshot.m_left, -11.0);
  CShapeInfo current = snapshot;
  current.m_left = -20;
  current.m_width = 5;
  ASSERT_TRUE(line.ApplyGeometry(snapshot, current));
  // Moved so that the right edge is at 800, then halved about it.
  EXPECT_EQ(At(16), 600);
  EXPECT_EQ(At(24), 800);
}

TEST_F(FigureObjectInfoTest, ZeroSnapshotWidthGivesFactorZero) {
  CLineFigure& line = LineFigure(100, 0, 100, 400);  // vertical: width 0
  CShapeInfo snapshot;
  line.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  CShapeInfo current = snapshot;
  current.m_width = 7;
  current.m_height = 20;
  ASSERT_TRUE(line.ApplyGeometry(snapshot, current));
  EXPECT_EQ(At(16), 100);
  EXPECT_EQ(At(24), 100);
  EXPECT_EQ(At(28), 800);
}

TEST_F(FigureObjectInfoTest, AddLineWeightChangesTheRecordsWeight) {
  CLineFigure& line = LineFigure(0, 0, 10, 10);
  shared::PutU16LE(line.GetRecord() + 8, 40);
  line.AddLineWeight(0.5);
  EXPECT_EQ(shared::ReadU16LE(line.GetRecord() + 8), 60);
  EXPECT_DOUBLE_EQ(line.GetLineWeight(), 1.5);
}

}  // namespace
