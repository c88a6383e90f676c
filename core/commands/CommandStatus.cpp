#include "CommandStatus.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "../app/InplaceServer.h"
#include "../app/StatusElements.h"
#include "../maclib/StatusBar.h"
#include "win/Paint.h"
#include "win/Window.h"

namespace core {

namespace {

// The elements whose caption a reset also clears.
constexpr std::u16string_view kCaptionClearedElements[] = {
    u"ComHistory", u"Guidance", u"InputMode",    u"Func1_1",   u"Func1_2", u"Func1_3",
    u"Func1_4",    u"Func1_5",  u"Func2_Layout", u"Guidance2", u"RIGHT"};

bool ClearsCaption(std::u16string_view name) {
  return std::find(std::begin(kCaptionClearedElements), std::end(kCaptionClearedElements), name) !=
         std::end(kCaptionClearedElements);
}

// The first window of this thread, from first and its later siblings and
// their children, that has a paint pending and is not in done.
HWND NextPendingWindow(HWND first, const std::set<HWND>& done) {
  const DWORD thread = GetCurrentThreadId();
  for (HWND window = first; window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (GetWindowThreadProcessId(window, nullptr) == thread && !done.contains(window) &&
        GetUpdateRect(window, nullptr, FALSE)) {
      return window;
    }
    if (HWND child = NextPendingWindow(GetWindow(window, GW_CHILD), done)) return child;
  }
  return nullptr;
}

}  // namespace

void ResetStatusElement(const char16_t* name) {
  if (IsInplaceServer() || !StatusElementsExist()) return;
  // Setting the caption shows the element: the hide comes after it.
  if (ClearsCaption(name)) SetStatusBarItem(name, u"", kStatusColourUnchanged);
  SetStatusElementVisibleRaw(name, false);
}

void ResetNamedStatusElement(const char16_t* name) {
  if (!StatusElementsExist()) CreateStatusElements();
  ResetStatusElement(name);
}

void FlushPendingPaints() {
  std::set<HWND> updated;
  MSG pending;
  while (PeekMessageW(&pending, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    // A window may keep its paint pending after its update; the others
    // still get theirs, and no window is updated twice.
    HWND next = updated.contains(pending.hwnd) ? NextPendingWindow(GetTopWindow(nullptr), updated)
                                               : pending.hwnd;
    if (!next) break;
    updated.insert(next);
    UpdateWindow(next);
  }
}

}  // namespace core
