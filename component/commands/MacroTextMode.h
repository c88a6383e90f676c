// The text-frame editing mode (input mode 50) for the numbered text
// commands: the preconditions' mode number and a switch into the mode for
// one command, back to the mode before when the command ends.
#pragma once

#include "shell/DravDoc.h"
#include "shared/DocumentError.h"

inline constexpr int kMacroTextEditMode = 50;
inline constexpr shared::DocumentErrorCode kErrMacroModeSwitch = 0x2020BC2;

class MacroTextModeSwitch {
 public:
  // kBack: back to the mode before when the command ends, also when it
  // fails; kBackOnSuccess: back only through Restore, so that a failing
  // command leaves the editor active; kStay: the mode is kept.
  enum Policy { kBack, kBackOnSuccess, kStay };

  // Switches to mode 50 when the document is in another mode (a refusal
  // raises 0x2020BC2).
  MacroTextModeSwitch(CDravDoc* document, Policy policy)
      : document_(document), previous_(document->GetInputModeType()) {
    if (previous_ == kMacroTextEditMode) return;
    if (!document_->SetInputMode(kMacroTextEditMode)) ThrowDocumentError(kErrMacroModeSwitch);
    switched_ = policy != kStay;
    backOnFailure_ = policy == kBack;
  }
  ~MacroTextModeSwitch() {
    if (!switched_ || !backOnFailure_) return;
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
  bool backOnFailure_ = false;
};
