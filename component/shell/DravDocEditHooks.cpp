// The hooks the edit commands call on the document around their changes.
// They tell the container nothing: the before hooks only check that a range
// object over the document can be had, and the after hooks have no effect.
#include <memory>
#include <new>

#include "DravDoc.h"
#include "Range.h"
#include "SelectionManager.h"

int CDravDoc::ProbeRangeObject() {
  std::unique_ptr<CRange> range(new (std::nothrow) CRange);
  if (!range) return 0;
  range->Bind(this, selection_.get());
  return 1;
}

BOOL CDravDoc::OnSelectionNotice() {
  if (selection_) {
    NotifySelectionChanged(selection_->GetSelectionCount(CSelectionManager::kCurrentSlot));
  }
  return TRUE;
}
