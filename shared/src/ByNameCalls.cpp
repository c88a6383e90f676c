/*
 * Gets, puts and calls members of script objects by name or id, runs named functions and function
 * values, and reads, writes and probes record members along a path of keys. Call arguments travel
 * in a ScriptArgFrame, while record keys are converted into one static vector that all record
 * functions share. The throwing functions do the work; their Try counterparts catch what these
 * throw, turn it into a status and clear the script error state.
 */
#include "shared/ByNameCalls.h"

#include <vector>

#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptArgFrame.h"
#include "zidu/Exceptions.h"

namespace shared {

namespace {

// Room for two values at first; more when a caller asks for more.
constexpr uint32_t kInitialScratchValues = 2;
// The high bits that mark a result code as more than an error number.
constexpr uint32_t kErrorNumberMask = 0xFFFF;

// Growing the vector can move its values, so a pointer into it holds only until a larger request
// or FreeScratchValues. Users all start at index 0, so two ScratchKeys alive at once would
// overwrite and clear each other's keys.
std::vector<ScriptValue>& ScratchValues() {
  static std::vector<ScriptValue> values;
  return values;
}

void RequireObject(const void* object) {
  if (!object) AfxThrowOleException(E_UNEXPECTED);
}

const char16_t* NameOrEmpty(const char16_t* name) { return name ? name : u""; }

void EmptyValue(ScriptValue& value) {
  value.Clear();
  value.SetEmpty();
}

// The caller's result, or a value of this call's own released at its end.
class CallResult {
 public:
  explicit CallResult(ScriptValue* given) : value_(given ? given : &local_) {}
  // value_ may point at this object's own local_; a copy would go on pointing into the source.
  CallResult(const CallResult&) = delete;
  CallResult& operator=(const CallResult&) = delete;
  ScriptValue* Get() { return value_; }

 private:
  OwnedScriptValue local_;
  ScriptValue* value_;
};

// Looks the name up first and answers FALSE for an unknown member without invoking anything. The
// frame is built before the lookup, so an argument that fails to convert throws even when the
// member does not exist.
BOOL InvokeByName(IScriptObject* object, const char16_t* name, DWORD flags, ScriptValue* result,
                  uint32_t count, const ScriptArg* const* args) {
  RequireObject(object);
  name = NameOrEmpty(name);
  ScriptArgFrame frame(count, args);
  const LONG id = object->GetMemberId(name);
  if (id == kSprUnknownMember) return FALSE;
  object->InvokeMember(id, name, flags, frame.Frame(), result);
  return TRUE;
}

// Runs call; a caught exception becomes its code, the error state cleared.
template <typename Call>
int Guarded(Call call) {
  try {
    return call() ? kCallDone : kCallNoMember;
  } catch (...) {
    // The code has to be taken before the state is cleared, because GetLastScriptErrorCode reads
    // it from that state.
    const int32_t code = ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return code;
  }
}

// The keys of one record access, converted into the scratch values and
// cleared again on every way out.
class ScratchKeys {
 public:
  ScratchKeys(uint32_t count, const ScriptArg* const* keys) : count_(count) {
    values_ = GetScratchValues(count);
    // A constructor that throws gets no destructor call, so the keys converted so far must be
    // cleared here.
    try {
      for (uint32_t i = 0; i < count; ++i) ConvertScriptArg(*keys[i], values_[i]);
    } catch (...) {
      ClearScratchValues(count_);
      throw;
    }
  }
  ~ScratchKeys() { ClearScratchValues(count_); }
  ScratchKeys(const ScratchKeys&) = delete;
  ScratchKeys& operator=(const ScratchKeys&) = delete;

  const ScriptValue* Data() const { return values_; }
  const ScriptValue& operator[](uint32_t i) const { return values_[i]; }

 private:
  uint32_t count_;
  ScriptValue* values_;
};

bool IsReadableRecord(const SprValue& value) {
  const uint32_t type = SprTypeOf(value.tag);
  return type == kSprTypeRecord || type == kSprTypeArray;
}

}  // namespace

BOOL GetPropertyByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                       uint32_t count, const ScriptArg* const* args) {
  RequireObject(object);
  name = NameOrEmpty(name);
  CallResult answer(result);
  ScriptArgFrame frame(count, args);
  const LONG id = object->GetMemberId(name);
  if (id == kSprUnknownMember) return FALSE;
  // Emptied only once the member is known: for an unknown name the caller's result keeps its old
  // value, whereas CallMethodByName empties it before the lookup.
  EmptyValue(*answer.Get());
  object->InvokeMember(id, name, kSprInvokeGetByName, frame.Frame(), answer.Get());
  return TRUE;
}

