// The hooks the edit commands call on the document around their changes.
// They tell the container nothing: the before hooks only check that a range
// object over the document can be had, and the after hooks have no effect.

#include "shell/DravDoc.h"
#include "objectmodel/Range.h"
#include "interaction/SelectionManager.h"

int CDravDoc::ProbeRangeObject() {
  CObject* made = CRange::CreateObject();
  if (!made) return 0;
  auto* range = static_cast<CRange*>(made);
  range->Bind(this, selection_.get());
  range->InternalRelease();
  return 1;
}

BOOL CDravDoc::OnSelectionNotice() {
  if (selection_) {
    NotifySelectionChanged(selection_->GetSelectionCount(CSelectionManager::kCurrentSlot));
  }
  return TRUE;
}
