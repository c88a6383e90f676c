// The rulers' mouse (unit cell, origin drag, guides dragged out, moved and
// dropped off) and the view's context-help hit test, with mouse input fed
// through the window manager.
#include <cmath>
#include <functional>

#include "shell/DravView.h"
#include "PaneChildFixture.h"
#include "view/RulerCornerBox.h"
#include "win/Input.h"
#include "zidu/HelpHitTest.h"

namespace {

using panetest::PaneChildTest;

// Each test drives the rulers as a user would: points are given in some window's client
// coordinates, turned into screen coordinates by OnScreen, fed as mouse input, and the result is
// read back from the rulers, the document or the recorded events. A drag is a Press, one or more
// MoveTo calls and a Release.
class PaneRulerMouseTest : public PaneChildTest {
 protected:
  // The base set-up has to come first, since the document, view and pane used below come from it.
  // The rulers are fetched last, after the panes are rearranged and the messages pumped, and must
  // be visible or the fed input would not reach them.
  void SetUp() override {
    PaneChildTest::SetUp();
    state_.Keep(doc->Coordinates());
    // The capture reads the snap setting when the lambda is made, before it is set to 0 below, so
    // the end of the test puts back the value found here.
    state_.AtEnd([this, snap = doc->GetAppValue(SetupAppValue::kSnapRulerGuideToRuler)] {
      doc->SetAppValue(SetupAppValue::kSnapRulerGuideToRuler, snap);
    });
    // Guides land where they are dropped unless a test asks for snapping.
    doc->SetAppValue(SetupAppValue::kSnapRulerGuideToRuler, 0);
    WidenContainer();
    state_.Reset(BwResetInput);
    pane->SetDisplayScale(1);
    pane->SetScrollBarWords(1, 1);
    pane->SetSplitBoxes(1, 1);
    view->RearrangePanes();
    PumpMessages();
    horizontal = pane->GetHorizontalRuler();
    vertical = pane->GetVerticalRuler();
    ASSERT_TRUE(IsWindowVisible(horizontal->m_hWnd));
  }
  // Pumps the messages after each single input, so the windows have handled it before the next
  // step or expectation looks at their state.
  static void Feed(const std::function<void()>& input) {
    input();
    PumpMessages();
  }
  // The point may lie outside the window's client area. The tests use this for places beyond a
  // ruler, such as x -5 for five pixels before its start.
  static POINT OnScreen(HWND window, POINT p) {
    ClientToScreen(window, &p);
    return p;
  }
  // The button input carries no position of its own, so the mouse is moved there first and that
  // move is handled before the button goes down. The button stays down until Release is called for
  // the same one.
  static void Press(POINT screen, BYTE button = VK_LBUTTON) {
    Feed([&] { BwFeedMouseMove(screen.x, screen.y); });
    Feed([&] { BwFeedMouseButton(button, true); });
  }
  static void MoveTo(POINT screen) {
    Feed([&] { BwFeedMouseMove(screen.x, screen.y); });
  }
  // Lets go wherever the last move left the mouse; a drop at another place needs a MoveTo first.
  static void Release(BYTE button = VK_LBUTTON) {
    Feed([&] { BwFeedMouseButton(button, false); });
  }
  // The horizontal ruler's client x of a document x.
  int RulerX(int32_t docX) const { return pane->DocToClientX(docX); }
  // Refers to the live list of the page the pane shows now, so tests copy a guide's position
  // before a drag that may change or delete it.
  const std::vector<ScaleGuide>& Guides() const {
    return doc->GetPageObject(pane->GetCurrentPage())->scaleGuides;
  }
  // A vertical guide dragged out of the vertical ruler and dropped in the
  // pane at client x.
  void AddVerticalGuide(int x) {
    // The press is on the vertical ruler, but the horizontal one holds the dragged guide, because
    // a vertical guide is placed by its x. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    Press(OnScreen(vertical->m_hWnd, POINT{8, 100}));
    MoveTo(OnScreen(pane->m_hWnd, POINT{x, 100}));
    ASSERT_NE(horizontal->GetDraggedGuide(), nullptr);
    EXPECT_TRUE(horizontal->IsNewGuide());
    MoveTo(OnScreen(pane->m_hWnd, POINT{x, 100}));
    Release();
  }
  // Counts since the events were last cleared, so a test clears them before the clicks it wants to
  // judge.
  int ShortcutMenus() const {
    int count = 0;
    for (const RouteEvent& e : sink->events) count += e.id == kEventShortcutMenuRequired;
    return count;
  }
  // A point in a window of the view and the help topic it should give.
  struct HelpCase {
    const char* what;
    HWND window;
    // In client coordinates of the case's own window, not of the view.
    POINT at;
    LRESULT id;
  };
  // The message goes straight to the view, so the point is first mapped from the child window to
  // the view's client area. No mouse input is involved, and the result is the topic's id, or 0 for
  // none.
  LRESULT HelpAt(HWND window, POINT client) {
    POINT p = client;
    MapWindowPoints(window, view->m_hWnd, &p, 1);
    return SendMessageW(view->m_hWnd, WM_HELPHITTEST, 0,
                        MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }

  CPaneRuler* horizontal = nullptr;
  CPaneRuler* vertical = nullptr;

 private:
};

TEST_F(PaneRulerMouseTest, TheUnitCellCyclesThroughTheUnitsOnOffer) {
  RECT client{};
  GetClientRect(horizontal->m_hWnd, &client);
  struct Case {
    int32_t customUnit;
    std::vector<DocumentUserUnit> cycle;
  };
  const Case cases[] = {
      {0, {DocumentUserUnit::kInch, DocumentUserUnit::kMillimetre}},
      {1, {DocumentUserUnit::kInch, DocumentUserUnit::kCustom, DocumentUserUnit::kMillimetre}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customUnit);
    // Each case starts from millimetres, so the first click must give inches and the last one must
    // come back to millimetres.
    doc->Coordinates().unit = DocumentUserUnit::kMillimetre;
    doc->Coordinates().customScale = 1200;
    doc->Coordinates().customUnit = c.customUnit;
    // The clicks alternate between y 14 and y 3. The first case makes two clicks and ends at 3, so
    // the second case, starting again at 14, also keeps its distance from the click before it.
    int click = 0;
    for (DocumentUserUnit want : c.cycle) {
      // The cell's width follows the unit: click near the right edge,
      // each click far enough from the last not to make a double click.
      Press(OnScreen(horizontal->m_hWnd, POINT{client.right - 2, click++ % 2 ? 3 : 14}));
      Release();
      EXPECT_EQ(doc->Coordinates().unit, want);
    }
  }
}

TEST_F(PaneRulerMouseTest, AnOriginDroppedOnAReversedAxisCountsFromThePagesFarSide) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    doc->Coordinates().originX = 0;
    doc->Coordinates().xReversed = reversed;
    // The origin mark stands at user value 0. The pane's mapping serves for the ruler as well,
    // because the two share their client x.
    const int originX = RulerX(static_cast<int32_t>(doc->FromUserXReal(0)));
    Press(OnScreen(horizontal->m_hWnd, POINT{originX, 9}));
    ASSERT_TRUE(horizontal->IsDragging());
    const POINT drop{originX + 150, 9};
    MoveTo(OnScreen(horizontal->m_hWnd, drop));
    Release();
    EXPECT_FALSE(horizontal->IsDragging());
    const int32_t d = pane->ClientToDocX(drop.x);
    // On a reversed axis the origin is measured from the other side of the page. With a page
    // 100000 wide and a drop at 30000, the normal axis gets 46384 and the reversed one 53616,
    // which together make the page width.
    EXPECT_EQ(doc->Coordinates().originX, reversed ? doc->GetPageWidth() - d - 16384 : d + 16384);
  }
}

