// The active view's state that activating a paste frame reads and changes.
#include "DravDoc.h"
#include "DravView.h"
#include "EmbeddedControls.h"
#include "SelectionManager.h"

bool CDravDoc::HasActiveView() { return GetActiveView() != nullptr; }

bool CDravDoc::IsViewCommandProhibited(uint32_t operation) {
  CDravView* view = GetActiveView();
  return view && view->IsCommandProhibited(operation);
}

int CDravDoc::GetEmbeddedControlsWord() {
  CDravView* view = GetActiveView();
  return view ? view->GetEmbeddedControlsWord() : 0;
}

void CDravDoc::UpdateEmbeddedControls(int flag) {
  if (CDravView* view = GetActiveView()) ::UpdateEmbeddedControls(view, flag);
}

void CDravDoc::HideSelection() {
  if (CSelectionManager* selection = GetSelectionManager()) selection->HideSelection();
}
