// The numbered requests of a built-in control, as one table per control
// class. Each entry names a dispatch number and what the number answers:
// a get, a set, and a method (an invoke with the method flag). A control
// derives from CBxNumberedCtrl<Control> and gives a static Numbers()
// table; a number the table lacks, or an operation the entry lacks, goes
// on to the stock handling, which refuses what it does not know either
// (E_INVALIDARG).
//
// Setters follow one rule throughout: a value out of range, or equal to
// the current one, changes nothing and raises nothing; the request itself
// still succeeds, as a dialog never learns that a value was ignored.
#pragma once

#include <span>
#include <vector>

#include "BuiltInCtrl.h"
#include "HandedOverObject.h"
#include "win/VirtualMemory.h"

template <typename Control>
struct BxNumberEntry {
  DISPID id;
  HRESULT (Control::*get)(VARIANT* value) = nullptr;
  HRESULT (Control::*put)(const VARIANT& value) = nullptr;
  HRESULT (Control::*call)(const std::vector<VARIANT>& args, VARIANT* result) = nullptr;
};

template <typename Control, typename Base = CBxBuiltInCtrl>
class CBxNumberedCtrl : public Base {
 public:
  using Base::Base;

 protected:
  using Entry = BxNumberEntry<Control>;

  HRESULT GetOwnProperty(DISPID id, VARIANT* value) override {
    const Entry* entry = Find(id);
    if (!entry || !entry->get) return DISP_E_MEMBERNOTFOUND;
    return (Self()->*entry->get)(value);
  }
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override {
    const Entry* entry = Find(id);
    if (!entry || !entry->put) return DISP_E_MEMBERNOTFOUND;
    return (Self()->*entry->put)(value);
  }
  HRESULT CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                        VARIANT* result) override {
    const Entry* entry = Find(id);
    if (!(flags & DISPATCH_METHOD) || !entry || !entry->call) return DISP_E_MEMBERNOTFOUND;
    return (Self()->*entry->call)(args, result);
  }

 private:
  Control* Self() { return static_cast<Control*>(this); }
  static const Entry* Find(DISPID id) {
    for (const Entry& entry : Control::Numbers()) {
      if (entry.id == id) return &entry;
    }
    return nullptr;
  }
};

// An object a number takes or hands out travels as a VT_BYREF pointer to
// it; null or a value of another type is no object. An object of a class
// that is handed over (HandedOverObject.h) must be a live one of that
// class; for the others, a pointer to a block the process may not both
// read and write (as large as the object) is no object.
template <typename T>
T* BxVariantObject(const VARIANT& value) {
  if (value.vt != VT_BYREF || !value.byref) return nullptr;
  if constexpr (BxHandedOverClass<T>) {
    return CBxHandedOverMark<T>::IsLive(value.byref) ? static_cast<T*>(value.byref) : nullptr;
  } else {
    if (IsBadReadPtr(value.byref, sizeof(T)) || IsBadWritePtr(value.byref, sizeof(T))) {
      return nullptr;
    }
    return static_cast<T*>(value.byref);
  }
}
template <typename T>
VARIANT BxObjectVariant(T* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF;
  v.byref = object;
  return v;
}

// An event's argument at position index in the order the control gave
// them (the record holds them last first); 0 when it has fewer.
inline LONG BxEventArgument(const DISPPARAMS* params, UINT index) {
  if (!params || index >= params->cArgs) return 0;
  return BxVariantLong(params->rgvarg[params->cArgs - 1 - index]);
}

// The first argument of a method as a number; fallback without one.
inline LONG BxArgLong(const std::vector<VARIANT>& args, size_t index, LONG fallback = 0) {
  return index < args.size() ? BxVariantLong(args[index], fallback) : fallback;
}

// Accessibility events the controls raise beyond the window layer's own
// set (object id OBJID_CLIENT).
void BxRaiseControlEvent(DWORD event, HWND window, LONG childId);
