// The conversion and the scrolling the text-frame editor asks of a pane,
// on the pane's own.
#include <algorithm>
#include <cstdint>

#include "view/EditPane.h"

POINT CEditPane::TextPaneDocToClient(int32_t x, int32_t y) const {
  POINT point{x, y};
  DocToClientPoint(&point);
  return point;
}

FDMRECT CEditPane::TextPaneVisibleRect() const {
  return FDMRECT{state_.visible.left, state_.visible.top, state_.visible.right,
                 state_.visible.bottom};
}

void CEditPane::TextPaneScrollRequest(int code, int32_t amount) {
  // The sums are done in 64 bits so that a large amount cannot overflow before it is clamped. A
  // left of 2000000000 plus 500000000 becomes 2147483647 instead of wrapping to a negative place.
  int64_t x = state_.visible.left;
  int64_t y = state_.visible.top;
  switch (code) {
    case kScrollJumpY:
      y = amount;
      break;
    case kScrollUp:
      y -= amount;
      break;
    case kScrollDown:
      y += amount;
      break;
    case kScrollJumpX:
      x = amount;
      break;
    case kScrollLeft:
      x -= amount;
      break;
    case kScrollRight:
      x += amount;
      break;
    // An unknown code returns here, so the pane is neither scrolled nor redrawn by ShowPoint.
    default:
      return;
  }
  auto wide = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  ShowPoint(state_.currentPage, wide(x), wide(y), 0, state_.zoom);
}
