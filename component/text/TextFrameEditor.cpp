#include "TextFrameEditor.h"

#include "win/Caret.h"

CTextFrameEditor::~CTextFrameEditor() {
  if (editing_) EndEditing(kEndByOtherOperation);
}

bool CTextFrameEditor::BeginEditing() {
  editing_ = document_ != nullptr;
  return editing_;
}

void CTextFrameEditor::EndEditing(int endCode) {
  if (!editing_) return;
  editing_ = false;
  lastEndCode_ = endCode;
  stateAtLastEnd_ = stateWord_;
  RemoveCaret();
}

int CTextFrameEditor::OnSelectContinueKeyChanged(int key) {
  continueKey_ = key;
  return continueKey_;
}

void CTextFrameEditor::RestoreCaret(HWND pane) {
  if (!editing_ || !CreateCaret(pane, nullptr, kCaretWidth, kCaretHeight)) return;
  caretWindow_ = pane;
  ShowCaret(pane);
}

void CTextFrameEditor::RemoveCaret() {
  if (caretWindow_ && BwGetCaretWindow() == caretWindow_) DestroyCaret();
  caretWindow_ = nullptr;
}

void CTextFrameEditor::CommitOnDeactivate() {
  if (!editing_) return;
  const uint32_t saved = stateWord_ & kStateDeactivating;
  stateWord_ |= kStateDeactivating;
  EndEditing(kEndCommit);
  stateWord_ = (stateWord_ & ~kStateDeactivating) | saved;
}
