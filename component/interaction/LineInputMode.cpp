/*
 * Turns mouse and key events into the drawing of one straight line, which is handed to the
 * document when the gesture ends. Each handler reads the sub-mode and branches on state_, so the
 * two together decide what a press, move or release means. The line record behind Line() is the
 * shared working copy: tracking writes the end points into it, the overlay shows it, and
 * FinishLine completes that same record instead of using the release point. Sub-modes with a fixed
 * direction also keep point1_, point2_ and equation_, which must be set before the state becomes
 * kFollowing. Tangent gestures first collect two circles and then join the same following and
 * finishing steps.
 */
#include "interaction/LineInputMode.h"

#include <cstdlib>

#include "bwfdm/FdmStore.h"
#include "figures/CompositeWorkFigure.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "geometry/LineGeometry.h"
#include "geometry/PlaneMasks.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/services/UserFeedback.h"
#include "view/EditPane.h"

namespace {

using figures::kLineFirstAt;
using figures::kLineSecondAt;

constexpr int kLineKind = static_cast<int>(shared::FigureKind::Line);
constexpr uint16_t kLineBytes = 32;
constexpr int kHorizontalVerticalType = 11;
constexpr int kStyledLineTypes[] = {23, 30, 37};
// Lines drawn in this input mode keep plain attributes while dragging.
constexpr int kPlainDragInputMode = 65;
constexpr int16_t kNoArrowheads = 1;
constexpr int kRadiusXAt = 24;
constexpr int kRadiusYAt = 26;
constexpr int kFillCountAt = 6;

// Reflects p through centre, so centre becomes the midpoint of p and the result: centre (100,100)
// and p (130,120) give (70,80).
FDMPOINT Mirror(FDMPOINT centre, FDMPOINT p) { return {2 * centre.x - p.x, 2 * centre.y - p.y}; }
bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

CLineInputMode::CLineInputMode(CDravDoc* document, int32_t horizontalVertical, int32_t style)
    : CFigureInputMode(document, style), horizontalVertical_(horizontalVertical) {}

CLineInputMode::~CLineInputMode() = default;

// The working figures exist only from here on. Line() dereferences line_ without a check, so no
// event handler that touches the line may run before this.
BOOL CLineInputMode::BeginMode() {
  line_ = std::make_unique<CLineFigure>();
  circle1_ = std::make_unique<CEllipseFigure>();
  circle2_ = std::make_unique<CEllipseFigure>();
  Bind(line_.get());
  Bind(circle1_.get());
  Bind(circle2_.get());
  return CFigureInputMode::BeginMode();
}

// The styled types are tested first, then type 11; every other type falls through to m_lineMode.
int CLineInputMode::SubMode() const {
  const CInputSetup* setup = GetDocument()->GetInputSetup();
  const int type = GetDocument()->GetInputModeType();
  for (int styled : kStyledLineTypes) {
    if (type == styled) return setup->m_lineRoadMode;
  }
  return type == kHorizontalVerticalType ? setup->m_lineHVMode : setup->m_lineMode;
}

void CLineInputMode::ShowIdleGuidance() {
  if (SubMode() == kTangent) {
    GetDocument()->FireGuidance(kTangentIdleGuidance);
    GetDocument()->FireOperationGuidance(kNoGuidance);
    return;
  }
  CFigureInputMode::ShowIdleGuidance();
}

FDMPOINT CLineInputMode::LineStart() { return figures::ReadRecordPoint(Line() + kLineFirstAt); }
FDMPOINT CLineInputMode::LineEnd() { return figures::ReadRecordPoint(Line() + kLineSecondAt); }

void CLineInputMode::SetLine(FDMPOINT start, FDMPOINT end) {
  figures::PutRecordPoint(Line() + kLineFirstAt, start);
  figures::PutRecordPoint(Line() + kLineSecondAt, end);
}

// Stores a, b and c of a·x + b·y + c = 0 for the line through point1_ and point2_. Points (0,0)
// and (10,5) give a = -5, b = 10, c = 0. Call it again whenever either point changes, because
// TrackFixedLine and OnKeyDown slide the end along this stored line.
void CLineInputMode::StoreLineEquation() {
  equation_[0] = point1_.y - point2_.y;
  equation_[1] = point2_.x - point1_.x;
  equation_[2] = point2_.y * point1_.x - point2_.x * point1_.y;
}

void CLineInputMode::RefreshLine(UINT keys) {
  Refresh(Overlay(kLineOverlay));
  ShowCoordinates(Line(), 0, keys);
}

// Keeps one cursor coordinate and solves the line for the other. The coefficients are widened to
// 64 bits because their products with coordinates can exceed 32 bits.
FDMPOINT CLineInputMode::ProjectOntoLine(const int32_t line[3], FDMPOINT first, FDMPOINT cursor) {
  const int64_t a = line[0];
  const int64_t b = line[1];
  const int64_t c = line[2];
  // A line steeper than 45 degrees follows the cursor's y, and others follow its x, so the
  // division is by the larger coefficient and a small cursor step never makes the end jump far.
  // With a = -5, b = 10, c = 0 and the cursor at (20,3), x is kept and y becomes 100 / 10 = 10.
  if (std::llabs(b) < std::llabs(a)) {
    return FDMPOINT{static_cast<int32_t>(-(cursor.y * b + c) / a), cursor.y};
  }
  if (b != 0) return FDMPOINT{cursor.x, static_cast<int32_t>(-(cursor.x * a + c) / b)};
  // Reached only when a and b are both 0, that is when the equation came from two equal points. A
  // vertical line has b = 0 but a not 0 and is handled by the first branch.
  return FDMPOINT{first.x, cursor.y};
}

// The common start: selection overlay hidden, Ctrl continuation, the last
// input point and the emptied target slot.
FDMPOINT CLineInputMode::StartGesture(UINT keys, int page, FDMPOINT point, bool* continued) {
  GetSelectionManager()->HideSelectionOverlay();
  const FDMPOINT start = StartPoint(keys, point, continued);
  // TrackLine reads this point back as the fixed midpoint in the kCentre sub-mode, so it must hold
  // the start of the gesture until FinishLine replaces it.
  SetLastInputPoint(start);
  GetSelectionManager()->ClearSlot(CSelectionManager::kSpecialTargetSlot);
  (void)page;
  return start;
}

int CLineInputMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  switch (SubMode()) {
    case kEndPoint:
    case kCentre:
      if (state_ == kFollowing) TrackLine(keys, p);
      return 1;
    case kThroughPoint:
      TrackThroughPoint(keys, p);
      return 1;
    case kTangent:
      // The cursor shape is updated in every state, while the line itself moves only once the
      // tangent is fixed.
      TrackTangent(page, p);
      if (state_ == kFollowing) TrackFixedLine(keys, p);
      return 1;
    default:
      return 1;
  }
}

int CLineInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  switch (SubMode()) {
    case kEndPoint:
    case kCentre:
      // A press only opens the gesture. While a line already follows the cursor the press is
      // ignored and the release that comes after it finishes the line.
      return state_ == kIdle ? BeginLine(keys, page, p) : 1;
    case kThroughPoint:
      return state_ == kIdle ? BeginThroughPoint(keys, page, p) : 1;
    case kTangent:
      return PickTangentCircle(keys, page, p);
    default:
      return 1;
  }
}

int CLineInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  switch (SubMode()) {
    case kEndPoint:
    case kCentre:
      if (state_ != kFollowing) return 0;
      PickStyleTargets(page, p, style_);
      // Both ways of drawing end here. After press, drag and release the line has a length and is
      // finished; after a click without movement FinishLine returns 0, the line keeps following,
      // and the release of a later click finishes it.
      return FinishLine(keys, page, p);
    case kThroughPoint:
      return FixThroughPointLine(keys, page, p);
    case kTangent:
      // The press that picked the second circle left kTangentChosen, so its own release shows the
      // tangent. The release of a later click then finishes the line.
      if (state_ == kTangentChosen) return FixTangentLine(page);
      if (state_ == kFollowing) return FinishLine(keys, page, p);
      return 0;
    default:
      return 0;
  }
}

int CLineInputMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (!IsIdle()) {
    GetDocument()->EventState().swallowShortcutMenu = 1;
    return StepBack(keys, page, FDMPOINT{x, y});
  }
  if (!IsHostNotifyMode()) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

int CLineInputMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (!IsIdle()) return StepBack(modifiers, page, FDMPOINT{x, y});
  if (!IsHostNotifyMode()) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

// Goes back one step where there is one to go back to, which is the fixed direction of the
// through-point sub-mode. In every other case the whole gesture is dropped.
int CLineInputMode::StepBack(UINT keys, int page, FDMPOINT point) {
  if (SubMode() == kThroughPoint && state_ == kFollowing) {
    // Shift may have moved the start away from point1_. Choosing a direction tracks from
    // LineStart(), so the start has to be put back first.
    SetLine(point1_, LineEnd());
    GetOverlayManager()->DestroyOverlay(&Overlay(kEndMarker));
    // Set before the tracking call, which would otherwise still slide the end along the old fixed
    // line.
    state_ = kChoosingDirection;
    TrackThroughPoint(keys, point);
    // Withdraws the update code that FixThroughPointLine posted when it fixed the direction.
    GetDocument()->CancelUpdateCode(kDrawingUpdateCode);
    return 1;
  }
  CancelGesture();
  (void)page;
  return 1;
}

// Unlike the right button and Backspace, Escape never goes back just one step: a running gesture
// is cancelled whole.
int CLineInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) {
    GetDocument()->PostUpdateCode(kDrawingUpdateCode);
    return 0;
  }
  CancelGesture();
  return 1;
}

// Space and Enter click where the cursor is.
int CLineInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return OnLButtonDown(modifiers, page, x, y);
  // The second circle is picked on a press, so the key must act as press and release here. If the
  // pick fails, the state stays kFirstCirclePicked and the release below does nothing.
  if (SubMode() == kTangent && state_ == kFirstCirclePicked) OnLButtonDown(modifiers, page, x, y);
  // FinishLine takes the end points from the record, so the line is first brought to the current
  // cursor position.
  OnMouseMove(modifiers, page, x, y);
  return OnLButtonUp(modifiers, page, x, y);
}

int CLineInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnSpaceKey(modifiers, page, x, y);
}

// Applies the centring of TrackFixedLine without waiting for a mouse move. The start is point1_ +
// point2_ - end: with points (0,0) and (10,0) and the end at (14,0) it becomes (-4,0), so the
// midpoint stays (5,0).
int CLineInputMode::OnKeyDown(UINT key, UINT, UINT flags, int, int32_t x, int32_t y) {
  if (key != VK_SHIFT || (flags & kRepeatedKeyFlag)) return 1;
  const int sub = SubMode();
  if ((sub != kThroughPoint && sub != kTangent) || state_ != kFollowing) return 1;
  const FDMPOINT end = ProjectOntoLine(equation_, point1_, FDMPOINT{x, y});
  SetLine(FDMPOINT{point1_.x + point2_.x - end.x, point1_.y + point2_.y - end.y}, end);
  Refresh(Overlay(kLineOverlay));
  return 1;
}

int CLineInputMode::BeginLine(UINT keys, int page, FDMPOINT point) {
  bool continued = false;
  const FDMPOINT start = StartGesture(keys, page, point, &continued);
  if (SubMode() == kEndPoint) PickStyleTargets(page, start, style_);
  line_->InitRecord(kLineKind);
  shared::PutU16LE(Line() + figures::kLengthAt, kLineBytes);
  SetLine(start, start);
  // The border is left out during a plain or simple drag; FinishLine applies it in any case, so
  // the finished line does not depend on this choice.
  if (GetDocument()->GetInputModeType() != kPlainDragInputMode && !IsSimpleDragOn()) {
    ApplyInputBorder(line_.get());
  }
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kLineOverlay) = ShowFigure(page, line_.get(), 1);
  state_ = kFollowing;
  StartFeedback(horizontalVertical_ ? kNoGuidance : kLineOperationGuidance);
  // Replays the move for a continued gesture so that the line reaches the clicked point at once.
  // This needs state_ to be kFollowing already.
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

