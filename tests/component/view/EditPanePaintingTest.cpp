// What a pane paints: desk, page, margin frame, view objects, the page's
// figures clipped to the page, the grid and the scale guides.
#include <cstring>
#include <limits>
#include <string>

#include "shell/DravDoc.h"
#include "view/PagePlaneSettings.h"
#include "view/PaneCrosshair.h"
#include "PaneFixture.h"
#include "view/PaneRuler.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

namespace painting_test {

using panetest::PaneTest;

constexpr int kSelfDrawingMode = 64;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr int32_t kPageOrigin = -16384;
constexpr COLORREF kCurrentColour = 0xFF0000;
constexpr COLORREF kOtherColour = 0x0000FF;

class EditPanePaintingTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    SizePane(pane, 320, 240);
  }

  // Repaints the whole pane, or only rect, now.
  void Paint(const RECT* rect = nullptr) {
    InvalidateRect(pane->m_hWnd, rect, FALSE);
    UpdateWindow(pane->m_hWnd);
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(pane->m_hWnd);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(pane->m_hWnd, dc);
    return colour;
  }
  // Pixels of colour on a client row between x0 and x1.
  int CountOnRow(COLORREF colour, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }
  int CountOnColumn(COLORREF colour, int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += Pixel(x, y) == colour ? 1 : 0;
    return n;
  }
  // Shows the print area's top-left corner 40 pixels in from the client
  // corner at zoom 1000, without the desk top (no shadow, no page frame).
  // The pane is painted first, as a shown view is before a user scrolls it.
  void ShowPrintCorner() {
    panetest::FirstPaint(pane);
    pane->SetDisplayDeskTop(0);
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1000);
    pane->ApplyViewTransform();
    const int32_t margin = pane->ClientToDocLengthX(40);
    pane->ShowPoint(pane->GetCurrentPage(), kPageOrigin - margin, kPageOrigin - margin, 0, 1000);
  }
  static std::vector<uint8_t> ViewObjectRecord(int page, int32_t l, int32_t t, int32_t r,
                                               int32_t b) {
    std::vector<uint8_t> record(96, 0);
    shared::PutI32LE(record.data() + 0, l);
    shared::PutI32LE(record.data() + 4, t);
    shared::PutI32LE(record.data() + 16, l);
    shared::PutI32LE(record.data() + 20, t);
    shared::PutI32LE(record.data() + 24, r);
    shared::PutI32LE(record.data() + 28, b);
    shared::PutI16LE(record.data() + 32, 1000);
    shared::PutI16LE(record.data() + 34, static_cast<int16_t>(page));
    shared::PutI16LE(record.data() + 44, 1);
    shared::PutU16LE(record.data() + 52, 'v');
    return record;
  }
};

TEST_F(EditPanePaintingTest, APaintMessageDuringAPaintDoesNothing) {
  RecordingMode* mode = InstallMode(kSelfDrawingMode);
  ASSERT_NE(mode, nullptr);
  int draws = 0;
  mode->draw = [&](HDC, CEditPane* p) {
    ++draws;
    EXPECT_TRUE(p->IsPainting());
    SendMessageW(p->m_hWnd, WM_PAINT, 0, 0);
  };
  Paint();
  EXPECT_EQ(draws, 1);
  EXPECT_FALSE(pane->IsPainting());
  Paint();
  EXPECT_EQ(draws, 2);
}

