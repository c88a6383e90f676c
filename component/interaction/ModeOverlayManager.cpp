#include "ModeOverlayManager.h"

#include <algorithm>

#include "DravDoc.h"
#include "DravView.h"
#include "EditPane.h"

IMPLEMENT_DYNAMIC(CModeOverlay, CObject)

namespace {

// The layout sub-mode in which feedback goes to the focus pane only.
constexpr int16_t kFocusPaneOnlySubMode = 3;

// Drawing modes of SuppressDrawing and EnableDrawing.
constexpr int kEraseOnHide = 0;
constexpr int kDrawOnShow = 1;
constexpr int kBoth = 2;

}  // namespace

bool CModeOverlay::AcceptsFeedback() const {
  CDravView* view = document_ ? document_->GetActiveView() : nullptr;
  return view && view->m_hWnd;
}

void CModeOverlay::DrawIntoPanes() {
  CDravView* view = document_->GetActiveView();
  if (view->GetLayoutSubMode() == kFocusPaneOnlySubMode) {
    CEditPane* focus = view->GetFocusPane();
    if (focus && focus->GetCurrentPage() == page_) Draw(focus);
    return;
  }
  for (POSITION p = view->GetFirstPanePosition(); p;) {
    CEditPane* pane = view->GetNextPane(p);
    if (pane->GetCurrentPage() == page_) Draw(pane);
  }
}

void CModeOverlay::Show() {
  if (!AcceptsFeedback() || shown_) return;
  drawn_ = true;
  shown_ = true;
  if (drawOnShow_) DrawIntoPanes();
}

void CModeOverlay::Hide() {
  if (!AcceptsFeedback() || !shown_) return;
  drawn_ = false;
  if (eraseOnHide_) DrawIntoPanes();
  shown_ = false;
}

void CModeOverlay::SuppressDrawing(int mode) {
  if (mode == kEraseOnHide || mode == kBoth) eraseOnHide_ = false;
  if (mode == kDrawOnShow || mode == kBoth) drawOnShow_ = false;
}

void CModeOverlay::EnableDrawing(int mode) {
  if (mode == kEraseOnHide || mode == kBoth) eraseOnHide_ = true;
  if (mode == kDrawOnShow || mode == kBoth) drawOnShow_ = true;
}

CModeOverlayManager::~CModeOverlayManager() { RemoveAll(); }

CModeOverlay* CModeOverlayManager::Adopt(std::unique_ptr<CModeOverlay> overlay, int show) {
  CModeOverlay* made = overlay.get();
  overlays_.push_back(std::move(overlay));
  if (show == 1) ShowOrDefer(made);
  return made;
}

CModeOverlay* CModeOverlayManager::CreateOverlay(int kind, int16_t page, int show, int slot) {
  switch (kind) {
    case kSelectionHandles:
    case kResizeHandles:
    case kRotationHandles:
    case kShearHandles:
    case kParameterHandles:
      return Adopt(std::make_unique<CHandleOverlay>(document_, kind, page, slot), show);
    default:
      return nullptr;
  }
}

CModeOverlay* CModeOverlayManager::CreateCentreOverlay(int16_t page, FDMPOINT point, int show) {
  return Adopt(std::make_unique<CCentreMarkerOverlay>(document_, page, point), show);
}

void CModeOverlayManager::Show(CModeOverlay* overlay) {
  if (overlay) overlay->Show();
}

void CModeOverlayManager::Hide(CModeOverlay* overlay) {
  if (overlay) overlay->Hide();
}

void CModeOverlayManager::RedrawOverlay(CModeOverlay* overlay) {
  if (!overlay) return;
  overlay->Hide();
  overlay->Show();
  overlay->Commit();
}

void CModeOverlayManager::ShowOrDefer(CModeOverlay* overlay) {
  if (!overlay) return;
  CDravView* view = document_ ? document_->GetActiveView() : nullptr;
  if (view && view->m_hWnd) {
    RedrawOverlay(overlay);
  } else {
    overlay->MarkShown();
  }
}

void CModeOverlayManager::SetOverlayPage(CModeOverlay* overlay, int16_t page) {
  if (overlay) overlay->SetPage(page);
}

void CModeOverlayManager::SetPoint(CModeOverlay* overlay, FDMPOINT point) {
  if (overlay) overlay->SetPoint(point);
}

void CModeOverlayManager::DestroyOverlay(CModeOverlay** overlay) {
  if (!overlay || !*overlay) return;
  CModeOverlay* doomed = *overlay;
  *overlay = nullptr;
  auto remove = [&] {
    doomed->OnDestroy();
    auto it = std::find_if(overlays_.begin(), overlays_.end(),
                           [doomed](const auto& held) { return held.get() == doomed; });
    if (it != overlays_.end()) overlays_.erase(it);
  };
  try {
    doomed->Hide();
  } catch (...) {
    remove();
    throw;
  }
  remove();
}

void CModeOverlayManager::HideAll(int all) {
  for (const auto& overlay : overlays_) {
    if (all || !overlay->IsBoundToSelection()) overlay->Hide();
  }
}

void CModeOverlayManager::ShowAll(int all) {
  for (const auto& overlay : overlays_) {
    if (all || !overlay->IsBoundToSelection()) overlay->Show();
  }
}

void CModeOverlayManager::SetPage(int16_t page) {
  for (const auto& overlay : overlays_) overlay->SetPage(page);
}

void CModeOverlayManager::RemoveAll() { overlays_.clear(); }