void CLineInputMode::TrackLine(UINT keys, FDMPOINT point) {
  const bool centred = SubMode() == kCentre;
  // In kCentre the record's start is itself rewritten as the mirrored end on each move, so the
  // fixed midpoint comes from the last input point instead of LineStart().
  const FDMPOINT reference = centred ? LastInputPoint() : LineStart();
  if ((keys & kShiftKey) || horizontalVertical_) {
    SnapPointTo45Degrees(&point, reference);
  } else {
    GetDocument()->SnapPointToAngleStep(reference, &point);
  }
  SetLine(centred ? Mirror(reference, point) : LineStart(), point);
  RefreshLine(keys);
}

int CLineInputMode::FinishLine(UINT keys, int page, FDMPOINT point) {
  if (state_ == kIdle) return BeginLine(keys, page, point);
  // A line without length is not added. Returning before EndFeedback leaves the gesture running.
  if (Same(LineStart(), LineEnd())) return 0;
  EndFeedback();
  ApplyInputBorder(line_.get());
  ClearDrawingFlags(Line());
  const bool pattern = shared::ReadU16LE(Line() + figures::kStyleAt) & figures::kStyleUserLine;
  // The length depends on the style that ApplyInputBorder has just written, so it is set
  // afterwards: 32 bytes, or 32 plus kUserLineStyleBytes when the user line bit is set.
  shared::PutU16LE(
      Line() + figures::kLengthAt,
      static_cast<uint16_t>(kLineBytes + (pattern ? figures::kUserLineStyleBytes : 0)));
  SetLastInputPoint(LineEnd());
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    Line()[figures::kPlaneAt] =
        static_cast<uint8_t>(PlaneNumberFromMask(pane->GetInputPlaneMask()));
  }
  const CArrowStyle* arrows = GetDocument()->GetArrowStyle();
  // Arrowheads go only on lines drawn without a style. This test also guards BuildArrowFigure,
  // which dereferences the arrow style unchecked.
  if (style_ != 0 || !arrows || arrows->m_arrowSide == kNoArrowheads) {
    return HandOver(page, line_.get(), style_);
  }
  return BuildArrowFigure(page);
}

int CLineInputMode::BuildArrowFigure(int page) {
  const CArrowStyle& arrows = *GetDocument()->GetArrowStyle();
  CCompositeWorkFigure composite;
  Bind(&composite);
  composite.ResetRecord();
  composite.SetArrowStyle(arrows);
  composite.SetEndType(arrows.m_arrowSide);
  const bool built = composite.AddChild(Line(), 1, 0, 0) && composite.AddHeadsToLine(Line());
  // If the line or its heads cannot be put into the composite, the bare line is handed over so the
  // user's input is not lost.
  if (!built) return HandOver(page, line_.get(), 0);
  composite.GetRecord()[figures::kPlaneAt] = Line()[figures::kPlaneAt];
  return HandOver(page, &composite, 0);
}

int CLineInputMode::BeginThroughPoint(UINT keys, int page, FDMPOINT point) {
  bool continued = false;
  const FDMPOINT start = StartGesture(keys, page, point, &continued);
  // Kept apart from the record because Shift can later move the line's start, while point1_ stays
  // the point the line was asked to pass through.
  point1_ = start;
  PickStyleTargets(page, start, style_);
  line_->InitRecord(kLineKind);
  shared::PutU16LE(Line() + figures::kLengthAt, kLineBytes);
  SetLine(start, start);
  if (!IsSimpleDragOn()) ApplyInputBorder(line_.get());
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kLineOverlay) = ShowFigure(page, line_.get(), 1);
  state_ = kChoosingDirection;
  StartFeedback(kLineOperationGuidance);
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

