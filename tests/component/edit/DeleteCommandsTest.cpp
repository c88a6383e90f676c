// The delete method (2011): whole figures, and in point editing the
// selected points, each one undoable step that undo gives back byte for
// byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "edit/ShapeCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"

namespace {

using edittest::Bytes;

// Runs command 2011 on a page of line, polyline, point set, composite and fill records and
// compares the raw record bytes before and after. Each case on the page takes the same path:
// append figures, keep a copy of the page's records, select, run the command through EC and look
// at what is left. With point editing off the selected figures go; with it on the command works on
// the points marked in the selection items. Two tests at the end skip the page and call the static
// rules of CDeletePointsCommand on a record directly.
constexpr int16_t kDelete = 2011;

// The y values depend on i, so no two of these records are equal and a comparison shows which
// figures stayed.
Bytes DeletedLineAt(int i) { return figtest::Line(0, 100 * i, 500, 100 * i + 50); }

// A polyline through the points with one type byte per point (style bit
// 15), the bytes padded to an even count.
Bytes TypedPolyline(const std::vector<FDMPOINT>& points, const std::vector<uint8_t>& types) {
  Bytes r = figtest::Polyline(points, figures::kStyleVertexArray);
  r.insert(r.end(), types.begin(), types.end());
  if (types.size() & 1) r.push_back(0);
  // The length field must count the type bytes and the padding too: three points give 18 + 24 + 3
  // + 1 = 46 bytes.
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return r;
}

// SelectPoints puts the view into point editing, which changes what the delete command acts on, so
// the fixture also has to take that state back.
class DeleteCommandsTest : public edittest::EditCommandTest {
 protected:
  // Selects figure n with the points, or with the points of its child.
  void SelectPoints(int n, const std::vector<int16_t>& points, int child = -1) {
    SelectCurrent({n});
    CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
    ASSERT_NE(item, nullptr);
    // From here on item is the child's item, so the points are marked on the child and not on the
    // composite or fill around it.
    if (child >= 0) item = item->AddChild(static_cast<int16_t>(child), 0);
    for (int16_t p : points) item->TogglePoint(p);
    selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  }
  // This runs after a failed ASSERT as well, so neither a planned store failure nor the point
  // editing state reaches the next test.
  void TearDown() override {
    BwFdmProbe().Reset();
    selection->SetFeedbackState(0);
    edittest::EditCommandTest::TearDown();
  }
};

TEST_F(DeleteCommandsTest, TheSelectedFiguresGoInOneStepAndComeBackByteForByte) {
  for (int i = 0; i < 4; ++i) Append(DeletedLineAt(i));
  const std::vector<Bytes> before = PageRecords(page);
  // The numbers are given in descending order, and figures 1 and 3 must still be the ones that
  // stay.
  SelectCurrent({2, 0});
  ASSERT_EQ(EC(kDelete), 0);
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{before[1], before[3]}));
  EXPECT_TRUE(Current().empty());
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// One list call takes the figures: a figure-by-figure delete would meet the
// planned failure; a failure of the list call changes nothing and leaves
// the page's flags as they were.
TEST_F(DeleteCommandsTest, TheFiguresGoInOneListCallWhoseFailureChangesNothing) {
  for (int i = 0; i < 4; ++i) Append(DeletedLineAt(i));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 2});
  BwFdmProbe().PlanFailure("FdmDeleteFigure", FDM_ERROR_BAD_ARGUMENT);
  ASSERT_EQ(EC(kDelete), 0);
  // The plan is dropped before the undo, which has to run against a store that works normally.
  BwFdmProbe().Reset();
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{before[1], before[3]}));
  Manager()->Undo(0);
  ASSERT_EQ(PageRecords(page), before);

  SelectCurrent({0, 2});
  BwFdmProbe().PlanFailure("FdmDeleteFigureList", FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(EC(kDelete), 0x2020BAD) << "the store's error";
  BwFdmProbe().Reset();
  EXPECT_EQ(PageRecords(page), before);
  // The flags are read from the store itself, which takes its own form of the page set; the mask 7
  // looks at the lowest three bits.
  const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
  EXPECT_EQ(FdmGetPageFlags(doc->GetStore(), &set, page) & 7, 0);
  // The delete of the first half has been undone and can only be redone, so an undoable step here
  // could come only from the failed delete.
  EXPECT_EQ(Manager()->CanUndo(), 0) << "no step was recorded";
}