// Without the margin area the page area is the print area itself, so its
// frame would lie outside what the pane shows: the margin frame's own switch
// is what a person sees.
TEST_F(EditPanePaintingTest, TheMarginFrameNeedsItsSwitchAndContrastsWithTheBackground) {
  struct Case {
    int32_t area, frame;
    int16_t useBack;
    COLORREF back;
    bool drawn;
    COLORREF pen;
  };
  const Case cases[] = {
      {1, 1, 1, kWhite, true, kBlack},
      {1, 0, 1, kWhite, false, kBlack},
      {1, 1, 1, kBlack, true, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area << c.frame << " back " << c.back);
    PaneDisplayState state = pane->GetDisplayState();
    state.marginArea = c.area;
    state.marginFrame = c.frame;
    state.useBackColour = c.useBack;
    state.backColour = c.back;
    state.deskTop = 0;
    pane->SetDisplayState(state);
    pane->ApplyBackColor(c.back);
    ShowPrintCorner();
    Paint();
    const int x = pane->DocToClientX(kPageOrigin) - 1;
    const int y = pane->DocToClientY(kPageOrigin) - 1;
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    // The top edge runs right from the corner, the left edge down from it.
    const int along = c.drawn ? 100 : 0;
    EXPECT_EQ(CountOnRow(c.pen, y, x + 10, x + 110), along);
    EXPECT_EQ(CountOnColumn(c.pen, x, y + 10, y + 110), along);
  }
}

TEST_F(EditPanePaintingTest, AMarginEdgeOutsideTheClientAreaLeavesTheOthersDrawn) {
  ShowPrintCorner();
  // Scroll the print area's left edge out to the left; the top stays.
  const int32_t dx = pane->ClientToDocLengthX(60);
  const int32_t top = pane->ClientToDocLengthY(40);
  pane->ShowPoint(pane->GetCurrentPage(), kPageOrigin + dx, kPageOrigin - top, 0, 1000);
  const int x = pane->DocToClientX(kPageOrigin) - 1;
  const int y = pane->DocToClientY(kPageOrigin) - 1;
  ASSERT_LT(x, 0);
  ASSERT_GT(y, 0);
  Paint();
  EXPECT_EQ(CountOnRow(kBlack, y, 0, 200), 200);
  EXPECT_EQ(CountOnColumn(kBlack, 0, y + 5, y + 100), 0);
}

TEST_F(EditPanePaintingTest, ViewObjectsShowTheCurrentInRedTheOthersInBlueAndOtherPagesNot) {
  ShowPrintCorner();
  pane->SetDisplayView(1);
  const int page = pane->GetCurrentPage();
  auto doc_x = [&](int px) { return pane->ClientToDocX(px); };
  auto doc_y = [&](int py) { return pane->ClientToDocY(py); };
  // Three squares side by side on the client: current, other, other page.
  ASSERT_EQ(doc->AddViewObject(
                ViewObjectRecord(page, doc_x(60), doc_y(60), doc_x(100), doc_y(100)).data()),
            1);
  ASSERT_EQ(doc->AddViewObject(
                ViewObjectRecord(page, doc_x(140), doc_y(60), doc_x(180), doc_y(100)).data()),
            1);
  ASSERT_EQ(doc->AddViewObject(
                ViewObjectRecord(page + 1, doc_x(220), doc_y(60), doc_x(260), doc_y(100)).data()),
            1);
  ASSERT_EQ(doc->SetCurrentViewObject(0), 1);
  Paint();
  // Each square's top edge, away from its corners.
  auto countAround = [&](COLORREF colour, int x0) {
    int n = 0;
    for (int y = 57; y <= 63; ++y) n += CountOnRow(colour, y, x0 + 10, x0 + 30);
    return n;
  };
  EXPECT_GT(countAround(kCurrentColour, 60), 10);
  EXPECT_EQ(countAround(kOtherColour, 60), 0);
  EXPECT_GT(countAround(kOtherColour, 140), 10);
  EXPECT_EQ(countAround(kCurrentColour, 140), 0);
  EXPECT_EQ(countAround(kCurrentColour, 220) + countAround(kOtherColour, 220), 0);
}

