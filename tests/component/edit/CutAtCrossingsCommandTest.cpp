// Cutting the selected figure at the crossings round a clicked point, as
// the cut modes run the command: the stretch between the crossings is
// taken out (appended and selected), kept beside the figure or thrown
// away, in one step that undo takes back and redo runs again.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/CutAtCrossingsCommand.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionRecords.h"

namespace cutatcrossings {

using edittest::Bytes;

// A corner of the page, which lies around (-16385, -16385).
constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

class CutAtCrossingsCommandTest : public edittest::EditCommandTest {
 protected:
  // Figure 0, a line 1000 long, crossed by two posts at 300 and 700.
  void DrawCrossedLine() {
    Append(figtest::Line(kX, kY, kX + 1000, kY));
    Append(figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100));
    Append(figtest::Line(kX + 700, kY - 100, kX + 700, kY + 100));
  }
  // Cuts figure 0 at the point as the mode runs it: the run-time error, 0
  // when none.
  uint32_t Cut(FDMPOINT at, int keep, int discard) {
    SelectCurrent({0});
    CCutAtCrossingsCommand command(doc, keep, discard);
    command.SetPoint(at.x, at.y);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
};

TEST_F(CutAtCrossingsCommandTest, TheStretchBetweenTheCrossingsIsTakenOutKeptOrThrownAway) {
  const Bytes left = figtest::Line(kX, kY, kX + 300, kY);
  const Bytes middle = figtest::Line(kX + 300, kY, kX + 700, kY);
  const Bytes right = figtest::Line(kX + 700, kY, kX + 1000, kY);
  const Bytes post1 = figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100);
  const Bytes post2 = figtest::Line(kX + 700, kY - 100, kX + 700, kY + 100);
  const Bytes whole = figtest::Line(kX, kY, kX + 1000, kY);
  struct Case {
    const char* name;
    int keep;
    int discard;
    std::vector<Bytes> after;
    std::vector<int> selected;
  };
  const Case cases[] = {
      {"taken out", 0, 0, {left, right, post1, post2, middle}, {4}},
      {"thrown away", 0, 1, {left, right, post1, post2}, {}},
      {"kept beside the figure", 1, 0, {whole, post1, post2, middle}, {3}},
      {"discard wins over keep", 1, 1, {left, right, post1, post2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    DrawCrossedLine();
    const std::vector<Bytes> before = PageRecords(page);
    ASSERT_EQ(Cut({kX + 500, kY}, c.keep, c.discard), 0u);
    EXPECT_EQ(PageRecords(page), c.after);
    EXPECT_EQ(Current(), c.selected);
    // One step: undo gives the figures back, redo cuts again.
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), std::vector<int>{0});
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), c.after);
  }
}

TEST_F(CutAtCrossingsCommandTest, ACrossingOnOneSideCutsTheStretchToTheEnd) {
  Append(figtest::Line(kX, kY, kX + 1000, kY));
  Append(figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100));
  ASSERT_EQ(Cut({kX + 500, kY}, 0, 0), 0u);
  EXPECT_EQ(PageRecords(page),
            (std::vector<Bytes>{figtest::Line(kX, kY, kX + 300, kY),
                                figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100),
                                figtest::Line(kX + 300, kY, kX + 1000, kY)}));
  EXPECT_EQ(Current(), std::vector<int>{2});
}

TEST_F(CutAtCrossingsCommandTest, NothingCrossingRoundThePointOrAMeasureLineCutsNothing) {
  // The post lies within the diagonal's bounds but does not reach it.
  Append(figtest::Line(kX, kY, kX + 1000, kY + 1000));
  Append(figtest::Line(kX + 800, kY, kX + 800, kY + 300));
  std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(Cut({kX + 500, kY + 500}, 0, 0), 0x2020C2Cu);
  EXPECT_EQ(PageRecords(page), before);

  ClearPage();
  CCompositeFigure measure;
  for (const Bytes& child : {figtest::Line(kX, kY, kX + 1000, kY), figtest::Point(kX, kY)}) {
    ASSERT_TRUE(
        CCompositeFigure::AppendChildTo(doc->GetStore(), measure.GetRecord(), child.data(), 1));
  }
  measure.GetRecord()[figures::kCompositeSubtypeAt] = figures::kMeasureLine;
  const uint8_t* r = measure.GetRecord();
  Append(Bytes(r, r + shared::ReadU16LE(r + figures::kLengthAt)));
  Append(figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100));
  Append(figtest::Line(kX + 700, kY - 100, kX + 700, kY + 100));
  before = PageRecords(page);
  EXPECT_EQ(Cut({kX + 500, kY}, 0, 0), 0x2020C2Cu);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

