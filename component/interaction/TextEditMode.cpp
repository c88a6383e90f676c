/*
 * Ties the text-frame editor to the panes of the document. BeginMode starts the editing, gives the
 * active pane the caret and then opens the selected frame. Pane, page and focus events later
 * compare the caret's window or the record's page with the pane concerned, to decide whether the
 * edit ends or the caret moves.
 */
#include "interaction/TextEditMode.h"

#include "interaction/SelectionManager.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

namespace {

// What the end of the mode withdraws beside the editing codes.
constexpr uint32_t kModeEndWithdrawn[] = {0x202005E, 0x202005F};

}  // namespace

CTextEditMode::CTextEditMode(CDravDoc* document)
    : CMouseMode(document), CTextFrameEditor(document), document_(document) {}

BOOL CTextEditMode::BeginMode() {
  if (!CMouseMode::BeginMode() || !BeginEditing()) return FALSE;
  if (CEditPane* pane = document_->GetActiveViewPane()) CreateCaretInPane(pane->m_hWnd);
  OpenSelectedFrame();
  return TRUE;
}

void CTextEditMode::Activate() { CTextFrameEditor::RefreshCommandStates(document_, IsOpen()); }

void CTextEditMode::End() {
  // The edit is committed while the caret's window still exists for it.
  EndEditing(kEndCommit);
  DestroyCaretInPane(GetCaretWindow());
  CTextFrameEditor::PrepareTextEditing(document_, false);
  for (uint32_t code : kModeEndWithdrawn) document_->CancelUpdateCode(code);
}

void CTextEditMode::OnPaneDestroyed(CEditPane* pane) {
  if (IsOpen() && pane && GetCaretWindow() == pane->m_hWnd) EndEditing(kEndCommit);
}

void CTextEditMode::OnPaneActivated(CEditPane* pane) {
  // Activating the pane that already hosts the caret changes nothing, so its edit goes on.
  if (!pane || !pane->m_hWnd || pane->m_hWnd == GetCaretWindow()) return;
  // The frame was open in the pane that hosted the caret.
  DestroyCaretInPane(GetCaretWindow());
  if (IsOpen()) EndEditing(kEndCommit);
  CreateCaretInPane(pane->m_hWnd);
}

void CTextEditMode::OnPaneDeactivated(CEditPane* pane) {
  if (!pane || GetCaretWindow() != pane->m_hWnd) return;
  if (IsOpen()) {
    // Finishes a Back-space or Delete still held down while the frame is open, as OnKeyUp ignores
    // key releases once it is closed.
    BackSpaceUp();
    DeleteUp();
    EndEditing(kEndCommit);
  }
  DestroyCaretInPane(pane->m_hWnd);
}

int CTextEditMode::OnPageChanged(CEditPane* pane) {
  if (!pane || !IsOpen()) return 1;
  if (pane->GetCurrentPage() == recordPage_) return 0;
  EndEditing(kEndByOtherOperation);
  if (CSelectionManager* selection = document_->GetSelectionManager()) {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  return 1;
}

void CTextEditMode::OnPaintPane(CEditPane* pane, HDC dc) { PaintOpenFrame(pane, dc); }

void CTextEditMode::OnFocusGained() {
  if (CEditPane* pane = document_->GetActiveViewPane()) CreateCaretInPane(pane->m_hWnd);
}

void CTextEditMode::OnFocusLost() { DestroyCaretInPane(GetCaretWindow()); }
