/*
 * Keeps the ellipse being drawn as a byte record inside ellipse_ and edits its fields in place,
 * beside a guide line in guide_. BeginMode must create both objects before any accessor runs.
 * StartCommon resets the records and puts up the overlays, the tracking methods change angles and
 * redraw through RefreshShape, and FinishCommon turns the record into the figure to hand over. The
 * arc start saved by TrackArcStart is what UpdateArcAngles later measures against.
 */
#include "interaction/EllipticInputMode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "figures/BezierFigure.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

constexpr int kEllipseKind = static_cast<int>(shared::FigureKind::Circle);
constexpr int kGuideKind = static_cast<int>(shared::FigureKind::Line);
// Byte offsets into the record: the centre takes two 32-bit fields and the rest are 16-bit, so the
// rotation at 32 ends at 34, which is kEllipseBytes.
constexpr int kCentreXAt = 16;
constexpr int kCentreYAt = 20;
constexpr int kRadiusXAt = 24;
constexpr int kRadiusYAt = 26;
constexpr int kStartAt = 28;
constexpr int kEndAt = 30;
constexpr int kRotationAt = 32;
constexpr uint16_t kEllipseBytes = 34;
constexpr uint16_t kGuideBytes = 32;
constexpr int32_t kEllipseUnitsPerMillimetre = 40;
// The fill outline lies on no plane of its own; bit 9 of its style word
// fills an arc as a chord segment.
constexpr uint8_t kOutlinePlane = 255;
constexpr uint16_t kChordFillBit = 0x0200;
constexpr int16_t kChordArcFillMode = 2;

int WrapTurn(int angle) {
  // The remainder keeps the sign of the angle, so a negative one is lifted by a turn: minus a
  // quarter turn becomes three quarters.
  angle %= shared::kFullTurn;
  return angle < 0 ? angle + shared::kFullTurn : angle;
}

}  // namespace

CEllipticInputMode::CEllipticInputMode(CDravDoc* document, int32_t style)
    : CFigureInputMode(document, style) {}

CEllipticInputMode::~CEllipticInputMode() = default;

BOOL CEllipticInputMode::BeginMode() {
  guide_ = std::make_unique<CLineFigure>();
  ellipse_ = std::make_unique<CEllipseFigure>();
  Bind(guide_.get());
  Bind(ellipse_.get());
  return CFigureInputMode::BeginMode();
}

FDMPOINT CEllipticInputMode::Centre() {
  return FDMPOINT{shared::ReadI32LE(Work() + kCentreXAt), shared::ReadI32LE(Work() + kCentreYAt)};
}
void CEllipticInputMode::SetCentre(FDMPOINT centre) {
  shared::PutI32LE(Work() + kCentreXAt, centre.x);
  shared::PutI32LE(Work() + kCentreYAt, centre.y);
}
// The fields are 16-bit, so values must be limited to kMaxRadius before they get here.
void CEllipticInputMode::SetRadii(int32_t rx, int32_t ry) {
  shared::PutI16LE(Work() + kRadiusXAt, static_cast<int16_t>(rx));
  shared::PutI16LE(Work() + kRadiusYAt, static_cast<int16_t>(ry));
}
int32_t CEllipticInputMode::RadiusX() { return shared::ReadI16LE(Work() + kRadiusXAt); }
int32_t CEllipticInputMode::RadiusY() { return shared::ReadI16LE(Work() + kRadiusYAt); }
// The end is stored as given and may lie past a full turn; other methods take end minus start as
// the sweep.
void CEllipticInputMode::SetAngles(int start, int end) {
  shared::PutU16LE(Work() + kStartAt, static_cast<uint16_t>(start));
  shared::PutU16LE(Work() + kEndAt, static_cast<uint16_t>(end));
}
int CEllipticInputMode::StartAngle() { return shared::ReadU16LE(Work() + kStartAt); }
int CEllipticInputMode::EndAngle() { return shared::ReadU16LE(Work() + kEndAt); }
void CEllipticInputMode::SetRotation(int rotation) {
  shared::PutI16LE(Work() + kRotationAt, static_cast<int16_t>(rotation));
}
int CEllipticInputMode::Rotation() { return shared::ReadI16LE(Work() + kRotationAt); }
FDMPOINT CEllipticInputMode::GuideStart() {
  return figures::ReadRecordPoint(guide_->GetRecord() + figures::kLineFirstAt);
}
FDMPOINT CEllipticInputMode::GuideEnd() {
  return figures::ReadRecordPoint(guide_->GetRecord() + figures::kLineSecondAt);
}
void CEllipticInputMode::SetGuide(FDMPOINT start, FDMPOINT end) {
  figures::PutRecordPoint(guide_->GetRecord() + figures::kLineFirstAt, start);
  figures::PutRecordPoint(guide_->GetRecord() + figures::kLineSecondAt, end);
}

