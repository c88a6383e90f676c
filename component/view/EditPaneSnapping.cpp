// The pane's snapping: figure snap points through the snap finder, then
// scale guides, grid, assist-line crossings and the ruler scale; the snap
// mark and the snap repeat timer.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "interaction/DropTargetHelper.h"
#include "view/EditPane.h"
#include "interaction/FigureSnapper.h"
#include "interaction/MouseMode.h"
#include "view/PaneRuler.h"
#include "view/PaneToolTip.h"
#include "interaction/SelectionManager.h"
#include "interaction/SnapMarker.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace {

bool SnapTabHeld() { return (GetKeyState(VK_TAB) & 0x8000) != 0; }

// The select mode, the only one whose selection handles stop figure
// snapping, and the pane's handle list of those handles.
constexpr int kSnapSelectInputMode = 1;
constexpr int kSnapStopHandleList = 6;
// A mark of the centre kinds (the bounds' centre 7, a circle's centre 8)
// takes the pointer the first time it moves; the kind then counts as
// followed.
constexpr int kFirstFollowedMarkKind = 7;
constexpr int kLastFollowedMarkKind = 8;
constexpr int kFollowedMarkKind = -1;

double Distance(FDMPOINT a, FDMPOINT b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

}  // namespace

int32_t GridSnapAxis(int32_t v, int32_t interval, int32_t origin, int32_t divisions) {
  // g is the grid line at or before v: the quotient rounds down, so a point
  // left of or above the origin lies between g and g + interval like any
  // other (a quotient rounded toward zero put -160 between -100 and 0).
  // The positions between two lines are the ones the grid draws,
  // g + interval * k / divisions truncated, so an interval the divisions do
  // not split evenly snaps to what the user sees (100 in 40 steps: 95, 97,
  // 100), never to multiples of the truncated step past the last division.
  const int64_t size = interval;
  const int64_t n = std::max<int64_t>(divisions, 1);
  const int64_t offset = int64_t{v} - origin;
  int64_t lines = offset / size;
  if (offset % size != 0 && offset < 0) --lines;
  const int64_t g = lines * size + origin;
  const int64_t k = (v - g) * n / size;
  const int64_t a = g + size * k / n;
  const int64_t b = g + size * (k + 1) / n;
  const int64_t nearest = std::llabs(v - a) < std::llabs(b - v) ? a : b;
  return static_cast<int32_t>(std::clamp<int64_t>(nearest, INT32_MIN, INT32_MAX));
}

double ScaleStepSnap(double u, double step) {
  const double whole = std::trunc(u / step);
  const double c = std::fabs(std::fmod(u, step)) < step * 0.5 ? 0.0 : (u >= 0 ? 1.0 : -1.0);
  return step * (whole + c);
}

int CEditPane::CreateSnapFinder() {
  if (!ownSnapFinder_) ownSnapFinder_ = std::make_unique<CFigureSnapper>(this, document_);
  return ownSnapFinder_ ? 1 : 0;
}

IPaneSnapFinder* CEditPane::GetSnapFinder() const {
  return snapFinder_ ? snapFinder_ : ownSnapFinder_.get();
}

int CEditPane::SnapPoint(POINT* point, CMouseMode* mode, int force, int flag) {
  if (!point || !mode) return 0;
  if (force || flag) {
    StopSnapTimer();
    ForgetSnapMark();
  }
  if (kind_ == kKindSlideShow || IsSlideMode() || privateMode_ ||
      (view_ && view_->IsFrameUIActive())) {
    return 0;
  }
  bool snapped = false;
  IPaneSnapFinder* finder = GetSnapFinder();
  const bool ownKinds = (snapKinds_ & kSnapOn) != 0;
  if (finder && (force || finder->ModeWantsPointSnap(mode, snapKinds_ & kSnapOn))) {
    const uint32_t kinds = ownKinds ? snapKinds_ : finder->GetDefaultSnapKinds();
    if ((kinds & kSnapOn) && !SnapTabHeld() && !IsOnSelectionHandle(*point)) {
      POINT found = *point;
      snapped = finder->FindSnapPoint(state_.currentPage, &found, kinds, force != 0);
      lastProbe_ = SnapProbe{*point, found, snapped};
      if (snapped) *point = found;
      if (!ownKinds) {
        if (snapped) {
          ShowSnapMark(POINT{DocToClientX(found.x), DocToClientY(found.y)});
          snapMarkKind_ = finder->GetLastSnapKind();
        } else {
          HideSnapMark();
        }
      }
    }
  }
  if (!snapped) snapped = SnapToGuides(point, force) != 0;
  if (!snapped) return 0;
  SetViewLastMouse(POINT{DocToClientX(point->x), DocToClientY(point->y)});
  return 1;
}

