// The view control's bookkeeping of its panes and splitters: focus and
// active pane, hit tests, capture, automatic scrolling, the frame around
// the focused pane, joint display and the layout operation codes.
#include <algorithm>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "interaction/MouseMode.h"
#include "view/PaneSplitter.h"
#include "files/RecordBuffer.h"
#include "win/Input.h"
#include "win/SystemInfo.h"

namespace {

// The width in pixels of the band inside the client area's edges that already scrolls for kind 2
// in StartAutoScroll.
constexpr int kDravViewPanesAutoScrollMargin = 10;
constexpr int kDravViewPanesOtherFrameWidth = 3;
constexpr int kDravViewPanesFrameOverlap = 2;
constexpr int kDravViewPanesIndexInvalidBit = 0x8000;
// The mode the view gives the layout object of its first pane.
constexpr int kViewPaneLayoutMode = 2;
// The mode type of the zoom mode, in which the focus stays where it is.
constexpr int kDravViewPanesZoomModeType = 77;
// The automatic scrolling the mouse over the panes asks for: any point
// outside the pane's client area.
constexpr int kDravViewPanesOutsideKind = 0;

// The key-scroll code for a point's position: [row][column] with row 0
// above, 1 below, 2 neither and column 0 left, 1 right, 2 neither.
constexpr int kDravViewPanesScrollCodes[3][3] = {{16, 18, 12}, {17, 19, 13}, {14, 15, 0}};

// Above wins over below and left over right. Above and left give 16, above alone 12, right alone
// 15, and a point on no side gives 0, which StartAutoScroll takes as no scrolling.
int ScrollCodeFor(bool left, bool right, bool above, bool below) {
  const int row = above ? 0 : below ? 1 : 2;
  const int column = left ? 0 : right ? 1 : 2;
  return kDravViewPanesScrollCodes[row][column];
}

RECT ScreenClientRectOf(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  POINT corner{0, 0};
  ClientToScreen(window, &corner);
  OffsetRect(&rect, corner.x, corner.y);
  return rect;
}

// Returns null for a negative index, one past the end, or one with bit 15 set. The last also
// catches a 16-bit -1 that arrives as 65535.
void* ItemAt(const CPtrList& list, int index) {
  if (index < 0 || (index & kDravViewPanesIndexInvalidBit) != 0) return nullptr;
  POSITION p = list.FindIndex(index);
  return p ? list.GetAt(p) : nullptr;
}

// Compares pointers without following them, so a pointer to an object that may already be gone can
// be looked up. Null and unknown items give -1.
int IndexOf(const CPtrList& list, const void* item) {
  if (!item) return -1;
  int index = 0;
  for (POSITION p = list.GetHeadPosition(); p; ++index) {
    if (list.GetNext(p) == item) return index;
  }
  return -1;
}

}  // namespace

CEditPane* CDravView::GetDefaultPane() const {
  return CurrentList().IsEmpty() ? nullptr : static_cast<CEditPane*>(CurrentList().GetHead());
}

CEditPane* CDravView::GetPaneAtIndex(int index) const {
  return static_cast<CEditPane*>(ItemAt(CurrentList(), index));
}

int CDravView::RemovePaneAtIndex(int index) {
  CEditPane* pane = GetPaneAtIndex(index);
  return pane ? RemovePane(pane) : 0;
}

// Works on panes of the current layout's list alone; others give 0. The splitters go before the
// pane is destroyed, since they hold pointers to it.
int CDravView::RemovePane(CEditPane* pane) {
  if (!pane || !CurrentList().Find(pane)) return 0;
  // After nested splits a pane can sit in two splitters: none may keep it.
  while (CPaneSplitter* splitter = FindSplitterOfPane(pane)) RemoveSplitter(splitter);
  DestroyPane(pane);
  return 1;
}

// Counts over the panes of all layouts. GetPaneAtIndex takes an index into the current layout's
// list, which is what GetPaneListIndex returns.
int CDravView::GetPaneIndex(const CEditPane* pane) const { return IndexOf(allPanes_, pane); }

// Counts only panes that have a window: if the second of three has none, the third gets index 1. A
// pane without a window gives -1.
int CDravView::GetPaneWindowIndex(const CEditPane* pane) const {
  if (!pane || !pane->m_hWnd) return -1;
  int index = 0;
  for (POSITION p = allPanes_.GetHeadPosition(); p;) {
    const auto* other = static_cast<CEditPane*>(allPanes_.GetNext(p));
    if (other == pane) return index;
    if (other->m_hWnd) ++index;
  }
  return -1;
}

