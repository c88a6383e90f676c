// Which panes of a document a change reaches: the page a figure was added to
// is drawn into, or a page's rectangle invalidated in, the panes that show
// it, including the panes that show background pages through their view's
// background mask and the panes that edit background pages.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/Geometry.h"

// What the pane services read of a pane.
struct PaneTargetState {
  int32_t currentPage = 0;    // the pane's page slot
  uint16_t backEditMode = 0;  // 1 while the pane edits background pages
  uint16_t backEditFlag = 0;
  int32_t trackedPage = 0;    // the background page the pane edits
  uint32_t viewBackMask = 0;  // bit (page - 1): the view shows background page

  bool IsBackgroundEditing() const { return backEditMode == 1 && backEditFlag == 1; }
};

// The page classes: a background page (1 to the background-page count), a
// page above that up to the slot count, the special page; any other index is
// a normal page.
enum class PageClass { kPage = 0, kBackground = 1, kSpecial = 2 };

// backPages background pages from slot 1; slots at or above slotCount are
// outside the page slots, where specialPage is the special page.
PageClass ClassifyPage(int32_t page, int32_t backPages, int32_t slotCount, int32_t specialPage);

// Whether a figure added to page is drawn directly into the pane: a
// background page in a pane that does not edit background pages and whose
// view shows that page; a page in a pane that edits background pages with
// that page as its tracked page; otherwise a pane whose current page it is.
bool PaneDrawsFigure(const PaneTargetState& pane, int32_t page, PageClass pageClass);

// Whether invalidating a rectangle of page reaches the pane: its current
// page, any pane for a page not above the last background page, or a pane
// in background editing that tracks the page.
bool PaneReachedForPage(const PaneTargetState& pane, int32_t page, int32_t lastBackPage);

// The client rectangle a document rectangle invalidates: its pixels widened
// by 1 at the left and top and 2 at the right and bottom, so that the lines
// drawn on its border are covered.
RECT WidenInvalidRect(const RECT& pixels);
