#include "ScriptObjectProxy.h"

#include "ScriptCalls.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"

namespace core {

namespace {

// The live object of a value, AddRef'd, or null.
IScriptObject* ObjectOfValue(const shared::ScriptValue& value) {
  if (SprTypeOf(value.tag) != kSprTypeObject || !SprValueIsValidRef(&value)) return nullptr;
  IScriptObject* object = value.payload.object;
  object->AddRef();
  return object;
}

}  // namespace

int IsScriptObjectUnusable(IScriptObject* object) {
  return !object || object->ReturnSelf() == nullptr ? 1 : 0;
}

CScriptObjectProxy::CScriptObjectProxy(IScriptObject* object) : object_(object) {
  if (object_ && IsScriptObjectUnusable(object_)) {
    object_->Release();
    object_ = nullptr;
  }
}

CScriptObjectProxy::CScriptObjectProxy(const char16_t* globalName)
    : CScriptObjectProxy(TryGetGlobalObject(globalName)) {}

CScriptObjectProxy::~CScriptObjectProxy() {
  if (object_) object_->Release();
}

IScriptObject* CScriptObjectProxy::GetObjectProperty(const char16_t* name) const {
  shared::OwnedScriptValue value;
  if (TryGetPropertyByName(object_, name, &value) != kCallDone) return nullptr;
  return ObjectOfValue(value);
}

int16_t CDocumentProxy::GetLastFigurePageNumber(int16_t kind) const {
  shared::OwnedScriptValue value;
  const shared::ScriptArg arg = shared::ScriptArg::InitShort(kind);
  const shared::ScriptArg* args[] = {&arg};
  if (TryGetPropertyByName(Object(), u"LastFigurePageNumber", &value, 1, args) != kCallDone) {
    return 0;
  }
  try {
    return value.ToShortChecked();
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

int16_t CPageSetupProxy::GetPageNumberPosition() const {
  shared::OwnedScriptValue style;
  if (TryGetPropertyByName(Object(), u"TextDrawingStyle", &style) != kCallDone) return 0;
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(u"PageNumberPosition"));
  const SprValue* member = SprArrayFind(&style, &key);
  if (!member) return 0;
  try {
    return static_cast<const shared::ScriptValue*>(member)->ToShortChecked();
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

}  // namespace core