// A page holds at most 30000 figures. Cutting the crossed line adds two
// figures (two outer pieces for the line, and the stretch), one when the
// stretch is thrown away, one when the line is kept; a cut that would pass
// the limit raises 0x2020CAA and changes nothing.
TEST_F(CutAtCrossingsCommandTest, ACutThatWouldPassThePageLimitIsRefused) {
  DrawCrossedLine();
  // Points far from the line fill the page.
  const Bytes filler = figtest::Point(kX + 5000, kY + 5000);
  while (Count() < 29998) Append(filler);
  struct Case {
    int count;
    int keep;
    int discard;
    uint32_t code;
  };
  // In ascending counts: each row adds fillers up to its count.
  const Case cases[] = {
      {29998, 0, 0, 0}, {29999, 0, 0, 0x2020CAAu}, {29999, 0, 1, 0},
      {29999, 1, 0, 0}, {30000, 0, 1, 0x2020CAAu}, {30000, 1, 0, 0x2020CAAu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " figures, keep " << c.keep << ", discard "
                                    << c.discard);
    while (Count() < c.count) Append(filler);
    Manager()->ClearAll();
    const Bytes line = RecordAt(0);
    EXPECT_EQ(Cut({kX + 500, kY}, c.keep, c.discard), c.code);
    if (c.code != 0) {
      EXPECT_EQ(Count(), c.count);
      EXPECT_EQ(RecordAt(0), line);
      EXPECT_EQ(Manager()->GetHistoryCount(), 0);
    } else {
      EXPECT_EQ(Count(), 30000);
      Manager()->Undo(0);
      EXPECT_EQ(Count(), c.count);
      EXPECT_EQ(RecordAt(0), line);
    }
  }
}

// With no other figure anywhere near, the cutter has nothing to cut a
// line with and fails (the run's 0x2020BC2); a polyline's clicked segment
// comes back whole, which is nothing to cut at the point (0x2020C2C).
TEST_F(CutAtCrossingsCommandTest, AFigureAloneOnItsPageIsNotCut) {
  struct Case {
    const char* name;
    Bytes figure;
    uint32_t code;
  };
  const Case cases[] = {
      {"line", figtest::Line(kX, kY, kX + 1000, kY), 0x2020BC2u},
      {"polyline", figtest::Polyline({{kX, kY}, {kX + 500, kY}, {kX + 500, kY + 500}}),
       CCutAtCrossingsCommand::kNothingToCutError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Append(c.figure);
    EXPECT_EQ(Cut({kX + 200, kY}, 0, 0), c.code);
    EXPECT_EQ(PageRecords(page), std::vector<Bytes>{c.figure});
    EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  }
}

// A special figure loses its parameters first and is cut as the line it is
// made of.
TEST_F(CutAtCrossingsCommandTest, ASpecialFigureIsCutAsTheLineItIsMadeOf) {
  Append(SpecialFigure({figtest::Line(kX, kY, kX + 1000, kY)}));
  Append(figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100));
  Append(figtest::Line(kX + 700, kY - 100, kX + 700, kY + 100));
  ASSERT_EQ(Cut({kX + 500, kY}, 0, 0), 0u);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], figtest::Line(kX, kY, kX + 300, kY));
  EXPECT_EQ(after[1], figtest::Line(kX + 700, kY, kX + 1000, kY));
  EXPECT_EQ(after[4], figtest::Line(kX + 300, kY, kX + 700, kY));
  EXPECT_EQ(Current(), std::vector<int>{4});
}

