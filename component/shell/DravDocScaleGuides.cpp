// The document's services on the scale guides of its pages.
#include "shell/DravDoc.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"

// Redo steps of the active list are dropped before the document is marked modified. Without an
// undo manager or an active list only the mark is set.
void CDravDoc::SetModifiedAndClearUndo() {
  if (undo_) {
    if (CUndoList* list = undo_->GetActiveList()) list->DiscardRedo();
  }
  SetModified();
}

// A refused index returns 0 and leaves the document unmarked. With three guides 0 to 2 are
// accepted; after removing 0, the former guide 1 answers to 0.
int CDravDoc::RemoveScaleGuide(int page, int index) {
  PagePlaneSettings* settings = GetPageObject(page);
  if (!settings || index < 0 || static_cast<size_t>(index) >= settings->scaleGuides.size()) {
    return 0;
  }
  settings->scaleGuides.erase(settings->scaleGuides.begin() + index);
  SetModifiedAndClearUndo();
  return 1;
}

const ScaleGuide* CDravDoc::GetScaleGuide(int page, int index) const {
  const PagePlaneSettings* settings = GetPageObject(page);
  if (!settings || index < 0 || static_cast<size_t>(index) >= settings->scaleGuides.size()) {
    return nullptr;
  }
  // This points into the page's own list, so it must not be kept across RemoveScaleGuide.
  return &settings->scaleGuides[static_cast<size_t>(index)];
}
