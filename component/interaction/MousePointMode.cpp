/*
 * Takes one left-button drag and turns it into a notice with the point command, the kind and two
 * points. BeginMode must run first, because it creates the two figures whose records the rubber
 * band shows. A press fixes the kind and the start point, moves rewrite the band's record, and the
 * release fills the notice and posts the commands that leave the mode and fire it. held_ tells a
 * running drag from waiting, and noPointGiven_ stays true until an answer has been left, so that
 * End knows whether a cancel answer is still owed.
 */
#include "interaction/MousePointMode.h"

#include "figures/FigureRecord.h"
#include "figures/LineFigure.h"
#include "figures/PolylineFigure.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"

namespace {

constexpr int kMpLineKind = 1;
constexpr int kMpPolylineKind = 6;
constexpr int kMpBandPoints = 5;
constexpr uint16_t kMpLineBytes = 32;
constexpr uint16_t kMpRectangleBytes = 58;
// The style word: the line keeps its colour bits and becomes solid; the
// rectangle is drawn solid, keeping the record's bit 7.
constexpr uint16_t kMpLineStyleKeep = 0xFF81;
constexpr uint16_t kMpSolid = 1;
constexpr uint8_t kMpStyleBit7 = 0x80;
constexpr uint16_t kMpRectangleStyleWithBit7 = 0x481;
constexpr uint16_t kMpRectangleStyle = 0x401;
// Kind-word bits: a work figure, not a stored one.
constexpr uint16_t kMpWorkBit = 0x200;
constexpr uint16_t kMpStoredBit = 0x100;
constexpr int kMpCaptureActivePane = 0;
// The value of MK_CONTROL in the key flags of a mouse message.
constexpr int kMpControlKey = 8;
// A last input point with this value in either coordinate is not used as a start point.
constexpr int32_t kMpNoInputPoint = -16385;
// Guidance by point mode: point, line, rectangle; and while a line drags.
constexpr LONG kMpPointGuidance = 3;
constexpr LONG kMpLineGuidance = 8;
constexpr LONG kMpRectangleGuidance = 6;
constexpr LONG kMpLineDragGuidance = 9;
// The cancel answer: command 1, type -1, no points.
constexpr int32_t kMpCancelType = -1;

}  // namespace

CMousePointMode::CMousePointMode(CDravDoc* document) : CMouseMode(document) {}

// The destructor's body runs before the members are freed, so the overlay goes while the line or
// rectangle figure it was created for still exists.
CMousePointMode::~CMousePointMode() {
  if (band_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&band_);
}

int16_t CMousePointMode::PointMode() const {
  const CEditSetup* setup = GetDocument()->GetEditSetup();
  return setup ? setup->m_pointMode : kPoint;
}

// Without an edit setup the command is 0, which asks neither for cancel notices nor for the
// removal of the band.
int16_t CMousePointMode::PointCommand() const {
  const CEditSetup* setup = GetDocument()->GetEditSetup();
  return setup ? setup->m_pointCommand : 0;
}

bool CMousePointMode::HostWantsCancel() const {
  return IsHostNotifyMode() && PointCommand() == kCancelNoticeCommand;
}

// StartBand and OnMouseMove use both figures without a null check, so they are made here, before
// the first press. The accelerators and window lock set here are undone by Unlock.
BOOL CMousePointMode::BeginMode() {
  CDravDoc* document = GetDocument();
  rectangle_ = std::make_unique<CPolylineFigure>();
  rectangle_->SetDocument(document);
  line_ = std::make_unique<CLineFigure>();
  line_->SetDocument(document);
  if (CSelectionManager* selection = GetSelectionManager()) selection->ResetFeedbackState();
  document->LoadViewAccelerators(kTrackingAccelerators);
  document->FireCurrentWindowLock(true, true);
  return TRUE;
}

