/*
 * Keeps the temporary pictures that input modes draw over the panes, and tracks whether each is on
 * screen. The manager owns the overlays in one list and hands out raw pointers as handles; most of
 * its calls pass straight to the overlay, ignoring null. An overlay moves between shown, hidden
 * and waiting for a paint: showing and hiding draw into the view's panes at once, while a pane
 * about to be repainted has its overlays taken off and put back after the paint. Little is drawn
 * while the view refuses feedback.
 */
#include "interaction/ModeOverlayManager.h"

#include <algorithm>

#include "interaction/CommandPreviewOverlay.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/HandleOverlays.h"
#include "interaction/ModeOverlays.h"
#include "interaction/SelectionHandleOverlay.h"

IMPLEMENT_DYNAMIC(CModeOverlay, CObject)

namespace {

// The layout sub-mode in which feedback goes to the focus pane only.
constexpr int16_t kFocusPaneOnlySubMode = 3;

// Drawing modes of SuppressDrawing and EnableDrawing.
constexpr int kEraseOnHide = 0;
constexpr int kDrawOnShow = 1;
// Mode 0 switches the drawing done on hiding, 1 the drawing done on showing, and 2 both.
constexpr int kBoth = 2;

// A missing document or active view counts as refusing feedback.
bool ViewTakesFeedback(const CDravDoc* document) {
  CDravView* view = document ? document->GetActiveView() : nullptr;
  return view && view->AcceptsFeedbackDrawing();
}

}  // namespace

CModeOverlay::CModeOverlay(CDravDoc* document, int16_t page) : document_(document), page_(page) {}

// An attached view wins over the document's active view, so an overlay can stay with a view that
// is no longer active.
CDravView* CModeOverlay::GetView() const {
  if (CDravView* attached = view_.Get()) return attached;
  return document_ ? document_->GetActiveView() : nullptr;
}

void CModeOverlay::SetPage(int16_t page) {
  page_ = page;
  AssignPage(page);
}

// Stricter than the manager's own test: the view must also have a window.
bool CModeOverlay::AcceptsFeedback() const {
  CDravView* view = GetView();
  return view && view->AcceptsFeedbackDrawing() && view->m_hWnd;
}

bool CModeOverlay::IsActiveViewPane(CEditPane* pane) const {
  CDravView* view = GetView();
  if (!pane || !view) return false;
  // GetNextPane moves p on to the next position, so the loop ends when p becomes null.
  for (POSITION p = view->GetFirstPanePosition(); p;) {
    if (view->GetNextPane(p) == pane) return true;
  }
  return false;
}

COLORREF CModeOverlay::ColourFor(CEditPane* pane) const {
  // Background index 0 picks the first colour, any other index the second.
  return colours_[pane->GetBackgroundIndex() ? 1 : 0];
}

void CModeOverlay::DrawInto(CEditPane* pane) {
  // A pane showing another page is skipped, so an overlay appears just where its page is
  // displayed.
  if (pane && pane->GetCurrentPage() == PageOfPicture()) Draw(pane);
}

// Draws into every pane that needs it, or into the focus pane alone in sub-mode 3. An overlay that
// draws in all panes is still hidden from all of them in that sub-mode, or its picture would stay
// in the others. The view is not tested for null here, so callers must check AcceptsFeedback
// first, as Show and Hide do.
void CModeOverlay::DrawIntoPanes(bool hiding) {
  CDravView* view = GetView();
  if (view->GetLayoutSubMode() == kFocusPaneOnlySubMode && !(hiding && DrawsInAllPanes())) {
    CEditPane* focus = view->GetFocusPane();
    if (focus && NeedsDrawing(focus)) DrawInto(focus);
    return;
  }
  for (POSITION p = view->GetFirstPanePosition(); p;) {
    CEditPane* pane = view->GetNextPane(p);
    if (NeedsDrawing(pane)) DrawInto(pane);
  }
}

void CModeOverlay::BeginShowing() {
  awaitingPaint_ = false;
  drawn_ = true;
  shown_ = true;
}

void CModeOverlay::Show() {
  // A repeated call does nothing, unless the overlay follows pane flags: those can change which
  // panes need it, so it draws again.
  if (!AcceptsFeedback() || (shown_ && !FollowsPaneFlags())) return;
  BeginShowing();
  // The flags are already set at this point, so the overlay counts as shown even when its drawing
  // is suppressed.
  if (drawOnShow_) DrawIntoPanes(false);
}

