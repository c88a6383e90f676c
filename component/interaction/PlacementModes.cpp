/*
 * Lets transformed figures follow the mouse as a preview and places them with a click.
 * StartPreview does the setup common to both modes and calls the mode's own prepare method, which
 * picks the figures, hot spot and centre and passes them to PreparePreview. Mouse moves then feed
 * the drag command behind the overlay, and Place builds the real edit command and hands it to
 * RunPlacement. Ctrl keeps the preview for another copy. Failure, cancelling and a finished
 * placement lead to EndPlacement, whose one-time part is guarded by ended_.
 */
#include "interaction/PlacementModes.h"

#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/DragTransformCommand.h"
#include "edit/PartsCommands.h"
#include "edit/PlaceReferenceCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "files/AutoBackup.h"
#include "geometry/AngleGeometry.h"
#include "geometry/PlaneMasks.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "shell/services/AngleSnap.h"
#include "view/EditPane.h"
#include "zidu/WaitCursor.h"

namespace {

// The preview's selection: the point code, the hot spot as its reference.
constexpr uint32_t kPlacementSelectionCode = 9;
// The preview follows the program-wide rules for how much it shows.
constexpr int kPlacementPreviewRules = 0;
// The scratch and the reference's own page set keep the figures on page 1;
// the reference figures lie on page slot 0 of the document.
constexpr int kPlacementSourcePage = 1;
constexpr int kPlacementReferencePage = 0;
// The mouse is held on the focus pane while the preview follows it.
constexpr int kPlacementCaptureFocusPane = 1;
constexpr int kPlacementNoCursor = 0;

// Whether the transform command takes every figure of the page: a figure
// the store cannot hold transformed is refused.
bool PlacementAccepts(CDravDoc* document, CFigureTransformCommand& command,
                      const shared::PageSetRecord& pageSet, int page) {
  const FDMPAGESET set = ToStorePageSet(pageSet);
  const int count = FdmGetFigureCount(document->GetStore(), &set, page);
  command.BeginCopy(1);
  for (int n = 0; n < count; ++n) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, page, n, FDM_PART_WHOLE);
    if (!figure) return false;
    try {
      if (!command.TransformFigure(figure.get())) return false;
    } catch (const CSprException& e) {
      // Only the invalid-result error means that a figure cannot be transformed. It becomes a
      // plain refusal, and the error state is cleared so it does not linger; other errors go on to
      // the caller.
      if (e.Number() != CFigureTransformCommand::kInvalidResultError) throw;
      SprClearErrorState();
      return false;
    }
  }
  return true;
}

}  // namespace

// Without a document setup_ is not fetched, and IsValid then reports the mode as unusable.
CPlacementPreviewMode::CPlacementPreviewMode(CDravDoc* document) : CMouseMode(document) {
  if (document) setup_ = document->GetEditSetup();
}

// EndPlacement clears busy_, so the backup prohibition is lifted here only if the placement was
// not ended before.
CPlacementPreviewMode::~CPlacementPreviewMode() {
  if (preview_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&preview_);
  if (busy_) ReleaseAutoBackup();
}

BOOL CPlacementPreviewMode::IsValid() { return CMouseMode::IsValid() && setup_ != nullptr; }

void CPlacementPreviewMode::ShowGuidance() {
  GetDocument()->FireGuidance(kGuidance);
  GetDocument()->FireOperationGuidance(kOperationGuidance);
}