// A view object's region, or without one its corner mark, stored at the far
// end of the coordinate range: making it current and painting it must not
// carry the redraw area or the mark past the range.
TEST_F(EditPanePaintingTest, AViewObjectAtTheEdgeOfTheCoordinateRangeIsDrawnSafely) {
  ShowPrintCorner();
  pane->SetDisplayView(1);
  const int page = pane->GetCurrentPage();
  constexpr int32_t kFar = std::numeric_limits<int32_t>::max() - 1;
  for (int16_t hasRegion : {0, 1}) {
    SCOPED_TRACE(hasRegion);
    std::vector<uint8_t> record = ViewObjectRecord(page, kFar, kFar, kFar, kFar);
    shared::PutI16LE(record.data() + 44, hasRegion);
    ASSERT_EQ(doc->AddViewObject(record.data()), 1);
    const auto index = static_cast<int16_t>(doc->GetViewObjectCount() - 1);
    ASSERT_EQ(doc->SetCurrentViewObject(index), 1);
    Paint();
    EXPECT_EQ(CountOnRow(kCurrentColour, 120, 0, 320), 0);
  }
}

// The figures are drawn clipped to the page: a line that runs off the page
// shows only on the paper, and a paint of the desk alone draws the desk and
// the page's shadow but no figure.
TEST_F(EditPanePaintingTest, FiguresStayOnThePageAndADeskPaintDrawsNone) {
  pane->SetDisplayDeskTop(1);
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(150);
  pane->ApplyViewTransform();
  const FDMRECT area = pane->GetPageArea();
  pane->ShowPoint(pane->GetCurrentPage(), (area.left + area.right) / 2,
                  (area.top + area.bottom) / 2, 1, 150);
  Paint();
  const RECT page = pane->GetPageClientRect();
  ASSERT_GT(page.left, 10);
  ASSERT_LT(page.right, 280);
  const int y = (page.top + page.bottom) / 2;
  // A thick line from the page's middle to 30 pixels right of its edge.
  std::vector<uint8_t> line = panetest::VisibleLineRecord(pane);
  const int32_t docY = pane->ClientToDocY(y);
  shared::PutU16LE(line.data() + 8, 800);
  shared::PutI32LE(line.data() + 16, pane->ClientToDocX((page.left + page.right) / 2));
  shared::PutI32LE(line.data() + 20, docY);
  shared::PutI32LE(line.data() + 24, pane->ClientToDocX(page.right + 30));
  shared::PutI32LE(line.data() + 28, docY);
  ASSERT_EQ(doc->AppendFigure(FirstPage(), line.data()), 1);
  ASSERT_EQ(pane->GetCurrentPage(), FirstPage());
  Paint();
  const COLORREF desk = TheDravApp().GetDeskColour();
  EXPECT_EQ(Pixel(page.right - 5, y), panetest::kProbeColour);
  EXPECT_EQ(Pixel(page.right + 20, y), desk);
  // Only the desk right of the page: its shadow is there, no figure.
  panetest::ClearPane(pane);
  const RECT deskStrip{page.right + 12, 0, 320, 240};
  Paint(&deskStrip);
  EXPECT_EQ(Pixel(page.right + 20, y), desk);
  EXPECT_EQ(Pixel(page.left + 5, y), kWhite);  // outside the paint: not touched
  EXPECT_EQ(CountOnRow(panetest::kProbeColour, y, page.right + 12, 320), 0);
  // Across the page's edge: the figure on the page, the shadow beside it.
  const RECT edgeStrip{page.right - 10, 0, page.right + 12, 240};
  Paint(&edgeStrip);
  EXPECT_EQ(Pixel(page.right - 5, y), panetest::kProbeColour);
  EXPECT_EQ(Pixel(page.right + 3, y), CDravControlApp::kDefaultShadowColour);
}