void CModeOverlay::Hide() {
  // Cleared before the early return, so that a wait for a paint alone no longer brings the overlay
  // back.
  awaitingPaint_ = false;
  if (!AcceptsFeedback() || (!shown_ && !FollowsPaneFlags())) return;
  // The same Draw serves showing and hiding. drawn_ is cleared before it runs and shown_ after it,
  // so during the hiding pass the overlay is still shown but no longer drawn.
  drawn_ = false;
  if (eraseOnHide_) DrawIntoPanes(true);
  shown_ = false;
}

// Puts the overlay back after a pane of its view was painted. It draws straight into that pane
// without hiding first, and regardless of the SuppressDrawing switches.
void CModeOverlay::OnPanePainted(CEditPane* pane, int) {
  if (!IsActiveViewPane(pane) || (!shown_ && !awaitingPaint_)) return;
  awaitingPaint_ = false;
  shown_ = true;
  drawn_ = true;
  DrawInto(pane);
}

// Draws with drawn_ cleared in one pane, then leaves the overlay waiting so that OnPanePainted
// restores it. A second call before the paint leaves awaitingPaint_ set, because it is set here
// but never cleared.
void CModeOverlay::TakeOffPane(CEditPane* pane) {
  if (!shown_ && !FollowsPaneFlags()) return;
  drawn_ = false;
  if (NeedsDrawing(pane)) DrawInto(pane);
  if (shown_) awaitingPaint_ = true;
  shown_ = false;
}

// Affects later calls of Show and Hide, which go on updating their state but skip the drawing.
// Mode 2 clears both switches; mode 0 leaves drawing on show as it was.
void CModeOverlay::SuppressDrawing(int mode) {
  if (mode == kEraseOnHide || mode == kBoth) eraseOnHide_ = false;
  if (mode == kDrawOnShow || mode == kBoth) drawOnShow_ = false;
}

void CModeOverlay::EnableDrawing(int mode) {
  if (mode == kEraseOnHide || mode == kBoth) eraseOnHide_ = true;
  if (mode == kDrawOnShow || mode == kBoth) drawOnShow_ = true;
}

CModeOverlayManager::~CModeOverlayManager() { RemoveAll(); }

bool CModeOverlayManager::AcceptsFeedback() const { return ViewTakesFeedback(document_); }

// Takes ownership and returns a handle that stays valid until the overlay is destroyed or the list
// is cleared. A show value other than 1 leaves the overlay undrawn.
CModeOverlay* CModeOverlayManager::Adopt(std::unique_ptr<CModeOverlay> overlay, int show) {
  if (!overlay) return nullptr;
  CModeOverlay* made = overlay.get();
  // Stored before it is shown, so the list already owns it if showing throws.
  overlays_.push_back(std::move(overlay));
  if (show == 1) ShowOrDefer(made);
  return made;
}

CModeOverlay* CModeOverlayManager::CreateOverlay(int kind, int16_t page, int show, int slot) {
  std::unique_ptr<CModeOverlay> overlay;
  switch (kind) {
    case kSelectionHandles:
      overlay = std::make_unique<CSelectionHandleOverlay>(document_, page, slot);
      break;
    case kResizeHandles:
      overlay = std::make_unique<CResizeHandleOverlay>(document_, page, slot);
      break;
    case kRotationHandles:
      overlay = std::make_unique<CRotationHandleOverlay>(document_, page, slot);
      break;
    case kShearHandles:
      overlay = std::make_unique<CShearHandleOverlay>(document_, page, slot);
      break;
    case kParameterHandles:
      overlay = std::make_unique<CParameterHandleOverlay>(document_, page, slot);
      break;
    default:
      // An unknown kind gives null, and nothing is added to the list.
      return nullptr;
  }
  return Adopt(std::move(overlay), show);
}

CModeOverlay* CModeOverlayManager::CreateFigureOverlay(int16_t page, CFigureObject* figure,
                                                       int show) {
  // Without an active view pane no figure overlay is made, so callers must expect null.
  if (!figure || !document_ || !document_->GetActiveViewPane()) return nullptr;
  auto overlay = std::make_unique<CFigureOverlay>(document_, page, figure);
  // An overlay that ended up without a figure is dropped before it reaches the list.
  if (!overlay->GetFigure()) return nullptr;
  return Adopt(std::move(overlay), show);
}

CModeOverlay* CModeOverlayManager::CreatePointOverlay(int16_t page, FDMPOINT point, int show,
                                                      int markerStyle) {
  return Adopt(std::make_unique<CPointMarkerOverlay>(document_, page, point, markerStyle), show);
}

CModeOverlay* CModeOverlayManager::CreateRubberBandOverlay(int16_t page, FDMPOINT first,
                                                           FDMPOINT second, int colourMode,
                                                           int show) {
  return Adopt(std::make_unique<CRubberBandOverlay>(document_, page, first, second, colourMode),
               show);
}

