// A pane repaints what changed: a scroll by one line, the rectangle of a
// caret's blink and the rectangles a moved figure left and took are all it
// paints, and the window is then what a full repaint leaves, pixel for
// pixel, on the 10,000 figures of the drawing benchmarks.
#include <string>
#include <vector>

#include "BenchmarkPage.h"
#include "PaneFixture.h"
#include "RecordBuilders.h"
#include "ReferencePicture.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "win/Paint.h"

namespace repaint_test {

using panetest::PaneTest;

constexpr int kLineDown = 8;
constexpr int kLineRight = 11;
constexpr COLORREF kCaretInk = 0x000000;
// The document point shown at the window's corner: the middle of the page's
// left half, with room to scroll every way.
constexpr int32_t kCornerX = benchpage::kPageLeft + benchpage::kPageWidth / 4;
constexpr int32_t kCornerY = benchpage::kPageTop + benchpage::kPageHeight / 3;
constexpr size_t kWeightAt = 8;
constexpr uint16_t kWideLine = 60;

class EditPaneRepaintTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    // Without scroll bars: the pane window alone fills the view, so the
    // window's pixels are the pane's own.
    pane->SetScrollBarWords(0, 0);
    view->RearrangePanes();
    SizePane(pane, 320, 240);
    page_ = pane->GetCurrentPage();
    for (const benchpage::Figure& f : benchpage::MakeFigures()) {
      std::vector<uint8_t> record = benchpage::RecordOf(Store(), f);
      ASSERT_EQ(doc->AppendFigure(page_, record.data()), 1);
    }
    panetest::FirstPaint(pane);
    pane->SetDisplayDeskTop(0);
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1000);
    pane->ApplyViewTransform();
    pane->ShowPoint(page_, kCornerX, kCornerY, 0, 1000);
    RepaintAll();
  }

  // The pane and its child windows (scroll bars, rulers) painted whole.
  void RepaintAll() {
    RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  // The pane window's pixels.
  testsupport::Picture WindowPicture() {
    RECT client{};
    GetClientRect(pane->m_hWnd, &client);
    const int width = client.right, height = client.bottom;
    HDC window = GetDC(pane->m_hWnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    ReleaseDC(pane->m_hWnd, window);
    testsupport::Picture picture{width, height, std::vector<uint32_t>(size_t(width) * height)};
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, height, picture.pixels.data(), &info, DIB_RGB_COLORS),
              height);
    for (uint32_t& p : picture.pixels) p &= 0xFFFFFF;
    DeleteObject(bitmap);
    DeleteDC(memory);
    return picture;
  }
  // The window as the partial repaint left it against the window a full
  // repaint leaves; both are written as PNGs for a look when they differ.
  void ExpectAsAFullRepaint(const std::string& name) {
    const testsupport::Picture partial = WindowPicture();
    RepaintAll();
    const testsupport::Picture full = WindowPicture();
    int differing = 0;
    for (size_t i = 0; i < full.pixels.size(); ++i) {
      differing += partial.pixels[i] != full.pixels[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << name;
    if (differing != 0) {
      testsupport::WritePng(testing::TempDir() + name + "-partial.png", partial);
      testsupport::WritePng(testing::TempDir() + name + "-full.png", full);
    }
  }
  // The rectangle of the pane's next paint, and makes that paint.
  RECT PaintedRect() {
    RECT update{};
    GetUpdateRect(pane->m_hWnd, &update, FALSE);
    UpdateWindow(pane->m_hWnd);
    return update;
  }

  int page_ = 0;
};

// A line step moves the window's pixels and paints the band it exposes.
// At a zoom where a line's document length is no whole number of pixels
// too, the pixels move as far as the figures do.
TEST_F(EditPaneRepaintTest, AScrollByOneLineRepaintsTheExposedBand) {
  for (int zoom : {1000, 1337}) {
    pane->ShowPoint(page_, kCornerX, kCornerY, 0, zoom);
    pane->SetZoom(zoom);
    pane->ApplyViewTransform();
    RepaintAll();
    for (int code : {kLineDown, kLineRight}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " code " << code);
      pane->KeyScroll(code, 0);
      ExpectAsAFullRepaint("scroll-" + std::to_string(code));
    }
  }
}

// A caret's blink inverts a thin rectangle over the figures; repainting
// that rectangle alone puts the page back.
TEST_F(EditPaneRepaintTest, ACaretBlinkRepaintsItsRectangle) {
  for (const RECT& caret : {RECT{100, 80, 102, 98}, RECT{0, 0, 2, 18}, RECT{318, 222, 320, 240}}) {
    SCOPED_TRACE(testing::Message() << caret.left << "," << caret.top);
    HDC window = GetDC(pane->m_hWnd);
    HBRUSH brush = CreateSolidBrush(kCaretInk);
    HGDIOBJ old = SelectObject(window, brush);
    PatBlt(window, caret.left, caret.top, caret.right - caret.left, caret.bottom - caret.top,
           PATINVERT);
    SelectObject(window, old);
    DeleteObject(brush);
    ReleaseDC(pane->m_hWnd, window);
    InvalidateRect(pane->m_hWnd, &caret, FALSE);
    const RECT painted = PaintedRect();
    EXPECT_EQ(painted.right - painted.left, caret.right - caret.left);
    ExpectAsAFullRepaint("caret");
  }
}

// A figure moved on the page repaints where it was and where it is, as the
// document's change of it asks, and nothing of it is left behind.
TEST_F(EditPaneRepaintTest, AMovedFigureRepaintsWhereItWasAndWhereItIs) {
  // A wide polyline in the middle of the window, drawn last over the page.
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  const int32_t x = kCornerX + 1000, y = kCornerY + 1000;
  std::vector<uint8_t> record = figtest::Polyline({{x, y}, {x + 800, y + 400}, {x + 1600, y}});
  shared::PutU16LE(record.data() + kWeightAt, kWideLine);
  ASSERT_EQ(doc->AppendFigure(page_, record.data()), 1);
  const int index = benchpage::kFigures;
  RepaintAll();
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  ASSERT_EQ(FdmGetFigureBounds(Store(), record.data(), bounds, FDM_BOUNDS_WITH_LINE), 1);
  const FDMRECT before{
      shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT), shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  constexpr int32_t kMove = 300;
  ASSERT_EQ(FdmMoveFigure(Store(), record.data(), kMove, kMove), 1);
  ASSERT_EQ(doc->ReplaceFigure(page_, index, record.data()), 1);
  const FDMRECT after{before.left + kMove, before.top + kMove, before.right + kMove,
                      before.bottom + kMove};
  doc->InvalidatePanesOfPage(page_, before);
  doc->InvalidatePanesOfPage(page_, after);
  const RECT painted = PaintedRect();
  EXPECT_LT((painted.right - painted.left) * (painted.bottom - painted.top),
            client.right * client.bottom);
  ExpectAsAFullRepaint("moved-figure");
}

}  // namespace repaint_test
