// Table-driven checks of a proxy's members against a recording object.
//
// A test writes its own table of a proxy's members from the member list it
// must reach (name or dispatch id, access, value kind, argument kinds) with
// the GET, PUT, METHOD, GETVALUE, METHODVALUE and GETBYTES rows below; each row also calls
// the proxy's member of that name with a sample argument of each kind.
// CheckMemberTable then calls every row on a proxy over the recording
// object and checks that exactly one invocation went out with the member's
// name (or id), the flags of its access, the arguments of its kinds in
// order, and that the answer was converted by the value's kind; for members
// by name it also checks what an unknown name answers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "BindingTestSupport.h"
#include "ProxyMembers.h"
#include "RecordingScriptObject.h"
#include "bwpre/Errors.h"

namespace coretest {

using core::ProxyKind;
using namespace core::proxykind;

enum class RowAccess { Get, Put, Method };

struct ObservedValue {
  uint32_t tag;
  int32_t i32;
  bool operator==(const ObservedValue&) const = default;
};

using Bytes = std::vector<uint8_t>;
using Observed = std::variant<std::monostate, bool, int8_t, int16_t, int32_t, double,
                              std::u16string, IScriptObject*, ObservedValue, Bytes>;

// The sample argument of each kind, and what it must arrive as.
struct Samples {
  static inline bindingtest::RecordingScriptObject object;
  static inline uint8_t bytes[4] = {1, 2, 3, 4};
  static inline const SprBytesHolder holder{kSprBytesNone, sizeof bytes, bytes};
};

template <ProxyKind K>
auto Sample() {
  if constexpr (K == ProxyKind::Bool) return true;
  if constexpr (K == ProxyKind::Short) return int16_t{7};
  if constexpr (K == ProxyKind::Long) return int32_t{70001};
  if constexpr (K == ProxyKind::Double) return 2.5;
  if constexpr (K == ProxyKind::Text) return static_cast<const char16_t*>(u"text");
  if constexpr (K == ProxyKind::Object) return static_cast<IScriptObject*>(&Samples::object);
  if constexpr (K == ProxyKind::Any) return shared::ScriptArg::InitDouble(1.25);
  if constexpr (K == ProxyKind::Bytes) return &Samples::holder;
}

inline void ExpectSampleArgument(ProxyKind kind, const shared::ScriptValue& arg) {
  switch (kind) {
    case ProxyKind::Bool:
      EXPECT_EQ(arg.tag, kSprBooleanTag);
      EXPECT_EQ(arg.payload.u8, 1);
      return;
    case ProxyKind::Short:
      EXPECT_EQ(arg.tag, kSprShortTag);
      EXPECT_EQ(arg.payload.i16, 7);
      return;
    case ProxyKind::Long:
      EXPECT_EQ(arg.tag, kSprLongTag);
      EXPECT_EQ(arg.payload.i32, 70001);
      return;
    case ProxyKind::Double:
      EXPECT_EQ(arg.tag, kSprDoubleTag);
      EXPECT_EQ(arg.payload.f64, 2.5);
      return;
    case ProxyKind::Text:
      EXPECT_EQ(arg.tag, kSprOwnedStringTag);
      EXPECT_EQ(bindingtest::TextOf(arg), u"text");
      return;
    case ProxyKind::Object:
      EXPECT_EQ(arg.tag, kSprOwnedObjectTag);
      EXPECT_EQ(arg.payload.object, &Samples::object);
      return;
    case ProxyKind::Any:  // passed exactly as built: the double 1.25
      EXPECT_EQ(arg.tag, kSprDoubleTag);
      EXPECT_EQ(arg.payload.f64, 1.25);
      return;
    case ProxyKind::Bytes:
      EXPECT_EQ(arg.payload.binary.length, sizeof Samples::bytes);
      return;
    case ProxyKind::None:  // the omitted argument
      EXPECT_EQ(arg.tag, kSprEmptyTag);
      return;
    case ProxyKind::Byte:
      ADD_FAILURE() << "no member sends a byte";
      return;
  }
}

inline Observed Observe(bool v) { return v; }
inline Observed Observe(int8_t v) { return v; }
inline Observed Observe(int16_t v) { return v; }
inline Observed Observe(int32_t v) { return v; }
inline Observed Observe(double v) { return v; }
inline Observed Observe(const shared::CScriptString& v) { return std::u16string(v.View()); }
inline Observed Observe(IScriptObject* v) { return v; }
inline Observed Observe(const shared::ScriptValue& v) {
  return ObservedValue{v.tag, v.payload.i32};
}
inline Observed Observe(const shared::CScriptBuffer& v) {
  return Bytes(v.Data(), v.Data() + v.Length());
}

template <typename Proxy>
struct MemberRow {
  std::u16string name;  // empty for a member by id
  LONG id;
  RowAccess access;
  ProxyKind value;  // kNone for a put
  std::vector<ProxyKind> args;
  std::function<Observed(const Proxy&)> invoke;
};

template <typename Proxy, ProxyKind Answer, ProxyKind... Params, typename F>
MemberRow<Proxy> MakeRow(const char16_t* name, LONG id, RowAccess access, F f) {
  MemberRow<Proxy> row{name, id, access, Answer, {Params...}, {}};
  row.invoke = [f](const Proxy& proxy) -> Observed {
    if constexpr (std::is_void_v<decltype(f(proxy, Sample<Params>()...))>) {
      f(proxy, Sample<Params>()...);
      return std::monostate{};
    } else {
      return Observe(f(proxy, Sample<Params>()...));
    }
  };
  return row;
}

template <typename Proxy, ProxyKind Value, ProxyKind... Index, typename F>
MemberRow<Proxy> MakePutRow(const char16_t* name, LONG id, F f) {
  MemberRow<Proxy> row{name, id, RowAccess::Put, ProxyKind::None, {Index..., Value}, {}};
  row.invoke = [f](const Proxy& proxy) -> Observed {
    f(proxy, Sample<Index>()..., Sample<Value>());
    return std::monostate{};
  };
  return row;
}

// A method that sends its optional argument omitted.
template <typename Proxy, ProxyKind Answer, typename F>
MemberRow<Proxy> MakeOmittedRow(const char16_t* name, F f) {
  MemberRow<Proxy> row{name, 0, RowAccess::Method, Answer, {ProxyKind::None}, {}};
  row.invoke = [f](const Proxy& proxy) -> Observed { return Observe(f(proxy)); };
  return row;
}

template <typename Proxy, typename F>
MemberRow<Proxy> MakeValueRow(const char16_t* name, LONG id, F f,
                              RowAccess access = RowAccess::Get) {
  MemberRow<Proxy> row{name, id, access, ProxyKind::Any, {}, {}};
  row.invoke = [f](const Proxy& proxy) -> Observed {
    shared::OwnedScriptValue value;
    value.SetLong(5);  // what an unknown member leaves
    f(proxy, value);
    return Observe(value);
  };
  return row;
}

// A method with arguments answering into the caller's value.
template <typename Proxy, ProxyKind... Params, typename F>
MemberRow<Proxy> MakeValueArgsRow(const char16_t* name, F f) {
  MemberRow<Proxy> row{name, 0, RowAccess::Method, ProxyKind::Any, {Params...}, {}};
  row.invoke = [f](const Proxy& proxy) -> Observed {
    shared::OwnedScriptValue value;
    value.SetLong(5);
    f(proxy, value, Sample<Params>()...);
    return Observe(value);
  };
  return row;
}

// A get into the caller's byte holder, which holds bytes of its own
// before (they must be freed).
template <typename Proxy, typename F>
MemberRow<Proxy> MakeBytesRow(const char16_t* name, F f) {
  MemberRow<Proxy> row{name, 0, RowAccess::Get, ProxyKind::Bytes, {}, {}};
  row.invoke = [f](const Proxy& proxy) -> Observed {
    shared::CScriptBuffer holder;
    shared::OwnedScriptValue before;
    SprValueFromBytes(&before, "old", 3);
    holder.FromValue(before);
    f(proxy, holder);
    return Observe(holder);
  };
  return row;
}

// The answer the recording object gives for a value kind, and what the
// member must make of it.
struct KindAnswer {
  shared::ScriptValue given;
  Observed expected;
  Observed unknown;  // the conversion of the empty value
};

inline KindAnswer AnswerFor(ProxyKind kind, bindingtest::RecordingScriptObject& child) {
  switch (kind) {
    case ProxyKind::Bool:
      return {bindingtest::LongValue(-1), true, false};
    case ProxyKind::Byte:
      return {bindingtest::LongValue(-12), int8_t{-12}, int8_t{0}};
    case ProxyKind::Short:
      return {bindingtest::LongValue(-12), int16_t{-12}, int16_t{0}};
    case ProxyKind::Long:
      return {bindingtest::LongValue(70000), int32_t{70000}, int32_t{0}};
    case ProxyKind::Double:
      return {bindingtest::DoubleValue(0.5), 0.5, 0.0};
    case ProxyKind::Text:
      return {bindingtest::TextValue(u"abc"), std::u16string(u"abc"), std::u16string()};
    case ProxyKind::Object: {
      shared::ScriptValue value;
      value.InitObject(&child, shared::kInitObjectAddRef);
      return {value, static_cast<IScriptObject*>(&child), std::monostate{}};
    }
    case ProxyKind::Any:
      return {bindingtest::LongValue(70000), ObservedValue{kSprLongTag, 70000},
              ObservedValue{kSprLongTag, 5}};
    case ProxyKind::Bytes: {
      shared::ScriptValue value;
      SprValueFromBytes(&value, "\x01\x02\x03", 3);
      return {value, Bytes{1, 2, 3}, Bytes{}};
    }
    default:  // an answer that is dropped, and must be released
      return {bindingtest::TextValue(u"dropped"), std::monostate{}, std::monostate{}};
  }
}

// An argument as it arrived: its run-time type and its number (booleans 1
// or 0; 0 for a value without a number).
struct SentArgument {
  uint32_t type;
  double number;
  bool operator==(const SentArgument&) const = default;
};

inline std::vector<SentArgument> ArgumentsOf(const bindingtest::RecordedCall& call) {
  std::vector<SentArgument> sent;
  for (const shared::ScriptValue& arg : call.args) {
    const uint32_t type = SprTypeOf(arg.tag);
    double number = 0;
    if (type == kSprTypeShort) number = arg.payload.i16;
    if (type == kSprTypeLong) number = arg.payload.i32;
    if (type == kSprTypeBoolean) number = arg.payload.u8 ? 1 : 0;
    if (type == kSprTypeDouble) number = arg.payload.f64;
    sent.push_back({type, number});
  }
  return sent;
}

// A call of a proxy member, and the one invocation it must send: the
// member's name, the invocation flags and the arguments.
struct SentCall {
  const char16_t* name;
  DWORD flags;
  std::function<void()> call;
  std::vector<SentArgument> sent;
};

inline void ExpectSent(bindingtest::RecordingScriptObject& object, const SentCall& c) {
  SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
  object.ForgetCalls();
  c.call();
  ASSERT_EQ(object.calls.size(), 1u);
  EXPECT_EQ(object.calls[0].name, c.name);
  EXPECT_EQ(object.calls[0].flags, c.flags);
  EXPECT_EQ(ArgumentsOf(object.calls[0]), c.sent);
}

// The object got one call: name as a method sent exactly one argument, the
// omitted one (a collection asked for whole, or an optional argument left
// out by the caller).
inline void ExpectOnlyCallWithOmittedArgument(const bindingtest::RecordingScriptObject& object,
                                              const char16_t* name) {
  ASSERT_EQ(object.calls.size(), 1u);
  EXPECT_EQ(object.calls[0].name, name);
  EXPECT_EQ(object.calls[0].flags, kSprInvokeMethod);
  ASSERT_EQ(object.calls[0].args.size(), 1u);
  EXPECT_EQ(object.calls[0].args[0].tag, kSprEmptyTag);
}

inline DWORD FlagsOf(RowAccess access, bool byId, size_t argCount) {
  switch (access) {
    case RowAccess::Get:
      if (byId) return kSprInvokeGet;
      return argCount == 0 ? kSprInvokeGetByName : kSprInvokeMethod;
    case RowAccess::Put:
      return kSprInvokePut;
    case RowAccess::Method:
      return kSprInvokeMethod;
  }
  return 0;
}

template <typename Proxy>
void CheckMemberTable(const Proxy& proxy, bindingtest::RecordingScriptObject& object,
                      const std::vector<MemberRow<Proxy>>& rows) {
  bindingtest::RecordingScriptObject child;
  for (const MemberRow<Proxy>& row : rows) {
    SCOPED_TRACE(row.id ? std::to_string(row.id) : std::string(row.name.begin(), row.name.end()));
    const bool byId = row.name.empty();
    KindAnswer answer = AnswerFor(row.value, child);
    object.Answer(answer.given);
    object.unknown.clear();
    object.ForgetCalls();
    object.lookups = 0;
    const LONG childRefs = child.refs;
    const Observed observed = row.invoke(proxy);
    ASSERT_EQ(object.calls.size(), 1u);
    const bindingtest::RecordedCall& call = object.calls[0];
    if (byId) {
      EXPECT_EQ(object.lookups, 0);
      EXPECT_EQ(call.name, u"");
      EXPECT_EQ(call.id, row.id);
    } else {
      EXPECT_EQ(call.name, row.name);
    }
    const size_t indexArgs = row.access == RowAccess::Put ? row.args.size() - 1 : row.args.size();
    EXPECT_EQ(call.flags, FlagsOf(row.access, byId, indexArgs));
    ASSERT_EQ(call.args.size(), row.args.size());
    for (size_t i = 0; i < row.args.size(); ++i) ExpectSampleArgument(row.args[i], call.args[i]);
    EXPECT_EQ(observed, answer.expected);
    if (row.value == ProxyKind::Object) {
      EXPECT_EQ(child.refs, childRefs + 1);  // the caller's reference
      child.Release();
    }
    if (row.value == ProxyKind::Short || row.value == ProxyKind::Byte) {
      object.Answer(bindingtest::LongValue(row.value == ProxyKind::Short ? 32768 : 128));
      try {
        row.invoke(proxy);
        ADD_FAILURE() << "a member answered one past its range without the overflow error";
      } catch (const CSprException& e) {
        EXPECT_EQ(e.Number(), SprErrOverflow);
      }
      SprClearErrorState();
    }
    if (byId || row.value == ProxyKind::Object) continue;
    // A name the object does not know: nothing is invoked, and a get
    // answers the conversion of the empty value. A get into the caller's
    // value leaves it as it was; a method empties it before the name is
    // looked up.
    if (row.value == ProxyKind::Any && row.access == RowAccess::Method) {
      answer.unknown = ObservedValue{kSprEmptyTag, 0};
    }
    object.unknown = {row.name};
    object.ForgetCalls();
    EXPECT_EQ(row.invoke(proxy), answer.unknown);
    EXPECT_TRUE(object.calls.empty());
  }
  object.unknown.clear();
  object.Answer(shared::ScriptValue());
  EXPECT_EQ(child.refs, 1);
  EXPECT_EQ(Samples::object.refs, 1);
}

}  // namespace coretest

