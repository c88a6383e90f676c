// The system's link object: source moniker, update option, binding to the
// source's object, and the container's requests passed to it.
#include "com/OleLink.h"

#include <atomic>

#include "OleLinkStorage.h"
#include "com/AdviseSink.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "storage/ComPtr.h"
#include "win/ByteOrder.h"

using com::storage::ComPtr;

namespace {

// The link's own stream in the storage it is saved into, beside what the
// bound source saves there: five u32 (version, flags with the link bit,
// update option, two reserved 0), then the source moniker as
// OleSaveToStream writes it.
constexpr char16_t kLinkStream[] = u"\1Ole";
constexpr uint32_t kLinkStreamVersion = 0x02000001;
constexpr uint32_t kLinkFlag = 1;
constexpr size_t kLinkHeadWords = 5;
constexpr size_t kVersionAt = 0;
constexpr size_t kFlagsAt = 4;
constexpr size_t kOptionAt = 8;
constexpr DWORD kStreamWrite = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kStreamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

using LinkHead = uint8_t[kLinkHeadWords * sizeof(uint32_t)];

// Reads the head of the storage's link stream; false without one or when
// it is short or names no link.
bool ReadLinkHead(IStorage* storage, IStream** stream, LinkHead head) {
  if (FAILED(storage->OpenStream(kLinkStream, nullptr, kStreamRead, 0, stream))) return false;
  ULONG read = 0;
  if (FAILED((*stream)->Read(head, sizeof(LinkHead), &read)) || read != sizeof(LinkHead) ||
      win::ReadU32LE(head + kVersionAt) != kLinkStreamVersion ||
      (win::ReadU32LE(head + kFlagsAt) & kLinkFlag) == 0) {
    (*stream)->Release();
    *stream = nullptr;
    return false;
  }
  return true;
}

class LinkObject final : public IOleObject, public IOleLink, public IPersistStorage {
 public:
  LinkObject() : relay_(*this) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleObject) {
      *object = static_cast<IOleObject*>(this);
    } else if (iid == IID_IOleLink) {
      *object = static_cast<IOleLink*>(this);
    } else if (iid == IID_IPersistStorage || iid == IID_IPersist) {
      *object = static_cast<IPersistStorage*>(this);
    } else {
      // The source's own interfaces: the link stands for its source here.
      return bound_ ? bound_->QueryInterface(iid, object) : E_NOINTERFACE;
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

  // IOleLink.
  HRESULT SetUpdateOptions(DWORD option) override {
    if (option != OLEUPDATE_ALWAYS && option != OLEUPDATE_ONCALL) return E_INVALIDARG;
    option_ = option;
    return S_OK;
  }
  HRESULT GetUpdateOptions(DWORD* option) override {
    if (!option) return E_POINTER;
    *option = option_;
    return S_OK;
  }
  HRESULT SetSourceMoniker(IMoniker* moniker, REFCLSID) override {
    UnbindSource();
    source_ = ComPtr<IMoniker>::Share(moniker);
    return S_OK;
  }
  HRESULT GetSourceMoniker(IMoniker** moniker) override {
    if (!moniker) return E_POINTER;
    *moniker = source_.get();
    if (!source_) return MK_E_UNAVAILABLE;
    source_->AddRef();
    return S_OK;
  }
  HRESULT GetSourceDisplayName(LPOLESTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!source_) return MK_E_UNAVAILABLE;
    return source_->GetDisplayName(nullptr, nullptr, name);
  }
  HRESULT BindToSource(DWORD, IBindCtx*) override { return bound_ ? S_OK : Bind(); }
  HRESULT GetBoundSource(IUnknown** source) override {
    if (!source) return E_POINTER;
    *source = bound_.get();
    if (!bound_) return E_FAIL;
    bound_->AddRef();
    return S_OK;
  }
  HRESULT UnbindSource() override {
    if (ComPtr<IOleObject> ole = BoundOle(); ole && boundCookie_) ole->Unadvise(boundCookie_);
    boundCookie_ = 0;
    bound_ = ComPtr<IUnknown>();
    return S_OK;
  }
  HRESULT Update(IBindCtx*) override {
    const HRESULT hr = Bind();
    if (SUCCEEDED(hr)) advise_.SendOnViewChange(kContentAspect);
    return hr;
  }

