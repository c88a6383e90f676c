/*
 * Turns mouse and key input into full, half or quarter ellipses and arcs through a state machine
 * held in state_. A press enters StartGesture, moves rebuild the shape in UpdateEllipse, and a
 * release moves to the next step or ends in FinishFigure. Arcs go from kSizingFirst through an
 * optional rotation to the choice of their start, then use kSizing for their end; other shapes
 * size in kSizing and may rotate before finishing. The steps share press_, pivot_ and the start of
 * the guide line, so sizing must run before rotation. Backspace walks the same chain backwards.
 */
#include "interaction/EllipseInputMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bwfdm/FdmGeometry.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/DocumentUnit.h"
#include "shell/DravDoc.h"

namespace {

constexpr int kRoadShapeIndex = 3;
// The sine and cosine products are divided by this, so 16384 counts as 1.0.
constexpr int kFixedOneScale = 16384;

struct AnglePair {
  int start;
  int end;
};

// The box rule on one axis: the midpoint of press and point, or 25400 from
// the press towards the point when half the distance reaches that.
int32_t BoxAxis(int32_t press, int32_t point, int32_t limit) {
  // The arithmetic is 64-bit so that neither the distance nor the sum overflows. With a limit of
  // 25400, press 1000 and point 5000 give 3000, while point 61000 has a half distance of 30000 and
  // is held at 26400.
  const int64_t half = std::llabs(int64_t{point} - press) / 2;
  if (half >= limit) return point > press ? press + limit : press - limit;
  return static_cast<int32_t>((int64_t{press} + point) / 2);
}

// The point itself on one axis, or 25400 from the press towards it.
int32_t LimitedAxis(int32_t press, int32_t point, int32_t limit) {
  // The whole distance is compared here, not half of it: press 1000 and point 40000 are 39000
  // apart, so the result is 26400.
  if (std::llabs(int64_t{point} - press) >= limit)
    return point > press ? press + limit : press - limit;
  return point;
}

// Fixed-point rotation, each product rounded half away from zero.
int32_t RoundedScale(int64_t value) {
  // Integer division truncates towards zero, so a negative value is negated, rounded and negated
  // back: 24576 gives 2 and -24576 gives -2.
  return static_cast<int32_t>(value >= 0 ? (value + kFixedOneScale / 2) / kFixedOneScale
                                         : -((-value + kFixedOneScale / 2) / kFixedOneScale));
}

}  // namespace

CEllipseInputMode::CEllipseInputMode(CDravDoc* document, int32_t style)
    : CEllipticInputMode(document, style) {}

// Only the quarter-ellipse road types carry a style.
bool CEllipseInputMode::IsRoadType() const { return style_ != 0; }

int CEllipseInputMode::Construction() const {
  const CInputSetup* setup = GetDocument()->GetInputSetup();
  return IsRoadType() ? setup->m_quarterEllipseRoadMode : setup->m_ellipseMode;
}

// The stored shape counts from 1 and the shape constants from 0, so a setting of 5 selects kArc.
// Road types ignore the setting and are always quarters.
int CEllipseInputMode::ShapeIndex() const {
  return IsRoadType() ? kRoadShapeIndex : GetDocument()->GetInputSetup()->m_ellipseShape - 1;
}

int CEllipseInputMode::OutputForm() const {
  const CInputSetup* setup = GetDocument()->GetInputSetup();
  return IsRoadType() ? setup->m_circleRoadData : setup->m_ellipseData;
}

bool CEllipseInputMode::RotationStepOn() const {
  const CInputSetup* setup = GetDocument()->GetInputSetup();
  return (IsRoadType() ? setup->m_ellipseRoadRotate : setup->m_ellipseRotate) != 0;
}

LONG CEllipseInputMode::PressGuidance() const {
  const int shape = ShapeIndex();
  return Construction() == kAxisEnds || (shape >= kHalfVertical && shape <= kQuarter) ? kGuidance40
                                                                                      : kNoGuidance;
}