TEST_F(PaneRulerMouseTest, GuidesDraggedPastTheRulersEndsOrOutOfViewGoOrStay) {
  AddVerticalGuide(300);
  ASSERT_EQ(Guides().size(), 1u);
  EXPECT_EQ(Guides()[0].orientation, ScaleGuide::kVertical);
  const int32_t placed = Guides()[0].position;
  // Holds exactly only because snapping is off in the set-up.
  EXPECT_EQ(placed, pane->ClientToDocX(300));

  RECT client{};
  GetClientRect(horizontal->m_hWnd, &client);
  // Past the ruler's end: the guide keeps its place.
  Press(OnScreen(horizontal->m_hWnd, POINT{300, 9}));
  ASSERT_NE(horizontal->GetDraggedGuide(), nullptr);
  MoveTo(OnScreen(horizontal->m_hWnd, POINT{client.right + 5, 9}));
  Release();
  ASSERT_EQ(Guides().size(), 1u);
  EXPECT_EQ(Guides()[0].position, placed);

  // A new guide released back over the vertical ruler's top is discarded.
  Press(OnScreen(horizontal->m_hWnd, POINT{500, 9}));
  MoveTo(OnScreen(pane->m_hWnd, POINT{500, 100}));
  // A guide pulled out of the horizontal ruler is a horizontal one, so this time the vertical
  // ruler holds it.
  ASSERT_NE(vertical->GetDraggedGuide(), nullptr);
  MoveTo(OnScreen(vertical->m_hWnd, POINT{8, -5}));
  Release();
  EXPECT_EQ(Guides().size(), 1u);

  // Past the ruler's start: the guide is deleted.
  Press(OnScreen(horizontal->m_hWnd, POINT{300, 9}));
  MoveTo(OnScreen(horizontal->m_hWnd, POINT{-5, 9}));
  Release();
  // The two ends differ: a drop beyond the far end left the guide where it was, a drop before the
  // start removes it.
  EXPECT_TRUE(Guides().empty());
  EXPECT_FALSE(horizontal->IsDragging());
}

