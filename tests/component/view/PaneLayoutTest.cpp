// The pane's child windows and their places around the drawing area.
#include "PaneChildFixture.h"
#include "view/PaneDefaults.h"
#include "view/PaneLayout.h"

namespace {

using panetest::PaneChildTest;

constexpr int kRuler = 18;
constexpr RECT kArea{10, 20, 410, 320};

class PaneLayoutTest : public PaneChildTest {
 protected:
  RECT PaneRect() const { return InView(pane->m_hWnd); }
  static void ExpectRect(const RECT& got, const RECT& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
  }
};

// With rulers and scroll bars hidden the pane window takes the whole
// rectangle less the inset: 3 with the view's border flag while the view
// holds one pane, else none; the children are hidden.
TEST_F(PaneLayoutTest, WithoutRulersAndBarsThePaneTakesTheAreaLessTheInset) {
  pane->SetDisplayScale(0);
  pane->SetScrollBarWords(0, 0);
  for (bool border : {false, true}) {
    SCOPED_TRACE(border);
    view->SetBorderFlag(border);
    pane->LayoutChildren(kArea);
    const int inset = border ? 3 : 0;
    ExpectRect(PaneRect(), RECT{kArea.left + inset, kArea.top + inset, kArea.right - inset,
                                kArea.bottom - inset});
    ExpectRect(pane->GetAreaRect(), kArea);
    EXPECT_FALSE(IsWindowVisible(pane->GetStatusBox()->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(pane->GetHorizontalRuler()->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(pane->GetVerticalScrollBar()));
  }
  // A second pane makes the inset half the frame width.
  ASSERT_NE(view->SplitPane(pane), nullptr);
  pane->LayoutChildren(kArea);
  const int half = GetSystemMetrics(SM_CXFRAME) / 2;
  ExpectRect(PaneRect(),
             RECT{kArea.left + half, kArea.top + half, kArea.right - half, kArea.bottom - half});
}

// Rulers 18 thick (the corner one pixel higher), the scroll-bar row H high
// with the status box at its left end and the split boxes (frame width + 1
// across, overlapping the bars' ends by one pixel), the pane in what is
// left.
TEST_F(PaneLayoutTest, RulersBarsBoxesAndSplitBoxesSurroundThePane) {
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(1000);
  UseScrollBarHeight(17);
  pane->SetDisplayScale(1);
  pane->SetSplitBoxes(1, 1);
  // The box has its width before its first paint.
  pane->LayoutChildren(kArea);
  const int h = 17;
  const int frame = GetSystemMetrics(SM_CXFRAME);
  const int l = kArea.left, t = kArea.top, r = kArea.right, b = kArea.bottom;
  const int x0 = r - h, y0 = b - h;
  const int box = pane->GetStatusBox()->GetTotalWidth();
  ASSERT_EQ(box, 208);
  struct Case {
    const char* name;
    HWND window;
    RECT want;
  };
  const Case cases[] = {
      {"vertical ruler", pane->GetVerticalRuler()->m_hWnd, {l, t + kRuler, l + kRuler, b - h}},
      {"horizontal ruler", pane->GetHorizontalRuler()->m_hWnd, {l + kRuler, t, r, t + kRuler}},
      {"corner", pane->GetRulerCorner()->m_hWnd, {l, t, l + kRuler, t + kRuler + 1}},
      {"vertical bar", pane->GetVerticalScrollBar(), {x0, t + kRuler, r, y0 - frame}},
      {"split box beside it",
       pane->GetSplitBoxBesideVertical()->m_hWnd,
       {x0, y0 - frame - 1, r, y0 + 1}},
      {"status box", pane->GetStatusBox()->m_hWnd, {l, y0, l + box, b}},
      {"horizontal bar", pane->GetHorizontalScrollBar(), {l + box, y0, x0 - frame, b}},
      {"split box at its end",
       pane->GetSplitBoxBesideHorizontal()->m_hWnd,
       {x0 - frame - 1, y0, x0 + 1, b}},
      {"pane", pane->m_hWnd, {l + kRuler, t + kRuler, x0, y0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(InView(c.window), c.want);
    EXPECT_TRUE(IsWindowVisible(c.window));
  }
  // Without split boxes the bars run to the corner square.
  pane->SetSplitBoxes(0, 0);
  pane->LayoutChildren(kArea);
  ExpectRect(InView(pane->GetVerticalScrollBar()), RECT{x0, t + kRuler, r, y0});
  ExpectRect(InView(pane->GetHorizontalScrollBar()), RECT{l + box, y0, x0, b});
  EXPECT_FALSE(IsWindowVisible(pane->GetSplitBoxBesideVertical()->m_hWnd));
}

// The ids carry the pane's strip index in the high word, the horizontal
// windows one more; the status box has id 0. The view lays its pane out
// through the layout object.
TEST_F(PaneLayoutTest, ChildIdsAndTheViewsLayout) {
  const int base = pane->GetStripIndex() << 16;
  EXPECT_EQ(GetDlgCtrlID(pane->GetVerticalScrollBar()), base);
  EXPECT_EQ(GetDlgCtrlID(pane->GetHorizontalScrollBar()), base + 1);
  EXPECT_EQ(GetDlgCtrlID(pane->GetVerticalRuler()->m_hWnd), base);
  EXPECT_EQ(GetDlgCtrlID(pane->GetHorizontalRuler()->m_hWnd), base + 1);
  EXPECT_EQ(GetDlgCtrlID(pane->GetRulerCorner()->m_hWnd), base);
  EXPECT_EQ(GetDlgCtrlID(pane->GetSplitBoxBesideVertical()->m_hWnd), base);
  EXPECT_EQ(GetDlgCtrlID(pane->GetSplitBoxBesideHorizontal()->m_hWnd), base + 1);
  EXPECT_EQ(GetDlgCtrlID(pane->GetStatusBox()->m_hWnd), 0);
  EXPECT_TRUE(pane->GetSplitBoxBesideHorizontal()->IsBesideHorizontalBar());
  EXPECT_FALSE(pane->GetSplitBoxBesideVertical()->IsBesideHorizontalBar());
  EXPECT_TRUE(pane->GetHorizontalRuler()->IsHorizontal());
  EXPECT_FALSE(pane->GetVerticalRuler()->IsHorizontal());

  pane->SetDisplayScale(0);
  MoveWindow(view->m_hWnd, 0, 0, 300, 200, TRUE);
  RECT client{};
  GetClientRect(view->m_hWnd, &client);
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  ExpectRect(pane->GetAreaRect(), client);
  ExpectRect(PaneRect(), RECT{0, 0, client.right - h, client.bottom - h});
}

// Switching rulers, scroll bars or split boxes lays the children out again
// in the last area; a full invalidation of the pane takes its children.
TEST_F(PaneLayoutTest, SwitchesLayTheChildrenOutAgain) {
  pane->SetDisplayScale(0);
  pane->LayoutChildren(kArea);
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  ExpectRect(PaneRect(), RECT{kArea.left, kArea.top, kArea.right - h, kArea.bottom - h});
  pane->SetDisplayScale(1);
  ExpectRect(PaneRect(),
             RECT{kArea.left + kRuler, kArea.top + kRuler, kArea.right - h, kArea.bottom - h});
  EXPECT_TRUE(IsWindowVisible(pane->GetVerticalRuler()->m_hWnd));
  pane->SetScrollBarWords(0, 0);
  ExpectRect(PaneRect(), RECT{kArea.left + kRuler, kArea.top + kRuler, kArea.right, kArea.bottom});
  EXPECT_FALSE(IsWindowVisible(pane->GetStatusBox()->m_hWnd));
  pane->SetScrollBarWords(1, 1);
  pane->SetSplitBoxes(0, 1);
  EXPECT_FALSE(IsWindowVisible(pane->GetSplitBoxBesideVertical()->m_hWnd));
  EXPECT_TRUE(IsWindowVisible(pane->GetSplitBoxBesideHorizontal()->m_hWnd));

  for (HWND w : {pane->GetStatusBox()->m_hWnd, pane->GetHorizontalRuler()->m_hWnd,
                 pane->GetVerticalRuler()->m_hWnd, pane->GetRulerCorner()->m_hWnd}) {
    PaintNow(w);
  }
  pane->InvalidateAll();
  RECT pending{};
  for (HWND w : {pane->GetStatusBox()->m_hWnd, pane->GetHorizontalRuler()->m_hWnd,
                 pane->GetVerticalRuler()->m_hWnd, pane->GetRulerCorner()->m_hWnd}) {
    EXPECT_TRUE(UpdatePending(w, &pending));
  }
  pane->UpdateAll();
  EXPECT_FALSE(UpdatePending(pane->GetHorizontalRuler()->m_hWnd, &pending));
}

// A reset to the defaults (after a load) brings the defaults' rulers
// switch: the children are placed for it at once, before anything is
// painted, so that the pane's first paint is made where it stays. Were they
// placed only when the status box next paints, the pane would be painted,
// moved beside the rulers and painted again.
TEST_F(PaneLayoutTest, AResetLaysTheChildrenOutForTheDefaultRulers) {
  view->SetBorderFlag(false);
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  for (int32_t rulers : {1, 0}) {
    SCOPED_TRACE(rulers ? "rulers on" : "rulers off");
    pane->SetDisplayScale(rulers ? 0 : 1);
    pane->LayoutChildren(kArea);
    UpdateWindow(view->m_hWnd);

    TheDravApp().MutableSettings().paneDefaults[PaneViewDefaults::kRulers] = rulers;
    pane->ResetDisplayState(0);
    const int shift = rulers ? kRuler : 0;
    ExpectRect(PaneRect(),
               RECT{kArea.left + shift, kArea.top + shift, kArea.right - h, kArea.bottom - h});
    EXPECT_EQ(IsWindowVisible(pane->GetHorizontalRuler()->m_hWnd) != FALSE, rulers != 0);
    EXPECT_EQ(IsWindowVisible(pane->GetVerticalRuler()->m_hWnd) != FALSE, rulers != 0);
    // One paint of the view and its children leaves nothing to paint.
    UpdateWindow(view->m_hWnd);
    RECT pending{};
    EXPECT_FALSE(UpdatePending(pane->m_hWnd, &pending));
  }
}

TEST_F(PaneLayoutTest, TheCornerAndSplitBoxesCarryTheirTips) {
  EXPECT_EQ(pane->GetRulerCorner()->GetToolTip().GetText(), u"原点移動");
  EXPECT_EQ(pane->GetSplitBoxBesideVertical()->GetToolTip().GetText(), u"分割位置の変更を行います");
  ASSERT_TRUE(pane->CreateTipControl());
  ASSERT_NE(pane->GetTipControl(), nullptr);
  EXPECT_TRUE(pane->CreateTipControl());
}

}  // namespace