// On a hit the point is changed to the pane's client coordinates; on a miss it stays in screen
// coordinates. Callers that still need the screen point use FindPaneAtScreenXY, which works on a
// copy.
CEditPane* CDravView::FindPaneAtScreenPoint(POINT* point) const {
  for (POSITION p = GetFirstPanePosition(); p;) {
    CEditPane* pane = GetNextPane(p);
    if (!pane->m_hWnd) continue;
    const RECT rect = ScreenClientRectOf(pane->m_hWnd);
    if (!PtInRect(&rect, *point)) continue;
    point->x -= rect.left;
    point->y -= rect.top;
    return pane;
  }
  return nullptr;
}

CEditPane* CDravView::FindPaneAtScreenXY(int x, int y) const {
  POINT point{x, y};
  return FindPaneAtScreenPoint(&point);
}

// The explicitly set pane comes first, then the focus pane, then the first of the current list.
// Null is left for a list without panes.
CEditPane* CDravView::GetActivePane() const {
  if (activePane_) return activePane_;
  return focusPane_ ? focusPane_ : GetDefaultPane();
}

// Null is allowed and makes GetActivePane fall back to the focus pane. Each call also makes this
// the document's active view.
void CDravView::SetActivePane(CEditPane* pane) {
  activePane_ = pane;
  if (AttachedDocument()) AttachedDocument()->SetActiveView(this);
}

// The last mouse point, from the view's client area through the screen to
// the active pane's client area into document units, corrected by the
// pane's snapping. While the display is locked, a mode that tracks the
// mouse gets the cursor's own position instead (the view's last point may
// be stale then), without snapping.
void CDravView::GetMouseDocPoint(POINT* point) const {
  CEditPane* pane = GetActivePane();
  // The caller's point stays as it was when there is no pane or window to measure against, so it
  // should hold a usable value beforehand.
  if (!point || !pane || !pane->m_hWnd || !m_hWnd) return;
  CMouseMode* mode = AttachedDocument() ? AttachedDocument()->GetCurrentMode() : nullptr;
  if (TheDravApp().IsDisplayLocked() && mode && mode->GetState() == CMouseMode::kStateTracking) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(pane->m_hWnd, &cursor);
    *point = POINT{pane->ClientToDocX(cursor.x), pane->ClientToDocY(cursor.y)};
    return;
  }
  POINT at = lastMousePoint_;
  ClientToScreen(m_hWnd, &at);
  ScreenToClient(pane->m_hWnd, &at);
  pane->ClientToDocPoint(&at);
  pane->SnapPoint(&at, mode, 0, 0);
  *point = at;
}

// Without a pane the document's first page index stands in, and without a document 0.
int CDravView::GetCurrentPage() const {
  CEditPane* pane = GetActivePane();
  if (pane) return pane->GetCurrentPage();
  return AttachedDocument() ? AttachedDocument()->GetFirstPageIndex() : 0;
}

// UpdateWindow paints the invalidated pane at once instead of waiting for the message queue. This
// happens only while embeddedControls_ is exactly 1.
void CDravView::RedrawFocusPaneNow() {
  if (embeddedControls_ != 1 || !focusPane_ || !focusPane_->m_hWnd) return;
  focusPane_->Invalidate(TRUE);
  focusPane_->UpdateWindow();
}

void CDravView::CapturePane(int flag) { CaptureMouseTo(flag == 1 ? focusPane_ : GetActivePane()); }

int CDravView::CaptureMouseTo(CEditPane* pane) {
  if (!pane || !pane->m_hWnd) return 0;
  pane->SetCapture();
  return 1;
}