void CLineInputMode::TrackThroughPoint(UINT keys, FDMPOINT point) {
  if (state_ == kChoosingDirection) {
    ConstrainPoint(keys, LineStart(), &point);
    SetLine(LineStart(), point);
    RefreshLine(keys);
  } else if (state_ == kFollowing) {
    TrackFixedLine(keys, point);
  }
}

// The end slides along the fixed line; Shift keeps the line centred on the
// midpoint of point 1 and point 2.
void CLineInputMode::TrackFixedLine(UINT keys, FDMPOINT point) {
  const FDMPOINT end = ProjectOntoLine(equation_, point1_, point);
  const FDMPOINT start =
      (keys & kShiftKey) ? FDMPOINT{point1_.x + point2_.x - end.x, point1_.y + point2_.y - end.y}
                         : point1_;
  SetLine(start, end);
  RefreshLine(keys);
}

int CLineInputMode::FixThroughPointLine(UINT keys, int page, FDMPOINT point) {
  if (state_ == kFollowing) return FinishLine(keys, page, point);
  // A release before the line has any length, such as that of the opening click, fixes nothing and
  // leaves the direction open.
  if (state_ != kChoosingDirection || Same(LineStart(), LineEnd())) return 0;
  // The release point gets the same constraint as in TrackThroughPoint, so the fixed direction
  // matches the line shown while moving.
  ConstrainPoint(keys, LineStart(), &point);
  point2_ = point;
  StoreLineEquation();
  Overlay(kEndMarker) = MarkPoint(page, point2_);
  state_ = kFollowing;
  GetDocument()->FireOperationGuidance(kFixedOperationGuidance);
  GetDocument()->PostUpdateCode(kDrawingUpdateCode);
  return 1;
}

// Selects at a rectangle of zero size, using the working slot as scratch space. The number
// returned may belong to any kind of figure; ReadCircle decides whether it is a usable circle.
int CLineInputMode::PickCircleAt(int page, FDMPOINT point) {
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return -1;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  const FDMRECT rect{point.x, point.y, point.x, point.y};
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), rect, point, selection_code::kPick, 1,
                           0)) {
    return -1;
  }
  const CSelection* picked = selection->GetSelection(CSelectionManager::kWorkingSlot);
  if (!picked || picked->Items().empty()) return -1;
  // Read before the slot is cleared, since the item belongs to the selection in that slot.
  const int number = picked->Items().front()->GetNumber();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return number;
}

bool CLineInputMode::ReadCircle(int page, int number, CEllipseFigure* circle) {
  std::unique_ptr<CFigureObject> figure =
      GetDocument()->LoadFigureObject(&GetDocument()->GetPageSet(), page, number, FDM_PART_WHOLE);
  if (!figure) return false;
  const uint8_t* record = figure->GetRecord();
  // A fill counts as a circle when it has exactly one outline and that outline is a circle. The
  // checks below then run on the outline's record.
  if (figures::RecordKindOf(record) == shared::FigureKind::Fill) {
    auto* fill = dynamic_cast<CFillFigure*>(figure.get());
    if (!fill || shared::ReadU16LE(record + kFillCountAt) != 1) return false;
    record = fill->GetOutline(0);
    if (!record) return false;
  }
  if (figures::RecordKindOf(record) != shared::FigureKind::Circle) return false;
  const int16_t rx = shared::ReadI16LE(record + kRadiusXAt);
  // A circle of radius 0 has no tangent: its centre would be the centre of
  // similarity itself.
  if (rx != shared::ReadI16LE(record + kRadiusYAt) || rx <= 0) return false;
  return circle->SetRecord(record);
}

