// The members of the typed proxies, made from member tables.
//
// A proxy class lists its members in a table, one row each: the member's
// name as the object knows it, how it is reached (get, put, both, method),
// the kind of its value and the kinds of its arguments. Each row becomes
// member functions of the class, named after the member: Get + name for a
// property get, Set + name for a put, the member's own name for a method.
// Every such function makes exactly one call on the proxied object and
// catches nothing:
// - a get without arguments reads the property by name; a get with
//   arguments and a method call the member by name with the arguments; a
//   put puts the value (its last argument, after the index arguments);
// - a member of a table by dispatch id reaches the object by the id
//   instead (get 2, put 4, method 1), never looking a name up;
// - the answer is read into a local value and converted by its kind: bool
//   and double through the run time's tables, short and byte (signed
//   8-bit) with the overflow check, long through the to-integer table, text into a CScriptString,
//   an object AddRef'd (the caller releases it; null for Nothing and for
//   an object no longer live); a value of kind any is
//   left in the caller's ScriptValue, and kind none drops the answer.
//   A name the object does not know leaves the local value empty, and the
//   conversion of the empty value is the answer (0, "", false);
// - arguments are passed as their kinds: bool, short, long, double,
//   text (a NUL-terminated UTF-16 text that outlives the call), object,
//   byte block (a byte-block holder), and any (a ScriptArg passed exactly
//   as the caller built it; GetMissingArg() omits an optional argument).
//
// Each get, put and method also has a guarded form, named with the prefix
// Try (TryGet + name, TrySet + name, Try + the member's name), for the
// frame code, which never raises to its caller: a run-time or class-library
// exception of the call or of the answer's conversion is caught (the run
// time's error state cleared) and the answer is the conversion of the empty
// value (0, "", false, null); a failed put or call changes nothing. On a
// proxy without an object the guarded forms answer the same.
//
// A table is an X-macro list: X(Name, Access, Kind, ArgumentKinds...) with
// Access one of Get, Put, GetPut, Method, MethodOmitted (a method sent its
// optional argument omitted), GetValue (a get into the caller's value),
// GetPutValue (that get, and a put of a value of kind any), MethodValue (a
// method answering into the caller's value) or GetBytes (a get whose bytes
// go to the caller's byte holder); by-id tables put the id after the name. A row whose function
// name is not the member's name as written gives both (BW_PROXY_NAMED_MEMBER). Kinds are the
// constants of core::proxykind (kBool, kByte, kShort, kLong, kDouble, kText, kObject, kAny, kBytes,
// kNone).
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "bwpre/ScriptObject.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptBuffer.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

enum class ProxyKind { None, Bool, Byte, Short, Long, Double, Text, Object, Any, Bytes };

enum class ProxyAccess { Get, Put, Method };

namespace proxykind {
inline constexpr ProxyKind kNone = ProxyKind::None;
inline constexpr ProxyKind kBool = ProxyKind::Bool;
inline constexpr ProxyKind kByte = ProxyKind::Byte;
inline constexpr ProxyKind kShort = ProxyKind::Short;
inline constexpr ProxyKind kLong = ProxyKind::Long;
inline constexpr ProxyKind kDouble = ProxyKind::Double;
inline constexpr ProxyKind kText = ProxyKind::Text;
inline constexpr ProxyKind kObject = ProxyKind::Object;
inline constexpr ProxyKind kAny = ProxyKind::Any;
inline constexpr ProxyKind kBytes = ProxyKind::Bytes;
}  // namespace proxykind

// Inside a catch handler: the caught exception is disposed of (a
// class-library exception deleted) and the run time's error state cleared.
void ClearProxyFailure();

// One call of a member: by name (a get with arguments is called as a
// method) or by dispatch id.
void InvokeProxyMember(IScriptObject* object, const char16_t* name, ProxyAccess access,
                       shared::ScriptValue* result, uint32_t count,
                       const shared::ScriptArg* const* args);
