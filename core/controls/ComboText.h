// What the dialogs' wrapper (CBxAliasWnd) reaches of a built-in combo of
// any kind: the text of its edit part. The editable drop-down combo and
// the standard combo both answer it, so the wrapper's combo accessors take
// one path whatever base the control has.
#pragma once

#include <string>
#include <string_view>

#include "win/WinTypes.h"

class IBxComboText {
 public:
  virtual ~IBxComboText() = default;
  // The edit part's text.
  virtual std::u16string ComboText() const = 0;
  // Replaces the edit part's text as a program does: no change event.
  virtual void PutComboText(std::u16string_view text) = 0;
  // Gives the text to the edit part as a change of the user's and runs the
  // combo's change handling; FALSE when the combo has no edit part to
  // take it.
  virtual BOOL TakeComboText(std::u16string_view text) = 0;
};
