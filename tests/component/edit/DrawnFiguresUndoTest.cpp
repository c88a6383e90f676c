// The document's drawing steps leave groups that undo and redo replay: new
// figures (category 2) and drawn lines joined to picked targets (category
// 49), undone to the first state and redone to the last, byte for byte.
#include <gtest/gtest.h>

#include "UndoFixture.h"

namespace {

using undotest::Bytes;

class DrawnFiguresUndoTest : public undotest::UndoViewTest {
 protected:
  // Picks the figures as the special targets of the next drawn figure.
  void PickTargets(std::initializer_list<int> figures) {
    SelectWorking(figures);
    selection->SwapSlots(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  }
  // Draws a road line that joins a picked target.
  void DrawJoining(const Bytes& line) {
    auto figure = CreateFigureObjectFromRecord(doc, line.data());
    ASSERT_EQ(doc->AddDrawnFigure(page, figure.get(), 57), 1);
  }
};

TEST_F(DrawnFiguresUndoTest, UndoingEveryGroupGivesTheRecordsBackAndRedoingThemTheLastState) {
  Append(figtest::Point(-300, -300));
  std::vector<std::vector<Bytes>> states{PageRecords(page)};
  auto step = [&](const std::function<void()>& change, int category) {
    change();
    ASSERT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), category);
    states.push_back(PageRecords(page));
  };
  step([&] { Draw(figtest::Line(0, 0, 1000, 0)); }, 2);
  step([&] { Draw(figtest::Ellipse(2000, 2000, 300, 200)); }, 2);
  step(
      [&] {
        PickTargets({1});
        DrawJoining(figtest::Line(1000, 0, 1500, 600));
      },
      49);
  step([&] { Draw(figtest::Line(-500, 900, 500, 900)); }, 2);
  step(
      [&] {
        PickTargets({3});
        DrawJoining(figtest::Line(500, 900, 900, 1300));
      },
      49);
  ASSERT_EQ(Manager()->GetHistoryCount(), 5);

  for (size_t i = states.size() - 1; i > 0; --i) {
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), states[i - 1]) << "after undoing to state " << i - 1;
  }
  EXPECT_EQ(Manager()->CanUndo(), 0);
  for (size_t i = 1; i < states.size(); ++i) {
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), states[i]) << "after redoing to state " << i;
  }
  EXPECT_EQ(Manager()->CanRedo(), 0);
}

// After undoing a join, the joined figure's targets are selected again.
TEST_F(DrawnFiguresUndoTest, UndoOfAJoinSelectsTheFormerTargets) {
  Draw(figtest::Line(0, 0, 1000, 0));
  Draw(figtest::Line(1500, 600, 2000, 600));
  PickTargets({0, 1});
  // The drawn line bridges the two targets: one polyline takes their place.
  DrawJoining(figtest::Line(1000, 0, 1500, 600));
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(Current(), (std::vector<int>{0}));
  Manager()->Undo(0);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
  EXPECT_EQ(doc->GetFigureCount(page), 2);
}

}  // namespace
