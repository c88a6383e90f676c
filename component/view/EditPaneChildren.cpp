// The pane's child windows: their creation and their placement around the
// drawing area.
#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PaneChildWindows.h"
#include "bwctrl/CtlScroll.h"

namespace {

// Control ids: the strip index in the high word; the horizontal bar's,
// horizontal ruler's and second split box's one more.
constexpr int kStripIndexShift = 16;
constexpr UINT kHorizontalIdOffset = 1;
constexpr UINT kStatusBoxId = 0;
// The corner is one pixel higher than the ruler.
constexpr int kRulerThickness = CPaneRuler::kThickness;
constexpr int kCornerHeight = kRulerThickness + 1;
// A lone pane's inset from the view's edges with the border flag.
constexpr int kBorderInset = 3;

// Moves a window to r (parent client coordinates) unless it is there
// already: the status box lays the pane out after each of its paints, and
// a move to the same place must not ask for another paint.
bool Place(HWND window, const RECT& r) {
  if (!window) return false;
  // A rectangle turned inside out gives an empty window instead of a negative size: with r.left 50
  // and r.right 40 the width becomes 0. LayoutChildren can produce such rectangles when the pane
  // is smaller than its bars and rulers.
  const int width = std::max<LONG>(r.right - r.left, 0);
  const int height = std::max<LONG>(r.bottom - r.top, 0);
  // GetWindowRect answers in screen coordinates, so both corners are mapped into the parent's
  // client area before they are compared with r.
  RECT now{};
  ::GetWindowRect(window, &now);
  ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&now), 2);
  if (now.left == r.left && now.top == r.top && now.right - now.left == width &&
      now.bottom - now.top == height) {
    // False also tells LayoutChildren that the pane's own window stayed where it was, and then it
    // skips the invalidation of the drawing area.
    return false;
  }
  ::MoveWindow(window, r.left, r.top, width, height, TRUE);
  return true;
}

bool Place(CWnd* window, const RECT& r) { return window && Place(window->m_hWnd, r); }

// Shows or hides a window unless it is so already: showing a shown window
// again would have its parent repaint over it.
void Show(HWND window, bool show) {
  // IsWindowVisible also looks at the ancestors, so a child counts as hidden while its parent is
  // hidden.
  if (window && (IsWindowVisible(window) != FALSE) != show) {
    ::ShowWindow(window, show ? SW_SHOW : SW_HIDE);
  }
}

void Show(CWnd* window, bool show) {
  if (window && window->m_hWnd) Show(window->m_hWnd, show);
}

}  // namespace

// Like the getters below, this lends a pointer that children_ owns. It is null before children_
// exists and while this child has not been created, so callers must test it.
CPaneRuler* CEditPane::GetVerticalRuler() const {
  return children_ ? children_->verticalRuler.get() : nullptr;
}
CPaneRuler* CEditPane::GetHorizontalRuler() const {
  return children_ ? children_->horizontalRuler.get() : nullptr;
}
CRulerCornerBox* CEditPane::GetRulerCorner() const {
  return children_ ? children_->corner.get() : nullptr;
}
CPaneStatusBox* CEditPane::GetStatusBox() const {
  return children_ ? children_->statusBox.get() : nullptr;
}
CSplitterBox* CEditPane::GetSplitBoxBesideVertical() const {
  return children_ ? children_->splitBesideVertical.get() : nullptr;
}
CSplitterBox* CEditPane::GetSplitBoxBesideHorizontal() const {
  return children_ ? children_->splitBesideHorizontal.get() : nullptr;
}
// The tip is a member of children_ and not a separate allocation, so having children_ is not
// enough: the pointer is given out only once the tip's window has been created.
PaneToolTip* CEditPane::GetTipControl() const {
  return children_ && children_->tip.IsCreated() ? &children_->tip : nullptr;
}
// This is the whole area last passed to LayoutChildren, before the inset and before rulers and
// bars are taken off; it is not the drawing area.
RECT CEditPane::GetAreaRect() const { return children_ ? children_->area : RECT{}; }

void CEditPane::SetStatusBoxDisabled(int flags, int disabled) {
  if (CPaneStatusBox* box = GetStatusBox()) box->SetCellDisabled(flags, disabled);
}