// The weight is cut to a whole number first: 1.7 gives 1, then 40, so the least radius is 20 + 10
// = 30. Any weight below 1 gives 10.
int32_t CEllipticInputMode::MinimumRadius() const {
  const double weight = GetDocument()->GetBorder(0)->m_weight;
  const auto w =
      static_cast<int16_t>(static_cast<int32_t>(std::trunc(weight)) * kEllipseUnitsPerMillimetre);
  return w == 0 ? kLeastRadius : w / 2 + kLeastRadius;
}

void CEllipticInputMode::ClampRadii() {
  // The border term is at most 32767 / 2 + 10 = 16393, so the lower bound stays below kMaxRadius,
  // as std::clamp requires. The outer max holds it at 10 or more.
  const int32_t least = std::max(MinimumRadius(), kLeastRadius);
  SetRadii(std::clamp(RadiusX(), least, kMaxRadius), std::clamp(RadiusY(), least, kMaxRadius));
}

void CEllipticInputMode::NormaliseFullTurn() {
  if (StartAngle() == EndAngle()) SetAngles(0, shared::kFullTurn);
}

// Returns the point the gesture really starts from, which can differ from the one passed in;
// callers must build on the returned one.
FDMPOINT CEllipticInputMode::StartCommon(UINT keys, int page, FDMPOINT point, bool pick,
                                         bool* continued) {
  GetSelectionManager()->HideSelectionOverlay();
  const FDMPOINT start = StartPoint(keys, point, continued);
  press_ = start;
  SetLastInputPoint(start);
  GetSelectionManager()->ClearSlot(CSelectionManager::kSpecialTargetSlot);
  if (pick) PickStyleTargets(page, start, style_);
  ellipse_->InitRecord(kEllipseKind);
  shared::PutU16LE(Work() + figures::kLengthAt, kEllipseBytes);
  SetCentre(start);
  // The shape starts as a full ellipse with no size and gets its radii from the first move.
  SetRadii(0, 0);
  SetAngles(0, shared::kFullTurn);
  SetRotation(0);
  guide_->InitRecord(kGuideKind);
  shared::PutU16LE(guide_->GetRecord() + figures::kLengthAt, kGuideBytes);
  SetGuide(start, start);
  // Under simple drag the border is left out of the preview; FinishCommon applies it in either
  // case.
  if (!IsSimpleDragOn()) ApplyInputBorder(ellipse_.get());
  DestroyOverlays();
  Overlay(kPressMarker) = MarkPoint(page, start);
  Overlay(kFigureOverlay) = ShowFigure(page, ellipse_.get(), 0);
  Overlay(kGuideOverlay) = ShowFigure(page, guide_.get(), 0);
  return start;
}

void CEllipticInputMode::RefreshShape(UINT keys, FDMPOINT point) {
  // Only the far end of the guide moves. Its start is kept because the rotation step reads it back
  // as the centre of turning.
  SetGuide(GuideStart(), point);
  Refresh(Overlay(kFigureOverlay));
  Refresh(Overlay(kGuideOverlay));
  ShowCoordinates(Work(), state_, keys);
}

void CEllipticInputMode::TrackArcStart(UINT keys, FDMPOINT point, bool guideFromCentre) {
  const FDMPOINT start = guideFromCentre ? Centre() : press_;
  ConstrainPoint(keys, start, &point);
  SetGuide(start, point);
  FDMPOINT onArc = point;
  const FDMPOINT centre = Centre();
  // The original point was constrained from the guide's start, which may not be the centre, so the
  // angle needs a second constraint from the centre.
  ConstrainPoint(keys, centre, &onArc);
  // Record angles are relative to the ellipse's own axes, so the rotation is taken off: a
  // direction of three eighths of a turn with a rotation of a quarter gives one eighth.
  const int angle = WrapTurn(FdmVectorAngle(&centre, &onArc) - Rotation());
  // A full sweep keeps the whole outline visible while the start is chosen.
  SetAngles(angle, angle + shared::kFullTurn);
  arcStart_ = static_cast<uint16_t>(angle);
  RefreshShape(keys, point);
}

void CEllipticInputMode::UpdateArcAngles(UINT keys, FDMPOINT point, bool circle) {
  const FDMPOINT centre = Centre();
  ConstrainPoint(keys, centre, &point);
  const int angle = WrapTurn(FdmVectorAngle(&centre, &point) - Rotation());
  // Phase 1 lasts for one call: it shows a full turn from the start and moves on to phase 2. A
  // circle takes its start from this very point, an ellipse from the value saved by TrackArcStart.
  if (arcPhase_ == 1) {
    if (circle) arcStart_ = static_cast<uint16_t>(angle);
    SetAngles(arcStart_, arcStart_ + shared::kFullTurn);
    arcPhase_ = 2;
  } else {
    // Without Ctrl the arc runs from the point to the saved start, with Ctrl the other way. With
    // the start saved at a quarter turn and the point at three quarters, the plain arc is 3/4 to
    // 5/4 and the Ctrl arc 1/4 to 3/4.
    int start = (keys & kCtrlKey) ? arcStart_ : angle;
    int end = (keys & kCtrlKey) ? angle : arcStart_;
    if (end < start) end += shared::kFullTurn;
    // Equal angles would leave an arc with no sweep, so they count as a whole ellipse.
    if (start == end) {
      start = 0;
      end = shared::kFullTurn;
    }
    SetAngles(start, end);
  }
  if (circle) SetRotation(0);
  RefreshShape(keys, point);
}

