// The heads of grouping (42), ungrouping (43) and breaking apart (44): the
// commands run through their component methods, undo gives the figures
// back at their numbers and selects them, redo runs the command again
// without asking and gives the same figures as the first run.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/ReplayHeadUndo.h"
#include "figures/CompositeRecord.h"

namespace {

using edittest::Bytes;

Bytes LineAt(int i) { return figtest::Line(0, 100 * i, 500, 100 * i + 50); }

class ReplayHeadUndoTest : public edittest::EditCommandTest {
 protected:
  Bytes Group(const std::vector<Bytes>& children) {
    return seltest::Composite(doc->GetStore(), figures::kPlainGroup, children);
  }
};

TEST_F(ReplayHeadUndoTest, UndoGivesTheFiguresBackAndRedoRunsTheCommandAgain) {
  struct Case {
    const char* name;
    int16_t method;
    int category;
    std::vector<int> selected;
  };
  const Case cases[] = {
      {"group", 6071, 42, {0, 2}},
      {"ungroup", 6072, 43, {1}},
      {"break apart", 6073, 44, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    Append(LineAt(0));
    Append(Group({LineAt(1), LineAt(2), LineAt(3)}));
    Append(LineAt(4));
    Append(figtest::Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    const std::vector<Bytes> before = PageRecords(page);
    if (c.selected.size() == 2) {
      SelectCurrent({c.selected[0], c.selected[1]});
    } else {
      SelectCurrent({c.selected[0]});
    }
    ASSERT_EQ(EC(c.method), 0);
    const std::vector<Bytes> after = PageRecords(page);
    ASSERT_NE(after, before);
    const std::vector<int> selectedAfter = Current();
    CUndoRecord* head = Manager()->GetActiveList()->GetUndoHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), c.category);
    ASSERT_NE(dynamic_cast<CReplayHeadUndo*>(head), nullptr);

    for (int round = 0; round < 2; ++round) {
      Manager()->Undo(0);
      EXPECT_EQ(PageRecords(page), before);
      EXPECT_EQ(Current(), c.selected);
      Manager()->Redo();
      EXPECT_EQ(PageRecords(page), after);
      EXPECT_EQ(Current(), selectedAfter);
    }
  }
}

}  // namespace
