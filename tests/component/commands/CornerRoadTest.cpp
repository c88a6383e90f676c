// The corner road through fed input: in a view control of the host's
// container a click selects a rectangle, the numbered macro command 618
// rounds its corners, and undo gives the sharp rectangle back; the pane,
// written as a PNG and read back, shows the corner cut away and drawn
// again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacroPaneFixture.h"
#include "PaneProbe.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

constexpr int32_t kRoadPageCorner = -16384;
// At zoom 1000 twelve pixels show 127 document units.
constexpr int kRoadPixels = 12;
constexpr int kRoadUnits = 127;
constexpr UINT kRoadGesturePause = 1000;

class CornerRoadTest : public MacroEditTest {
 protected:
  void SetUp() override {
    MacroEditTest::SetUp();
    MoveWindow(container->Window(), 0, 0, 700, 600, TRUE);
    MoveWindow(view->m_hWnd, 0, 0, 640, 560, TRUE);
    pane->SetDisplayMargin(0);
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    pane->SetSnapKinds(0);
    pane->SetSnapMode(0);
    const int32_t l = kRoadPageCorner + 1270;
    const int32_t t = kRoadPageCorner + 1270;
    const int32_t r = kRoadPageCorner + 3810;
    const int32_t b = kRoadPageCorner + 3175;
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
    Repaint();
  }

  void Repaint() {
    InvalidateRect(pane->m_hWnd, nullptr, TRUE);
    UpdateWindow(pane->m_hWnd);
    PumpMessages();
  }
  void Click(int x, int y) {
    POINT p{x, y};
    ClientToScreen(pane->m_hWnd, &p);
    BwFeedMouseMove(p.x, p.y);
    PumpMessages();
    BwFeedMouseButton(VK_LBUTTON, true);
    PumpMessages();
    BwFeedMouseButton(VK_LBUTTON, false);
    PumpMessages();
    BwAdvanceClock(kRoadGesturePause);
    PumpMessages();
  }
  int X(int32_t units) const {
    return pane->DocToClientX(kRoadPageCorner) + units * kRoadPixels / kRoadUnits;
  }
  int Y(int32_t units) const {
    return pane->DocToClientY(kRoadPageCorner) + units * kRoadPixels / kRoadUnits;
  }
  // The pane's window written as a PNG and decoded again.
  testsupport::Picture Written(const std::string& name) {
    return testsupport::WrittenWindowPicture(pane->m_hWnd, name);
  }
  // Whether the 3 x 3 pixels around a pane pixel differ between two
  // pictures of its top-level window.
  bool Differs(const testsupport::Picture& a, const testsupport::Picture& b, int x, int y) {
    return testsupport::WindowPicturesDiffer(pane->m_hWnd, a, b, x, y);
  }
};

TEST_F(CornerRoadTest, AClickedRectangleIsRoundedBy618AndUndoGivesItsCornersBack) {
  const std::vector<uint8_t> sharp = Figure(Page(), 0);
  Click(X(2540), Y(1270));
  ASSERT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  Repaint();
  // The selection's handles sit on the corners of the figure's box, in
  // every picture alike; the top edge next to the corner shows the change.
  const testsupport::Picture before = Written("corner-road-sharp.png");
  // The rectangle form (argument 0 of 1), every vertex, the radius way, 5 mm.
  ASSERT_EQ(Run(618, {int32_t{1}, MacroArgValue(), int32_t{2}, 5.0}), 0u);
  const std::vector<uint8_t> rounded = Figure(Page(), 0);
  ASSERT_EQ(figures::RecordKindOf(rounded.data()), shared::FigureKind::Composite);
  Repaint();
  const testsupport::Picture round = Written("corner-road-rounded.png");
  ASSERT_EQ(round.width, before.width);
  ASSERT_EQ(round.height, before.height);
  EXPECT_TRUE(Differs(before, round, X(1270 + 60), Y(1270))) << "the corner is cut away";
  EXPECT_FALSE(Differs(before, round, X(2540), Y(3175))) << "the bottom edge stays";

  Doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(Figure(Page(), 0), sharp);
  Repaint();
  const testsupport::Picture back = Written("corner-road-back.png");
  EXPECT_FALSE(Differs(before, back, X(1270 + 60), Y(1270))) << "the sharp corner shows again";
}

}  // namespace
