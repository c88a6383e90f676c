// 254: stars; the box mode and the star type count from 0 here, one less
// than the input setup's.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CStarMethodDialog : public CDrawingMethodDialog {
 public:
  CStarMethodDialog() : CDrawingMethodDialog(254) {}
  int16_t m_boxMode = 0;
  int32_t m_starType = 0;
  int32_t m_pointCount = 0;
  int32_t m_range = 0;
};

}  // namespace core
