/*
 * Turns a drag into a circle or a part of one by recomputing centre, radius, angles and rotation
 * from the press point and the pointer. Construction and ShapeIndex are looked up again on each
 * call and together choose the path through state_. One-step shapes go from kSizing straight to
 * FinishFigure. An arc passes through kSizingFirst, kChoosingArcStart and kSizing, while a
 * three-point figure draws its diameter in kSizingFirst and places its third point in kSizing.
 * UpdateThreePointCircle builds on the centre and second point left by the first phase, so the
 * order matters.
 */
#include "interaction/CircleInputMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bwfdm/FdmGeometry.h"
#include "interaction/ModeOverlayManager.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/DocumentUnit.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"

namespace {

constexpr int kPlainCircleType = 14;
// The styled types repeat in groups of seven from 23; the circle takes
// places 3 (full circle), 4 (half circle) and 6 (free circle).
constexpr int kFirstStyledType = 23;
constexpr int kStyledGroup = 7;
constexpr int kFullCirclePlace = 3;
constexpr int kHalfCirclePlace = 4;

constexpr int q = shared::kQuarterTurn;

double Distance(FDMPOINT a, FDMPOINT b) {
  const double dx = double{a.x} - b.x;
  const double dy = double{a.y} - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Meant for values of 0 or more, such as distances: 2.5 gives 3, but -2.3 would give -1 because
// the cast cuts towards zero.
int32_t Rounded(double v) { return static_cast<int32_t>(v + 0.5); }

// A difference of 0 or less counts as negative.
int32_t Towards(int32_t from, int32_t to, int32_t reach) {
  return to - from <= 0 ? from - reach : from + reach;
}

}  // namespace

CCircleInputMode::CCircleInputMode(CDravDoc* document, int32_t style)
    : CEllipticInputMode(document, style) {}

int CCircleInputMode::Construction() const {
  const CInputSetup* setup = GetDocument()->GetInputSetup();
  if (style_ == 0) return setup->m_circleMode;
  // Type 26 gives 3, the full circle; type 34 gives 11 % 7 = 4, the half circle; type 43 gives 20
  // % 7 = 6 and takes the default.
  switch ((GetDocument()->GetInputModeType() - kFirstStyledType) % kStyledGroup) {
    case kFullCirclePlace:
      return setup->m_circleRoadMode;
    case kHalfCirclePlace:
      return setup->m_halfCircleRoadMode;
    default:
      return setup->m_freeCircleRoadMode;
  }
}

int CCircleInputMode::ShapeIndex() const {
  // The setup counts shapes from 1 and the shape indices start at 0, so a stored 2 means kHalf.
  if (style_ == 0) return GetDocument()->GetInputSetup()->m_circleShape - 1;
  switch ((GetDocument()->GetInputModeType() - kFirstStyledType) % kStyledGroup) {
    case kFullCirclePlace:
      return kFull;
    case kHalfCirclePlace:
      return kHalf;
    default:
      return kArc;
  }
}

int CCircleInputMode::OutputForm() const {
  const CInputSetup* setup = GetDocument()->GetInputSetup();
  return style_ == 0 ? setup->m_circleData : setup->m_circleRoadData;
}

// The choice depends on state_, so callers set the new state first.
void CCircleInputMode::ShowOperationGuidance() {
  const int m = Construction();
  const int s = ShapeIndex();
  LONG g = kNoGuidance;
  if (m == kThreePoints) {
    if (s == kArc) {
      g = state_ == kSizingFirst ? kGuidance41 : state_ == kSizing ? kGuidance40 : kNoGuidance;
    } else if (s == kFull) {
      g = kGuidance41;
    } else {
      g = state_ == kSizingFirst ? kGuidance42 : state_ == kSizing ? kGuidance40 : kNoGuidance;
    }
  } else if (s == kArc) {
    g = state_ == kSizingFirst ? (m == kSquareDrag ? kNoGuidance : kGuidance41)
        : state_ == kSizing    ? kGuidance42
                               : kNoGuidance;
  } else if (s == kFull) {
    g = state_ == kSizing && m != kSquareDrag ? kGuidance41 : kNoGuidance;
  } else {
    g = state_ == kSizing ? (m == kSquareDrag ? kGuidance40 : kGuidance42) : kNoGuidance;
  }
  GetDocument()->FireOperationGuidance(g);
}

int CCircleInputMode::StartGesture(UINT keys, int page, FDMPOINT point) {
  const int mode = Construction();
  const int shape = ShapeIndex();
  const bool pick = shape == kHalf || mode == kThreePoints;
  bool continued = false;
  StartCommon(keys, page, point, pick, &continued);
  arcPhase_ = 0;
  // Arcs and three-point figures need a second step after the first drag; the other shapes are
  // finished by the first release.
  state_ = mode == kThreePoints || shape == kArc ? kSizingFirst : kSizing;
  StartFeedback(kNoGuidance);
  ShowOperationGuidance();
  // Comes after state_ is set, because OnMouseMove dispatches on it and would otherwise act for
  // the old state.
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

// The position of the press is not used: what stands is the result of the last TrackArcStart made
// by OnMouseMove.
int CCircleInputMode::TakeArcStart() {
  ++arcPhase_;
  state_ = kSizing;
  ShowOperationGuidance();
  return 1;
}

int CCircleInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  const bool three = Construction() == kThreePoints;
  switch (state_) {
    case kSizing:
      if (three) {
        UpdateThreePointCircle(keys, p);
      } else if (ShapeIndex() == kArc) {
        UpdateArcAngles(keys, p, true);
      } else {
        UpdateCircle(keys, p);
      }
      return 1;
    case kSizingFirst:
      UpdateCircle(keys, p);
      return 1;
    case kChoosingArcStart: {
      const int mode = Construction();
      TrackArcStart(keys, p, mode == kDiameter || mode == kSquareDrag);
      return 1;
    }
    default:
      return 0;
  }
}

int CCircleInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (IsIdle()) return StartGesture(keys, page, FDMPOINT{x, y});
  if (state_ == kChoosingArcStart) return TakeArcStart();
  return 0;
}

int CCircleInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (Construction() == kThreePoints) {
    if (state_ == kSizingFirst) {
      // A click without a drag leaves the gesture open, so the diameter can also be drawn by
      // moving the pointer and clicking again.
      if (p.x == press_.x && p.y == press_.y) return 0;
      FDMPOINT end = p;
      UpdateCircle(keys, end);
      // UpdateCircle works on its own copy of the point and may constrain or shorten it, so the
      // second point is taken from the guide and not from p.
      second_ = GuideEnd();
      threeCentre_ = Centre();
      SetGuide(threeCentre_, second_);
      Overlay(kSecondMarker) = MarkPoint(page, second_);
      state_ = kSizing;
      ShowOperationGuidance();
      return 1;
    }
    if (state_ != kSizing) return 0;
    PickStyleTargets(page, p, style_);
    return FinishFigure(keys, page, p);
  }
  switch (state_) {
    case kSizing:
      if (ShapeIndex() == kHalf) PickStyleTargets(page, p, style_);
      return FinishFigure(keys, page, p);
    case kSizingFirst: {
      const FDMPOINT c = Centre();
      // Under the centre and radius construction this is a release on the press point, a circle of
      // radius 0; the gesture stays open.
      if (p.x == c.x && p.y == c.y) return 0;
      state_ = kChoosingArcStart;
      ShowOperationGuidance();
      return 1;
    }
    default:
      return 0;
  }
}

int CCircleInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return StartGesture(modifiers, page, FDMPOINT{x, y});
  if (state_ == kChoosingArcStart) return TakeArcStart();
  return OnLButtonUp(modifiers, page, x, y);
}

int CCircleInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return StartGesture(modifiers, page, FDMPOINT{x, y});
  if (state_ == kChoosingArcStart) return TakeArcStart();
  // Brings the shape to x, y before the release is handled; OnEnterKey goes to the release without
  // this step.
  OnMouseMove(modifiers, page, x, y);
  return OnLButtonUp(modifiers, page, x, y);
}

int CCircleInputMode::OnBackspaceKey(UINT, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  if (IsIdle()) {
    if (!IsHostNotifyMode()) return 0;
    document->EventState().swallowShortcutMenu = 1;
    document->PostHostNotify(kCancelNotice);
    return 1;
  }
  const bool three = Construction() == kThreePoints;
  // A first phase and a one-step shape have no earlier step to return to, so the whole gesture is
  // dropped. The remaining cases go back to kSizingFirst: the third point of a three-point figure,
  // and the choice of an arc's start or end.
  if (state_ == kSizingFirst || (state_ == kSizing && !three && ShapeIndex() != kArc)) {
    CancelGesture();
    return 1;
  }
  if (state_ == kSizing && three) {
    GetOverlayManager()->DestroyOverlay(&Overlay(kSecondMarker));
    SetGuide(press_, press_);
  } else if (state_ == kSizing) {
    arcPhase_ = 0;
  }
  state_ = kSizingFirst;
  ShowOperationGuidance();
  OnMouseMove(0, page, x, y);
  return 1;
}

