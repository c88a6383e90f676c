// The grid a pane paints over its page, its scale guides and the frame of
// the figure being edited for another application.
#include <algorithm>
#include <vector>

#include "shell/DravDoc.h"
#include "view/PagePlaneSettings.h"
#include "PaneFixture.h"
#include "files/FigureEditRecord.h"

namespace grid_test {

using panetest::PaneTest;

constexpr COLORREF kMainColour = 0x00AA00;
constexpr COLORREF kDivideColour = 0xAA00AA;
constexpr COLORREF kGuideColour = 0x0080FF;
constexpr COLORREF kFrameColour = 0x0000FF;  // red
constexpr int32_t kPageOrigin = -16384;

class EditPaneGridTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    SizePane(pane, 320, 240);
    panetest::FirstPaint(pane);
    pane->SetDisplayDeskTop(0);
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1000);
    pane->ApplyViewTransform();
    pane->ShowPoint(pane->GetCurrentPage(), kPageOrigin, kPageOrigin, 0, 1000);
  }
  // Lines pattern with the main interval and division counts given in
  // pixels of the pane.
  void UseGrid(int16_t pattern, int pixelsX, int pixelsY, int16_t divideX, int16_t divideY) {
    PaneDisplayState state = pane->GetDisplayState();
    state.grid = 1;
    state.gridPattern = pattern;
    state.gridAutoColour = 0;
    state.gridColour = kMainColour;
    state.gridDivideColour = kDivideColour;
    state.gridOrigin = POINT{0, 0};
    state.gridInterval = SIZE{pane->ClientToDocLengthX(pixelsX), pane->ClientToDocLengthY(pixelsY)};
    state.snapDivide = {divideX, divideY};
    pane->SetDisplayState(state);
    InvalidateRect(pane->m_hWnd, nullptr, FALSE);
    UpdateWindow(pane->m_hWnd);
  }
  // The pane's client area as its window shows it, one read.
  struct Snapshot {
    int width = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  };
  Snapshot Take() {
    constexpr int kWidth = 320, kHeight = 240;
    HDC window = GetDC(pane->m_hWnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(static_cast<size_t>(kWidth) * kHeight);
    GetDIBits(memory, bitmap, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(pane->m_hWnd, window);
    Snapshot shot;
    shot.width = kWidth;
    for (uint32_t bgra : bits) {
      shot.pixels.push_back(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
    }
    return shot;
  }
  // Pixels of colour in the middle of the pane (160 x 120).
  int Count(COLORREF colour) {
    const Snapshot shot = Take();
    int n = 0;
    for (int y = 60; y < 180; ++y) {
      for (int x = 80; x < 240; ++x) n += shot.At(x, y) == colour ? 1 : 0;
    }
    return n;
  }
  // Columns (or rows) of the middle 240 x 160 of the pane with at least
  // minimum pixels of colour: the lines across that part.
  std::vector<int> Lines(COLORREF colour, bool vertical, int minimum) {
    const Snapshot shot = Take();
    std::vector<int> lines;
    for (int a = 40; a < (vertical ? 280 : 200); ++a) {
      int n = 0;
      for (int b = 40; b < (vertical ? 200 : 280); ++b) {
        n += shot.At(vertical ? a : b, vertical ? b : a) == colour ? 1 : 0;
      }
      if (n >= minimum) lines.push_back(a);
    }
    return lines;
  }
};

TEST_F(EditPaneGridTest, LinesAppearOnlyWhereBothIntervalsReachSixPixels) {
  struct Case {
    const char* name;
    int pixelsX, pixelsY;
    bool drawn;
  };
  const Case cases[] = {
      {"both 20", 20, 20, true},
      {"x under 6", 5, 20, false},
      {"y under 6", 20, 5, false},
      {"both 6", 6, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseGrid(1, c.pixelsX, c.pixelsY, 1, 1);
    if (c.drawn) {
      EXPECT_GT(Count(kMainColour), 1000);
    } else {
      EXPECT_EQ(Count(kMainColour), 0);
    }
  }
}

TEST_F(EditPaneGridTest, DivisionLinesFollowTheirAxisDivisionCount) {
  // Main lines every 40 pixels; x divided in two, y not.
  UseGrid(1, 40, 40, 2, 1);
  const std::vector<int> mainColumns = Lines(kMainColour, true, 120);
  ASSERT_GE(mainColumns.size(), 5u);
  const int spacing = mainColumns[1] - mainColumns[0];
  EXPECT_NEAR(spacing, 40, 1);
  // Dashed division lines (half their pixels) halfway between the columns,
  // none along the rows.
  const std::vector<int> divideColumns = Lines(kDivideColour, true, 60);
  ASSERT_GE(divideColumns.size(), 5u) << divideColumns.size();
  EXPECT_NEAR(divideColumns[0], mainColumns[0] + spacing / 2, 1);
  EXPECT_TRUE(Lines(kDivideColour, false, 60).empty());

  // SnapDivideX 1: no division lines along x; y divided in four.
  UseGrid(1, 40, 40, 1, 4);
  EXPECT_TRUE(Lines(kDivideColour, true, 60).empty());
  EXPECT_GE(Lines(kDivideColour, false, 60).size(), 9u);
}

TEST_F(EditPaneGridTest, AnIntervalOrDivisionCountOfZeroPaintsNothing) {
  UseGrid(1, 0, 40, 2, 2);
  EXPECT_EQ(Count(kMainColour), 0);
  UseGrid(3, 40, 40, 0, 2);
  EXPECT_EQ(Count(kMainColour) + Count(kDivideColour), 0);
}

TEST_F(EditPaneGridTest, DotsAndCrossesMarkTheMainPointsAndTheDivisions) {
  // Dots: a main point every 20 pixels, division points between them.
  UseGrid(3, 20, 20, 2, 2);
  const int mainDots = Count(kMainColour);
  const int divideDots = Count(kDivideColour);
  EXPECT_GE(mainDots, 40);  // 8 x 6 points
  EXPECT_LE(mainDots, 63);
  EXPECT_NEAR(divideDots, 3 * mainDots, mainDots / 4);
  // Crosses: eight-pixel strokes through each main point.
  UseGrid(2, 20, 20, 2, 2);
  EXPECT_NEAR(Count(kMainColour), 15 * mainDots, 3 * mainDots);
  EXPECT_NEAR(Count(kDivideColour), divideDots, divideDots / 4);
}

TEST_F(EditPaneGridTest, ScaleGuidesCrossTheClientAreaInTheirColour) {
  PagePlaneSettings* page = doc->GetPageObject(pane->GetCurrentPage());
  ASSERT_NE(page, nullptr);
  pane->SetBorderScaleGuide(0, static_cast<int32_t>(kGuideColour));
  pane->SetDisplayScaleGuide(1);
  const int32_t y = pane->ClientToDocY(100);
  const int32_t x = pane->ClientToDocX(150);
  page->scaleGuides = {{doc, page, ScaleGuide::kHorizontal, y},
                       {doc, page, ScaleGuide::kVertical, x}};
  InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  UpdateWindow(pane->m_hWnd);
  EXPECT_EQ(Lines(kGuideColour, false, 200), std::vector<int>{pane->DocToClientY(y)});
  EXPECT_EQ(Lines(kGuideColour, true, 120), std::vector<int>{pane->DocToClientX(x)});
  HDC dc = GetDC(pane->m_hWnd);
  EXPECT_TRUE(pane->DrawScaleGuide(dc, 1, y));
  EXPECT_FALSE(pane->DrawScaleGuide(dc, 1, pane->ClientToDocY(240)));  // bottom is outside
  EXPECT_TRUE(pane->DrawScaleGuide(dc, 2, pane->ClientToDocX(0)));
  EXPECT_FALSE(pane->DrawScaleGuide(dc, 2, pane->ClientToDocX(-1)));
  EXPECT_FALSE(pane->DrawScaleGuide(dc, 3, y));
  ReleaseDC(pane->m_hWnd, dc);
  // Hidden guides are not painted.
  pane->SetDisplayScaleGuide(0);
  UpdateWindow(pane->m_hWnd);
  EXPECT_TRUE(Lines(kGuideColour, false, 200).empty());
}

// The frame of the figure being edited for another application is red and
// lies on plane 255, which no plane mask hides.
TEST_F(EditPaneGridTest, TheFigureEditFrameIsRedOnEveryPlaneMask) {
  const FDMPOINT corner{pane->ClientToDocX(60), pane->ClientToDocY(50)};
  auto redAtCorner = [&] {
    InvalidateRect(pane->m_hWnd, nullptr, FALSE);
    UpdateWindow(pane->m_hWnd);
    return panetest::CountPanePixels(pane, kFrameColour, corner.x, corner.y);
  };
  EXPECT_EQ(redAtCorner(), 0);
  doc->SetFigureEditExecution(1);
  FigureEditRecord* edit = doc->GetFigureEditRecord();
  ASSERT_NE(edit, nullptr);
  edit->figureRect = {corner.x, corner.y, pane->ClientToDocX(200), pane->ClientToDocY(150)};
  EXPECT_GT(redAtCorner(), 0);
  pane->SetViewPlanes(0);
  EXPECT_GT(redAtCorner(), 0);
  doc->SetFigureEditExecution(0);
  EXPECT_EQ(redAtCorner(), 0);
}

}  // namespace grid_test
