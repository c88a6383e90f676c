/*
 * Runs a mode in which clicks move one point while a second is kept clear of it, then hands both
 * to the view as offsets. BeginMode turns the starting offsets into document points by adding the
 * selection region's corner, and PostNotice subtracts the same corner again. Confirming and
 * restoring both end in FinishOnce, which calls the virtual Report and then unlocks. The derived
 * class changes only where the offsets come from and where they are also written back: a figure
 * record in the scratch page set instead of two POINTs.
 */
#include "interaction/CentreDecisionModes.h"

#include <vector>

#include "bwfdm/FdmStore.h"
#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

namespace {

constexpr int kCdMarkerStyle = 0;
constexpr uint32_t kCdScratchRecordBytes = 28000;

FDMPOINT CdOffset(FDMPOINT p, FDMPOINT by, int sign) {
  return FDMPOINT{p.x + sign * by.x, p.y + sign * by.y};
}

}  // namespace

// Without a caller's scratch the page set record is a local that is gone on return, so a caller
// that means to write the figure back, as Report does, has to pass its own. The buffer is zeroed
// to its full size first, and only a read result of exactly 1 counts as success.
bool CDecideCenterReferMode::ReadPlacedFigure(std::vector<uint8_t>* record,
                                              shared::PageSetRecord* scratch) {
  CDravDoc* document = GetDocument();
  shared::PageSetRecord own{};
  if (!scratch) scratch = &own;
  record->assign(kCdScratchRecordBytes, 0);
  return document->GetScratchPageSet(scratch, 0) &&
         document->ReadFigureFrom(scratch, kScratchPage, 0, record->data(),
                                  static_cast<int>(record->size()), FDM_PART_WHOLE) == 1;
}

CDecideCenterPartsMode::CDecideCenterPartsMode(CDravDoc* document, const POINT* mouseCentre,
                                               const POINT* affineCentre)
    : CMouseMode(document), mouseCentre_(mouseCentre), affineCentre_(affineCentre) {}

CDecideCenterPartsMode::~CDecideCenterPartsMode() {
  if (marker_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&marker_);
  // End clears busy_, so the hold taken in BeginMode is released once, whether or not End has run.
  if (busy_) ReleaseAutoBackup();
}

void CDecideCenterPartsMode::GetStartingOffsets(FDMPOINT* first, FDMPOINT* second) {
  const POINT mouse = mouseCentre_ ? *mouseCentre_ : POINT{};
  const POINT affine = affineCentre_ ? *affineCentre_ : POINT{};
  *first = FDMPOINT{mouse.x, mouse.y};
  *second = FDMPOINT{affine.x, affine.y};
}

BOOL CDecideCenterPartsMode::BeginMode() {
  CDravDoc* document = GetDocument();
  if (!CMouseMode::BeginMode()) return FALSE;
  CSelectionManager* selection = GetSelectionManager();
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0) {
    const FDMRECT region = selection->GetSelectionRegion(CSelectionManager::kCurrentSlot);
    origin_ = FDMPOINT{region.left, region.top};
  }
  FDMPOINT first{};
  FDMPOINT second{};
  // Both points are zero beforehand because an override may return without setting them. With a
  // region corner of (1000, 2000), an offset of (50, 30) becomes the point (1050, 2030).
  GetStartingOffsets(&first, &second);
  firstStart_ = first_ = CdOffset(first, origin_, 1);
  secondStart_ = second_ = CdOffset(second, origin_, 1);
  CEditPane* pane = document->GetActiveViewPane();
  if (pane) pane->SetCursorShape(kCursor);
  document->FireCurrentWindowLock(true, true);
  if (pane) {
    marker_ = GetOverlayManager()->CreatePointOverlay(pane->GetCurrentPage(), first_, 1,
                                                      kCdMarkerStyle);
  }
  ProhibitAutoBackup();
  busy_ = true;
  return TRUE;
}

void CDecideCenterPartsMode::Lock(bool lock) {
  CDravDoc* document = GetDocument();
  // A call that changes nothing returns here, so FinishOnce and End can both unlock while the
  // update code is posted and cancelled in pairs.
  if (locked_ == lock) return;
  locked_ = lock;
  if (lock) {
    document->PostUpdateCode(kUpdateCode);
  } else {
    document->CancelUpdateCode(kUpdateCode);
  }
  document->LoadViewAccelerators(lock ? kTrackingAccelerators : kIdleAccelerators);
  // Not built yet: waits for the pane's button strip, whose buttons the
  // mode switches off while it runs.
  HoldActivePaneOf(document, lock);
  document->FireCurrentWindowLock(lock, true);
}