int CEllipseInputMode::StartGesture(UINT keys, int page, FDMPOINT point) {
  bool continued = false;
  // The style target is picked at the press for quarters alone; OnLButtonUp picks the second one
  // at the release.
  const FDMPOINT start = StartCommon(keys, page, point, ShapeIndex() == kQuarter, &continued);
  pivot_ = start;
  if (ShapeIndex() == kArc) {
    state_ = kSizingFirst;
    // The press that fixes the arc start raises this to 1, the value UpdateArcAngles expects on
    // its first call.
    arcPhase_ = 0;
  } else {
    state_ = kSizing;
  }
  StartFeedback(PressGuidance());
  // The gesture may start somewhere other than at the given point, so a move is replayed to size
  // the shape up to it. This needs state_ set already, as OnMouseMove branches on it.
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

int CEllipseInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  switch (state_) {
    case kSizing:
      // For an arc, kSizing means the ellipse is settled and only its end angle is open; the
      // sizing itself took place in kSizingFirst.
      if (ShapeIndex() == kArc) {
        UpdateArcAngles(keys, p, false);
      } else {
        UpdateEllipse(keys, p);
      }
      return 1;
    case kSizingFirst:
      UpdateEllipse(keys, p);
      return 1;
    case kChoosingArcStart: {
      const int mode = Construction();
      // Under these two constructions the press is not the centre, so the guide has to start from
      // the computed centre instead.
      TrackArcStart(keys, p, mode == kAxisEnds || mode == kBoundingBox);
      return 1;
    }
    case kChoosingRotation:
      TrackRotation(keys, p);
      return 1;
    default:
      return 0;
  }
}

// Does two jobs: from idle it begins a gesture, and while an arc start is being chosen it fixes
// that start. In other states the press is ignored and the release does the work.
int CEllipseInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (IsIdle()) return StartGesture(keys, page, FDMPOINT{x, y});
  if (state_ != kChoosingArcStart) return 0;
  ++arcPhase_;
  state_ = kSizing;
  GetDocument()->FireOperationGuidance(kGuidance42);
  return 1;
}

int CEllipseInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  const bool moved = p.x != press_.x || p.y != press_.y;
  const bool rotate = RotationStepOn();
  const bool arc = ShapeIndex() == kArc;
  switch (state_) {
    case kSizing:
      if (!rotate) {
        if (ShapeIndex() == kQuarter) PickStyleTargets(page, p, style_);
        return FinishFigure(keys, page, p);
      }
      if (arc) return FinishFigure(keys, page, p);
      // A release on the press point leaves the state alone, so a click without a drag keeps
      // sizing with the following moves.
      if (!moved) return 0;
      state_ = kChoosingRotation;
      GetDocument()->FireOperationGuidance(kGuidance41);
      break;
    case kSizingFirst:
      if (!moved) return 0;
      state_ = rotate ? kChoosingRotation : kChoosingArcStart;
      GetDocument()->FireOperationGuidance(rotate ? kGuidance41 : kGuidance42);
      break;
    case kChoosingArcStart:
      GetDocument()->FireOperationGuidance(kGuidance42);
      // A release or Enter also fixes the arc start, by taking the same path as a press.
      return OnLButtonDown(keys, page, x, y);
    case kChoosingRotation:
      if (arc) {
        state_ = kChoosingArcStart;
        GetDocument()->FireOperationGuidance(kGuidance41);
        break;
      }
      // FinishFigure completes a figure only in kSizing; in any other state it would begin a new
      // gesture.
      state_ = kSizing;
      return FinishFigure(keys, page, p);
    default:
      return 0;
  }
  // Runs under the new state, so the rotation or arc start follows the release point at once
  // instead of waiting for the next move.
  OnMouseMove(keys, page, x, y);
  return 1;
}

int CEllipseInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return IsIdle() ? StartGesture(modifiers, page, FDMPOINT{x, y})
                  : OnLButtonUp(modifiers, page, x, y);
}

int CEllipseInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return StartGesture(modifiers, page, FDMPOINT{x, y});
  // Unlike Enter, Space first brings the shape to the given point and then acts as a release.
  OnMouseMove(modifiers, page, x, y);
  return OnLButtonUp(modifiers, page, x, y);
}

