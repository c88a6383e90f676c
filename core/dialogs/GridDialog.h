// Dialog 123 "ｸﾞﾘｯﾄﾞの設定": the current pane's grid: whether it is shown,
// snapping to it, its pattern, origin, intervals, colour, snap divisions
// and the colour of the divisions, in and out. The origin and the
// intervals are written back only when the user edited them (m_changed).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kGridDialogId = 123;

class CGridDialog : public CBxDialog {
 public:
  // The bits of m_changed.
  static constexpr uint32_t kOriginXChanged = 1;
  static constexpr uint32_t kOriginYChanged = 2;
  static constexpr uint32_t kIntervalXChanged = 4;
  static constexpr uint32_t kIntervalYChanged = 8;

  CGridDialog() : CBxDialog(kGridDialogId) {}

  bool m_displayGrid = false;
  bool m_snapMode = false;
  int16_t m_pattern = 0;
  double m_originalPointX = 0;
  double m_originalPointY = 0;
  double m_intervalX = 0;
  double m_intervalY = 0;
  int32_t m_color = 0;
  int16_t m_snapDivideX = 0;
  int16_t m_snapDivideY = 0;
  int32_t m_divideColor = 0;
  uint32_t m_changed = 0;
};

}  // namespace core
