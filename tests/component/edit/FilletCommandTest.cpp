// The fillet command as the fillet mode runs it: two picked lines joined at
// their corner by extending or trimming them, by a chamfer line or by a
// rounding arc, each run one undoable step.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "RecordBuilders.h"
#include "edit/FilletCommand.h"
#include "figures/FigureRecord.h"
#include "objectmodel/EditSetup.h"

namespace fillettest {

using edittest::Bytes;

constexpr uint32_t kNoCrossing = 0x2020C2C;
constexpr uint32_t kSizeTooLarge = 0x2020C2D;
constexpr uint32_t kAngle = 0x2021178;
constexpr uint32_t kCommandFailed = 0x2020BC2;

using Ends = std::vector<std::pair<int32_t, int32_t>>;

// An arc of the circle: its upper half.
Bytes HalfCircle(int32_t cx, int32_t cy, int16_t r) {
  Bytes arc = figtest::Ellipse(cx, cy, r, r);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, 11520);
  return arc;
}

Ends EndsOf(const Bytes& line) {
  return {{figtest::I32(line, 16), figtest::I32(line, 20)},
          {figtest::I32(line, 24), figtest::I32(line, 28)}};
}

class FilletCommandTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    edittest::EditCommandTest::SetUp();
    setup = doc->GetEditSetup();
    saved = {setup->m_filletMode, setup->m_filletLen1, setup->m_filletLen2, setup->m_filletLen3};
  }
  void TearDown() override {
    setup->m_filletMode = static_cast<int16_t>(saved[0]);
    setup->m_filletLen1 = saved[1];
    setup->m_filletLen2 = saved[2];
    setup->m_filletLen3 = saved[3];
    edittest::EditCommandTest::TearDown();
  }
  // Draws the two figures, selects them and keeps the page as it was.
  void Draw2(const Bytes& first, const Bytes& second) {
    ClearPage();
    Append(first);
    Append(second);
    SelectCurrent({0, 1});
    before = PageRecords(page);
  }
  // Runs the command with the settings and picks on figures 0 and 1; the
  // error the run raised, 0 when none.
  uint32_t RunFillet(int16_t mode, FDMPOINT pick1, FDMPOINT pick2, int32_t len1 = 0,
                     int32_t len2 = 0, int32_t radius = 0) {
    setup->m_filletMode = mode;
    setup->m_filletLen1 = len1;
    setup->m_filletLen2 = len2;
    setup->m_filletLen3 = radius;
    return seltest::RaisedCode([&] {
      CFilletCommand command(doc);
      command.SetPicks(0, pick1.x, pick1.y, 1, pick2.x, pick2.y);
      selection->ExecuteCommand(command, nullptr);
    });
  }
  CEditSetup* setup = nullptr;
  std::vector<int32_t> saved;
  std::vector<Bytes> before;
};

