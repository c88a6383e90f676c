#include "TextFrameEditor.h"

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
}

int CTextFrameEditor::OnSelectContinueKeyChanged(int key) {
  continueKey_ = key;
  return continueKey_;
}
