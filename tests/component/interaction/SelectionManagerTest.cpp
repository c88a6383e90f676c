// The selection slots: toggling figures into the working slot, exchanging
// slots, the rotation that makes a slot current, and the notice of the
// current selection.
#include <gtest/gtest.h>

#include <vector>

#include "SelectionManager.h"

namespace {

using Figures = std::vector<int>;

// Fills a slot with figures of page 1 through the working slot.
void Fill(CSelectionManager& manager, int slot, const Figures& figures) {
  manager.ClearSlot(CSelectionManager::kWorkingSlot);
  for (int figure : figures) manager.AddToWorkingSelection(1, figure);
  manager.SwapSlots(CSelectionManager::kWorkingSlot, slot);
}

Figures Of(CSelectionManager& manager, int slot) { return manager.GetSelection(slot)->figures; }

TEST(SelectionManager, WorkingSlotTogglesFiguresInFigureOrderOnOnePage) {
  CSelectionManager manager(nullptr);
  EXPECT_FALSE(manager.Init());
  for (int figure : {5, 2, 9, 2}) EXPECT_EQ(manager.AddToWorkingSelection(3, figure), 1);
  EXPECT_EQ(Of(manager, CSelectionManager::kWorkingSlot), (Figures{5, 9}));
  EXPECT_EQ(manager.GetSelection(CSelectionManager::kWorkingSlot)->page, 3);
  manager.AddToWorkingSelection(4, 1);
  EXPECT_EQ(Of(manager, CSelectionManager::kWorkingSlot), (Figures{1}));
  EXPECT_EQ(manager.GetSelectionCount(CSelectionManager::kWorkingSlot), 1);
  EXPECT_EQ(manager.GetSelectionCount(7), 0);
  EXPECT_EQ(manager.GetSelection(-1), nullptr);
}

// Starting from current A, previous B and working C, making the working
// slot current leaves current C, previous A and working B; a second time,
// current B, previous C and working A.
TEST(SelectionManager, MakingTheWorkingSlotCurrentRotatesThreeSlots) {
  CSelectionManager manager(nullptr);
  const Figures a{1}, b{2}, c{3};
  Fill(manager, CSelectionManager::kCurrentSlot, a);
  Fill(manager, CSelectionManager::kPreviousSlot, b);
  Fill(manager, CSelectionManager::kWorkingSlot, c);
  struct Step {
    Figures current, previous, working;
  };
  for (const Step& step : {Step{c, a, b}, Step{b, c, a}}) {
    manager.CommitWorkingSelection(0, 0);
    EXPECT_EQ(Of(manager, CSelectionManager::kCurrentSlot), step.current);
    EXPECT_EQ(Of(manager, CSelectionManager::kPreviousSlot), step.previous);
    EXPECT_EQ(Of(manager, CSelectionManager::kWorkingSlot), step.working);
  }
  EXPECT_EQ(manager.MakeSlotCurrent(CSelectionManager::kPreviousSlot, 0, 1), 0);
  EXPECT_EQ(Of(manager, CSelectionManager::kCurrentSlot), b);
}

TEST(SelectionManager, NoticeRunsForTheCurrentSlotOnly) {
  CSelectionManager manager(nullptr);
  std::vector<int> notices;
  manager.SetSelectionNotice([&](int count) {
    notices.push_back(count);
    return 7;
  });
  Fill(manager, CSelectionManager::kSpecialTargetSlot, {4, 6});
  manager.SwapSlots(CSelectionManager::kSpecialTargetSlot, CSelectionManager::kWorkingSlot);
  EXPECT_EQ(manager.CommitWorkingSelection(0, 0), 0);
  EXPECT_TRUE(notices.empty());
  Fill(manager, CSelectionManager::kWorkingSlot, {8});
  EXPECT_EQ(manager.CommitWorkingSelection(1, 1), 7);
  manager.ClearSlot(CSelectionManager::kWorkingSlot);
  manager.ClearSlot(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(notices, (std::vector<int>{1, 0}));
}

}  // namespace