void CEllipticInputMode::StoreEndPoint(UINT keys) {
  if (EndAngle() - StartAngle() == shared::kFullTurn) {
    GetDocument()->SetLastPoint(Centre());
    return;
  }
  // Chooses the end that followed the point in UpdateArcAngles, so both must read Ctrl the same
  // way. The angle is brought back below a full turn because an end may lie past it. If no point
  // can be computed, the document's last point stays unchanged.
  int angle = (keys & kCtrlKey) ? EndAngle() : StartAngle();
  if (angle >= shared::kFullTurn) angle -= shared::kFullTurn;
  FDMPOINT point{};
  if (FdmArcPointAt(GetDocument()->GetStore(), &point, Work(), angle)) {
    GetDocument()->SetLastPoint(point);
  }
}

// Builds a separate object for fills and Bezier curves, and returns null when a conversion fails.
// A set style rules out filling. FinishCommon hands the plain ellipse over itself and does not
// come here for it.
std::unique_ptr<CFigureObject> CEllipticInputMode::BuildFigure() {
  const bool bezier = OutputForm() == kBezierOutput;
  if (style_ != 0 || !IsFillOn()) {
    if (!bezier) return nullptr;
    std::vector<uint8_t> buffer(kSimpleRecordCapacity, 0);
    int error = 0;
    if (!ellipse_->ToBezierInto(buffer.data(), &error)) return nullptr;
    auto curve = std::make_unique<CBezierFigure>();
    Bind(curve.get());
    if (!curve->SetRecord(buffer.data())) return nullptr;
    return curve;
  }
  uint8_t* outline = Work();
  outline[figures::kPlaneAt] = kOutlinePlane;
  const bool chord = GetDocument()->GetInterior()->m_arcFillMode == kChordArcFillMode;
  const uint16_t style = shared::ReadU16LE(outline + figures::kStyleAt);
  // Sets or clears just the chord bit and leaves the rest of the style word alone.
  shared::PutU16LE(outline + figures::kStyleAt,
                   chord ? (style | kChordFillBit) : (style & ~kChordFillBit));
  if (!bezier) return MakeFill(outline);
  std::vector<uint8_t> curve(kSimpleRecordCapacity, 0);
  int error = 0;
  if (!ellipse_->ToBezierInto(curve.data(), &error)) return nullptr;
  // A full turn is already a closed curve; a partial one has to be closed before it can be filled.
  if (EndAngle() - StartAngle() == shared::kFullTurn) return MakeFill(curve.data());
  std::vector<uint8_t> closed(kSimpleRecordCapacity, 0);
  if (!ellipse_->MakeClosedArcOutline(curve.data(), closed.data())) return nullptr;
  return MakeFill(closed.data());
}

int CEllipticInputMode::FinishCommon(UINT keys, int page) {
  EndFeedback();
  ApplyInputBorder(ellipse_.get());
  // The drawing flags are cleared before the style word is read for the length, and the record
  // must be complete before it is converted or handed over.
  ClearDrawingFlags(Work());
  const bool pattern = shared::ReadU16LE(Work() + figures::kStyleAt) & figures::kStyleUserLine;
  shared::PutU16LE(
      Work() + figures::kLengthAt,
      static_cast<uint16_t>(kEllipseBytes + (pattern ? figures::kUserLineStyleBytes : 0)));
  // A full sweep that starts elsewhere, such as 1/4 to 5/4, is stored as 0 to a full turn.
  if (EndAngle() - StartAngle() == shared::kFullTurn) SetAngles(0, shared::kFullTurn);
  StoreEndPoint(keys);
  const bool plain = OutputForm() != kBezierOutput && (style_ != 0 || !IsFillOn());
  if (plain) return HandOver(page, ellipse_.get(), style_);
  std::unique_ptr<CFigureObject> figure = BuildFigure();
  // The new figure remains owned here and is destroyed on return, so HandOver gets a pointer valid
  // only during the call.
  return HandOver(page, figure.get(), style_);
}

int CEllipticInputMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // The flag is set before stepping back, because that step may cancel the gesture and IsIdle
  // would then hide that one was running.
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return OnBackspaceKey(keys, page, x, y);
}

int CEllipticInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) return 0;
  // Drops the whole gesture at once, where Backspace goes back one step.
  CancelGesture();
  return 1;
}
