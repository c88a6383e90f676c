// What every container-side sink of the document's events shares: an
// IDispatch for the document's event interface that offers no type
// information and no names. A test's sink adds Invoke.
#pragma once

#include "shell/ComponentIds.h"
#include "shell/DravEvents.h"
#include "com/SimpleUnknown.h"

class DocumentEventSink : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
};
