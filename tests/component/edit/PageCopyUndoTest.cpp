// The snapshot records of copies and moves to other pages and planes: undo
// takes the copies off the target pages, brings moved figures back to their
// numbers and puts back each figure's former plane.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/PageCopyUndo.h"
#include "figures/FigureRecord.h"

namespace {

using undotest::Bytes;

class PageCopyUndoTest : public undotest::UndoViewTest {
 protected:
  Bytes RecordAt(int16_t onPage, int n) { return PageRecords(onPage)[static_cast<size_t>(n)]; }
  void AppendTo(int16_t onPage, const Bytes& record) {
    ASSERT_EQ(doc->AppendFigure(onPage, const_cast<uint8_t*>(record.data())), 1);
  }
  template <typename Record, typename... Args>
  Record* Open(Args... args) {
    return static_cast<Record*>(Manager()->AddRecord(std::make_unique<Record>(args...)));
  }
};

// Figure j goes to the end of page first + j, and the first target page is
// the figures' own: undo takes that figure from the page's end after it was
// put back at its number.
TEST_F(PageCopyUndoTest, UndoOfAMovingDistributionFromTheFiguresOwnPage) {
  for (int i = 0; i < 4; ++i) Append(figtest::Line(0, 10 * i, 100, 10 * i));
  const int16_t next = static_cast<int16_t>(page + 1);
  const std::vector<Bytes> before = PageRecords(page);
  const std::vector<Bytes> nextBefore = PageRecords(next);
  SelectWorking({1, 3});
  auto* head = Open<CDistributeToPagesUndo>(page, 1);
  ASSERT_NE(head, nullptr);
  // The move, as the command makes it.
  ASSERT_EQ(doc->DeleteFigure(page, 3), 1);
  ASSERT_EQ(doc->DeleteFigure(page, 1), 1);
  AppendTo(page, before[1]);
  AppendTo(next, before[3]);
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  Manager()->EndGroup();
  ASSERT_EQ(PageRecords(page), (std::vector<Bytes>{before[0], before[2], before[1]}));

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(PageRecords(next), nextBefore);
  EXPECT_EQ(Current(), (std::vector<int>{1, 3}));
}

// The copies went to every page of the range but the figures' own: undo
// deletes as many figures as were copied from the end of those pages and
// nothing on the source page.
TEST_F(PageCopyUndoTest, UndoOfACopyToPagesLeavesTheSourcePageAlone) {
  const int16_t first = page;
  const int16_t last = static_cast<int16_t>(page + 2);
  for (int i = 0; i < 3; ++i) Append(figtest::Line(0, 10 * i, 100, 10 * i));
  for (int16_t p = first; p <= last; ++p) {
    if (p != page) AppendTo(p, figtest::Point(p, p));
  }
  std::vector<std::vector<Bytes>> before;
  for (int16_t p = first; p <= last; ++p) before.push_back(PageRecords(p));
  SelectWorking({0, 2});
  ASSERT_NE((Open<CCopyToPagesUndo>(first, last)), nullptr);
  for (int16_t p = first; p <= last; ++p) {
    if (p == page) continue;
    AppendTo(p, before[static_cast<size_t>(page - first)][0]);
    AppendTo(p, before[static_cast<size_t>(page - first)][2]);
  }
  Manager()->EndGroup();

  Manager()->Undo(0);
  for (int16_t p = first; p <= last; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(PageRecords(p), before[static_cast<size_t>(p - first)]);
  }
}

// Each figure gets its own former plane back, and the figures are selected.
TEST_F(PageCopyUndoTest, UndoOfAPlaneChangePutsEachFormerPlaneBack) {
  for (uint8_t plane : {1, 2, 3}) {
    Bytes line = figtest::Line(0, plane, 100, plane);
    line[figures::kPlaneAt] = plane;
    Append(line);
  }
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 2});
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_NE(Open<CChangePlaneUndo>(int16_t{7}), nullptr);
  for (int n : {0, 2}) {
    Bytes moved = before[static_cast<size_t>(n)];
    moved[figures::kPlaneAt] = 7;
    ASSERT_EQ(doc->ReplaceFigure(page, n, moved.data()), 1);
  }
  SelectWorking({0, 2});
  Manager()->EndGroup();
  ASSERT_EQ(RecordAt(page, 2)[figures::kPlaneAt], 7);

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), (std::vector<int>{0, 2}));
}

}  // namespace
