// The text-frame editing mode (input mode 50) for the numbered text
// commands: the preconditions' mode number and a switch into the mode for
// one command, back to the mode before when the command ends.
#pragma once

#include "DravDoc.h"
#include "shared/DocumentError.h"

inline constexpr int kMacroTextEditMode = 50;
inline constexpr shared::DocumentErrorCode kErrMacroModeSwitch = 0x2020BC2;

class MacroTextModeSwitch {
 public:
  // Switches to mode 50 when the document is in another mode (a refusal
  // raises 0x2020BC2). With stay the mode is kept when the command ends.
  explicit MacroTextModeSwitch(CDravDoc* document, bool stay = false)
      : document_(document), previous_(document->GetInputModeType()) {
    if (previous_ == kMacroTextEditMode) return;
    if (!document_->SetInputMode(kMacroTextEditMode)) ThrowDocumentError(kErrMacroModeSwitch);
    switched_ = !stay;
  }
  // A command that fails still leaves the mode it found.
  ~MacroTextModeSwitch() {
    if (!switched_) return;
    try {
      document_->SetInputMode(previous_);
    } catch (...) {
    }
  }
  MacroTextModeSwitch(const MacroTextModeSwitch&) = delete;
  MacroTextModeSwitch& operator=(const MacroTextModeSwitch&) = delete;

  // Back to the mode before; a refusal raises 0x2020BC2.
  void Restore() {
    if (!switched_) return;
    switched_ = false;
    if (!document_->SetInputMode(previous_)) ThrowDocumentError(kErrMacroModeSwitch);
  }

 private:
  CDravDoc* document_;
  int previous_;
  bool switched_ = false;
};
