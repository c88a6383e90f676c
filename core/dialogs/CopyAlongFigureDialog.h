// Dialog 113 "図形に沿って複写": the settings of the copy along a figure,
// filled by its caller from the edit setup and read back after OK: how many
// copies (1 to 100), whether copies are also placed at both ends of the
// path, and whether they are placed by the figures' picked position.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kCopyAlongFigureDialogId = 113;

class CCopyAlongFigureDialog : public CBxDialog {
 public:
  CCopyAlongFigureDialog() : CBxDialog(kCopyAlongFigureDialogId) {}

  int16_t m_count = 0;
  int32_t m_bothEnds = 0;
  int32_t m_pickedPosition = 0;
};

}  // namespace core
