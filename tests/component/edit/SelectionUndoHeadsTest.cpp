// The selection snapshot records and the group heads of the commands that
// change figures in place: locking, unlocking and the stacking order. Undo
// restores every figure at its former number and selects the figures the
// command worked on; redo runs the command again.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/OrderCommand.h"
#include "edit/AttributeStepCommands.h"
#include "edit/DragTransformCommand.h"
#include "edit/FigureOrderUndo.h"
#include "edit/LockCommand.h"
#include "edit/TransformUndo.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "shared/ByteOrder.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"

namespace {

using undotest::Bytes;

// A snapshot record that changes nothing: it notes the figures of the
// selection its undo and redo are handed and redraws both areas.
class NotingSnapshot final : public CSelectionUndo {
 public:
  explicit NotingSnapshot(uint32_t flags) { SetFlags(flags); }
  int GetCategory() override { return 99; }
  int GetUndoRedrawMode() override { return kRedrawBoth; }
  int GetRedoRedrawMode() override { return kRedrawBoth; }
  int UndoChange(CDravDoc*, CSelection* selection) override {
    undone = seltest::NumbersOf(selection);
    return 1;
  }
  int RedoChange(CDravDoc*, CSelection* selection) override {
    redone = seltest::NumbersOf(selection);
    return 1;
  }
  std::vector<int> undone{-1};
  std::vector<int> redone{-1};
};

class SelectionUndoHeadsTest : public undotest::UndoViewTest {
 protected:
  CSelection* WorkingSelection() const {
    return selection->GetSelection(CSelectionManager::kWorkingSlot);
  }
  // Six lines told apart by their length.
  void AppendSix() {
    for (int i = 0; i < 6; ++i) Append(figtest::Line(0, 10 * i, 100 + 10 * i, 10 * i));
  }
  template <typename Command>
  int RunOnWorking(Command& command) {
    command.SetTarget(WorkingSelection());
    return command.Run(nullptr, 1);
  }
};

// Without figures at Attach and Close both states are empty: undo and redo
// still rebuild (empty) selections, give empty areas and ask for the
// default page.
TEST_F(SelectionUndoHeadsTest, EmptySnapshotsReplayEmptySelectionsAndShowTheDefaultPage) {
  Append(figtest::Point(1, 1));
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  auto* head =
      static_cast<NotingSnapshot*>(Manager()->AddRecord(std::make_unique<NotingSnapshot>(0)));
  ASSERT_NE(head, nullptr);
  Manager()->EndGroup();
  EXPECT_EQ(head->GetStateCount(CSelectionUndo::kBefore), 0);
  EXPECT_EQ(head->GetStateCount(CSelectionUndo::kAfter), 0);
  EXPECT_EQ(head->GetPageToShow(CUndoRecord::kAfterUndo), 9);
  EXPECT_EQ(head->GetPageToShow(CUndoRecord::kAfterRedo), 9);

  for (bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    short firstPage = -1, secondPage = -1;
    FDMRECT first{1, 2, 3, 4}, second{5, 6, 7, 8};
    const int done = redo ? head->Redo(doc, &firstPage, &first, &secondPage, &second)
                          : head->Undo(doc, &firstPage, &first, &secondPage, &second);
    ASSERT_EQ(done, 1);
    EXPECT_EQ((std::vector<int32_t>{first.left, first.top, first.right, first.bottom}),
              (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{second.left, second.top, second.right, second.bottom}),
              (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_TRUE((redo ? head->redone : head->undone).empty());
    ASSERT_NE(WorkingSelection(), nullptr);
    EXPECT_EQ(WorkingSelection()->GetCount(), 0);
  }
}

// A record of one snapshot (flag 0x08) keeps only state 0 and hands it to
// undo and to redo, whatever the selection was when the group closed.
TEST_F(SelectionUndoHeadsTest, ASingleSnapshotRecordRebuildsStateZeroForUndoAndRedo) {
  AppendSix();
  for (uint32_t flags : {0u, CUndoRecord::kSingleState}) {
    SCOPED_TRACE(flags);
    SelectWorking({1, 3});
    auto* head =
        static_cast<NotingSnapshot*>(Manager()->AddRecord(std::make_unique<NotingSnapshot>(flags)));
    ASSERT_NE(head, nullptr);
    SelectWorking({5});
    Manager()->EndGroup();
    Manager()->Undo(0);
    Manager()->Redo();
    const std::vector<int> expectedUndo = flags ? std::vector<int>{1, 3} : std::vector<int>{5};
    EXPECT_EQ(head->undone, expectedUndo);
    EXPECT_EQ(head->redone, (std::vector<int>{1, 3}));
  }
}

// Every order operation: undo puts each figure back at its number, the
// others keep theirs, and the figures the command moved are selected; redo
// moves them again. The heads are those of the operations' categories.
// Each line touches the lines before and after it, which forward and
// backward one pass.
TEST_F(SelectionUndoHeadsTest, UndoOfAnOrderChangePutsEveryFigureBackAndSelectsTheMovedOnes) {
  struct Case {
    int operation;
    std::vector<int> selected;
    int category;
    std::vector<int> after;  // the former numbers, in their new order
  };
  const Case cases[] = {
      {COrderCommand::kToFront, {2, 4}, 18, {0, 1, 3, 5, 2, 4}},
      {COrderCommand::kForward, {2}, 16, {0, 1, 3, 2, 4, 5}},
      {COrderCommand::kToBack, {2, 4}, 22, {2, 4, 0, 1, 3, 5}},
      {COrderCommand::kBackward, {2}, 21, {0, 2, 1, 3, 4, 5}},
  };
  for (int i = 0; i < 6; ++i) Append(figtest::Line(0, 10 * i, 100, 10 * i + 10));
  const std::vector<Bytes> before = PageRecords(page);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : c.selected) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
    COrderCommand command(doc, c.operation);
    ASSERT_EQ(RunOnWorking(command), 1);
    std::vector<Bytes> expected;
    for (int n : c.after) expected.push_back(before[static_cast<size_t>(n)]);
    const std::vector<Bytes> after = PageRecords(page);
    ASSERT_EQ(after, expected);
    CUndoRecord* head = Manager()->GetActiveList()->GetUndoHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), c.category);

    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), c.selected);
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), after);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// Locking is undone by unlocking and redone by locking, and the other way
// round.
TEST_F(SelectionUndoHeadsTest, LockingAndUnlockingUndoEachOther) {
  AppendSix();
  auto lockedFlags = [&] {
    std::vector<bool> locked;
    for (const Bytes& record : PageRecords(page)) {
      locked.push_back((shared::ReadU16LE(record.data()) & figures::kFlagLocked) != 0);
    }
    return locked;
  };
  const std::vector<bool> none(6, false);
  const std::vector<bool> some{false, true, false, true, false, false};
  SelectWorking({1, 3});
  CLockCommand lock(doc);
  ASSERT_EQ(RunOnWorking(lock), 1);
  ASSERT_EQ(lockedFlags(), some);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 13);
  Manager()->Undo(0);
  EXPECT_EQ(lockedFlags(), none);
  EXPECT_EQ(Current(), (std::vector<int>{1, 3}));
  Manager()->Redo();
  EXPECT_EQ(lockedFlags(), some);

  SelectWorking({3});
  CUnlockCommand unlock(doc);
  ASSERT_EQ(RunOnWorking(unlock), 1);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 14);
  const std::vector<bool> one{false, true, false, false, false, false};
  ASSERT_EQ(lockedFlags(), one);
  Manager()->Undo(0);
  EXPECT_EQ(lockedFlags(), some);
  Manager()->Redo();
  EXPECT_EQ(lockedFlags(), one);
}

