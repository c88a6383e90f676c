// What the text-frame editor asks of the document while it opens a frame
// and writes it back: the modified flag, the automatic backup, the
// selection slots the frame passes through and the undo step of its write.
#include <memory>

#include "edit/TextFrameRecordUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "files/AutoBackup.h"
#include "interaction/Selection.h"
#include "interaction/TextEditMode.h"
#include "interaction/SelectionManager.h"
#include "shell/DravDoc.h"

// This can only clear the mark, never set it: a document that was modified before stays as it is.
// The latch is cleared along with the flag so that the two agree.
void CDravDoc::RestoreModified(bool was) {
  if (was) return;
  modified_ = false;
  editMarkLatch_ = false;
}

void CDravDoc::HoldAutoBackup(bool hold) {
  if (hold) {
    ProhibitAutoBackup();
  } else {
    ReleaseAutoBackup();
  }
}

void CDravDoc::SelectFrameInSlot(int slot, int page, int index) {
  CSelectionManager* selection = GetSelectionManager();
  if (!selection) return;
  selection->ResetSlotToPage(slot, static_cast<int16_t>(page));
  // The figure is toggled, so the reset above has to come first: in a slot that already held it,
  // the toggle would take it out. A negative index leaves the slot reset with no figure added.
  if (index >= 0) selection->ToggleFigureNoContext(slot, index, 0);
}

void CDravDoc::MakeSlotCurrent(int slot) {
  if (CSelectionManager* selection = GetSelectionManager()) selection->MakeSlotCurrent(slot, 1, 1);
}

void CDravDoc::HideSelectionFeedback() {
  if (CSelectionManager* selection = GetSelectionManager()) selection->HideSelection();
}

// Returns -1 and leaves *page unwritten unless exactly one simple text frame is selected.
int CDravDoc::SoleSelectedTextFrame(int* page) {
  CSelectionManager* selection = GetSelectionManager();
  CSelection* current =
      selection ? selection->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  if (!current || selection->CountKind(CSelectionManager::kCurrentSlot,
                                       selection_counter::kSimpleTextFrames) != 1) {
    return -1;
  }
  *page = selection->GetSelectionPage(CSelectionManager::kCurrentSlot);
  // Keeps the lowest number whatever the selection's order: for 7, 3, 5 it goes from 7 to 3 and
  // stays there. A negative number ends the walk.
  int first = -1;
  CSelection::Position node = current->Head();
  for (int n = current->NextFigureNumber(node); n >= 0; n = current->NextFigureNumber(node)) {
    if (first < 0 || n < first) first = n;
  }
  return first;
}

// With an image a finished record is added; without one an operation is opened, which
// EndFrameUndo(false) closes.
void CDravDoc::BeginFrameUndo(const std::vector<uint8_t>* beforeImage) {
  CUndoManager* undo = GetUndoManager();
  if (!undo) return;
  if (beforeImage) {
    undo->AddRecord(std::make_unique<CTextFrameRecordUndo>(beforeImage));
  } else {
    undo->BeginOperation();
  }
}

// The argument must match the opener: true for the group of BeginNewFrameUndo, false for an
// operation.
void CDravDoc::EndFrameUndo(bool group) {
  CUndoManager* undo = GetUndoManager();
  if (!undo) return;
  if (group) {
    undo->EndGroup();
  } else {
    undo->EndOperation();
  }
}

void CDravDoc::BeginNewFrameUndo() {
  if (CUndoManager* undo = GetUndoManager()) {
    // A drawing group: its undo deletes the appended frame.
    undo->BeginGroup(undo_category::kAppend, nullptr);
  }
}

// Takes the place of EndFrameUndo(true) when a group from BeginNewFrameUndo is to be given up.
void CDravDoc::AbortFrameUndo() {
  if (CUndoManager* undo = GetUndoManager()) undo->AbortGroup();
}

// Does nothing outside the text input mode. The two flags choose one of four transfers:
// superscript false with write true, for example, calls WriteEvenSpacingText.
void CDravDoc::TransferGroupText(bool superscript, bool write) {
  if (inputMode_ != kTextFrameEditMode) return;
  auto* editor = dynamic_cast<CTextEditMode*>(GetCurrentMode());
  if (!editor) return;
  if (superscript) {
    write ? editor->WriteSuperScriptText() : editor->ReadSuperScriptText();
  } else {
    write ? editor->WriteEvenSpacingText() : editor->ReadEvenSpacingText();
  }
}
