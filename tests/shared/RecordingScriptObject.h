// A run-time object that knows every member name (except those a test
// makes unknown), records each invocation exactly as it arrives (the name
// as sent, the id, the flags and owned copies of the arguments) and
// answers a value a test sets, or through a handler. It stands for the
// component's objects and the macro engine's print objects in the tests of
// the proxies.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ScriptObjectStub.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "shared/ScriptValue.h"

namespace bindingtest {

struct RecordedCall {
  std::u16string name;  // empty for a call by id
  LONG id;
  DWORD flags;
  std::vector<shared::ScriptValue> args;  // owned copies
};

class RecordingScriptObject final : public ScriptObjectStub {
 public:
  using Handler = std::function<void(const RecordedCall& call, SprValue* result)>;

  RecordingScriptObject() = default;
  ~RecordingScriptObject() {
    ForgetCalls();
    answer.Clear();
  }
  RecordingScriptObject(const RecordingScriptObject&) = delete;
  RecordingScriptObject& operator=(const RecordingScriptObject&) = delete;

  void ForgetCalls() {
    for (RecordedCall& call : calls) {
      for (shared::ScriptValue& arg : call.args) arg.Clear();
    }
    calls.clear();
  }
  // The answer of every get and call from now on (taken over).
  void Answer(shared::ScriptValue value) {
    answer.Clear();
    answer = value;
  }

  std::vector<RecordedCall> calls;
  std::set<std::u16string> unknown;
  // Members answered by their own handler, by the name as sent or by id.
  std::map<std::u16string, Handler> handlers;
  std::map<LONG, Handler> idHandlers;
  shared::ScriptValue answer;
  // Name lookups asked of the object.
  int lookups = 0;

  LONG GetMemberId(const char16_t* name) override {
    ++lookups;
    const std::u16string key(name);
    if (unknown.count(key)) return kSprUnknownMember;
    auto it = ids_.find(key);
    if (it == ids_.end()) it = ids_.emplace(key, static_cast<LONG>(ids_.size()) + 100).first;
    return it->second;
  }
  void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override {
    RecordedCall call{name ? std::u16string(name) : std::u16string(), id, flags, {}};
    for (uint32_t i = 0; frame && i < frame->count; ++i) {
      shared::ScriptValue copy;
      copy.Copy(*SprStackAt(&SprValueStack, frame->first + i));
      call.args.push_back(copy);
    }
    calls.push_back(std::move(call));
    const RecordedCall recorded = calls.back();
    SprValueRelease(result);
    if (auto handler = handlers.find(name ? std::u16string(name) : NameOfId(id));
        handler != handlers.end()) {
      handler->second(recorded, result);
      return;
    }
    if (auto handler = idHandlers.find(id); !name && handler != idHandlers.end()) {
      handler->second(recorded, result);
      return;
    }
    if (flags == kSprInvokePut || flags == kSprInvokePutRef) return;
    SprValueCopy(result, &answer);
  }

 private:
  // The name an id was given for (a function called through the run time
  // arrives by id), empty for ids of the caller's own.
  std::u16string NameOfId(LONG id) const {
    for (const auto& [name, given] : ids_) {
      if (given == id) return name;
    }
    return {};
  }

  std::map<std::u16string, LONG> ids_;
};

// owner's member name answers child (with a new reference).
inline void AnswerObject(RecordingScriptObject& owner, const char16_t* name,
                         RecordingScriptObject& child) {
  owner.handlers[name] = [&child](const RecordedCall&, SprValue* result) {
    child.ToObjectValue(result);
  };
}

}  // namespace bindingtest