// A copying drag of a paste frame gives the copy an item of its own and
// links the copy's frame to it when the group closes: the link holds one
// use of that item until the record goes, the source's item is not held,
// and redo binds the frame made again to the same item.
TEST_F(SelectionUndoHeadsTest, ALinkedPasteFrameHoldsOneUseOfItsItemUntilTheRecordGoes) {
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  Bytes frame = seltest::FrameOf(13, 92, figures::kPasteFrameRectAt, FDMRECT{0, 0, 40, 40});
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, item->GetItemNumber());
  Append(figtest::Line(0, 0, 10, 10));
  SelectWorking({Append(frame)});
  ASSERT_EQ(GetOleItemUseCount(item), 0);
  DragTransformParams params;
  params.offset = {100, 0};
  params.copy = 1;
  CDragTransformCommand command(doc, params);
  ASSERT_TRUE(command.SetTarget(WorkingSelection()));
  ASSERT_EQ(command.Run(nullptr, 1), 1);
  ASSERT_EQ(doc->GetFigureCount(page), 3);
  auto* head = dynamic_cast<CDragTransformUndo*>(Manager()->GetActiveList()->GetUndoHead());
  ASSERT_NE(head, nullptr);
  ASSERT_EQ(head->GetOleFrameLinks().size(), 1u);
  EXPECT_EQ(head->GetOleFrameLinks()[0].number, 2);
  COleUtlItem* own = head->GetOleFrameLinks()[0].item;
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, item) << "the copy has an item of its own";
  EXPECT_EQ(GetOleItemUseCount(own), 1);
  EXPECT_EQ(GetOleItemUseCount(item), 0);

  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 2);
  EXPECT_EQ(GetOleItemUseCount(own), 1) << "the record still holds the item";
  Manager()->Redo();
  ASSERT_EQ(doc->GetFigureCount(page), 3);
  Bytes head2(FDM_HEAD_BYTES);
  ASSERT_EQ(doc->ReadFigure(page, 2, head2.data(), FDM_HEAD_BYTES, FDM_PART_HEAD), 1);
  EXPECT_EQ(shared::ReadI32LE(head2.data() + paste_frame::kItemNumberAt), own->GetItemNumber());
  EXPECT_EQ(GetOleItemUseCount(own), 1);
  Manager()->ClearAll();
  EXPECT_EQ(GetOleItemUseCount(own), 0);
}

}  // namespace

