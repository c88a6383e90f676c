/*
 * Gets a reference rectangle, line or point and runs the align command on the selected figures
 * against it. Unless the user gives the reference, BeginMode takes it from the page or the
 * selection and runs at once. Otherwise Press starts a band, ShapeBand follows the mouse, Release
 * turns the band into the reference and Run executes the command. The state goes from idle through
 * banding to taken; a point skips the banding. End gives back the pane and window lock that
 * Activate or BeginMode took.
 */
#include "interaction/AlignMode.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "edit/AlignFiguresCommand.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/services/AngleSnap.h"
#include "view/EditPane.h"

namespace {

constexpr uint16_t kBackToSelect = 32781;
constexpr LPARAM kNotifyDone = 0;
constexpr LPARAM kNotifyFailed = 1;
constexpr shared::DocumentErrorCode kTooMany = 0x2020E93;
constexpr shared::DocumentErrorCode kTooFew = 0x2020CA8;
constexpr shared::DocumentErrorCode kNothingSelected = 0x2020B21;
// Guidance and operation guidance of the three reference shapes.
constexpr LONG kGuidance[] = {6, 24, 25};
constexpr LONG kOperationGuidance[] = {22, 21, 0};
constexpr int kPageRectMode = 0;
constexpr UINT kShiftKey = 4;
constexpr int kLineSnapDegrees = 45;
// The band polyline: bit 9 of its kind word set, bit 8 clear; its style
// word closed.
constexpr uint16_t kBandKindBits = 0x0200;
constexpr uint16_t kBandClosed = 0x0400;
constexpr int kBandPoints = 5;

// A closed polyline of five points, or a line, all at the point.
std::vector<uint8_t> BandRecord(bool rectangle, FDMPOINT at) {
  const uint16_t bytes = rectangle ? CAlignMode::kBandBytes : CAlignMode::kLineBandBytes;
  std::vector<uint8_t> record(bytes, 0);
  record[figures::kPlaneAt] = 1;
  const auto kind =
      static_cast<uint16_t>(rectangle ? shared::FigureKind::Polyline : shared::FigureKind::Line);
  shared::PutU16LE(
      record.data() + figures::kKindWordAt,
      static_cast<uint16_t>(figures::kNewKindBits | kind | (rectangle ? kBandKindBits : 0)));
  shared::PutU16LE(record.data() + figures::kLengthAt, bytes);
  if (rectangle) {
    shared::PutU16LE(record.data() + figures::kStyleAt, kBandClosed);
    shared::PutU16LE(record.data() + figures::kCountAt, kBandPoints);
    for (int i = 0; i < kBandPoints; ++i) {
      figures::PutRecordPoint(
          record.data() + figures::kListPointsAt + i * figures::kRecordPointBytes, at);
    }
  } else {
    figures::PutRecordPoint(record.data() + figures::kLineFirstAt, at);
    figures::PutRecordPoint(record.data() + figures::kLineSecondAt, at);
  }
  return record;
}

}  // namespace

CAlignMode::CAlignMode(CDravDoc* document) : CMouseMode(document) {
  const CEditSetup* setup = document ? document->GetEditSetup() : nullptr;
  adjustMode_ = setup ? setup->m_adjustMode : kBySelection;
  adjustRegion_ = setup ? setup->m_adjustRegion : kRectangle;
}

CAlignMode::~CAlignMode() {
  DropBand();
  HoldBusy(false);
}

void CAlignMode::HoldBusy(bool hold) {
  // The flag keeps prohibit and release in pairs, so End, StepBack and the destructor may ask for
  // a release without knowing whether one is due.
  if (hold == busy_) return;
  busy_ = hold;
  if (hold) {
    ProhibitAutoBackup();
  } else {
    ReleaseAutoBackup();
  }
}

BOOL CAlignMode::BeginMode() {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  document->EndTextEditing(true);
  const int count = selection->GetSelectionCount(CSelectionManager::kCurrentSlot);
  // The upper limit holds for each mode, while the minimum differs: one figure is enough against
  // the grid, two are needed otherwise, also when the user gives the reference.
  if (count > kMostFigures) ThrowDocumentError(kTooMany);
  if (adjustMode_ == kByGrid) {
    if (count < 1) ThrowDocumentError(kNothingSelected);
    CEditPane* pane = document->GetActiveViewPane();
    if (!pane || !pane->GetDisplayGrid()) return 0;
  } else if (count < 2) {
    ThrowDocumentError(kTooFew);
  }
  if (adjustMode_ != kByUser) {
    if (adjustMode_ == kByPage) {
      document->GetPageRect(&reference_, kPageRectMode);
    } else {
      reference_ = selection->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
    }
    state_ = kTaken;
    // A start that fails leaves no mode to end: the window is let go here.
    document->FireCurrentWindowLock(true, true);
    int result = 0;
    try {
      result = Run();
    } catch (...) {
      document->FireCurrentWindowLock(false, true);
      throw;
    }
    // After a successful run the lock stays on for End to release; a result of 0 counts as a start
    // that failed.
    if (!result) document->FireCurrentWindowLock(false, true);
    return result;
  }
  if (adjustRegion_ == kRectangle || adjustRegion_ == kLine) {
    const std::vector<uint8_t> record = BandRecord(adjustRegion_ == kRectangle, FDMPOINT{});
    band_ = CreateFigureObjectFromRecord(document, record.data());
    if (!band_) return 0;
  }
  return 1;
}

