// The pane's status box: its cells and widths, the labels of page, zoom and
// plane, clicks and tips, greyed cells and slide mode.
#include "shell/DravEvents.h"
#include "PaneChildFixture.h"
#include "zidu/HelpHitTest.h"

namespace {

using panetest::PaneChildTest;

constexpr int kScrollBarHeight = 17;

class PaneStatusBoxTest : public PaneChildTest {
 protected:
  void SetUp() override {
    PaneChildTest::SetUp();
    box = pane->GetStatusBox();
    ASSERT_NE(box, nullptr);
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1000);
    UseScrollBarHeight(kScrollBarHeight);
    PaintNow(box->m_hWnd);
  }
  RECT Cell(int bit) const {
    RECT r{-1, -1, -1, -1};
    EXPECT_TRUE(box->GetCellRect(bit, &r));
    return r;
  }
  void Click(int x, int y) {
    SendMessageW(box->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  }
  POINT ScreenOf(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(box->m_hWnd, &p);
    return p;
  }
  // Each event fired as (id, first argument).
  std::vector<std::pair<DISPID, LONG>> Fired() const {
    std::vector<std::pair<DISPID, LONG>> fired;
    for (const RouteEvent& e : sink->events) fired.emplace_back(e.id, e.args.at(0).lVal);
    return fired;
  }

  CPaneStatusBox* box = nullptr;
};

// With a scroll-bar height H of 17: page 6H - 20 = 82, zoom (H - 4) / 2 x 5
// + 34 = 64 for the label "100%" of zoom 1000, plane (H - 4) / 2 + 4H - 12
// = 62, each the full height; the box is laid out at their sum.
TEST_F(PaneStatusBoxTest, CellWidthsFollowTheScrollBarHeightAndTheZoomLabel) {
  EXPECT_EQ(box->GetZoomLabelLength(), 5);
  const RECT page = Cell(CPaneStatusBox::kCellPage);
  const RECT zoom = Cell(CPaneStatusBox::kCellZoom);
  const RECT plane = Cell(CPaneStatusBox::kCellPlane);
  EXPECT_EQ(page.left, 0);
  EXPECT_EQ(page.right - page.left, 82);
  EXPECT_EQ(zoom.left, 82);
  EXPECT_EQ(zoom.right - zoom.left, 64);
  EXPECT_EQ(plane.left, 146);
  EXPECT_EQ(plane.right - plane.left, 62);
  EXPECT_EQ(plane.bottom, kScrollBarHeight);
  EXPECT_EQ(box->GetTotalWidth(), 208);
  RECT client{};
  GetClientRect(box->m_hWnd, &client);
  EXPECT_EQ(client.right, 208);
  EXPECT_EQ(client.bottom, kScrollBarHeight);
  // 0, 8 and combinations give the whole box; a cell the layout lacks
  // leaves the rectangle alone.
  for (int bit :
       {0, CPaneStatusBox::kCellNoCell, CPaneStatusBox::kCellPage | CPaneStatusBox::kCellZoom}) {
    SCOPED_TRACE(bit);
    const RECT whole = Cell(bit);
    EXPECT_EQ(whole.right, 208);
    EXPECT_EQ(whole.left, 0);
  }
  const RECT missing = Cell(CPaneStatusBox::kCellFigureNumber);
  EXPECT_EQ(missing.left, -1);
}

// A container may close the view from the shortcut menu it shows; the box
// that is gone then fires no button click.
TEST_F(PaneStatusBoxTest, ABoxClosedByTheShortcutMenuFiresNoButtonClick) {
  sink->Clear();
  sink->onEvent = [this](DISPID id) {
    if (id == kEventShortcutMenuRequired) DestroyWindow(box->m_hWnd);
  };
  Click(100, 5);
  sink->onEvent = nullptr;
  EXPECT_EQ(Fired(), (std::vector<std::pair<DISPID, LONG>>{{kEventShortcutMenuRequired, 303}}));
}

TEST_F(PaneStatusBoxTest, ZoomLabelsShowFitNamesOrWholePercent) {
  struct Case {
    int code;
    int zoom;
    const char16_t* text;
    int length;
  };
  for (const Case& c :
       {Case{1, 1234, u"123%", 5}, Case{1, 1235, u"124%", 5}, Case{1, 50, u"5%", 3},
        Case{1, 8000, u"800%", 5}, Case{3, 1000, u"全図形 ", 7}, Case{2, 1000, u"選択図形", 9},
        Case{4, 1000, u"用紙全面", 9}, Case{5, 1000, u"印字全面", 9}, Case{9, 1000, u"印字長 ", 7},
        Case{105, 1000, u"100%", 5}}) {
    SCOPED_TRACE(c.code * 10000 + c.zoom);
    const CPaneStatusBox::ZoomLabel label = CPaneStatusBox::MakeZoomLabel(c.code, c.zoom, 1000);
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.length, c.length);
  }
  // Through the pane: the special zoom 3 widens the cell to a length of 7.
  pane->SetZoomSpecial(CEditPane::kSpecialZoomAllFigures);
  PaintNow(box->m_hWnd);
  EXPECT_EQ(box->GetZoomLabel(), u"全図形 ");
  const RECT zoom = Cell(CPaneStatusBox::kCellZoom);
  EXPECT_EQ(zoom.right - zoom.left, (kScrollBarHeight - 4) / 2 * 7 + 34);
}

