// Attribute objects reached as macros reach them: from a document's members
// by name, then their own members by name through the run time. Each test
// runs with the component application started afresh, so the program-wide
// attribute objects start from their defaults.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DocumentEventSink.h"
#include "DocumentMemberCalls.h"
#include "shell/DravDoc.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/ScriptString.h"
#include "zidu/Exceptions.h"

namespace attributecalls {

using membercalls::B;
using membercalls::D;
using membercalls::L;
using membercalls::S;
using membercalls::T;
using membercalls::Value;
using shared::OwnedScriptValue;

inline constexpr int32_t kInvalidPropertyValue = static_cast<int32_t>(0x800A017E);
inline constexpr int32_t kNotConnected = 0x20209B9;

// A reference to a macro object that a result handed over.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(IScriptObject* object) : object_(object) {}
  ObjectRef(ObjectRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  ObjectRef& operator=(ObjectRef&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ObjectRef() {
    if (object_) object_->Release();
  }
  IScriptObject* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  const SprClassDescriptor& Descriptor() const {
    return *static_cast<SprObjectPart*>(object_)->descriptor;
  }
  template <typename T>
  T* Owner() const {
    return static_cast<T*>(static_cast<CCmdTarget*>(static_cast<SprObjectPart*>(object_)->Owner()));
  }

 private:
  IScriptObject* object_ = nullptr;
};

// Calls a member by name; the error number the call raised (a run-time
// error or an automation error's code), 0 when none. The description of an
// automation error goes to description when given.
inline int32_t Invoke(IScriptObject* object, const char16_t* name, uint32_t flags,
                      const std::vector<Value>& args, SprValue* result,
                      std::u16string* description = nullptr) {
  const uint32_t first =
      SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) {
    *SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)) = args[i].Make();
  }
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = static_cast<uint16_t>(args.size());
  int32_t error = 0;
  try {
    object->InvokeMember(-1, name, flags, &frame, result);
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  } catch (COleDispatchException* e) {
    error = e->m_scError;
    if (description) *description = e->m_strDescription.str();
    e->Delete();
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

// The identifiers of the document's events, in the order fired, with the
// first argument of those that have one.
class RecordingSink final : public DocumentEventSink {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // Arguments arrive last first.
    const LONG first = params->cArgs > 0 ? params->rgvarg[params->cArgs - 1].lVal : 0;
    events.push_back({id, first});
    return S_OK;
  }
  bool Fired(DISPID id) const {
    for (const auto& e : events) {
      if (e.id == id) return true;
    }
    return false;
  }

  struct Event {
    DISPID id;
    LONG first;
  };
  std::vector<Event> events;
};

class AttributeObjectTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc.reset(new CDravDoc);
    doc->InitializeData();
    sink = new RecordingSink;
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&oleObject_));
    EXPECT_EQ(OleUtlConnectSink(oleObject_, IID_DDravDocEvents, sink, &cookie_), S_OK);
  }
  void TearDown() override {
    OleUtlDisconnectSink(oleObject_, IID_DDravDocEvents, cookie_);
    oleObject_->Release();
    sink->Release();
    doc.reset();
    SprClearErrorState();
    AppTest::TearDown();
  }

  IScriptObject* Document() { return &doc->m_xScript; }

  // An object property of object (the document when null), by name.
  ObjectRef ObjectOf(const char16_t* name, IScriptObject* object = nullptr,
                     const std::vector<Value>& args = {}) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(object ? object : Document(), name, kSprInvokeGet, args, &result), 0)
        << "getting an object failed";
    if (result.Type() != shared::ScriptType::Object) return ObjectRef();
    return ObjectRef(result.GetObject());
  }

  void Put(IScriptObject* object, const char16_t* name, const Value& value) {
    OwnedScriptValue none;
    EXPECT_EQ(Invoke(object, name, kSprInvokePut, {value}, &none), 0) << "put failed";
  }
  int32_t PutError(IScriptObject* object, const char16_t* name, const Value& value,
                   std::u16string* description = nullptr) {
    OwnedScriptValue none;
    return Invoke(object, name, kSprInvokePut, {value}, &none, description);
  }
  int32_t GetLong(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(object, name, kSprInvokeGet, {}, &result), 0) << "get failed";
    return result.ToLong();
  }
  double GetReal(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(object, name, kSprInvokeGet, {}, &result), 0) << "get failed";
    return result.ToReal();
  }
  std::u16string GetText(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(object, name, kSprInvokeGet, {}, &result), 0) << "get failed";
    EXPECT_EQ(result.Type(), shared::ScriptType::String);
    if (result.Type() != shared::ScriptType::String) return {};
    shared::CScriptString text;
    result.ToScriptString(text);
    return std::u16string(text.View());
  }
  shared::ScriptType GetType(IScriptObject* object, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(object, name, kSprInvokeGet, {}, &result), 0) << "get failed";
    return result.Type();
  }

  membercalls::MemberDocPtr doc;
  RecordingSink* sink = nullptr;

 private:
  IOleObject* oleObject_ = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace attributecalls