void CAlignMode::Activate() {
  if (adjustMode_ != kByUser) return;
  CDravDoc* document = GetDocument();
  document->FireCurrentWindowLock(true, true);
  // The reference is given in the pane the mode started in.
  HoldActivePaneOf(document, true);
  // Not built yet: waits for the pane's button strip, which the mode sets
  // here while it runs.
  document->LoadViewAccelerators(kTrackingAccelerators);
}

void CAlignMode::ShowGuidance() {
  // The region less 1 is the index into both tables, so a value outside the three shapes must not
  // get past this check.
  if (adjustMode_ != kByUser || adjustRegion_ < kRectangle || adjustRegion_ > kPoint) return;
  GetDocument()->FireGuidance(kGuidance[adjustRegion_ - 1]);
  GetDocument()->FireOperationGuidance(kOperationGuidance[adjustRegion_ - 1]);
}

int CAlignMode::GetState() {
  if (state_ == kIdle) return kStateDraggingOther;
  return state_ == kBanding ? kStateTracking : kStateIdle;
}

// Rewrites the points in the band's own record from press_ and the given point, then refreshes the
// overlay. Release later reads the reference back from that record.
void CAlignMode::ShapeBand(UINT keys, FDMPOINT point) {
  if (!band_) return;
  uint8_t* r = band_->GetRecord();
  if (adjustRegion_ == kRectangle) {
    if (keys & kShiftKey) {
      // A square: the longer side wins, each side keeping its direction.
      const int64_t dx = int64_t{point.x} - press_.x;
      const int64_t dy = int64_t{point.y} - press_.y;
      const int64_t side = std::max(std::llabs(dx), std::llabs(dy));
      point.x = static_cast<int32_t>(press_.x + (dx < 0 ? -side : side));
      point.y = static_cast<int32_t>(press_.y + (dy < 0 ? -side : side));
    }
    FDMPOINT corners[kBandPoints] = {
        press_, {press_.x, point.y}, point, {point.x, press_.y}, press_};
    // The band always turns the same way.
    if ((press_.x < point.x && press_.y < point.y) || (point.x < press_.x && point.y < press_.y)) {
      // When both coordinates grow or both shrink, the corners would run the other way. From (0,
      // 0) to (10, 20) they are (0, 20), (10, 20), (10, 0) after the press; the swap gives (10,
      // 0), (10, 20), (0, 20), the same turn as a drag from (0, 20) to (10, 0).
      std::swap(corners[1], corners[3]);
    }
    for (int i = 0; i < kBandPoints; ++i) {
      figures::PutRecordPoint(r + figures::kListPointsAt + i * figures::kRecordPointBytes,
                              corners[i]);
    }
  } else {
    if (keys & kShiftKey) SnapPointToAngle(press_, &point, kLineSnapDegrees, 0);
    figures::PutRecordPoint(r + figures::kLineFirstAt, press_);
    figures::PutRecordPoint(r + figures::kLineSecondAt, point);
  }
  if (bandOverlay_) GetOverlayManager()->RefreshOverlay(bandOverlay_);
}

int CAlignMode::Press(int page, int32_t x, int32_t y) {
  if (state_ == kTaken) return Run();
  if (state_ != kIdle) return 0;
  CDravDoc* document = GetDocument();
  CModeOverlayManager* overlays = GetOverlayManager();
  press_ = FDMPOINT{x, y};
  page_ = static_cast<int16_t>(page);
  if (adjustRegion_ == kPoint) {
    if (marker_) overlays->DestroyOverlay(&marker_);
    marker_ = overlays->CreatePointOverlay(page_, press_, 1, CPointMarkerOverlay::kCrossStyle);
    document->SetMouseCapture(1);
    // A point becomes a rectangle without extent, and the command runs on the press with no
    // release needed.
    reference_ = FDMRECT{x, y, x, y};
    state_ = kTaken;
    Run();
    return 1;
  }
  if (!band_) return 0;
  ShapeBand(0, press_);
  if (bandOverlay_) overlays->DestroyOverlay(&bandOverlay_);
  bandOverlay_ = overlays->CreateFigureOverlay(page_, band_.get(), 1);
  state_ = kBanding;
  document->SetMouseCapture(1);
  return 1;
}