// Rows by name. Kinds as in core::proxykind.
#define GET(Proxy, Name, Kind, ...) GET_NAMED(Proxy, Name, u"" #Name, Kind, __VA_ARGS__)
#define GET_NAMED(Proxy, Name, MemberName, Kind, ...)          \
  ::coretest::MakeRow<Proxy, Kind __VA_OPT__(, ) __VA_ARGS__>( \
      MemberName, 0, ::coretest::RowAccess::Get,               \
      [](const Proxy& p, const auto&... a) { return p.Get##Name(a...); })
#define METHOD_OMITTED(Proxy, Name, Kind) \
  ::coretest::MakeOmittedRow<Proxy, Kind>(u"" #Name, [](const Proxy& p) { return p.Name(); })
#define PUT(Proxy, Name, Kind, ...)                               \
  ::coretest::MakePutRow<Proxy, Kind __VA_OPT__(, ) __VA_ARGS__>( \
      u"" #Name, 0, [](const Proxy& p, const auto&... a) { p.Set##Name(a...); })
#define METHOD(Proxy, Name, Kind, ...)                         \
  ::coretest::MakeRow<Proxy, Kind __VA_OPT__(, ) __VA_ARGS__>( \
      u"" #Name, 0, ::coretest::RowAccess::Method,             \
      [](const Proxy& p, const auto&... a) { return p.Name(a...); })
#define GETVALUE(Proxy, Name, MemberName)        \
  ::coretest::MakeValueRow<Proxy>(MemberName, 0, \
                                  [](const Proxy& p, shared::ScriptValue& v) { p.Get##Name(v); })
#define METHODVALUE(Proxy, Name)                                               \
  ::coretest::MakeValueRow<Proxy>(                                             \
      u"" #Name, 0, [](const Proxy& p, shared::ScriptValue& v) { p.Name(v); }, \
      ::coretest::RowAccess::Method)
#define METHODVALUE_ARGS(Proxy, Name, ...)          \
  ::coretest::MakeValueArgsRow<Proxy, __VA_ARGS__>( \
      u"" #Name,                                    \
      [](const Proxy& p, shared::ScriptValue& v, const auto&... a) { p.Name(v, a...); })
#define GETBYTES(Proxy, Name)      \
  ::coretest::MakeBytesRow<Proxy>( \
      u"" #Name, [](const Proxy& p, shared::CScriptBuffer& b) { p.Get##Name(b); })
// Rows by dispatch id.
#define GET_ID(Proxy, Name, Id, Kind)                                   \
  ::coretest::MakeRow<Proxy, Kind>(u"", Id, ::coretest::RowAccess::Get, \
                                   [](const Proxy& p) { return p.Get##Name(); })
#define PUT_ID(Proxy, Name, Id, Kind)          \
  ::coretest::MakePutRow<Proxy, Kind>(u"", Id, \
                                      [](const Proxy& p, const auto& a) { p.Set##Name(a); })
#define METHOD_ID(Proxy, Name, Id, Kind, ...)                  \
  ::coretest::MakeRow<Proxy, Kind __VA_OPT__(, ) __VA_ARGS__>( \
      u"", Id, ::coretest::RowAccess::Method,                  \
      [](const Proxy& p, const auto&... a) { return p.Name(a...); })
#define GETVALUE_ID(Proxy, Name, Id)       \
  ::coretest::MakeValueRow<Proxy>(u"", Id, \
                                  [](const Proxy& p, shared::ScriptValue& v) { p.Get##Name(v); })
