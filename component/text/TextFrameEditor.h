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

#include <cstdint>

#include "win/Handles.h"

class CDravDoc;

class CTextFrameEditor {
 public:
  static constexpr int kEndCommit = 1;
  static constexpr int kEndByOtherOperation = 3;
  // The operation codes of the text-frame commands that wait for a frame
  // being edited.
  static constexpr uint32_t kTextFrameCommandCodes[] = {0x202001A, 0x2020015};

  // The text-frame part of a command-state refresh: outside editing the
  // text-frame commands are prohibited, in that order.
  template <typename Document>
  static void RefreshCommandStates(Document* document) {
    for (uint32_t code : kTextFrameCommandCodes) document->PostUpdateCode(code);
  }

  // The operation codes of text-frame editing: allowed again when the
  // editing is prepared; when it is put away the text-frame commands are
  // prohibited with it and the code of leaving the editing allowed.
  static constexpr uint32_t kTextEditCode = 0x202001E;
  static constexpr uint32_t kTextEditLeaveCode = 0x2020016;

  // Prepares (on) or puts away text-frame editing in the document's active
  // view; nothing without an active view.
  template <typename Document>
  static void PrepareTextEditing(Document* document, bool on) {
    if (!document->GetActiveView()) return;
    if (on) {
      document->CancelUpdateCode(kTextEditCode);
      return;
    }
    document->PostUpdateCode(kTextEditCode);
    for (uint32_t code : kTextFrameCommandCodes) document->PostUpdateCode(code);
    document->CancelUpdateCode(kTextEditLeaveCode);
  }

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

  // The caret of the frame being edited: given back to a pane's window
  // (created and shown again) or taken away (destroyed). Until the text
  // frames place it at the insertion point, the caret is 1 x 16 pixels at the
  // pane's client origin.
  void RestoreCaret(HWND pane);
  void RemoveCaret();
  HWND GetCaretWindow() const { return caretWindow_; }
  // The editor's state word; bit 1 (kStateDeactivating) is set while the
  // editing is committed because the document stops being the current one.
  static constexpr uint32_t kStateDeactivating = 2;
  uint32_t GetStateWord() const { return stateWord_; }
  void SetStateWord(uint32_t word) { stateWord_ = word; }
  // With a frame open: commits the editing (end code 1) with bit 1 of the
  // state word set for the call, then restores that bit.
  void CommitOnDeactivate();
  // The state word seen by the last EndEditing.
  uint32_t GetStateWordAtLastEnd() const { return stateAtLastEnd_; }

 private:
  static constexpr int kCtrlKey = 8;
  static constexpr int kCaretWidth = 1;
  static constexpr int kCaretHeight = 16;

  CDravDoc* document_;
  bool editing_ = false;
  int lastEndCode_ = 0;
  int continueKey_ = kCtrlKey;
  HWND caretWindow_ = nullptr;
  uint32_t stateWord_ = 0;
  uint32_t stateAtLastEnd_ = 0;
};
