#include "StatusBar.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

namespace {

bool statusBarSuspended = false;

void PutArg(IScriptObject* element, const char16_t* name, const shared::ScriptArg& value) {
  const shared::ScriptArg* args[] = {&value};
  TryPutPropertyByName(element, name, 1, args);
}

}  // namespace

IScriptObject* FindStatusBarControl(const char16_t* name) {
  CScriptObjectProxy statusBar(u"StatusBar");
  CScriptObjectProxy controls(statusBar.GetObjectProperty(u"Controls"));
  shared::OwnedScriptValue element;
  const shared::ScriptArg arg = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* args[] = {&arg};
  if (TryGetPropertyByName(controls.Object(), u"Item", &element, 1, args) != kCallDone) {
    return nullptr;
  }
  if (SprTypeOf(element.tag) != kSprTypeObject || !SprValueIsValidRef(&element)) return nullptr;
  IScriptObject* object = element.payload.object;
  object->AddRef();
  return object;
}

void SetStatusBarItem(const char16_t* name, const char16_t* caption, int32_t colour) {
  if (statusBarSuspended) return;
  CScriptObjectProxy element(FindStatusBarControl(name));
  if (element.IsNull()) return;
  using shared::ScriptArg;
  if (caption) PutArg(element.Object(), u"Caption", ScriptArg::InitWideString(caption));
  if (colour == kStatusColourAmbient) {
    PutArg(element.Object(), u"Ambient", ScriptArg::InitBool(true));
  } else if (colour != kStatusColourUnchanged) {
    PutArg(element.Object(), u"Ambient", ScriptArg::InitBool(false));
    PutArg(element.Object(), u"ForeColor", ScriptArg::InitLong(colour));
  }
  PutArg(element.Object(), u"Visible", ScriptArg::InitBool(true));
}

void RefreshStatusBar() {
  if (statusBarSuspended) return;
  CScriptObjectProxy statusBar(u"StatusBar");
  TryCallMethodByName(statusBar.Object(), u"Refresh", nullptr);
}

void SetStatusBarSuspended(bool suspended) { statusBarSuspended = suspended; }

}  // namespace core