// Returns 1 after scrolling the active pane one step and setting the timer, otherwise 0. Kinds 1
// and 4 never scroll, kind 2 scrolls near the edges, and the others only outside the client area.
int CDravView::StartAutoScroll(POINT p, int kind) {
  constexpr int kNoScrollKinds[] = {1, 4};
  if (std::find(std::begin(kNoScrollKinds), std::end(kNoScrollKinds), kind) !=
      std::end(kNoScrollKinds)) {
    return 0;
  }
  CEditPane* pane = GetActivePane();
  if (!pane || !pane->m_hWnd) return 0;
  const RECT r = ScreenClientRectOf(pane->m_hWnd);
  int code = 0;
  // Kind 2 takes the band from the window's outer edge to the margin inside the client area. With
  // the window's left edge at 98 and the client area's at 100, x from 99 to 109 scrolls left.
  if (kind == 2) {
    RECT f{};
    pane->GetWindowRect(&f);
    const int m = kDravViewPanesAutoScrollMargin;
    const bool left = f.left < p.x && p.x < r.left + m;
    const bool top = f.top < p.y && p.y < r.top + m;
    const bool right = r.right - m < p.x && p.x < f.right;
    const bool bottom = r.bottom - m < p.y && p.y < f.bottom;
    code = ScrollCodeFor(left, right, top, bottom);
  } else {
    // For a client area from 100 to 500, x of 99 is left of it, 499 still inside and 500 right of
    // it.
    code = ScrollCodeFor(p.x < r.left, p.x >= r.right, p.y < r.top, p.y >= r.bottom);
  }
  if (code == 0) return 0;
  // The first step is taken at once, before the timer is set.
  pane->KeyScroll(code, 0);
  pane->SetAutoScrolling(true);
  SetTimer(kAutoScrollTimer, kAutoScrollPeriod);
  return 1;
}

// Numbers count from 1, so 1 is index 0 of the current list. It calls ChangeFocusPane directly, so
// naming the pane that has the focus also succeeds, where SetFocusPane would answer 1 for no
// change.
int CDravView::ChangeActiveWindow(int number) {
  if (number < 1 || number > GetPaneCount() || IsFocusLocked()) return 0;
  CEditPane* pane = GetPaneAtIndex(number - 1);
  if (!pane) return 0;
  ChangeFocusPane(focusPane_, pane);
  return 1;
}

// Follows the mouse while a mode is at work: the focus moves to another pane that shows the same
// page, or else the view may scroll. TRUE means that the focus moved; scrolling returns FALSE.
BOOL CDravView::ActivatePaneAt(POINT screenPoint) {
  CDravDoc* document = AttachedDocument();
  CMouseMode* mode = document ? document->GetCurrentMode() : nullptr;
  if (!focusPane_ || !mode || mode->GetState() == CMouseMode::kStateIdle) return FALSE;
  CEditPane* pane = FindPaneAtScreenXY(screenPoint.x, screenPoint.y);
  // In the figure-stepping layout the panes must also be of the same type, since an equal page
  // number alone does not make them match there.
  const bool samePage =
      pane && pane != focusPane_ && pane->GetCurrentPage() == focusPane_->GetCurrentPage() &&
      (layout_ != kLayoutFigureStepping || pane->GetType() == focusPane_->GetType());
  // SetFocusPane stands last because it already changes the focus; the other conditions must hold
  // first. Its 0 means changed and -1 locked, and a locked focus goes on to the scrolling below.
  if (samePage && document->GetInputModeType() != kDravViewPanesZoomModeType && !dragState_ &&
      SetFocusPane(pane) == 0) {
    pane->TakeCrosshair();
    KillTimer(kAutoScrollTimer);
    document->SetMousePane(pane);
    return TRUE;
  }
  const bool modeScrolls = mode->AllowsAutoScroll() != 0;
  // A mode that takes points off the page also takes a point outside the
  // view window (the pane's tracking passes it on): there the drag leaves
  // the view, which scrolling would never let it do.
  const RECT viewClient = ScreenClientRectOf(m_hWnd);
  const bool leavesView = mode->AllowsOutsidePage() == 1 && !PtInRect(&viewClient, screenPoint);
  // StartAutoScroll comes last for the same reason: it scrolls and sets the timer. When a
  // condition fails or it returns 0, the timer is stopped below, so that scrolling ends once the
  // mouse is back inside.
  if (document->GetApp()->Settings().autoScroll != 0 && modeScrolls && !leavesView &&
      layout_ == kLayoutNormal && StartAutoScroll(screenPoint, kDravViewPanesOutsideKind)) {
    return FALSE;
  }
  KillTimer(kAutoScrollTimer);
  return FALSE;
}

// Returns 1 when the pane has the focus already, -1 when the focus is locked, and 0 both after a
// change and for a null pane. The test for the same pane comes before the lock.
int CDravView::SetFocusPane(CEditPane* pane) {
  if (pane && pane == focusPane_) return 1;
  if (IsFocusLocked()) return -1;
  if (!pane) return 0;
  ChangeFocusPane(focusPane_, pane);
  return 0;
}