BOOL PutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                       const ScriptArg* const* args) {
  OwnedScriptValue discarded;
  return InvokeByName(object, name, kSprInvokePut, &discarded, count, args);
}

BOOL CallMethodByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                      uint32_t count, const ScriptArg* const* args) {
  RequireObject(object);
  CallResult answer(result);
  EmptyValue(*answer.Get());
  return InvokeByName(object, name, kSprInvokeMethod, answer.Get(), count, args);
}

BOOL PutRefPropertyByNameV(IScriptObject* object, const char16_t* name, uint32_t count,
                           const ScriptArg* const* args) {
  OwnedScriptValue discarded;
  return InvokeByName(object, name, kSprInvokePutRef, &discarded, count, args);
}

int TryGetPropertyByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                         uint32_t count, const ScriptArg* const* args) {
  // A null object counts as a missing member here, while the throwing version raises E_UNEXPECTED.
  if (!object) return kCallNoMember;
  return Guarded([&] { return GetPropertyByName(object, name, result, count, args); });
}

int TryPutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                         const ScriptArg* const* args) {
  if (!object) return kCallNoMember;
  return Guarded([&] { return PutPropertyByName(object, name, count, args); });
}

int TryCallMethodByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                        uint32_t count, const ScriptArg* const* args) {
  if (!object) return kCallNoMember;
  return Guarded([&] { return CallMethodByName(object, name, result, count, args); });
}

int TryPutRefPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                            const ScriptArg* const* args) {
  if (!object) return kCallNoMember;
  return Guarded([&] { return PutRefPropertyByNameV(object, name, count, args); });
}

// Goes straight to the member by id, so there is no lookup and no unknown-member answer. A null
// result is allowed; the value then lands in a local one and is dropped, which PutPropertyById
// relies on.
void InvokeByIdV(IScriptObject* object, LONG id, DWORD flags, ScriptValue* result, uint32_t count,
                 const ScriptArg* const* args) {
  RequireObject(object);
  CallResult answer(result);
  EmptyValue(*answer.Get());
  ScriptArgFrame frame(count, args);
  object->InvokeMember(id, nullptr, flags, frame.Frame(), answer.Get());
}

void GetPropertyById(IScriptObject* object, LONG id, ScriptValue* result, uint32_t count,
                     const ScriptArg* const* args) {
  InvokeByIdV(object, id, kSprInvokeGet, result, count, args);
}

void PutPropertyById(IScriptObject* object, LONG id, uint32_t count, const ScriptArg* const* args) {
  InvokeByIdV(object, id, kSprInvokePut, nullptr, count, args);
}

void CallMethodById(IScriptObject* object, LONG id, ScriptValue* result, uint32_t count,
                    const ScriptArg* const* args) {
  InvokeByIdV(object, id, kSprInvokeMethod, result, count, args);
}

// Needs no object: SprFrameEnter prepares the call from the name, then SprFrameCall runs it with
// the result and the argument frame. It returns kCallDone or throws, so RunNamedFunction reports
// failures only through the code of a caught exception.
int RunNamedFunctionUnguarded(const char16_t* name, ScriptValue* result, uint32_t count,
                              const ScriptArg* const* args) {
  const CScriptString text(name);
  CallResult answer(result);
  ScriptArgFrame frame(count, args);
  OwnedScriptValue call;
  SprFrameEnter(&call, text.Block());
  EmptyValue(*answer.Get());
  const SprCallRequest request{answer.Get(), frame.Frame()};
  SprFrameCall(&call, &request);
  return kCallDone;
}

int RunNamedFunction(const char16_t* name, ScriptValue* result, uint32_t count,
                     const ScriptArg* const* args) {
  return Guarded([&] { return RunNamedFunctionUnguarded(name, result, count, args) == kCallDone; });
}

void CallFunctionValue(IScriptObject* function, ScriptValue* result, uint32_t count,
                       const ScriptArg* const* args) {
  RequireObject(function);
  CallResult answer(result);
  ScriptArgFrame frame(count, args);
  EmptyValue(*answer.Get());
  // The function object's default member is invoked as a method, so no name is looked up.
  SprCallObject(function, frame.Frame(), kSprDefaultMember, kSprInvokeMethod, answer.Get());
}