// May be called again: pieces that exist are kept and the missing ones are tried anew, so a call
// after a partial failure fills the gaps. The result is true only when both bars, the status box
// and both split boxes exist. All start without a position, which LayoutChildren gives them.
bool CEditPane::CreateScrollBars() {
  if (!view_ || !view_->m_hWnd) return false;
  if (!children_) children_ = std::make_unique<PaneChildWindows>();
  const HWND parent = view_->m_hWnd;
  // The index is cut to 16 bits before the shift, so a negative one is not sign-extended. Index 2
  // gives 0x20000 for the vertical pieces and 0x20001 for the horizontal ones.
  const UINT id = static_cast<UINT>(static_cast<uint16_t>(index_)) << kStripIndexShift;
  const DWORD shown = state_.scrollBars ? WS_VISIBLE : 0;
  if (!vScroll_) vScroll_ = CtlCreate(CTLS_VERT | shown, 0, 0, 0, 0, parent, id);
  if (!hScroll_)
    hScroll_ = CtlCreate(CTLS_HORZ | shown, 0, 0, 0, 0, parent, id + kHorizontalIdOffset);
  PaneChildWindows& c = *children_;
  if (!c.statusBox) {
    // The box is stored only after its window was created, so a non-null member here means a
    // created window and a failed attempt is retried by the next call.
    auto box = std::make_unique<CPaneStatusBox>(this);
    if (box->CreateBox(parent, kStatusBoxId, shown)) c.statusBox = std::move(box);
  }
  if (!c.splitBesideVertical) {
    auto box = std::make_unique<CSplitterBox>(view_, this);
    // A split box starts visible only if the scroll bars are on and its own switch is too, the
    // same condition that ShowChildren applies.
    const DWORD style = state_.splitBesideVertical ? shown : 0;
    if (box->CreateBox(parent, id, style)) c.splitBesideVertical = std::move(box);
  }
  if (!c.splitBesideHorizontal) {
    auto box = std::make_unique<CSplitterBox>(view_, this);
    const DWORD style =
        CSplitterBox::kBesideHorizontalBar | (state_.splitBesideHorizontal ? shown : 0);
    if (box->CreateBox(parent, id + kHorizontalIdOffset, style)) {
      c.splitBesideHorizontal = std::move(box);
    }
  }
  return vScroll_ && hScroll_ && c.statusBox && c.splitBesideVertical && c.splitBesideHorizontal;
}

// Unlike CreateScrollBars this is all or nothing, and each successful call builds a fresh set that
// replaces the former one. The three are held in locals until all their windows exist, so a
// failure leaves the members as they were.
bool CEditPane::CreateRulers() {
  if (!view_ || !view_->m_hWnd) return false;
  if (!children_) children_ = std::make_unique<PaneChildWindows>();
  PaneChildWindows& c = *children_;
  const HWND parent = view_->m_hWnd;
  const UINT id = static_cast<UINT>(static_cast<uint16_t>(index_)) << kStripIndexShift;
  const DWORD shown = GetDisplayScale() ? WS_VISIBLE : 0;
  auto vertical = std::make_unique<CPaneRuler>(this);
  auto horizontal = std::make_unique<CPaneRuler>(this);
  auto corner = std::make_unique<CRulerCornerBox>(this);
  if (!vertical->CreateRuler(parent, id, shown) ||
      !horizontal->CreateRuler(parent, id + kHorizontalIdOffset, CPaneRuler::kHorizontal | shown) ||
      !corner->CreateBox(parent, id, shown)) {
    return false;  // the three are destroyed with their objects
  }
  c.verticalRuler = std::move(vertical);
  c.horizontalRuler = std::move(horizontal);
  c.corner = std::move(corner);
  // The pane lies behind the corner, which overlaps its top-left pixel row.
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, c.corner->m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return true;
}

// The tip is created on the pane's own window, not on the view's as the other children are, so
// that window must exist first.
bool CEditPane::CreateTipControl() {
  if (!m_hWnd) return false;
  if (!children_) children_ = std::make_unique<PaneChildWindows>();
  return children_->tip.Create(m_hWnd, std::u16string());
}

void CEditPane::ShowChildren(bool show) {
  // The scroll bars are handles of the pane itself and can exist without children_, so they are
  // handled here on their own.
  if (!children_) {
    for (HWND bar : {vScroll_, hScroll_}) Show(bar, show && state_.scrollBars);
    return;
  }
  PaneChildWindows& c = *children_;
  // The show argument is combined with the pane's switches: false hides every child, while true
  // reveals just those whose switches are on.
  const bool rulers = show && GetDisplayScale();
  Show(c.verticalRuler.get(), rulers);
  Show(c.horizontalRuler.get(), rulers);
  Show(c.corner.get(), rulers);
  const bool bars = show && state_.scrollBars;
  Show(vScroll_, bars);
  Show(hScroll_, bars);
  Show(c.statusBox.get(), bars);
  Show(c.splitBesideVertical.get(), bars && state_.splitBesideVertical);
  Show(c.splitBesideHorizontal.get(), bars && state_.splitBesideHorizontal);
}

