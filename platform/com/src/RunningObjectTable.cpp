#include "com/RunningObjectTable.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

class RunningObjectTable final : public IRunningObjectTable {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IRunningObjectTable) {
      *object = static_cast<IRunningObjectTable*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The table lives as long as the process.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT Register(DWORD, IUnknown* object, IMoniker* name, DWORD* cookie) override {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!object || !name) return E_INVALIDARG;
    object->AddRef();
    name->AddRef();
    std::lock_guard<std::mutex> hold(lock_);
    *cookie = ++lastCookie_;
    entries_.push_back(Entry{*cookie, object, name});
    return S_OK;
  }
  HRESULT Revoke(DWORD cookie) override {
    Entry gone{};
    {
      std::lock_guard<std::mutex> hold(lock_);
      auto it = std::find_if(entries_.begin(), entries_.end(),
                             [&](const Entry& e) { return e.cookie == cookie; });
      if (it == entries_.end()) return E_INVALIDARG;
      gone = *it;
      entries_.erase(it);
    }
    // Released outside the lock: the object may revoke others as it goes.
    gone.name->Release();
    gone.object->Release();
    return S_OK;
  }
  HRESULT IsRunning(IMoniker* name) override {
    IUnknown* object = nullptr;
    if (FAILED(GetObject(name, &object))) return S_FALSE;
    object->Release();
    return S_OK;
  }
  // The monikers are compared outside the lock: a moniker's comparison is
  // outside code, which may ask the table again (from this thread or
  // another) or revoke registrations. The entries taken hold references,
  // so a registration revoked meanwhile stays alive until it is compared.
  HRESULT GetObject(IMoniker* name, IUnknown** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!name) return E_INVALIDARG;
    std::vector<Entry> registered;
    {
      std::lock_guard<std::mutex> hold(lock_);
      registered = entries_;
      for (const Entry& e : registered) {
        e.object->AddRef();
        e.name->AddRef();
      }
    }
    for (const Entry& e : registered) {
      if (!*object && e.name->IsEqual(name) == S_OK) {
        e.object->AddRef();
        *object = e.object;
      }
      e.name->Release();
      e.object->Release();
    }
    return *object ? S_OK : MK_E_UNAVAILABLE;
  }

 private:
  struct Entry {
    DWORD cookie;
    IUnknown* object;
    IMoniker* name;
  };
  std::mutex lock_;
  std::vector<Entry> entries_;
  DWORD lastCookie_ = 0;
};

}  // namespace

HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** table) {
  if (!table) return E_POINTER;
  *table = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  static RunningObjectTable process;
  *table = &process;
  return S_OK;
}
