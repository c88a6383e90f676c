#include "DocumentWindowEvents.h"

#include "../filefront/FrontEndEvents.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "EditModeStatus.h"
#include "GuardedMembers.h"
#include "MenuBars.h"

namespace core {

namespace {

uint32_t quitRefusalCode = 0;

bool HostApplicationExists() {
  CScriptObjectProxy root(TryGetRootObject());
  return !root.IsNull();
}

// The window's document (its "Parent"), AddRef'd, or null.
IScriptObject* DocumentOfWindow(IScriptObject* window) { return TryReadObject(window, u"Parent"); }

void InformWindow(IScriptObject* window, int32_t kind, int32_t value) {
  const std::optional<int32_t> handle = TryReadLong(window, u"xbwWindowHandle");
  if (!handle) return;
  InformActivate(kind, value, *handle);
}

}  // namespace

void OnDocumentLoad(IScriptObject* window) {
  if (!HostApplicationExists()) return;
  CScriptObjectProxy document(DocumentOfWindow(window));
  const int32_t windows = TryReadLong(document.Object(), u"xbwWindowCount").value_or(0);
  TryPutLong(document.Object(), u"xbwWindowCount", windows + 1);
}

// The next edit-mode change is handled even when it repeats the last one
// of the window that goes.
void OnDocumentUnload(IScriptObject*) { ClearLastEditMode(); }

void OnDocumentQueryUnload(IScriptObject* window, int32_t answer) {
  quitRefusalCode = 0;
  if (!HostApplicationExists()) return;
  TryPutBoolean(window, u"CanUnload", true);
  CScriptObjectProxy document(DocumentOfWindow(window));
  if (ConfirmSaveOnClose(document.Object(), answer) != 0) {
    TryPutBoolean(window, u"CanUnload", false);
    quitRefusalCode = kSaveRefused;
  }
}

void OnDocumentQueryClose(IScriptObject* document, int32_t answer) {
  quitRefusalCode = 0;
  TryPutBoolean(document, u"CanClose", true);
  if (ConfirmSaveOnClose(document, answer) != 0) {
    TryPutBoolean(document, u"CanClose", false);
    quitRefusalCode = kSaveRefused;
  }
}

void OnDocumentActivate(IScriptObject* window) {
  if (!HostApplicationExists()) return;
  InformWindow(window, kInformWindowActivation, 1);
}

void OnDocumentDeactivate(IScriptObject* window) {
  InformWindow(window, kInformWindowActivation, 0);
}

void OnDocumentResize(IScriptObject* window, int32_t kind, int32_t, int32_t) {
  InformWindow(window, kInformWindowResize, kind);
}

void OnFrameUIActiveChanged(bool, IScriptObject*) {}

void OnDocumentSelect(IScriptObject*, int32_t, bool, bool, bool) {}

uint32_t QuitRefusalCode() { return quitRefusalCode; }

}  // namespace core
