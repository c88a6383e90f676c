// Grouping (6071) and ungrouping (6072): composites built from the
// selection and taken apart, the checks made before anything changes, and
// the question about reference figures.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/ShapeCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"

namespace {

using edittest::Bytes;

constexpr int16_t kGroup = 6071;
constexpr int16_t kUngroup = 6072;

// The index fixes the start y at 100 * i, so LineAt(4) starts at y 400. The tests read that value
// back at byte 20 of a record to tell which line ended up where.
Bytes LineAt(int i) { return figtest::Line(0, 100 * i, 500, 100 * i + 50); }

class GroupCommandsTest : public edittest::EditCommandTest {
 protected:
  // Only builds the record. The caller still has to append it before a command can find it on a
  // page.
  Bytes Group(const std::vector<Bytes>& children) {
    return seltest::Composite(doc->GetStore(), figures::kPlainGroup, children);
  }
  int ChildCount(const Bytes& r) { return figtest::U16(r, figures::kCompositeCountAt); }
  // A reference figure to a composite on the page slot of referred figures.
  int AppendReference() {
    // The source composite goes to slot 0 and the reference to the tested page, so the source
    // never counts among the page's own figures.
    const Bytes source = Group({LineAt(7), LineAt(8)});
    EXPECT_EQ(doc->AppendFigure(0, const_cast<uint8_t*>(source.data())), 1);
    Bytes reference(figures::kReferenceBytes, 0);
    InitFigureRecordHeader(12, reference.data());
    figures::InitReferenceRecord(reference.data());
    // The figure count less one is the number the composite has just received, so it can be read
    // only after the append above.
    shared::PutU16LE(reference.data() + figures::kReferenceSourceAt,
                     static_cast<uint16_t>(doc->GetFigureCount(0) - 1));
    return Append(reference);
  }
};

// Figures 0 and 2 go into the group while 1 and 3 stay. With figure 0 gone, figure 1 moves down to
// 0, the group stands at 1 where the last selected figure then falls, and figure 3 becomes 2.
TEST_F(GroupCommandsTest, ACompositeAmongTheFiguresGivesItsChildrenDirectly) {
  Append(Group({LineAt(0), LineAt(1), LineAt(2)}));
  Append(LineAt(3));
  Append(LineAt(4));
  Append(LineAt(5));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 2});
  ASSERT_EQ(EC(kGroup), 0);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(RecordAt(0), before[1]);
  EXPECT_EQ(RecordAt(2), before[3]);
  const Bytes group = RecordAt(1);
  ASSERT_EQ(figures::RecordKindOf(group.data()), shared::FigureKind::Composite);
  ASSERT_EQ(ChildCount(group), 4) << "the composite of three is flattened";
  for (int i = 0; i < 4; ++i) {
    const uint8_t* child = CompositeChildAt(group.data(), i);
    EXPECT_EQ(figures::RecordKindOf(child), shared::FigureKind::Line);
    EXPECT_EQ(child[figures::kPlaneAt], 255);
    // Children 0 to 2 come from the old composite at y 0, 100 and 200. The fourth is LineAt(4) at
    // y 400, because LineAt(3) was not selected.
    EXPECT_EQ(shared::ReadI32LE(child + 20), 100 * (i < 3 ? i : 4)) << i;
  }
  EXPECT_EQ(Current(), std::vector<int>{1});
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(GroupCommandsTest, TheCountIsCheckedBeforeAnythingChanges) {
  for (int i = 0; i < 201; ++i) Append(figtest::Line(i, 0, i + 10, 40));
  const std::vector<Bytes> before = PageRecords(page);
  struct Case {
    std::vector<int> figures;
    int32_t error;
  };
  std::vector<int> all(201);
  for (int i = 0; i < 201; ++i) all[i] = i;
  // Too many figures and too few raise different codes: all 201 give the first, a single one the
  // second.
  for (const Case& c : {Case{all, 0x2020B3C}, Case{{5}, 0x2020CA8}}) {
    // The working slot is emptied so that nothing from an earlier case counts, then filled and
    // committed as the current selection the command works on.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : c.figures) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
    selection->CommitWorkingSelection(1, 0);
    EXPECT_EQ(EC(kGroup), c.error);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  }
}

// With a line beside the frame the selection holds two figures, so the code for too few cannot be
// the one raised; the frame alone causes the refusal.
TEST_F(GroupCommandsTest, FramesCannotBeGrouped) {
  Append(LineAt(0));
  Append(seltest::ImageFrame(0, 0, 400, 300));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  EXPECT_EQ(EC(kGroup), 0x2020CA7);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(GroupCommandsTest, AReferenceFigureIsExpandedOnlyWhenTheUserGoesOn) {
  Append(LineAt(0));
  const int reference = AppendReference();
  const std::vector<Bytes> before = PageRecords(page);
  // Each of these answers ends the command without an error: ExecuteCommand still returns 1, and
  // only GetResult, also 1, tells that nothing was grouped.
  for (LONG answer : {1, 6, 2}) {
    SCOPED_TRACE(answer);
    sink->answer = answer;
    sink->Clear();
    SelectCurrent({0, reference});
    CGroupCommand command(doc, 0);
    ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);
    EXPECT_EQ(command.GetResult(), 1);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{0x2020C28});
  }
  // No new selection is made here, so this run relies on the one left standing by the last
  // declined round.
  sink->answer = 5;
  CGroupCommand command(doc, 0);
  ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);
  EXPECT_EQ(command.GetResult(), 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(ChildCount(RecordAt(0)), 3) << "the line and the referred composite's two";
  EXPECT_NE(command.GetFlags() & CGroupCommand::kExpandedOrDropped, 0u);
}

// The composite is figure 10 of 12. Its five children take numbers 10 to 14, the line behind it
// moves from 11 to 15, and the page holds 12 - 1 + 5 = 16 figures.
TEST_F(GroupCommandsTest, UngroupingPutsTheChildrenAtTheCompositesPlace) {
  for (int i = 0; i < 10; ++i) Append(LineAt(i));
  std::vector<Bytes> children;
  for (int i = 0; i < 5; ++i) children.push_back(figtest::Line(1000, 10 * i, 1500, 10 * i + 5));
  Append(Group(children));
  Append(LineAt(11));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({10});
  ASSERT_EQ(EC(kUngroup), 0);
  ASSERT_EQ(Count(), 16);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(figures::RecordKindOf(RecordAt(10 + i).data()), shared::FigureKind::Line);
    EXPECT_EQ(figtest::I32(RecordAt(10 + i), 20), 10 * i);
  }
  EXPECT_EQ(RecordAt(15), before[11]);
  EXPECT_EQ(Current(), (std::vector<int>{10, 11, 12, 13, 14}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