void InvokeProxyMember(IScriptObject* object, LONG id, ProxyAccess access,
                       shared::ScriptValue* result, uint32_t count,
                       const shared::ScriptArg* const* args);

// Arguments by kind.
template <ProxyKind K>
struct ProxyArgument;
template <>
struct ProxyArgument<ProxyKind::Bool> {
  static shared::ScriptArg Make(bool value) { return shared::ScriptArg::InitBool(value); }
};
template <>
struct ProxyArgument<ProxyKind::Short> {
  static shared::ScriptArg Make(int16_t value) { return shared::ScriptArg::InitShort(value); }
};
template <>
struct ProxyArgument<ProxyKind::Long> {
  static shared::ScriptArg Make(int32_t value) { return shared::ScriptArg::InitLong(value); }
};
template <>
struct ProxyArgument<ProxyKind::Double> {
  static shared::ScriptArg Make(double value) { return shared::ScriptArg::InitDouble(value); }
};
template <>
struct ProxyArgument<ProxyKind::Text> {
  static shared::ScriptArg Make(const char16_t* text) {
    return shared::ScriptArg::InitWideString(text);
  }
};
template <>
struct ProxyArgument<ProxyKind::Object> {
  static shared::ScriptArg Make(IScriptObject* object) {
    return shared::ScriptArg::InitObject(object);
  }
};
template <>
struct ProxyArgument<ProxyKind::Any> {
  static shared::ScriptArg Make(const shared::ScriptArg& arg) { return arg; }
};
template <>
struct ProxyArgument<ProxyKind::Bytes> {
  static shared::ScriptArg Make(const SprBytesHolder* holder) {
    return shared::ScriptArg::InitBytes(holder);
  }
};

// Answers by kind.
template <ProxyKind K>
struct ProxyAnswer;
template <>
struct ProxyAnswer<ProxyKind::None> {
  static void From(const shared::ScriptValue&) {}
};
template <>
struct ProxyAnswer<ProxyKind::Bool> {
  static bool From(const shared::ScriptValue& value) { return value.ToBoolean(); }
};
template <>
struct ProxyAnswer<ProxyKind::Byte> {
  static int8_t From(const shared::ScriptValue& value) { return value.ToByteChecked(); }
};
template <>
struct ProxyAnswer<ProxyKind::Short> {
  static int16_t From(const shared::ScriptValue& value) { return value.ToShortChecked(); }
};
template <>
struct ProxyAnswer<ProxyKind::Long> {
  static int32_t From(const shared::ScriptValue& value) { return value.ToLong(); }
};
template <>
struct ProxyAnswer<ProxyKind::Double> {
  static double From(const shared::ScriptValue& value) { return value.ToReal(); }
};
template <>
struct ProxyAnswer<ProxyKind::Text> {
  static shared::CScriptString From(const shared::ScriptValue& value) {
    shared::CScriptString text;
    value.ToScriptString(text);
    return text;
  }
};
template <>
struct ProxyAnswer<ProxyKind::Object> {
  // Nothing, or an object no longer live, is no object to the caller: null,
  // as for an empty answer.
  static IScriptObject* From(const shared::ScriptValue& value) {
    const bool object = SprTypeOf(SprValueResolve(&value)->tag) == kSprTypeObject;
    if (object && !SprValueIsValidRef(&value)) return nullptr;
    return value.GetObject();
  }
};

// A member with an answer of kind Answer and arguments of kinds Params.
template <ProxyKind Answer, ProxyKind... Params>
struct ProxyMember {
  template <typename Address, typename... A>
  static auto Invoke(IScriptObject* object, Address address, ProxyAccess access,
                     const A&... given) {
    shared::OwnedScriptValue value;
    Send(&value, object, address, access, given...);
    return ProxyAnswer<Answer>::From(value);
  }

