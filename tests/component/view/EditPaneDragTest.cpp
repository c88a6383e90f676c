// A move-drag of a figure fed to a pane as the window system delivers it:
// each mouse message with the pointer and the button state it reports.
#include <gtest/gtest.h>

#include <vector>

#include "PaneFixture.h"
#include "RecordBuilders.h"
#include "bwfdm/FdmStore.h"
#include "interaction/SelectionModeState.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "win/Input.h"

namespace {

constexpr int kSelectMode = 1;
constexpr uint16_t kMoveOperation = 8;
constexpr size_t kLineStartAt = 16;
constexpr int kReadBytes = 512;

class EditPaneDragTest : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    keptOperations_ = GetSelectionModeState();
    SizePane(pane, 320, 240);
    page_ = pane->GetCurrentPage();
    panetest::FirstPaint(pane);
    pane->SetDisplayDeskTop(0);
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1000);
    pane->ApplyViewTransform();
    const FDMRECT visible = pane->GetVisibleDocRect();
    pane->ShowPoint(page_, visible.left, visible.top, 0, 1000);
    InvalidateRect(pane->m_hWnd, nullptr, FALSE);
    UpdateWindow(pane->m_hWnd);
    start_ = FDMPOINT{pane->ClientToDocX(60), pane->ClientToDocY(100)};
    end_ = FDMPOINT{pane->ClientToDocX(140), start_.y};
    std::vector<uint8_t> line = figtest::Line(start_.x, start_.y, end_.x, end_.y);
    ASSERT_EQ(doc->AppendFigure(page_, line.data()), 1);
  }
  void TearDown() override {
    BwFeedMouseButton(VK_LBUTTON, false);
    SetSelectionModeState(keptOperations_);
    PaneTest::TearDown();
  }

  void Mouse(UINT message, bool pressed, POINT client) {
    POINT screen = client;
    ClientToScreen(pane->m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
    if (message != WM_MOUSEMOVE) BwFeedMouseButton(VK_LBUTTON, pressed);
    SendMessageW(pane->m_hWnd, message, pressed ? MK_LBUTTON : 0, MAKELPARAM(client.x, client.y));
  }

  int32_t StartX() {
    std::vector<uint8_t> record(kReadBytes);
    EXPECT_GT(doc->ReadFigure(page_, 0, record.data(), kReadBytes, FDM_PART_WHOLE), 0);
    return shared::ReadI32LE(record.data() + kLineStartAt);
  }

  uint16_t keptOperations_ = 0;
  int page_ = 0;
  FDMPOINT start_{};
  FDMPOINT end_{};
};

TEST_F(EditPaneDragTest, APressOnTheSelectedFigureAndMovesDragItWithThePointer) {
  SetSelectionModeState(kMoveOperation);
  ASSERT_EQ(doc->SetInputMode(kSelectMode), 1);
  const POINT press{pane->DocToClientX((start_.x + end_.x) / 2), pane->DocToClientY(start_.y)};
  Mouse(WM_LBUTTONDOWN, true, press);
  Mouse(WM_LBUTTONUP, false, press);
  PumpMessages();
  Mouse(WM_LBUTTONDOWN, true, press);
  POINT to = press;
  for (int i = 0; i < 5; ++i) {
    to.x += 10;
    Mouse(WM_MOUSEMOVE, true, to);
  }
  Mouse(WM_LBUTTONUP, false, to);
  PumpMessages();
  EXPECT_EQ(StartX(), start_.x + pane->ClientToDocX(to.x) - pane->ClientToDocX(press.x));
}

}  // namespace
