#include "commands/CommandMethodContext.h"

#include "interaction/SelectionManager.h"

namespace {

// Whether the selection feedback is shown; command methods switch it off
// while a macro changes many figures.
int32_t gSelectionDisplayFlag = 1;

}  // namespace

int CommandMethodContext::EndPendingStep() {
  if (state_ != kStatePendingStep) return 0;
  state_ = kStateIdle;
  ++endedSteps_;
  return 1;
}

void CommandMethodContext::SetSelectionDisplay(bool on) {
  gSelectionDisplayFlag = on ? 1 : 0;
  if (!selection_) return;
  if (on) {
    selection_->UpdateSelectionDisplay();
  } else {
    selection_->HideSelection();
  }
}

int32_t CommandMethodContext::GetSelectionDisplayFlag() { return gSelectionDisplayFlag; }
