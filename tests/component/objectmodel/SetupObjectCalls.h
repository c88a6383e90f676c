// Reaching a program-wide setup object through a document's getter, as the
// core does, and calling its members by name.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../shell/DocumentMemberCalls.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"

namespace setupcalls {

using membercalls::Value;

// Calls a member of object by name; the run-time error number, 0 when
// none. The caller releases result.
inline int32_t CallObject(IScriptObject* object, const char16_t* name, uint32_t flags,
                          const std::vector<Value>& args, SprValue* result) {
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
  } catch (...) {
    ADD_FAILURE() << "not a run-time error";
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

// Calls a member with run-time values as arguments: a reference is passed
// as it is, any other value as an owned copy.
inline int32_t CallWithValues(IScriptObject* object, const char16_t* name, uint32_t flags,
                              const std::vector<const SprValue*>& args, SprValue* result) {
  const uint32_t first =
      SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) {
    SprValue* slot = SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i));
    if ((args[i]->tag & shared::kScriptTypeMask) == kSprTypeByRef) {
      *slot = *args[i];
    } else {
      SprValueCopy(slot, args[i]);
    }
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
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

// A reference to value, as a by-reference argument.
inline shared::ScriptValue RefTo(SprValue* value) {
  shared::ScriptValue ref;
  shared::ConvertScriptArg(shared::ScriptArg::InitByRef(value), ref);
  return ref;
}

// Element i (from the array base) of a record; null when it has none.
inline const shared::ScriptValue* ElementOf(const SprValue& record, int i) {
  shared::ScriptValue key;
  key.SetLong(SprArrayLowerBound() + i);
  return static_cast<const shared::ScriptValue*>(SprArrayFind(&record, &key));
}

// A record of the values given, from the array base; a missing value is an
// empty element.
inline void FillRecord(shared::OwnedScriptValue* record, const std::vector<Value>& values) {
  record->Clear();
  record->InitRecord();
  for (size_t i = 0; i < values.size(); ++i) {
    shared::ScriptValue v = values[i].Make();
    shared::AssignRuntimeSlot(*record, SprArrayLowerBound() + static_cast<int32_t>(i), v);
  }
}

inline std::u16string TextOf(const shared::ScriptValue& value) {
  shared::CScriptString text;
  value.ToScriptString(text);
  return std::u16string(text.View());
}

// The object value holds, without a reference of its own: value keeps it
// (a reference taken and never given back would keep a program-wide setup
// object past the component's shutdown).
inline IScriptObject* HeldObject(const shared::ScriptValue& value) {
  IScriptObject* object = value.GetObject();
  if (object) object->Release();
  return object;
}

// A document whose setup objects are reached by their getters.
class SetupObjectTest : public membercalls::MemberDocumentTest {
 protected:
  // The object the document's getter gives, held by this test.
  IScriptObject* Object(const char16_t* getter) {
    auto held = std::make_unique<shared::OwnedScriptValue>();
    EXPECT_EQ(membercalls::Call(doc.get(), getter, kSprInvokeGet, {}, held.get()), 0);
    IScriptObject* object = HeldObject(*held);
    held_.push_back(std::move(held));
    return object;
  }
  int32_t Put(IScriptObject* object, const char16_t* name, std::vector<Value> args) {
    shared::OwnedScriptValue ignored;
    return CallObject(object, name, kSprInvokePut, args, &ignored);
  }
  int32_t Get(IScriptObject* object, const char16_t* name, shared::OwnedScriptValue* result,
              std::vector<Value> args = {}) {
    result->Clear();
    return CallObject(object, name, kSprInvokeGet, args, result);
  }
  int32_t Run(IScriptObject* object, const char16_t* name, shared::OwnedScriptValue* result,
              std::vector<Value> args = {}) {
    result->Clear();
    return CallObject(object, name, kSprInvokeMethod, args, result);
  }
  void TearDown() override {
    held_.clear();
    MemberDocumentTest::TearDown();
  }

 private:
  std::vector<std::unique_ptr<shared::OwnedScriptValue>> held_;
};

constexpr int32_t kNotConnected = 0x20209B9;

}  // namespace setupcalls