  // IOleObject: the site and the sinks are the link's; the rest goes to the
  // bound source.
  HRESULT SetClientSite(IOleClientSite* site) override {
    site_ = ComPtr<IOleClientSite>::Share(site);
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = site_.get();
    if (site_) site_->AddRef();
    return S_OK;
  }
  // Names and closing concern a running source only: an unbound link has
  // nothing to tell or close.
  HRESULT SetHostNames(LPCOLESTR app, LPCOLESTR name) override {
    if (!bound_) return S_OK;
    return Forward([&](IOleObject* ole) { return ole->SetHostNames(app, name); });
  }
  HRESULT Close(DWORD saveOption) override {
    if (!bound_) return S_OK;
    return Forward([&](IOleObject* ole) { return ole->Close(saveOption); });
  }
  HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite*, LONG index, HWND parent,
                 LPCRECT rect) override {
    return Forward(
        [&](IOleObject* ole) { return ole->DoVerb(verb, msg, site_.get(), index, parent, rect); });
  }
  HRESULT GetUserClassID(CLSID* clsid) override {
    return Forward([&](IOleObject* ole) { return ole->GetUserClassID(clsid); });
  }
  HRESULT SetExtent(DWORD aspect, SIZE* size) override {
    return Forward([&](IOleObject* ole) { return ole->SetExtent(aspect, size); });
  }
  HRESULT GetExtent(DWORD aspect, SIZE* size) override {
    return Forward([&](IOleObject* ole) { return ole->GetExtent(aspect, size); });
  }
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override {
    return Forward([&](IOleObject* ole) { return ole->GetMiscStatus(aspect, status); });
  }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override {
    return advise_.Advise(sink, connection);
  }
  HRESULT Unadvise(DWORD connection) override { return advise_.Unadvise(connection); }
  // An object that follows its source always is brought up to date by the
  // container as one on call is.
  HRESULT Update() override { return Update(nullptr); }
  HRESULT GetUserType(DWORD form, LPOLESTR* userType) override {
    return Forward([&](IOleObject* ole) { return ole->GetUserType(form, userType); });
  }
  HRESULT EnumVerbs(IEnumOLEVERB** verbs) override {
    return Forward([&](IOleObject* ole) { return ole->EnumVerbs(verbs); });
  }

  // IPersistStorage: the container saves what the link shows, as the
  // source's object saves it.
  HRESULT GetClassID(CLSID* clsid) override {
    return ForwardPersist([&](IPersistStorage* p) { return p->GetClassID(clsid); });
  }
  HRESULT IsDirty() override {
    return ForwardPersist([](IPersistStorage* p) { return p->IsDirty(); });
  }
  // A link is made for its source, never new in a storage.
  HRESULT InitNew(IStorage*) override { return E_UNEXPECTED; }
  // The source moniker and update option from the link stream, and the
  // object the link showed when saved, which it shows again until it is
  // updated; the source file is not read.
  HRESULT Load(IStorage* storage) override {
    if (!storage) return E_INVALIDARG;
    ComPtr<IStream> stream;
    LinkHead head{};
    if (!ReadLinkHead(storage, stream.Receive(), head)) return STG_E_READFAULT;
    const DWORD option = win::ReadU32LE(head + kOptionAt);
    if (option != OLEUPDATE_ALWAYS && option != OLEUPDATE_ONCALL) return STG_E_READFAULT;
    ComPtr<IMoniker> source;
    HRESULT hr =
        OleLoadFromStream(stream.get(), IID_IMoniker, reinterpret_cast<void**>(source.Receive()));
    if (FAILED(hr)) return hr;
    CLSID clsid{};
    hr = ReadClassStg(storage, &clsid);
    if (FAILED(hr)) return hr;
    ComPtr<IPersistStorage> shown;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStorage,
                          reinterpret_cast<void**>(shown.Receive()));
    if (SUCCEEDED(hr)) hr = shown->Load(storage);
    if (FAILED(hr)) return hr;
    SetSourceMoniker(source.get(), clsid);
    option_ = option;
    TakeBound(ComPtr<IUnknown>::Share(shown.get()));
    return S_OK;
  }
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override {
    if (!storage) return E_INVALIDARG;
    if (!source_) return OLE_E_BLANK;
    HRESULT hr = ForwardPersist([&](IPersistStorage* p) { return p->Save(storage, sameAsLoad); });
    if (FAILED(hr)) return hr;
    ComPtr<IStream> stream;
    hr = storage->CreateStream(kLinkStream, kStreamWrite, 0, 0, stream.Receive());
    if (FAILED(hr)) return hr;
    LinkHead head{};
    win::PutU32LE(head + kVersionAt, kLinkStreamVersion);
    win::PutU32LE(head + kFlagsAt, kLinkFlag);
    win::PutU32LE(head + kOptionAt, option_);
    hr = stream->Write(head, sizeof head, nullptr);
    ComPtr<IPersistStream> moniker;
    if (SUCCEEDED(hr)) {
      hr = source_->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(moniker.Receive()));
    }
    if (SUCCEEDED(hr)) hr = OleSaveToStream(moniker.get(), stream.get());
    return hr;
  }
  HRESULT SaveCompleted(IStorage* storage) override {
    return ForwardPersist([&](IPersistStorage* p) { return p->SaveCompleted(storage); });
  }
  HRESULT HandsOffStorage() override {
    return ForwardPersist([](IPersistStorage* p) { return p->HandsOffStorage(); });
  }

 private:
  static constexpr DWORD kContentAspect = 1;

  // Passes the bound source's notifications on to the link's sinks.
  class Relay final : public IAdviseSink {
   public:
    explicit Relay(LinkObject& link) : link_(link) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
      if (!object) return E_POINTER;
      if (iid == IID_IUnknown || iid == IID_IAdviseSink) {
        *object = static_cast<IAdviseSink*>(this);
        return S_OK;
      }
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // Lives as long as the link, which unadvises it before it goes.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnDataChange(FORMATETC*, STGMEDIUM*) override { link_.advise_.SendOnDataChange(); }
    void OnViewChange(DWORD aspect, LONG) override { link_.advise_.SendOnViewChange(aspect); }
    void OnRename(IMoniker* moniker) override { link_.advise_.SendOnRename(moniker); }
    void OnSave() override { link_.advise_.SendOnSave(); }
    void OnClose() override { link_.advise_.SendOnClose(); }

   private:
    LinkObject& link_;
  };

  ~LinkObject() { UnbindSource(); }

  // Binds the source moniker and takes its object in place of the one
  // bound before; a failure keeps what was bound.
  HRESULT Bind() {
    if (!source_) return OLE_E_BLANK;
    ComPtr<IUnknown> object;
    HRESULT hr = source_->BindToObject(nullptr, nullptr, IID_IUnknown,
                                       reinterpret_cast<void**>(object.Receive()));
    if (FAILED(hr)) return hr;
    TakeBound(object);
    return S_OK;
  }
  // Shows the object in place of the one bound before and hears its
  // notifications.
  void TakeBound(ComPtr<IUnknown> object) {
    UnbindSource();
    bound_ = std::move(object);
    if (ComPtr<IOleObject> ole = BoundOle(); ole && FAILED(ole->Advise(&relay_, &boundCookie_))) {
      boundCookie_ = 0;
    }
  }
  ComPtr<IOleObject> BoundOle() const {
    ComPtr<IOleObject> ole;
    if (bound_) bound_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(ole.Receive()));
    return ole;
  }
  // The call on the source's IOleObject, bound first when the link is not.
  template <typename Call>
  HRESULT Forward(Call call) {
    if (HRESULT hr = BindToSource(0, nullptr); FAILED(hr)) return hr;
    ComPtr<IOleObject> ole = BoundOle();
    return ole ? call(ole.get()) : E_NOINTERFACE;
  }
  template <typename Call>
  HRESULT ForwardPersist(Call call) {
    if (HRESULT hr = BindToSource(0, nullptr); FAILED(hr)) return hr;
    ComPtr<IPersistStorage> persist;
    bound_->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(persist.Receive()));
    return persist ? call(persist.get()) : E_NOINTERFACE;
  }

  std::atomic<ULONG> refs_{1};
  Relay relay_;
  com::OleAdviseHolder advise_;
  ComPtr<IMoniker> source_;
  ComPtr<IUnknown> bound_;
  DWORD boundCookie_ = 0;
  ComPtr<IOleClientSite> site_;
  DWORD option_ = OLEUPDATE_ALWAYS;
};

}  // namespace