// The horizontal ruler reaches over the vertical scroll bar: a drop there
// lies on the ruler but outside the pane's visible document rectangle.
TEST_F(PaneRulerMouseTest, AGuideDroppedOutsideTheVisibleRectangleGoesBack) {
  AddVerticalGuide(300);
  ASSERT_EQ(Guides().size(), 1u);
  const int32_t placed = Guides()[0].position;
  RECT ruler{};
  GetClientRect(horizontal->m_hWnd, &ruler);
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  // Makes sure that the point one pixel past the pane is still on the ruler. For instance, with a
  // ruler 382 wide and a pane 365 wide, the drop is at x 366.
  ASSERT_GT(ruler.right, client.right + 2);
  const POINT beyond{client.right + 1, 9};
  ASSERT_GT(pane->ClientToDocX(beyond.x), pane->GetVisibleRect().right);

  Press(OnScreen(horizontal->m_hWnd, POINT{300, 9}));
  MoveTo(OnScreen(horizontal->m_hWnd, beyond));
  EXPECT_FALSE(horizontal->IsTrackInPane());
  EXPECT_FALSE(horizontal->IsTrackInPage());
  Release();
  ASSERT_EQ(Guides().size(), 1u);
  // An existing guide returns to its old place; the new one dropped at the same point further down
  // leaves no guide behind.
  EXPECT_EQ(Guides()[0].position, placed);
  EXPECT_FALSE(horizontal->IsDragging());
  EXPECT_EQ(horizontal->GetTrackPosition(), CPaneRuler::kNoMark);

  // A new guide dropped there is discarded.
  Press(OnScreen(vertical->m_hWnd, POINT{8, 100}));
  MoveTo(OnScreen(pane->m_hWnd, POINT{500, 100}));
  ASSERT_TRUE(horizontal->IsNewGuide());
  MoveTo(OnScreen(horizontal->m_hWnd, beyond));
  Release();
  EXPECT_EQ(Guides().size(), 1u);
}