// The special page (after the 99 normal pages) counts as a background page.
TEST_F(PaneStatusBoxTest, PageLabelsNumberNormalPagesAfterTheBackgroundPages) {
  ASSERT_EQ(doc->GetBackPageCount(), 8);
  struct Case {
    int slot;
    const char16_t* label;
  };
  for (const Case& c :
       {Case{18, u"　 10 ﾍﾟｰｼﾞ"}, Case{3, u"背  3 ﾍﾟｰｼﾞ"}, Case{9, u"　  1 ﾍﾟｰｼﾞ"},
        Case{8, u"背  8 ﾍﾟｰｼﾞ"}, Case{107, u"　 99 ﾍﾟｰｼﾞ"}, Case{108, u"背108 ﾍﾟｰｼﾞ"}}) {
    SCOPED_TRACE(c.slot);
    ASSERT_EQ(pane->SetCurrentPage(c.slot), 1);
    EXPECT_EQ(box->GetPageLabel(), c.label);
  }
}

// The letter is that of the lowest plane set; a mask without planes A to
// N shows 'O'.
TEST_F(PaneStatusBoxTest, PlaneLabelsShowTheLowestInputPlane) {
  struct Case {
    uint16_t mask;
    const char16_t* label;
  };
  for (const Case& c :
       {Case{0x0004, u"C ﾌﾟﾚｰﾝ"}, Case{0x0001, u"A ﾌﾟﾚｰﾝ"}, Case{0x2000, u"N ﾌﾟﾚｰﾝ"},
        Case{0x000C, u"C ﾌﾟﾚｰﾝ"}, Case{0xC000, u"O ﾌﾟﾚｰﾝ"}}) {
    SCOPED_TRACE(c.mask);
    pane->SetInputPlaneMask(c.mask);
    EXPECT_EQ(box->GetPlaneLabel(), c.label);
  }
}

