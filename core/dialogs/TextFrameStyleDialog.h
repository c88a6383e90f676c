// Dialog 167 "文字枠ｽﾀｲﾙ（入力）", the tabbed text-frame style sheet, as the
// text-frame input mode opens it: the caller sets its input flag and hands
// it the attribute value the text-frame style's "GetTextFrameAttr" filled
// (by reference); after OK the same value holds the new attributes.
//
// Not built yet: waits for the sheet's pages and their controls. Until
// then the value is edited through the class library's dialog responder.
#pragma once

#include "../framework/BxDialog.h"
#include "CommandDialogs.h"
#include "shared/ScriptValue.h"

namespace core {

class CTextFrameStyleDialog : public CBxDialog {
 public:
  explicit CTextFrameStyleDialog(shared::ScriptValue& attributes)
      : CBxDialog(kTextFrameStyleDialogId), m_attributes(attributes) {}

  // Set when the sheet serves the input of new frames.
  bool m_forInput = false;
  shared::ScriptValue& m_attributes;
};

// The guidance of the text-frame input mode: "文字" in "InputMode".
// Not built yet: waits for the text-frame mode's function keys, which it
// leaves as they are.
void ShowTextFrameInputGuidance();

}  // namespace core
