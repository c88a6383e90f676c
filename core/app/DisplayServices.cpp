#include "DisplayServices.h"

#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "DocumentWindowEvents.h"
#include "GuardedMembers.h"

namespace core {

void ReturnFocusAfterActivation(int32_t) {}

BOOL ReportOrDeferError(uint32_t code) {
  CScriptObjectProxy root(TryGetRootObject());
  if (TryReadBoolean(root.Object(), u"IsQuitFromMacro").value_or(false) &&
      !TryReadBoolean(root.Object(), u"IsQuitFromUI").value_or(false)) {
    SetQuitRefusalCode(code);
    return FALSE;
  }
  ReportError(code, 0, nullptr);
  return TRUE;
}

}  // namespace core