  // Invoke, guarded: any exception gives the empty value's conversion.
  template <typename Address, typename... A>
  static auto TryInvoke(IScriptObject* object, Address address, ProxyAccess access,
                        const A&... given) {
    using Result = decltype(Invoke(object, address, access, given...));
    try {
      return Invoke(object, address, access, given...);
    } catch (...) {
      ClearProxyFailure();
      // The empty value converted: false, 0, an empty text or null.
      if constexpr (!std::is_void_v<Result>) return Result{};
    }
  }

  // The answer left in the caller's value.
  template <typename Address, typename... A>
  static void InvokeInto(shared::ScriptValue& out, IScriptObject* object, Address address,
                         ProxyAccess access, const A&... given) {
    static_assert(Answer == ProxyKind::Any, "only a value of kind any is left as it is");
    Send(&out, object, address, access, given...);
  }

  // InvokeInto, guarded: any exception leaves the caller's value empty.
  template <typename Address, typename... A>
  static void TryInvokeInto(shared::ScriptValue& out, IScriptObject* object, Address address,
                            ProxyAccess access, const A&... given) {
    try {
      InvokeInto(out, object, address, access, given...);
    } catch (...) {
      ClearProxyFailure();
      out.Clear();
      out.SetEmpty();
    }
  }

  // The answer's bytes handed to the caller's holder (its previous bytes
  // freed); an answer that is not a byte block raises the run time's type
  // mismatch, an empty one gives no bytes.
  template <typename Address, typename... A>
  static void InvokeIntoBytes(shared::CScriptBuffer& out, IScriptObject* object, Address address,
                              ProxyAccess access, const A&... given) {
    static_assert(Answer == ProxyKind::Bytes, "only a byte block goes to a byte holder");
    shared::OwnedScriptValue value;
    Send(&value, object, address, access, given...);
    out.FromValue(value);
  }

 private:
  template <typename Address, typename... A>
  static void Send(shared::ScriptValue* result, IScriptObject* object, Address address,
                   ProxyAccess access, const A&... given) {
    static_assert(sizeof...(A) == sizeof...(Params), "the member takes other arguments");
    const std::array<shared::ScriptArg, sizeof...(Params)> args{
        ProxyArgument<Params>::Make(given)...};
    std::array<const shared::ScriptArg*, sizeof...(Params)> pointers{};
    for (size_t i = 0; i < args.size(); ++i) pointers[i] = &args[i];
    InvokeProxyMember(object, address, access, result, static_cast<uint32_t>(args.size()),
                      pointers.data());
  }
};

}  // namespace core

// Row expansion: X(Name, Access, ...) -> the members of that access. The
// class provides ProxyTarget(), the object its members reach.
#define BW_PROXY_MEMBER(Name, Access, ...) BW_PROXY_##Access(Name, u"" #Name, __VA_ARGS__)
#define BW_PROXY_NAMED_MEMBER(Name, MemberName, Access, ...) \
  BW_PROXY_##Access(Name, MemberName, __VA_ARGS__)
#define BW_PROXY_ID_MEMBER(Name, Id, Access, ...) \
  BW_PROXY_##Access(Name, static_cast<LONG>(Id), __VA_ARGS__)

#define BW_PROXY_Get(Name, Address, Kind, ...)                              \
  template <typename... A>                                                  \
  auto Get##Name(const A&... a) const {                                     \
    using namespace ::core::proxykind;                                      \
    return ::core::ProxyMember<Kind __VA_OPT__(, ) __VA_ARGS__>::Invoke(    \
        ProxyTarget(), Address, ::core::ProxyAccess::Get, a...);            \
  }                                                                         \
  template <typename... A>                                                  \
  auto TryGet##Name(const A&... a) const {                                  \
    using namespace ::core::proxykind;                                      \
    return ::core::ProxyMember<Kind __VA_OPT__(, ) __VA_ARGS__>::TryInvoke( \
        ProxyTarget(), Address, ::core::ProxyAccess::Get, a...);            \
  }