// Returns 1 only when prepare succeeded. A refusal or an exception goes through EndPlacement,
// which asks for the select mode, and the wait guidance is switched off on each way out.
BOOL CPlacementPreviewMode::StartPreview(bool (CPlacementPreviewMode::*prepare)()) {
  CDravDoc* document = GetDocument();
  const CWaitCursor wait;
  document->FireWaitGuidance(1);
  BOOL started = 0;
  try {
    busy_ = true;
    ProhibitAutoBackup();
    FDMPOINT last{kNoPoint, kNoPoint};
    document->GetLastPoint(&last);
    lastPlaced_ = last;
    if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kPlacementNoCursor);
    if (CDravView* view = document->GetActiveView(); view && view->m_hWnd) {
      if (HWND focus = GetFocus()) {
        // Going to the parent first makes the next SetFocus a real focus change even when the
        // view's window already had the focus, since setting the focus to its current owner does
        // nothing.
        if (HWND parent = GetParent(focus)) SetFocus(parent);
      }
      SetFocus(view->m_hWnd);
    }
    if ((this->*prepare)()) {
      document->LoadViewAccelerators(kTrackingAccelerators);
      // Capture, accelerators and window lock are taken only once the preview exists. Cleanup
      // gives back the first two, End the lock.
      document->SetMouseCapture(kPlacementCaptureFocusPane);
      document->FireCurrentWindowLock(true, true);
      started = 1;
    } else {
      EndPlacement();
    }
  } catch (...) {
    EndPlacement();
    document->FireWaitGuidance(0);
    throw;
  }
  document->FireWaitGuidance(0);
  return started;
}

// Scaling is tried first, and a refusal there skips the rotation. Each pass loads the figures
// anew.
bool CPlacementPreviewMode::CheckTransform(const shared::PageSetRecord& pageSet, int page,
                                           FDMPOINT centre) {
  CDravDoc* document = GetDocument();
  CPartsTransform transform(document, centre);
  return PlacementAccepts(document, transform.Scale(), pageSet, page) &&
         PlacementAccepts(document, transform.Rotate(), pageSet, page);
}

bool CPlacementPreviewMode::PreparePreview(const shared::PageSetRecord& pageSet, int page,
                                           FDMPOINT hotSpot, FDMPOINT centre) {
  CDravDoc* document = GetDocument();
  CModeOverlayManager* overlays = GetOverlayManager();
  CEditPane* pane = document->GetActiveViewPane();
  // The figures are checked before this method changes the setup or the working slot, so a refusal
  // leaves both as they were.
  if (!pane || !CheckTransform(pageSet, page, centre)) return false;
  // The hot spot is given the same scaling and rotation about the same centre as the figures, so
  // it stays on the same spot of the transformed shape. It is changed in place, and the selection
  // context below uses the new point.
  ScaleRotatePointAbout(&hotSpot, centre, setup_->m_affineRatioX, setup_->m_affineRatioY,
                        setup_->m_transAngle);
  setup_->m_partsMouseCenter = POINT{hotSpot.x, hotSpot.y};

  // The overlay holds a plain pointer to the command, so it has to go before the command does.
  // Cleanup keeps the same order.
  overlays->DestroyOverlay(&preview_);
  previewCommand_.reset();
  SelectionContext context;
  context.pageSet = pageSet;
  context.pane = pane;
  context.point = hotSpot;
  context.code = kPlacementSelectionCode;
  context.page = static_cast<int16_t>(page);
  GetSelectionManager()->ClearSlot(CSelectionManager::kWorkingSlot);
  CSelection* figures =
      GetSelectionManager()->PrepareSlot(CSelectionManager::kWorkingSlot, context, 1);
  if (!figures) return false;
  const FDMPAGESET set = ToStorePageSet(pageSet);
  const int count = FdmGetFigureCount(document->GetStore(), &set, page);
  for (int n = 0; n < count; ++n) {
    // Appending at the tail keeps the figures in their page order.
    if (!figures->AddFigure(n, kItemAtTail, 1)) return false;
  }
  previewCommand_ = std::make_unique<CDragTransformCommand>(document);
  if (!previewCommand_->SetTarget(figures) || !previewCommand_->PrepareReference()) return false;
  preview_ = overlays->CreateCommandOverlay(previewCommand_.get(), pane->GetCurrentPage(), nullptr,
                                            0, kPlacementPreviewRules);
  return preview_ != nullptr;
}

int CPlacementPreviewMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  // The mode change is only posted, so moves can still arrive after the placement has ended and
  // are ignored here.
  if (ended_ || !preview_ || !previewCommand_) return 1;
  FDMPOINT point{x, y};
  if (keys & kShiftKey) SnapPointToAngle(lastPlaced_, &point, kSnapDegrees, 0);
  if (!previewCommand_->SetDragPoint(0, point.x, point.y, 0)) return 0;
  CModeOverlayManager* overlays = GetOverlayManager();
  // The overlay is moved to the page under the pointer before it is updated, since that page can
  // differ from the one it was created on.
  overlays->SetPage(static_cast<int16_t>(page));
  if (!overlays->UpdateOverlayPreview(preview_)) return 0;
  overlays->RefreshOverlay(preview_);
  return 1;
}

// Applies the same Shift snapping as OnMouseMove, so the figures land where the preview showed
// them. The result becomes the new reference point: after a copy placed with Ctrl, the next Shift
// snap measures its angle from that copy.
FDMPOINT CPlacementPreviewMode::TakePlacedPoint(UINT keys, int32_t x, int32_t y) {
  FDMPOINT point{x, y};
  if (keys & kShiftKey) SnapPointToAngle(lastPlaced_, &point, kSnapDegrees, 0);
  GetDocument()->SetLastPoint(point);
  lastPlaced_ = point;
  return point;
}

// Without Ctrl the preview disappears before the command runs and the placement ends after it.
// With Ctrl both stay for the next copy, but an exception ends the placement in either case and is
// passed on.
void CPlacementPreviewMode::RunPlacement(UINT keys, CEditCommand& command, int showGuidance) {
  const bool keep = (keys & kCtrlKey) != 0;
  if (!keep) GetOverlayManager()->DestroyOverlay(&preview_);
  try {
    GetSelectionManager()->ExecuteCreateCommand(command, showGuidance, 0);
  } catch (...) {
    EndPlacement();
    throw;
  }
  if (!keep) EndPlacement();
}

int CPlacementPreviewMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  GetDocument()->EventState().swallowShortcutMenu = 1;
  EndPlacement();
  return 1;
}

int CPlacementPreviewMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  EndPlacement();
  return 1;
}

void CPlacementPreviewMode::EndPlacement() {
  if (!ended_) {
    // Set before the host is notified, so a call that comes back in from there skips this block
    // and does not post or release twice.
    ended_ = true;
    GetDocument()->PostViewCommand(kSelectModeCommand);
    NotifyHostUnlessInternal(kEndedNotice);
    if (busy_) {
      busy_ = false;
      ReleaseAutoBackup();
    }
  }
  Cleanup();
}

// Runs again when End follows an earlier EndPlacement, so its steps must bear having nothing left
// to undo.
void CPlacementPreviewMode::Cleanup() {
  CDravDoc* document = GetDocument();
  if (CModeOverlayManager* overlays = GetOverlayManager()) overlays->DestroyOverlay(&preview_);
  previewCommand_.reset();
  document->ReleaseMouseCapture();
  document->LoadViewAccelerators(kIdleAccelerators);
}

// The window lock and both guidances are reset even when ending the placement throws; the
// exception then continues.
void CPlacementPreviewMode::End() {
  CDravDoc* document = GetDocument();
  try {
    EndPlacement();
  } catch (...) {
    document->FireCurrentWindowLock(false, true);
    document->FireGuidance(kNoGuidance);
    document->FireOperationGuidance(kNoGuidance);
    throw;
  }
  document->FireCurrentWindowLock(false, true);
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
}

BOOL CPlacePartsMode::BeginMode() {
  // StartPreview takes a pointer to a base class method, so the derived one is cast. This is valid
  // because it is called on this same object, which is of the derived class.
  return StartPreview(
      static_cast<bool (CPlacementPreviewMode::*)()>(&CPlacePartsMode::PreparePartsPreview));
}

bool CPlacePartsMode::PreparePartsPreview() {
  shared::PageSetRecord scratch{};
  GetDocument()->GetScratchPageSet(&scratch, 0);
  const CEditSetup* setup = GetEditSetup();
  return PreparePreview(scratch, kPlacementSourcePage,
                        FDMPOINT{setup->m_partsMouseCenter.x, setup->m_partsMouseCenter.y},
                        FDMPOINT{setup->m_partsAffineCenter.x, setup->m_partsAffineCenter.y});
}