bool IsLinkStorage(IStorage* storage) {
  ComPtr<IStream> stream;
  LinkHead head{};
  return storage && ReadLinkHead(storage, stream.Receive(), head);
}

HRESULT LoadLinkFromStorage(IStorage* storage, REFIID iid, IOleClientSite* site, void** object) {
  auto link = ComPtr<LinkObject>::Adopt(new LinkObject);
  HRESULT hr = link->Load(storage);
  if (SUCCEEDED(hr) && site) hr = link->SetClientSite(site);
  if (FAILED(hr)) return hr;
  return link->QueryInterface(iid, object);
}

HRESULT OleCreateLink(IMoniker* source, REFIID iid, DWORD, FORMATETC*, IOleClientSite* site,
                      IStorage*, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!source) return E_INVALIDARG;
  auto link = ComPtr<LinkObject>::Adopt(new LinkObject);
  link->SetSourceMoniker(source, CLSID{});
  HRESULT hr = link->BindToSource(0, nullptr);
  if (SUCCEEDED(hr) && site) hr = link->SetClientSite(site);
  if (FAILED(hr)) return hr;
  return link->QueryInterface(iid, object);
}

HRESULT OleCreateLinkToFile(LPCOLESTR fileName, REFIID iid, DWORD render, FORMATETC* format,
                            IOleClientSite* site, IStorage* storage, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!fileName) return E_INVALIDARG;
  ComPtr<IMoniker> moniker;
  HRESULT hr = CreateFileMoniker(fileName, moniker.Receive());
  if (FAILED(hr)) return hr;
  return OleCreateLink(moniker.get(), iid, render, format, site, storage, object);
}