// Makes the change without asking for the lock, so callers check IsFocusLocked themselves. The old
// pane may be null, the new one may not.
void CDravView::ChangeFocusPane(CEditPane* oldPane, CEditPane* newPane) {
  // With a single pane, or outside the normal layout, no frame is painted.
  if (layout_ == kLayoutNormal && GetPaneCount() > 1 && m_hWnd) {
    const CDravControlApp& app = TheDravApp();
    if (oldPane) PaintPaneFrame(app.GetSystemColour(COLOR_INACTIVECAPTION), oldPane);
    // Painted after the old pane's frame, so that the active colour wins where the two overlap and
    // frameRegion_ and frameOwner_ end up with the new pane.
    PaintPaneFrame(app.GetSystemColour(COLOR_ACTIVECAPTION), newPane);
  }
  (oldPane ? oldPane : newPane)->SetFocusFlag(false);
  newPane->SetFocusFlag(true);
  // Set before the notifications, so that code they reach already finds the new focus pane.
  focusPane_ = newPane;
  if (AttachedDocument()) {
    if (oldPane) oldPane->NotifyDeactivated();
    newPane->NotifyActivated();
  }
  AfterFocusPaneChange(newPane);
}

void CDravView::AfterFocusPaneChange(CEditPane* newPane) {
  if (CDravDoc* document = AttachedDocument()) document->FireRedrawScrollPallet(newPane, false);
}

// Four strips around the pane in the view's client area (left, top, right,
// bottom), the side and bottom strips one menu height longer outside
// layout 0.
std::array<RECT, 4> CDravView::PaneFrameStrips(CEditPane* pane) const {
  const bool normal = layout_ == kLayoutNormal;
  const int w = normal ? GetSystemMetrics(SM_CXFRAME) / 2 : kDravViewPanesOtherFrameWidth;
  const int extra = normal ? 0 : GetSystemMetrics(SM_CYMENU);
  RECT r{};
  pane->GetWindowRect(&r);
  // Turns the screen rectangle into the view's client coordinates, treating it as two points. A
  // pane at (100,100)-(300,200) with a width of 4 in the normal layout gets a left strip of
  // (96,96)-(100,204) and a top strip of (96,96)-(304,100).
  MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  return {{
      {r.left - w, r.top - w, r.left, r.bottom + w + extra},
      {r.left - w, r.top - w, r.right + w, r.top},
      {r.right, r.top - w, r.right + w, r.bottom + w + extra},
      {r.left - w, r.bottom + extra, r.right + w, r.bottom + w + extra},
  }};
}

// Paints the strips and remembers them, each widened towards the pane, as
// the pane-frame region.
void CDravView::PaintPaneFrame(COLORREF colour, CEditPane* pane) {
  if (!pane || !pane->m_hWnd || !m_hWnd) return;
  const std::array<RECT, 4> strips = PaneFrameStrips(pane);
  const int o = kDravViewPanesFrameOverlap;
  const RECT widened[] = {
      {strips[0].left, strips[0].top, strips[0].right + o, strips[0].bottom},
      {strips[1].left, strips[1].top, strips[1].right, strips[1].bottom + o},
      {strips[2].left - o, strips[2].top, strips[2].right, strips[2].bottom},
      {strips[3].left, strips[3].top - o, strips[3].right, strips[3].bottom},
  };
  HDC dc = GetDC(m_hWnd);
  HBRUSH brush = CreateSolidBrush(colour);
  // The view owns the region. The one of the previous call is freed here, so the member describes
  // the frame painted last and no earlier ones.
  if (frameRegion_) DeleteObject(frameRegion_);
  // CombineRgn needs an existing region as its destination, so the union starts from an empty one.
  frameRegion_ = CreateRectRgn(0, 0, 0, 0);
  for (size_t i = 0; i < strips.size(); ++i) {
    FillRect(dc, &strips[i], brush);
    HRGN part = CreateRectRgnIndirect(&widened[i]);
    CombineRgn(frameRegion_, frameRegion_, part, RGN_OR);
    DeleteObject(part);
  }
  DeleteObject(brush);
  ReleaseDC(m_hWnd, dc);
  frameOwner_ = pane;
}

// Reaches the panes of all layouts, not just those of the current one, and the splitters with
// them.
void CDravView::EnablePanes(BOOL enable) {
  for (POSITION p = allPanes_.GetHeadPosition(); p;) {
    auto* pane = static_cast<CEditPane*>(allPanes_.GetNext(p));
    if (pane->m_hWnd) EnableWindow(pane->m_hWnd, enable);
  }
  for (POSITION p = splitters_.GetHeadPosition(); p;) {
    static_cast<CPaneSplitter*>(splitters_.GetNext(p))->Enable(enable != FALSE);
  }
}

