// Moving the selected points of figures, as the point-editing mode runs
// the move: in place, as copies, and for gradation fills.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/MovePointsCommand.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/MeasureLineFigure.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/attributes/Gradation.h"

namespace movepoints {

using edittest::Bytes;

// A corner of the page, which lies around (-16385, -16385).
constexpr int32_t kX = -16000;
constexpr int32_t kY = -16000;
// A line on the page, from the corner.
Bytes L(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return figtest::Line(kX + x1, kY + y1, kX + x2, kY + y2);
}

class MovePointsCommandTest : public edittest::EditCommandTest {
 protected:
  // Selects figure n with the points (of its child when given) in point
  // editing.
  void SelectPoints(int n, const std::vector<int16_t>& points, int child = -1) {
    SelectCurrent({n});
    CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
    ASSERT_NE(item, nullptr);
    if (child >= 0) item = item->AddChild(static_cast<int16_t>(child), 0);
    for (int16_t p : points) item->TogglePoint(p);
    selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  }
  // The move from the press at (0, 0) to the point, as the mode runs it.
  int Move(FDMPOINT to, int32_t copy = 0) {
    CMovePointsCommand command(doc, FDMPOINT{0, 0}, FDMPOINT{0, 0}, copy);
    command.TrackPoint(0, to.x, to.y, 0);
    return selection->ExecuteCommand(command, nullptr);
  }
  // The first selected figure has one range of points selected.
  void ExpectSelectedRange(int16_t first, int16_t count) {
    const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
    ASSERT_NE(item, nullptr);
    const PointRangeList ranges = item->GetRanges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0]->first, first);
    EXPECT_EQ(ranges[0]->count, count);
  }
  void TearDown() override {
    selection->SetFeedbackState(0);
    edittest::EditCommandTest::TearDown();
  }
};

TEST_F(MovePointsCommandTest, TheSelectedPointMovesByTheTrackedOffsetInOneStep) {
  Append(L(0, 0, 500, 0));
  const Bytes before = RecordAt(0);
  SelectPoints(0, {1});
  ASSERT_EQ(Move({40, 30}), 1);
  EXPECT_EQ(RecordAt(0), L(0, 0, 540, 30));
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(RecordAt(0), before);
}

// The top-left corner of the moved figures' extent becomes the last input
// point.
TEST_F(MovePointsCommandTest, TheMovedExtentsCornerIsTheLastInputPoint) {
  Append(L(100, 100, 500, 100));
  SelectPoints(0, {0});
  doc->SetLastPoint({0, 0});
  ASSERT_EQ(Move({-40, -30}), 1);
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  EXPECT_EQ(last.x, kX + 60);
  EXPECT_EQ(last.y, kY + 70);
}

TEST_F(MovePointsCommandTest, WithTheCopyFlagTheSourceStaysAndTheSelectionNamesTheCopy) {
  Append(L(0, 0, 500, 0));
  Append(L(0, 100, 500, 100));
  SelectPoints(0, {1});
  ASSERT_EQ(Move({40, 30}, 1), 1);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(RecordAt(0), L(0, 0, 500, 0));
  EXPECT_EQ(RecordAt(2), L(0, 0, 540, 30));
  EXPECT_EQ(Current(), std::vector<int>{2});
}

// The move's own head (category 48) keeps the start point, the offset and
// the copy flag: undo gives the figures back, redo moves the points again.
TEST_F(MovePointsCommandTest, UndoAndRedoOfAMoveInPlaceAndOfACopy) {
  for (int32_t copy : {0, 1}) {
    SCOPED_TRACE(copy);
    ClearPage();
    Append(L(0, 0, 500, 0));
    Append(L(0, 100, 500, 100));
    const std::vector<Bytes> before = PageRecords(page);
    SelectPoints(0, {1});
    ASSERT_EQ(Move({40, 30}, copy), 1);
    const std::vector<Bytes> after = PageRecords(page);
    ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
    EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 48);
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(EC(2031), 0);
      EXPECT_EQ(PageRecords(page), before);
      EXPECT_EQ(Current(), std::vector<int>{0});
      ASSERT_EQ(EC(2032), 0);
      EXPECT_EQ(PageRecords(page), after);
      EXPECT_EQ(Current(), std::vector<int>{copy ? 2 : 0});
    }
  }
}

TEST_F(MovePointsCommandTest, AFigureMovedOffTheWorkAreaIsRefusedAndStays) {
  Append(L(0, 0, 500, 0));
  const Bytes before = RecordAt(0);
  SelectPoints(0, {0, 1});
  EXPECT_EQ(seltest::RaisedCode([&] { Move({4000000, 4000000}); }), 0x2020BAEu);
  EXPECT_EQ(RecordAt(0), before);
  EXPECT_EQ(Manager()->CanUndo(), 0);
}

