/*
 * Looks members up by name on run-time objects and invokes them, and reads or writes record
 * members by key path. The by-name calls put the arguments into a frame, ask for the member's id
 * and invoke only when it is known; the char16_t forms just wrap the name and pass on. Record
 * access converts keys and values to run-time values that live for the call. Only the full-screen
 * query catches exceptions; elsewhere they reach the caller.
 */
#include "HostCalls.h"

#include <vector>

#include "DocumentError.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "com/Dispatch.h"
#include "shared/ScriptArgFrame.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

namespace {

// The locale the automation name lookup is asked in.
constexpr DWORD kHostCallLocale = 2048;

BOOL InvokeByName(IScriptObject* object, const shared::CScriptString& name, DWORD flags,
                  shared::ScriptValue* result, uint32_t count,
                  const shared::ScriptArg* const* args) {
  // The frame must outlive the invoke, which takes the arguments from it; leaving the function
  // gives it back.
  shared::ScriptArgFrame frame(count, args);
  const LONG id = object->GetMemberId(name.Text());
  if (id == kSprUnknownMember) return FALSE;
  object->InvokeMember(id, name.Text(), flags, frame.Frame(), result);
  return TRUE;
}

// Keys and values of a record path, owned for the length of the call.
class HostCallValues {
 public:
  // With count 0 args is not read, so it may be null.
  HostCallValues(uint32_t count, const shared::ScriptArg* const* args) : values_(count) {
    for (uint32_t i = 0; i < count; ++i) shared::ConvertScriptArg(*args[i], values_[i]);
  }
  ~HostCallValues() {
    for (shared::ScriptValue& value : values_) value.Clear();
  }
  HostCallValues(const HostCallValues&) = delete;
  HostCallValues& operator=(const HostCallValues&) = delete;

  const SprValue* Data() const { return values_.data(); }
  uint32_t Count() const { return static_cast<uint32_t>(values_.size()); }

 private:
  std::vector<shared::ScriptValue> values_;
};

bool IsRecordValue(const SprValue& value) {
  const uint32_t type = SprTypeOf(value.tag);
  return type == kSprTypeArray || type == kSprTypeRecord;
}

}  // namespace

BOOL PutPropertyByName(IScriptObject* object, const shared::CScriptString& name, uint32_t count,
                       const shared::ScriptArg* const* args) {
  // Takes the result of the put and releases it on return.
  shared::OwnedScriptValue discarded;
  return InvokeByName(object, name, kSprInvokePut, &discarded, count, args);
}

BOOL PutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                       const shared::ScriptArg* const* args) {
  return PutPropertyByName(object, shared::CScriptString(name), count, args);
}

BOOL GetPropertyByName(IScriptObject* object, const shared::CScriptString& name,
                       shared::ScriptValue* result, uint32_t count,
                       const shared::ScriptArg* const* args) {
  shared::ScriptArgFrame frame(count, args);
  const LONG id = object->GetMemberId(name.Text());
  if (id == kSprUnknownMember) return FALSE;
  // Cleared only once the id is known, which InvokeByName could not do: an unknown name must leave
  // result as it was.
  result->Clear();
  result->SetEmpty();
  object->InvokeMember(id, name.Text(), kSprInvokeGetByName, frame.Frame(), result);
  return TRUE;
}

BOOL GetPropertyByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                       uint32_t count, const shared::ScriptArg* const* args) {
  return GetPropertyByName(object, shared::CScriptString(name), result, count, args);
}

BOOL CallMethodByName(IScriptObject* object, const shared::CScriptString& name,
                      shared::ScriptValue* result, uint32_t count,
                      const shared::ScriptArg* const* args) {
  shared::OwnedScriptValue scratch;
  // Unlike in GetPropertyByName, result is emptied before the lookup, so an unknown method leaves
  // it empty.
  if (result) {
    result->Clear();
    result->SetEmpty();
  }
  return InvokeByName(object, name, kSprInvokeMethod, result ? result : &scratch, count, args);
}

BOOL CallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                      uint32_t count, const shared::ScriptArg* const* args) {
  return CallMethodByName(object, shared::CScriptString(name), result, count, args);
}

BOOL GetPropertyById(IScriptObject* object, const char* name, shared::ScriptValue* result) {
  // A name that cannot be converted becomes an empty one, and the lookup decides what comes of it.
  std::u16string wide = win::AnsiToWide(name).value_or(std::u16string());
  LPOLESTR names[] = {wide.data()};
  LONG id = kSprUnknownMember;
  const HRESULT answer = object->GetIDsOfNames(IID_NULL, names, 1, kHostCallLocale, &id);
  if (answer == E_OUTOFMEMORY) ThrowMemoryException();
  if (FAILED(answer)) return FALSE;
  shared::ScriptArgFrame frame(0, nullptr);
  // The invoke goes by the id alone; no name is passed.
  object->InvokeMember(id, nullptr, kSprInvokeGetByName, frame.Frame(), result);
  return TRUE;
}

IScriptObject* GetGlobalObjectByName(const char16_t* name) { return SprObjectOfName(name); }

void SetRecordMember(shared::ScriptValue* record, const shared::ScriptArg& value, uint32_t keyCount,
                     const shared::ScriptArg* const* keys) {
  // HostCallValues takes an array of pointers, so the single value is wrapped in one of length 1.
  const shared::ScriptArg* const valueArgs[] = {&value};
  const HostCallValues converted(1, valueArgs);
  const HostCallValues path(keyCount, keys);
  SprInvokeMember(record, path.Count(), path.Data(), converted.Data());
}

BOOL GetRecordMember(const shared::ScriptValue& record, shared::ScriptValue* result,
                     uint32_t keyCount, const shared::ScriptArg* const* keys) {
  if (!IsRecordValue(record)) return FALSE;
  const HostCallValues path(keyCount, keys);
  result->Clear();
  result->SetEmpty();
  return SprInvokeMethod(&record, path.Count(), path.Data(), result) ? TRUE : FALSE;
}

bool IsHostDisplayFullScreen(IScriptObject* host) {
  if (!host) return false;
  shared::OwnedScriptValue value;
  // The conversion to a boolean stands inside the try as well, so an exception from it also counts
  // as not full screen.
  try {
    return GetPropertyByName(host, u"DisplayFullScreen", &value) && value.ToBoolean();
  } catch (const CSprException&) {
    SprClearErrorState();
  } catch (CException* e) {
    // Class library exceptions arrive as pointers that the catcher owns, so this one must be
    // deleted here.
    e->Delete();
  }
  return false;
}