int CDravView::CopyPaneState(CEditPane* target, const CEditPane* source) {
  if (!target || !source) return 0;
  target->SetDisplayState(source->GetDisplayState());
  return 1;
}

void CDravView::SetJointV(bool on) {
  SetJoint(kJointV, on, kJointVOnCode, kJointVOffCode, GetJointH());
}
void CDravView::SetJointH(bool on) {
  SetJoint(kJointH, on, kJointHOnCode, kJointHOffCode, GetJointV());
}

// Shared by both joints; otherSet tells whether the other one is on. The flag changes even without
// a window, while the operation codes need one.
void CDravView::SetJoint(uint8_t bit, bool on, uint32_t onCode, uint32_t offCode, bool otherSet) {
  if (on) {
    jointFlags_ |= bit;
    // Panes about to move together first take over the focus pane's position and zoom.
    if (focusPane_) SyncPanesToPane(focusPane_);
  } else {
    jointFlags_ &= static_cast<uint8_t>(~bit);
  }
  if (!m_hWnd) return;
  if (on) {
    ProhibitOperation(onCode);
    AllowOperation(offCode);
    // Turning both on is pointless once both are: with the other joint off the code stays allowed,
    // with it on it is prohibited.
    otherSet ? ProhibitOperation(kJointBothOnCode) : AllowOperation(kJointBothOnCode);
    AllowOperation(kJointBothOffCode);
  } else {
    AllowOperation(onCode);
    ProhibitOperation(offCode);
    // The mirror case: turning both off stays possible as long as the other joint is still on.
    otherSet ? AllowOperation(kJointBothOffCode) : ProhibitOperation(kJointBothOffCode);
    AllowOperation(kJointBothOnCode);
  }
}

// Drops both joints and brings the codes in line with the number of panes. A single pane has
// nothing to join, so all of them are prohibited; with more, only the codes for turning joints off
// are.
void CDravView::PostLayoutUpdates() {
  jointFlags_ = 0;
  if (!m_hWnd) return;
  if (GetPaneCount() > 1) {
    AllowOperation(kJointVOnCode);
    AllowOperation(kJointHOnCode);
    ProhibitOperation(kJointVOffCode);
    ProhibitOperation(kJointHOffCode);
    AllowOperation(kJointBothOnCode);
  } else {
    for (uint32_t code :
         {kJointVOnCode, kJointVOffCode, kJointHOnCode, kJointHOffCode, kJointBothOnCode}) {
      ProhibitOperation(code);
    }
  }
  ProhibitOperation(kJointBothOffCode);
}

void CDravView::SyncPanesToPane(CEditPane* pane) {
  if (!pane) return;
  constexpr uint8_t kFirstFittingZoom = 2;
  constexpr uint8_t kLastFittingZoom = 9;
  // Special zooms 2 to 9 are cleared before the loop, so that the state copied to the other panes
  // is the one after the reset.
  if (pane->GetZoomSpecial() >= kFirstFittingZoom && pane->GetZoomSpecial() <= kLastFittingZoom) {
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  }
  const PaneDisplayState& from = pane->GetDisplayState();
  for (POSITION p = GetFirstPanePosition(); p;) {
    CEditPane* other = GetNextPane(p);
    if (other == pane) continue;
    PaneDisplayState state = other->GetDisplayState();
    state.marginArea = from.marginArea;
    state.deskTop = from.deskTop;
    state.rulers = from.rulers;
    state.specialZoom = from.specialZoom;
    state.zoom = from.zoom;
    // The other pane takes over the corner but keeps its own extent: (0,0)-(200,100) synchronised
    // to a corner at (50,30) becomes (50,30)-(250,130).
    const LONG width = state.visible.right - state.visible.left;
    const LONG height = state.visible.bottom - state.visible.top;
    state.visible = {from.visible.left, from.visible.top, from.visible.left + width,
                     from.visible.top + height};
    other->SetDisplayState(state);
  }
}

// The active pane scrolls first; the loop skips it so that it does not move twice.
void CDravView::ScrollAllPanes(int code, int amount) {
  CEditPane* active = GetActivePane();
  if (active) active->ScrollByCode(code, amount);
  for (POSITION p = GetFirstPanePosition(); p;) {
    CEditPane* pane = GetNextPane(p);
    if (pane != active) pane->ScrollByCode(code, amount);
  }
}