void CDecideCenterPartsMode::Activate() { Lock(true); }

void CDecideCenterPartsMode::ShowGuidance() { GetDocument()->FireGuidance(kGuidance); }

int CDecideCenterPartsMode::PlacePoint(int, int32_t x, int32_t y) {
  // Has to come before the move, or each click would match the point it had just set. A click on
  // the untouched starting point confirms too.
  if (x == first_.x && y == first_.y) return FinishOnce();
  first_ = FDMPOINT{x, y};
  if (first_.x == second_.x && first_.y == second_.y) {
    // Each axis decides on its own: (32700, 500) becomes (32600, 600), because 32800 would pass
    // the limit.
    auto stepAside = [](int32_t v) {
      return v + kStepAside > kCoordinateLimit ? v - kStepAside : v + kStepAside;
    };
    second_ = FDMPOINT{stepAside(second_.x), stepAside(second_.y)};
  }
  if (marker_) {
    GetOverlayManager()->SetPoint(marker_, first_);
    GetOverlayManager()->RefreshOverlay(marker_);
  }
  return 1;
}

int CDecideCenterPartsMode::RestorePoints() {
  first_ = firstStart_;
  second_ = secondStart_;
  return FinishOnce();
}

int CDecideCenterPartsMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return RestorePoints();
}

int CDecideCenterPartsMode::FinishOnce() {
  if (finished_) return 1;
  // Set before reporting, so input that still arrives, such as Enter after a confirming click,
  // returns 1 without a second notice.
  finished_ = true;
  Report();
  Lock(false);
  return 1;
}

void CDecideCenterPartsMode::PostNotice(uint32_t code) {
  PendingPointNotice notice;
  notice.code = code;
  const FDMPOINT p1 = CdOffset(first_, origin_, -1);
  const FDMPOINT p2 = CdOffset(second_, origin_, -1);
  notice.p1 = POINT{p1.x, p1.y};
  notice.p2 = POINT{p2.x, p2.y};
  CarryState(notice);
  GetDocument()->PostViewCommand(kPreviousModeCommand);
  GetDocument()->PostViewCommand(kFireNoticeCommand);
}

void CDecideCenterPartsMode::Report() { PostNotice(PendingPointNotice::kNoticeCenterParts); }

void CDecideCenterPartsMode::End() {
  if (marker_) GetOverlayManager()->DestroyOverlay(&marker_);
  if (busy_) {
    ReleaseAutoBackup();
    busy_ = false;
  }
  Lock(false);
  GetDocument()->FireGuidance(kNoGuidance);
}

// ---------------------------------------------------------------------------

// Without the figure both points stay at the region's corner.
void CDecideCenterReferMode::GetStartingOffsets(FDMPOINT* first, FDMPOINT* second) {
  std::vector<uint8_t> record;
  if (!ReadPlacedFigure(&record)) return;
  auto at = [&](int offset) {
    // The cast back to signed keeps negative offsets: a stored 0xFFFFFFCE reads as -50.
    return static_cast<int32_t>(shared::ReadU32LE(record.data() + offset));
  };
  *first = FDMPOINT{at(kFirstPointAt), at(kFirstPointAt + 4)};
  *second = FDMPOINT{at(kSecondPointAt), at(kSecondPointAt + 4)};
}

void CDecideCenterReferMode::Report() {
  std::vector<uint8_t> record;
  shared::PageSetRecord scratch{};
  // The figure is read afresh, so only its two points change and the rest goes back as it is
  // stored now. If the read fails, the notice is still posted and the mode still ends.
  if (ReadPlacedFigure(&record, &scratch)) {
    const FDMPOINT origin = GetRegionOrigin();
    const FDMPOINT first = GetFirstPoint();
    const FDMPOINT second = GetSecondPoint();
    shared::PutU32LE(record.data() + kFirstPointAt, static_cast<uint32_t>(first.x - origin.x));
    shared::PutU32LE(record.data() + kFirstPointAt + 4, static_cast<uint32_t>(first.y - origin.y));
    shared::PutU32LE(record.data() + kSecondPointAt, static_cast<uint32_t>(second.x - origin.x));
    shared::PutU32LE(record.data() + kSecondPointAt + 4,
                     static_cast<uint32_t>(second.y - origin.y));
    GetDocument()->ReplaceFigureIn(&scratch, kScratchPage, 0, record.data());
  }
  PostNotice(PendingPointNotice::kNoticeCenterRefer);
}
