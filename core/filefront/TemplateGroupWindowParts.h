// What the template group dialogs share: the window rectangle kept in a
// dialog value record (fields 1-5: has position, left, top, width + 1,
// height + 1) and the selection of one row of a list view.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core::filefront {

// Moves the dialog to the saved rectangle, or centres it and marks the
// record as having a position.
void PlaceSavedWindow(CBxDialog& dialog, int32_t* fields);
void StoreWindowRect(CBxDialog& dialog, int32_t* fields);

// Selects and focuses the row (the others lose both) and scrolls it into
// view.
void SelectListRow(HWND list, int row);
// The first selected row; -1 for none.
int FirstSelectedRow(HWND list);

}  // namespace core::filefront
