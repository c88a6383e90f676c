/*
 * Moves the keyboard focus to a window given by its handle value, for C++ callers and, through
 * DravSetFocus, for macros.
 */
#include "ViewFocus.h"

#include "../proxies/ScriptObjectProxy.h"
#include "GuardedMembers.h"
#include "win/Input.h"

namespace core {

int32_t RestoreViewFocus(int32_t handle) {
  if (handle == kFocusCurrentView) {
    CScriptObjectProxy window(u"Window");
    const std::optional<int32_t> view = TryReadLong(window.Object(), u"xbwWindowHandle");
    if (!view) return 0;
    handle = *view;
  }
  // This also covers a handle just read from the window: a 0 passed to SetFocus would leave no
  // window with the focus.
  if (handle < 1) return 0;
  const HWND previous = ::SetFocus(BwHandleFromValue<HWND>(static_cast<DWORD>(handle)));
  return static_cast<int32_t>(BwHandleValue(previous));
}

void DravSetFocus(shared::ArgFrame* frame, shared::ScriptValue* result) {
  result->SetLong(RestoreViewFocus(frame->GetLongArg(0)));
}

}  // namespace core