CEditPane* CDravView::FindPaneOfScrollBar(HWND bar) const {
  // A pane without a scroll bar returns null for it, so a null handle would match the wrong pane.
  if (!bar) return nullptr;
  for (POSITION p = allPanes_.GetHeadPosition(); p;) {
    auto* pane = static_cast<CEditPane*>(allPanes_.GetNext(p));
    if (pane->GetVerticalScrollBar() == bar || pane->GetHorizontalScrollBar() == bar) return pane;
  }
  return nullptr;
}

// Splitters.

CPaneSplitter* CDravView::SplitPane(CEditPane* pane) {
  // Splits in the normal layout alone. The new pane and splitter are only linked into the view
  // here; windows, orientation and position follow in SplitPaneAt.
  if (!pane || layout_ != kLayoutNormal) return nullptr;
  CEditPane* second = CreatePane(CEditPane::kKindEdit);
  if (!second) return nullptr;
  // Looked up before the new splitter exists, because that one holds the pane too and would be
  // found as its own holder.
  CPaneSplitter* holder = FindSplitterOfPane(pane);
  CPaneSplitter* splitter = NewSplitter(pane, second);
  // A pane that a node holds already is split by a new node in its place.
  if (holder) holder->ReplacePaneWithNode(pane, splitter);
  return splitter;
}

// Orientation must be 0 or 1. Null means that no split stands afterwards, either because it was
// refused or because it was undone for lack of room.
CPaneSplitter* CDravView::SplitPaneAt(CEditPane* pane, int orientation, int percent,
                                      bool keepOnSide2) {
  if (!pane || (orientation != 0 && orientation != 1)) return nullptr;
  CPaneSplitter* splitter = SplitPane(pane);
  if (!splitter) return nullptr;
  CEditPane* second = splitter->GetSecondPane();
  CopyPaneState(second, pane);
  if (m_hWnd) CreatePaneWindows();
  splitter->PrepareSplit(static_cast<int16_t>(orientation), pane->GetAreaRect());
  // The node may go again at once when the pane has no room for two.
  splitter->SetSplitPercent(percent);
  // The splitter may have been deleted by the step before. Its pointer is only compared with the
  // list here and not followed until it is found.
  if (GetSplitterIndex(splitter) < 0) return nullptr;
  if (keepOnSide2) splitter->SwapSides();
  return splitter;
}

// Attaches a layout object to the pane only if the view has none. MergeSplitter and UnsplitAll
// call it after panes have gone.
void CDravView::KeepLayoutObjectFor(CEditPane* pane) {
  if (!pane || GetLayoutObject()) return;
  if (CPaneLayout* layout = CreateLayoutObject()) layout->Attach(pane, kViewPaneLayoutMode);
}

int CDravView::GetPaneListIndex(const CEditPane* pane) const {
  return IndexOf(CurrentList(), pane);
}

// The first splitter without a parent. In a well-formed tree there is just one; without splitters
// the result is null.
CPaneSplitter* CDravView::GetRootSplitter() const {
  for (POSITION p = splitters_.GetHeadPosition(); p;) {
    auto* splitter = static_cast<CPaneSplitter*>(splitters_.GetNext(p));
    if (!splitter->GetParent()) return splitter;
  }
  return nullptr;
}

CPaneSplitter* CDravView::GetSplitterAtIndex(int index) const {
  return static_cast<CPaneSplitter*>(ItemAt(splitters_, index));
}

int CDravView::GetSplitterIndex(const CPaneSplitter* splitter) const {
  return IndexOf(splitters_, splitter);
}

int CDravView::RemoveSplitterAtIndex(int index) {
  CPaneSplitter* splitter = GetSplitterAtIndex(index);
  if (!splitter) return 0;
  RemoveSplitter(splitter);
  return 1;
}

// The view keeps the splitter in splitters_ and deletes it in DropSplitter. The callback leads to
// MergeSplitter, which deletes the splitter that called it, so it must not be used afterwards
// without looking it up again.
CPaneSplitter* CDravView::NewSplitter(CEditPane* first, CEditPane* second) {
  auto* splitter = new CPaneSplitter(
      this, first, second, [this](CPaneSplitter& s, CEditPane* gonePane, CPaneSplitter* goneNode) {
        MergeSplitter(&s, gonePane, goneNode);
      });
  splitters_.AddTail(splitter);
  return splitter;
}

