#include "PaneTargets.h"

namespace {

constexpr LONG kInvalidLeadWidening = 1;
constexpr LONG kInvalidTrailWidening = 2;

}  // namespace

PageClass ClassifyPage(int32_t page, int32_t backPages, int32_t slotCount, int32_t specialPage) {
  if (page >= 1 && page <= backPages) return PageClass::kBackground;
  if (page > backPages && page < slotCount) return PageClass::kPage;
  return page == specialPage ? PageClass::kSpecial : PageClass::kPage;
}

bool PaneDrawsFigure(const PaneTargetState& pane, int32_t page, PageClass pageClass) {
  if (pageClass == PageClass::kBackground && pane.backEditMode == 0 &&
      (pane.viewBackMask >> (page - 1) & 1) != 0) {
    return true;
  }
  if (pageClass == PageClass::kPage && pane.IsBackgroundEditing() && pane.trackedPage == page) {
    return true;
  }
  return pane.currentPage == page;
}

bool PaneReachedForPage(const PaneTargetState& pane, int32_t page, int32_t lastBackPage) {
  return pane.currentPage == page || page <= lastBackPage ||
         (pane.IsBackgroundEditing() && pane.trackedPage == page);
}

RECT WidenInvalidRect(const RECT& pixels) {
  return {pixels.left - kInvalidLeadWidening, pixels.top - kInvalidLeadWidening,
          pixels.right + kInvalidTrailWidening, pixels.bottom + kInvalidTrailWidening};
}