// With snapping on, the tracking line and the dropped guide sit on a step
// of the ruler's scale; the line across the pane is dashed.
TEST_F(PaneRulerMouseTest, TrackedAndDroppedGuidesSnapToTheRulersScale) {
  doc->SetAppValue(SetupAppValue::kSnapRulerGuideToRuler, 1);
  const double step = horizontal->GetMinorStep();
  ASSERT_GT(step, 0);
  // True when the position is a whole number of minor steps from user value 0. With a step of 2,
  // the value 12 is six steps and passes, while 13 is six and a half and fails. The search below
  // needs a failing x, or the drop would land on a step even without snapping.
  auto onStep = [&](int32_t position) {
    const double steps = doc->ToUserXReal(position) / step;
    return std::abs(steps - std::round(steps)) < 1e-6;
  };
  // A client x whose document x is off the scale's steps.
  int x = 303;
  while (onStep(pane->ClientToDocX(x))) ++x;
  HDC dc = GetDC(pane->m_hWnd);
  constexpr int kFirstRow = 40;
  // With three rows on and three off, 24 rows hold twelve of each wherever the pattern begins, so
  // a dashed line changes some rows but not all of them.
  constexpr int kRows = 24;
  auto column = [&](int at) {
    std::vector<COLORREF> pixels;
    for (int y = kFirstRow; y < kFirstRow + kRows; ++y) pixels.push_back(GetPixel(dc, at, y));
    return pixels;
  };
  // The line will appear at the snapped x, which is not known yet, so all 17 columns within eight
  // pixels of the mouse are kept.
  std::vector<std::vector<COLORREF>> before;
  for (int at = x - 8; at <= x + 8; ++at) before.push_back(column(at));
  Press(OnScreen(vertical->m_hWnd, POINT{8, 100}));
  MoveTo(OnScreen(pane->m_hWnd, POINT{x, 100}));
  MoveTo(OnScreen(pane->m_hWnd, POINT{x, 100}));
  const int tracked = horizontal->GetTrackPosition();
  ASSERT_GE(tracked, x - 8);
  ASSERT_LE(tracked, x + 8);
  // The line across the pane: exclusive-or, three pixels on, three off.
  const std::vector<COLORREF> during = column(tracked);
  ReleaseDC(pane->m_hWnd, dc);
  // The two range checks above keep this index between 0 and 16. With x 303 and the line at 300,
  // it is 300 - 295 = 5.
  const std::vector<COLORREF>& plain = before[static_cast<size_t>(tracked - (x - 8))];
  int changed = 0;
  for (size_t i = 0; i < during.size(); ++i) changed += during[i] != plain[i];
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, kRows) << "a solid line";
  // The release comes after the pixels are read, since the tracking line is there only during the
  // drag.
  Release();

  ASSERT_EQ(Guides().size(), 1u);
  EXPECT_TRUE(onStep(Guides()[0].position));
  EXPECT_NE(Guides()[0].position, pane->ClientToDocX(x));
  // The line shown during the drag stood exactly where the guide then landed.
  EXPECT_EQ(tracked, pane->DocToClientX(Guides()[0].position));
}

