// Dispatch maps: how an object of ours answers IDispatch. A map lists the
// object's members, each with its name, its dispatch identifier and the C++
// member functions that do the work; GetIDsOfNames and Invoke are answered
// from the map, and a class's map may continue in its base class's map.
//
//   class CThing : public com::DispatchObject {
//    public:
//     LONG Count() const;
//     void SetCount(LONG n);
//     std::u16string Describe(short detail, const VARIANT& optional);
//     const com::DispatchMap& GetDispatchMap() const override;
//   };
//   constexpr com::DispatchEntry kThingEntries[] = {
//       com::DispatchObject::Property<&CThing::Count, &CThing::SetCount>(u"Count", 1),
//       com::DispatchObject::Method<&CThing::Describe>(u"Describe", 2),
//   };
//   constexpr com::DispatchMap kThingMap{nullptr, kThingEntries};
//
// Rules of the calls:
// - Names are matched without regard to the case of ASCII letters. Only
//   member names are known: a further name (a parameter) answers
//   DISPID_UNKNOWN and DISP_E_UNKNOWNNAME, and named arguments other than a
//   put's value are refused (DISP_E_NONAMEDARGS).
// - Parameters are converted from the arguments with VariantChangeType:
//   short (VT_I2), LONG (VT_I4), float (VT_R4), double (VT_R8), bool
//   (VT_BOOL), std::u16string / std::u16string_view / LPCOLESTR (VT_BSTR),
//   IDispatch* and IUnknown* (borrowed for the call). A failed conversion
//   answers its code (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW) and *argErr the
//   argument's index in rgvarg. A missing argument (fewer arguments, or
//   VT_ERROR with DISP_E_PARAMNOTFOUND) answers DISP_E_PARAMNOTFOUND; more
//   arguments than parameters DISP_E_BADPARAMCOUNT.
// - A `const VARIANT&` or `VARIANT*` parameter receives the argument as
//   passed, so it is the way to an optional argument: a missing one arrives
//   as VT_ERROR with DISP_E_PARAMNOTFOUND.
// - `bool*`, `short*`, `LONG*` and `double*` parameters take by-reference
//   arguments of their type (VT_BYREF | VT_BOOL and so on, or VT_BYREF |
//   VT_VARIANT holding that type); what the member leaves there is written
//   back when it returns.
// - Results: void (VT_EMPTY), the parameter value types above,
//   std::u16string (VT_BSTR), IDispatch* and IUnknown* (the reference the
//   member returns passes to the caller), VARIANT (what it owns passes to
//   the caller).
// - A method answers DISPATCH_METHOD, and DISPATCH_PROPERTYGET when it has a
//   result. A property answers DISPATCH_PROPERTYGET and DISPATCH_METHOD with
//   its getter, DISPATCH_PROPERTYPUT with its setter (index parameters first,
//   the value last), and DISPATCH_PROPERTYPUTREF only when the setter's
//   value is an interface or a VARIANT. A put must pass its value as the one
//   named argument DISPID_PROPERTYPUT (DISP_E_PARAMNOTFOUND otherwise). A
//   call the member does not answer is DISP_E_MEMBERNOTFOUND.
// - A member fails the call by throwing com::DispatchException: Invoke
//   answers DISP_E_EXCEPTION and fills EXCEPINFO. Other exceptions pass
//   through Invoke to the in-process caller.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "com/Dispatch.h"
#include "com/TypeLib.h"

namespace com {

// Thrown by a member to fail its call with DISP_E_EXCEPTION.
struct DispatchException {
  SCODE scode;
  std::u16string description;
  std::u16string source;
};

// The arguments of one call, in declaration order; a put's value comes last.
class DispatchCall {
 public:
  DispatchCall(DISPPARAMS* params, bool put, VARIANT* result, UINT* argErr);

  UINT Count() const { return count_; }
  // The argument as passed; null beyond the count.
  VARIANT* Arg(UINT index) const;
  // Answers hr; a failure also names the argument in *argErr (its index in
  // rgvarg) when the argument was passed.
  HRESULT Check(UINT index, HRESULT hr) const;
  // Where the result goes; null when the caller wants none.
  VARIANT* Result() const { return result_; }

