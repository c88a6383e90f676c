// The rulers' mouse (unit cell, origin drag, guides dragged out, moved and
// dropped off) and the view's context-help hit test, with mouse input fed
// through the window manager.
#include <functional>

#include "DravView.h"
#include "PaneChildFixture.h"
#include "win/Input.h"
#include "zidu/HelpHitTest.h"

namespace {

using panetest::PaneChildTest;

class PaneRulerMouseTest : public PaneChildTest {
 protected:
  void SetUp() override {
    PaneChildTest::SetUp();
    saved_ = doc->Coordinates();
    HWND top = view->m_hWnd;
    while (GetParent(top)) top = GetParent(top);
    top_ = top;
    GetWindowRect(top, &topRect_);
    GetWindowRect(view->m_hWnd, &viewRect_);
    MapWindowPoints(nullptr, GetParent(view->m_hWnd), reinterpret_cast<POINT*>(&viewRect_), 2);
    MoveWindow(top, 0, 0, 1100, 700, TRUE);
    MoveWindow(view->m_hWnd, 0, 0, 1000, 600, TRUE);
    pane->SetDisplayScale(1);
    pane->SetScrollBarWords(1, 1);
    pane->SetSplitBoxes(1, 1);
    view->RearrangePanes();
    PumpMessages();
    horizontal = pane->GetHorizontalRuler();
    vertical = pane->GetVerticalRuler();
    ASSERT_TRUE(IsWindowVisible(horizontal->m_hWnd));
  }
  void TearDown() override {
    BwResetInput();
    // The container's windows outlive the test: they get their size back.
    MoveWindow(top_, topRect_.left, topRect_.top, topRect_.right - topRect_.left,
               topRect_.bottom - topRect_.top, TRUE);
    MoveWindow(view->m_hWnd, viewRect_.left, viewRect_.top, viewRect_.right - viewRect_.left,
               viewRect_.bottom - viewRect_.top, TRUE);
    doc->Coordinates() = saved_;
    PaneChildTest::TearDown();
  }
  static void Feed(const std::function<void()>& input) {
    input();
    PumpMessages();
  }
  static POINT OnScreen(HWND window, POINT p) {
    ClientToScreen(window, &p);
    return p;
  }
  static void Press(POINT screen, BYTE button = VK_LBUTTON) {
    Feed([&] { BwFeedMouseMove(screen.x, screen.y); });
    Feed([&] { BwFeedMouseButton(button, true); });
  }
  static void MoveTo(POINT screen) {
    Feed([&] { BwFeedMouseMove(screen.x, screen.y); });
  }
  static void Release(BYTE button = VK_LBUTTON) {
    Feed([&] { BwFeedMouseButton(button, false); });
  }
  // The horizontal ruler's client x of a document x.
  int RulerX(int32_t docX) const { return pane->DocToClientX(docX); }
  const std::vector<ScaleGuide>& Guides() const {
    return doc->GetPageObject(pane->GetCurrentPage())->scaleGuides;
  }
  // A vertical guide dragged out of the vertical ruler and dropped in the
  // pane at client x.
  void AddVerticalGuide(int x) {
    Press(OnScreen(vertical->m_hWnd, POINT{8, 100}));
    MoveTo(OnScreen(pane->m_hWnd, POINT{x, 100}));
    ASSERT_NE(horizontal->GetDraggedGuide(), nullptr);
    EXPECT_TRUE(horizontal->IsNewGuide());
    MoveTo(OnScreen(pane->m_hWnd, POINT{x, 100}));
    Release();
  }
  int ShortcutMenus() const {
    int count = 0;
    for (const RouteEvent& e : sink->events) count += e.id == kEventShortcutMenuRequired;
    return count;
  }
  LRESULT HelpAt(HWND window, POINT client) {
    POINT p = client;
    MapWindowPoints(window, view->m_hWnd, &p, 1);
    return SendMessageW(view->m_hWnd, WM_HELPHITTEST, 0,
                        MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }

  CPaneRuler* horizontal = nullptr;
  CPaneRuler* vertical = nullptr;

 private:
  DocumentCoordinateState saved_;
  HWND top_ = nullptr;
  RECT topRect_{};
  RECT viewRect_{};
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
    doc->Coordinates().unit = DocumentUserUnit::kMillimetre;
    doc->Coordinates().customScale = 1200;
    doc->Coordinates().customUnit = c.customUnit;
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
    const int originX = RulerX(static_cast<int32_t>(doc->FromUserXReal(0)));
    Press(OnScreen(horizontal->m_hWnd, POINT{originX, 9}));
    ASSERT_TRUE(horizontal->IsDragging());
    const POINT drop{originX + 150, 9};
    MoveTo(OnScreen(horizontal->m_hWnd, drop));
    Release();
    EXPECT_FALSE(horizontal->IsDragging());
    const int32_t d = pane->ClientToDocX(drop.x);
    EXPECT_EQ(doc->Coordinates().originX, reversed ? doc->GetPageWidth() - d - 16384 : d + 16384);
  }
}

TEST_F(PaneRulerMouseTest, GuidesDraggedPastTheRulersEndsOrOutOfViewGoOrStay) {
  AddVerticalGuide(300);
  ASSERT_EQ(Guides().size(), 1u);
  EXPECT_EQ(Guides()[0].orientation, ScaleGuide::kVertical);
  const int32_t placed = Guides()[0].position;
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
  ASSERT_NE(vertical->GetDraggedGuide(), nullptr);
  MoveTo(OnScreen(vertical->m_hWnd, POINT{8, -5}));
  Release();
  EXPECT_EQ(Guides().size(), 1u);

  // Past the ruler's start: the guide is deleted.
  Press(OnScreen(horizontal->m_hWnd, POINT{300, 9}));
  MoveTo(OnScreen(horizontal->m_hWnd, POINT{-5, 9}));
  Release();
  EXPECT_TRUE(Guides().empty());
  EXPECT_FALSE(horizontal->IsDragging());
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
  Release();
  EXPECT_EQ(Guides()[0].position, placed);

  // Without a drag the right click asks for the ruler menu.
  Press(OnScreen(horizontal->m_hWnd, POINT{600, 9}), VK_RBUTTON);
  Release(VK_RBUTTON);
  ASSERT_EQ(ShortcutMenus(), 1);
  EXPECT_EQ(sink->events.back().args[0].lVal, 321);
}

TEST_F(PaneRulerMouseTest, TheHelpHitTestNamesTheAreaUnderThePoint) {
  ASSERT_NE(view->SplitPaneAt(pane, 0, 50), nullptr);
  CEditPane* second = view->GetPaneAtIndex(1);
  ASSERT_NE(second, nullptr);
  PumpMessages();
  struct Case {
    const char* what;
    HWND window;
    POINT at;
    LRESULT id;
  };
  const Case cases[] = {
      {"the desk of a pane", pane->m_hWnd, {5, 5}, 40007},
      {"a scroll bar of the second pane", second->GetVerticalScrollBar(), {2, 30}, 40004},
      {"a split box", pane->GetSplitBoxBesideHorizontal()->m_hWnd, {1, 1}, 40001},
      {"the corner box", pane->GetRulerCorner()->m_hWnd, {2, 2}, 40002},
      {"the horizontal ruler", horizontal->m_hWnd, {200, 5}, 40005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(IsWindowVisible(c.window));
    EXPECT_EQ(HelpAt(c.window, c.at), c.id);
  }
  view->SetLayout(CDravView::kLayoutDisplay);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HelpAt(c.window, c.at), 0) << "the layout display";
  }
  view->SetLayout(CDravView::kLayoutNormal);
}

}  // namespace