int CEditPane::IsOnSelectionHandle(POINT point) const {
  if (!document_ || document_->GetInputModeType() != kSnapSelectInputMode) return 0;
  CSelectionManager* manager = document_->GetSelectionManager();
  CSelection* current = manager ? manager->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  if (!current || current->GetCount() == 0 ||
      current->CountKind(selection_counter::kLocked) >= current->GetCount()) {
    return 0;
  }
  const HandleListTable* lists = GetHandleLists();
  return lists && lists->HitTestHandles(kSnapStopHandleList, FDMPOINT{point.x, point.y}) ? 1 : 0;
}

int CEditPane::SnapToGuides(POINT* point, int force) {
  if (!point || SnapTabHeld() || !document_) return 0;
  CMouseMode* mode = document_->GetCurrentMode();
  int first = force;
  int second = force;
  if (!force && mode) {
    first = mode->WantsGuideSnap();
    second = mode->WantsGuideSnapAlways();
  }
  const bool always = (snapKinds_ & kSnapGuidesAlways) != 0;
  auto wanted = [&](bool on) { return (on && first) || (always && second); };
  const FDMPOINT origin{point->x, point->y};
  const std::vector<FDMPOINT> candidates = SnapCandidatePoints(document_, origin);

  std::optional<FDMPOINT> offset;
  double best = 0;
  auto tryKind = [&](auto snap) {
    for (const FDMPOINT& candidate : candidates) {
      FDMPOINT snappedTo = candidate;
      if (!snap(candidate, &snappedTo)) continue;
      const double d = Distance(candidate, snappedTo);
      if (offset && d >= best) continue;
      best = d;
      offset = FDMPOINT{snappedTo.x - candidate.x, snappedTo.y - candidate.y};
    }
  };
  if (state_.scaleGuides && wanted(state_.snapScaleGuide != 0)) {
    tryKind([&](FDMPOINT c, FDMPOINT* out) { return SnapToScaleGuide(out, c); });
  }
  if (!offset) {
    if (state_.grid && !IsSlideMode() && wanted(state_.snapMode != 0)) {
      tryKind([&](FDMPOINT c, FDMPOINT* out) {
        POINT p{c.x, c.y};
        if (!SnapToGrid(&p, 0)) return false;
        *out = FDMPOINT{p.x, p.y};
        return true;
      });
    }
    if (wanted(state_.snapAssistLine != 0)) {
      tryKind([&](FDMPOINT c, FDMPOINT* out) { return SnapToAssistLineCrossing(out, c); });
    }
    if (GetDisplayScale() && state_.snapScale && first && snapKinds_ == 0) {
      tryKind([&](FDMPOINT c, FDMPOINT* out) {
        POINT p{};
        if (!SnapToRulerScale(&p, POINT{c.x, c.y})) return false;
        *out = FDMPOINT{p.x, p.y};
        return true;
      });
    }
  }
  if (!offset) return 0;
  point->x += offset->x;
  point->y += offset->y;
  return 1;
}

int CEditPane::SnapToGrid(POINT* point, int keepInside) {
  const int32_t divideX = std::max<int32_t>(state_.snapDivide[0], 1);
  const int32_t divideY = std::max<int32_t>(state_.snapDivide[1], 1);
  // An axis whose interval is not positive (a damaged view-state record)
  // draws no grid, so it has no step to snap to either.
  const int32_t stepX = state_.gridInterval.cx > 0 ? state_.gridInterval.cx / divideX : 0;
  const int32_t stepY = state_.gridInterval.cy > 0 ? state_.gridInterval.cy / divideY : 0;
  if (!point || stepX == 0 || stepY == 0) return 0;
  point->x = GridSnapAxis(point->x, state_.gridInterval.cx, state_.gridOrigin.x, divideX);
  point->y = GridSnapAxis(point->y, state_.gridInterval.cy, state_.gridOrigin.y, divideY);
  if (keepInside == 1) {
    const RECT& r = gridKeepInside_;
    if (point->x < r.left) point->x += stepX;
    if (point->x > r.right) point->x -= stepX;
    if (point->y < r.top) point->y += stepY;
    if (point->y > r.bottom) point->y -= stepY;
  }
  return 1;
}

int CEditPane::SnapToRulerScale(POINT* out, POINT point) {
  CPaneRuler* horizontal = GetHorizontalRuler();
  CPaneRuler* vertical = GetVerticalRuler();
  if (!out || !GetDisplayScale() || !horizontal || !vertical || !horizontal->m_hWnd ||
      !vertical->m_hWnd || SnapTabHeld() || !document_) {
    return 0;
  }
  const double stepX = horizontal->GetMinorStep();
  const double stepY = vertical->GetMinorStep();
  if (stepX <= 0 || stepY <= 0) return 0;
  out->x = document_->FromUserX(ScaleStepSnap(document_->ToUserXReal(point.x), stepX));
  out->y = document_->FromUserY(ScaleStepSnap(document_->ToUserYReal(point.y), stepY));
  return 1;
}