// The page casts a shadow 8 pixels wide on the desk right of and below it,
// 4 in a variation view.
TEST_F(EditPanePaintingTest, ThePageShadowIsNarrowerInAVariationView) {
  pane->SetDisplayDeskTop(1);
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(150);
  pane->ApplyViewTransform();
  const FDMRECT area = pane->GetPageArea();
  pane->ShowPoint(pane->GetCurrentPage(), (area.left + area.right) / 2,
                  (area.top + area.bottom) / 2, 1, 150);
  for (const auto& [variation, width] : {std::pair{false, 8}, std::pair{true, 4}}) {
    SCOPED_TRACE(variation);
    view->SetVariationView(variation);
    Paint();
    const RECT page = pane->GetPageClientRect();
    ASSERT_LT(page.right + 20, 320);
    ASSERT_LT(page.bottom + 20, 240);
    const COLORREF shadow = CDravControlApp::kDefaultShadowColour;
    // The page frame runs over the shadow's first column and row.
    EXPECT_EQ(Pixel(page.right, (page.top + page.bottom) / 2), kBlack);
    EXPECT_EQ(CountOnRow(shadow, (page.top + page.bottom) / 2, page.right + 1, page.right + 20),
              width - 1);
    EXPECT_EQ(
        CountOnColumn(shadow, (page.left + page.right) / 2, page.bottom + 1, page.bottom + 20),
        width - 1);
  }
}

// The view's first paint of an edit pane places the page at its origin,
// unless a fit zoom (codes 4 to 9) placed it; later paints keep wherever
// the user has scrolled to.
struct FirstPaintCase {
  uint8_t specialZoom;
  bool placed;
};

class FirstPaintPlacementTest : public EditPanePaintingTest,
                                public testing::WithParamInterface<FirstPaintCase> {
 protected:
  // Shows the page 300 pixels right of and 200 below its corner at zoom
  // 1000, without painting.
  RECT PlaceAway() {
    const int32_t dx = pane->ClientToDocLengthX(300);
    const int32_t dy = pane->ClientToDocLengthY(200);
    pane->ShowPoint(pane->GetCurrentPage(), kPageOrigin + dx, kPageOrigin + dy, 0, 1000);
    return pane->GetVisibleRect();
  }
};

TEST_P(FirstPaintPlacementTest, TheFirstPaintPlacesThePageOnceUnlessAFitZoomPlacedIt) {
  const FirstPaintCase c = GetParam();
  ASSERT_FALSE(IsWindowEnabled(pane->m_hWnd)) << "the pane has not painted yet";
  pane->SetDisplayDeskTop(0);
  pane->SetZoom(1000);
  pane->ApplyViewTransform();
  const RECT away = PlaceAway();
  pane->SetZoomSpecial(c.specialZoom);
  int32_t x = 0, y = 0;
  pane->ComputePageOrigin(&x, &y, 0, 1);
  ASSERT_NE(x, away.left);
  ASSERT_NE(y, away.top);
  Paint();
  // The first paint also lets the pane take input.
  EXPECT_TRUE(IsWindowEnabled(pane->m_hWnd));
  const RECT shown = pane->GetVisibleRect();
  EXPECT_EQ(shown.left, c.placed ? x : away.left);
  EXPECT_EQ(shown.top, c.placed ? y : away.top);
  EXPECT_EQ(shown.right - shown.left, away.right - away.left);
  EXPECT_EQ(shown.bottom - shown.top, away.bottom - away.top);
  // What the store draws follows the placement.
  EXPECT_NEAR(pane->ClientToDocX(0), shown.left, pane->ClientToDocLengthX(1));
  // A later paint keeps the user's place.
  const RECT scrolled = PlaceAway();
  Paint();
  EXPECT_EQ(pane->GetVisibleRect().left, scrolled.left);
  EXPECT_EQ(pane->GetVisibleRect().top, scrolled.top);
}

INSTANTIATE_TEST_SUITE_P(SpecialZooms, FirstPaintPlacementTest,
                         testing::Values(FirstPaintCase{CEditPane::kSpecialZoomNone, true},
                                         FirstPaintCase{CEditPane::kSpecialZoomActualSize, true},
                                         FirstPaintCase{CEditPane::kSpecialZoomWholePaper, false},
                                         FirstPaintCase{CEditPane::kSpecialZoomLastFit, false}));

