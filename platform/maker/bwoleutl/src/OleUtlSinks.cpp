#include "bwoleutl/OleUtlSinks.h"

#include "com/OleControl.h"

namespace {

constexpr INT kDefaultSource = IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;

HRESULT FindPoint(IUnknown* object, REFIID iid, IConnectionPoint** point) {
  if (!object) return E_POINTER;
  IConnectionPointContainer* points = nullptr;
  HRESULT hr =
      object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
  if (FAILED(hr)) return hr;
  hr = points->FindConnectionPoint(iid, point);
  points->Release();
  return hr;
}

// The default source interface's identifier in the class information.
HRESULT DefaultSourceIid(ITypeInfo* classInfo, IID* iid) {
  TYPEATTR* attr = nullptr;
  if (FAILED(classInfo->GetTypeAttr(&attr))) return E_FAIL;
  UINT count = attr->cImplTypes;
  classInfo->ReleaseTypeAttr(attr);
  for (UINT i = 0; i < count; ++i) {
    INT flags = 0;
    HREFTYPE ref = 0;
    ITypeInfo* info = nullptr;
    if (FAILED(classInfo->GetImplTypeFlags(i, &flags)) ||
        (flags & kDefaultSource) != kDefaultSource ||
        FAILED(classInfo->GetRefTypeOfImplType(i, &ref)) ||
        FAILED(classInfo->GetRefTypeInfo(ref, &info))) {
      continue;
    }
    HRESULT hr = info->GetTypeAttr(&attr);
    if (SUCCEEDED(hr)) {
      *iid = attr->guid;
      info->ReleaseTypeAttr(attr);
    }
    info->Release();
    return SUCCEEDED(hr) ? S_OK : E_FAIL;
  }
  return E_FAIL;
}

}  // namespace

HRESULT OleUtlGetEventIid(IUnknown* object, IID* iid) {
  if (!object || !iid) return E_POINTER;
  IProvideClassInfo* provider = nullptr;
  HRESULT hr = object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider));
  if (FAILED(hr)) return hr;
  ITypeInfo* classInfo = nullptr;
  hr = provider->GetClassInfo(&classInfo);
  provider->Release();
  if (FAILED(hr)) return hr;
  hr = DefaultSourceIid(classInfo, iid);
  classInfo->Release();
  return hr;
}

HRESULT OleUtlConnectSink(IUnknown* object, REFIID iid, IUnknown* sink, DWORD* cookie) {
  IConnectionPoint* point = nullptr;
  HRESULT hr = FindPoint(object, iid, &point);
  if (FAILED(hr)) return hr;
  hr = point->Advise(sink, cookie);
  point->Release();
  return hr;
}

HRESULT OleUtlDisconnectSink(IUnknown* object, REFIID iid, DWORD cookie) {
  IConnectionPoint* point = nullptr;
  HRESULT hr = FindPoint(object, iid, &point);
  if (FAILED(hr)) return hr;
  hr = point->Unadvise(cookie);
  point->Release();
  return hr;
}
