/*
 * Implements the bind context: a set of objects kept alive for the length of a binding, a table of
 * named object parameters, and the bind options. Both collections own one reference per entry,
 * given back when the entry is revoked or replaced, or when the context is destroyed. The running
 * object table is not kept here but fetched from the global function on request.
 */
#include "com/BindCtx.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "com/RunningObjectTable.h"
#include "com/SimpleUnknown.h"

namespace {

constexpr DWORD kReadWrite = 2;

class BindContext final : public com::SimpleUnknown<IBindCtx, IID_IBindCtx> {
 public:
  ~BindContext() override {
    ReleaseBoundObjects();
    for (auto& [key, object] : params_) object->Release();
  }

  HRESULT RegisterObjectBound(IUnknown* object) override {
    if (!object) return E_INVALIDARG;
    object->AddRef();
    bound_.push_back(object);
    return S_OK;
  }
  // An object registered twice is in the list twice with two references; one call removes the
  // first match and releases once.
  HRESULT RevokeObjectBound(IUnknown* object) override {
    auto it = std::find(bound_.begin(), bound_.end(), object);
    if (!object || it == bound_.end()) return MK_E_NOTBOUND;
    bound_.erase(it);
    object->Release();
    return S_OK;
  }
  HRESULT ReleaseBoundObjects() override {
    std::vector<IUnknown*> bound;
    // The list is emptied before the releases, so an object that calls back into the context from
    // Release does not change the vector being walked.
    bound.swap(bound_);
    for (IUnknown* object : bound) object->Release();
    return S_OK;
  }
  HRESULT SetBindOptions(BIND_OPTS* options) override {
    if (!options || options->cbStruct < sizeof(BIND_OPTS)) return E_INVALIDARG;
    options_ = *options;
    // A caller may pass a larger structure, but just the BIND_OPTS part is copied; the stored size
    // must say so, because GetBindOptions hands it out.
    options_.cbStruct = sizeof(BIND_OPTS);
    return S_OK;
  }
  HRESULT GetBindOptions(BIND_OPTS* options) override {
    if (!options || options->cbStruct < sizeof(BIND_OPTS)) return E_INVALIDARG;
    *options = options_;
    return S_OK;
  }
  HRESULT GetRunningObjectTable(IRunningObjectTable** table) override {
    if (!table) return E_INVALIDARG;
    return ::GetRunningObjectTable(0, table);
  }
  HRESULT RegisterObjectParam(LPOLESTR key, IUnknown* object) override {
    if (!key || !object) return E_INVALIDARG;
    object->AddRef();
    // A new key gets a null slot. The new object already has its reference here, so registering
    // the same object again under its key cannot destroy it when the old reference goes.
    IUnknown*& slot = params_[key];
    if (slot) slot->Release();
    slot = object;
    return S_OK;
  }
  HRESULT GetObjectParam(LPOLESTR key, IUnknown** object) override {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    auto it = key ? params_.find(key) : params_.end();
    if (it == params_.end()) return E_FAIL;
    it->second->AddRef();
    *object = it->second;
    return S_OK;
  }
  HRESULT EnumObjectParam(IEnumString** keys) override {
    if (keys) *keys = nullptr;
    return E_NOTIMPL;
  }
  HRESULT RevokeObjectParam(LPOLESTR key) override {
    auto it = key ? params_.find(key) : params_.end();
    if (it == params_.end()) return S_FALSE;
    it->second->Release();
    params_.erase(it);
    return S_OK;
  }

 private:
  std::vector<IUnknown*> bound_;
  std::map<std::u16string, IUnknown*> params_;
  BIND_OPTS options_{sizeof(BIND_OPTS), 0, kReadWrite, 0};
};

}  // namespace

HRESULT CreateBindCtx(DWORD reserved, IBindCtx** context) {
  if (!context) return E_INVALIDARG;
  *context = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  *context = new BindContext;
  return S_OK;
}
