// The document's page objects: which slot an object belongs to and how a
// change of its plane state reaches the panes that show the page.
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"

namespace {

// Panes of this kind keep their own planes whatever the page objects say.
constexpr int16_t kPaneKindKeepingPlanes = 3;

}  // namespace

PagePlaneSettings* CDravDoc::GetPageObject(int page) {
  return const_cast<PagePlaneSettings*>(std::as_const(*this).GetPageObject(page));
}

int CDravDoc::GetPageObjectSlot(const PagePlaneSettings* settings) const {
  if (settings == &extraPlaneSettings_) return GetSpecialPageIndex();
  for (size_t i = 0; i < planeSettings_.size(); ++i) {
    if (&planeSettings_[i] == settings) return static_cast<int>(i) + 1;
  }
  return -1;
}

void CDravDoc::PagePlanesChanged(int slot, int what, uint16_t value) {
  for (POSITION v = GetFirstViewPosition(); v;) {
    auto* view = dynamic_cast<CDravView*>(GetNextView(v));
    if (!view) continue;
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      if (pane->GetType() == kPaneKindKeepingPlanes || pane->GetCurrentPage() != slot) continue;
      switch (what) {
        case kPagePlaneInput:
          pane->SetInputPlaneMask(value);
          pane->InvalidateAll();
          break;
        case kPagePlaneView:
          if (pane->GetViewPlaneMask() != value) {
            pane->SetViewPlanes(value);
            pane->InvalidateAll();
          }
          break;
        case kPagePlaneSelect:
          pane->SetSelectPlanes(value);
          break;
        case kPagePlaneBackPages:
          if (pane->GetViewBackPages() != value) {
            pane->ApplyBackPages(value);
            pane->InvalidateAll();
          }
          break;
        default:
          break;
      }
    }
  }
}
