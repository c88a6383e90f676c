// The conversion the text-frame editor asks of a pane, on the pane's own.
#include "view/EditPane.h"

POINT CEditPane::TextPaneDocToClient(int32_t x, int32_t y) const {
  POINT point{x, y};
  DocToClientPoint(&point);
  return point;
}