int CLineInputMode::PickTangentCircle(UINT keys, int page, FDMPOINT point) {
  // Once the tangent is chosen or following the cursor, presses pick nothing more; the releases
  // carry the gesture on.
  if (state_ != kIdle && state_ != kFirstCirclePicked) return 1;
  const int number = PickCircleAt(page, point);
  if (number < 0) {
    BeepForKind(kBeepDefault);
    return 0;
  }
  if (state_ == kIdle) {
    if (!ReadCircle(page, number, circle1_.get())) {
      BeepForKind(kBeepDefault);
      return 1;
    }
    bool continued = false;
    GetSelectionManager()->HideSelectionOverlay();
    point1_ = StartPoint(keys, point, &continued);
    SetLastInputPoint(point1_);
    circle1Number_ = static_cast<int16_t>(number);
    DestroyOverlays();
    Overlay(kStartMarker) = MarkPoint(page, point1_);
    state_ = kFirstCirclePicked;
    StartFeedback(kNoGuidance, false, kTangentPickGuidance);
    return 1;
  }
  // Until the tangent is found, point1_ and point2_ hold the picks, which select among the
  // possible tangents. Each failure below leaves the state at kFirstCirclePicked, so another
  // second circle can be picked without starting over.
  point2_ = point;
  if (!ReadCircle(page, number, circle2_.get())) {
    BeepForKind(kBeepDefault);
    return 1;
  }
  const uint8_t* c1 = circle1_->GetRecord();
  const uint8_t* c2 = circle2_->GetRecord();
  if (ClassifyCirclePair(c1, c2) == kIdentical) {
    BeepForKind(kBeepDefault);
    return 1;
  }
  FDMPOINT t1{};
  FDMPOINT t2{};
  bool touching = false;
  // Results below kTouchingInside mean there is no common tangent, as when one circle lies wholly
  // inside the other. The pick is then ignored without a beep.
  if (ComputeCommonTangent(GetDocument()->GetStore(), c1, c2, point1_, point2_, &t1, &t2,
                           &touching) < kTouchingInside) {
    return 1;
  }
  touching_ = touching ? 1 : 0;
  // From here on the two points are the tangent's own points and no longer the picks.
  // FixTangentLine builds the equation and the line from them.
  point1_ = t1;
  point2_ = t2;
  state_ = kTangentChosen;
  return 1;
}

void CLineInputMode::TrackTangent(int page, FDMPOINT point) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return;
  if (state_ != kIdle && state_ != kFirstCirclePicked) {
    pane->SetCursorShape(kDrawingCursor);
    return;
  }
  const int number = PickCircleAt(page, point);
  // A separate figure is used for the test so that hovering does not overwrite circle1_, which
  // holds the first pick.
  CEllipseFigure probe;
  Bind(&probe);
  // While the second circle is awaited, the first one shows the cursor for no circle, since a
  // circle has no usable tangent with itself.
  const bool circle = number >= 0 && (state_ == kIdle || number != circle1Number_) &&
                      ReadCircle(page, number, &probe);
  pane->SetCursorShape(circle ? kCircleCursor : kNoCircleCursor);
}

int CLineInputMode::FixTangentLine(int page) {
  // The start marker stood at the first pick and is moved to the tangent's first point.
  GetOverlayManager()->DestroyOverlay(&Overlay(kStartMarker));
  Overlay(kStartMarker) = MarkPoint(page, point1_);
  // Touching circles get no second marker, because they meet in a single point that the start
  // marker already shows.
  if (!touching_) Overlay(kEndMarker) = MarkPoint(page, point2_);
  StoreLineEquation();
  line_->InitRecord(kLineKind);
  shared::PutU16LE(Line() + figures::kLengthAt, kLineBytes);
  // The line first spans exactly the two tangent points; clicking again without moving adds it in
  // that extent.
  SetLine(point1_, point2_);
  ApplyInputBorder(line_.get());
  Overlay(kLineOverlay) = ShowFigure(page, line_.get(), 1);
  state_ = kFollowing;
  GetDocument()->FireGuidance(kDrawingGuidance);
  GetDocument()->FireOperationGuidance(kFixedOperationGuidance);
  return 1;
}