int CPlacePartsMode::Place(UINT keys, int, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  const FDMPOINT point = TakePlacedPoint(keys, x, y);
  shared::PageSetRecord scratch{};
  document->GetScratchPageSet(&scratch, 0);
  CPastePartsCommand command(document, scratch, CPastePartsCommand::kTargetPage,
                             POINT{point.x, point.y});
  // A paste that ends text editing in a mode asks for the select mode when
  // it is told to show its guidance: a copy placed with Ctrl keeps the mode.
  const bool keep = (keys & kCtrlKey) != 0;
  // RunPlacement gets the keys as well, so its own Ctrl test and keep agree.
  RunPlacement(keys, command, keep ? 0 : 1);
  // Posted after RunPlacement, and so after the request for the select mode that EndPlacement
  // makes. A declined paste or a copy kept with Ctrl sends nothing.
  if (!keep && !command.WasDeclined()) document->PostViewCommand(kPartsPlacedCommand);
  return 1;
}

BOOL CPlaceReferenceMode::BeginMode() {
  return StartPreview(static_cast<bool (CPlacementPreviewMode::*)()>(
      &CPlaceReferenceMode::PrepareReferencePreview));
}

// The reference figure is read into a page set of its own, which goes
// whatever the outcome: the preview keeps copies of the figures.
bool CPlaceReferenceMode::PrepareReferencePreview() {
  CDravDoc* document = GetDocument();
  const int referred = GetEditSetup()->m_refFigNo;
  // The figure number must exist on the page: with five figures, 0 to 4 pass and 5 is refused.
  if (referred < 0 || referred >= document->GetFigureCount(kPlacementReferencePage)) return false;
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  if (document->ReadFigure(kPlacementReferencePage, referred, record.data(),
                           static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0) {
    return false;
  }
  shared::PageSetRecord own{};
  document->CreatePageSet(&own, 1, 0);
  bool prepared = false;
  try {
    if (document->AppendFigureTo(&own, kPlacementSourcePage, record.data())) {
      const uint8_t* r = record.data();
      const int32_t left = shared::ReadI32LE(r + figures::kCompositeBoundsAt);
      const int32_t top = shared::ReadI32LE(r + figures::kCompositeBoundsAt + 4);
      // Size and reference point are stored relative to the upper left corner. With left 1000,
      // width 400 and reference x 150, the hot spot lies at x 1400, the far corner, and the centre
      // at x 1150.
      const FDMPOINT hotSpot{left + shared::ReadI32LE(r + figures::kCompositeWidthAt),
                             top + shared::ReadI32LE(r + figures::kCompositeHeightAt)};
      const FDMPOINT centre{left + shared::ReadI32LE(r + figures::kCompositeReferenceXAt),
                            top + shared::ReadI32LE(r + figures::kCompositeReferenceYAt)};
      prepared = PreparePreview(own, kPlacementSourcePage, hotSpot, centre);
    }
  } catch (...) {
    // The slot is cleared before the page set is freed, because the selection still refers to its
    // figures. The normal path below keeps the same order.
    GetSelectionManager()->ClearSlot(CSelectionManager::kWorkingSlot);
    document->FreePageSet(&own);
    throw;
  }
  // The working selection named the figures of the page set just freed.
  GetSelectionManager()->ClearSlot(CSelectionManager::kWorkingSlot);
  document->FreePageSet(&own);
  return prepared;
}

int CPlaceReferenceMode::Place(UINT keys, int, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  const FDMPOINT point = TakePlacedPoint(keys, x, y);
  const CEditSetup* setup = GetEditSetup();
  // Takes the ratios and the angle from the same setup fields that PreparePreview applied to the
  // hot spot, so the placed reference matches the preview.
  CPlaceReferenceCommand command(document, CPlaceReferenceCommand::kSelectionPage, point.x, point.y,
                                 setup->m_refFigNo, setup->m_affineRatioX, setup->m_affineRatioY,
                                 static_cast<int16_t>(setup->m_transAngle));
  RunPlacement(keys, command, 0);
  return 1;
}
