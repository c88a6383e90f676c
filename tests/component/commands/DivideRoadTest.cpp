// The division road through fed input: in a view control of the host's
// container a click selects a line, the numbered macro command 180 (type 2)
// divides it into four, and undo gives the line back; the pane, written as
// a PNG and read back, shows the four selected pieces.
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
#include "objectmodel/EditSetup.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

constexpr int32_t kDividePageCorner = -16384;
// At zoom 1000 twelve pixels show 127 document units.
constexpr int kDividePixels = 12;
constexpr int kDivideUnits = 127;
constexpr UINT kDivideGesturePause = 1000;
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
    MoveWindow(container->Window(), 0, 0, 700, 600, TRUE);
    MoveWindow(view->m_hWnd, 0, 0, 640, 560, TRUE);
    pane->SetDisplayMargin(0);
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    pane->SetSnapKinds(0);
    pane->SetSnapMode(0);
    std::vector<uint8_t> line(figures::kLineSecondAt + 8, 0);
    line[0] = 1;
    shared::PutU16LE(line.data() + figures::kKindWordAt, 0x6001);
    shared::PutU16LE(line.data() + figures::kLengthAt, static_cast<uint16_t>(line.size()));
    figures::PutRecordPoint(line.data() + figures::kLineFirstAt,
                            {kDividePageCorner + kLineLeft, kDividePageCorner + kLineY});
    figures::PutRecordPoint(line.data() + figures::kLineSecondAt,
                            {kDividePageCorner + kLineRight, kDividePageCorner + kLineY});
    ASSERT_EQ(Doc()->AppendFigure(Page(), line.data()), 1);
    ASSERT_EQ(Doc()->SetInputMode(1), 1);
    Repaint();
  }
  void TearDown() override {
    setup->m_divideMode = savedMode;
    setup->m_divideCount = savedCount;
    MacroEditTest::TearDown();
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
    BwAdvanceClock(kDivideGesturePause);
    PumpMessages();
  }
  int X(int32_t units) const {
    return pane->DocToClientX(kDividePageCorner) + units * kDividePixels / kDivideUnits;
  }
  int Y(int32_t units) const {
    return pane->DocToClientY(kDividePageCorner) + units * kDividePixels / kDivideUnits;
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

  CEditSetup* setup = nullptr;
  int16_t savedMode = 0;
  int16_t savedCount = 0;
};

TEST_F(DivideRoadTest, AClickedLineIsDividedInFourBy180AndUndoGivesItBack) {
  const std::vector<uint8_t> whole = Figure(Page(), 0);
  Click(X(2540 + 300), Y(kLineY));
  ASSERT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  Repaint();
  const testsupport::Picture before = Written("divide-road-whole.png");
  // Type 2 (equal parts), argument 1 unused, four parts.
  ASSERT_EQ(Run(180, {int32_t{2}, MacroArgValue(), int32_t{4}}), 0u);
  ASSERT_EQ(FiguresOnPage(), 4);
  for (int i = 0; i < 4; ++i) {
    const std::vector<uint8_t> piece = Figure(Page(), i);
    EXPECT_EQ(figures::RecordKindOf(piece.data()), shared::FigureKind::Line) << i;
    EXPECT_EQ(shared::ReadI32LE(piece.data() + figures::kLineFirstAt),
              kDividePageCorner + kLineLeft + 635 * i)
        << i;
  }
  EXPECT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 4);
  Repaint();
  const testsupport::Picture divided = Written("divide-road-divided.png");
  ASSERT_EQ(divided.width, before.width);
  ASSERT_EQ(divided.height, before.height);
  // Each piece shows its own handles: the division points are marked.
  for (const int32_t at : {1905, 2540, 3175}) {
    EXPECT_TRUE(Differs(before, divided, X(at), Y(kLineY))) << "a handle at " << at;
  }

  Doc()->GetUndoManager()->Undo(0);
  ASSERT_EQ(FiguresOnPage(), 1);
  EXPECT_EQ(Figure(Page(), 0), whole);
  Repaint();
  const testsupport::Picture back = Written("divide-road-back.png");
  EXPECT_FALSE(Differs(before, back, X(1905), Y(kLineY))) << "one selected line again";
}

}  // namespace
