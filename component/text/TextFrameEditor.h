// The editor of the text frame a document is editing.
//
// This holds what the document control and the application object rely on
// so far: whether a frame is being edited, ending the editing with an end
// code (1 commit, 3 ended by another operation), and the notice that the
// continue-selection key changed. The editor answers that notice with the
// key now in force (4 Shift or 8 Ctrl), which it uses for extending the
// text selection. Caret, layout and frame records come with the text
// frames.
#pragma once

class CDravDoc;

class CTextFrameEditor {
 public:
  static constexpr int kEndCommit = 1;
  static constexpr int kEndByOtherOperation = 3;

  explicit CTextFrameEditor(CDravDoc* document) : document_(document) {}
  ~CTextFrameEditor();

  // Starts editing; false without a document.
  bool BeginEditing();
  bool IsEditing() const { return editing_; }
  void EndEditing(int endCode);
  // The code the last EndEditing was given; 0 while none was.
  int GetLastEndCode() const { return lastEndCode_; }

  int OnSelectContinueKeyChanged(int key);
  int GetSelectContinueKey() const { return continueKey_; }

 private:
  static constexpr int kCtrlKey = 8;

  CDravDoc* document_;
  bool editing_ = false;
  int lastEndCode_ = 0;
  int continueKey_ = kCtrlKey;
};