 private:
  DISPPARAMS* params_;
  UINT count_;
  bool put_;
  VARIANT* result_;
  UINT* argErr_;
};

bool IsMissingArg(const VARIANT* arg);

using DispatchThunk = HRESULT (*)(void* object, DispatchCall& call);

enum class DispatchKind : BYTE { kMethod, kProperty };

struct DispatchEntry {
  const char16_t* name;
  DISPID id;
  DispatchKind kind;
  DispatchThunk get;  // the method, or the property's getter (null: write-only)
  DispatchThunk put;  // the property's setter (null: read-only, or a method)
  bool hasResult;     // a method with a result
  bool putByReference;
};

struct DispatchMap {
  const DispatchMap* base;
  std::span<const DispatchEntry> entries;
};

// The entry for an identifier or a name; the class's own entries first.
const DispatchEntry* FindDispatchEntry(const DispatchMap& map, DISPID id);
const DispatchEntry* FindDispatchEntry(const DispatchMap& map, std::u16string_view name);

// IDispatch::GetIDsOfNames and IDispatch::Invoke over a map; object is the
// pointer the entries' thunks expect (see DispMethod).
HRESULT DispatchGetIDsOfNames(const DispatchMap& map, REFIID iid, LPOLESTR* names, UINT count,
                              DISPID* ids);
HRESULT DispatchInvoke(const DispatchMap& map, void* object, DISPID id, REFIID iid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

namespace dispatch_detail {

template <class F>
struct MemberTraits;
template <class T, class R, class... P>
struct MemberTraits<R (T::*)(P...)> {
  using Class = T;
  using Result = R;
  using Params = std::tuple<P...>;
};
template <class T, class R, class... P>
struct MemberTraits<R (T::*)(P...) const> : MemberTraits<R (T::*)(P...)> {};

// Converts an argument to a value type through VariantChangeType.
template <class V, VARTYPE kType>
class ValueArg {
 public:
  ValueArg() { VariantInit(&value_); }
  ~ValueArg() { VariantClear(&value_); }
  ValueArg(const ValueArg&) = delete;
  ValueArg& operator=(const ValueArg&) = delete;

  HRESULT Load(VARIANT* arg) {
    if (IsMissingArg(arg)) return DISP_E_PARAMNOTFOUND;
    return VariantChangeType(&value_, arg, 0, kType);
  }
  V Get() const {
    if constexpr (kType == VT_I2) return value_.iVal;
    if constexpr (kType == VT_I4) return value_.lVal;
    if constexpr (kType == VT_R4) return value_.fltVal;
    if constexpr (kType == VT_R8) return value_.dblVal;
    if constexpr (kType == VT_BOOL) return value_.boolVal != VARIANT_FALSE;
    if constexpr (kType == VT_BSTR) return V(BstrView(value_.bstrVal));
    if constexpr (kType == VT_DISPATCH) return value_.pdispVal;
    if constexpr (kType == VT_UNKNOWN) return value_.punkVal;
  }
  void WriteBack() {}

 private:
  VARIANT value_;
};

// A NUL-terminated text for an LPCOLESTR parameter.
class TextPointerArg {
 public:
  HRESULT Load(VARIANT* arg) {
    HRESULT hr = text_.Load(arg);
    if (SUCCEEDED(hr)) copy_ = text_.Get();
    return hr;
  }
  LPCOLESTR Get() const { return copy_.c_str(); }
  void WriteBack() {}

 private:
  ValueArg<std::u16string_view, VT_BSTR> text_;
  std::u16string copy_;
};

// A by-reference argument of one type, read before and written after the
// call.
template <class V, class Stored, VARTYPE kType>
class RefArg {
 public:
  HRESULT Load(VARIANT* arg) {
    if (IsMissingArg(arg)) return DISP_E_PARAMNOTFOUND;
    if (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal && arg->pvarVal->vt == kType) {
      target_ = static_cast<Stored*>(static_cast<void*>(&arg->pvarVal->iVal));
    } else if (arg->vt == (VT_BYREF | kType) && arg->byref) {
      target_ = static_cast<Stored*>(arg->byref);
    } else {
      return DISP_E_TYPEMISMATCH;
    }
    if constexpr (kType == VT_BOOL) {
      local_ = *target_ != VARIANT_FALSE;
    } else {
      local_ = *target_;
    }
    return S_OK;
  }
  V* Get() { return &local_; }
  void WriteBack() {
    if constexpr (kType == VT_BOOL) {
      *target_ = local_ ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      *target_ = local_;
    }
  }

 private:
  Stored* target_ = nullptr;
  V local_{};
};

// The argument as passed; a missing one as VT_ERROR with DISP_E_PARAMNOTFOUND.
class RawArg {
 public:
  RawArg() {
    VariantInit(&missing_);
    missing_.vt = VT_ERROR;
    missing_.scode = DISP_E_PARAMNOTFOUND;
  }
  HRESULT Load(VARIANT* arg) {
    arg_ = arg ? arg : &missing_;
    return S_OK;
  }
  VARIANT* Get() const { return arg_; }
  void WriteBack() {}

 private:
  VARIANT missing_;
  VARIANT* arg_ = nullptr;
};

template <class P>
struct ArgFor;
template <>
struct ArgFor<short> {
  using Type = ValueArg<short, VT_I2>;
};
template <>
struct ArgFor<LONG> {
  using Type = ValueArg<LONG, VT_I4>;
};
template <>
struct ArgFor<float> {
  using Type = ValueArg<float, VT_R4>;
};
template <>
struct ArgFor<double> {
  using Type = ValueArg<double, VT_R8>;
};
template <>
struct ArgFor<bool> {
  using Type = ValueArg<bool, VT_BOOL>;
};
template <>
struct ArgFor<std::u16string> {
  using Type = ValueArg<std::u16string, VT_BSTR>;
};
template <>
struct ArgFor<std::u16string_view> {
  using Type = ValueArg<std::u16string_view, VT_BSTR>;
};
template <>
struct ArgFor<LPCOLESTR> {
  using Type = TextPointerArg;
};
template <>
struct ArgFor<IDispatch*> {
  using Type = ValueArg<IDispatch*, VT_DISPATCH>;
};
template <>
struct ArgFor<IUnknown*> {
  using Type = ValueArg<IUnknown*, VT_UNKNOWN>;
};
template <>
struct ArgFor<bool*> {
  using Type = RefArg<bool, VARIANT_BOOL, VT_BOOL>;
};
template <>
struct ArgFor<short*> {
  using Type = RefArg<short, SHORT, VT_I2>;
};
template <>
struct ArgFor<LONG*> {
  using Type = RefArg<LONG, LONG, VT_I4>;
};
template <>
struct ArgFor<double*> {
  using Type = RefArg<double, double, VT_R8>;
};
template <>
struct ArgFor<VARIANT> {
  using Type = RawArg;
};
template <>
struct ArgFor<VARIANT*> {
  using Type = RawArg;
};

template <class P>
using ArgType = typename ArgFor<std::remove_cvref_t<P>>::Type;

template <class P>
decltype(auto) Pass(ArgType<P>& arg) {
  if constexpr (std::is_same_v<std::remove_cvref_t<P>, VARIANT>) {
    return static_cast<const VARIANT&>(*arg.Get());
  } else {
    return arg.Get();
  }
}

template <class P>
constexpr bool kTakesObject = std::is_same_v<std::remove_cvref_t<P>, IDispatch*> ||
                              std::is_same_v<std::remove_cvref_t<P>, IUnknown*> ||
                              std::is_same_v<std::remove_cvref_t<P>, VARIANT> ||
                              std::is_same_v<std::remove_cvref_t<P>, VARIANT*>;

// Puts a member's result into a VARIANT that takes it over.
void StoreResult(VARIANT* out, short value);
void StoreResult(VARIANT* out, LONG value);
void StoreResult(VARIANT* out, float value);
void StoreResult(VARIANT* out, double value);
void StoreResult(VARIANT* out, bool value);
void StoreResult(VARIANT* out, std::u16string_view value);
void StoreResult(VARIANT* out, IDispatch* value);
void StoreResult(VARIANT* out, IUnknown* value);
void StoreResult(VARIANT* out, const VARIANT& value);
// Hands a stored result to the caller, or releases it when there is none.
void DeliverResult(VARIANT* stored, VARIANT* result);

template <auto Fn, class T, class R, class... P, size_t... I>
HRESULT Run(T* self, DispatchCall& call, std::index_sequence<I...>) {
  if (call.Count() > sizeof...(P)) return DISP_E_BADPARAMCOUNT;
  std::tuple<ArgType<P>...> args;
  HRESULT hr = S_OK;
  ((SUCCEEDED(hr) ? (hr = call.Check(I, std::get<I>(args).Load(call.Arg(I))), 0) : 0), ...);
  if (FAILED(hr)) return hr;
  if constexpr (std::is_void_v<R>) {
    (self->*Fn)(Pass<P>(std::get<I>(args))...);
    (std::get<I>(args).WriteBack(), ...);
  } else {
    VARIANT stored;
    VariantInit(&stored);
    StoreResult(&stored, (self->*Fn)(Pass<P>(std::get<I>(args))...));
    (std::get<I>(args).WriteBack(), ...);
    DeliverResult(&stored, call.Result());
  }
  return S_OK;
}

template <class Root, auto Fn>
HRESULT Thunk(void* object, DispatchCall& call) {
  using Traits = MemberTraits<decltype(Fn)>;
  auto* self = static_cast<typename Traits::Class*>(static_cast<Root*>(object));
  return [&]<class... P>(std::tuple<P...>*) {
    return Run<Fn, typename Traits::Class, typename Traits::Result, P...>(
        self, call, std::index_sequence_for<P...>{});
  }(static_cast<typename Traits::Params*>(nullptr));
}

template <auto Fn>
constexpr bool LastTakesObject() {
  return []<class... P>(std::tuple<P...>*) {
    if constexpr (sizeof...(P) == 0) {
      return false;
    } else {
      return kTakesObject<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>>;
    }
  }(static_cast<typename MemberTraits<decltype(Fn)>::Params*>(nullptr));
}

}  // namespace dispatch_detail

// Entries whose thunks receive the object as a Root* (the class that
// DispatchInvoke's object pointer points to) and call members of a class
// derived from Root.
template <class Root, auto Fn>
constexpr DispatchEntry DispMethod(const char16_t* name, DISPID id) {
  using Result = typename dispatch_detail::MemberTraits<decltype(Fn)>::Result;
  return {name,
          id,
          DispatchKind::kMethod,
          &dispatch_detail::Thunk<Root, Fn>,
          nullptr,
          !std::is_void_v<Result>,
          false};
}

// Get or Put may be nullptr for a write-only or read-only property.
template <class Root, auto Get, auto Put>
constexpr DispatchEntry DispProperty(const char16_t* name, DISPID id) {
  DispatchEntry entry{name, id, DispatchKind::kProperty, nullptr, nullptr, false, false};
  if constexpr (!std::is_null_pointer_v<decltype(Get)>) {
    entry.get = &dispatch_detail::Thunk<Root, Get>;
  }
  if constexpr (!std::is_null_pointer_v<decltype(Put)>) {
    entry.put = &dispatch_detail::Thunk<Root, Put>;
    entry.putByReference = dispatch_detail::LastTakesObject<Put>();
  }
  return entry;
}

// A free-standing automation object: IDispatch answered from its map,
// reference counted, deleted by its last Release. It answers IUnknown,
// IDispatch and the dispatch interface DispatchIid() names.
class DispatchObject : public IDispatch {
 public:
  template <auto Fn>
  static constexpr DispatchEntry Method(const char16_t* name, DISPID id) {
    return DispMethod<DispatchObject, Fn>(name, id);
  }
  template <auto Get, auto Put>
  static constexpr DispatchEntry Property(const char16_t* name, DISPID id) {
    return DispProperty<DispatchObject, Get, Put>(name, id);
  }

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // 1 with a type information object (SetTypeInfo), else 0.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override;

  void SetTypeInfo(ITypeInfo* info);

 protected:
  DispatchObject() = default;
  virtual ~DispatchObject();
  virtual const DispatchMap& GetDispatchMap() const = 0;
  virtual const IID& DispatchIid() const { return IID_IDispatch; }

 private:
  ULONG refs_ = 1;
  ITypeInfo* typeInfo_ = nullptr;
};

}  // namespace com
