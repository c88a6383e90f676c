// Fills combined from outlines (6056), figures broken apart (6073), and
// the outline state of a record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/ShapeCommands.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "objectmodel/attributes/Interior.h"

namespace {

using edittest::Bytes;

// Runs the two commands on a page built from figure records and compares the records before and
// after. The fixture adds to the shared edit fixture a copy of the document's current interior,
// since one test changes that interior and a new fill takes its colours from it. Tests append
// figures, select them by page index, run a command through EC, which gives 0 on success and an
// error code on refusal, then read the page back as bytes. The outline state test needs no
// document and works on records alone.
constexpr int16_t kMakeFill = 6056;
constexpr int16_t kBreakApart = 6073;

// The trailing 1 closes the polyline, so the four corners are enough and the first isn't repeated;
// polylines built without it here are open.
Bytes RectanglePolyline() { return seltest::Polyline({{0, 0}, {800, 0}, {800, 600}, {0, 600}}, 1); }

class FillCommandsTest : public edittest::EditCommandTest {
 protected:
  // The base SetUp runs first because the lines after it already use doc.
  void SetUp() override {
    edittest::EditCommandTest::SetUp();
    saved_.reset(CreateInteriorObject(doc));
    saved_->CopyFrom(*doc->GetInterior());
  }
  // Tests write straight into the document's interior, so the copy goes back before the base class
  // tears down.
  void TearDown() override {
    doc->GetInterior()->CopyFrom(*saved_);
    saved_.reset();
    edittest::EditCommandTest::TearDown();
  }
  // Meaningful only for a Fill record, so check the record kind first.
  int OutlineCount(const Bytes& r) { return figtest::U16(r, figures::kFillOutlineCountAt); }

 private:
  HeldObject<CInterior> saved_;
};

TEST_F(FillCommandsTest, TwoCirclesAndARectangleBecomeOneFillWithoutTheirOutlines) {
  Append(figtest::Line(0, 0, 100, 100));
  Append(figtest::Ellipse(200, 200, 100, 100));
  Append(figtest::Ellipse(500, 200, 50, 80));
  Append(RectanglePolyline());
  const std::vector<Bytes> before = PageRecords(page);
  // The white and black colours expected below hold for interior type 0 only.
  ASSERT_EQ(doc->GetInterior()->m_interiorType, 0) << "no current interior set";
  SelectCurrent({1, 2, 3});
  ASSERT_EQ(EC(kMakeFill), 0);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(RecordAt(0), before[0]);
  const Bytes fill = RecordAt(1);
  ASSERT_EQ(figures::RecordKindOf(fill.data()), shared::FigureKind::Fill);
  EXPECT_EQ(OutlineCount(fill), 3);
  EXPECT_NE(figtest::U16(fill, figures::kFillFlagsAt) & figures::kFillStyle2, 0);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + figures::kFillColourAt), 0xFFFFFFu);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + figures::kFillSecondColourAt), 0u);
  // The three outlines collapse into one record at index 1, behind the untouched line, and that
  // record becomes the selection.
  EXPECT_EQ(Current(), std::vector<int>{1});
  // A single undo brings back all three outlines, so the command must stay one history step.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FillCommandsTest, TheFillTakesTheCurrentInterior) {
  CInterior* current = doc->GetInterior();
  current->m_interiorType = CInterior::kPatternInterior;
  // Style 1 leaves the kFillStyle2 flag clear, whereas the fill made with no interior set carries
  // it.
  current->m_fillStyle = 1;
  current->Pattern().m_color = 0x0000FF;
  current->Pattern().m_backgroundColor = 0x00FF00;
  Append(figtest::Ellipse(200, 200, 100, 100));
  Append(RectanglePolyline());
  SelectCurrent({0, 1});
  ASSERT_EQ(EC(kMakeFill), 0);
  ASSERT_EQ(Count(), 1);
  const Bytes fill = RecordAt(0);
  EXPECT_EQ(figtest::U16(fill, figures::kFillFlagsAt) & figures::kFillStyle2, 0);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + figures::kFillColourAt), 0x0000FFu);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + figures::kFillSecondColourAt), 0x00FF00u);
}

