// The heads of drawing groups: figures appended to a page are undone by
// deleting exactly them, redone by appending their copies again, and the
// active pane goes to the head's page; and the record of one inserted
// figure.
#include <gtest/gtest.h>

#include "edit/AppendFiguresUndo.h"
#include "UndoFixture.h"

namespace {

using undotest::Bytes;

class AppendFiguresUndoTest : public undotest::UndoViewTest {
 protected:
  // A group of the category appending the records; its head.
  CUndoRecord* AppendGroup(int category, const std::vector<Bytes>& records) {
    CUndoRecord* head = Manager()->BeginGroup(category, nullptr);
    EXPECT_NE(head, nullptr);
    for (const Bytes& record : records) Append(record);
    Manager()->EndGroup();
    return head;
  }
  static std::vector<Bytes> ThreeLines() {
    return {figtest::Line(0, 0, 300, 0), figtest::Line(0, 100, 300, 200),
            figtest::Ellipse(500, 500, 40, 20)};
  }
};

TEST_F(AppendFiguresUndoTest, UndoDeletesExactlyTheAppendedFiguresAndRedoSelectsTheirCopies) {
  Append(figtest::Line(-50, -50, 50, 50));
  Append(figtest::Point(7, 7));
  const std::vector<Bytes> kept = PageRecords(page);
  CUndoRecord* head = AppendGroup(1, ThreeLines());
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 1);
  const std::vector<Bytes> drawn = PageRecords(page);
  ASSERT_EQ(drawn.size(), 5u);

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), kept);
  EXPECT_TRUE(Current().empty());

  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), drawn);
  EXPECT_EQ(Current(), (std::vector<int>{2, 3, 4}));
}

