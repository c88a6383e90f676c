// The runs of edit commands on the working slot, committed as a whole.
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "interaction/DropTargetHelper.h"
#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "interaction/SelectionManager.h"
#include "win/Window.h"

namespace {

// Input mode 1: the ordinary select-and-edit mode.
constexpr int kSelectEditMode = 1;

}  // namespace

// Runs the command on a copy of the current selection in the working slot, so the current slot
// stays as it was until the commit. Only an answer of 1 from Run commits; the method itself
// returns 1 for other answers too, and failures leave as exceptions.
int CSelectionManager::ExecuteCommand(CEditCommand& command, void* argument) {
  if (!document_ || !IsSlot(kWorkingSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  if (document_->GetInputModeType() == kDrawingOrderMode) {
    // The drawing-order mode ends before the command changes the order.
    CDravView* view = document_->GetActiveView();
    // Sent rather than posted, so the view has handled the command before the selection is counted
    // and copied below.
    if (view && view->m_hWnd) {
      SendMessageW(view->m_hWnd, WM_COMMAND, kReturnToSelectModeCommand, 0);
    }
  }
  if (command.EndsTextEditFirst()) document_->EndTextEditing(true);
  if (GetSelectionCount(kCurrentSlot) < 1) ThrowDocumentError(edit_error::kNoSelection);
  if (!CopySlot(kWorkingSlot, kCurrentSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  if (command.HidesSelectionFirst()) HideSelection();
  // The target is fetched after the copy. Once the commit rotates the slots, this same selection
  // is the current one.
  command.SetTarget(SelectionOf(kWorkingSlot));
  try {
    if (command.Run(argument, 1) == 1) {
      // Expanding before the commit works on the working slot, so ExpandSelectionItems leaves the
      // selection overlay alone.
      if (feedbackState_ == kPointEditingState && command.ExpandsWorkingSelection() == 1) {
        ExpandSelectionItems(kWorkingSlot, 0);
      }
      CommitWorkingSelection(1, 1);
    }
  } catch (...) {
    // A throw from Run has skipped the commit, so what is shown again is the old current
    // selection.
    if (command.ReshowsSelection()) UpdateSelectionDisplay();
    throw;
  }
  if (command.ReshowsSelection()) {
    UpdateSelectionDisplay();
    CEditPane* pane = ActivePane();
    if (pane && !pane->IsPopupPaletteShown()) RefreshPickState();
  }
  return 1;
}

// Starts the command on an emptied working slot set to the pane's current page, instead of on a
// copy of the current selection.
int CSelectionManager::ExecuteCreateCommand(CEditCommand& command, int showGuidance, int keepPane) {
  CEditPane* pane = ActivePane();
  if (!document_ || !pane || !IsSlot(kWorkingSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  const bool endsTextEditing = command.EndsTextEditFirst() != 0;
  if (endsTextEditing) document_->EndTextEditing(true);
  slots_[kWorkingSlot]->PrepareSelection(WholePageContext(pane, pane->GetCurrentPage()), 1);
  slots_[kWorkingSlot]->Clear();
  HideSelection();
  command.SetTarget(SelectionOf(kWorkingSlot));
  try {
    if (command.Run(nullptr, 1) == 1) {
      // With selection after drawing off, the emptied slot is still committed: the former current
      // selection moves to the previous slot and nothing is selected.
      if (!document_->GetApp()->Settings().selectAfterDraw) slots_[kWorkingSlot]->Clear();
      CommitWorkingSelection(1, 1);
    }
    // Runs for every answer of Run, but not after an exception.
    command.AfterCreateRun();
  } catch (...) {
    UpdateSelectionDisplay();
    throw;
  }
  CDravView* view = document_->GetActiveView();
  // Here the return to select mode is posted, so it is handled after this call, and the display
  // update is skipped. In mode 1, or when no text editing had to end, the display is updated at
  // once.
  if (showGuidance == 1 && endsTextEditing && document_->GetInputModeType() != kSelectEditMode) {
    if (view && view->m_hWnd) {
      PostMessageW(view->m_hWnd, WM_COMMAND, kReturnToSelectModeCommand, 0);
    }
    if (command.ResetsPaneAfterCreate()) pane->SetSavedImeOpen(false);
  } else {
    UpdateSelectionDisplay();
  }
  if (showGuidance == 1) RefreshPickState();
  return 1;
}

// Commits nothing and hides nothing: the answer of Run goes straight to the caller, who decides
// what becomes of the working slot.
int CSelectionManager::ExecuteCommandOnContext(CEditCommand& command, CEditPane* pane) {
  if (!document_ || !pane || !IsSlot(kWorkingSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  if (command.EndsTextEditFirst()) document_->EndTextEditing(true);
  slots_[kWorkingSlot]->PrepareSelection(SelectionContext{}, 0);
  CDropTargetHelper* drop = document_->GetDropHandler();
  // A self drag must keep the working slot's items, since DragSelection puts its copy of the
  // dragged selection in this same slot.
  if (!drop || !drop->IsSelfDrag()) slots_[kWorkingSlot]->Clear();
  command.SetTarget(SelectionOf(kWorkingSlot));
  return command.Run(nullptr, 1);
}

// Any answer other than 1 leaves the current selection in place, and the answer is returned
// unchanged so the caller can tell the outcomes apart.
int CSelectionManager::DragSelection(CEditCommand& command, int* dropEffect) {
  if (GetSelectionCount(kCurrentSlot) < 1) ThrowDocumentError(edit_error::kNoSelection);
  if (!document_ || !CopySlot(kWorkingSlot, kCurrentSlot)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  command.SetTarget(SelectionOf(kWorkingSlot));
  const int answer = command.Run(dropEffect, 1);
  if (answer == 1) CommitWorkingSelection(1, 1);
  return answer;
}

// Works on a copy of slot 1, so neither the previous nor the current slot is replaced here; there
// is no commit.
int CSelectionManager::DeletePreviousSelection(CEditCommand& deleteCommand) {
  if (!document_ || !CopySlot(kWorkingSlot, kPreviousSlot)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  deleteCommand.SetTarget(SelectionOf(kWorkingSlot));
  return deleteCommand.Run(nullptr, 1);
}
