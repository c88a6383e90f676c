#include "CommandStatus.h"

#include "../app/StatusElements.h"
#include "../maclib/StatusBar.h"
#include "win/Paint.h"
#include "win/Window.h"

namespace core {

void ResetStatusElement(const char16_t* name) {
  if (IsStandardStatusElement(name)) SetStatusBarItem(name, u"", kStatusColourUnchanged);
  SetStatusElementVisibleRaw(name, false);
}

void FlushPendingPaints() {
  MSG pending;
  HWND last = nullptr;
  while (PeekMessageW(&pending, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    // A window that keeps its paint pending after the update would come
    // back for ever.
    if (pending.hwnd == last) break;
    last = pending.hwnd;
    UpdateWindow(pending.hwnd);
  }
}

}  // namespace core