// Writes the number of records and then one record per splitter in list order, and returns the
// bytes written. A view without splitters, or a caller that asks for single, writes a count of 1
// and the single record.
uint32_t CDravView::WriteSplitElement(VdaHandle element, bool single) const {
  const auto count = static_cast<uint32_t>(splitters_.GetCount());
  CRecordBuffer head;
  head.Reserve(CRecordBuffer::kDocumentCapacity);
  head.PutU32(single || count == 0 ? 1 : count);
  uint32_t written = head.WriteTo(element);
  if (single || count == 0) return written + CPaneSplitter::SaveSingle(element);
  for (POSITION p = splitters_.GetHeadPosition(); p;) {
    const uint32_t bytes = GetNextSplitter(p)->Save(element);
    // A short record makes the whole result 0, though earlier records have already been written to
    // the element.
    if (bytes != CPaneSplitter::kRecordBytes) return 0;
    written += bytes;
  }
  return written;
}

// Checks that the splitters form one tree: a single root, matching parent links, and no node or
// pane held twice.
bool CDravView::IsSplitterTree() const {
  std::vector<const CPaneSplitter*> nodes;
  std::vector<const CEditPane*> panes;
  for (POSITION p = splitters_.GetHeadPosition(); p;) {
    const CPaneSplitter* node = GetNextSplitter(p);
    if (!node->GetParent()) nodes.push_back(node);
  }
  if (nodes.size() != 1) return false;
  // Goes by index because the vector grows as children are added, and iterators would become
  // invalid.
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (const CPaneSplitter* child : {nodes[i]->GetFirstNode(), nodes[i]->GetSecondNode()}) {
      if (!child) continue;
      // Refusing a node that was seen before also ends the walk when the links run in a circle.
      if (child->GetParent() != nodes[i] ||
          std::find(nodes.begin(), nodes.end(), child) != nodes.end()) {
        return false;
      }
      nodes.push_back(child);
    }
    for (const CEditPane* pane : {nodes[i]->GetFirstPane(), nodes[i]->GetSecondPane()}) {
      if (!pane) continue;
      if (std::find(panes.begin(), panes.end(), pane) != panes.end()) return false;
      panes.push_back(pane);
    }
  }
  // Nodes that form a circle apart from the root all have parents and are never reached; only the
  // count gives them away.
  return nodes.size() == static_cast<size_t>(splitters_.GetCount());
}

// Replaces the splitter tree by the one in the element and returns the bytes read. With 0 the
// previous tree is still in place.
uint32_t CDravView::ReadSplitElement(VdaHandle element) {
  CRecordBuffer head;
  head.Reserve(CRecordBuffer::kDocumentCapacity);
  if (head.ReadFrom(element, sizeof(uint32_t)) != sizeof(uint32_t)) return 0;
  const uint32_t count = head.GetU32();
  // A tree over n panes has n - 1 nodes; a single record holds one pane.
  const auto most = static_cast<uint32_t>(std::max(1, GetPaneCount() - 1));
  // The limit is checked before any memory is reserved for the records: 4 panes allow up to 3
  // nodes, and one pane allows 1.
  if (count == 0 || count > most) return 0;
  struct Record {
    uint8_t bytes[CPaneSplitter::kRecordBytes];
  };
  // All records are read before the tree is touched, so a short element needs no restoring.
  std::vector<Record> records(count);
  for (Record& record : records) {
    if (!CPaneSplitter::ReadRecord(element, record.bytes)) return 0;
  }
  // The old tree goes only once the new one stands.
  std::vector<CPaneSplitter*> old;
  for (POSITION p = splitters_.GetHeadPosition(); p;) old.push_back(GetNextSplitter(p));
  // The old nodes leave the list but stay alive in the vector, so that restore can put them back.
  splitters_.RemoveAll();
  auto restore = [&] {
    while (!splitters_.IsEmpty()) delete static_cast<CPaneSplitter*>(splitters_.RemoveHead());
    for (CPaneSplitter* node : old) splitters_.AddTail(node);
  };
  // All nodes are created empty before the first record is applied; record 0 then fills node 0,
  // record 1 node 1 and so on.
  for (uint32_t i = 0; i < count; ++i) NewSplitter(nullptr, nullptr);
  int index = 0;
  for (const Record& record : records) {
    if (!GetSplitterAtIndex(index++)->FromRecord(record.bytes)) {
      restore();
      return 0;
    }
  }
  // Each record may be readable by itself and still not fit the others, so the tree as a whole is
  // checked before the old one is given up.
  if (!IsSplitterTree()) {
    restore();
    return 0;
  }
  for (CPaneSplitter* node : old) delete node;
  RearrangePanes();
  return static_cast<uint32_t>(sizeof(uint32_t) + count * CPaneSplitter::kRecordBytes);
}

