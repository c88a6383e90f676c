// Dividing the selected line or arc into equal parts, as the divide mode
// runs the command: the pieces take its place and are selected, in one
// step.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/DivideFigureCommand.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"

namespace dividefigure {

using edittest::Bytes;

constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

struct PointsCase {
  FDMPOINT from, to;
  int parts;
  std::vector<FDMPOINT> points;
};

TEST(DivideLineTest, PointsRunFromTheSmallerEndInRoundedSteps) {
  const std::vector<PointsCase> cases{
      {{100, 0}, {0, 0}, 3, {{0, 0}, {33, 0}, {66, 0}, {100, 0}}},
      {{5, 90}, {5, 0}, 2, {{5, 0}, {5, 45}, {5, 90}}},
      // Flatter than 45 degrees: steps in x, y on the line.
      {{0, 0}, {100, 50}, 2, {{0, 0}, {50, 25}, {100, 50}}},
      // Steeper: steps in y from the lower end.
      {{100, 200}, {0, 0}, 4, {{0, 0}, {25, 50}, {50, 100}, {75, 150}, {100, 200}}},
  };
  for (const PointsCase& c : cases) {
    const Bytes line = figtest::Line(c.from.x, c.from.y, c.to.x, c.to.y);
    const std::vector<FDMPOINT> points = CDivideFigureCommand::DivideLine(line.data(), c.parts);
    ASSERT_EQ(points.size(), c.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].x, c.points[i].x) << c.from.x << "," << c.from.y << " point " << i;
      EXPECT_EQ(points[i].y, c.points[i].y) << c.from.x << "," << c.from.y << " point " << i;
    }
  }
}

class DivideFigureCommandTest : public edittest::EditCommandTest {
 protected:
  uint32_t Divide(int parts) {
    SelectCurrent({0});
    CDivideFigureCommand command(doc, parts);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
};

TEST_F(DivideFigureCommandTest, ALineIntoFourBecomesFourSelectedLinesInOneStep) {
  Bytes line = figtest::Line(kX, kY, kX + 400, kY);
  shared::PutU16LE(line.data() + figures::kStyleAt, 0x0100 | 0x0800);
  Append(line);
  Append(figtest::Line(kX, kY + 500, kX + 100, kY + 500));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Divide(4), 0u);
  ASSERT_EQ(Count(), 5);
  for (int i = 0; i < 4; ++i) {
    Bytes piece = figtest::Line(kX + 100 * i, kY, kX + 100 * (i + 1), kY);
    const uint16_t style = (i == 0 ? 0x0100 : 0) | (i == 3 ? 0x0800 : 0);
    shared::PutU16LE(piece.data() + figures::kStyleAt, style);
    EXPECT_EQ(RecordAt(i), piece) << "piece " << i;
  }
  EXPECT_EQ(RecordAt(4), before[1]);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2, 3}));
  // One step under the division's own head (36), whose redo divides again.
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 36);
  const std::vector<Bytes> after = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), std::vector<int>{0});
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(DivideFigureCommandTest, EachPartMustBeAtLeastFourUnits) {
  struct Case {
    int32_t length;
    uint32_t code;
  };
  for (const Case c : {Case{7, 0x2020BC2u}, Case{8, 0u}}) {
    ClearPage();
    Append(figtest::Line(kX, kY, kX + c.length, kY));
    EXPECT_EQ(Divide(2), c.code) << c.length;
    EXPECT_EQ(Count(), c.code ? 1 : 2) << c.length;
  }
}

TEST_F(DivideFigureCommandTest, AFigureOfAnotherKindStaysAndTheRunSucceeds) {
  Append(figtest::Point(kX, kY));
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(Divide(3), 0u);
  EXPECT_EQ(PageRecords(page), before);
}

Bytes Arc(uint16_t start, uint16_t end) {
  Bytes r = figtest::Ellipse(kX, kY, 1000, 1000);
  shared::PutU16LE(r.data() + figures::kArcStartAt, start);
  shared::PutU16LE(r.data() + figures::kArcEndAt, end);
  return r;
}
std::pair<int, int> AnglesOf(const Bytes& r) {
  return {shared::ReadU16LE(r.data() + figures::kArcStartAt),
          shared::ReadU16LE(r.data() + figures::kArcEndAt)};
}

TEST_F(DivideFigureCommandTest, AFullCircleIntoFourGivesQuarterArcsFromItsStartAngle) {
  Append(Arc(0, 23040));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Divide(4), 0u);
  ASSERT_EQ(Count(), 4);
  const std::pair<int, int> quarters[] = {{0, 5760}, {5760, 11520}, {11520, 17280}, {17280, 23040}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(AnglesOf(RecordAt(i)), quarters[i]) << i;
    Bytes expected = before[0];
    shared::PutU16LE(expected.data() + figures::kArcStartAt,
                     static_cast<uint16_t>(quarters[i].first));
    shared::PutU16LE(expected.data() + figures::kArcEndAt,
                     static_cast<uint16_t>(quarters[i].second));
    EXPECT_EQ(RecordAt(i), expected) << "only the angles change, piece " << i;
  }
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2, 3}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(DivideFigureCommandTest, AnArcOfThreeDegreesOrLessIsNotDivided) {
  struct Case {
    uint16_t end;
    uint32_t code;
  };
  for (const Case c : {Case{192, 0x2020BC2u}, Case{193, 0u}}) {
    SCOPED_TRACE(c.end);
    ClearPage();
    Append(Arc(0, c.end));
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_EQ(Divide(2), c.code);
    if (c.code != 0) {
      EXPECT_EQ(PageRecords(page), before);
      continue;
    }
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(AnglesOf(RecordAt(0)).first, 0);
    EXPECT_EQ(AnglesOf(RecordAt(0)).second, AnglesOf(RecordAt(1)).first);
    EXPECT_EQ(AnglesOf(RecordAt(1)).second, 193);
  }
}

}  // namespace dividefigure
