/*
 * Supplies the parts of a gradation's colour table that need checks or shared data: registered
 * change messages, the notification window and colour changes by index.
 */
#include "CBxTransitionColorTable.h"

namespace core {

const TransitionTableMessages& TctMessages() {
  // Registration runs once, on the first call; later calls return the same numbers.
  static const TransitionTableMessages messages{
      RegisterWindowMessageA("WM_TCT_COLORINFOCHANGED"), RegisterWindowMessageA("WM_TCT_ADDCOLOR"),
      RegisterWindowMessageA("WM_TCT_REMOVECOLOR"), RegisterWindowMessageA("WM_TCT_COPY"),
      RegisterWindowMessageA("WM_TCT_REMOVEALL")};
  return messages;
}

HWND CBxTransitionColorTable::GetNotifyWindow() const {
  return notify_ && IsWindow(notify_) ? notify_ : nullptr;
}

bool CBxTransitionColorTable::SetColorAt(int index, COLORREF color) {
  if (index < 0 || index >= Count()) return false;
  // The position stays as it was.
  colors_[static_cast<size_t>(index)].color = color;
  return true;
}

void CBxTransitionColorTable::AssignColors(const CBxTransitionColorTable& other) {
  first_ = other.first_;
  second_ = other.second_;
  colors_ = other.colors_;
}

}  // namespace core
