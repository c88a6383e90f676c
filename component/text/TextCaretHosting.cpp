// The pane that hosts the open frame's caret, and the open frame drawn
// again when a pane paints. The system caret lives in one window at a
// time: the pane that has the focus and is the editing pane. When it goes
// (the focus moves away, another pane becomes the editing pane) the caret
// is destroyed there, and what was shown comes back when it is made again.
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Caret.h"

void CTextFrameEditor::CreateCaretInPane(HWND pane) {
  // A pane that hosts the caret keeps it as it is.
  if (!pane || (caretHosted_ && pane == caretWindow_)) return;
  caretWindow_ = pane;
  caretHosted_ = true;
  caretShownCount_ = 0;
  ::CreateCaret(pane, nullptr, 1, 1);
  const bool shown = caretWasShown_;
  const bool imeOpen = imeWasOpen_;
  caretWasShown_ = false;
  imeWasOpen_ = false;
  if (!IsOpen()) return;
  // Placed again where it stood, without scrolling the pane.
  const bool noScroll = noScroll_;
  noScroll_ = true;
  PlaceCaret(&textCaret_);
  noScroll_ = noScroll;
  if (shown) ShowCaret();
  if (imeOpen) OpenInputMethod();
}

void CTextFrameEditor::DestroyCaretInPane(HWND pane) {
  if (!pane || pane != caretWindow_) return;
  caretWasShown_ = caretShownCount_ == 1;
  imeWasOpen_ = false;
  if (IsOpen()) {
    // A composition under way is completed and its window put back at the
    // origin before the input method closes.
    imeWasOpen_ = imeOpened_;
    EndComposition();
    if (imeOpened_) ResetCompositionWindow();
    CloseInputMethod();
    HideCaret();
  }
  if (BwGetCaretWindow() == pane) ::DestroyCaret();
  caretWindow_ = nullptr;
  caretHosted_ = false;
  caretShownCount_ = 0;
}

void CTextFrameEditor::PaintOpenFrame(ITextFramePane* pane, HDC dc) {
  if (!IsOpen() || !pane || !dc || pane->TextPanePage() != recordPage_) return;
  const bool shown = caretShownCount_ == 1;
  HideCaret();
  RedrawFrameInPane(pane, dc);
  const bool noScroll = noScroll_;
  noScroll_ = true;
  PlaceCaret(&textCaret_);
  noScroll_ = noScroll;
  if (shown) ShowCaret();
}

void CTextFrameEditor::SuspendForModalWork() {
  modalHidCaret_ = caretShownCount_ == 1;
  HideCaret();
  SuspendInputMethod();
}

void CTextFrameEditor::ResumeAfterModalWork() {
  ResumeInputMethod();
  if (modalHidCaret_) ShowCaret();
  modalHidCaret_ = false;
}