// Hovering the origin or the unit cell gives its cursor and tool tip.
TEST_F(PaneRulerMouseTest, HoveringTheOriginOrUnitCellShowsItsCursorAndTip) {
  doc->Coordinates().originX = 0;
  doc->Coordinates().xReversed = 0;
  RECT client{};
  GetClientRect(horizontal->m_hWnd, &client);
  const int originX = RulerX(static_cast<int32_t>(doc->FromUserXReal(0)));
  struct Case {
    POINT at;
    WORD cursor;
    const char16_t* tip;
  };
  const Case cases[] = {{{originX, 9}, 317, u"X軸の原点移動"},
                        {{client.right - 2, 9}, 226, u"単位切替"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    MoveTo(OnScreen(horizontal->m_hWnd, c.at));
    // Sent by hand for the client area, so the ruler picks its cursor for the place just hovered
    // before the expectations read it.
    SendMessageW(horizontal->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(horizontal->m_hWnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(horizontal->GetCursorResource(), c.cursor);
    EXPECT_EQ(horizontal->GetToolTip().GetText(), c.tip);
  }
  doc->Coordinates().originY = 0;
  doc->Coordinates().yReversed = 0;
  const int originY = pane->DocToClientY(static_cast<int32_t>(doc->FromUserYReal(0)));
  MoveTo(OnScreen(vertical->m_hWnd, POINT{9, originY}));
  SendMessageW(vertical->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(vertical->m_hWnd),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(vertical->GetCursorResource(), 318);
  EXPECT_EQ(vertical->GetToolTip().GetText(), u"Y軸の原点移動");
}

// The corner box drags the origin of both axes; a right click asks for the
// ruler menu, or cancels a drag without one.
TEST_F(PaneRulerMouseTest, TheCornerBoxDragsBothOriginsAndOffersTheRulerMenu) {
  CRulerCornerBox* corner = pane->GetRulerCorner();
  ASSERT_TRUE(IsWindowVisible(corner->m_hWnd));
  doc->Coordinates().originX = 0;
  doc->Coordinates().originY = 0;
  doc->Coordinates().xReversed = 0;
  doc->Coordinates().yReversed = 0;
  SendMessageW(corner->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(corner->m_hWnd),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(corner->GetCursorResource(), 316);

  const POINT drop{200, 150};
  Press(OnScreen(corner->m_hWnd, POINT{5, 5}));
  EXPECT_TRUE(corner->IsDragging());
  // Forty pixels left of the pane is also beyond the vertical ruler, which is only 18 wide.
  MoveTo(OnScreen(pane->m_hWnd, POINT{-40, 150}));
  EXPECT_EQ(corner->GetCursorResource(), 0) << "outside the pane: no drop";
  MoveTo(OnScreen(pane->m_hWnd, drop));
  EXPECT_EQ(corner->GetCursorResource(), 316);
  // One drag moves the marks of both rulers, each taking its own coordinate of the mouse.
  EXPECT_EQ(horizontal->GetTrackPosition(), drop.x);
  EXPECT_EQ(vertical->GetTrackPosition(), drop.y);
  Release();
  EXPECT_FALSE(corner->IsDragging());
  EXPECT_EQ(horizontal->GetTrackPosition(), CPaneRuler::kNoMark);
  EXPECT_EQ(doc->Coordinates().originX, pane->ClientToDocX(drop.x) + 16384);
  EXPECT_EQ(doc->Coordinates().originY, pane->ClientToDocY(drop.y) + 16384);

  // A copy, so that the cancelled drag below can be compared with the origins as they were before
  // it.
  const DocumentCoordinateState placed = doc->Coordinates();
  sink->events.clear();
  Press(OnScreen(corner->m_hWnd, POINT{5, 5}));
  MoveTo(OnScreen(pane->m_hWnd, POINT{300, 250}));
  Press(OnScreen(pane->m_hWnd, POINT{300, 250}), VK_RBUTTON);
  // Checked before either button is released: the right press itself ends the drag. The left
  // release that follows must then not drop the origin.
  EXPECT_FALSE(corner->IsDragging());
  EXPECT_EQ(vertical->GetTrackPosition(), CPaneRuler::kNoMark);
  Release(VK_RBUTTON);
  Release();
  EXPECT_EQ(doc->Coordinates().originX, placed.originX);
  EXPECT_EQ(doc->Coordinates().originY, placed.originY);
  EXPECT_EQ(ShortcutMenus(), 0);

  Press(OnScreen(corner->m_hWnd, POINT{5, 5}), VK_RBUTTON);
  Release(VK_RBUTTON);
  ASSERT_EQ(ShortcutMenus(), 1);
  EXPECT_EQ(sink->events.back().args[0].lVal, 321);
}

TEST_F(PaneRulerMouseTest, ARightClickDuringADragCancelsItAndShowsNoMenu) {
  AddVerticalGuide(300);
  const int32_t placed = Guides()[0].position;
  sink->events.clear();
  Press(OnScreen(horizontal->m_hWnd, POINT{300, 9}));
  MoveTo(OnScreen(horizontal->m_hWnd, POINT{400, 9}));
  Press(OnScreen(horizontal->m_hWnd, POINT{400, 9}), VK_RBUTTON);
  Release(VK_RBUTTON);
  EXPECT_FALSE(horizontal->IsDragging());
  EXPECT_EQ(ShortcutMenus(), 0);
  // The left button is still down after the cancel; letting it go must not move the guide to x
  // 400.
  Release();
  EXPECT_EQ(Guides()[0].position, placed);

  // Without a drag the right click asks for the ruler menu.
  Press(OnScreen(horizontal->m_hWnd, POINT{600, 9}), VK_RBUTTON);
  Release(VK_RBUTTON);
  ASSERT_EQ(ShortcutMenus(), 1);
  EXPECT_EQ(sink->events.back().args[0].lVal, 321);
}

TEST_F(PaneRulerMouseTest, TheHelpHitTestNamesTheAreaUnderThePoint) {
  // The split gives the view a second pane, so that the hit test is also tried on a child window
  // that does not belong to the first.
  ASSERT_NE(view->SplitPaneAt(pane, 0, 50), nullptr);
  CEditPane* second = view->GetPaneAtIndex(1);
  ASSERT_NE(second, nullptr);
  PumpMessages();
  const HelpCase cases[] = {
      {"the desk of a pane", pane->m_hWnd, {5, 5}, 40007},
      {"a scroll bar of the second pane", second->GetVerticalScrollBar(), {2, 30}, 40004},
      {"a split box", pane->GetSplitBoxBesideHorizontal()->m_hWnd, {1, 1}, 40001},
      {"the corner box", pane->GetRulerCorner()->m_hWnd, {2, 2}, 40002},
      {"the horizontal ruler", horizontal->m_hWnd, {200, 5}, 40005},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(IsWindowVisible(c.window));
    EXPECT_EQ(HelpAt(c.window, c.at), c.id);
  }
  // The same points give no topic in the layout display, which shows that the answer depends on
  // the view's mode and not only on the window under the point.
  view->SetLayout(CDravView::kLayoutDisplay);
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HelpAt(c.window, c.at), 0) << "the layout display";
  }
  view->SetLayout(CDravView::kLayoutNormal);
}

// The rulers' origin boxes, the horizontal ruler's unit cell and the parts
// of the page strip have help topics of their own.
TEST_F(PaneRulerMouseTest, TheHelpHitTestNamesOriginBoxesTheUnitCellAndTheStripsParts) {
  // The origins are set before their places are computed, since the boxes move with them.
  doc->Coordinates().originX = 0;
  doc->Coordinates().originY = 0;
  doc->Coordinates().xReversed = 0;
  doc->Coordinates().yReversed = 0;
  const int originX = RulerX(static_cast<int32_t>(doc->FromUserXReal(0)));
  const int originY = pane->DocToClientY(static_cast<int32_t>(doc->FromUserYReal(0)));
  RECT ruler{};
  GetClientRect(horizontal->m_hWnd, &ruler);
  CPaneStatusBox* strip = pane->GetStatusBox();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(IsWindowVisible(strip->m_hWnd));
  PaintNow(strip->m_hWnd);
  // Gives a point in the strip's client coordinates, well inside the cell: a cell from 10 to 30
  // gives 20.
  auto middleOf = [&](int cell) {
    RECT r{};
    EXPECT_TRUE(strip->GetCellRect(cell, &r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  // Both origin boxes share one topic, while the unit cell's differs from that of the ruler around
  // it.
  const HelpCase cases[] = {
      {"the horizontal ruler's origin", horizontal->m_hWnd, {originX, 9}, 40003},
      {"the vertical ruler's origin", vertical->m_hWnd, {9, originY}, 40003},
      {"the unit cell", horizontal->m_hWnd, {ruler.right - 2, 9}, 40006},
      {"the strip's page part", strip->m_hWnd, middleOf(CPaneStatusBox::kCellPage), 40011},
      {"the strip's zoom part", strip->m_hWnd, middleOf(CPaneStatusBox::kCellZoom), 40008},
      {"the strip's plane part", strip->m_hWnd, middleOf(CPaneStatusBox::kCellPlane), 40010},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HelpAt(c.window, c.at), c.id);
  }
}

}  // namespace
