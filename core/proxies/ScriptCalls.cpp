#include "ScriptCalls.h"

#include <memory>
#include <vector>

#include "bwpre/Errors.h"
#include "shared/ScriptArgFrame.h"
#include "shared/ScriptString.h"
#include "zidu/Exceptions.h"

namespace core {

namespace {

// Two values at first; more when more are asked.
constexpr uint32_t kInitialScratchValues = 2;

std::vector<shared::ScriptValue>*& ScratchValues() {
  static std::vector<shared::ScriptValue>* values = nullptr;
  return values;
}

BOOL InvokeByName(IScriptObject* object, const char16_t* name, DWORD flags,
                  shared::ScriptValue* result, uint32_t count,
                  const shared::ScriptArg* const* args) {
  shared::ScriptArgFrame frame(count, args);
  const LONG id = object->GetMemberId(name);
  if (id == kSprUnknownMember) return FALSE;
  object->InvokeMember(id, name, flags, frame.Frame(), result);
  return TRUE;
}

// Runs call; a caught run-time or class-library exception becomes its code
// and the error state is cleared.
template <typename Call>
int Guarded(Call call) {
  try {
    return call() ? kCallDone : kCallNoMember;
  } catch (...) {
    const int32_t code = ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return code;
  }
}

// A scratch result of one call, released after it.
class ScratchResult {
 public:
  explicit ScratchResult(shared::ScriptValue* given)
      : value_(given ? given : GetScratchValues(1)), scratch_(!given) {}
  ~ScratchResult() {
    if (scratch_) {
      value_->Clear();
      value_->SetEmpty();
    }
  }
  ScratchResult(const ScratchResult&) = delete;
  ScratchResult& operator=(const ScratchResult&) = delete;
  shared::ScriptValue* Get() { return value_; }

 private:
  shared::ScriptValue* value_;
  bool scratch_;
};

// dst (released first) takes over what src holds; src is left empty.
void MoveValue(shared::ScriptValue& dst, shared::ScriptValue& src) {
  dst.Clear();
  dst.tag = src.tag;
  dst.payload = src.payload;
  src.SetEmpty();
}

}  // namespace

IScriptObject* GetGlobalObject(const char16_t* name) { return SprObjectOfName(name); }

IScriptObject* TryGetGlobalObject(const char16_t* name) {
  try {
    return GetGlobalObject(name);
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

IScriptObject* GetRootObject() { return SprGlobalObject(); }

IScriptObject* TryGetRootObject() {
  try {
    return GetRootObject();
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

BOOL CallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                      uint32_t count, const shared::ScriptArg* const* args) {
  ScratchResult answer(result);
  answer.Get()->Clear();
  answer.Get()->SetEmpty();
  return InvokeByName(object, name, kSprInvokeMethod, answer.Get(), count, args);
}

BOOL GetPropertyByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                       uint32_t count, const shared::ScriptArg* const* args) {
  ScratchResult answer(result);
  answer.Get()->Clear();
  answer.Get()->SetEmpty();
  return InvokeByName(object, name, kSprInvokeGetByName, answer.Get(), count, args);
}

BOOL PutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                       const shared::ScriptArg* const* args) {
  ScratchResult discarded(nullptr);
  return InvokeByName(object, name, kSprInvokePut, discarded.Get(), count, args);
}

int TryCallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                        uint32_t count, const shared::ScriptArg* const* args) {
  if (!object) return kCallNoMember;
  // The result keeps what it held when the call fails: the answer is taken
  // into a value of its own first.
  shared::OwnedScriptValue answer;
  const int status = Guarded([&] { return CallMethodByName(object, name, &answer, count, args); });
  if (status == kCallDone && result) MoveValue(*result, answer);
  return status;
}

int TryGetPropertyByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                         uint32_t count, const shared::ScriptArg* const* args) {
  if (!object) return kCallNoMember;
  shared::OwnedScriptValue answer;
  const int status = Guarded([&] { return GetPropertyByName(object, name, &answer, count, args); });
  if (status == kCallDone && result) MoveValue(*result, answer);
  return status;
}

int TryPutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                         const shared::ScriptArg* const* args) {
  if (!object) return kCallNoMember;
  return Guarded([&] { return PutPropertyByName(object, name, count, args); });
}

int RunNamedFunctionUnguarded(const char16_t* name, shared::ScriptValue* result, uint32_t count,
                              const shared::ScriptArg* const* args) {
  shared::OwnedScriptValue call;
  const shared::CScriptString text(name);
  SprFrameEnter(&call, text.Block());
  shared::ScriptArgFrame frame(count, args);
  ScratchResult answer(result);
  const SprCallRequest request{answer.Get(), frame.Frame()};
  SprFrameCall(&call, &request);
  return kCallDone;
}

int32_t GetLastScriptErrorCode() {
  const SprErrorRecord* error = SprGetLastError();
  const auto result = static_cast<uint32_t>(error->result);
  return result > 0xFFFF ? static_cast<int32_t>(result) : error->number;
}

int32_t ScriptErrorCodeFromException(const std::exception_ptr& caught) {
  int32_t code = 0;
  try {
    std::rethrow_exception(caught);
  } catch (const CSprException&) {
    code = GetLastScriptErrorCode();
  } catch (CException* e) {
    code = SprExceptionToError(caught) == -1 ? 1 : GetLastScriptErrorCode();
    e->Delete();
  } catch (...) {
    code = SprExceptionToError(caught) == -1 ? 1 : GetLastScriptErrorCode();
  }
  return code;
}

shared::ScriptValue* GetScratchValues(uint32_t n) {
  auto*& values = ScratchValues();
  if (!values) values = new std::vector<shared::ScriptValue>(kInitialScratchValues);
  if (values->size() < n) values->resize(n);
  return values->data();
}

void FreeScratchValues() {
  auto*& values = ScratchValues();
  if (!values) return;
  for (shared::ScriptValue& value : *values) value.Clear();
  delete values;
  values = nullptr;
}

}  // namespace core
