// Cutting the selected figure at the crossings round a clicked point, as
// the cut modes run the command: the stretch between the crossings is
// taken out (appended and selected), kept beside the figure or thrown
// away, in one step that undo takes back and redo runs again.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/CutAtCrossingsCommand.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"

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

}  // namespace cutatcrossings
