// The corner road through fed input: in a view control of the host's
// container a click selects a rectangle, the numbered macro command 618
// rounds its corners, and undo gives the sharp rectangle back; the pane,
// written as a PNG and read back, shows the corner cut away and drawn
// again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacroPaneFixture.h"
#include "RoadPane.h"
#include "TestSupport.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"

namespace {

class CornerRoadTest : public MacroEditTest {
 protected:
  void SetUp() override {
    MacroEditTest::SetUp();
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    const int32_t l = roadtest::kPageCorner + 1270;
    const int32_t t = roadtest::kPageCorner + 1270;
    const int32_t r = roadtest::kPageCorner + 3810;
    const int32_t b = roadtest::kPageCorner + 3175;
    std::vector<uint8_t> rectangle(figures::kListPointsAt + 8 * 5, 0);
    rectangle[0] = 1;
    shared::PutU16LE(rectangle.data() + figures::kKindWordAt, 0x6006);
    shared::PutU16LE(rectangle.data() + figures::kLengthAt,
                     static_cast<uint16_t>(rectangle.size()));
    shared::PutU16LE(rectangle.data() + figures::kStyleAt, 1 << figures::kClosureShift);
    shared::PutU16LE(rectangle.data() + figures::kCountAt, 5);
    const FDMPOINT corners[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    for (int i = 0; i < 5; ++i) {
      figures::PutRecordPoint(rectangle.data() + figures::kListPointsAt + 8 * i, corners[i]);
    }
    ASSERT_EQ(Doc()->AppendFigure(Page(), rectangle.data()), 1);
    ASSERT_EQ(Doc()->SetInputMode(1), 1);
    road.Repaint();
  }

  roadtest::RoadPane road;
};

TEST_F(CornerRoadTest, AClickedRectangleIsRoundedBy618AndUndoGivesItsCornersBack) {
  const std::vector<uint8_t> sharp = Figure(Page(), 0);
  road.Click(road.X(2540), road.Y(1270));
  ASSERT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  road.Repaint();
  // The selection's handles sit on the corners of the figure's box, in
  // every picture alike; the top edge next to the corner shows the change.
  const testsupport::Picture before = road.Written("corner-road-sharp.png");
  // The rectangle form (argument 0 of 1), every vertex, the radius way, 5 mm.
  ASSERT_EQ(Run(618, {int32_t{1}, MacroArgValue(), int32_t{2}, 5.0}), 0u);
  const std::vector<uint8_t> rounded = Figure(Page(), 0);
  ASSERT_EQ(figures::RecordKindOf(rounded.data()), shared::FigureKind::Composite);
  road.Repaint();
  const testsupport::Picture round = road.Written("corner-road-rounded.png");
  ASSERT_EQ(round.width, before.width);
  ASSERT_EQ(round.height, before.height);
  EXPECT_TRUE(road.Differs(before, round, road.X(1270 + 60), road.Y(1270)))
      << "the corner is cut away";
  EXPECT_FALSE(road.Differs(before, round, road.X(2540), road.Y(3175))) << "the bottom edge stays";

  Doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(Figure(Page(), 0), sharp);
  road.Repaint();
  const testsupport::Picture back = road.Written("corner-road-back.png");
  EXPECT_FALSE(road.Differs(before, back, road.X(1270 + 60), road.Y(1270)))
      << "the sharp corner shows again";
}

}  // namespace
