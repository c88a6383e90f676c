// Where a page is shown and how page numbers convert. Component page
// numbers are 1 to 99 for normal pages and -7 to 0 for the background
// pages (background page k is k - 8); the page dialogs show a background
// page as its component number + 8; a layout set-up's page slot is n + 8
// for a normal page and k for background page k.
//
// The application's display mode decides where a page is shown: 1 the
// editing view (the current pane's "ViewPage"), 2 the layout display and
// 3 the catalog display (a layout set-up's "Mode" and "ActivePage").
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr int32_t kEditingViewDisplay = 1;
inline constexpr int32_t kLayoutDisplay = 2;
inline constexpr int32_t kCatalogDisplay = 3;

// The application object's display mode.
int32_t CurrentDisplayMode();

constexpr int32_t DialogPageFromComponentPage(int32_t page) { return page < 1 ? page + 8 : page; }
constexpr int32_t PageSlotFromComponentPage(int32_t page) { return page + 8; }

// The layout set-up that shows pages, AddRef'd, or null: without an
// application object none; outside the catalog display the current
// window's "LayoutSetup"; in the catalog display that of the first window
// of "Windows" whose "xbwPageDisplayView" is TRUE.
IScriptObject* GetLayoutSetupObject();

// Shows the page (component numbering): in the layout and catalog
// displays the layout set-up gets "Mode" 2 for a background page (page <
// 1), else 1, and "ActivePage" = page; otherwise the current pane's
// "ViewPage" = page. The puts are guarded.
void ShowPage(int32_t page);

}  // namespace core
