// What the template dialogs share: the window rectangle kept in a dialog
// value record (fields 1-5: has position, left, top, width + 1, height + 1),
// the resizable dialog that keeps it, and the selection of one row of a
// list view.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core::filefront {

// Moves the dialog to the saved rectangle, or centres it and marks the
// record as having a position.
void PlaceSavedWindow(CBxDialog& dialog, int32_t* fields);
void StoreWindowRect(CBxDialog& dialog, int32_t* fields);

// A resizable dialog that keeps its window: once it is set up
// (initialised_), each change of size lays the items out again; the window
// never gets smaller than its least size; as the window goes, the dialog
// stores what it keeps (OnDestroy).
class KeptSizeDialog : public CBxDialog {
 protected:
  KeptSizeDialog(UINT templateId, CWnd* parent, POINT leastSize)
      : CBxDialog(templateId, parent), leastSize_(leastSize) {}

  virtual void LayOut() = 0;
  virtual void OnDestroy() = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int initialised_ = 0;

 private:
  POINT leastSize_;
};

// Selects and focuses the row (the others lose both) and scrolls it into
// view.
void SelectListRow(HWND list, int row);
// The first selected row; -1 for none.
int FirstSelectedRow(HWND list);

}  // namespace core::filefront
