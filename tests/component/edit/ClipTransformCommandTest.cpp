// The clipping command run as the clipping mode runs it: the selection's
// parts inside a rectangle move, the run is one group headed by the
// clipping record (category 40), undo gives the figures back byte for byte
// and redo runs the same edit again.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/ClipTransformCommand.h"
#include "edit/ClippingTransformUndo.h"

namespace {

using edittest::Bytes;

// Each test puts two lines on the page, selects them and calls Run, which hands a freshly
// parameterised command to the selection. It then compares the page records, the current selection
// and the head of the undo list. Records are compared as whole byte copies taken before the run,
// after it and after Undo or Redo, so a figure that is merely similar does not pass. The last test
// skips the selection and calls Execute itself.
class ClipTransformCommandTest : public edittest::EditCommandTest {
 protected:
  // Two horizontal lines; the rectangle takes the right half of the first.
  void AppendLines() {
    Append(figtest::Line(0, 0, 1000, 0));
    Append(figtest::Line(0, 400, 1000, 400));
  }
  int Run(const FDMRECT& area, int32_t dx, int32_t dy, int32_t remain) {
    CClipTransformCommand command(doc);
    command.SetParameters(area, dx, dy, remain);
    return selection->ExecuteCommand(command, nullptr);
  }
  CUndoRecord* Head() { return Manager()->GetActiveList()->GetUndoHead(); }
};

TEST_F(ClipTransformCommandTest, ARectangleThatMeetsNoFigureChangesNothingAndKeepsTheSelection) {
  // Without remain figures change in place and with it new ones are appended, so undo has
  // different work to do in the two modes; a run that met nothing must leave it no work in either.
  for (int32_t remain : {0, 1}) {
    SCOPED_TRACE(remain);
    ClearPage();
    AppendLines();
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({0, 1});
    ASSERT_EQ(Run(FDMRECT{3000, 3000, 4000, 4000}, 200, 200, remain), 1);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
    ASSERT_NE(Head(), nullptr);
    EXPECT_EQ(Head()->GetCategory(), 40);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before) << "undo of a run that met nothing deletes nothing";
  }
}

TEST_F(ClipTransformCommandTest, WithRemainTheFiguresStayAndTheMovedPartsAreNewSelectedFigures) {
  AppendLines();
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  // The rectangle spans x 500 to 1200 and y -100 to 100: it holds the first line from x = 500 to
  // its end at 1000 and misses the second at y = 400. One part moves, so one figure is added, as
  // number 2.
  ASSERT_EQ(Run(FDMRECT{500, -100, 1200, 100}, 0, 200, 1), 1);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_NE(after[2], before[0]);
  EXPECT_EQ(Current(), std::vector<int>{2});
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Head()->GetCategory(), 40);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Current(), std::vector<int>{2});
}

TEST_F(ClipTransformCommandTest, WithoutRemainTheFigureChangesInPlaceAndTheHeadRepeatsTheEdit) {
  AppendLines();
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  ASSERT_EQ(Run(FDMRECT{500, -100, 1200, 100}, 0, 200, 0), 1);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NE(after[0], before[0]) << "the line the rectangle cut changed at its number";
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
  // The cast gives null for a record of another type, so the assertion below checks the head's
  // class and not only that a head exists.
  auto* head = dynamic_cast<CClippingTransformUndo*>(Head());
  ASSERT_NE(head, nullptr);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after) << "the head ran the same rectangle and offset again";
}

TEST_F(ClipTransformCommandTest, WithoutATargetTheCommandRaisesNoDocument) {
  CClipTransformCommand command(doc);
  command.SetParameters(FDMRECT{0, 0, 10, 10}, 1, 1, 0);
  int32_t raised = 0;
  try {
    command.Execute(nullptr);
  } catch (const CSprException& e) {
    raised = e.Number();
    // The raise is caught here, so the error state it set has to be cleared by hand before the
    // test goes on.
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x20209B9);
}

}  // namespace