CModeOverlay* CModeOverlayManager::CreateHandleOverlay(int16_t page, FDMPOINT anchor,
                                                       FDMPOINT first, FDMPOINT second,
                                                       int firstVisible, int secondVisible,
                                                       int show) {
  auto overlay = std::make_unique<CBezierHandleOverlay>(document_, page, anchor);
  // Points and visibility are set before Adopt, which may draw the overlay at once.
  overlay->SetPoints(first, second);
  overlay->SetVisibility(firstVisible, secondVisible);
  return Adopt(std::move(overlay), show);
}

CModeOverlay* CModeOverlayManager::CreateHandlePointOverlay(int16_t page, FDMPOINT anchor,
                                                            const uint8_t* bezier, FDMPOINT handle,
                                                            int firstVisible, int secondVisible,
                                                            int show) {
  auto overlay = std::make_unique<CBezierHandleOverlay>(document_, page, anchor);
  overlay->SetAnchor(bezier, anchor);
  // Both handle points start at the same place.
  overlay->SetPoints(handle, handle);
  overlay->SetVisibility(firstVisible, secondVisible);
  return Adopt(std::move(overlay), show);
}

CModeOverlay* CModeOverlayManager::CreateCommandOverlay(CEditCommand* command, int16_t page,
                                                        const FDMPOINT* firstDragPoint,
                                                        uint32_t keys, int mode) {
  auto overlay = std::make_unique<CCommandPreviewOverlay>(document_, page, command);
  overlay->Build(mode);
  if (firstDragPoint) overlay->TakeFirstDragPoint(*firstDragPoint, keys);
  // Adopted with show 0, so the preview stays undrawn until the caller shows it.
  return Adopt(std::move(overlay), 0);
}

CModeOverlay* CModeOverlayManager::CreateAnchorOverlay(int16_t page, FDMPOINT point, int sizeValue,
                                                       int show) {
  return Adopt(std::make_unique<CAnchorMarkerOverlay>(document_, page, point, sizeValue), show);
}

CModeOverlay* CModeOverlayManager::CreateCentreOverlay(int16_t page, FDMPOINT point, int show) {
  return Adopt(std::make_unique<CCentreMarkerOverlay>(document_, page, point), show);
}

CModeOverlay* CModeOverlayManager::CreateTraceOverlay(int16_t page, FDMPOINT first, int show) {
  return Adopt(std::make_unique<CTraceOverlay>(document_, page, first), show);
}

void CModeOverlayManager::Show(CModeOverlay* overlay) {
  if (overlay) overlay->Show();
}

void CModeOverlayManager::Hide(CModeOverlay* overlay) {
  if (overlay) overlay->Hide();
}

void CModeOverlayManager::RedrawOverlay(CModeOverlay* overlay) {
  if (!overlay) return;
  // Show would return early for an overlay already shown, so it is hidden first to force a fresh
  // drawing.
  overlay->Hide();
  overlay->Show();
  overlay->Commit();
}

void CModeOverlayManager::ShowOrDefer(CModeOverlay* overlay) {
  if (!overlay) return;
  if (AcceptsFeedback()) {
    RedrawOverlay(overlay);
  } else {
    // With no view to draw into, the overlay is just marked as shown.
    overlay->MarkShown();
  }
}

void CModeOverlayManager::HideOverlay(CModeOverlay* overlay, int mode) {
  // Changes a drawing switch and nothing on screen: a picture already drawn stays there.
  if (overlay) overlay->SuppressDrawing(mode);
}

void CModeOverlayManager::ShowOverlay(CModeOverlay* overlay, int mode) {
  // Draws nothing by itself; the switch takes effect at the next Show or Hide.
  if (overlay) overlay->EnableDrawing(mode);
}

void CModeOverlayManager::SetOverlayPage(CModeOverlay* overlay, int16_t page) {
  if (overlay) overlay->SetPage(page);
}

void CModeOverlayManager::SetPoint(CModeOverlay* overlay, FDMPOINT point) {
  if (overlay) overlay->SetPoint(point);
}

void CModeOverlayManager::SetHandleOverlayPoints(CModeOverlay* overlay, FDMPOINT first,
                                                 FDMPOINT second) {
  if (overlay) overlay->SetPoints(first, second);
}

void CModeOverlayManager::SetHandleOverlayAnchor(CModeOverlay* overlay, const uint8_t* record,
                                                 FDMPOINT point) {
  if (overlay) overlay->SetAnchor(record, point);
}

