/*
 * Answers IDispatch calls from static tables of entries instead of a type library. DispatchInvoke
 * finds the entry for an ID, lets ChooseThunk pick the getter, method or setter, and runs that
 * thunk with a DispatchCall, which hides the reversed argument order of DISPPARAMS. Thunks report
 * failure by HRESULT or by throwing DispatchException, which becomes EXCEPINFO. DispatchObject
 * puts reference counting and an optional type info around this, and its subclasses supply the
 * map.
 */
#include "com/DispatchMap.h"

#include "AutomationNames.h"

namespace com {

namespace {

// Searches the map itself before its bases and stops at the first match, so a derived entry hides
// a base entry with the same ID or name.
template <class Match>
const DispatchEntry* FindEntry(const DispatchMap& map, Match match) {
  for (const DispatchMap* m = &map; m; m = m->base) {
    for (const DispatchEntry& entry : m->entries) {
      if (match(entry)) return &entry;
    }
  }
  return nullptr;
}

// Overwrites the structure without freeing old strings. The new strings belong to the caller of
// Invoke.
void FillExcepInfo(const DispatchException& e, EXCEPINFO* info) {
  *info = EXCEPINFO{};
  info->scode = e.scode;
  info->bstrDescription = AllocBstr(e.description);
  info->bstrSource = AllocBstr(e.source);
}

// Which of the entry's thunks answers this kind of call; null when none.
HRESULT ChooseThunk(const DispatchEntry& entry, WORD flags, const DISPPARAMS& params,
                    DispatchThunk* thunk) {
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    bool byValue = flags & DISPATCH_PROPERTYPUT;
    // Both kinds of put share one thunk; a put by reference alone also needs the entry's
    // putByReference.
    if (!entry.put || (!byValue && !entry.putByReference)) return DISP_E_MEMBERNOTFOUND;
    // A put must name exactly one argument, the new value, under DISPID_PROPERTYPUT.
    if (params.cNamedArgs != 1 || !params.rgdispidNamedArgs ||
        params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return DISP_E_PARAMNOTFOUND;
    }
    *thunk = entry.put;
    return S_OK;
  }
  if (params.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  // The get slot also holds a method's thunk. A method with a result may be read like a property,
  // and a property may be called like a method, since some callers cannot tell the two apart.
  bool answers =
      entry.kind == DispatchKind::kMethod
          ? (flags & DISPATCH_METHOD) || ((flags & DISPATCH_PROPERTYGET) && entry.hasResult)
          : (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) && entry.get;
  if (!answers) return DISP_E_MEMBERNOTFOUND;
  *thunk = entry.get;
  return S_OK;
}

}  // namespace

// The value of a put is a named argument but still counts as one: 3 arguments with 1 named give 3
// - 1 + 1 = 3.
DispatchCall::DispatchCall(DISPPARAMS* params, bool put, VARIANT* result, UINT* argErr)
    : params_(params),
      count_(params->cArgs - params->cNamedArgs + (put ? 1 : 0)),
      put_(put),
      result_(result),
      argErr_(argErr) {}

VARIANT* DispatchCall::Arg(UINT index) const {
  if (index >= count_) return nullptr;
  // The put's value (the named argument) is rgvarg[0] and comes last; the
  // positional arguments lie after the named ones in reverse order.
  if (put_ && index == count_ - 1) return &params_->rgvarg[0];
  // With 3 positional arguments, index 0 is rgvarg[2] and index 2 is rgvarg[0].
  return &params_->rgvarg[params_->cArgs - 1 - index];
}

// Passes hr through and, on failure, reports the argument's place in rgvarg rather than its
// logical index: index 0 of 3 positional arguments is reported as 2.
HRESULT DispatchCall::Check(UINT index, HRESULT hr) const {
  if (FAILED(hr) && argErr_ && index < count_) {
    *argErr_ = static_cast<UINT>(Arg(index) - params_->rgvarg);
  }
  return hr;
}

// Automation callers mark a skipped optional argument with this error value, so it counts as
// absent like one beyond the end.
bool IsMissingArg(const VARIANT* arg) {
  return !arg || (arg->vt == VT_ERROR && arg->scode == DISP_E_PARAMNOTFOUND);
}

const DispatchEntry* FindDispatchEntry(const DispatchMap& map, DISPID id) {
  return FindEntry(map, [id](const DispatchEntry& e) { return e.id == id; });
}

const DispatchEntry* FindDispatchEntry(const DispatchMap& map, std::u16string_view name) {
  return FindEntry(map,
                   [name](const DispatchEntry& e) { return SameAutomationName(e.name, name); });
}

// Only the member name is looked up. Names after the first stand for parameters and get
// DISPID_UNKNOWN, so a count above 1 returns DISP_E_UNKNOWNNAME even when ids[0] is valid.
HRESULT DispatchGetIDsOfNames(const DispatchMap& map, REFIID iid, LPOLESTR* names, UINT count,
                              DISPID* ids) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0) return E_INVALIDARG;
  const DispatchEntry* entry = names[0] ? FindDispatchEntry(map, names[0]) : nullptr;
  ids[0] = entry ? entry->id : DISPID_UNKNOWN;
  for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return entry && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

