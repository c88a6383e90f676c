/*
 * Answers, from plain numbers and a pane's state, which panes a change to a page concerns.
 * ClassifyPage gives the class that PaneDrawsFigure expects; nothing here keeps state.
 */
#include "view/PaneTargets.h"

namespace {

constexpr LONG kInvalidLeadWidening = 1;
constexpr LONG kInvalidTrailWidening = 2;
constexpr int32_t kViewBackMaskBits = 32;

// A background page beyond the mask's bits is shown by no bit.
bool ViewShowsBackgroundPage(uint32_t mask, int32_t page) {
  // The range test comes before the shift, because page 0 or 33 would shift a 32-bit mask by -1 or
  // 32, which is undefined. Page 3 reads bit 2.
  return page >= 1 && page <= kViewBackMaskBits && (mask >> (page - 1) & 1) != 0;
}

}  // namespace

PageClass ClassifyPage(int32_t page, int32_t backPages, int32_t slotCount, int32_t specialPage) {
  // With backPages 3 and slotCount 10, page 3 is background and page 4 normal; specialPage counts
  // only for indexes outside 1 to 9.
  if (page >= 1 && page <= backPages) return PageClass::kBackground;
  if (page > backPages && page < slotCount) return PageClass::kPage;
  return page == specialPage ? PageClass::kSpecial : PageClass::kPage;
}

bool PaneDrawsFigure(const PaneTargetState& pane, int32_t page, PageClass pageClass) {
  if (pageClass == PageClass::kBackground && pane.backEditMode == 0 &&
      ViewShowsBackgroundPage(pane.viewBackMask, page)) {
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