// Placing happens once per view: the second pane of a split view keeps its
// place at its own first paint.
TEST_F(EditPanePaintingTest, OnlyTheViewsFirstPaintPlacesThePage) {
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  Paint();
  second->SetDisplayDeskTop(0);
  second->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  second->SetZoom(1000);
  second->ApplyViewTransform();
  second->ShowPoint(second->GetCurrentPage(), kPageOrigin + second->ClientToDocLengthX(100),
                    kPageOrigin + second->ClientToDocLengthY(100), 0, 1000);
  const RECT before = second->GetVisibleRect();
  int32_t x = 0, y = 0;
  second->ComputePageOrigin(&x, &y, 0, 1);
  ASSERT_NE(x, before.left);
  panetest::FirstPaint(second);
  EXPECT_TRUE(IsWindowEnabled(second->m_hWnd));
  EXPECT_EQ(second->GetVisibleRect().left, before.left);
  EXPECT_EQ(second->GetVisibleRect().top, before.top);
}

// The view's one placing belongs to its edit and figure-stepping panes: a
// figure-stepping pane painted first uses it up, so the edit pane painted
// next keeps its place; a layout pane's paint leaves it to the edit pane.
struct OtherPaneCase {
  int16_t layout, kind;
  bool usesThePlacing;
};

class FirstPaintOfOtherPanesTest : public EditPanePaintingTest,
                                   public testing::WithParamInterface<OtherPaneCase> {};

TEST_P(FirstPaintOfOtherPanesTest, OnlyEditAndFigureSteppingPanesPlace) {
  const OtherPaneCase c = GetParam();
  view->SetLayout(c.layout);
  CEditPane* other = view->CreatePane(c.kind);
  view->SetLayout(CDravView::kLayoutNormal);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other->m_hWnd, nullptr);
  panetest::FirstPaint(other);
  EXPECT_TRUE(IsWindowEnabled(other->m_hWnd));

  pane->SetDisplayDeskTop(0);
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(1000);
  pane->ApplyViewTransform();
  pane->ShowPoint(pane->GetCurrentPage(), kPageOrigin + pane->ClientToDocLengthX(300),
                  kPageOrigin + pane->ClientToDocLengthY(200), 0, 1000);
  const RECT before = pane->GetVisibleRect();
  int32_t x = 0, y = 0;
  pane->ComputePageOrigin(&x, &y, 0, 1);
  ASSERT_NE(x, before.left);
  Paint();
  EXPECT_EQ(pane->GetVisibleRect().left, c.usesThePlacing ? before.left : x);
  EXPECT_EQ(pane->GetVisibleRect().top, c.usesThePlacing ? before.top : y);
}

INSTANTIATE_TEST_SUITE_P(PaneKinds, FirstPaintOfOtherPanesTest,
                         testing::Values(OtherPaneCase{CDravView::kLayoutDisplay,
                                                       CEditPane::kKindLayoutFirst, false},
                                         OtherPaneCase{CDravView::kLayoutFigureStepping,
                                                       CEditPane::kKindFigureStepping, true}));

// When the system's scroll bars changed size after the view laid its panes
// out, the first paint lays them out again at the new size; otherwise it
// leaves the layout.
TEST_F(EditPanePaintingTest, TheFirstPaintLaysThePanesOutAgainForANewScrollBarSize) {
  HWND bar = pane->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  auto barWidth = [&] {
    RECT r{};
    GetWindowRect(bar, &r);
    return static_cast<int>(r.right - r.left);
  };
  const int laidOut = barWidth();
  ASSERT_EQ(laidOut, GetSystemMetrics(SM_CYHSCROLL));
  const int newSize = laidOut + 6;
  struct MetricReset {
    ~MetricReset() { BwResetSystemMetrics(); }
  } reset;
  BwSetSystemMetric(SM_CYHSCROLL, newSize);
  const int rearranged = view->GetRearrangeCount();
  Paint();
  EXPECT_EQ(view->GetRearrangeCount(), rearranged + 1);
  EXPECT_EQ(barWidth(), newSize);
  BwResetSystemMetrics();
  Paint();
  EXPECT_EQ(view->GetRearrangeCount(), rearranged + 1) << "once per view";
}