void CMousePointMode::ShowGuidance() {
  const int16_t mode = PointMode();
  // The wish is noted when the guidance is shown, and ResetDrag reads it later. Nothing in this
  // class sets it back to false, so it holds for the rest of the mode's life.
  if (PointCommand() == kRemoveBandCommand && mode == kRectangle) removeBandOnCancel_ = true;
  LONG guidance = kMpRectangleGuidance;
  if (mode == kPoint) guidance = kMpPointGuidance;
  if (mode == kLine) guidance = kMpLineGuidance;
  GetDocument()->FireGuidance(guidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

// Picks the figure by kind_, as StartBand did when it created the overlay.
const CFigureObject* CMousePointMode::GetBandFigure() const {
  if (!band_) return nullptr;
  return kind_ == kLine ? line_.get() : rectangle_.get();
}

int CMousePointMode::OnMouseMove(UINT, int, int32_t x, int32_t y) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return 0;
  // Set before the test of held_, so the rectangle cursor also shows while the mode waits for the
  // press.
  if (PointMode() == kRectangle) pane->SetCursorShape(kRectangleCursor);
  if (!held_) return 0;
  if (kind_ == kLine) {
    figures::PutRecordPoint(line_->GetRecord() + figures::kLineSecondAt, FDMPOINT{x, y});
  } else if (kind_ == kRectangle) {
    // The outline runs round the corners and ends where it began. A start of (10, 20) with the
    // pointer at (50, 60) gives (10, 20), (10, 60), (50, 60), (50, 20), (10, 20).
    const FDMPOINT points[kMpBandPoints] = {start_, {start_.x, y}, {x, y}, {x, start_.y}, start_};
    for (int i = 0; i < kMpBandPoints; ++i) {
      figures::PutRecordPoint(
          rectangle_->GetRecord() + figures::kListPointsAt + figures::kRecordPointBytes * i,
          points[i]);
    }
  } else {
    return 0;
  }
  // The record was changed in place, so the existing overlay only needs a refresh. The point kind
  // has returned by now, as it starts no band.
  GetOverlayManager()->RefreshOverlay(band_);
  return 1;
}

// Fills the figure's record afresh for each press, then hands the figure to a new overlay. The
// point kind returns without one.
void CMousePointMode::StartBand(int page, FDMPOINT start) {
  CFigureObject* figure = nullptr;
  if (kind_ == kLine) {
    line_->InitRecord(kMpLineKind);
    uint8_t* record = line_->GetRecord();
    figures::PutRecordPoint(record + figures::kLineFirstAt, start);
    figures::PutRecordPoint(record + figures::kLineSecondAt, start);
    shared::PutU16LE(record + figures::kLengthAt, kMpLineBytes);
    // The mask clears bits 1 to 6 and the OR sets bit 0, so a style word of 0x12B4 becomes 0x1281.
    shared::PutU16LE(record + figures::kStyleAt,
                     (shared::ReadU16LE(record + figures::kStyleAt) & kMpLineStyleKeep) | kMpSolid);
    figure = line_.get();
  } else if (kind_ == kRectangle) {
    rectangle_->InitRecord(kMpPolylineKind);
    uint8_t* record = rectangle_->GetRecord();
    shared::PutU16LE(record + figures::kCountAt, kMpBandPoints);
    // All five points begin at the press point, so the band has no extent until the first move
    // spreads them.
    for (int i = 0; i < kMpBandPoints; ++i) {
      figures::PutRecordPoint(
          record + figures::kListPointsAt + figures::kRecordPointBytes * i, start);
    }
    shared::PutU16LE(record + figures::kLengthAt, kMpRectangleBytes);
    const uint16_t kindWord = shared::ReadU16LE(record + figures::kKindWordAt);
    shared::PutU16LE(record + figures::kKindWordAt,
                     static_cast<uint16_t>((kindWord | kMpWorkBit) & ~kMpStoredBit));
    // Bit 7 has to be read before the next statement overwrites the whole style word.
    const bool bit7 = record[figures::kStyleAt] & kMpStyleBit7;
    shared::PutU16LE(record + figures::kStyleAt, bit7 ? kMpRectangleStyleWithBit7 : kMpRectangleStyle);
    figure = rectangle_.get();
  } else {
    return;
  }
  // A release leaves its band on show, so one from an earlier drag may still exist. It is
  // destroyed before band_ takes the new overlay, or its pointer would be lost.
  if (band_) GetOverlayManager()->DestroyOverlay(&band_);
  band_ = GetOverlayManager()->CreateFigureOverlay(static_cast<int16_t>(page), figure, 1);
}

// A press during a drag is ignored. Otherwise the start point and kind are settled here and kept
// for the whole drag, even if the edit setup changes before the release.
int CMousePointMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (held_) return 0;
  CDravDoc* document = GetDocument();
  if (CSelectionManager* selection = GetSelectionManager()) selection->HideSelectionOverlay();
  FDMPOINT start{x, y};
  const POINT last = document->GetLastInputCompanion();
  // With Ctrl down the drag starts at the last input point and not under the pointer: with a last
  // point of (100, 200), a press at (300, 400) starts at (100, 200). The start used is then stored
  // as the new last point.
  if ((keys & kMpControlKey) && last.x != kMpNoInputPoint && last.y != kMpNoInputPoint) {
    start = FDMPOINT{last.x, last.y};
  }
  start_ = start;
  document->SetLastInputCompanion(POINT{start.x, start.y});
  // A PointMode outside 1-3 is a point, and the host hears it as one.
  const int16_t pointMode = PointMode();
  kind_ = pointMode == kLine || pointMode == kRectangle ? pointMode : kPoint;
  StartBand(page, start);
  held_ = true;
  document->SetMouseCapture(kMpCaptureActivePane);
  document->LoadViewAccelerators(kTrackingAccelerators);
  if (kind_ == kLine) document->FireGuidance(kMpLineDragGuidance);
  return 1;
}

