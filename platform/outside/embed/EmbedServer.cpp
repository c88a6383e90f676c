#include "outside/EmbedServer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "com/ComApi.h"
#include "com/OleControl.h"
#include "com/Persist.h"
#include "com/SimpleUnknown.h"
#include "com/Storage.h"

namespace {

constexpr char16_t kNativeStream[] = u"Native";
constexpr LONG kDefaultExtent = 5000;

class EmbedObject final : public IOleObject, public IPersistStorage, public IStandInEmbed {
 public:
  explicit EmbedObject(REFCLSID clsid) : clsid_(clsid) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleObject) {
      *object = static_cast<IOleObject*>(this);
    } else if (iid == IID_IPersistStorage || iid == IID_IPersist) {
      *object = static_cast<IPersistStorage*>(this);
    } else if (iid == IID_IStandInEmbed) {
      *object = static_cast<IStandInEmbed*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetClientSite(IOleClientSite* site) override {
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  // Closing with unsaved changes that are to be kept saves them first, as
  // the server's own close does: the containers hear of the save, then of
  // the close.
  HRESULT Close(DWORD saveOption) override {
    if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_) advise_.SendOnSave();
    advise_.SendOnClose();
    return SetClientSite(nullptr);
  }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override {
    return advise_.Advise(sink, connection);
  }
  HRESULT Unadvise(DWORD connection) override { return advise_.Unadvise(connection); }
  HRESULT DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
  HRESULT GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
  HRESULT SetExtent(DWORD, SIZE* size) override {
    if (!size) return E_INVALIDARG;
    extent_ = *size;
    dirty_ = true;
    return S_OK;
  }
  HRESULT GetExtent(DWORD, SIZE* size) override {
    if (!size) return E_INVALIDARG;
    *size = extent_;
    return S_OK;
  }
  HRESULT GetMiscStatus(DWORD, DWORD* status) override {
    if (!status) return E_POINTER;
    *status = 0;
    return S_OK;
  }

  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = clsid_;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT InitNew(IStorage* storage) override { return storage ? S_OK : E_INVALIDARG; }
  // The stream holds the extent (two 32-bit words) and the native bytes.
  HRESULT Load(IStorage* storage) override {
    if (!storage) return E_INVALIDARG;
    IStream* stream = nullptr;
    HRESULT hr =
        storage->OpenStream(kNativeStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr)) return hr;
    STATSTG stat{};
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    const uint64_t size = stat.cbSize.QuadPart;
    if (SUCCEEDED(hr) && size < sizeof(int32_t) * 2) hr = STG_E_READFAULT;
    std::vector<uint8_t> bytes;
    if (SUCCEEDED(hr)) {
      bytes.resize(size);
      ULONG read = 0;
      hr = stream->Read(bytes.data(), static_cast<ULONG>(size), &read);
      if (SUCCEEDED(hr) && read != size) hr = STG_E_READFAULT;
    }
    stream->Release();
    if (FAILED(hr)) return hr;
    int32_t cx = 0;
    int32_t cy = 0;
    std::memcpy(&cx, bytes.data(), sizeof cx);
    std::memcpy(&cy, bytes.data() + sizeof cx, sizeof cy);
    extent_ = SIZE{cx, cy};
    native_.assign(bytes.begin() + sizeof(int32_t) * 2, bytes.end());
    dirty_ = false;
    return S_OK;
  }
  HRESULT Save(IStorage* storage, BOOL) override {
    if (!storage) return E_INVALIDARG;
    IStream* stream = nullptr;
    HRESULT hr = storage->CreateStream(
        kNativeStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    const int32_t words[2] = {static_cast<int32_t>(extent_.cx), static_cast<int32_t>(extent_.cy)};
    hr = stream->Write(words, sizeof words, nullptr);
    if (SUCCEEDED(hr) && !native_.empty()) {
      hr = stream->Write(native_.data(), static_cast<ULONG>(native_.size()), nullptr);
    }
    stream->Release();
    return hr;
  }
  HRESULT SaveCompleted(IStorage*) override {
    dirty_ = false;
    return S_OK;
  }
  HRESULT HandsOffStorage() override { return S_OK; }

  HRESULT SetNative(const uint8_t* bytes, ULONG size) override {
    if (!bytes && size) return E_INVALIDARG;
    native_.assign(bytes, bytes + size);
    dirty_ = true;
    return S_OK;
  }
  HRESULT GetNative(uint8_t* bytes, ULONG capacity, ULONG* size) override {
    if (!size || (!bytes && capacity)) return E_INVALIDARG;
    *size = static_cast<ULONG>(native_.size());
    const size_t copied = std::min<size_t>(capacity, native_.size());
    if (copied) std::memcpy(bytes, native_.data(), copied);
    return S_OK;
  }
  HRESULT SaveFromServer() override {
    advise_.SendOnSave();
    return S_OK;
  }
  HRESULT CloseFromServer() override { return Close(OLECLOSE_SAVEIFDIRTY); }
  HRESULT ResizeFromServer(LONG width, LONG height) override {
    extent_ = SIZE{width, height};
    dirty_ = true;
    advise_.SendOnViewChange(1);
    return S_OK;
  }

 private:
  ~EmbedObject() {
    if (site_) site_->Release();
  }

  const CLSID clsid_;
  std::atomic<ULONG> refs_{1};
  com::OleAdviseHolder advise_;
  IOleClientSite* site_ = nullptr;
  SIZE extent_{kDefaultExtent, kDefaultExtent};
  std::vector<uint8_t> native_;
  bool dirty_ = false;
};

class EmbedFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit EmbedFactory(REFCLSID clsid) : clsid_(clsid) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* made = new EmbedObject(clsid_);
    const HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  const CLSID clsid_;
};

}  // namespace

HRESULT RegisterStandInEmbedServer(DWORD* cookie) {
  return RegisterStandInEmbedServerAs(CLSID_StandInEmbed, cookie);
}

HRESULT RegisterStandInEmbedServerAs(REFCLSID clsid, DWORD* cookie) {
  auto* factory = new EmbedFactory(clsid);
  const HRESULT hr =
      CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
  factory->Release();
  return hr;
}
