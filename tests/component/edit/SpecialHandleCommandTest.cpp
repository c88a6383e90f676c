// The special-figure handle command: the move written back at the figure's
// number as one undo step, the preview on the mode's own copy, and the
// operation guidance of the kinds whose handles ask for one.
#include <gtest/gtest.h>

#include <memory>

#include "EditCommandFixture.h"
#include "RecordBuilders.h"
#include "SpecialRecords.h"
#include "edit/SpecialHandleCommand.h"
#include "figures/FigureObject.h"

namespace {

using undotest::Bytes;

constexpr uint16_t kTrapezoid = 4;
constexpr FDMPOINT kFrom{-3000, -3000};
constexpr FDMPOINT kTo{0, -1000};
constexpr FDMPOINT kHandleTarget{-2500, -2600};

class SpecialHandleCommandTest : public edittest::EditCommandTest {
 protected:
  int AppendSpecial(uint16_t kind) {
    const Bytes record = specialtest::SpecialRecord(doc, kind, kFrom, kTo);
    EXPECT_FALSE(record.empty());
    return Append(record);
  }
};

TEST_F(SpecialHandleCommandTest, TheMovedFigureIsWrittenAtItsNumberAsOneUndoStep) {
  AppendSpecial(kTrapezoid);
  const Bytes line = figtest::Line(0, 0, 100, 0);
  Append(line);
  const Bytes before = RecordAt(0);
  Select({0});
  const int history = Manager()->GetHistoryCount();
  CSpecialHandleCommand command(doc);
  command.SetHandle(0, kHandleTarget, 0);

  ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);

  ASSERT_EQ(Count(), 2);
  EXPECT_NE(RecordAt(0), before);
  EXPECT_EQ(RecordAt(1), line);
  EXPECT_EQ(Manager()->GetHistoryCount(), history + 1);
  // The last input point is the first corner of the moved figure's stored
  // extent.
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  SelectWorking({0});
  const FDMRECT stored = selection->GetSelectionDataRegion(CSelectionManager::kWorkingSlot);
  EXPECT_EQ(last.x, stored.left);
  EXPECT_EQ(last.y, stored.top);
  Manager()->Undo(0);
  EXPECT_EQ(RecordAt(0), before);
}

// The preview moves the handle of the copy the mode passes; the page keeps
// its figure, and the run writes what the preview showed.
TEST_F(SpecialHandleCommandTest, ThePreviewChangesOnlyTheCopy) {
  AppendSpecial(kTrapezoid);
  const Bytes before = RecordAt(0);
  Select({0});
  CSpecialHandleCommand command(doc);
  command.SetHandle(0, kHandleTarget, 0);
  std::unique_ptr<CFigureObject> copy =
      doc->LoadFigureObject(&doc->GetPageSet(), page, 0, FDM_PART_WHOLE);
  ASSERT_NE(copy, nullptr);

  ASSERT_EQ(command.ApplyToFigure(copy.get()), 1);

  const Bytes previewed(copy->GetRecord(),
                        copy->GetRecord() + figures::RecordByteSize(doc->GetStore(), copy->GetRecord()));
  EXPECT_NE(previewed, before);
  EXPECT_EQ(RecordAt(0), before);
  ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);
  const Bytes written = RecordAt(0);
  EXPECT_EQ(Bytes(written.begin() + 4, written.end()), Bytes(previewed.begin() + 4, previewed.end()));
}

TEST_F(SpecialHandleCommandTest, WithoutATargetTheCommandRaisesNoDocument) {
  CSpecialHandleCommand command(doc);
  EXPECT_EQ(seltest::RaisedCode([&] { command.Execute(nullptr); }), 0x20209B9u);
}

TEST_F(SpecialHandleCommandTest, OnlySpecialKinds12And15And16AskForGuidance60) {
  struct Case {
    uint16_t kind;
    LONG guidance;
  };
  for (const Case& c : {Case{kTrapezoid, 0}, Case{12, 60}, Case{15, 60}, Case{16, 60},
                        Case{17, 0}}) {
    SCOPED_TRACE(c.kind);
    ClearPage();
    AppendSpecial(c.kind);
    SelectWorking({0});
    CSpecialHandleCommand command(doc);
    ASSERT_EQ(command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot)), 1);
    EXPECT_EQ(command.GuidanceNumber(), c.guidance);
  }
  // Two figures selected: no guidance.
  AppendSpecial(12);
  SelectWorking({0, 1});
  CSpecialHandleCommand command(doc);
  ASSERT_EQ(command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot)), 1);
  EXPECT_EQ(command.GuidanceNumber(), 0);
}

}  // namespace