TEST_F(FillCommandsTest, ASingleCircleGivesNothingToCombine) {
  Append(figtest::Ellipse(200, 200, 100, 100));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  // One outline is refused with an error code, and the page must stay byte for byte the same.
  EXPECT_EQ(EC(kMakeFill), 0x2020CAC);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FillCommandsTest, AnOpenPolylineBreaksIntoItsSegmentsAtItsNumber) {
  Append(figtest::Line(0, 0, 100, 100));
  Append(seltest::Polyline({{0, 0}, {100, 50}, {200, 0}, {300, 50}}));
  Append(seltest::PointSetOf(1));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({1, 2});
  ASSERT_EQ(EC(kBreakApart), 0);
  // Four open points give three segments: the line, three pieces and the point set make 5, and the
  // point set moves from index 2 to 4.
  ASSERT_EQ(Count(), 5);
  const std::vector<std::vector<FDMPOINT>> segments{
      {{0, 0}, {100, 50}}, {{100, 50}, {200, 0}}, {{200, 0}, {300, 50}}};
  for (int i = 0; i < 3; ++i) {
    const Bytes piece = RecordAt(1 + i);
    ASSERT_EQ(figures::RecordKindOf(piece.data()), shared::FigureKind::Polyline);
    const std::vector<FDMPOINT> points = figtest::PointsOf(piece.data());
    // Stops the test before points[1] is read from a shorter list.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, segments[i][0].x);
    EXPECT_EQ(points[1].x, segments[i][1].x);
    EXPECT_EQ(points[1].y, segments[i][1].y);
  }
  EXPECT_EQ(RecordAt(4), before[2]) << "a point set of one point stays";
  EXPECT_EQ(Current(), (std::vector<int>{1, 2, 3, 4}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FillCommandsTest, BreakingApartPastThirtyThousandFiguresIsRefused) {
  for (int i = 0; i < 465; ++i) Append(figtest::Line(i, 0, i + 10, 10));
  const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
  // Copying the page onto itself doubles it each time: 465 * 2^6 = 29760, far quicker than
  // appending singly.
  for (int i = 0; i < 6; ++i) ASSERT_NE(FdmCopyPlane(doc->GetStore(), &set, page, &set, page), 0);
  ASSERT_EQ(Count(), 29760);
  // With this figure the page holds 29761, leaving room for 239 more, fewer than its pieces would
  // add.
  const int n = Append(figtest::PolylineOf(250));
  SelectCurrent({n});
  EXPECT_EQ(EC(kBreakApart), 0x2020CAA);
  // The polyline is still there, so the refusal comes without a partial break.
  EXPECT_EQ(Count(), 29761);
}

TEST(OutlineStateTest, EachRecordAnswersItsState) {
  Bytes halfArc = figtest::Ellipse(0, 0, 100, 100);
  // Angles count in 1/64 degree, so 11520 is 180 degrees and the full ellipse becomes an open half
  // arc.
  shared::PutU16LE(halfArc.data() + figures::kArcEndAt, 11520);
  struct Case {
    std::string name;
    Bytes record;
    // Nonzero makes the same half arc count as closed, as the first two cases show.
    int insideFill;
    int state;
  };
  const std::vector<Case> cases{
      {"HalfEllipseArc", halfArc, 0, kOpenOutline},
      {"HalfEllipseArcInsideAFill", halfArc, 1, kClosedOutline},
      {"ClosedPolyline", RectanglePolyline(), 0, kClosedOutline},
      {"OpenPolyline", figtest::PolylineOf(3), 0, kOpenOutline},
      {"LockedCircle", seltest::Locked(figtest::Ellipse(0, 0, 100, 100)), 0, kNotAnOutline},
      {"Circle", figtest::Ellipse(0, 0, 100, 100), 0, kClosedOutline},
      {"Line", figtest::Line(0, 0, 10, 10), 0, kOpenOutline},
      {"FillOfAnArc", figtest::FillOf(halfArc), 0, kClosedOutline},
      {"Point", figtest::Point(0, 0), 0, kNotAnOutline},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetOutlineState(nullptr, c.record.data(), c.insideFill), c.state) << c.name;
  }
}

}  // namespace