// The right side of a 1000 x 600 box moves 1000 further: the gradation
// (a linear one from the centre) is laid over the new 2000 wide box.
TEST_F(MovePointsCommandTest, AGradationFillKeepsItsGradationOverTheMovedOutline) {
  const Bytes box = figtest::Polyline({{kX + 2000, kY + 1000},
                                       {kX + 3000, kY + 1000},
                                       {kX + 3000, kY + 1600},
                                       {kX + 2000, kY + 1600}},
                                      0x0400);
  auto figure = CreateFigureObjectFromRecord(doc, figtest::FillOf(box).data());
  auto* fill = dynamic_cast<CFillFigure*>(figure.get());
  ASSERT_NE(fill, nullptr);
  ASSERT_TRUE(FdmRefreshFigure(doc->GetStore(), fill->GetRecord(), 0));
  CGradation gradation;
  gradation.m_gradationType = 1;
  gradation.m_centerX = 50;
  gradation.m_centerY = 50;
  ASSERT_TRUE(fill->ApplyGradation(gradation));
  ASSERT_EQ(doc->AppendFigure(page, fill->GetRecord()), 1);
  const uint8_t* oldBlock = CFillFigure::GetFirstAttachedBlock(fill->GetRecord());
  ASSERT_EQ(shared::ReadI32LE(oldBlock + 4), 500);

  SelectPoints(0, {1, 2}, 0);
  ASSERT_EQ(Move({1000, 0}), 1);
  Bytes moved = RecordAt(0);
  auto after = CreateFigureObjectFromRecord(doc, moved.data());
  auto* movedFill = dynamic_cast<CFillFigure*>(after.get());
  ASSERT_NE(movedFill, nullptr);
  EXPECT_EQ(CFillFigure::GetFillType(movedFill->GetRecord()), CFillFigure::kGradationFill);
  CGradation read;
  ASSERT_TRUE(movedFill->GetGradationInfo(&read));
  EXPECT_EQ(read.m_gradationType, 1);
  EXPECT_EQ(read.m_centerX, 50);
  const uint8_t* block = CFillFigure::GetFirstAttachedBlock(movedFill->GetRecord());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(shared::ReadI32LE(block + 4), 1000) << "the centre of the new box";
}

// A measure line's selected points are its own, not its children's: the
// second measured point moves and the line measures the new distance.
TEST_F(MovePointsCommandTest, AMeasureLineMovesItsOwnPointAndMeasuresAgain) {
  CMLineSetup setup;
  setup.m_measureLineType = figures::kMeasureHorizontal;
  CMeasureLineFigure built;
  built.SetDocument(doc);
  built.ApplySetup(setup, true);
  built.SetPoint(0, {kX + 1000, kY + 3000});
  built.SetPoint(1, {kX + 5000, kY + 3000});
  built.ComputeValue({kX + 5000, kY + 3000});
  built.SetInputPoint(1, 0, kX + 3000, kY + 2000);
  built.SetInputPoint(2, 0, kX + 3000, kY + 2000);
  ASSERT_EQ(built.Build(), 1);
  built.StoreSettings();
  // On the plane of the page's other figures, which the pane selects.
  built.GetRecord()[0] = L(0, 0, 500, 0)[0];
  ASSERT_EQ(doc->AppendFigure(page, built.GetRecord()), 1);
  SelectPoints(0, {1});
  ASSERT_EQ(Move({2000, 0}), 1);
  auto moved = doc->LoadFigureObject(&doc->GetPageSet(), page, 0, FDM_PART_WHOLE);
  auto* line = dynamic_cast<CMeasureLineFigure*>(moved.get());
  ASSERT_NE(line, nullptr);
  line->LoadSettings(line->GetRecord());
  ASSERT_TRUE(line->ReadDefinitionPoints(line->GetRecord()));
  EXPECT_EQ(line->Data().x[0], kX + 1000) << "the first point stays";
  EXPECT_EQ(line->Data().x[1], kX + 7000);
  EXPECT_STRNE(line->Data().labelText[0].data(), built.Data().labelText[0].data())
      << "measured again";
  // The moved point stays selected.
  ExpectSelectedRange(1, 1);
}

// After the move a figure's selection names only the points it has: of
// the ranges 1-3 and 5 on a three-point polyline, 1-2 stay selected.
TEST_F(MovePointsCommandTest, TheSelectionKeepsOnlyThePointsTheFigureHas) {
  Append(figtest::Polyline({{kX, kY}, {kX + 500, kY}, {kX + 500, kY + 500}}));
  SelectPoints(0, {1, 2, 3, 5});
  ASSERT_EQ(Move({40, 30}), 1);
  EXPECT_EQ(RecordAt(0),
            figtest::Polyline({{kX, kY}, {kX + 540, kY + 30}, {kX + 540, kY + 530}}));
  ExpectSelectedRange(1, 2);
}

}  // namespace movepoints