// Unlike the object calls, this needs a non-null result. A value that is neither record nor array
// gives FALSE and leaves the result untouched.
BOOL GetRecordMember(const ScriptValue& record, ScriptValue* result, uint32_t keyCount,
                     const ScriptArg* const* keys) {
  if (!IsReadableRecord(record)) return FALSE;
  const ScratchKeys path(keyCount, keys);
  EmptyValue(*result);
  return SprInvokeMethod(&record, keyCount, path.Data(), result) ? TRUE : FALSE;
}

int TryGetRecordMember(const ScriptValue& record, ScriptValue* result, uint32_t keyCount,
                       const ScriptArg* const* keys) {
  try {
    return GetRecordMember(record, result, keyCount, keys) ? kRecordRead : kRecordNotRead;
  } catch (...) {
    // The code itself is dropped; the call is still needed because it deletes a caught CException.
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return kRecordFailed;
  }
}

void SetRecordMember(ScriptValue* record, const ScriptArg& value, uint32_t keyCount,
                     const ScriptArg* const* keys) {
  // The value gets its own storage because the scratch values are taken up by the keys.
  OwnedScriptValue converted;
  ConvertScriptArg(value, converted);
  const ScratchKeys path(keyCount, keys);
  SprInvokeMember(record, keyCount, path.Data(), &converted);
}

int TrySetRecordMember(ScriptValue* record, const ScriptArg& value, uint32_t keyCount,
                       const ScriptArg* const* keys) {
  try {
    SetRecordMember(record, value, keyCount, keys);
    return 1;
  } catch (...) {
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return 0;
  }
}

// Follows the keys one level at a time without reading the member out. With three keys, the values
// found for the first two must be records, and the third only has to be found; an array in between
// gives FALSE. No keys at all gives TRUE.
BOOL RecordPathExists(const ScriptValue& record, uint32_t keyCount, const ScriptArg* const* keys) {
  const ScratchKeys path(keyCount, keys);
  const SprValue* current = &record;
  for (uint32_t i = 0; i < keyCount; ++i) {
    current = SprArrayFind(current, &path[i]);
    if (!current) return FALSE;
    const bool more = i + 1 < keyCount;
    if (more && SprTypeOf(current->tag) != kSprTypeRecord) return FALSE;
  }
  return TRUE;
}

int32_t GetLastScriptErrorCode() {
  const SprErrorRecord* error = SprGetLastError();
  const auto result = static_cast<uint32_t>(error->result);
  // A result above 0xFFFF is returned whole, otherwise the error number is. Compared unsigned,
  // 0x80020009 is above the limit and comes back as -2147352567; a result of 0 or 0xFFFF yields
  // number instead.
  return result > kErrorNumberMask ? static_cast<int32_t>(result) : error->number;
}

// Rethrows to sort the exception by type, so caught must not be null. A CSprException is read
// straight from the error state; others first go through SprExceptionToError, and when that
// answers -1 the code is 1.
int32_t ScriptErrorCodeFromException(const std::exception_ptr& caught) {
  try {
    std::rethrow_exception(caught);
  } catch (const CSprException&) {
    return GetLastScriptErrorCode();
  } catch (CException* e) {
    const int32_t code = SprExceptionToError(caught) == -1 ? 1 : GetLastScriptErrorCode();
    // Deleted only after the conversion, which still reaches the object through caught. Afterwards
    // caught holds a dangling pointer, so callers must not examine it again.
    e->Delete();
    return code;
  } catch (...) {
    return SprExceptionToError(caught) == -1 ? 1 : GetLastScriptErrorCode();
  }
}

// Never shrinks the vector: a first request for 0 or 1 makes two values, a later one for 5 grows
// it to five, and the next for 3 reuses those.
ScriptValue* GetScratchValues(uint32_t n) {
  std::vector<ScriptValue>& values = ScratchValues();
  if (values.size() < kInitialScratchValues) values.resize(kInitialScratchValues);
  if (values.size() < n) values.resize(n);
  return values.data();
}

// Empties the values but keeps their storage for the next request. The size check makes a count
// beyond the vector harmless, also after FreeScratchValues.
void ClearScratchValues(uint32_t n) {
  std::vector<ScriptValue>& values = ScratchValues();
  for (uint32_t i = 0; i < n && i < values.size(); ++i) EmptyValue(values[i]);
}

void FreeScratchValues() {
  std::vector<ScriptValue>& values = ScratchValues();
  for (ScriptValue& value : values) value.Clear();
  // Swapping with an empty temporary gives the storage back, which clear() would keep; the next
  // GetScratchValues allocates anew.
  std::vector<ScriptValue>().swap(values);
}

}  // namespace shared