int CEllipseInputMode::OnBackspaceKey(UINT, int page, int32_t x, int32_t y) {
  const bool rotate = RotationStepOn();
  const bool arc = ShapeIndex() == kArc;
  CDravDoc* document = GetDocument();
  switch (state_) {
    case kIdle:
      if (!IsHostNotifyMode()) return 0;
      document->EventState().swallowShortcutMenu = 1;
      document->PostHostNotify(kCancelNotice);
      return 1;
    case kSizing:
      if (arc) {
        state_ = kChoosingArcStart;
        --arcPhase_;
        // Shows the whole ellipse again while the arc start is open.
        SetAngles(0, shared::kFullTurn);
        document->FireOperationGuidance(rotate                        ? kGuidance41
                                        : Construction() == kAxisEnds ? kGuidance40
                                                                      : kNoGuidance);
        return 1;
      }
      CancelGesture();
      return 1;
    case kSizingFirst:
      CancelGesture();
      return 1;
    case kChoosingArcStart:
      // TrackArcStart may have moved the guide's start to the centre. TrackRotation takes its
      // reference from that start, so it must be back at the press before the rotation step
      // resumes.
      SetGuide(press_, press_);
      state_ = rotate ? kChoosingRotation : kSizingFirst;
      document->FireOperationGuidance(rotate                        ? kGuidance41
                                      : Construction() == kAxisEnds ? kGuidance40
                                                                    : kNoGuidance);
      OnMouseMove(keys_, page, x, y);
      return 1;
    case kChoosingRotation:
      state_ = arc ? kSizingFirst : kSizing;
      document->FireOperationGuidance(PressGuidance());
      // Sizing again from the point also sets the rotation back to 0, since UpdateEllipse rebuilds
      // the whole shape.
      OnMouseMove(keys_, page, x, y);
      return 1;
    default:
      return 0;
  }
}

// Rebuilds centre, radii, angles and pivot from the press and the point on each call, so nothing
// carries over from the previous move. Under axis ends, with press (1000,1000) and point
// (5000,3000), a full ellipse gets centre (3000,1000) and radii 2000 and 2000. A quarter gets
// centre (5000,1000) and radii 4000 and 2000, so both points lie on its outline.
void CEllipseInputMode::UpdateEllipse(UINT keys, FDMPOINT p) {
  ConstrainPoint(keys, press_, &p);
  const FDMPOINT P = press_;
  const int mode = Construction();
  const int shape = ShapeIndex();
  const bool ctrl = keys & kCtrlKey;
  FDMPOINT c = P;
  if (mode == kCentreRadii) {
    // With Ctrl the centre moves to the point, and the quarter then curves around it on the side
    // of the press.
    if (ctrl && shape == kQuarter) c = p;
  } else if (mode == kBoundingBox) {
    c = FDMPOINT{BoxAxis(P.x, p.x, kMaxRadius), BoxAxis(P.y, p.y, kMaxRadius)};
  } else if (shape == kHalfVertical) {
    c = FDMPOINT{P.x, BoxAxis(P.y, p.y, kMaxRadius)};
  } else if (shape == kHalfHorizontal) {
    c = FDMPOINT{BoxAxis(P.x, p.x, kMaxRadius), P.y};
  } else if (shape == kQuarter) {
    // The press ends one axis and the point the other: plainly the centre shares the press's y,
    // with Ctrl its x.
    c = ctrl ? FDMPOINT{P.x, LimitedAxis(P.y, p.y, kMaxRadius)}
             : FDMPOINT{LimitedAxis(P.x, p.x, kMaxRadius), P.y};
  } else {
    c = ctrl ? FDMPOINT{P.x, BoxAxis(P.y, p.y, kMaxRadius)}
             : FDMPOINT{BoxAxis(P.x, p.x, kMaxRadius), P.y};
  }
  // Outside the box construction a quarter's centre can share a coordinate with the point, which
  // would make that radius 0. Measuring from the press gives the full length.
  const FDMPOINT from = shape == kQuarter && mode != kBoundingBox ? P : c;
  // The upper limit is applied before storing because the record holds 16-bit radii; ClampRadii
  // reads them back and would be too late to catch a wrapped value.
  SetRadii(static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{p.x} - from.x), kMaxRadius)),
           static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{p.y} - from.y), kMaxRadius)));
  ClampRadii();
  SetCentre(c);
  SetShapeAngles(p, ctrl);
  SetRotation(0);
  pivot_ = c;
  // The pivot is mirrored to the right of the press, because TrackRotation turns it by the whole
  // direction from press to point. With press x 5000 and centre x 3000 it becomes 7000, and a half
  // turn brings it back to 3000.
  if ((mode == kAxisEnds || mode == kBoundingBox) && c.x < P.x) pivot_.x = 2 * P.x - c.x;
  if (mode == kAxisEnds) {
    // A radius held at the minimum keeps the press point on the outline.
    const int32_t least = MinimumRadius();
    // Puts the centre exactly one radius from the press, on the side it already was. Press 1000
    // and point 1006 give centre 1003 and radius 3; the radius is raised to 10 and the centre
    // moves to 1010, so the outline still meets 1000.
    const auto towards = [](int32_t centre, int32_t press, int32_t radius) {
      return centre - press <= 0 ? press - radius : press + radius;
    };
    // Only the axis that runs through the press is corrected: horizontal without Ctrl and vertical
    // with it, while each half shape keeps its own axis.
    const bool xRule = ((shape == kFull || shape == kQuarter || shape == kArc) && !ctrl) ||
                       shape == kHalfHorizontal;
    const bool yRule =
        ((shape == kFull || shape == kHalfVertical || shape == kQuarter || shape == kArc) &&
         ctrl) ||
        (shape == kHalfVertical && !ctrl);
    if (xRule && RadiusX() == least) c.x = towards(c.x, P.x, RadiusX());
    if (yRule && RadiusY() == least) c.y = towards(c.y, P.y, RadiusY());
    SetCentre(c);
  }
  RefreshShape(keys, p);
}