#define BW_PROXY_Put(Name, Address, Kind, ...)                              \
  template <typename... A>                                                  \
  void Set##Name(const A&... a) const {                                     \
    using namespace ::core::proxykind;                                      \
    ::core::ProxyMember<kNone __VA_OPT__(, ) __VA_ARGS__, Kind>::Invoke(    \
        ProxyTarget(), Address, ::core::ProxyAccess::Put, a...);            \
  }                                                                         \
  template <typename... A>                                                  \
  void TrySet##Name(const A&... a) const {                                  \
    using namespace ::core::proxykind;                                      \
    ::core::ProxyMember<kNone __VA_OPT__(, ) __VA_ARGS__, Kind>::TryInvoke( \
        ProxyTarget(), Address, ::core::ProxyAccess::Put, a...);            \
  }
#define BW_PROXY_GetPut(Name, Address, Kind, ...) \
  BW_PROXY_Get(Name, Address, Kind, __VA_ARGS__) BW_PROXY_Put(Name, Address, Kind, __VA_ARGS__)
#define BW_PROXY_Method(Name, Address, Kind, ...)                           \
  template <typename... A>                                                  \
  auto Name(const A&... a) const {                                          \
    using namespace ::core::proxykind;                                      \
    return ::core::ProxyMember<Kind __VA_OPT__(, ) __VA_ARGS__>::Invoke(    \
        ProxyTarget(), Address, ::core::ProxyAccess::Method, a...);         \
  }                                                                         \
  template <typename... A>                                                  \
  auto Try##Name(const A&... a) const {                                     \
    using namespace ::core::proxykind;                                      \
    return ::core::ProxyMember<Kind __VA_OPT__(, ) __VA_ARGS__>::TryInvoke( \
        ProxyTarget(), Address, ::core::ProxyAccess::Method, a...);         \
  }
#define BW_PROXY_MethodOmitted(Name, Address, Kind)                                    \
  auto Name() const {                                                                  \
    using namespace ::core::proxykind;                                                 \
    return ::core::ProxyMember<Kind, kAny>::Invoke(                                    \
        ProxyTarget(), Address, ::core::ProxyAccess::Method, shared::GetMissingArg()); \
  }
#define BW_PROXY_GetValue(Name, Address, ...)                            \
  template <typename... A>                                               \
  void Get##Name(shared::ScriptValue& out, const A&... a) const {        \
    using namespace ::core::proxykind;                                   \
    ::core::ProxyMember<kAny __VA_OPT__(, ) __VA_ARGS__>::InvokeInto(    \
        out, ProxyTarget(), Address, ::core::ProxyAccess::Get, a...);    \
  }                                                                      \
  template <typename... A>                                               \
  void TryGet##Name(shared::ScriptValue& out, const A&... a) const {     \
    using namespace ::core::proxykind;                                   \
    ::core::ProxyMember<kAny __VA_OPT__(, ) __VA_ARGS__>::TryInvokeInto( \
        out, ProxyTarget(), Address, ::core::ProxyAccess::Get, a...);    \
  }
#define BW_PROXY_GetPutValue(Name, Address, ...) \
  BW_PROXY_GetValue(Name, Address) BW_PROXY_Put(Name, Address, kAny)
#define BW_PROXY_MethodValue(Name, Address, ...)                         \
  template <typename... A>                                               \
  void Name(shared::ScriptValue& out, const A&... a) const {             \
    using namespace ::core::proxykind;                                   \
    ::core::ProxyMember<kAny __VA_OPT__(, ) __VA_ARGS__>::InvokeInto(    \
        out, ProxyTarget(), Address, ::core::ProxyAccess::Method, a...); \
  }
#define BW_PROXY_GetBytes(Name, Address, ...)                                                   \
  void Get##Name(shared::CScriptBuffer& out) const {                                            \
    ::core::ProxyMember<::core::ProxyKind::Bytes>::InvokeIntoBytes(out, ProxyTarget(), Address, \
                                                                   ::core::ProxyAccess::Get);   \
  }
