// What interaction costs on the page of 10,000 figures the drawing
// benchmarks share (BenchmarkPage.h), each as a ratio against a whole-page
// draw measured in the same run (FdmDrawView of the stored page at 1:1 into
// a bitmap of the page's size, as bench_page_drawing measures it); each
// value is the median of its runs:
//  - a pane's repaint of a 64 x 64-pixel update region (target: at most
//    0.05);
//  - one mouse move of a move-drag of one figure fed through the pane, its
//    feedback included (target: at most 0.1);
//  - one scroll step of the pane, a line down or up (target: at most 0.3).
// The pane and its view window are 794 x 600 pixels, at 1:1 over the page's
// top. The summary says
// which targets were met. It runs the panes as the pane tests do (their
// fixtures), so it needs the test support: configure without BW_TESTS=OFF.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "BenchmarkPage.h"
#include "PaneFixture.h"
#include "RecordBuilders.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "interaction/SelectionModeState.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "win/Input.h"
#include "win/Paint.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 15;
constexpr int kPaneWidth = benchpage::kPixelsWide;
constexpr int kPaneHeight = 600;
constexpr int kRegionSide = 64;
constexpr int kLineDown = 8;
constexpr int kLineUp = 7;
constexpr int kSelectMode = 1;
constexpr uint16_t kMoveOperation = 8;  // the select mode's operations: moving
// The dragged figure: a wide line over the page, drawn last.
constexpr int32_t kDraggedX = benchpage::kPageLeft + 2000;
constexpr int32_t kDraggedY = benchpage::kPageTop + 2000;
constexpr int32_t kDraggedLength = 1600;
constexpr size_t kWeightAt = 8;
constexpr uint16_t kDraggedWeight = 40;
constexpr size_t kLineStartAt = 16;
constexpr size_t kReadBytes = 8192;
constexpr COLORREF kSpoilt = RGB(255, 0, 255);
constexpr double kNotMeasured = -1;

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

class InteractionBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    pane->SetScrollBarWords(0, 0);
    // The view window as large as the pane: a drag leaves the view where
    // the pointer leaves the view's client area, so a pane reaching past
    // it would take the drag out of the view.
    MoveWindow(view->m_hWnd, 0, 0, kPaneWidth, kPaneHeight, TRUE);
    view->RearrangePanes();
    SizePane(pane, kPaneWidth, kPaneHeight);
    RECT viewClient{};
    GetClientRect(view->m_hWnd, &viewClient);
    ASSERT_GE(viewClient.right, kPaneWidth);
    ASSERT_GE(viewClient.bottom, kPaneHeight);
    page_ = pane->GetCurrentPage();
    for (const benchpage::Figure& f : benchpage::MakeFigures()) {
      std::vector<uint8_t> record = benchpage::RecordOf(Store(), f);
      ASSERT_EQ(doc->AppendFigure(page_, record.data()), 1);
    }
    std::vector<uint8_t> dragged =
        figtest::Line(kDraggedX, kDraggedY, kDraggedX + kDraggedLength, kDraggedY);
    shared::PutU16LE(dragged.data() + kWeightAt, kDraggedWeight);
    ASSERT_EQ(doc->AppendFigure(page_, dragged.data()), 1);
    panetest::FirstPaint(pane);
    pane->SetDisplayDeskTop(0);
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1000);
    pane->ApplyViewTransform();
    pane->ShowPoint(page_, benchpage::kPageLeft, benchpage::kPageTop, 0, 1000);
    RepaintAll();
  }

  // The pointer at the client point with the left button as given, and the
  // message the pane gets for it.
  void Mouse(UINT message, bool pressed, POINT client) {
    POINT screen = client;
    ClientToScreen(pane->m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
    if (message != WM_MOUSEMOVE) BwFeedMouseButton(VK_LBUTTON, pressed);
    SendMessageW(pane->m_hWnd, message, pressed ? MK_LBUTTON : 0, At(client));
  }

  void RepaintAll() {
    InvalidateRect(pane->m_hWnd, nullptr, FALSE);
    UpdateWindow(pane->m_hWnd);
  }

  // FdmDrawView of the whole page at 1:1 into a bitmap of the page's size,
  // cleared before the clock starts.
  double WholePageDraw() {
    FDMPAGESET set{};
    EXPECT_TRUE(doc->GetFigurePageSet(&set));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, benchpage::kPixelsWide, benchpage::kPixelsHigh);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HANDLE previous = nullptr;
    FdmSetDC(Store(), dc, &previous);
    const int v = FdmOpenView(Store(), &set);
    FdmOrd130(Store(), v, benchpage::kPaneResolution, benchpage::kPaneResolution);
    FdmSetViewTransform(Store(), v, page_, 0, 0, benchpage::kPaneResolution,
                        benchpage::kPaneResolution);
    const int x = FdmMapX(Store(), v, benchpage::kPageLeft);
    const int y = FdmMapY(Store(), v, benchpage::kPageTop);
    FdmSetViewTransform(Store(), v, page_, x, y, benchpage::kPaneResolution,
                        benchpage::kPaneResolution);
    std::vector<double> times;
    const RECT all{0, 0, benchpage::kPixelsWide, benchpage::kPixelsHigh};
    for (int i = 0; i < kRuns; ++i) {
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      times.push_back(Milliseconds([&] { FdmDrawView(Store(), v); }));
    }
    FdmCloseView(Store(), v);
    FdmReleaseDC(Store());
    if (previous) FdmSetDC(Store(), previous);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return Median(times);
  }

  // Repaints of 64 x 64 squares spread over the pane.
  double RegionRepaint() {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      const int x = (i * 97) % (kPaneWidth - kRegionSide);
      const int y = (i * 61) % (kPaneHeight - kRegionSide);
      const RECT region{x, y, x + kRegionSide, y + kRegionSide};
      // The region is spoilt first: the repaint must put all of it back.
      HDC window = GetDC(pane->m_hWnd);
      HBRUSH spoilt = CreateSolidBrush(kSpoilt);
      FillRect(window, &region, spoilt);
      DeleteObject(spoilt);
      InvalidateRect(pane->m_hWnd, &region, FALSE);
      times.push_back(Milliseconds([&] { UpdateWindow(pane->m_hWnd); }));
      int left = 0;
      for (int py = region.top; py < region.bottom; ++py) {
        for (int px = region.left; px < region.right; ++px) {
          left += GetPixel(window, px, py) == kSpoilt ? 1 : 0;
        }
      }
      ReleaseDC(pane->m_hWnd, window);
      EXPECT_EQ(left, 0) << "the repaint left spoilt pixels";
    }
    return Median(times);
  }

  // The mouse pressed on the dragged figure's middle in the select-and-edit
  // mode, moved until the move tracker drags it, then moved a pixel at a
  // time; each move is timed with what it draws.
  double DragMove() {
    const uint16_t keptOperations = GetSelectionModeState();
    SetSelectionModeState(kMoveOperation);
    EXPECT_EQ(doc->SetInputMode(kSelectMode), 1);
    POINT press{pane->DocToClientX(kDraggedX + kDraggedLength / 2), pane->DocToClientY(kDraggedY)};
    // A click selects the figure; the next press drags it.
    Mouse(WM_LBUTTONDOWN, true, press);
    Mouse(WM_LBUTTONUP, false, press);
    PumpMessages();
    Mouse(WM_LBUTTONDOWN, true, press);
    POINT to = press;
    for (int i = 0; i < 3; ++i) {
      to.x += 10;
      to.y += 5;
      Mouse(WM_MOUSEMOVE, true, to);
    }
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      to.x += 1;
      to.y += i % 2;
      // What the move leaves to the next paint belongs to its cost too.
      times.push_back(Milliseconds([&] {
        Mouse(WM_MOUSEMOVE, true, to);
        UpdateWindow(pane->m_hWnd);
      }));
    }
    Mouse(WM_LBUTTONUP, false, to);
    PumpMessages();
    SetSelectionModeState(keptOperations);
    // Moves that dragged nothing measure nothing: the figure must have gone
    // with the mouse.
    std::vector<uint8_t> record(kReadBytes);
    const bool read = doc->ReadFigure(page_, benchpage::kFigures, record.data(),
                                      static_cast<int>(record.size()), FDM_PART_WHOLE) > 0;
    if (!read || shared::ReadI32LE(record.data() + kLineStartAt) == kDraggedX) return kNotMeasured;
    return Median(times);
  }

  // Line steps down and back up, each with its repaint.
  double ScrollStep() {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      const RECT before = pane->GetVisibleRect();
      times.push_back(Milliseconds([&] { pane->KeyScroll(i % 2 ? kLineUp : kLineDown, 0); }));
      const RECT after = pane->GetVisibleRect();
      EXPECT_NE(before.top, after.top) << "the pane did not scroll";
    }
    return Median(times);
  }

  int page_ = 0;
};

TEST_F(InteractionBench, RatiosAgainstAWholePageDraw) {
  const double whole = WholePageDraw();
  struct Target {
    const char* what;
    double milliseconds;
    double limit;
  };
  const Target targets[] = {
      {"repaint of a 64 x 64 update region", RegionRepaint(), 0.05},
      {"one mouse move of a move-drag, feedback included", DragMove(), 0.1},
      {"one scroll step", ScrollStep(), 0.3},
  };
  std::printf("\nwhole-page draw (FdmDrawView, 10,000 figures) %.2f ms\n", whole);
  std::printf("%-52s %10s %8s %8s\n", "target", "ms", "ratio", "limit");
  for (const Target& t : targets) {
    if (t.milliseconds == kNotMeasured) {
      std::printf("%-52s %10s %8s %8.2f  MISSED (the figure was not dragged)\n", t.what, "-", "-",
                  t.limit);
      continue;
    }
    const double ratio = t.milliseconds / whole;
    std::printf("%-52s %10.3f %8.4f %8.2f  %s\n", t.what, t.milliseconds, ratio, t.limit,
                ratio <= t.limit ? "met" : "MISSED");
  }
}

}  // namespace
