// The figure information of the base figure object (filling a CShapeInfo,
// applying the document's one, moving and scaling to a new box) and its
// line-weight change.
#include <gtest/gtest.h>

#include "figures/EllipseFigure.h"
#include "figures/FigureClasses.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FillFigure.h"
#include "figures/LineFigure.h"
#include "figures/PointFigures.h"
#include "RecordBuilders.h"
#include "objectmodel/attributes/ShapeInfo.h"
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

// The document's current attributes, distinct from every figure's below.
void SetCurrentAttributes(TestFigureDocument& document) {
  document.currentBorder.m_color = 0xAA;
  document.currentBorder.m_lineStyle = 5;
  document.currentBorder.m_weight = 1.0;
  document.currentInterior.m_interiorType = 2;
  document.currentInterior.m_fillStyle = 2;
  document.currentDots.m_color = 0x77;
  document.currentDots.m_dotStyle = 4;
  document.currentDots.m_weight = 3;
}

// The attributes part copies the document's current attributes into the
// change objects, then reads the figure's own over them where it has them.
TEST_F(FigureObjectInfoTest, AttributesPartReadsTheFiguresOwnOverTheCurrentOnes) {
  SetCurrentAttributes(document_);
  struct Case {
    const char* name;
    Bytes record;
    uint32_t borderColour;
    int16_t lineStyle;
    double weight;
    int16_t interiorType;
    uint32_t dotColour;
    int16_t dotStyle;
    int16_t dotWeight;
  };
  Bytes line = Line(0, 0, 100, 0);
  shared::PutU16LE(line.data() + 6, 2);   // style 3
  shared::PutU16LE(line.data() + 8, 20);  // 0.5 mm
  shared::PutU32LE(line.data() + 10, 0x123456);
  Bytes ellipse = Ellipse(0, 0, 50, 50);
  shared::PutU32LE(ellipse.data() + 10, 0x654321);
  Bytes point = Point(5, 5);
  shared::PutU16LE(point.data() + 6, 1);  // dot style 2
  shared::PutU16LE(point.data() + 8, 4);  // size 5
  shared::PutU32LE(point.data() + 10, 0x00FF00);
  const Case cases[] = {
      {"line", line, 0x123456, 3, 0.5, 2, 0x77, 4, 3},
      {"ellipse", ellipse, 0x654321, 1, 0.0, 0, 0x77, 4, 3},
      {"point", point, 0xAA, 5, 1.0, 2, 0x00FF00, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CFigureObject> figure =
        CreateFigureObjectFromRecord(&document_, c.record.data());
    ASSERT_NE(figure, nullptr);
    CShapeInfo info;
    ASSERT_EQ(figure->FillInfo(&info, CFigureObject::kInfoAttributes), 1);
    EXPECT_EQ(document_.changeBorder.m_color, c.borderColour);
    EXPECT_EQ(document_.changeBorder.m_lineStyle, c.lineStyle);
    EXPECT_DOUBLE_EQ(document_.changeBorder.m_weight, c.weight);
    EXPECT_EQ(document_.changeInterior.m_interiorType, c.interiorType);
    EXPECT_EQ(document_.changeInterior.m_fillStyle, 2);
    EXPECT_EQ(document_.changeDots.m_color, c.dotColour);
    EXPECT_EQ(document_.changeDots.m_dotStyle, c.dotStyle);
    EXPECT_EQ(document_.changeDots.m_weight, c.dotWeight);
    EXPECT_EQ(info.m_shapeType, CShapeInfo().m_shapeType);  // the geometry part is not filled
  }
}

TEST_F(FigureObjectInfoTest, GeometryPartLeavesTheChangeObjects) {
  SetCurrentAttributes(document_);
  document_.changeBorder.m_color = 0x999;
  CLineFigure& line = LineFigure(0, 0, 100, 0);
  CShapeInfo info;
  ASSERT_EQ(line.FillInfo(&info, CFigureObject::kInfoGeometry), 1);
  EXPECT_EQ(document_.changeBorder.m_color, 0x999u);
  ASSERT_EQ(line.FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(document_.changeBorder.m_color, 0u);
  EXPECT_EQ(info.m_shapeType, 1);
}

// A fill's interior reaches the change-interior object after its single
// outline's attributes; a fill of several outlines gives only its interior.
TEST_F(FigureObjectInfoTest, FillGivesItsInteriorAfterItsOutlinesAttributes) {
  SetCurrentAttributes(document_);
  Bytes outline = Ellipse(0, 0, 50, 50);
  shared::PutU32LE(outline.data() + 10, 0x654321);
  Bytes record = FillOf(outline);
  CFillFigure fill;
  fill.SetDocument(&document_);
  ASSERT_TRUE(fill.SetRecord(record.data()));
  CShapeInfo info;
  ASSERT_EQ(fill.FillInfo(&info, CFigureObject::kInfoAttributes), 1);
  EXPECT_EQ(document_.changeBorder.m_color, 0x654321u);
  EXPECT_EQ(document_.changeInterior.m_interiorType, 1);  // a pattern fill, not the outline's 0
  EXPECT_EQ(document_.changeInterior.m_fillStyle, 1);
  EXPECT_EQ(document_.changeInterior.m_displayFrame, 1);

  ASSERT_TRUE(fill.AddOutline(Ellipse(200, 0, 50, 50).data()));
  document_.changeBorder.m_color = 0x999;
  document_.changeInterior.m_interiorType = 7;
  ASSERT_EQ(fill.FillInfo(&info, CFigureObject::kInfoAttributes), 1);
  EXPECT_EQ(document_.changeBorder.m_color, 0x999u);
  EXPECT_EQ(document_.changeInterior.m_interiorType, 1);
}

}  // namespace
