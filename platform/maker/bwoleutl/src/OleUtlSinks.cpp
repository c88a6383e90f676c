/*
 * Finds an object's default event interface through its type information and connects sinks to its
 * connection points. The event lookups build on one another: OleUtlGetEventTypeInfo gets the type
 * information, from which the IID or an event's name is read. Connecting and disconnecting each
 * look the connection point up afresh, so the cookie is the only state a caller keeps between
 * them.
 */
#include "bwoleutl/OleUtlSinks.h"

#include "com/OleControl.h"

namespace {

// Both bits must be set: the mask is 1 | 2 = 3, so a default interface that is not a source (flags
// 1) gives 1 & 3 = 1 and is passed over.
constexpr INT kDefaultSource = IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;

HRESULT FindPoint(IUnknown* object, REFIID iid, IConnectionPoint** point) {
  if (!object) return E_POINTER;
  IConnectionPointContainer* points = nullptr;
  HRESULT hr =
      object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
  if (FAILED(hr)) return hr;
  hr = points->FindConnectionPoint(iid, point);
  // The point found holds its own reference, so the container can go; the caller releases the
  // point.
  points->Release();
  return hr;
}

// The default source interface of the class information.
HRESULT DefaultSourceInfo(ITypeInfo* classInfo, ITypeInfo** info) {
  TYPEATTR* attr = nullptr;
  if (FAILED(classInfo->GetTypeAttr(&attr))) return E_FAIL;
  // The count is copied out because attr may not be read after ReleaseTypeAttr.
  UINT count = attr->cImplTypes;
  classInfo->ReleaseTypeAttr(attr);
  for (UINT i = 0; i < count; ++i) {
    INT flags = 0;
    HREFTYPE ref = 0;
    // An entry that fails at any step is skipped, and the search goes on with the next.
    if (SUCCEEDED(classInfo->GetImplTypeFlags(i, &flags)) &&
        (flags & kDefaultSource) == kDefaultSource &&
        SUCCEEDED(classInfo->GetRefTypeOfImplType(i, &ref)) &&
        SUCCEEDED(classInfo->GetRefTypeInfo(ref, info))) {
      return S_OK;
    }
  }
  return E_FAIL;
}

}  // namespace

HRESULT OleUtlGetEventTypeInfo(IUnknown* object, ITypeInfo** info) {
  if (!object || !info) return E_POINTER;
  *info = nullptr;
  IProvideClassInfo* provider = nullptr;
  HRESULT hr = object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider));
  if (FAILED(hr)) return hr;
  ITypeInfo* classInfo = nullptr;
  hr = provider->GetClassInfo(&classInfo);
  provider->Release();
  if (FAILED(hr)) return hr;
  hr = DefaultSourceInfo(classInfo, info);
  // The interface's type information carries a separate reference, which passes to the caller.
  classInfo->Release();
  return hr;
}

HRESULT OleUtlGetEventIid(IUnknown* object, IID* iid) {
  if (!iid) return E_POINTER;
  ITypeInfo* info = nullptr;
  HRESULT hr = OleUtlGetEventTypeInfo(object, &info);
  if (FAILED(hr)) return hr;
  TYPEATTR* attr = nullptr;
  hr = info->GetTypeAttr(&attr);
  if (SUCCEEDED(hr)) {
    *iid = attr->guid;
    info->ReleaseTypeAttr(attr);
  }
  info->Release();
  // A failure to read the attributes becomes E_FAIL, while lookup failures above keep their own
  // codes.
  return SUCCEEDED(hr) ? S_OK : E_FAIL;
}

HRESULT OleUtlGetEventName(IUnknown* object, DISPID id, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  ITypeInfo* info = nullptr;
  HRESULT hr = OleUtlGetEventTypeInfo(object, &info);
  if (FAILED(hr)) return hr;
  UINT count = 0;
  // Room for one name yields the member's own name without those of its parameters.
  hr = info->GetNames(id, name, 1, &count);
  info->Release();
  if (SUCCEEDED(hr) && count == 1) return S_OK;
  // Covers a name that was set although the call failed or the count was not 1, so the caller
  // never has to free anything after an error.
  if (*name) SysFreeString(*name);
  *name = nullptr;
  return FAILED(hr) ? hr : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT OleUtlConnectSink(IUnknown* object, REFIID iid, IUnknown* sink, DWORD* cookie) {
  IConnectionPoint* point = nullptr;
  HRESULT hr = FindPoint(object, iid, &point);
  if (FAILED(hr)) return hr;
  // The cookie is valid only for this point, so OleUtlDisconnectSink needs the same object and
  // iid.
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
