// The catalog display: a page display view (a view window whose
// "xbwPageDisplayView" is TRUE, showing the pages of one document as a
// catalog) stands above or beside the document window it serves and
// follows that window's page. The display-mode switch builds and removes
// the arrangement, the activation of a document window keeps it in step,
// and the commands here switch the display mode.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

// Builds (on) or takes down the catalog arrangement. On: the current
// window gets its page display view, every other document window is
// readied for the catalog and the current window becomes the one served.
// Off: every page display view is closed, the others get view style 1 and
// the current window "WindowState" 1. Nothing without an application
// object or without a window.
void SetPageDisplayView(bool on);

// Adds the page display view of a document window and places both: the
// view on the top third of the client area (stacked) or in a strip at the
// left as wide as a third of an upright A4 page of the client area's
// height (beside). The view shows the window's page and planes.
void CreatePageDisplayView(IScriptObject* window);

// Readies a document window for the catalog: unsplit, the whole page in
// view, view style 2; a running animation is paused meanwhile.
void PreparePageDisplayWindow(IScriptObject* window);

// Keeps the catalog in step with the window becoming active: the served
// window's page becomes the catalog's active page; another document window
// gets the page display view instead. Answers 0; nothing while the
// arrangement is off.
int32_t SyncPageDisplayView(IScriptObject* window);

// The display-mode switch's refresh of the layout modes: in the layout
// display every window's layout is switched off, otherwise each window
// gets a layout mode for its page where it has none (FixLayoutMode).
void ResetLayoutModes();

// A window without a layout mode gets mode 2 for a background page, else 1.
void FixLayoutMode(IScriptObject* window);

// Whether the catalog arrangement stands (false while it is being built).
bool PageDisplayArrangementOn();
// Forgets the arrangement (the application's unload, and tests).
void ResetPageDisplayArrangement();

// 3512, 3368 and 3511 switch to the editing view, the layout display and
// the catalog display; 3369 swaps stacked and beside in the catalog
// display; 3350 switches the page display views between their two states
// outside the editing view. Answers 1.
int CatalogDisplayCommand(uint32_t command);

}  // namespace core
