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
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "figures/SpecialFigureParameterBlock.h"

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

// A turned figure is turned back for the move and turned again: moving the
// handle of a trapezoid turned a quarter about its frame centre to the
// turned target gives the parameters of the plain trapezoid moved to the
// target itself, the quarter turn kept, and the handle lands where the
// plain one did, turned.
TEST_F(SpecialHandleCommandTest, ATurnedFigureIsTurnedBackForTheMoveAndTurnedAgain) {
  constexpr int32_t kQuarterTurn = 5760;
  AppendSpecial(kTrapezoid);
  CSpecialFigureFactory factory(doc);
  std::unique_ptr<CSpecialFigure> turned = factory.CreateFromRecord(RecordAt(0).data());
  ASSERT_NE(turned, nullptr);
  const FDMPOINT centre = turned->GetFrameCentre();
  ASSERT_EQ(turned->RotateByAngle(centre, kQuarterTurn), 1);
  const uint8_t* turnedRecord = turned->GetRecord();
  Append(Bytes(turnedRecord, turnedRecord + figures::RecordByteSize(doc->GetStore(), turnedRecord)));
  FDMPOINT target = kHandleTarget;
  turned->RotatePoints(&target, 1, centre, kQuarterTurn);

  for (int n : {0, 1}) {
    Select({n});
    CSpecialHandleCommand command(doc);
    command.SetHandle(0, n == 0 ? kHandleTarget : target, 0);
    ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);
  }

  figures::SpecialFigureParameterBlock plain;
  figures::SpecialFigureParameterBlock moved;
  ASSERT_TRUE(plain.Read(doc->GetStore(), RecordAt(0).data()));
  ASSERT_TRUE(moved.Read(doc->GetStore(), RecordAt(1).data()));
  EXPECT_EQ(plain.Rotation(), 0);
  EXPECT_EQ(moved.Rotation(), kQuarterTurn);
  EXPECT_EQ(moved.FirstParameter(), plain.FirstParameter());
  ASSERT_EQ(moved.HandleCount(), plain.HandleCount());
  ASSERT_GT(plain.HandleCount(), 0);
  for (int i = 0; i < plain.HandleCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(moved.Handle(i).x, plain.Handle(i).x, 1);
    EXPECT_NEAR(moved.Handle(i).y, plain.Handle(i).y, 1);
  }
  // The handle keeps to the shape's rules in the figure's own frame: it
  // lies where the plain figure's lies, turned about the first centre.
  FDMPOINT* handles = nullptr;
  int16_t count = 0;
  const Bytes plainRecord = RecordAt(0);
  ASSERT_EQ(factory.GetSpecialFigureHandles(plainRecord.data(), &handles, &count, 0), 1);
  ASSERT_GT(count, 0);
  FDMPOINT expected = handles[0];
  turned->RotatePoints(&expected, 1, centre, kQuarterTurn);
  const Bytes movedRecord = RecordAt(1);
  ASSERT_EQ(factory.GetSpecialFigureHandles(movedRecord.data(), &handles, &count, 0), 1);
  ASSERT_GT(count, 0);
  EXPECT_NEAR(handles[0].x, expected.x, 2);
  EXPECT_NEAR(handles[0].y, expected.y, 2);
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
