#include "interaction/TextEditMode.h"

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
  if (CEditPane* pane = document_->GetActiveViewPane()) RestoreCaret(pane->m_hWnd);
  OpenSelectedFrame();
  return TRUE;
}

void CTextEditMode::Activate() { CTextFrameEditor::RefreshCommandStates(document_, IsOpen()); }

void CTextEditMode::End() {
  EndEditing(kEndCommit);
  CTextFrameEditor::PrepareTextEditing(document_, false);
  for (uint32_t code : kModeEndWithdrawn) document_->CancelUpdateCode(code);
}

void CTextEditMode::OnPaneDestroyed(CEditPane* pane) {
  if (IsOpen() && pane && GetCaretWindow() == pane->m_hWnd) EndEditing(kEndCommit);
}

void CTextEditMode::OnPaneDeactivated(CEditPane* pane) {
  if (!IsOpen() || !pane || GetCaretWindow() != pane->m_hWnd) return;
  BackSpaceUp();
  DeleteUp();
  EndEditing(kEndCommit);
}
