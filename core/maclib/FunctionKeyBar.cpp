/*
 * Both public switches go through one helper, which tells the "StatusBar" object the wanted state
 * and then records it in a process-wide flag that the query reads back.
 */
#include "FunctionKeyBar.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "AppLibraryState.h"

namespace core {

namespace {

// The second argument of "SetUseFunctionKey": every function key.
constexpr int32_t kAllFunctionKeys = -1;

bool functionKeyBarShown = false;

void UseFunctionKeys(bool shown) {
  if (IsInplaceServerFlag()) return;
  CScriptObjectProxy statusBar(u"StatusBar");
  const shared::ScriptArg args[] = {shared::ScriptArg::InitLong(shown ? 1 : 0),
                                    shared::ScriptArg::InitLong(kAllFunctionKeys)};
  const shared::ScriptArg* list[] = {&args[0], &args[1]};
  TryCallMethodByName(statusBar.Object(), u"SetUseFunctionKey", nullptr, 2, list);
  // Recorded whatever the call answered, so this is the last state asked for. The early return
  // above leaves it unchanged.
  functionKeyBarShown = shown;
}

}  // namespace

void ShowFunctionKeyBarRaw() { UseFunctionKeys(true); }
void HideFunctionKeyBarRaw() { UseFunctionKeys(false); }
bool FunctionKeyBarShownFlag() { return functionKeyBarShown; }

}  // namespace core
