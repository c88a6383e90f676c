#include "PrintCommands.h"

#include "../app/GuardedMembers.h"
#include "../proxies/PageProxies.h"
#include "../proxies/ScriptCalls.h"

namespace core {

bool IsDividedPrinting() {
  const CPageSetupProxy pageSetup;
  shared::OwnedScriptValue style;
  pageSetup.GetTextDrawingStyle(style);
  shared::OwnedScriptValue divided;
  const shared::ScriptArg key = shared::ScriptArg::InitWideString(u"IsDevide");
  const shared::ScriptArg* keys[] = {&key};
  shared::TryGetRecordMember(style, &divided, 1, keys);
  return divided.ToBoolean();
}

bool RunPrintDialog(int32_t) {
  // Not built yet: waits for the print dialog's values and the print
  // methods; nothing is printed and the command counts as cancelled.
  return false;
}

}  // namespace core