// A node left with one child gives its place to that child: its parent
// (or, at the root, the tree) holds the kept pane or node directly. What
// the merge dropped goes: a pane, or a node with its nodes and panes.
void CDravView::MergeSplitter(CPaneSplitter* merged, CEditPane* gonePane, CPaneSplitter* goneNode) {
  std::vector<CEditPane*> panes;
  if (gonePane) panes.push_back(gonePane);
  std::vector<CPaneSplitter*> nodes;
  if (goneNode) nodes.push_back(goneNode);
  // The list grows while it is walked, so the whole dropped branch is gathered, with the panes at
  // each level.
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (CPaneSplitter* child : {nodes[i]->GetFirstNode(), nodes[i]->GetSecondNode()}) {
      if (child) nodes.push_back(child);
    }
    for (CEditPane* pane : {nodes[i]->GetFirstPane(), nodes[i]->GetSecondPane()}) {
      if (pane) panes.push_back(pane);
    }
  }
  // The kept child moves up before the merged node is deleted. A root that keeps a pane needs
  // neither step, since the pane then simply stands without a splitter.
  if (CPaneSplitter* parent = merged->GetParent()) {
    parent->TakeChildOf(merged);
  } else if (CPaneSplitter* kept = merged->GetFirstNode()) {
    kept->MakeRoot();
  }
  // The nodes go before their panes, so that no pane removal finds a node
  // of the dropped part and takes the kept tree's nodes with it.
  nodes.push_back(merged);
  // DropSplitter takes out one node at a time; RemoveSplitter would climb to the parents and take
  // the kept part along.
  for (CPaneSplitter* node : nodes) DropSplitter(node);
  for (CEditPane* pane : panes) RemovePane(pane);
  KeepLayoutObjectFor(GetDefaultPane());
  RearrangePanes();
}

// Deletes a single node after the remaining ones have been told to forget it, so that none keeps a
// pointer to it. A node that is not in the list is ignored.
void CDravView::DropSplitter(CPaneSplitter* splitter) {
  POSITION p = splitters_.Find(splitter);
  if (!p) return;
  splitters_.RemoveAt(p);
  for (POSITION q = splitters_.GetHeadPosition(); q;) {
    static_cast<CPaneSplitter*>(splitters_.GetNext(q))->Forget(splitter);
  }
  delete splitter;
}

// A node that goes takes its parent with it: the parent would otherwise
// hold a child that no longer exists.
void CDravView::RemoveSplitter(CPaneSplitter* splitter) {
  if (!splitters_.Find(splitter)) return;
  // Read before the node is deleted on the next line. The recursion then climbs on up to the root.
  CPaneSplitter* parent = splitter->GetParent();
  DropSplitter(splitter);
  if (parent) RemoveSplitter(parent);
}

// Returns the first match in list order. Callers pass a pane that is not null, since null would
// match a splitter with an empty side.
CPaneSplitter* CDravView::FindSplitterOfPane(const CEditPane* pane) const {
  for (POSITION p = splitters_.GetHeadPosition(); p;) {
    auto* splitter = static_cast<CPaneSplitter*>(splitters_.GetNext(p));
    if (splitter->GetFirstPane() == pane || splitter->GetSecondPane() == pane) return splitter;
  }
  return nullptr;
}

int CDravView::SetSplitterRect(CPaneSplitter* splitter, const RECT& rect) {
  if (!splitter) return 0;
  splitter->SetRect(rect);
  return 1;
}

// Every pane but the first goes, and with them every node that held one.
void CDravView::UnsplitAll() {
  while (GetPaneCount() > 1) {
    // Taking the last pane each time leaves the first one standing. The break prevents an endless
    // loop when a pane cannot be removed.
    if (!RemovePane(GetPaneAtIndex(GetPaneCount() - 1))) break;
  }
  KeepLayoutObjectFor(GetDefaultPane());
}

void CDravView::RebindPanesToPageSet() {
  CDravDoc* document = AttachedDocument();
  if (!document) return;
  // Covers the lists of all layouts, so that panes not on show are also bound to the document
  // before they appear again.
  for (CPtrList& list : paneLists_) {
    for (POSITION p = list.GetHeadPosition(); p;) {
      auto* pane = static_cast<CEditPane*>(list.GetNext(p));
      pane->Bind(this, document, document->GetApp());
      pane->RebindPageSet();
    }
  }
}