void CModeOverlayManager::SetHandleOverlayVisibility(CModeOverlay* overlay, int first, int second) {
  if (overlay) overlay->SetVisibility(first, second);
}

void CModeOverlayManager::SetHandleOverlayLocked(CModeOverlay* overlay, int locked) {
  if (overlay) overlay->SetLocked(locked);
}

void CModeOverlayManager::SetOverlayOption(CModeOverlay* overlay, FDMPOINT point) {
  // Adds a point to the overlay; UndoOverlayStep takes the last one off again.
  if (overlay) overlay->AddPoint(point);
}

void CModeOverlayManager::UndoOverlayStep(CModeOverlay* overlay) {
  if (overlay) overlay->RemoveLastPoint();
}

CFigureObject* CModeOverlayManager::GetOverlayFigure(CModeOverlay* overlay) {
  return overlay ? overlay->GetFigure() : nullptr;
}

int CModeOverlayManager::IsOverlayDegenerate(CModeOverlay* overlay) {
  return overlay ? overlay->IsDegenerate() : 0;
}

int CModeOverlayManager::UpdateOverlayPreview(CModeOverlay* overlay) {
  return overlay ? overlay->UpdatePreview() : 0;
}

// Hides the overlay, notifies it and frees it. The caller's pointer is nulled first, so it never
// refers to a freed overlay, even when hiding throws.
void CModeOverlayManager::DestroyOverlay(CModeOverlay** overlay) {
  if (!overlay || !*overlay) return;
  CModeOverlay* doomed = *overlay;
  *overlay = nullptr;
  auto remove = [&] {
    doomed->OnDestroy();
    // The list holds unique pointers, so the entry is found by comparing addresses; erasing it
    // frees the overlay.
    auto it = std::find_if(overlays_.begin(), overlays_.end(),
                           [doomed](const auto& held) { return held.get() == doomed; });
    if (it != overlays_.end()) overlays_.erase(it);
  };
  try {
    doomed->Hide();
  } catch (...) {
    // A failed hide still removes the overlay before the exception goes on to the caller.
    remove();
    throw;
  }
  remove();
}

// With all at 0, overlays bound to the selection are left alone; any other value includes them.
// ShowAll and HideAllInPane choose the same way.
void CModeOverlayManager::HideAll(int all) {
  if (!AcceptsFeedback()) return;
  for (const auto& overlay : overlays_) {
    if (all || !overlay->IsBoundToSelection()) overlay->Hide();
  }
}

void CModeOverlayManager::ShowAll(int all) {
  if (!AcceptsFeedback()) return;
  for (const auto& overlay : overlays_) {
    if (all || !overlay->IsBoundToSelection()) overlay->Show();
  }
}

void CModeOverlayManager::HideAllInPane(CEditPane* pane, int all) {
  if (!pane || !AcceptsFeedback()) return;
  for (const auto& overlay : overlays_) {
    // Leaves shown overlays waiting for a paint, which PaintOverlays then delivers.
    if (all || !overlay->IsBoundToSelection()) overlay->TakeOffPane(pane);
  }
}

void CModeOverlayManager::PaintOverlays(CEditPane* pane, int flag) {
  if (!pane || !AcceptsFeedback()) return;
  for (const auto& overlay : overlays_) overlay->OnPanePainted(pane, flag);
}

void CModeOverlayManager::NotifyAll() {
  if (!AcceptsFeedback()) return;
  for (const auto& overlay : overlays_) overlay->OnFocusChanging();
}

void CModeOverlayManager::NotifyAllPane(CEditPane* pane) {
  if (!AcceptsFeedback()) return;
  for (const auto& overlay : overlays_) overlay->OnFocusChanged(pane);
}

// Unlike the calls above, this works without the view accepting feedback. With all at 0 it skips
// overlays that are not shown.
void CModeOverlayManager::AttachToPane(CEditPane* pane, int all) {
  if (!pane) return;
  for (const auto& overlay : overlays_) {
    if (!all && !overlay->IsShown()) continue;
    // The drawn state is dropped before NeedsDrawing is asked, and also for overlays the pane
    // turns out not to need.
    overlay->ForgetDrawn();
    if (overlay->NeedsDrawing(pane)) overlay->AttachToView(pane->GetBoundView());
  }
}

void CModeOverlayManager::SetPage(int16_t page) {
  for (const auto& overlay : overlays_) overlay->SetPage(page);
}

// Every overlay is notified before the first is freed. Nothing is hidden here, and handles kept by
// callers are not nulled as in DestroyOverlay, so they must not be used afterwards.
void CModeOverlayManager::RemoveAll() {
  for (const auto& overlay : overlays_) overlay->OnDestroy();
  overlays_.clear();
}