// The snap mark is painted with the pane (its client position); showing
// and hiding repaint the squares it covers.
void CEditPane::ShowSnapMark(POINT point) {
  if (snapMark_.x == point.x && snapMark_.y == point.y) return;
  HideSnapMark();
  snapMark_ = POINTS{static_cast<SHORT>(point.x), static_cast<SHORT>(point.y)};
  IPaneSnapFinder* finder = GetSnapFinder();
  snapMarkKind_ = finder ? finder->GetLastSnapKind() : 0;
  if (!m_hWnd) return;
  ShowSnapTip(point);
  InvalidateSnapMark(snapMark_);
}

void CEditPane::HideSnapMark() {
  HideSnapTip();
  EraseSnapMark();
}

void CEditPane::EraseSnapMark() {
  const POINTS old = snapMark_;
  ForgetSnapMark();
  if (!m_hWnd || (old.x == -1 && old.y == -1)) return;
  InvalidateSnapMark(old);
}

void CEditPane::InvalidateSnapMark(POINTS mark) {
  const int half = CSnapMarker::kMarkSize / 2 + 1;
  RECT r{mark.x - half, mark.y - half, mark.x + half + 1, mark.y + half + 1};
  ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CEditPane::ShowSnapTip(POINT point) {
  if (!app_ || (app_->Settings().snapTipOption & kSnapTipSuppressed)) return;
  const int text = SnapKindText(snapMarkKind_);
  if (text == 0 || !CreateTipControl()) return;
  PaneToolTip* tip = GetTipControl();
  const HWND window = tip->GetSafeHwnd();
  ::ShowWindow(window, SW_HIDE);
  tip->UpdateTextFromResource(static_cast<UINT>(text));
  // The tip's tool is the pane window: its bounds are the client area.
  ::ShowWindow(window, SW_SHOWNOACTIVATE);
  ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

void CEditPane::HideSnapTip() {
  PaneToolTip* tip = GetTipControl();
  if (!tip || !tip->IsCreated()) return;
  ::ShowWindow(tip->GetSafeHwnd(), SW_HIDE);
  ::SendMessageW(tip->GetSafeHwnd(), WM_MOUSEMOVE, 0, 0);
}

void CEditPane::FollowSnapMark(POINT* point) {
  const POINT before = *point;
  if (snapMark_.x != -1 || snapMark_.y != -1) {
    const POINT mark{ClientToDocX(snapMark_.x), ClientToDocY(snapMark_.y)};
    const int32_t radius = hitTolerance_;
    if (snapMarkKind_ >= kFirstFollowedMarkKind && snapMarkKind_ <= kLastFollowedMarkKind) {
      snapMarkKind_ = kFollowedMarkKind;
      *point = mark;
    } else if (std::abs(point->x - mark.x) <= radius && std::abs(point->y - mark.y) <= radius) {
      *point = mark;
    } else {
      HideSnapMark();
    }
  } else if (!privateMode_) {
    if (lastProbe_.valid && lastProbe_.point.x == point->x && lastProbe_.point.y == point->y) {
      *point = lastProbe_.result;
    } else {
      SnapToGuides(point, 0);
    }
  }
  if (point->x != before.x || point->y != before.y) {
    SetViewLastMouse(POINT{DocToClientX(point->x), DocToClientY(point->y)});
  }
  if (SnapTabHeld()) {
    HideSnapMark();
  } else if (view_ && view_->m_hWnd) {
    ::SetTimer(view_->m_hWnd, kSnapTimer, kSnapTimerPeriod, nullptr);
  }
}

void CEditPane::StopSnapTimer() {
  if (view_ && view_->m_hWnd) ::KillTimer(view_->m_hWnd, kSnapTimer);
}

void CEditPane::OnSnapTimer() {
  CDravDoc* document = GetDocument();
  CMouseMode* mode = document->GetCurrentMode();
  if (!mode || !m_hWnd) return;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(m_hWnd, &p);
  ClientToDocPoint(&p);
  if (!SnapPoint(&p, mode, 1, 0)) return;
  const int state = mode->GetState();
  if (state != CMouseMode::kStateIdle && state != CMouseMode::kStateDraggingOther &&
      GetViewControl()->SetFocusPane(this) == -1) {
    return;
  }
  // Data dragged over the pane is not the mode's pointer.
  if (const CDropTargetHelper* drop = document->GetDropHandler(); drop && drop->IsDragging()) {
    return;
  }
  ModeTarget()->OnMouseMove(GetAsyncMouseKeyFlags(), state_.currentPage, p.x, p.y);
  if (app_) app_->UpdateCoordinateWindow(this, p.x, p.y);
}
