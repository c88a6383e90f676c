// The division road through fed input: in a view control of the host's
// container a click selects a line, the numbered macro command 180 (type 2)
// divides it into four, and undo gives the line back; the pane, written as
// a PNG and read back, shows the four selected pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacroPaneFixture.h"
#include "RoadPane.h"
#include "TestSupport.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "objectmodel/EditSetup.h"

namespace {

// The line runs from 1270 to 3810 units right of the page corner, 1905
// below it; its quarters end at 1905, 2540 and 3175.
constexpr int32_t kLineLeft = 1270;
constexpr int32_t kLineRight = 3810;
constexpr int32_t kLineY = 1905;

class DivideRoadTest : public MacroEditTest {
 protected:
  void SetUp() override {
    MacroEditTest::SetUp();
    // The command keeps its mode and count in the edit setup: the test
    // gives back what it found.
    setup = Doc()->GetEditSetup();
    ASSERT_NE(setup, nullptr);
    savedMode = setup->m_divideMode;
    savedCount = setup->m_divideCount;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    std::vector<uint8_t> line(figures::kLineSecondAt + 8, 0);
    line[0] = 1;
    shared::PutU16LE(line.data() + figures::kKindWordAt, 0x6001);
    shared::PutU16LE(line.data() + figures::kLengthAt, static_cast<uint16_t>(line.size()));
    figures::PutRecordPoint(line.data() + figures::kLineFirstAt,
                            {roadtest::kPageCorner + kLineLeft, roadtest::kPageCorner + kLineY});
    figures::PutRecordPoint(line.data() + figures::kLineSecondAt,
                            {roadtest::kPageCorner + kLineRight, roadtest::kPageCorner + kLineY});
    ASSERT_EQ(Doc()->AppendFigure(Page(), line.data()), 1);
    ASSERT_EQ(Doc()->SetInputMode(1), 1);
    road.Repaint();
  }
  void TearDown() override {
    setup->m_divideMode = savedMode;
    setup->m_divideCount = savedCount;
    MacroEditTest::TearDown();
  }

  roadtest::RoadPane road;

  CEditSetup* setup = nullptr;
  int16_t savedMode = 0;
  int16_t savedCount = 0;
};

TEST_F(DivideRoadTest, AClickedLineIsDividedInFourBy180AndUndoGivesItBack) {
  const std::vector<uint8_t> whole = Figure(Page(), 0);
  road.Click(road.X(2540 + 300), road.Y(kLineY));
  ASSERT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  road.Repaint();
  const testsupport::Picture before = road.Written("divide-road-whole.png");
  // Type 2 (equal parts), argument 1 unused, four parts.
  ASSERT_EQ(Run(180, {int32_t{2}, MacroArgValue(), int32_t{4}}), 0u);
  ASSERT_EQ(FiguresOnPage(), 4);
  for (int i = 0; i < 4; ++i) {
    const std::vector<uint8_t> piece = Figure(Page(), i);
    EXPECT_EQ(figures::RecordKindOf(piece.data()), shared::FigureKind::Line) << i;
    EXPECT_EQ(shared::ReadI32LE(piece.data() + figures::kLineFirstAt),
              roadtest::kPageCorner + kLineLeft + 635 * i)
        << i;
  }
  EXPECT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 4);
  road.Repaint();
  const testsupport::Picture divided = road.Written("divide-road-divided.png");
  ASSERT_EQ(divided.width, before.width);
  ASSERT_EQ(divided.height, before.height);
  // Each piece shows its own handles: the division points are marked.
  for (const int32_t at : {1905, 2540, 3175}) {
    EXPECT_TRUE(road.Differs(before, divided, road.X(at), road.Y(kLineY))) << "a handle at " << at;
  }

  Doc()->GetUndoManager()->Undo(0);
  ASSERT_EQ(FiguresOnPage(), 1);
  EXPECT_EQ(Figure(Page(), 0), whole);
  road.Repaint();
  const testsupport::Picture back = road.Written("divide-road-back.png");
  EXPECT_FALSE(road.Differs(before, back, road.X(1905), road.Y(kLineY)))
      << "one selected line again";
}

}  // namespace
