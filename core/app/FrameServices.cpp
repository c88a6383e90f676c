#include "FrameServices.h"

#include "../maclib/AppLibraryState.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "InplaceServer.h"
#include "ObjectAccessors.h"
#include "bwpre/Record.h"

namespace core {

void ApplyFunctionKeySetting(int32_t value) {
  if (IsInplaceServer()) return;
  SetFunctionKeyBarSetting(value);
}

void SetFullScreenDisplay(int32_t on) {
  if (IsInplaceServer()) return;
  CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue shown;
  if (TryGetPropertyByName(root.Object(), u"DisplayFullScreen", &shown) != kCallDone) return;
  if (shown.ToBoolean() == (on != 0)) return;
  const shared::ScriptArg arg = shared::ScriptArg::InitBool(on != 0);
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(root.Object(), u"DisplayFullScreen", 1, args);
}

bool HasSystemMacro(const shared::CScriptString& name) {
  CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue macros;
  if (TryGetPropertyByName(root.Object(), u"SystemMacros", &macros) != kCallDone) return false;
  shared::OwnedScriptValue key;
  key.InitFromScriptString(name);
  return SprArrayFind(&macros, &key) != nullptr;
}

void AddRecentFile(IScriptObject*, const shared::CScriptString& name, bool a, bool b, int32_t c) {
  shared::OwnedScriptValue record;
  record.InitRecord();
  shared::OwnedScriptValue path;
  path.InitFromScriptString(name);
  shared::AssignRuntimeSlot(record, 1, path);
  shared::OwnedScriptValue first;
  first.SetBoolean(a);
  shared::AssignRuntimeSlot(record, 2, first);
  shared::OwnedScriptValue second;
  second.SetBoolean(b);
  shared::AssignRuntimeSlot(record, 3, second);
  shared::OwnedScriptValue kind;
  kind.SetLong(c);
  shared::AssignRuntimeSlot(record, 4, kind);
  AddRecentFileRecord(record);
}

void SetQueueMode(bool busy) {
  CScriptObjectProxy root(TryGetRootObject());
  CScriptObjectProxy workPlace(root.GetObjectProperty(u"WorkPlace"));
  const shared::ScriptArg arg = shared::ScriptArg::InitBool(busy);
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(workPlace.Object(), u"QueueMode", 1, args);
}

}  // namespace core