TEST_F(DeleteCommandsTest, DeletingTheLastFigurePostsTheEmptyDocumentCode) {
  Append(figtest::Line(0, 0, 500, 300));
  // The code is cancelled first, so that finding it set afterwards is the work of the delete.
  doc->CancelUpdateCode(0x202005A);
  SelectCurrent({0});
  ASSERT_EQ(EC(kDelete), 0);
  EXPECT_TRUE(Prohibited(0x202005A));
}

// One row of the table: the figure, the numbers of its points to select, and the child they belong
// to, with -1 for points of the figure itself.
struct PointCase {
  std::string name;
  Bytes figure;
  std::vector<int16_t> points;
  int child;
  // The record left at figure 1, or nothing when the figure goes whole.
  std::function<void(const Bytes&)> check;
};

// The record is taken by value, so the caller's bytes stay as they are and an outline and the fill
// around it can get different planes.
Bytes PlaneOf(Bytes r, uint8_t plane) {
  r[figures::kPlaneAt] = plane;
  return r;
}

TEST_F(DeleteCommandsTest, SelectedPointsGoByTheRulesOfTheFiguresKind) {
  // The low two bits of the type bytes 5, 2 and 7 are 1, 2 and 3. Without the middle point 1 and 3
  // remain, and they land in the line's style as 0x0100 and 3 << 10 = 0x0C00.
  const Bytes typed3 = TypedPolyline({{0, 0}, {200, 300}, {400, 0}}, {0x05, 0x02, 0x07});
  const std::vector<PointCase> cases{
      {"MiddlePointOfAnOpenPolylineOfThree",
       typed3,
       {1},
       -1,
       [](const Bytes& r) {
         EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Line);
         // A line keeps its two points in bytes 16 to 31, with no count in front of them, hence 32
         // bytes.
         EXPECT_EQ(figtest::U16(r, figures::kLengthAt), 32);
         EXPECT_EQ(figtest::I32(r, 16), 0);
         EXPECT_EQ(figtest::I32(r, 24), 400);
         // End styles from the kept points' low type bits: 1 and 3.
         EXPECT_EQ(figtest::U16(r, figures::kStyleAt) & 0x0F00, 0x0100 | 0x0C00);
       }},
      {"OnePointOfAPointSetOfThree",
       seltest::PointSetOf(3),
       {0},
       -1,
       [](const Bytes& r) {
         EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::PointSet);
         EXPECT_EQ(figtest::U16(r, figures::kCountAt), 2);
         EXPECT_EQ(figtest::U16(r, figures::kLengthAt), 18 + 16);
         // The kept points close up: the ones with x 10 and 20 now lie at bytes 18 and 26.
         EXPECT_EQ(figtest::I32(r, 18), 10);
         EXPECT_EQ(figtest::I32(r, 26), 20);
       }},
      {"AllPointsOfAPointSet", seltest::PointSetOf(3), {0, 1, 2}, -1, nullptr},
      {"AllButOnePointOfAPolyline", figtest::PolylineOf(4), {0, 1, 3}, -1, nullptr},
      {"AnyPointOfALine", figtest::Line(0, 0, 500, 300), {0}, -1, nullptr},
      {"OnePointOfACompositesChild",
       seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                          {figtest::PolylineOf(4), figtest::Line(0, 0, 10, 10)}),
       {2},
       0,
       [](const Bytes& r) {
         ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
         ASSERT_EQ(figtest::U16(r, figures::kCompositeCountAt), 2);
         const uint8_t* child = CompositeChildAt(r.data(), 0);
         EXPECT_EQ(shared::ReadU16LE(child + figures::kCountAt), 3);
         // Point 2 is gone, so the third place, 16 bytes into the list, holds the former fourth
         // point with x 30.
         EXPECT_EQ(shared::ReadI32LE(child + figures::kListPointsAt + 16), 30);
         EXPECT_EQ(figures::RecordKindOf(CompositeChildAt(r.data(), 1)), shared::FigureKind::Line);
       }},
      {"AllButOnePointOfOneOfTwoChildren",
       seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                          {figtest::PolylineOf(3), figtest::Line(0, 0, 10, 10)}),
       {0, 1},
       0,
       [](const Bytes& r) {
         EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Line)
             << "the composite's last child stands alone";
       }},
      {"TheOnlyOutlineOfAFillBecomingALine",
       PlaneOf(figtest::FillOf(PlaneOf(typed3, 255)), 1),
       {1},
       0,
       [](const Bytes& r) {
         EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Line);
         EXPECT_EQ(r[figures::kPlaneAt], 1) << "the fill's plane, not the outline's 255";
       }},
  };
  // The figure stands between two lines, so a wrong number or a damaged neighbour shows up in the
  // comparisons.
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Append(figtest::Line(0, 0, 100, 100));
    const int n = Append(c.figure);
    Append(figtest::Line(0, 500, 100, 600));
    const std::vector<Bytes> before = PageRecords(page);
    SelectPoints(n, c.points, c.child);
    ASSERT_EQ(EC(kDelete), 0);
    if (c.check) {
      // A figure that survives in another form keeps its number and stays selected; the page still
      // has three figures.
      ASSERT_EQ(Count(), 3);
      c.check(RecordAt(n));
      EXPECT_EQ(Current(), std::vector<int>{n});
    } else {
      EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{before[0], before[2]}));
      EXPECT_TRUE(Current().empty());
    }
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    selection->SetFeedbackState(0);
  }
}