// Ignores the coordinates it is given: the reference is the band as last shaped, with any Shift
// constraint already applied.
int CAlignMode::Release(int, int32_t, int32_t) {
  if (state_ != kBanding) return 0;
  const uint8_t* r = band_->GetRecord();
  if (adjustRegion_ == kRectangle) {
    // The first and third corners are opposite.
    const FDMPOINT a = figures::ReadRecordPoint(r + figures::kListPointsAt);
    const FDMPOINT c =
        figures::ReadRecordPoint(r + figures::kListPointsAt + 2 * figures::kRecordPointBytes);
    // A band without width or height is no reference. The state stays at banding, so the user can
    // click, move and click again to finish it.
    if (a.x == c.x || a.y == c.y) return 0;
    reference_ =
        FDMRECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  } else {
    const FDMPOINT a = figures::ReadRecordPoint(r + figures::kLineFirstAt);
    const FDMPOINT b = figures::ReadRecordPoint(r + figures::kLineSecondAt);
    if (a.x == b.x && a.y == b.y) return 0;
    // Kept as drawn, not sorted as the rectangle is. A drag from (300, 50) to (100, 200) gives
    // 300, 50, 100, 200 here and would give 100, 50, 300, 200 there.
    reference_ = FDMRECT{a.x, a.y, b.x, b.y};
  }
  state_ = kTaken;
  return Run();
}

int CAlignMode::Run() {
  CDravDoc* document = GetDocument();
  const CEditSetup& s = *document->GetEditSetup();
  CAlignFiguresCommand command(document);
  CAlignFiguresCommand::Parameters parameters;
  parameters.mode = adjustMode_;
  parameters.region = adjustRegion_;
  parameters.hmode = s.m_adjustHMode;
  parameters.vmode = s.m_adjustVMode;
  parameters.hpos = s.m_adjustHPos;
  parameters.vpos = s.m_adjustVPos;
  parameters.rectangle = reference_;
  command.SetParameters(parameters);
  HoldBusy(true);
  int result = 0;
  try {
    result = GetSelectionManager()->ExecuteCommand(command, nullptr);
  } catch (...) {
    HoldBusy(false);
    // A command that throws ends the mode the same way as one that returns: backup is released,
    // the view is sent back to selecting and the host is told. Only then does the exception go on.
    document->PostViewCommand(kBackToSelect);
    NotifyHostUnlessInternal(kNotifyFailed);
    throw;
  }
  HoldBusy(false);
  document->PostViewCommand(kBackToSelect);
  NotifyHostUnlessInternal(result ? kNotifyDone : kNotifyFailed);
  return result;
}

// Takes away the overlays and the mouse capture but keeps the band figure, which the next press
// shapes anew.
void CAlignMode::DropBand() {
  CModeOverlayManager* overlays = GetOverlayManager();
  if (overlays) {
    if (bandOverlay_) overlays->DestroyOverlay(&bandOverlay_);
    if (marker_) overlays->DestroyOverlay(&marker_);
  }
  if (GetDocument()) GetDocument()->ReleaseMouseCapture();
}

// Goes back one step at a time: the first call drops a running band, the next one leaves the mode.
// Once the reference is taken it changes nothing.
int CAlignMode::StepBack() {
  if (state_ == kBanding) {
    DropBand();
    state_ = kIdle;
  } else if (state_ == kIdle) {
    HoldBusy(false);
    GetDocument()->PostViewCommand(kBackToSelect);
    NotifyHostUnlessInternal(kNotifyFailed);
  }
  return 1;
}

int CAlignMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) pane->SetCursorShape(kCursor);
  if (state_ == kBanding) ShapeBand(keys, FDMPOINT{x, y});
  return 1;
}

int CAlignMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) { return Press(page, x, y); }

int CAlignMode::OnLButtonDblClk(UINT, int page, int32_t x, int32_t y) { return Press(page, x, y); }

int CAlignMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) { return Press(page, x, y); }

int CAlignMode::OnSpaceKey(UINT, int page, int32_t x, int32_t y) {
  // Space works as both ends of the gesture, so a band can be drawn without holding the button.
  return state_ == kBanding ? Release(page, x, y) : Press(page, x, y);
}

int CAlignMode::OnLButtonUp(UINT, int page, int32_t x, int32_t y) { return Release(page, x, y); }

int CAlignMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  StepBack();
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return 1;
}

int CAlignMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return StepBack(); }

int CAlignMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  // Escape leaves the mode even from a running band, where StepBack would only drop it.
  if (state_ == kBanding) {
    DropBand();
    state_ = kIdle;
  }
  HoldBusy(false);
  GetDocument()->PostViewCommand(kBackToSelect);
  NotifyHostUnlessInternal(kNotifyFailed);
  return 1;
}

void CAlignMode::End() {
  CDravDoc* document = GetDocument();
  // An idle mode has no band or capture left: StepBack and Escape drop them before they set this
  // state.
  if (state_ != kIdle) DropBand();
  HoldBusy(false);
  document->LoadViewAccelerators(kIdleAccelerators);
  HoldActivePaneOf(document, false);
  document->FireCurrentWindowLock(false, true);
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
  document->FireRepeat();
}