// A click on a shared edge hits the cell tested first (page before plane
// before zoom); zoom and plane clicks ask for their menus before the
// button click, both at the cell's top-left corner on the screen.
TEST_F(PaneStatusBoxTest, ClicksFireTheCellsEventsAtTheCellCorner) {
  struct Case {
    int x;
    std::vector<std::pair<DISPID, LONG>> fired;
    POINT corner;
  };
  const Case cases[] = {
      {82, {{kEventScreenButtonClick, 1}}, {0, 0}},
      {0, {{kEventScreenButtonClick, 1}}, {0, 0}},
      {100, {{kEventShortcutMenuRequired, 303}, {kEventScreenButtonClick, 2}}, {82, 0}},
      {146, {{kEventShortcutMenuRequired, 302}, {kEventScreenButtonClick, 3}}, {146, 0}},
      {208, {{kEventShortcutMenuRequired, 302}, {kEventScreenButtonClick, 3}}, {146, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    sink->Clear();
    Click(c.x, 5);
    EXPECT_EQ(Fired(), c.fired);
    const POINT screen = ScreenOf(c.corner.x, c.corner.y);
    ASSERT_FALSE(sink->events.empty());
    const RouteEvent& button = sink->events.back();
    EXPECT_EQ(button.args.at(1).lVal, screen.x);
    EXPECT_EQ(button.args.at(2).lVal, screen.y);
    if (c.fired.size() == 2) {
      EXPECT_EQ(sink->events.front().args.at(3).lVal, 2);
    }
  }
  sink->Clear();
  Click(209, 5);
  EXPECT_TRUE(sink->events.empty());
}

TEST_F(PaneStatusBoxTest, GreyedCellsRepaintTheirRectangleAndTakeNoClicks) {
  RECT update{};
  ASSERT_FALSE(UpdatePending(box->m_hWnd, &update));
  // Bit 8 has no cell: the whole box is repainted.
  pane->SetStatusBoxDisabled(CPaneStatusBox::kCellNoCell, 1);
  ASSERT_TRUE(UpdatePending(box->m_hWnd, &update));
  EXPECT_EQ(update.left, 0);
  EXPECT_EQ(update.right, 208);
  UpdateWindow(box->m_hWnd);
  // The same value again changes nothing.
  pane->SetStatusBoxDisabled(CPaneStatusBox::kCellNoCell, 1);
  EXPECT_FALSE(UpdatePending(box->m_hWnd, &update));

  pane->SetStatusBoxDisabled(CPaneStatusBox::kCellZoom, 1);
  ASSERT_TRUE(UpdatePending(box->m_hWnd, &update));
  EXPECT_EQ(update.left, 82);
  EXPECT_EQ(update.right, 146);
  UpdateWindow(box->m_hWnd);
  sink->Clear();
  Click(100, 5);
  EXPECT_TRUE(sink->events.empty());
  Click(20, 5);
  EXPECT_EQ(Fired().size(), 1u);

  // Flags 0 greys the whole box.
  pane->SetStatusBoxDisabled(0, 1);
  EXPECT_TRUE(box->IsWholeBoxDisabled());
  sink->Clear();
  Click(20, 5);
  EXPECT_TRUE(sink->events.empty());
  pane->SetStatusBoxDisabled(0, 0);
  Click(20, 5);
  EXPECT_EQ(Fired().size(), 1u);
}

TEST_F(PaneStatusBoxTest, HoverSetsTheCellsTipAndTheBoxCursor) {
  struct Case {
    int x;
    const char16_t* tip;
  };
  for (const Case& c : {Case{40, u"ﾍﾟｰｼﾞ切替を行います"}, Case{100, u"表示倍率を設定します"},
                        Case{170, u"ﾌﾟﾚｰﾝ切替を行います"}}) {
    SCOPED_TRACE(c.x);
    SendMessageW(box->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, 5));
    EXPECT_EQ(box->GetToolTip().GetText(), c.tip);
  }
  EXPECT_EQ(SendMessageW(box->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(box->m_hWnd), 0),
            TRUE);
}

// In slide mode the whole box is greyed once; clicks and tips do nothing and
// the default cursor handling runs.
TEST_F(PaneStatusBoxTest, SlideModeGreysTheBoxAndStopsClicksAndTips) {
  doc->SetSlideMode(true);
  pane->SetStatusBoxDisabled(CPaneStatusBox::kCellZoom, 0);
  EXPECT_TRUE(box->IsWholeBoxDisabled());
  RECT update{};
  EXPECT_TRUE(UpdatePending(box->m_hWnd, &update));
  UpdateWindow(box->m_hWnd);
  pane->SetStatusBoxDisabled(0, 0);
  EXPECT_FALSE(UpdatePending(box->m_hWnd, &update));
  EXPECT_TRUE(box->IsWholeBoxDisabled());

  sink->Clear();
  Click(100, 5);
  EXPECT_TRUE(sink->events.empty());
  SendMessageW(box->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(40, 5));
  EXPECT_EQ(box->GetToolTip().GetText(), u"");
  EXPECT_EQ(SendMessageW(box->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(box->m_hWnd), 0),
            FALSE);
  doc->SetSlideMode(false);
}

// Cells are framed: a shadow line at the right edge of every cell but the
// plane cell, a highlight line at the left edge of every cell but the page
// cell; labels are drawn in the text colour, greyed ones in the shadow
// colour.
TEST_F(PaneStatusBoxTest, CellsAreFramedAndGreyedLabelsTakeTheShadowColour) {
  CDravControlApp& app = TheDravApp();
  const COLORREF face = app.GetSystemColour(COLOR_BTNFACE);
  const COLORREF shadow = app.GetSystemColour(COLOR_BTNSHADOW);
  const COLORREF highlight = app.GetSystemColour(COLOR_BTNHIGHLIGHT);
  const COLORREF text = app.GetSystemColour(COLOR_BTNTEXT);
  const HWND w = box->m_hWnd;
  EXPECT_EQ(PixelOf(w, 81, 8), shadow);
  EXPECT_EQ(PixelOf(w, 0, 8), face);
  EXPECT_EQ(PixelOf(w, 82, 8), highlight);
  EXPECT_EQ(PixelOf(w, 145, 8), shadow);
  EXPECT_EQ(PixelOf(w, 146, 8), highlight);
  EXPECT_EQ(PixelOf(w, 207, 8), face);
  auto count = [&](int left, int right, COLORREF colour) {
    int n = 0;
    for (int x = left; x < right; ++x) {
      for (int y = 1; y < kScrollBarHeight - 1; ++y) n += PixelOf(w, x, y) == colour ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(count(1, 81, text), 0);
  pane->SetStatusBoxDisabled(CPaneStatusBox::kCellPage, 1);
  UpdateWindow(w);
  EXPECT_EQ(count(1, 81, text), 0);
  EXPECT_GT(count(1, 80, shadow), 0);
}

// The zoom cell shows the application's zoom icon, 14 x 14 at 6 pixels in
// from the cell's left edge and centred in the box height of 17 (one pixel
// down); its light-grey pixels leave the face colour showing.
TEST_F(PaneStatusBoxTest, TheZoomCellShowsTheZoomIconOnTheFace) {
  ASSERT_NE(TheDravApp().GetZoomBitmap(), nullptr);
  const COLORREF face = TheDravApp().GetSystemColour(COLOR_BTNFACE);
  const HWND w = box->m_hWnd;
  const RECT zoom = Cell(CPaneStatusBox::kCellZoom);
  const int left = zoom.left + 6;
  const int top = 1;
  // The lens ring's top and the handle's end are drawn; the lens' centre
  // and the icon's corner are the icon's transparent grey.
  EXPECT_EQ(PixelOf(w, left + 5, top), 0x000000u);
  EXPECT_EQ(PixelOf(w, left + 12, top + 12), 0x000000u);
  EXPECT_EQ(PixelOf(w, left + 5, top + 5), face);
  EXPECT_EQ(PixelOf(w, left + 13, top), face);
  // Nothing of it outside its square.
  EXPECT_EQ(PixelOf(w, left + 5, top - 1), face);
}

}  // namespace

namespace {

// A figure-stepping pane's box: figure number (H - 4) / 2 + 6H - 20, zoom,
// call 3H - 8 and register 3H - 8; the command cells fire their buttons
// without a menu, and there is no plane cell.
TEST_F(PaneStatusBoxTest, AFigureSteppingPaneShowsTheFigureNumberAndCommandCells) {
  view->SetLayout(CDravView::kLayoutFigureStepping);
  CEditPane* stepping = view->CreatePane(CEditPane::kKindFigureStepping);
  view->SetLayout(CDravView::kLayoutNormal);
  ASSERT_NE(stepping, nullptr);
  stepping->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  stepping->SetZoom(1000);
  stepping->SetReferenceFigureNumber(4);
  CPaneStatusBox* steppingBox = stepping->GetStatusBox();
  ASSERT_NE(steppingBox, nullptr);
  // A pane never laid out is left where it is (its box's paint lays the
  // pane out again).
  const RECT placed = InView(stepping->m_hWnd);
  ASSERT_GT(placed.right - placed.left, 0);
  stepping->RelayoutChildren();
  const RECT after = InView(stepping->m_hWnd);
  EXPECT_EQ(after.right - after.left, placed.right - placed.left);
  EXPECT_EQ(after.bottom - after.top, placed.bottom - placed.top);
  // With its scroll-bar row shown the box paints and takes its zoom label.
  stepping->SetScrollBarWords(1, 1);
  RECT client{};
  GetClientRect(view->m_hWnd, &client);
  stepping->LayoutChildren(client);
  ShowWindow(stepping->m_hWnd, SW_SHOW);
  stepping->LayoutChildren(client);
  PaintNow(steppingBox->m_hWnd);
  ASSERT_EQ(steppingBox->GetZoomLabelLength(), 5);
  const int h = kScrollBarHeight;
  struct Case {
    int bit;
    int left, width;
  };
  const int figure = (h - 4) / 2 + 6 * h - 20;
  const int zoom = (h - 4) / 2 * 5 + 34;
  const int command = 3 * h - 8;
  for (const Case& c : {Case{CPaneStatusBox::kCellFigureNumber, 0, figure},
                        Case{CPaneStatusBox::kCellZoom, figure, zoom},
                        Case{CPaneStatusBox::kCellCall, figure + zoom, command},
                        Case{CPaneStatusBox::kCellRegister, figure + zoom + command, command}}) {
    SCOPED_TRACE(c.bit);
    RECT r{-1, -1, -1, -1};
    ASSERT_TRUE(steppingBox->GetCellRect(c.bit, &r));
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.right - r.left, c.width);
  }
  EXPECT_EQ(steppingBox->GetTotalWidth(), figure + zoom + 2 * command);
  RECT plane{-1, -1, -1, -1};
  EXPECT_TRUE(steppingBox->GetCellRect(CPaneStatusBox::kCellPlane, &plane));
  EXPECT_EQ(plane.left, -1);
  EXPECT_EQ(steppingBox->GetFigureNumberLabel(), u"図形番号   5");

  struct Click {
    int x;
    LONG button;
  };
  for (const Click& c :
       {Click{10, 5}, Click{figure + zoom + 5, 6}, Click{figure + zoom + command + 5, 7}}) {
    SCOPED_TRACE(c.x);
    sink->Clear();
    SendMessageW(steppingBox->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 5));
    EXPECT_EQ(Fired(), (std::vector<std::pair<DISPID, LONG>>{{kEventScreenButtonClick, c.button}}));
  }

  // In the figure-stepping display each cell has its help topic.
  view->SetLayout(CDravView::kLayoutFigureStepping);
  struct Help {
    int bit;
    LRESULT id;
  };
  for (const Help& h :
       {Help{CPaneStatusBox::kCellFigureNumber, 40012}, Help{CPaneStatusBox::kCellZoom, 40008},
        Help{CPaneStatusBox::kCellCall, 40013}, Help{CPaneStatusBox::kCellRegister, 40014}}) {
    SCOPED_TRACE(h.bit);
    RECT r{};
    ASSERT_TRUE(steppingBox->GetCellRect(h.bit, &r));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    MapWindowPoints(steppingBox->m_hWnd, view->m_hWnd, &at, 1);
    EXPECT_EQ(SendMessageW(view->m_hWnd, WM_HELPHITTEST, 0,
                           MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y))),
              h.id);
  }
  view->SetLayout(CDravView::kLayoutNormal);
}

}  // namespace