void CMousePointMode::ResetDrag(bool removeBand) {
  // The band goes only if the caller asks, the host's command asked for it and a band exists.
  // Otherwise it stays until the next band replaces it or the mode is destroyed.
  if (removeBand && removeBandOnCancel_ && band_) GetOverlayManager()->DestroyOverlay(&band_);
  GetDocument()->ReleaseMouseCapture();
  GetDocument()->GetApp()->ClearCoordinateValue();
}

// Undoes the accelerators and window lock of BeginMode. It can run twice for one mode, since End
// calls it again after a release or Esc has done so.
void CMousePointMode::Unlock() {
  GetDocument()->LoadViewAccelerators(kIdleAccelerators);
  GetDocument()->FireCurrentWindowLock(false, true);
}

int CMousePointMode::OnLButtonUp(UINT, int, int32_t x, int32_t y) {
  if (!held_) return 0;
  CDravDoc* document = GetDocument();
  // Cleared before the capture is let go, so that a call arriving meanwhile finds no drag to
  // continue or finish.
  held_ = false;
  ResetDrag(false);
  PendingPointNotice notice;
  notice.code = PendingPointNotice::kNoticeMousePoint;
  // The command is read from the setup now, at the release, while the kind is the one fixed at the
  // press.
  notice.a = PointCommand();
  notice.b = kind_;
  notice.p1 = POINT{start_.x, start_.y};
  notice.p2 = POINT{x, y};
  CarryState(notice);
  Unlock();
  // The return to the previous mode is posted ahead of the notice. CarryState has already been
  // given the notice by then.
  document->PostViewCommand(kPreviousModeCommand);
  document->PostViewCommand(kFireNoticeCommand);
  // An answer has been left, so End must not add a cancel answer when the mode is replaced.
  noPointGiven_ = false;
  document->FireGuidance(kNoGuidance);
  return 1;
}

int CMousePointMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  const int answer = OnEscapeKey(keys, page, x, y);
  // The right press has served as Esc, so the shortcut menu that would follow it is suppressed.
  if (answer) GetDocument()->EventState().swallowShortcutMenu = 1;
  return answer;
}

int CMousePointMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  CDravDoc* document = GetDocument();
  // Esc during a drag goes back to waiting for a press: the window lock stays and noPointGiven_ is
  // unchanged, so a new drag can still answer.
  if (held_) {
    held_ = false;
    ResetDrag(true);
    return 1;
  }
  Unlock();
  document->PostViewCommand(kPreviousModeCommand);
  if (HostWantsCancel()) {
    PendingPointNotice notice;
    notice.code = PendingPointNotice::kNoticeMousePoint;
    notice.a = kCancelNoticeCommand;
    notice.b = kMpCancelType;
    CarryState(notice);
    document->PostViewCommand(kFireNoticeCommand);
    // Keeps End from sending the cancel answer a second time.
    noPointGiven_ = false;
  }
  return 1;
}

void CMousePointMode::End() {
  CDravDoc* document = GetDocument();
  if (held_) {
    held_ = false;
    ResetDrag(false);
  }
  Unlock();
  // Reached with the flag still true only if neither a release nor a cancelling Esc has answered.
  // The cancel is fired directly here, with no posted command.
  if (noPointGiven_ && HostWantsCancel()) {
    document->FireMousePoint(kCancelNoticeCommand, kMpCancelType, POINT{}, POINT{});
  }
  noPointGiven_ = false;
}
