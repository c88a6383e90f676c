#include "WellKnownProxies.h"

#include "../app/RunTimeCollections.h"
#include "ScriptCalls.h"

namespace core {

namespace {

// A cached collection of the run time with a reference of the caller's.
IScriptObject* CachedWithReference(RunTimeCollection which) {
  IScriptObject* collection = CachedRunTimeCollection(which);
  if (collection) collection->AddRef();
  return collection;
}

}  // namespace

// The run time answers its root object with a reference of the caller's,
// which the proxy gives back.
CApplicationProxy::CApplicationProxy() { InitFromObject(GetRootObject(), TRUE); }

bool GetRunEmbedded() {
  const CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue value;
  TryGetPropertyByName(root.Object(), u"RunEmbedded", &value);
  return value.ToBoolean();
}

CWindowsProxy::CWindowsProxy() {
  InitFromObject(CachedWithReference(RunTimeCollection::Windows), TRUE);
}

CDocumentsProxy::CDocumentsProxy() {
  InitFromObject(CachedWithReference(RunTimeCollection::Documents), TRUE);
}

CProjectsProxy::CProjectsProxy() {
  InitFromObject(CachedWithReference(RunTimeCollection::Projects), TRUE);
}

// Bound as the component's objects are: a missing collection or a failed
// read leaves the proxy empty instead of failing its construction.
CSystemProjectProxy::CSystemProjectProxy() {
  BindSetupChild(*this, [] {
    const CProjectsProxy projects;
    return projects.GetSystemCurrent();
  });
}

CEditSetupProxy::CEditSetupProxy() {
  BindSetup(*this, {BindSource::Document, u"EditSetup", ProxyAccess::Get, false});
}

CInputSetupProxy::CInputSetupProxy() {
  BindSetup(*this, {BindSource::Document, u"InputSetup", ProxyAccess::Get, false});
}

CLayoutSetupProxy::CLayoutSetupProxy() {
  BindSetup(*this, {BindSource::Window, u"LayoutSetup", ProxyAccess::Get, false});
}

}  // namespace core