TEST_F(FilletCommandTest, ConnectExtendsTrimsOrJoinsTheLinesAtTheirCrossing) {
  const struct {
    const char* name;
    Bytes first;
    Bytes second;
    FDMPOINT pick1;
    FDMPOINT pick2;
    Ends ends1;
    Ends ends2;
  } cases[] = {
      {"meeting beyond their ends",
       figtest::Line(100, 0, 1000, 0),
       figtest::Line(0, 100, 0, 1000),
       {500, 0},
       {0, 500},
       {{0, 0}, {1000, 0}},
       {{0, 0}, {0, 1000}}},
      {"crossing, picked on one side",
       figtest::Line(-500, 0, 1000, 0),
       figtest::Line(0, 1000, 0, -500),
       {500, 0},
       {0, 500},
       {{0, 0}, {1000, 0}},
       {{0, 1000}, {0, 0}}},
      {"on one line",
       figtest::Line(-1000, 0, -100, 0),
       figtest::Line(100, 0, 1000, 0),
       {-500, 0},
       {500, 0},
       {{-1000, 0}, {0, 0}},
       {{0, 0}, {1000, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw2(c.first, c.second);
    ASSERT_EQ(RunFillet(CFilletCommand::kConnect, c.pick1, c.pick2), 0u);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(EndsOf(RecordAt(0)), c.ends1);
    EXPECT_EQ(EndsOf(RecordAt(1)), c.ends2);
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(FilletCommandTest, ParallelLinesOnTwoLinesDoNotMeet) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 100, 1000, 100));
  EXPECT_EQ(RunFillet(CFilletCommand::kConnect, {500, 0}, {500, 100}), kNoCrossing);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FilletCommandTest, AChamferCutsTheCornerWithANewLineOnTheInputPlane) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 0, 0, 1000));
  ASSERT_EQ(RunFillet(CFilletCommand::kChamfer, {500, 0}, {0, 500}, 100, 200), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(EndsOf(RecordAt(0)), (Ends{{100, 0}, {1000, 0}}));
  EXPECT_EQ(EndsOf(RecordAt(1)), (Ends{{0, 200}, {0, 1000}}));
  const Bytes added = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(added.data()), shared::FigureKind::Line);
  EXPECT_EQ(EndsOf(added), (Ends{{100, 0}, {0, 200}}));
  EXPECT_EQ(added[figures::kPlaneAt], activePane->GetInputPlaneNumber());
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FilletCommandTest, AFilletRoundsTheCornerWithAQuarterArc) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 0, 0, 1000));
  ASSERT_EQ(RunFillet(CFilletCommand::kFillet, {500, 0}, {0, 500}, 0, 0, 100), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(EndsOf(RecordAt(0)), (Ends{{100, 0}, {1000, 0}}));
  EXPECT_EQ(EndsOf(RecordAt(1)), (Ends{{0, 100}, {0, 1000}}));
  const Bytes arc = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(arc.data()), shared::FigureKind::Circle);
  EXPECT_EQ(figtest::I32(arc, 16), 100);
  EXPECT_EQ(figtest::I32(arc, 20), 100);
  EXPECT_EQ(shared::ReadI16LE(arc.data() + 24), 100);
  EXPECT_EQ(figtest::U16(arc, figures::kArcEndAt) - figtest::U16(arc, figures::kArcStartAt), 5760);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(FilletCommandTest, RefusedCornersLeaveThePageAsItWas) {
  // 20 degrees: the second line toward (940, 342).
  const Bytes slanted = figtest::Line(0, 0, 940, 342);
  const struct {
    const char* name;
    Bytes first;
    Bytes second;
    FDMPOINT pick2;
    int16_t mode;
    int32_t len1;
    int32_t radius;
    uint32_t code;
  } cases[] = {
      {"chamfer past six sevenths",
       figtest::Line(0, 0, 1000, 0),
       figtest::Line(0, 0, 0, 1000),
       {0, 500},
       CFilletCommand::kChamfer,
       900,
       0,
       kSizeTooLarge},
      {"fillet past six sevenths",
       figtest::Line(0, 0, 1000, 0),
       figtest::Line(0, 0, 0, 1000),
       {0, 500},
       CFilletCommand::kFillet,
       0,
       900,
       kSizeTooLarge},
      {"chamfer of 20 degrees",
       figtest::Line(0, 0, 1000, 0),
       slanted,
       {470, 171},
       CFilletCommand::kChamfer,
       10,
       0,
       kAngle},
      {"fillet of 20 degrees",
       figtest::Line(0, 0, 1000, 0),
       slanted,
       {470, 171},
       CFilletCommand::kFillet,
       0,
       10,
       kAngle},
      {"two arcs",
       HalfCircle(0, 0, 500),
       HalfCircle(600, 0, 500),
       {600, 500},
       CFilletCommand::kFillet,
       0,
       100,
       kCommandFailed},
      {"a polyline",
       seltest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}}),
       figtest::Line(0, 0, 0, 1000),
       {0, 500},
       CFilletCommand::kConnect,
       0,
       0,
       kCommandFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw2(c.first, c.second);
    EXPECT_EQ(RunFillet(c.mode, {500, 0}, c.pick2, c.len1, c.len1, c.radius), c.code);
    EXPECT_EQ(PageRecords(page), before);
  }
}

}  // namespace fillettest

namespace fillettest {

TEST_F(FilletCommandTest, AChamferOnAFullPageIsRefused) {
  Draw2(figtest::Line(0, 0, 1000, 0), figtest::Line(0, 0, 0, 1000));
  const Bytes filler = figtest::Point(5000, 5000);
  while (Count() < CFilletCommand::kMaxPageFigures) Append(filler);
  const Bytes first = RecordAt(0);
  EXPECT_EQ(RunFillet(CFilletCommand::kChamfer, {500, 0}, {0, 500}, 100, 100), 0x2020CAAu);
  EXPECT_EQ(Count(), CFilletCommand::kMaxPageFigures);
  EXPECT_EQ(RecordAt(0), first);
}

}  // namespace fillettest
