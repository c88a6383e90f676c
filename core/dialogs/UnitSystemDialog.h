// Dialog 110 "単位系の設定": the document's user coordinate unit: its mode,
// origin and axis directions, the unit's name and its scale (mantissa and
// exponent), in and out. The mantissa and the origin are written back
// only when the user edited them (m_changed).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr UINT kUnitSystemDialogId = 110;

class CUnitSystemDialog : public CBxDialog {
 public:
  // The bits of m_changed.
  static constexpr uint32_t kMantissaChanged = 1;
  static constexpr uint32_t kOriginXChanged = 2;
  static constexpr uint32_t kOriginYChanged = 4;

  CUnitSystemDialog() : CBxDialog(kUnitSystemDialogId) {}

  int16_t m_mode = 0;
  double m_originalPointX = 0;
  bool m_directionX = false;
  double m_originalPointY = 0;
  bool m_directionY = false;
  // The unit's name holder.
  shared::CScriptString m_name;
  double m_mantissa = 0;
  int16_t m_exponent = 0;
  uint32_t m_changed = 0;
};

}  // namespace core
