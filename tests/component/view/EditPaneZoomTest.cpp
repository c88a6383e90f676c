// Choosing and applying zooms, placing the visible rectangle and showing a
// point.
#include <numeric>

#include "PaneFixture.h"
#include "interaction/SelectionManager.h"

namespace {

using panetest::PaneTest;

class EditPaneZoomTest : public PaneTest {
 protected:
  CEditPane* LayoutPane() {
    view->SetLayout(CDravView::kLayoutDisplay);
    CEditPane* made = view->CreatePane(CEditPane::kKindLayoutFirst);
    view->SetLayout(CDravView::kLayoutNormal);
    return made;
  }
  // Pixels to document units at 100 % on the screen (96 dots per inch, an
  // inch of 1016 units), rounded half away from zero.
  static int32_t DocUnits(int pixels) { return (2 * pixels * 1016 + 96) / (2 * 96); }
};

TEST_F(EditPaneZoomTest, TheFixedCodesGiveTheirZoomsInEveryPane) {
  CEditPane* layout = LayoutPane();
  ASSERT_NE(layout, nullptr);
  const int16_t zooms[] = {100, 250, 300, 500, 750, 1000, 1250, 1500, 2000, 3000, 4000, 5000, 8000};
  for (int code = 100; code <= 112; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(pane->ChooseZoom(777, code, 0), zooms[code - 100]);
    EXPECT_EQ(layout->ChooseZoom(777, code, 0), zooms[code - 100]);
  }
  // Code 1 keeps the zoom given, rounded and held to 50..8000 outside
  // layout panes; layout panes keep it, 0 becoming 1.
  EXPECT_EQ(pane->ChooseZoom(777, 1, 0), 780);
  EXPECT_EQ(layout->ChooseZoom(777, 1, 0), 777);
  EXPECT_EQ(pane->ChooseZoom(20, 1, 0), 50);
  EXPECT_EQ(layout->ChooseZoom(0, 1, 0), 1);
  EXPECT_EQ(pane->ChooseZoom(9000, 1, 0), 8000);
  EXPECT_EQ(layout->ChooseZoom(9000, 1, 0), 8000);
}

// Whole paper (code 4) with the desk top: the available width less 8
// pixels against the paper and 20 mm of desk. A client 41 pixels wide fits
// 37 tenths of a percent of an A4 paper's width; an edit pane takes 50.
TEST_F(EditPaneZoomTest, AComputedFitOf37Gives50InAnEditPaneAnd37InALayoutPane) {
  CEditPane* layout = LayoutPane();
  ASSERT_NE(layout, nullptr);
  FDMRECT paper{};
  doc->GetPageRect(&paper, CDravDoc::kPaperRectMode);
  const int32_t extent = paper.right - paper.left + 800;
  int width = 9;
  while (DocUnits(width - 8) * 1000 / extent < 37) ++width;
  ASSERT_EQ(DocUnits(width - 8) * 1000 / extent, 37);
  for (CEditPane* p : {pane, layout}) {
    p->SetDisplayMargin(1);
    p->SetDisplayDeskTop(1);
    SizePane(p, width, 2000);
    ASSERT_TRUE(p->IsDeskTopInEffect());
  }
  EXPECT_EQ(layout->ChooseZoom(1000, CEditPane::kSpecialZoomWholePaper, 0), 37);
  EXPECT_EQ(pane->ChooseZoom(1000, CEditPane::kSpecialZoomWholePaper, 0), 50);
}

// A selection exactly as wide as the client area at 100 % fits at
// 1000 / 1.05: 952, stored as 950 in an edit pane.
TEST_F(EditPaneZoomTest, FittingTheSelectionLeavesFivePercentRoom) {
  SizePane(pane, 300, 200);
  pane->SetDisplayDeskTop(0);
  pane->SetZoomSpecial(CEditPane::kSpecialZoomActualSize);
  pane->ApplyZoom(CEditPane::kSpecialZoomActualSize, 1, 0);
  ASSERT_EQ(pane->GetZoom(), 1000);
  const int32_t width = pane->ClientToDocLengthX(300);
  ASSERT_EQ(width, DocUnits(300));
  const int32_t x = CDravDoc::kPageOrigin + 1000;
  const int32_t y = CDravDoc::kPageOrigin + 2000;
  std::vector<uint8_t> line = panetest::VisibleLineRecord(pane);
  shared::PutU16LE(line.data() + 8, 0);  // no line weight: the bounds are the points
  shared::PutI32LE(line.data() + 16, x);
  shared::PutI32LE(line.data() + 20, y);
  shared::PutI32LE(line.data() + 24, x + width);
  shared::PutI32LE(line.data() + 28, y + width / 3);
  ASSERT_EQ(doc->AppendFigure(FirstPage(), line.data()), 1);
  CSelectionManager* selection = doc->GetSelectionManager();
  ASSERT_EQ(selection->AddToWorkingSelection(static_cast<int16_t>(FirstPage()), 0), 1);
  selection->CommitWorkingSelection(1, 0);
  const FDMRECT region = selection->GetSelectionRegion(CSelectionManager::kCurrentSlot);
  ASSERT_EQ(region.right - region.left, width);

  CEditPane* layout = LayoutPane();
  SizePane(layout, 300, 200);
  layout->SetDisplayDeskTop(0);
  EXPECT_EQ(layout->ChooseZoom(1000, CEditPane::kSpecialZoomSelection, 0), 952);
  EXPECT_EQ(pane->ChooseZoom(1000, CEditPane::kSpecialZoomSelection, 0), 950);
  ASSERT_EQ(pane->ApplyZoom(CEditPane::kSpecialZoomSelection, 0, 0), 1);
  EXPECT_EQ(pane->GetZoom(), 950);
  // Centred on the selection.
  const RECT v = pane->GetVisibleRect();
  EXPECT_NEAR((v.left + v.right) / 2, x + width / 2, pane->ClientToDocLengthX(1));
}

// Choosing a zoom measures at 100 % and puts the pane's mapping back, also
// when the pane shows 100 % already.
TEST_F(EditPaneZoomTest, ChoosingAZoomLeavesThePanesMappingAsItWas) {
  pane->SetDisplayDeskTop(0);
  pane->SetZoomSpecial(CEditPane::kSpecialZoomActualSize);
  ASSERT_EQ(pane->ApplyZoom(CEditPane::kSpecialZoomActualSize, 1, 0), 1);
  pane->KeyScroll(19, 0);
  const RECT v = pane->GetVisibleRect();
  ASSERT_EQ(pane->DocToClientX(v.left), 0);
  for (int code : {3, 4, 6, 9}) {  // all figures, whole paper, paper width, print height
    SCOPED_TRACE(code);
    pane->ChooseZoom(pane->GetZoom(), code, 0);
    EXPECT_EQ(pane->DocToClientX(v.left), 0);
    EXPECT_EQ(pane->DocToClientY(v.top), 0);
  }
}

TEST_F(EditPaneZoomTest, AnEmptyClientAreaFailsAndChangesNothing) {
  panetest::ZoomIn(pane);
  SizePane(pane, 0, 0);
  const PaneDisplayState before = pane->GetDisplayState();
  for (int code : {2, 4, 108}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(pane->ApplyZoom(code, 0, 0), 0);
    const PaneDisplayState& after = pane->GetDisplayState();
    EXPECT_EQ(after.zoom, before.zoom);
    EXPECT_EQ(after.visible.left, before.visible.left);
    EXPECT_EQ(after.visible.top, before.visible.top);
  }
}

// A new pane is placed on its first size message: the whole paper with the
// desk top centres the paper in the visible rectangle.
TEST_F(EditPaneZoomTest, APaneIsPlacedOnItsFirstSizeMessage) {
  TheDravApp().MutableSettings().paneDefaults[0] = CEditPane::kSpecialZoomWholePaper;
  CEditPane* fresh = view->CreatePane(CEditPane::kKindEdit);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(fresh->IsPlaced());
  ASSERT_TRUE(fresh->IsDeskTopInEffect());
  const FDMRECT area = fresh->GetPageArea();
  const RECT v = fresh->GetVisibleRect();
  const int32_t pixel = fresh->ClientToDocLengthX(1);
  EXPECT_NEAR((v.left + v.right) / 2, (area.left + area.right) / 2, pixel);
  EXPECT_NEAR((v.top + v.bottom) / 2, (area.top + area.bottom) / 2, pixel);
}

TEST_F(EditPaneZoomTest, APlacedPaneKeepsItsTopLeftOnAResizeOutsideTheFittingCodes) {
  panetest::ZoomIn(pane);
  pane->KeyScroll(19, 0);
  const RECT before = pane->GetVisibleRect();
  const int16_t zoom = pane->GetZoom();
  SizePane(pane, 250, 150);
  EXPECT_EQ(pane->GetVisibleRect().left, before.left);
  EXPECT_EQ(pane->GetVisibleRect().top, before.top);
  EXPECT_EQ(pane->GetZoom(), zoom);
  // A fitting code fits the paper to the new size.
  pane->SetZoomSpecial(CEditPane::kSpecialZoomWholePaper);
  SizePane(pane, 120, 90);
  EXPECT_LT(pane->GetZoom(), zoom);
}

TEST_F(EditPaneZoomTest, WithoutTheDeskTopANarrowPageStartsAtTheClientsLeft) {
  pane->SetDisplayDeskTop(0);
  pane->SetZoomSpecial(100);  // 10 %: the paper is narrower than the client
  ASSERT_EQ(pane->ApplyZoom(100, 0, 0), 1);
  const FDMRECT area = pane->GetPageArea();
  ASSERT_LT(pane->DocToClientLengthX(area.right - area.left), 300);
  EXPECT_EQ(pane->GetVisibleRect().left, area.left);
  EXPECT_EQ(pane->GetVisibleRect().top, area.top);
  pane->KeyScroll(11, 0);
  pane->KeyScroll(13, 0);
  EXPECT_EQ(pane->GetVisibleRect().left, area.left);
}

TEST_F(EditPaneZoomTest, ShowingTheCurrentCentreNeitherScrollsNorRepaints) {
  panetest::ZoomIn(pane);
  pane->KeyScroll(19, 0);
  const RECT before = pane->GetVisibleRect();
  ValidateRect(pane->m_hWnd, nullptr);
  ASSERT_EQ(pane->ShowPoint(pane->GetCurrentPage(), (before.left + before.right) >> 1,
                            (before.top + before.bottom) >> 1, 1, pane->GetZoom()),
            1);
  EXPECT_EQ(pane->GetVisibleRect().left, before.left);
  EXPECT_EQ(pane->GetVisibleRect().top, before.top);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(pane->m_hWnd, &update, FALSE));
  // A point elsewhere scrolls the window contents by whole pixels.
  const int32_t shift = pane->ClientToDocLengthX(40);
  ASSERT_EQ(
      pane->ShowPoint(pane->GetCurrentPage(), before.left + shift, before.top, 0, pane->GetZoom()),
      1);
  EXPECT_NEAR(pane->DocToClientX(before.left), -40, 1);
}

// The scroll unit is (400 / gcd(u, 400)) x (1000 / gcd(zoom, 1000)) with
// the store's scale unit u, held to 1..32767: at a layout pane's zoom of 37
// the product (200 x 1000) is beyond 16 bits.
TEST_F(EditPaneZoomTest, TheScrollUnitIsComputedWideAndHeldTo16Bits) {
  CEditPane* layout = LayoutPane();
  const int u = FdmGetScaleUnit(Store());
  struct Case {
    CEditPane* p;
    int zoom;
  };
  for (const Case& c :
       {Case{pane, 1000}, Case{pane, 750}, Case{pane, 1230}, Case{layout, 37}, Case{layout, 999}}) {
    SCOPED_TRACE(c.zoom);
    c.p->SetZoom(c.zoom);
    c.p->UpdateScrollUnit();
    const int64_t unit = int64_t{400 / std::gcd(u, 400)} * (1000 / std::gcd(c.zoom, 1000));
    EXPECT_EQ(c.p->GetScrollUnit(), std::min<int64_t>(unit, 32767));
  }
  layout->SetZoom(37);
  layout->UpdateScrollUnit();
  EXPECT_EQ(layout->GetScrollUnit(), 32767);
}

}  // namespace