// Picks the part of the ellipse to draw from the side on which the point lies; Ctrl takes the
// opposite part. Angles grow from right through down to left, and an end may exceed a full turn so
// that it stays above its start, as in the right half from 3q to 5q.
void CEllipseInputMode::SetShapeAngles(FDMPOINT p, bool ctrl) {
  const FDMPOINT c = Centre();
  const FDMPOINT P = press_;
  const int shape = ShapeIndex();
  AnglePair plain{0, shared::kFullTurn};
  AnglePair other{0, shared::kFullTurn};
  const auto pick = [&](AnglePair a, AnglePair b) {
    plain = a;
    other = b;
  };
  constexpr int q = shared::kQuarterTurn;
  if (shape == kHalfVertical) {
    if (p.x < c.x) {
      pick({q, 3 * q}, {3 * q, 5 * q});
    } else {
      pick({3 * q, 5 * q}, {q, 3 * q});
    }
  } else if (shape == kHalfHorizontal) {
    if (p.y > c.y) {
      pick({0, 2 * q}, {2 * q, 4 * q});
    } else {
      pick({2 * q, 4 * q}, {0, 2 * q});
    }
  } else if (shape == kQuarter) {
    const bool below = p.y > P.y;
    const bool right = p.x >= P.x;
    const int mode = Construction();
    if (mode == kCentreRadii || mode == kBoundingBox) {
      // Exactly one of the four tests holds, since a point level with the press counts as above
      // and to the right.
      if (below && right) pick({0, q}, {2 * q, 3 * q});
      if (below && !right) pick({q, 2 * q}, {3 * q, 4 * q});
      if (!below && !right) pick({2 * q, 3 * q}, {0, q});
      if (!below && right) pick({3 * q, 4 * q}, {q, 2 * q});
    } else {
      // Here the centre lies out on the point's side, so the quarter faces back towards the press
      // and the quadrants differ from those above.
      if (below && right) pick({q, 2 * q}, {3 * q, 4 * q});
      if (below && !right) pick({0, q}, {2 * q, 3 * q});
      if (!below && !right) pick({3 * q, 4 * q}, {q, 2 * q});
      if (!below && right) pick({2 * q, 3 * q}, {0, q});
    }
  }
  const AnglePair chosen = ctrl ? other : plain;
  SetAngles(chosen.start, chosen.end);
}

// The rotation step turns the ellipse to the direction from the press to
// the point; the axis-end and box constructions turn it about the press.
void CEllipseInputMode::TrackRotation(UINT keys, FDMPOINT p) {
  const FDMPOINT reference = GuideStart();
  ConstrainPoint(keys, reference, &p);
  const int rotation = FdmVectorAngle(&reference, &p);
  SetRotation(rotation);
  const int mode = Construction();
  if (mode == kAxisEnds || mode == kBoundingBox) {
    // Starts from pivot_, which stays fixed during this step. Turning the current centre instead
    // would add each move's rotation to the last. An offset of (2000,0) with cosine 0 and sine
    // 16384 becomes (0,2000).
    const int64_t vx = int64_t{pivot_.x} - reference.x;
    const int64_t vy = int64_t{pivot_.y} - reference.y;
    const int64_t cosine = FdmCos(rotation);
    const int64_t sine = FdmSin(rotation);
    SetCentre(FDMPOINT{reference.x + RoundedScale(vx * cosine - vy * sine),
                       reference.y + RoundedScale(vx * sine + vy * cosine)});
  }
  RefreshShape(keys, p);
}

int CEllipseInputMode::FinishFigure(UINT keys, int page, FDMPOINT point) {
  if (state_ != kSizing) return StartGesture(keys, page, point);
  const FDMPOINT last = LastInputPoint();
  // StartCommon stores the start as the last input point, so a release there returns 0 and the
  // gesture stays open.
  if (point.x == last.x && point.y == last.y) return 0;
  return FinishCommon(keys, page);
}
