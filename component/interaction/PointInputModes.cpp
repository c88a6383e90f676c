/*
 * Turns presses and keys into dot figures. The single-dot mode builds its figure and hands it over
 * within one press. The point-set mode keeps the newest point apart in pending_ and the earlier
 * ones in the record of set_, so a new point first pushes the old pending one into the set and
 * then takes its place. BeginMode has to run before any input, since it makes the figures the
 * handlers work on. While a set is collected, nextIndex_ stays one above the stored count.
 */
#include "interaction/PointInputModes.h"

#include "figures/FigureRecord.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/services/UserFeedback.h"

namespace {

using figures::kCountAt;
using figures::kLengthAt;
using figures::kListPointsAt;
using figures::kRecordPointBytes;

constexpr int kPointKind = static_cast<int>(shared::FigureKind::Point);
constexpr int kPointSetKind = static_cast<int>(shared::FigureKind::PointSet);
// The point starts at byte 16 and takes the 8 bytes up to the record length of 24.
constexpr int kPointAt = 16;
constexpr uint16_t kPointBytes = 24;
constexpr int kHiddenDrawMode = 0;
constexpr int kShownDrawMode = 1;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

void PlaceDot(CPointFigure* dot, FDMPOINT point) {
  dot->InitRecord(kPointKind);
  figures::PutRecordPoint(dot->GetRecord() + kPointAt, point);
  shared::PutU16LE(dot->GetRecord() + kLengthAt, kPointBytes);
}

}  // namespace

void CDotInputMode::ShowIdleGuidance() {
  GetDocument()->FireGuidance(kDotIdleGuidance);
  GetDocument()->FireOperationGuidance(kIdleOperationGuidance);
}

// Reads the document's appearance at each call, so the second call when a figure is finished picks
// up a colour, style or weight changed since it was started.
void CDotInputMode::ApplyDots(CFigureObject* figure) const {
  const CDotAppearance* dots = GetDocument()->GetDotAppearance();
  figure->ApplyDotAppearance({dots->m_color, dots->m_dotStyle, dots->m_weight});
}

// ---- one dot per click

CPointInputMode::CPointInputMode(CDravDoc* document) : CDotInputMode(document) {}
CPointInputMode::~CPointInputMode() = default;

BOOL CPointInputMode::BeginMode() {
  point_ = std::make_unique<CPointFigure>();
  Bind(point_.get());
  return CDotInputMode::BeginMode();
}

// One press runs both steps: PlacePoint shows the dot and sets kPlaced, the state in which
// CreatePoint hands it over. The result of PlacePoint can be ignored because CreatePoint goes by
// state_.
int CPointInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  PlacePoint(keys, page, FDMPOINT{x, y});
  return CreatePoint(keys, page, FDMPOINT{x, y});
}

int CPointInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnLButtonDown(modifiers, page, x, y);
}

int CPointInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

int CPointInputMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  GetDocument()->PostHostNotify(kCancelNotice);
  return 0;
}

int CPointInputMode::PlacePoint(UINT keys, int page, FDMPOINT point) {
  if (!IsIdle()) return 0;
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT at = StartPoint(keys, point, &continued);
  SetLastInputPoint(at);
  PlaceDot(point_.get(), at);
  if (!IsSimpleDragOn()) ApplyDots(point_.get());
  DestroyOverlays();
  Overlay(0) = ShowFigure(page, point_.get(), kShownDrawMode);
  state_ = kPlaced;
  GetDocument()->LoadViewAccelerators(kTrackingAccelerators);
  HoldBusyToken();
  return 1;
}

int CPointInputMode::CreatePoint(UINT keys, int page, FDMPOINT point) {
  if (state_ != kPlaced) return PlacePoint(keys, page, point);
  EndFeedback();
  // Applied here without asking IsSimpleDragOn, since PlacePoint leaves the preview without the
  // appearance while simple drag is on.
  ApplyDots(point_.get());
  ClearDrawingFlags(point_->GetRecord());
  // Taken from the figure and not from the argument, because StartPoint may have chosen a point
  // other than the clicked one.
  SetLastInputPoint(point_->GetPoint());
  return HandOver(page, point_.get(), 0);
}

// ---- the point set

CPointSetInputMode::CPointSetInputMode(CDravDoc* document) : CDotInputMode(document) {}
CPointSetInputMode::~CPointSetInputMode() = default;

BOOL CPointSetInputMode::BeginMode() {
  pending_ = std::make_unique<CPointFigure>();
  set_ = std::make_unique<CPointSetFigure>();
  Bind(pending_.get());
  Bind(set_.get());
  return CDotInputMode::BeginMode();
}

// The idle test comes first because the record still holds the last set after a cancel, and set_
// is null before BeginMode.
int CPointSetInputMode::GetStoredCount() const {
  return IsIdle() ? 0 : shared::ReadU16LE(set_->GetRecord() + kCountAt);
}

int CPointSetInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return BeginPointSet(keys, page, FDMPOINT{x, y});
}

int CPointSetInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kCollecting ? AddPoint(keys, page, FDMPOINT{x, y}) : 0;
}

int CPointSetInputMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  return FinishPointSet(keys, page, FDMPOINT{x, y});
}

int CPointSetInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (IsIdle()) return BeginPointSet(modifiers, page, p);
  // With A pending, Enter at B stores A, makes B pending and then finishes with B. If AddPoint has
  // already finished the set on a repeated point, the idle test stops here; FinishPointSet would
  // otherwise begin a new set.
  if (AddPoint(modifiers, page, p) != 1 || IsIdle()) return 0;
  return FinishPointSet(modifiers, page, p);
}

int CPointSetInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  return IsIdle() ? BeginPointSet(modifiers, page, p) : AddPoint(modifiers, page, p);
}

int CPointSetInputMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // A right press while collecting takes back a point, so the shortcut menu must not open as well.
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return RemoveLastPoint();
}

int CPointSetInputMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return RemoveLastPoint(); }

int CPointSetInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  // Drops the whole set at once, where Backspace goes back a single point. The figures keep their
  // old records until BeginPointSet initialises them again.
  if (IsIdle()) return 0;
  EndFeedback();
  ShowIdle();
  GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

int CPointSetInputMode::BeginPointSet(UINT keys, int page, FDMPOINT point) {
  // Set at every press, also one that adds nothing: a press at B during collecting returns 0
  // below, and its release then adds B.
  freshPress_ = true;
  if (!IsIdle()) {
    // A press on the pending point finishes.
    if (Same(point, pending_->GetPoint())) return FinishPointSet(keys, page, point);
    return 0;
  }
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  // If this differs from the clicked point, the release of the same press no longer matches the
  // pending point and adds the clicked one as the second point.
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  PlaceDot(pending_.get(), start);
  set_->InitRecord(kPointSetKind);
  shared::PutU16LE(set_->GetRecord() + kCountAt, 0);
  shared::PutU16LE(set_->GetRecord() + kLengthAt, kListPointsAt);
  ApplyDots(pending_.get());
  ApplyDots(set_.get());
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  // The overlays are made once for set_ and pending_; later steps change these figures in place
  // and only refresh.
  Overlay(kSetOverlay) = ShowFigure(page, set_.get(), kHiddenDrawMode);
  Overlay(kPointOverlay) = ShowFigure(page, pending_.get(), kShownDrawMode);
  state_ = kCollecting;
  nextIndex_ = 1;
  StartFeedback(kNoGuidance, false, kCollectingGuidance);
  return 1;
}

// Appends behind the last stored point and keeps count and length in step. With 2 points stored,
// the new one goes to kListPointsAt + 2 * kRecordPointBytes and the count becomes 3. There is no
// limit check here; AddPoint keeps the limit.
void CPointSetInputMode::Store(FDMPOINT point) {
  uint8_t* record = set_->GetRecord();
  const int count = shared::ReadU16LE(record + kCountAt);
  figures::PutRecordPoint(record + kListPointsAt + kRecordPointBytes * count, point);
  shared::PutU16LE(record + kCountAt, static_cast<uint16_t>(count + 1));
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * (count + 1)));
}

int CPointSetInputMode::AddPoint(UINT keys, int page, FDMPOINT point) {
  if (freshPress_) {
    freshPress_ = false;
    // The release of the press that placed the pending point.
    if (Same(point, pending_->GetPoint())) return 1;
  }
  // At nextIndex_ 700 the set holds 699 points and the pending one makes 700, so a further point
  // only beeps.
  if (nextIndex_ >= kMaxPoints) {
    BeepForKind(kBeepDefault);
    return 1;
  }
  if (Same(point, pending_->GetPoint())) return FinishPointSet(keys, page, point);
  Store(pending_->GetPoint());
  pending_->SetPoint(point);
  ++nextIndex_;
  Refresh(Overlay(kPointOverlay));
  Refresh(Overlay(kSetOverlay));
  return 1;
}

int CPointSetInputMode::FinishPointSet(UINT keys, int page, FDMPOINT point) {
  if (IsIdle()) return BeginPointSet(keys, page, point);
  // The point passed in is stored in place of the pending one, not after it, so a repeated click
  // or a double click does not leave the same point twice.
  Store(point);
  SetLastInputPoint(point);
  Refresh(Overlay(kSetOverlay));
  EndFeedback();
  ApplyDots(set_.get());
  ClearDrawingFlags(set_->GetRecord());
  return HandOver(page, set_.get(), 0);
}

int CPointSetInputMode::RemoveLastPoint() {
  if (IsIdle()) {
    if (!IsHostNotifyMode()) return 0;
    GetDocument()->EventState().swallowShortcutMenu = 1;
    GetDocument()->PostHostNotify(kCancelNotice);
    return 1;
  }
  // With A and B stored and C pending, C is dropped, B becomes pending again and only A stays
  // stored; nextIndex_ goes from 3 to 2.
  --nextIndex_;
  uint8_t* record = set_->GetRecord();
  const int count = shared::ReadU16LE(record + kCountAt);
  // The pending point was the only one, so taking it back cancels the input.
  if (count == 0) {
    EndFeedback();
    ShowIdle();
    GetDocument()->PostHostNotify(kCancelNotice);
    return 1;
  }
  pending_->SetPoint(
      figures::ReadRecordPoint(record + kListPointsAt + kRecordPointBytes * (count - 1)));
  shared::PutU16LE(record + kCountAt, static_cast<uint16_t>(count - 1));
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * (count - 1)));
  Refresh(Overlay(kPointOverlay));
  Refresh(Overlay(kSetOverlay));
  return 1;
}