namespace {

// The heads of the line style step (12) and of turning special figures
// into plain ones (32): a group of the category gets its head, whose undo
// and redo run the commands. The category-12 head opened as a group's head
// stands for a step up: its undo steps the selected lines down and its redo
// steps them up again. The category-32 head puts the saved figures back at
// undo, and its redo runs the command again, which leaves plain figures as
// they are.
TEST_F(SelectionUndoHeadsTest, StepAndPlainFigureHeadsReplayTheirCommands) {
  AppendSix();
  for (const int category : {12, 32}) {
    SCOPED_TRACE(category);
    Manager()->ClearAll();
    const std::vector<Bytes> before = PageRecords(page);
    SelectWorking({2, 4});
    CUndoRecord* head = Manager()->BeginGroup(category, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), category);
    ASSERT_EQ(doc->ReplaceFigure(page, 2, figtest::Line(7, 7, 70 + category, 7).data()), 1);
    Manager()->EndGroup();
    const std::vector<Bytes> changed = PageRecords(page);
    if (category == 12) {
      std::vector<Bytes> down = changed;
      for (int n : {2, 4}) {
        down[n].resize(shared::kMaxSimpleFigureBytes);
        ASSERT_TRUE(attribute_step::StepLineStyle(down[n].data(), 1));
        down[n].resize(shared::ReadU16LE(down[n].data() + figures::kLengthAt));
      }
      ASSERT_NE(down, changed);
      Manager()->Undo(0);
      EXPECT_EQ(PageRecords(page), down);
      EXPECT_EQ(Current(), (std::vector<int>{2, 4}));
      Manager()->Redo();
      EXPECT_EQ(PageRecords(page), changed);
      continue;
    }
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), (std::vector<int>{2, 4}));
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Manager()->CanRedo(), 0);
    EXPECT_EQ(Manager()->CanUndo(), 1);
  }
  EXPECT_EQ(Manager()->GetNesting(), 0);
}

}  // namespace
