// The records of blending and of the road and rail effects: undo puts the
// saved figures back in place of what the command left and selects them;
// the command redo builds carries the values the record was made with.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "bwpre/Errors.h"
#include "edit/EffectUndo.h"

namespace {

using undotest::Bytes;

class EffectUndoTest : public undotest::UndoViewTest {
 protected:
  // Offers the record as its command would, with figure 1 of three
  // selected; the change replaces figure 1 and appends a figure.
  template <typename Record>
  Record* RunChange(std::unique_ptr<Record> record) {
    Append(figtest::Line(0, 0, 100, 0));
    Append(figtest::Line(0, 50, 100, 50));
    Append(figtest::Line(0, 90, 100, 90));
    before_ = PageRecords(page);
    SelectWorking({1});
    auto* head = static_cast<Record*>(Manager()->AddRecord(std::move(record)));
    EXPECT_NE(head, nullptr);
    EXPECT_EQ(doc->ReplaceFigure(page, 1, figtest::Line(0, 60, 100, 60).data()), 1);
    EXPECT_EQ(doc->AppendFigure(page, figtest::Line(5, 5, 9, 9).data()), 1);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(selection->AddToWorkingSelection(page, 1), 1);
    EXPECT_EQ(selection->AddToWorkingSelection(page, 3), 1);
    Manager()->EndGroup();
    return head;
  }
  void ExpectUndone() {
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before_);
    EXPECT_EQ(Current(), std::vector<int>{1});
  }
  std::vector<Bytes> before_;
};

TEST_F(EffectUndoTest, BlendUndoRestoresTheFiguresAndRedoBlendsWithTheStoredValues) {
  auto* head = RunChange(std::make_unique<CBlendUndo>(7, 0b1010, 3));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 37);
  ExpectUndone();
  auto command = head->MakeCommand(doc);
  auto* blend = dynamic_cast<CBlendCommand*>(command.get());
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->GetSteps(), 7u);
  EXPECT_EQ(blend->GetOptions(), CBlendCommand::kInvertBit | CBlendCommand::kOriginBit);
  EXPECT_EQ(blend->GetPlane(), 3);
}

TEST_F(EffectUndoTest, RoadUndoRestoresTheFiguresAndRedoDrawsTheSameRoad) {
  auto* head =
      RunChange(std::make_unique<CRoadEffectUndo>(2.5, 0x123456, 0, RoadPattern{6, 0xF0F0}));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 45);
  ExpectUndone();
  auto command = head->MakeCommand(doc);
  auto* road = dynamic_cast<CRoadEffectCommand*>(command.get());
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->GetWidth(), 2.5);
  EXPECT_EQ(road->GetColour(), 0x123456);
  EXPECT_EQ(road->GetLineStyle(), 0);
  EXPECT_EQ(road->GetPattern().size, 6);
  EXPECT_EQ(road->GetPattern().bits, 0xF0F0u);
}

TEST_F(EffectUndoTest, RailUndoRestoresTheFiguresAndRedoDrawsTheSameRail) {
  auto* head = RunChange(std::make_unique<CRailEffectUndo>(1.5, 0xFF, 4));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 46);
  ExpectUndone();
  auto command = head->MakeCommand(doc);
  auto* rail = dynamic_cast<CRailEffectCommand*>(command.get());
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(rail->GetWidth(), 1.5);
  EXPECT_EQ(rail->GetColour(), 0xFF);
  EXPECT_EQ(rail->GetTieRatio(), 4);
}

TEST_F(EffectUndoTest, PrivateRailRedoPassesItsValuesInTheCommandsOrder) {
  auto* head = RunChange(std::make_unique<CPrivateRailEffectUndo>(3.0, 0x0000FF00, 0.75, 1.25));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 47);
  ExpectUndone();
  auto command = head->MakeCommand(doc);
  auto* rail = dynamic_cast<CPrivateRailEffectCommand*>(command.get());
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(rail->GetWidth(), 3.0);
  EXPECT_EQ(rail->GetRailWidth(), 0.75);
  EXPECT_EQ(rail->GetColour(), 0x0000FF00);
  EXPECT_EQ(rail->GetTieRatio(), 1.25);
}

// A redo whose run is refused (a blend of the one figure the undo
// selected) raises the run's error; the redo history goes and the figures
// stay as the undo left them.
TEST_F(EffectUndoTest, RedoWhoseRunIsRefusedKeepsTheUndoneFigures) {
  RunChange(std::make_unique<CBlendUndo>(2, 0, 1));
  ExpectUndone();
  int32_t raised = 0;
  try {
    Manager()->Redo();
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x2020D4D);
  EXPECT_EQ(PageRecords(page), before_);
  EXPECT_EQ(Manager()->CanRedo(), 0);
  EXPECT_EQ(Manager()->GetNesting(), 0);
}

}  // namespace
