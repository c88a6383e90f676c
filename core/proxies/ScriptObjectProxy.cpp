/*
 * Binds, checks and releases the run-time objects behind the proxies. InitFromObject lets go of
 * the old object, tests the new one, and stores it or null together with the right to release it.
 * Neither InitFromObject nor ReleaseObject is virtual: a derived class hides them, lets go of what
 * it added itself, then calls the base version, so a call through a base reference would skip the
 * derived part.
 */
#include "ScriptObjectProxy.h"

#include "ScriptCalls.h"
#include "zidu/Exceptions.h"

namespace core {

namespace {

// The live object of a value, AddRef'd, or null.
IScriptObject* ObjectOfValue(const shared::ScriptValue& value) {
  // The tag is tested first because payload.object has meaning only in an object value.
  if (SprTypeOf(value.tag) != kSprTypeObject || !SprValueIsValidRef(&value)) return nullptr;
  IScriptObject* object = value.payload.object;
  object->AddRef();
  return object;
}

}  // namespace

int IsScriptObjectUnusable(IScriptObject* object) {
  return !object || object->ReturnSelf() == nullptr ? 1 : 0;
}

IScriptObject* UsableObjectOrRelease(IScriptObject* object, BOOL owned) {
  if (!IsScriptObjectUnusable(object)) return object;
  if (object && owned) object->Release();
  return nullptr;
}

CScriptObjectProxy::CScriptObjectProxy(const char16_t* globalName) {
  InitFromObject(TryGetGlobalObject(globalName), TRUE);
}

void CScriptObjectProxy::InitFromObject(IScriptObject* object, BOOL autoRelease) {
  // The old object is released under the old flag, so this must come before autoRelease_ is
  // overwritten.
  ReleaseObject();
  object_ = UsableObjectOrRelease(object, autoRelease);
  autoRelease_ = autoRelease;
}

void CScriptObjectProxy::ReleaseObject() {
  if (object_ && autoRelease_) object_->Release();
  object_ = nullptr;
}

IScriptObject* CScriptObjectProxy::GetObjectProperty(const char16_t* name) const {
  shared::OwnedScriptValue value;
  if (TryGetPropertyByName(object_, name, &value) != kCallDone) return nullptr;
  return ObjectOfValue(value);
}

CScriptCollectionProxy::~CScriptCollectionProxy() {
  if (enumerator_) SprEnumRelease(enumerator_);
}

void CScriptCollectionProxy::InitFromObject(IScriptObject* object, BOOL autoRelease) {
  // The enumerator belongs to the old collection, so it is dropped before that object is released.
  if (enumerator_) SprEnumRelease(enumerator_);
  enumerator_ = nullptr;
  CScriptObjectProxy::InitFromObject(object, autoRelease);
}

IUnknown* CScriptCollectionProxy::GetNewEnum() const {
  shared::OwnedScriptValue value;
  CallMethodByName(Object(), u"_NewEnum", &value);
  return value.GetInterface();
}

IScriptObject* CScriptCollectionProxy::Next() {
  // Without a collection the walk fails as every member of an empty proxy
  // does, not with the run time's own error.
  if (!Object()) AfxThrowOleException(E_UNEXPECTED);
  if (!enumerator_) enumerator_ = SprEnumerate(Object());
  shared::OwnedScriptValue item;
  if (SprEnumFetch(enumerator_, &item) == -1) return nullptr;
  // A member of null (no object, or Nothing) ends the walk as its end does.
  const uint32_t type = SprTypeOf(item.tag);
  if (type == kSprTypeEmpty || (type == kSprTypeObject && !SprValueIsValidRef(&item))) {
    return nullptr;
  }
  return item.GetObject();
}

void CScriptCollectionProxy::Reset() {
  if (enumerator_) SprEnumReset(enumerator_);
}

void COwnedReferenceProxy::InitFromObject(IScriptObject* object, BOOL ownsReference) {
  ReleaseObject();
  // The base gets FALSE so that just one class releases: with ownsReference TRUE, ReleaseObject
  // below releases once and leaves the base destructor a null pointer.
  CScriptObjectProxy::InitFromObject(UsableObjectOrRelease(object, ownsReference), FALSE);
  ownsReference_ = ownsReference;
}

void COwnedReferenceProxy::ReleaseObject() {
  if (Object() && ownsReference_) Object()->Release();
  CScriptObjectProxy::ReleaseObject();
}

// The lookup answers with a reference of its own, which TRUE hands to this proxy to release.
CDocumentProxy::CDocumentProxy() { InitFromObject(GetGlobalObject(u"Document"), TRUE); }

// "Window" is not in the table of document names, so it is read as a run-time global even while a
// document exists.
CWindowProxy::CWindowProxy() { InitFromObject(GetGlobalObject(u"Window"), TRUE); }

int16_t CDocumentProxy::ExecuteCommand(int16_t number, const shared::ScriptArg& a,
                                       const shared::ScriptArg& b) const {
  const shared::ScriptArg first = shared::ScriptArg::InitShort(number);
  const shared::ScriptArg* args[] = {&first, &a, &b};
  shared::OwnedScriptValue answer;
  // The array only points at the values, so first must stay alive until the call returns.
  CallMethodByName(Object(), u"EC", &answer, 3, args);
  return answer.ToShortChecked();
}

}  // namespace core
