// The automation side of a stand-in control that callers reach by member
// number alone: it has no type information and knows no names.
#pragma once

#include "com/Dispatch.h"

namespace outside::standin {

// Base is the object's class below this one (an IDispatch-derived
// interface with its IUnknown); the derived control answers Invoke.
template <class Base>
class NamelessDispatch : public Base {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  // Every name asked is unknown, and its number says so.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }

 protected:
  using Base::Base;
};

}  // namespace outside::standin
