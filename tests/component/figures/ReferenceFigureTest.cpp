// Reference figures: placing a composite of page 0 at a point with its own
// scale and angle, reporting and changing the zoom and angle through the
// figure information, and answering as a rectangle.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "RecordBuilders.h"
#include "figures/ReferenceFigure.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmStore.h"

namespace {

using namespace figtest;

constexpr uint8_t kInputPlane = 3;

// A document whose page 0 holds the figures references show, and whose
// active pane's input plane is 3.
class ReferenceDocument : public TestFigureDocument {
 public:
  int ReadFigure(int page, int index, uint8_t* buffer, int size, int parts) override {
    if (page != 0 || index < 0 || index >= static_cast<int>(pageZero.size())) return 0;
    EXPECT_EQ(parts, FDM_PART_RECORD);
    const std::vector<uint8_t>& r = pageZero[static_cast<size_t>(index)];
    if (static_cast<int>(r.size()) > size) return 0;
    std::memcpy(buffer, r.data(), r.size());
    return static_cast<int>(r.size());
  }
  void StampInputPlaneOfActivePane(uint8_t* record) override { record[0] = kInputPlane; }
  std::vector<std::vector<uint8_t>> pageZero;
};

class ReferenceFigureTest : public testing::Test {
 protected:
  void SetUp() override {
    // Page 0: figure 0 a line, figure 1 a composite of the box 1000-3000 x
    // 2000-2600 whose origin point is its right end of the top edge's
    // middle (1000, 0 from its corner) and base point its corner.
    document_.pageZero.push_back(Line(0, 0, 10, 10));
    CCompositeFigure group;
    group.SetDocument(&document_);
    group.ResetRecord();
    Bytes box = Polyline({{1000, 2000}, {3000, 2000}, {3000, 2600}, {1000, 2600}, {1000, 2000}});
    ASSERT_TRUE(group.AddChild(box.data(), 0, 0, 1));
    uint8_t* g = group.GetRecord();
    shared::PutI32LE(g + figures::kSourceOriginXAt, 1000);
    shared::PutI32LE(g + figures::kSourceOriginYAt, 0);
    shared::PutI32LE(g + figures::kCompositeReferenceXAt, 0);
    shared::PutI32LE(g + figures::kCompositeReferenceYAt, 0);
    const uint32_t size = group.GetRecordSize();
    document_.pageZero.emplace_back(g, g + size);
    reference_.SetDocument(&document_);
  }
  const uint8_t* R() { return reference_.GetRecord(); }

  ReferenceDocument document_;
  CReferenceFigure reference_;
};

TEST_F(ReferenceFigureTest, NewRecordIsEmptyWithUnitScales) {
  EXPECT_EQ(figures::RecordKindOf(R()), shared::FigureKind::Reference);
  EXPECT_EQ(shared::ReadU16LE(R() + 4), 0);
  EXPECT_EQ(shared::ReadU16LE(R() + 18), 1024);
  EXPECT_EQ(shared::ReadU16LE(R() + 20), 1024);
  for (int at : {8, 10, 14, 22, 24, 26, 30, 34, 38})
    EXPECT_EQ(shared::ReadU16LE(R() + at), 0) << at;
}

TEST_F(ReferenceFigureTest, PlacedAtFullSizeReportsZoomHundred) {
  ASSERT_EQ(reference_.SetReference(1, {5000, 7000}, 0, 100.0, 100.0, 0), 1);
  EXPECT_EQ(R()[0], kInputPlane);
  EXPECT_EQ(shared::ReadU16LE(R() + 4), 42);
  EXPECT_EQ(shared::ReadU16LE(R() + 8), 1);
  EXPECT_EQ(shared::ReadU16LE(R() + 18), 1024);
  EXPECT_EQ(shared::ReadU16LE(R() + 20), 1024);
  EXPECT_EQ(shared::ReadU16LE(R() + 22), 0);
  // Not centred: the origin point (2000, 2000) lands on the target.
  EXPECT_EQ(shared::ReadI32LE(R() + 10), 3000);
  EXPECT_EQ(shared::ReadI32LE(R() + 14), 5000);
  // The bounds are the source's box moved by the offset.
  const int32_t bounds[] = {4000, 7000, 6000, 7600};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shared::ReadI32LE(R() + 26 + 4 * i), bounds[i]) << i;

  CShapeInfo info;
  ASSERT_EQ(reference_.FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_referFigZoom, 100);
  EXPECT_EQ(info.m_referOriginNo, 1);
  EXPECT_EQ(info.m_referFigAngle, 0);
  EXPECT_EQ(info.m_shapeType, 11);
  // The source's box in the user unit (40 units a millimetre).
  EXPECT_EQ(info.m_referOrgLeft, 25.0);
  EXPECT_EQ(info.m_referOrgWidth, 50.0);
  EXPECT_EQ(info.m_referOrgFigCount, 1);
}

TEST_F(ReferenceFigureTest, CentredOffsetIsTargetLessTheBoxCentre) {
  ASSERT_EQ(reference_.SetReference(1, {5000, 7000}, 1, 100.0, 100.0, 0), 1);
  EXPECT_EQ(shared::ReadI32LE(R() + 10), 5000 - 2000);
  EXPECT_EQ(shared::ReadI32LE(R() + 14), 7000 - 2300);
}

