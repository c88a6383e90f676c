// Dialog 160, the assist-line dialog, in its registration form: the new
// line's name, axes, angles, colours, line styles, intervals or
// divisions and region, out. After OK RegisterAssistLine adds the line to
// the document's "AssistLines" with exactly these values.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr UINT kAssistLineDialogId = 160;
// A document holds at most this many assist lines.
inline constexpr int16_t kMostAssistLines = 32;
// The message of a registration refused because the document holds
// kMostAssistLines lines.
inline constexpr uint32_t kTooManyAssistLinesMessage = 0x02030B71;

class CAssistLineDialog : public CBxDialog {
 public:
  // The dialog's mode that registers a new line.
  static constexpr int32_t kRegistrationMode = 1;

  explicit CAssistLineDialog(int32_t mode) : CBxDialog(kAssistLineDialogId), m_mode(mode) {}

  int32_t m_mode = 0;
  // The line as "AssistLines.Add" takes it: the axes (1 X, 2 Y), the
  // interval form (1) or the divided form, line styles from 1.
  shared::CScriptString m_name;
  int16_t m_axes = 0;
  bool m_visible = true;
  int16_t m_form = 0;
  int16_t m_angleX = 0;
  int16_t m_angleY = 90;
  int32_t m_colorX = 0;
  int32_t m_colorY = 0;
  int16_t m_lineStyleX = 1;
  int16_t m_lineStyleY = 1;
  double m_intervalX = 0;
  double m_intervalY = 0;
  int16_t m_divideX = 0;
  int16_t m_divideY = 0;
  bool m_regionValid = false;
  double m_left = 0;
  double m_top = 0;
  double m_right = 0;
  double m_bottom = 0;
};

// Registers a new assist line: with fewer than kMostAssistLines lines in
// the document it runs dialog 160 in its registration form and, after
// OK, adds the line; answers 1 when the document took it, 2 after any
// other end code or a line the document refused. With kMostAssistLines
// lines it reports kTooManyAssistLinesMessage and answers 2. Errors of the
// document's calls pass to the caller.
int RegisterAssistLine();

}  // namespace core
