// A move-drag of a figure fed to a pane as the window system delivers it:
// each mouse message with the pointer and the button state it reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "PaneFixture.h"
#include "RecordBuilders.h"
#include "bwfdm/FdmStore.h"
#include "com/DragDrop.h"
#include "interaction/DropTargetHelper.h"
#include "interaction/SelectionModeState.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "win/Input.h"
#include "win/Timer.h"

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

// Counts the drags that reach a window and their drops.
class CountingTarget final : public IDropTarget {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    ++enters;
    if (onEnter) onEnter();
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    ++drops;
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }

  int enters = 0;
  int drops = 0;
  std::function<void()> onEnter;
};

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The pane fills its view window; with automatic scrolling on, a drag that
// leaves the view window is a drag of the figures out of the view, not a
// scroll of the pane.
TEST_F(EditPaneDragTest, ADragThatLeavesTheViewCarriesTheFiguresOutAndLeavesThePaneWhereItWas) {
  TheDravApp().MutableSettings().autoScroll = 1;
  RECT viewFrame{};
  GetWindowRect(view->m_hWnd, &viewFrame);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainWindowProc;
  wc.lpszClassName = u"BwPaneDragOutWindow";
  RegisterClassExW(&wc);
  HWND outside =
      CreateWindowExW(0, u"BwPaneDragOutWindow", u"", WS_POPUP | WS_VISIBLE, viewFrame.right + 40,
                      viewFrame.top, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(outside, nullptr);
  // The registration holds the target until the window is revoked.
  auto counting = std::make_shared<CountingTarget>();
  CountingTarget& target = *counting;
  ASSERT_EQ(RegisterDragDrop(outside, counting.get()), S_OK);
  state_.AtEnd([outside, counting] {
    RevokeDragDrop(outside);
    DestroyWindow(outside);
  });
  const std::vector<uint8_t> line = [&] {
    std::vector<uint8_t> record(kReadBytes);
    EXPECT_GT(doc->ReadFigure(page_, 0, record.data(), kReadBytes, FDM_PART_WHOLE), 0);
    return record;
  }();

  // While the figures are dragged out the host hears that a drag of the
  // document runs; afterwards no more.
  bool draggingMarked = false;
  target.onEnter = [&] {
    draggingMarked = view->IsCommandProhibited(CDropTargetHelper::kSelfDragCode) != 0;
  };
  // The whole drag as fed input, which the window system hands the pane.
  SetSelectionModeState(kMoveOperation);
  ASSERT_EQ(doc->SetInputMode(kSelectMode), 1);
  POINT press{pane->DocToClientX((start_.x + end_.x) / 2), pane->DocToClientY(start_.y)};
  ClientToScreen(pane->m_hWnd, &press);
  BwFeedClick(press.x, press.y);
  PumpMessages();
  // Long enough after the click not to make a double click.
  BwAdvanceClock(GetDoubleClickTime() + 1);
  BwFeedMouseButton(VK_LBUTTON, true);
  PumpMessages();
  for (int i = 1; i <= 3; ++i) {
    BwFeedMouseMove(press.x + 10 * i, press.y);
    PumpMessages();
  }
  const RECT visible = pane->GetVisibleRect();
  // Over the other window the button goes up; the drag loop reads that
  // release from the input queue.
  const POINT drop{viewFrame.right + 90, viewFrame.top + 50};
  BwFeedMouseMove(drop.x, drop.y);
  BwFeedMouseButton(VK_LBUTTON, false);
  PumpMessages();

  EXPECT_EQ(target.enters, 1);
  EXPECT_EQ(target.drops, 1);
  target.onEnter = nullptr;
  EXPECT_TRUE(draggingMarked);
  EXPECT_EQ(view->IsCommandProhibited(CDropTargetHelper::kSelfDragCode), 0);
  const RECT now = pane->GetVisibleRect();
  EXPECT_EQ(now.left, visible.left);
  EXPECT_EQ(now.top, visible.top);
  EXPECT_FALSE(pane->IsAutoScrolling());
  // A copy drop: the line stays as it was.
  std::vector<uint8_t> after(kReadBytes);
  EXPECT_GT(doc->ReadFigure(page_, 0, after.data(), kReadBytes, FDM_PART_WHOLE), 0);
  EXPECT_EQ(after, line);
}

}  // namespace