// The longer axis wins and the shorter is stretched to match, keeping its direction: from a press
// at (0, 0), (30, -10) becomes (30, -30) and squareByX_ is 1. With equal sides neither the point
// nor squareByX_ changes, so the axis chosen earlier still holds.
void CCircleInputMode::SquareDrag(FDMPOINT* p) {
  const int32_t dx = p->x - press_.x;
  const int32_t dy = p->y - press_.y;
  const int32_t ax = std::abs(dx);
  const int32_t ay = std::abs(dy);
  if (ax > ay) {
    p->y = press_.y + (dy < 0 ? -ax : ax);
    squareByX_ = 1;
  } else if (ay > ax) {
    p->x = press_.x + (dx < 0 ? -ay : ay);
    squareByX_ = 0;
  }
}

void CCircleInputMode::UpdateCircle(UINT keys, FDMPOINT p) {
  const int mode = Construction();
  const int shape = ShapeIndex();
  const bool ctrl = keys & kCtrlKey;
  const FDMPOINT P = press_;
  if (mode == kSquareDrag) SquareDrag(&p);
  FDMPOINT c = Centre();
  int32_t r = 0;
  if (mode == kCentreRadius) {
    c = P;
    ConstrainPoint(keys, c, &p);
    r = Rounded(std::min(Distance(c, p), double{kMaxRadius}));
  } else if (mode == kDiameter || mode == kThreePoints) {
    ConstrainPoint(keys, P, &p);
    const double half = Distance(P, p) / 2;
    if (half >= kMaxRadius) {
      // The drag is 2 * half long, so this scale puts the centre exactly kMaxRadius from the press
      // point. If the limit were 1000, a drag of 4000 would give half 2000, scale 0.25 and a
      // centre 1000 along it.
      const double scale = kMaxRadius / half / 2;
      c = FDMPOINT{P.x + static_cast<int32_t>((p.x - P.x) * scale),
                   P.y + static_cast<int32_t>((p.y - P.y) * scale)};
      r = kMaxRadius;
      if (mode == kThreePoints) {
        // Pulls the point back to the far end of the shortened diameter, because the release takes
        // it over as the second point.
        p = FDMPOINT{P.x + 2 * (c.x - P.x), P.y + 2 * (c.y - P.y)};
      }
    } else {
      // The sum is formed in 64 bits, as two large coordinates could overflow 32.
      c = FDMPOINT{static_cast<int32_t>((int64_t{P.x} + p.x) / 2),
                   static_cast<int32_t>((int64_t{P.y} + p.y) / 2)};
      r = Rounded(half);
    }
  } else {
    // Only the horizontal extent sets the radius, while the centre is halfway on both axes: from
    // (0, 0) to (101, 40) gives radius 50 and centre (50, 20). A square drag also lands here, with
    // its sides already made equal.
    const int64_t half = std::llabs(int64_t{p.x} - P.x) / 2;
    if (half >= kMaxRadius) {
      r = kMaxRadius;
      c = FDMPOINT{Towards(P.x, p.x, kMaxRadius), Towards(P.y, p.y, kMaxRadius)};
    } else {
      r = static_cast<int32_t>(half);
      c = FDMPOINT{static_cast<int32_t>((int64_t{P.x} + p.x) / 2),
                   static_cast<int32_t>((int64_t{P.y} + p.y) / 2)};
    }
  }
  SetCentre(c);
  SetRadii(r, r);
  if (mode == kSquareDrag) {
    SetShapeAngles(p, ctrl);
    SetRotation(0);
  } else if (shape == kHalf || shape == kQuarter) {
    // Each span has one end at angle 0 or the equal 4 * q, so turning by the centre-to-pointer
    // angle brings that end to the pointer's side. Ctrl takes the span on the other side of that
    // end.
    if (shape == kHalf) {
      SetAngles(ctrl ? 0 : 2 * q, ctrl ? 2 * q : 4 * q);
    } else {
      SetAngles(ctrl ? 0 : 3 * q, ctrl ? q : 4 * q);
    }
    SetRotation(FdmVectorAngle(&c, &p));
  } else {
    SetAngles(0, shared::kFullTurn);
    SetRotation(0);
  }
  NormaliseFullTurn();
  ClampRadii();
  RefreshShape(keys, p);
}