TEST_F(EditPanePaintingTest, TheFirstPaintKeepsALayoutThatMatchesTheScrollBarSize) {
  const int rearranged = view->GetRearrangeCount();
  Paint();
  EXPECT_EQ(view->GetRearrangeCount(), rearranged);
}

// With the rulers on, the placing paint has them repaint at the new place.
TEST_F(EditPanePaintingTest, TheFirstPaintRepaintsTheRulers) {
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetDisplayScale(1);
  RECT client{};
  GetClientRect(view->m_hWnd, &client);
  pane->LayoutChildren(client);
  CWnd* rulers[] = {pane->GetHorizontalRuler(), pane->GetVerticalRuler()};
  for (CWnd* ruler : rulers) {
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(IsWindowVisible(ruler->m_hWnd));
    UpdateWindow(ruler->m_hWnd);
  }
  ValidateRect(pane->m_hWnd, nullptr);
  ASSERT_FALSE(IsWindowEnabled(pane->m_hWnd)) << "the pane has not painted yet";
  Paint();
  for (CWnd* ruler : rulers) {
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(ruler->m_hWnd, &pending, FALSE));
  }
}

// While background pages are shown the first normal page carries a mark in
// its top-left corner; other pages do not.
TEST_F(EditPanePaintingTest, TheFirstNormalPageIsMarkedWhileBackgroundPagesShow) {
  auto marked = [&](int page, int32_t show) {
    doc->SetShowBackPages(show);
    EXPECT_EQ(pane->SetCurrentPage(page), 1);
    ShowPrintCorner();
    Paint();
    const RECT corner = pane->GetPageClientRect();
    return Pixel(corner.left + 2, corner.top + 2) == CDravControlApp::kDefaultShadowColour;
  };
  EXPECT_TRUE(marked(FirstPage(), 1));
  EXPECT_FALSE(marked(FirstPage(), 0));
  EXPECT_FALSE(marked(FirstPage() + 1, 1));
}

// The drawing bracket takes the crosshair off for the first section opened
// and puts it back when the last one closes; an extra close changes
// nothing.
TEST_F(EditPanePaintingTest, TheCrosshairIsOffWhileDrawingSectionsAreOpen) {
  Paint();
  PaneCrosshair& crosshair = TheCrosshair();
  crosshair.owner = pane;
  pane->SetCrosshairClip(nullptr);
  POINT at{100, 80};
  ClientToScreen(pane->m_hWnd, &at);
  BwFeedMouseMove(at.x, at.y);
  const COLORREF paper = Pixel(100, 60);
  auto inverted = [&] { return Pixel(100, 60) == (~paper & 0xFFFFFF); };

  pane->DrawCrosshair(true);
  EXPECT_TRUE(inverted());
  pane->BeginDrawing();
  EXPECT_FALSE(inverted());
  pane->BeginDrawing();
  pane->EndDrawing();
  EXPECT_FALSE(inverted()) << "one section is still open";
  pane->EndDrawing();
  EXPECT_TRUE(inverted());
  pane->EndDrawing();
  EXPECT_EQ(crosshair.hideCount, 0);
  EXPECT_TRUE(inverted());
  // A hide reason keeps it off until cleared.
  pane->SetCrosshairHidden(1, 0, 1);
  EXPECT_FALSE(inverted());
  pane->BeginDrawing();
  pane->EndDrawing();
  EXPECT_FALSE(inverted());
  pane->SetCrosshairHidden(1, 1, 1);
  EXPECT_TRUE(inverted());
  pane->DrawCrosshair(false);
  EXPECT_FALSE(inverted());
  crosshair = PaneCrosshair{};
}

}  // namespace painting_test