// A figure appended locked is still one the group added: undo takes it
// away with the others and redo brings back exactly one copy of each.
TEST_F(AppendFiguresUndoTest, LockedAppendedFiguresAreUndoneAndRedoneLikeTheOthers) {
  struct Case {
    const char* name;
    int category;
    std::vector<Bytes> records;
  };
  const std::vector<Case> cases = {
      {"one locked drawn figure", 2, {seltest::Locked(figtest::Line(0, 0, 300, 0))}},
      {"locked among unlocked",
       1,
       {figtest::Line(0, 100, 300, 200), seltest::Locked(figtest::Ellipse(500, 500, 40, 20)),
        figtest::Point(9, 9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(figtest::Point(7, 7));
    const std::vector<Bytes> before = PageRecords(page);
    ASSERT_NE(AppendGroup(c.category, c.records), nullptr);
    const std::vector<Bytes> after = PageRecords(page);
    for (int round = 0; round < 2; ++round) {
      Manager()->Undo(0);
      EXPECT_EQ(PageRecords(page), before);
      ASSERT_EQ(Manager()->CanRedo(), 1);
      Manager()->Redo();
      EXPECT_EQ(PageRecords(page), after);
    }
  }
}

TEST_F(AppendFiguresUndoTest, AGroupThatAppendedNothingIsRefused) {
  Append(figtest::Point(7, 7));
  AppendGroup(1, {figtest::Point(8, 8)});
  ASSERT_EQ(Manager()->GetHistoryCount(), 1);
  AppendGroup(2, {});
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

// SelectAfterDraw as it was when the category-2 head was made decides what
// a redo leaves selected.
TEST_F(AppendFiguresUndoTest, ADrawingHeadMadeWithoutSelectAfterDrawRedoesUnselected) {
  struct Case {
    int32_t selectAfterDraw;
    std::vector<int> selected;
  };
  for (const Case& c : {Case{0, {}}, Case{1, {0}}}) {
    SCOPED_TRACE(c.selectAfterDraw);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    TheDravApp().MutableSettings().selectAfterDraw = c.selectAfterDraw;
    CUndoRecord* head = AppendGroup(2, {figtest::Line(0, 0, 300, 0)});
    ASSERT_NE(head, nullptr);
    TheDravApp().MutableSettings().selectAfterDraw = 1 - c.selectAfterDraw;
    Manager()->Undo(0);
    Manager()->Redo();
    EXPECT_EQ(doc->GetFigureCount(page), 1);
    EXPECT_EQ(Current(), c.selected);
  }
}

TEST_F(AppendFiguresUndoTest, ThePaneShowsTheHeadsPageAfterUndoAndRedo) {
  AppendGroup(2, ThreeLines());
  const int16_t other = static_cast<int16_t>(page + 3);
  for (bool redo : {false, true}) {
    SCOPED_TRACE(redo);
    ASSERT_EQ(activePane->SetCurrentPage(other), 1);
    if (redo) {
      Manager()->Redo();
    } else {
      Manager()->Undo(0);
    }
    EXPECT_EQ(activePane->GetCurrentPage(), page);
  }
}

// Without an active pane the head cannot learn its page and is refused.
TEST_F(AppendFiguresUndoTest, WithoutAnActivePaneTheHeadIsRefused) {
  doc->SetActiveView(nullptr);
  ASSERT_EQ(doc->GetActiveViewPane(), nullptr);
  EXPECT_EQ(Manager()->BeginGroup(1, nullptr), nullptr);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

// A category-3 head is continued once by a request of category 51 and then
// keeps the last figures of the page as they are when that group closes;
// the next request of 51 opens a generic head.
TEST_F(AppendFiguresUndoTest, Category51ContinuesACategory3GroupOnce) {
  CUndoRecord* head = AppendGroup(3, {figtest::Line(0, 0, 300, 0)});
  ASSERT_NE(head, nullptr);
  EXPECT_FALSE(head->HasFlags(CUndoRecord::kReopened));

  EXPECT_EQ(Manager()->BeginGroup(51, nullptr), head);
  EXPECT_TRUE(head->HasFlags(CUndoRecord::kReopened));
  const Bytes moved = figtest::Line(40, 40, 340, 40);
  ASSERT_EQ(doc->ReplaceFigure(page, 0, const_cast<uint8_t*>(moved.data())), 1);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  const std::vector<Bytes> continued = PageRecords(page);

  CUndoRecord* second = Manager()->BeginGroup(51, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, head);
  EXPECT_EQ(second->GetCategory(), 49);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetHistoryCount(), 2);

  Manager()->Undo(0);
  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), continued) << "redo appends the copy saved at the continuation";
}

TEST_F(AppendFiguresUndoTest, ASealedCategory3GroupIsNotContinued) {
  CUndoRecord* head = AppendGroup(3, {figtest::Line(0, 0, 300, 0)});
  Manager()->SealAppendGroup();
  CUndoRecord* next = Manager()->BeginGroup(51, nullptr);
  EXPECT_NE(next, head);
  EXPECT_EQ(next->GetCategory(), 49);
  Manager()->EndGroup();
}

// The inserted-figure record saves its figure when it is offered; undo
// deletes it and redo inserts it again at its index, selecting nothing.
TEST_F(AppendFiguresUndoTest, AnInsertedFigureIsDeletedAndInsertedAgain) {
  Append(figtest::Point(1, 1));
  Append(figtest::Point(2, 2));
  const std::vector<Bytes> without = PageRecords(page);
  const Bytes inserted = figtest::Line(10, 10, 90, 90);
  ASSERT_EQ(doc->InsertFigure(page, 1, const_cast<uint8_t*>(inserted.data())), 1);
  const std::vector<Bytes> with = PageRecords(page);
  ASSERT_NE(Manager()->AddRecord(std::make_unique<CInsertFigureUndo>(page, 1)), nullptr);
  Manager()->EndGroup();
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), without);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), with);
  EXPECT_TRUE(Current().empty());
}

// A figure the store reports no size for gives no copy: the capture fails
// and the record is refused.
TEST_F(AppendFiguresUndoTest, AFigureWithoutStoreSizeGivesNoCopy) {
  Append(figtest::Point(1, 1));
  Append(figtest::Point(2, 2));
  Manager()->AddRecord(std::make_unique<CInsertFigureUndo>(page, 1));
  Manager()->EndGroup();
  ASSERT_EQ(Manager()->GetHistoryCount(), 1);
  EXPECT_EQ(Manager()->AddRecord(std::make_unique<CInsertFigureUndo>(page, 5)), nullptr);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

}  // namespace