// The direction of the drag picks the part here, with no rotation. SquareDrag must have run first,
// since squareByX_ decides whether a half follows the horizontal or the vertical direction. A full
// circle or arc matches neither branch and keeps the full turn, with or without Ctrl.
void CCircleInputMode::SetShapeAngles(FDMPOINT p, bool ctrl) {
  const FDMPOINT P = press_;
  const int shape = ShapeIndex();
  int a[2] = {0, shared::kFullTurn};
  int b[2] = {0, shared::kFullTurn};
  const auto pick = [&](int s1, int e1, int s2, int e2) {
    a[0] = s1, a[1] = e1, b[0] = s2, b[1] = e2;
  };
  if (shape == kHalf) {
    if (squareByX_ == 0) {
      if (p.x < P.x) {
        pick(3 * q, 5 * q, q, 3 * q);
      } else {
        pick(q, 3 * q, 3 * q, 5 * q);
      }
    } else if (p.y < P.y) {
      pick(0, 2 * q, 2 * q, 4 * q);
    } else {
      pick(2 * q, 4 * q, 0, 2 * q);
    }
  } else if (shape == kQuarter) {
    const bool below = p.y > P.y;
    const bool left = p.x < P.x;
    // Exactly one of the four tests holds, a zero difference counting as not below or not left.
    // Down and to the right gives 0 to q, and with Ctrl the opposite quarter, 2 * q to 3 * q.
    if (below && left) pick(q, 2 * q, 3 * q, 4 * q);
    if (below && !left) pick(0, q, 2 * q, 3 * q);
    if (!below && left) pick(2 * q, 3 * q, 0, q);
    if (!below && !left) pick(3 * q, 4 * q, q, 2 * q);
  }
  const int* chosen = ctrl ? b : a;
  SetAngles(chosen[0], chosen[1]);
}

bool CCircleInputMode::UpdateThreePointCircle(UINT keys, FDMPOINT p) {
  const int shape = ShapeIndex();
  const bool shift = keys & kShiftKey;
  // Shift works in reverse here: without it the third point snaps to angle steps around the centre
  // of the last circle found, and with it the point is free unless the shape is a full circle.
  if (!shift) {
    GetDocument()->SnapPointToAngleStep(threeCentre_, &p);
  } else if (shape == kFull) {
    ConstrainPoint(keys, Centre(), &p);
  }
  const FDMPOINT P = press_;
  const FDMPOINT S = second_;
  FDMPOINT c = Centre();
  // When the first two points are kMaxRadius or more apart, the solving is skipped: centre and
  // radius stay as they are and only the angles follow the pointer.
  if (Distance(P, S) < kMaxRadius) {
    // The centre is where the perpendicular bisectors of P S and S p meet.
    const double ax = P.x, ay = P.y, bx = S.x, by = S.y, cx = p.x, cy = p.y;
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    // d is 0 when the three points lie on one line or two coincide. For (0, 0), (10, 0) and (0,
    // 10), d is 200 and the centre comes out as (5, 5).
    if (d == 0) return false;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    // Nearly straight points push the centre very far out, and casting a double beyond the int32_t
    // range is undefined, so this test must precede the cast. The returns up to here come before
    // the setters, which keeps the last good circle.
    if (!std::isfinite(ux) || !std::isfinite(uy) || std::abs(ux) > INT32_MAX ||
        std::abs(uy) > INT32_MAX) {
      return false;
    }
    const FDMPOINT centre{static_cast<int32_t>(ux), static_cast<int32_t>(uy)};
    const double r = Distance(centre, p);
    if (r >= kMaxRadius) return false;
    c = centre;
    SetCentre(c);
    SetRadii(Rounded(r), Rounded(r));
  }
  const bool ctrl = keys & kCtrlKey;
  if (shape == kHalf || shape == kQuarter) {
    if (shape == kHalf) {
      SetAngles(ctrl ? 0 : 2 * q, ctrl ? 2 * q : 4 * q);
    } else {
      SetAngles(ctrl ? 0 : 3 * q, ctrl ? q : 4 * q);
    }
    SetRotation(FdmVectorAngle(&c, &p));
  } else if (shape == kArc) {
    int start = FdmVectorAngle(&c, &P);
    int end = FdmVectorAngle(&c, &S);
    const int through = FdmVectorAngle(&c, &p);
    const auto span = [](int from, int to) {
      return ((to - from) % shared::kFullTurn + shared::kFullTurn) % shared::kFullTurn;
    };
    // Picks the arc that passes through the pointer. In degrees, start 350, end 100 and pointer 30
    // give spans of 40 and 110, so nothing is swapped and end becomes 460. With the pointer at 200
    // the span is 210, and the arc runs from 100 to 350 instead.
    if (span(start, through) > span(start, end)) std::swap(start, end);
    // Comes after the choice above, so Ctrl gives the remaining arc, the one that misses the
    // pointer.
    if (ctrl) std::swap(start, end);
    if (end < start) end += shared::kFullTurn;
    SetAngles(start, end);
    SetRotation(0);
  } else {
    SetAngles(0, shared::kFullTurn);
  }
  NormaliseFullTurn();
  threeCentre_ = c;
  ClampRadii();
  SetGuide(c, p);
  RefreshShape(keys, p);
  return true;
}

int CCircleInputMode::FinishFigure(UINT keys, int page, FDMPOINT point) {
  if (state_ != kSizing) return StartGesture(keys, page, point);
  const FDMPOINT c = Centre();
  // A point on the centre gives neither a size nor a direction, so nothing is added and the
  // gesture goes on.
  if (point.x == c.x && point.y == c.y) return 0;
  return FinishCommon(keys, page);
}
