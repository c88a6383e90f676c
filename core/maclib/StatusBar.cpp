/*
 * Writes the host's status bar by name, through property puts and method calls on the run time's
 * "StatusBar". The element functions look their element up in "Controls" on each call, so no
 * element is held here between calls. One shared flag suspends element writes, element creation
 * and the refresh; the caption and visibility of the bar itself do not depend on it.
 */
#include "StatusBar.h"

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "AppLibraryState.h"

namespace core {

namespace {

bool statusBarSuspended = false;
// Starts at 1, which is the answer until SetKeptStatusBarState is first called.
int32_t keptStatusBarState = 1;

// Drops the result of the put, so one failed member does not stop the puts that follow it.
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
  // The payload is read as an object only once the tag says it is one and the reference is valid.
  if (SprTypeOf(element.tag) != kSprTypeObject || !SprValueIsValidRef(&element)) return nullptr;
  IScriptObject* object = element.payload.object;
  // The caller gets a reference of its own here, which outlives the local value that held the
  // element.
  object->AddRef();
  return object;
}

void SetStatusBarItem(const char16_t* name, const char16_t* caption, int32_t colour) {
  if (statusBarSuspended) return;
  CScriptObjectProxy element(FindStatusBarControl(name));
  if (element.IsNull()) return;
  using shared::ScriptArg;
  // Null keeps the present caption, while an empty text is put like any other.
  if (caption) PutArg(element.Object(), u"Caption", ScriptArg::InitWideString(caption));
  if (colour == kStatusColourAmbient) {
    PutArg(element.Object(), u"Ambient", ScriptArg::InitBool(true));
  } else if (colour != kStatusColourUnchanged) {
    // The ambient colour is turned off before the fixed one is put: colour 255 gives "Ambient"
    // FALSE, then "ForeColor" 255. With kStatusColourUnchanged neither branch runs.
    PutArg(element.Object(), u"Ambient", ScriptArg::InitBool(false));
    PutArg(element.Object(), u"ForeColor", ScriptArg::InitLong(colour));
  }
  PutArg(element.Object(), u"Visible", ScriptArg::InitBool(true));
}

int SetStatusElementVisibleRaw(const char16_t* name, bool visible) {
  // A suspended update answers the same code as a completed put, so callers see no error.
  if (statusBarSuspended) return kCallDone;
  CScriptObjectProxy element(FindStatusBarControl(name));
  if (element.IsNull()) return kCallNoMember;
  const shared::ScriptArg arg = shared::ScriptArg::InitBool(visible);
  const shared::ScriptArg* args[] = {&arg};
  // Unlike PutArg, this hands the code of the put back to the caller.
  return TryPutPropertyByName(element.Object(), u"Visible", 1, args);
}

void SetStatusBarCaption(const char16_t* caption) {
  CScriptObjectProxy statusBar(u"StatusBar");
  PutArg(statusBar.Object(), u"Caption", shared::ScriptArg::InitWideString(caption));
}

void RefreshStatusBar() {
  if (statusBarSuspended) return;
  CScriptObjectProxy statusBar(u"StatusBar");
  TryCallMethodByName(statusBar.Object(), u"Refresh", nullptr);
}

void SetStatusBarSuspended(bool suspended) { statusBarSuspended = suspended; }

IScriptObject* CreateStatusBarElement(const char16_t* name, const char16_t* neighbour,
                                      const char16_t* caption, const char16_t* tip,
                                      int32_t borderStyle, int32_t link, int32_t linkSpace,
                                      int32_t variableSize) {
  if (statusBarSuspended) return nullptr;
  CScriptObjectProxy statusBar(u"StatusBar");
  CScriptObjectProxy controls(statusBar.GetObjectProperty(u"Controls"));
  using shared::ScriptArg;
  const ScriptArg args[] = {ScriptArg::InitWideString(name), ScriptArg::InitWideString(neighbour),
                            ScriptArg::InitWideString(caption), ScriptArg::InitWideString(tip)};
  const ScriptArg* list[] = {&args[0], &args[1], &args[2], &args[3]};
  shared::OwnedScriptValue inserted;
  if (TryCallMethodByName(controls.Object(), u"InsertAfter", &inserted, 4, list) != kCallDone) {
    return nullptr;
  }
  // What "InsertAfter" returned is not used; finding the new element by name gives the counted
  // reference that is passed on to the caller.
  IScriptObject* element = FindStatusBarControl(name);
  if (!element) return nullptr;
  // The element stays hidden while its other members are set; SetStatusBarItem or
  // SetStatusElementVisibleRaw shows it later.
  PutArg(element, u"Visible", ScriptArg::InitBool(false));
  PutArg(element, u"BorderStyle", ScriptArg::InitLong(borderStyle));
  PutArg(element, u"Link", ScriptArg::InitLong(link));
  PutArg(element, u"LinkSpace", ScriptArg::InitLong(linkSpace));
  PutArg(element, u"VariableSize", ScriptArg::InitLong(variableSize));
  return element;
}

void ShowStatusBar(bool visible) {
  if (IsInplaceServerFlag()) return;
  CScriptObjectProxy statusBar(u"StatusBar");
  PutArg(statusBar.Object(), u"Visible", shared::ScriptArg::InitBool(visible));
}

void SetKeptStatusBarState(int32_t shown) { keptStatusBarState = shown; }
int32_t KeptStatusBarState() { return keptStatusBarState; }

}  // namespace core