TEST_F(ReferenceFigureTest, ScaledPlacementTurnsTheOriginAboutTheBase) {
  // At 200 % the origin point (1000 from the base) moves to 3000.
  ASSERT_EQ(reference_.SetReference(1, {5000, 7000}, 0, 200.0, 200.0, 0), 1);
  EXPECT_EQ(shared::ReadU16LE(R() + 18), 2048);
  EXPECT_EQ(shared::ReadI32LE(R() + 10), 2000);
  EXPECT_EQ(shared::ReadI32LE(R() + 14), 5000);
  // The placed box is twice as large, about the base moved by the offset.
  EXPECT_EQ(shared::ReadI32LE(R() + 26), 3000);
  EXPECT_EQ(shared::ReadI32LE(R() + 34), 7000);
  EXPECT_EQ(shared::ReadI32LE(R() + 38), 8200);
}

TEST_F(ReferenceFigureTest, ScalesAreCappedAt30720) {
  struct Case {
    double percent;
    uint16_t scale;
  } cases[] = {{3000.0, 30720}, {3100.0, 30720}, {6400.0, 30720}, {50.0, 512}, {33.3, 340}};
  for (const Case& c : cases) {
    ASSERT_EQ(reference_.SetReference(1, {0, 0}, 1, c.percent, c.percent, 0), 1);
    EXPECT_EQ(shared::ReadU16LE(R() + 18), c.scale) << c.percent;
    EXPECT_EQ(shared::ReadU16LE(R() + 20), c.scale) << c.percent;
  }
}

TEST_F(ReferenceFigureTest, NumberWithoutACompositeLeavesTheRecord) {
  ASSERT_EQ(reference_.SetReference(1, {5000, 7000}, 0, 100.0, 100.0, 0), 1);
  const std::vector<uint8_t> before(R(), R() + 42);
  // No figure 7 on page 0; figure 0 is no composite; a negative number.
  for (int number : {7, 0, -1}) {
    EXPECT_EQ(reference_.SetReference(number, {1, 1}, 1, 50.0, 50.0, 64), 0) << number;
    EXPECT_EQ(std::vector<uint8_t>(R(), R() + 42), before) << number;
  }
}

// A source that has since become another kind of figure (the group was
// ungrouped and a line now stands at its number) reports no source box.
TEST_F(ReferenceFigureTest, SourceNoLongerAGroupReportsNoSourceBox) {
  ASSERT_EQ(reference_.SetReference(1, {5000, 7000}, 0, 100.0, 100.0, 0), 1);
  document_.pageZero[1] = Line(400, 800, 4400, 2800);
  CShapeInfo info;
  ASSERT_EQ(reference_.FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_referOriginNo, 1);
  EXPECT_EQ(info.m_referOrgLeft, 0.0);
  EXPECT_EQ(info.m_referOrgWidth, 0.0);
  EXPECT_EQ(info.m_referOrgFigCount, 0);
}

// The zoom and angle changed through the information: a zoom of 50 stores
// 512, one of 3100 is capped at 30720 (not 31744), 6400 does not wrap.
TEST_F(ReferenceFigureTest, ZoomAndAngleAppliedFromTheInformation) {
  ASSERT_EQ(reference_.SetReference(1, {5000, 7000}, 0, 100.0, 100.0, 0), 1);
  struct Case {
    double zoom;
    uint16_t scale;
  } cases[] = {{50, 512}, {3100, 30720}, {6400, 30720}, {100, 1024}};
  for (const Case& c : cases) {
    CShapeInfo snapshot;
    ASSERT_EQ(reference_.FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
    ASSERT_EQ(reference_.FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
    document_.shapeInfo.m_referFigZoom = c.zoom;
    ASSERT_TRUE(reference_.ApplyInfo(snapshot));
    EXPECT_EQ(shared::ReadU16LE(R() + 18), c.scale) << c.zoom;
    EXPECT_EQ(shared::ReadU16LE(R() + 20), c.scale) << c.zoom;
  }
  CShapeInfo snapshot;
  ASSERT_EQ(reference_.FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
  ASSERT_EQ(reference_.FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
  document_.shapeInfo.m_referFigAngle = 90;
  ASSERT_TRUE(reference_.ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadU16LE(R() + 22), CFigureObject::DegreesToAngle(90));
  EXPECT_EQ(shared::ReadU16LE(R() + 18), 1024);  // the zoom left alone
}

TEST_F(ReferenceFigureTest, AnswersAsItsBoundingRectangle) {
  ASSERT_EQ(reference_.SetReference(1, {5000, 7000}, 0, 100.0, 100.0, 0), 1);
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(reference_.GetHandlePoints(&points, &count));
  ASSERT_EQ(count, 4);
  EXPECT_EQ(points[0].x, 4000);
  EXPECT_EQ(points[0].y, 7000);
  EXPECT_EQ(points[2].x, 6000);
  EXPECT_EQ(points[2].y, 7600);
  FDMPOINT out{};
  ASSERT_TRUE(reference_.GetNearestEndPoint(&out, {5000, 7300}));
  EXPECT_EQ(out.x, 4000);
  EXPECT_EQ(out.y, 7000);
  EXPECT_EQ(reference_.IsDrawnShape(), 0);
  // The factory makes the same class for a stored record.
  auto copy = CreateFigureObjectFromRecord(&document_, reference_.GetRecord());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy->GetRecord(), R(), 42), 0);
}

}  // namespace