// Arguments are validated before the lookup, because ChooseThunk and DispatchCall index rgvarg and
// subtract the counts unchecked.
HRESULT DispatchInvoke(const DispatchMap& map, void* object, DISPID id, REFIID iid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!params || params->cNamedArgs > params->cArgs) return E_INVALIDARG;
  if (params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
  const DispatchEntry* entry = FindDispatchEntry(map, id);
  if (!entry) return DISP_E_MEMBERNOTFOUND;
  DispatchThunk thunk = nullptr;
  HRESULT hr = ChooseThunk(*entry, flags, *params, &thunk);
  if (FAILED(hr)) return hr;
  // The caller's result may hold garbage, so it is made empty before the thunk can fail or leave
  // it unset.
  if (result) VariantInit(result);
  bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  // A put yields no value, so its thunk sees no result slot.
  DispatchCall call(params, put, put ? nullptr : result, argErr);
  try {
    return thunk(object, call);
  } catch (const DispatchException& e) {
    if (excepInfo) FillExcepInfo(e, excepInfo);
    return DISP_E_EXCEPTION;
  }
}

namespace dispatch_detail {

void StoreResult(VARIANT* out, short value) {
  out->vt = VT_I2;
  out->iVal = value;
}
void StoreResult(VARIANT* out, LONG value) {
  out->vt = VT_I4;
  out->lVal = value;
}
void StoreResult(VARIANT* out, float value) {
  out->vt = VT_R4;
  out->fltVal = value;
}
void StoreResult(VARIANT* out, double value) {
  out->vt = VT_R8;
  out->dblVal = value;
}
void StoreResult(VARIANT* out, bool value) {
  out->vt = VT_BOOL;
  out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}
void StoreResult(VARIANT* out, std::u16string_view value) {
  out->vt = VT_BSTR;
  out->bstrVal = AllocBstr(value);
}
// No AddRef here: the variant takes over the reference that came with the pointer. The IUnknown
// overload does the same.
void StoreResult(VARIANT* out, IDispatch* value) {
  out->vt = VT_DISPATCH;
  out->pdispVal = value;
}
void StoreResult(VARIANT* out, IUnknown* value) {
  out->vt = VT_UNKNOWN;
  out->punkVal = value;
}
// A shallow copy, so a string or interface inside changes hands and the source must not be cleared
// afterwards.
void StoreResult(VARIANT* out, const VARIANT& value) { *out = value; }

// Ownership moves to result by plain copy. With no result wanted, clearing frees the string or
// drops the reference.
void DeliverResult(VARIANT* stored, VARIANT* result) {
  if (result) {
    *result = *stored;
  } else {
    VariantClear(stored);
  }
}

}  // namespace dispatch_detail

DispatchObject::~DispatchObject() {
  if (typeInfo_) typeInfo_->Release();
}

HRESULT DispatchObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DispatchIid()) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() { return ++refs_; }

ULONG DispatchObject::Release() {
  // The count is kept in a local because the member is gone after delete.
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = typeInfo_ ? 1 : 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = nullptr;
  if (index != 0 || !typeInfo_) return DISP_E_BADINDEX;
  typeInfo_->AddRef();
  *info = typeInfo_;
  return S_OK;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return DispatchGetIDsOfNames(GetDispatchMap(), iid, names, count, ids);
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  // The thunks get this as void*, so they must cast it back to DispatchObject* before going to a
  // derived class.
  return DispatchInvoke(GetDispatchMap(), this, id, iid, flags, params, result, excepInfo, argErr);
}

void DispatchObject::SetTypeInfo(ITypeInfo* info) {
  // Adding before releasing keeps the object alive when info is the one already held.
  if (info) info->AddRef();
  if (typeInfo_) typeInfo_->Release();
  typeInfo_ = info;
}

}  // namespace com
