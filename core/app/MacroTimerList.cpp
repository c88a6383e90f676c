#include "MacroTimerList.h"

namespace core {

shared::ScriptValue& MacroTimerList() {
  // Released when the library unloads.
  static shared::OwnedScriptValue list;
  return list;
}

void ResetMacroTimerList() {
  shared::ScriptValue& list = MacroTimerList();
  list.Clear();
  list.InitRecord();
}

}  // namespace core