// The selection names child 1 (the crossed line) of a composite of two
// lines: the stretch is appended and selected, the composite keeps the
// line's two outer pieces in its place and its group name.
TEST_F(CutAtCrossingsCommandTest, ACompositesChildIsCutAndBothPartsKeepTheCompositesName) {
  CCompositeFigure group;
  group.SetDocument(doc);
  const Bytes composite = seltest::Composite(
      doc->GetStore(), 0,
      {figtest::Line(kX, kY + 500, kX + 100, kY + 500), figtest::Line(kX, kY, kX + 1000, kY)});
  ASSERT_TRUE(group.SetRecord(composite.data()));
  const char name[16] = "fence";
  ASSERT_NE(FdmSetFigureData(doc->GetStore(), group.GetRecord(), figures::kGroupNameKey, name,
                             sizeof name),
            0);
  const uint8_t* r = group.GetRecord();
  Append(Bytes(r, r + shared::ReadU16LE(r + figures::kLengthAt)));
  Append(figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100));
  Append(figtest::Line(kX + 700, kY - 100, kX + 700, kY + 100));
  const std::vector<Bytes> before = PageRecords(page);
  for (const FDMPOINT at : {FDMPOINT{kX + 50, kY + 500}, FDMPOINT{kX + 500, kY}}) {
    SelectCurrent({0});
    ASSERT_NE(
        selection->GetFirstItem(CSelectionManager::kCurrentSlot)->AddChild(at.y == kY ? 1 : 0, 0),
        nullptr);
    CCutAtCrossingsCommand command(doc, 0, 0);
    command.SetPoint(at.x, at.y);
    const uint32_t code = seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
    if (at.y != kY) {
      EXPECT_EQ(code, 0x2020C2Cu) << "nothing crosses child 0";
      EXPECT_EQ(PageRecords(page), before);
      continue;
    }
    ASSERT_EQ(code, 0u);
  }
  ASSERT_EQ(Count(), 4);
  const Bytes rest = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(rest.data()), shared::FigureKind::Composite);
  ASSERT_EQ(ContainerChildCount(rest.data()), 3);
  const int32_t ends[][2] = {{kX, kX + 100}, {kX, kX + 300}, {kX + 700, kX + 1000}};
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> child;
    ASSERT_TRUE(CopyContainerChild(doc->GetStore(), rest.data(), i, &child));
    EXPECT_EQ(figtest::I32(child, figures::kLineFirstAt), ends[i][0]) << i;
    EXPECT_EQ(figtest::I32(child, figures::kLineSecondAt), ends[i][1]) << i;
  }
  char kept[16] = {};
  EXPECT_EQ(
      FdmGetFigureData(doc->GetStore(), rest.data(), figures::kGroupNameKey, kept, sizeof kept),
      16);
  EXPECT_STREQ(kept, "fence");
  // The stretch carries the blocks too, wrapped into a composite of its own.
  const Bytes wrapped = RecordAt(3);
  ASSERT_EQ(figures::RecordKindOf(wrapped.data()), shared::FigureKind::Composite);
  ASSERT_EQ(ContainerChildCount(wrapped.data()), 1);
  char carried[16] = {};
  EXPECT_EQ(FdmGetFigureData(doc->GetStore(), wrapped.data(), figures::kGroupNameKey, carried,
                             sizeof carried),
            16);
  EXPECT_STREQ(carried, "fence");
  std::vector<uint8_t> stretch;
  ASSERT_TRUE(CopyContainerChild(doc->GetStore(), wrapped.data(), 0, &stretch));
  ASSERT_EQ(figures::RecordKindOf(stretch.data()), shared::FigureKind::Line);
  EXPECT_EQ(figtest::I32(stretch, figures::kLineFirstAt), kX + 300);
  EXPECT_EQ(figtest::I32(stretch, figures::kLineSecondAt), kX + 700);
  EXPECT_EQ(Current(), std::vector<int>{3});
  const std::vector<Bytes> after = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
}

}  // namespace cutatcrossings
