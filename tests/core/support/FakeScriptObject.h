// A run-time object of the outside world for the core's tests: its members
// are named handlers or stored properties, every call is logged, and its
// reference count is kept so a test can see that the core gives back what
// it took. It stands for the objects the core reaches by name (the status
// object, the document, the macro engine, the status bar). Its default
// member (called by id 0) is the handler "_Default", its enumerator (id
// -4) the handler "_NewEnum".
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingTestSupport.h"
#include "ScriptObjectStub.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace coretest {

struct FakeCall {
  std::u16string member;
  DWORD flags;
  std::vector<shared::ScriptValue> args;  // owned copies
};

class FakeScriptObject final : public bindingtest::ScriptObjectStub {
 public:
  // args are the frame's values; result is released and empty.
  using Handler = std::function<void(const std::vector<const SprValue*>& args, SprValue* result)>;

  FakeScriptObject() = default;
  ~FakeScriptObject() { ReleaseValues(); }
  FakeScriptObject(const FakeScriptObject&) = delete;
  FakeScriptObject& operator=(const FakeScriptObject&) = delete;

  // A method (or a property read) answered by handler.
  void On(const std::u16string& name, Handler handler) {
    handlers_[Fold(name)] = std::move(handler);
  }
  // A property that reads back what was put (initially value, taken over).
  void Property(const std::u16string& name, shared::ScriptValue value) {
    shared::ScriptValue& slot = properties_[Fold(name)];
    slot.Clear();
    slot = value;
  }
  void ObjectProperty(const std::u16string& name, IScriptObject* object) {
    shared::ScriptValue value;
    shared::MakeObjectValueOrNothing(value, object);
    Property(name, value);
  }
  // Lets go of the values it holds (the arguments of its calls and its
  // properties, which may refer to other objects); the properties stay,
  // empty.
  void ReleaseValues() {
    for (auto& call : calls) {
      for (auto& arg : call.args) {
        arg.Clear();
        arg.SetEmpty();
      }
    }
    for (auto& [name, value] : properties_) {
      value.Clear();
      value.SetEmpty();
    }
  }
  // The property's value now (empty when it has none).
  const shared::ScriptValue& Get(const std::u16string& name) {
    static const shared::ScriptValue empty;
    auto it = properties_.find(Fold(name));
    return it == properties_.end() ? empty : it->second;
  }
  // Calls of a member, in order.
  std::vector<const FakeCall*> CallsOf(const std::u16string& name) const {
    std::vector<const FakeCall*> found;
    for (const FakeCall& call : calls) {
      if (call.member == Fold(name)) found.push_back(&call);
    }
    return found;
  }

  std::vector<FakeCall> calls;
  // The names of the members put, in order.
  std::vector<std::u16string> puts;
  // Further interfaces the object answers (null: none of that id).
  std::function<IUnknown*(REFIID)> otherInterface;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (otherInterface && iid != IID_IUnknown && iid != IID_IScriptObject &&
        (*object = otherInterface(iid)) != nullptr) {
      static_cast<IUnknown*>(*object)->AddRef();
      return S_OK;
    }
    return ScriptObjectStub::QueryInterface(iid, object);
  }

  LONG GetMemberId(const char16_t* name) override {
    const std::u16string key = Fold(name);
    if (!handlers_.count(key) && !properties_.count(key)) return kSprUnknownMember;
    auto it = std::find(ids_.begin(), ids_.end(), key);
    if (it == ids_.end()) it = ids_.insert(ids_.end(), key);
    return static_cast<LONG>(it - ids_.begin()) + 1;
  }
  void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override {
    const std::u16string key = name                      ? Fold(name)
                               : id == kSprDefaultMember ? Fold(u"_Default")
                               : id == kSprNewEnumMember ? Fold(u"_NewEnum")
                                                         : ids_.at(static_cast<size_t>(id - 1));
    std::vector<const SprValue*> args;
    FakeCall call{key, flags, {}};
    for (uint32_t i = 0; frame && i < frame->count; ++i) {
      const SprValue* arg = SprStackAt(&SprValueStack, frame->first + i);
      args.push_back(arg);
      shared::ScriptValue copy;
      copy.Copy(*arg);
      call.args.push_back(copy);
    }
    calls.push_back(std::move(call));
    if (flags == kSprInvokePut || flags == kSprInvokePutRef) puts.push_back(key);
    auto handler = handlers_.find(key);
    if (handler != handlers_.end()) {
      SprValueRelease(result);
      handler->second(args, result);
      return;
    }
    shared::ScriptValue& stored = properties_.at(key);
    if (flags == kSprInvokePut || flags == kSprInvokePutRef) {
      stored.Clear();
      stored.Copy(*args.back());
      return;
    }
    SprValueCopy(result, &stored);
  }

 private:
  static std::u16string Fold(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return folded;
  }

  std::map<std::u16string, Handler> handlers_;
  std::map<std::u16string, shared::ScriptValue> properties_;
  std::vector<std::u16string> ids_;
};

// A global object of the run time for the length of a scope.
class RegisteredGlobal {
 public:
  RegisteredGlobal(const char16_t* name, IScriptObject* object) : name_(name) {
    SprRegisterGlobalObject(name, object);
  }
  ~RegisteredGlobal() { SprRevokeGlobalObject(name_.c_str()); }
  RegisteredGlobal(const RegisteredGlobal&) = delete;
  RegisteredGlobal& operator=(const RegisteredGlobal&) = delete;

 private:
  std::u16string name_;
};

using bindingtest::BooleanValue;
using bindingtest::LongValue;
using bindingtest::TextOf;
using bindingtest::TextValue;

// The value of a record's member of that name (null when it has none).
inline const SprValue* MemberOf(const SprValue& record, const char16_t* name) {
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  return SprArrayFind(&record, &key);
}
inline const SprValue* MemberOf(const SprValue& record, int32_t number) {
  shared::OwnedScriptValue key;
  key.SetLong(number);
  return SprArrayFind(&record, &key);
}

}  // namespace coretest
