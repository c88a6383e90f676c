// 248: regular polygons.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CPolygonMethodDialog : public CDrawingMethodDialog {
 public:
  CPolygonMethodDialog() : CDrawingMethodDialog(248) {}
  int16_t m_boxMode = 0;
  int16_t m_sides = 0;
};

}  // namespace core
