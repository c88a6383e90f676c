// Calling the document's members by name as macros do, with arguments
// given as plain values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/ScriptArgFrame.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace membercalls {

using shared::ScriptValue;

// An argument as a table holds it; each call makes its own run-time value,
// which the value stack owns until the call ends.
struct Value {
  enum Kind {
    kMissing,
    kShort,
    kLong,
    kBoolean,
    kDouble,
    kText,
    kRecord,
    kInterface,
    kNamedRecord
  } kind = kMissing;
  int32_t word = 0;
  double real = 0;
  std::u16string text;
  IUnknown* object = nullptr;
  // A record of named values: the names and their values.
  std::vector<std::u16string> names;
  std::vector<Value> members;

  ScriptValue Make() const {
    ScriptValue x;
    switch (kind) {
      case kShort:
        x.SetShort(static_cast<int16_t>(word));
        break;
      case kLong:
        x.SetLong(word);
        break;
      case kBoolean:
        x.SetBoolean(word != 0);
        break;
      case kDouble:
        x.SetDouble(real);
        break;
      case kText:
        x.InitFromScriptString(shared::CScriptString(text.c_str()));
        break;
      case kRecord:
        x.InitRecord();
        break;
      case kInterface:
        shared::ConvertScriptArg(shared::ScriptArg::InitInterface(object), x);
        break;
      case kNamedRecord:
        x.InitRecord();
        for (size_t i = 0; i < names.size(); ++i) {
          shared::OwnedScriptValue key;
          key.InitFromScriptString(shared::CScriptString(names[i].c_str()));
          ScriptValue member = members[i].Make();
          shared::AssignRuntimeSlot(x, key, member);
        }
        break;
      case kMissing:
        break;
    }
    return x;
  }
};

inline Value S(int16_t v) { return {Value::kShort, v}; }
inline Value L(int32_t v) { return {Value::kLong, v}; }
inline Value B(bool v) { return {Value::kBoolean, v ? 1 : 0}; }
inline Value D(double v) { return {Value::kDouble, 0, v}; }
inline Value T(const char16_t* text) { return {Value::kText, 0, 0, text}; }
inline Value R() { return {Value::kRecord}; }
inline Value I(IUnknown* object) { return {Value::kInterface, 0, 0, u"", object}; }
// A record of named values.
inline Value N(std::vector<std::u16string> names, std::vector<Value> members) {
  Value record{Value::kNamedRecord};
  record.names = std::move(names);
  record.members = std::move(members);
  return record;
}

inline std::string Narrow(const char16_t* name) {
  std::string out;
  for (const char16_t* p = name; *p; ++p) out.push_back(static_cast<char>(*p));
  return out;
}

// Runs call with an argument frame holding args on the value stack; the
// run-time error number it raised, 0 when none.
template <typename Call>
int32_t CallWithFrame(const std::vector<Value>& args, Call call) {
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
    call(&frame);
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = e.Number();
  } catch (...) {
    ADD_FAILURE() << "not a run-time error";
  }
  SprStackUnwind(&SprValueStack, first);
  return error;
}

// Calls a member of a macro object by name; the run-time error number, 0
// when none.
inline int32_t CallOn(IScriptObject* object, const char16_t* name, uint32_t flags,
                      const std::vector<Value>& args, SprValue* result) {
  return CallWithFrame(args, [&](shared::ArgFrame* frame) {
    object->InvokeMember(-1, name, flags, frame, result);
  });
}

// A member of doc by name.
inline int32_t Call(CDravDoc* doc, const char16_t* name, uint32_t flags,
                    const std::vector<Value>& args, SprValue* result) {
  return CallOn(&doc->m_xScript, name, flags, args, result);
}

struct MemberReleaseDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using MemberDocPtr = std::unique_ptr<CDravDoc, MemberReleaseDoc>;

// A new document with its data in a component started afresh; the
// program-wide settings and setup objects the members change go with the
// component's shutdown afterwards.
class MemberDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Keep(TheDravApp().MutableSettings());
    RestartComponent();
    state_.AtEnd(ShutDownComponent);
    doc.reset(new CDravDoc);
    doc->InitializeData();
  }
  void TearDown() override {
    doc.reset();
    state_.Release();
    SprClearErrorState();
  }

  MemberDocPtr doc;

 private:
  testsupport::ProcessStateGuard state_;
};

}  // namespace membercalls