TEST_F(DeleteCommandsTest, APolylinesRuleKeepsTheTypeBytesOfTheKeptPoints) {
  Bytes r = TypedPolyline({{0, 0}, {100, 50}, {200, 0}, {300, 50}}, {1, 2, 3, 4});
  std::vector<bool> marked{false, true, false, false};
  ASSERT_EQ(CDeletePointsCommand::RemoveMarkedPolylinePoints(r, marked),
            CDeletePointsCommand::kChanged);
  EXPECT_EQ(figtest::U16(r, figures::kCountAt), 3);
  // Three points end at byte 18 + 24 = 42, where the three type bytes follow, and one padding byte
  // makes the length 46.
  EXPECT_EQ(figtest::U16(r, figures::kLengthAt), 18 + 24 + 4);
  EXPECT_EQ(figtest::PointsOf(r.data())[1].x, 200);
  EXPECT_EQ((std::vector<uint8_t>(r.begin() + 42, r.begin() + 45)),
            (std::vector<uint8_t>{1, 3, 4}));
}

// Removed anchors take their control points along: the segment between
// two kept anchors keeps the first one's outgoing and the second one's
// incoming control point.
TEST_F(DeleteCommandsTest, ABezierRuleJoinsTheControlPointsOfTheKeptAnchors) {
  // Four anchors fill bytes 18 to 49, so the control points begin at 50, 16 bytes per segment.
  Bytes r = seltest::BezierOf(4);
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 18 + 8 * i, 100 * i);
  // Segment s's control points (outgoing, incoming) have x 1000 + 10 s and
  // 2000 + 10 s.
  for (int s = 0; s < 3; ++s) {
    shared::PutI32LE(r.data() + 50 + 16 * s, 1000 + 10 * s);
    shared::PutI32LE(r.data() + 58 + 16 * s, 2000 + 10 * s);
  }
  // Removing anchor 1 drops its incoming control 2000 and its outgoing control 1010. With three
  // anchors left the control points begin at 18 + 24 = 42.
  ASSERT_EQ(CDeletePointsCommand::RemoveMarkedBezierPoints(r, {false, true, false, false}),
            CDeletePointsCommand::kChanged);
  ASSERT_EQ(figtest::U16(r, figures::kCountAt), 3);
  EXPECT_EQ(figtest::U16(r, figures::kLengthAt), 3 * 24 + 2);
  EXPECT_EQ(figtest::I32(r, 18 + 8), 200);
  EXPECT_EQ(figtest::I32(r, 42), 1000) << "the first anchor's outgoing control";
  EXPECT_EQ(figtest::I32(r, 50), 2010) << "the third anchor's incoming control";
  EXPECT_EQ(figtest::I32(r, 58), 1020);
  EXPECT_EQ(figtest::I32(r, 66), 2020);
}

}  // namespace