// Places the children from the outside in. Rulers take the top and left, bars the bottom and
// right, and the pane's own window gets the rest. With rect 0, 0, 400, 300, no inset, no rulers
// and h of 17, the drawing area becomes 0, 0, 383, 283.
void CEditPane::LayoutChildren(const RECT& rect) {
  if (!children_) children_ = std::make_unique<PaneChildWindows>();
  PaneChildWindows& c = *children_;
  // The rectangle is kept as it came, without the inset. RelayoutChildren passes it in again, and
  // an area already inset would shrink with each layout.
  c.area = rect;
  c.laidOut = true;
  int inset = 0;
  // A slide show fills its whole area. Where several panes share the view, each gives up half a
  // frame width per side, so with a frame of 4 two adjoining panes leave 4 pixels between them.
  if (kind_ != kKindSlideShow && view_) {
    const int frame = GetSystemMetrics(SM_CXFRAME);
    if (view_->GetPaneCount() < 2) {
      inset = view_->GetBorderFlag() ? kBorderInset : 0;
    } else {
      inset = frame / 2;
    }
  }
  const RECT r{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
  RECT drawing = r;
  const bool visible = m_hWnd && IsWindowVisible(m_hWnd);
  const bool rulers = GetDisplayScale() != 0;
  const bool bars = state_.scrollBars != 0;
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  const int frame = GetSystemMetrics(SM_CXFRAME);

  if (rulers) {
    // With bars the ruler ends level with the top of the horizontal bar: r.bottom 300 and h 17
    // give 300 - 18 + 1 = 283, the same as y0 below. Without bars it reaches one pixel past the
    // edge, 301.
    const int rulerBottom = r.bottom - (bars ? h + 1 : 0) + 1;
    Place(c.verticalRuler.get(),
          RECT{r.left, r.top + kRulerThickness, r.left + kRulerThickness, rulerBottom});
    Place(c.horizontalRuler.get(),
          RECT{r.left + kRulerThickness, r.top, r.right, r.top + kRulerThickness});
    Place(c.corner.get(), RECT{r.left, r.top, r.left + kRulerThickness, r.top + kCornerHeight});
    drawing.left = r.left + kRulerThickness;
    drawing.top = r.top + kRulerThickness;
  }
  Show(c.verticalRuler.get(), rulers && visible);
  Show(c.horizontalRuler.get(), rulers && visible);
  Show(c.corner.get(), rulers && visible);

  if (bars) {
    // The height of a horizontal bar also serves as the width of the vertical one, so the space
    // left between their ends is a square with side h.
    const int y0 = r.bottom - h;
    const int x0 = r.right - h;
    const int barTop = rulers ? r.top + kRulerThickness : r.top;
    if (state_.splitBesideVertical) {
      // The split box overlaps its neighbours by one pixel at both ends. With y0 283 and a frame
      // of 4 it covers rows 278 to 283, while the bar above it stops before row 279.
      Place(c.splitBesideVertical.get(), RECT{x0, y0 - frame - 1, r.right, y0 + 1});
      Place(vScroll_, RECT{x0, barTop, r.right, y0 - frame});
    } else {
      Place(vScroll_, RECT{x0, barTop, r.right, y0});
    }
    // This must come before GetTotalWidth, whose result sets both the status box's right edge and
    // the left end of the horizontal bar.
    if (c.statusBox) c.statusBox->TakeZoomLabelLength();
    const int boxWidth = c.statusBox ? c.statusBox->GetTotalWidth() : 0;
    Place(c.statusBox.get(), RECT{r.left, y0, r.left + boxWidth, r.bottom});
    if (state_.splitBesideHorizontal) {
      Place(c.splitBesideHorizontal.get(), RECT{x0 - frame - 1, y0, x0 + 1, r.bottom});
      Place(hScroll_, RECT{r.left + boxWidth, y0, x0 - frame, r.bottom});
    } else {
      Place(hScroll_, RECT{r.left + boxWidth, y0, x0, r.bottom});
    }
    // While the pane's window is hidden the bars are placed but not shown; ShowChildren can reveal
    // them later. Hiding them in the other branch does not depend on this.
    if (visible) {
      Show(vScroll_, true);
      Show(hScroll_, true);
      Show(c.statusBox.get(), true);
      Show(c.splitBesideVertical.get(), state_.splitBesideVertical != 0);
      Show(c.splitBesideHorizontal.get(), state_.splitBesideHorizontal != 0);
      if (view_ && view_->m_hWnd) {
        // The square where the bars meet belongs to the view, so the view has to repaint it. It
        // runs to the edges of rect, not r, and so takes in the inset strip as well.
        const RECT square{x0, y0, rect.right, rect.bottom};
        ::InvalidateRect(view_->m_hWnd, &square, TRUE);
      }
    }
    drawing.right = x0;
    drawing.bottom = y0;
  } else {
    for (HWND bar : {vScroll_, hScroll_}) Show(bar, false);
    Show(c.statusBox.get(), false);
    Show(c.splitBesideVertical.get(), false);
    Show(c.splitBesideHorizontal.get(), false);
  }
  // The drawing window comes last, when rulers and bars have taken their share, and is repainted
  // in full only if it really moved or changed size.
  if (m_hWnd && Place(m_hWnd, drawing)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CEditPane::SetDisplayScale(int32_t on) {
  if (state_.rulers == on) return;
  SetSwitch(state_.rulers, on);
  RelayoutChildren();
}

// Does nothing until a first LayoutChildren has recorded an area, since there would be no
// rectangle to lay out in.
void CEditPane::RelayoutChildren() {
  if (children_ && children_->laidOut && m_hWnd) LayoutChildren(children_->area);
}

// Runs action on the rulers and corner while they are shown and on the
// status box and split boxes while the scroll bars are.
template <typename Action>
void CEditPane::ForShownChildren(Action action) const {
  // The choice follows the pane's switches, not the windows' actual visibility. A split box is
  // therefore included whenever the bars are on, even if its own switch is off.
  if (!children_) return;
  const PaneChildWindows& c = *children_;
  auto run = [&](const CWnd* window) {
    if (window && window->m_hWnd) action(window->m_hWnd);
  };
  if (GetDisplayScale()) {
    run(c.verticalRuler.get());
    run(c.horizontalRuler.get());
    run(c.corner.get());
  }
  if (state_.scrollBars) {
    run(c.statusBox.get());
    run(c.splitBesideVertical.get());
    run(c.splitBesideHorizontal.get());
  }
}

void CEditPane::InvalidateChildren() {
  ForShownChildren([](HWND window) { ::InvalidateRect(window, nullptr, TRUE); });
}

// UpdateWindow paints at once, without waiting for the message queue, but only where something has
// been invalidated; call InvalidateChildren first for a full repaint.
void CEditPane::UpdateChildren() {
  ForShownChildren([](HWND window) { ::UpdateWindow(window); });
}

// The offsets tell how far the view moved, so the ruler's picture goes the other way: pixelsX of
// 10 shifts it 10 pixels to the left. Only the uncovered strip is invalidated and then painted at
// once.
void CEditPane::ScrollRulersBy(int32_t pixelsX, int32_t pixelsY) {
  if (!children_ || !GetDisplayScale()) return;
  CPaneRuler* horizontal = children_->horizontalRuler.get();
  CPaneRuler* vertical = children_->verticalRuler.get();
  if (horizontal && horizontal->m_hWnd && pixelsX != 0) {
    // The mark is reset before the scroll, because ScrollWindowEx copies whatever pixels are on
    // the ruler to their new place.
    horizontal->SetMark(nullptr);
    RECT scrolled{};
    ::GetClientRect(horizontal->m_hWnd, &scrolled);
    // The unit box at the right end is left out of both the scrolled and the clipping rectangle,
    // so it stays put while the scale moves beside it.
    scrolled.right -= horizontal->GetUnitBoxWidth();
    ::ScrollWindowEx(horizontal->m_hWnd, -pixelsX, 0, &scrolled, &scrolled, nullptr, nullptr,
                     SW_INVALIDATE);
    ::UpdateWindow(horizontal->m_hWnd);
  }
  if (vertical && vertical->m_hWnd && pixelsY != 0) {
    vertical->SetMark(nullptr);
    ::ScrollWindowEx(vertical->m_hWnd, 0, -pixelsY, nullptr, nullptr, nullptr, nullptr,
                     SW_INVALIDATE);
    ::UpdateWindow(vertical->m_hWnd);
  }
}
