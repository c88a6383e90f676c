/*
 * Implements an embeddable OLE object, made of a size and a block of native bytes, together with
 * its class factory and registration. A container loads, saves and activates it through the
 * standard OLE interfaces, while the IStandInEmbed calls act as the server's user who edits,
 * resizes, moves or closes it. Both sides meet in the same state: edits mark the object dirty, and
 * the advise holder carries notices to the container's sinks. A verb activates the object in place
 * if the site agrees, and otherwise counts it as open in a window of its own.
 */
#include "outside/EmbedServer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "com/ComApi.h"
#include "com/OleControl.h"
#include "com/Persist.h"
#include "com/SimpleUnknown.h"
#include "com/Storage.h"
#include "standin/ServerRegistration.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

constexpr char16_t kNativeStream[] = u"Native";
constexpr LONG kDefaultExtent = 5000;
constexpr char16_t kInPlaceWindowClass[] = u"BwStandInEmbedInPlace";

// The object's window while it is active in place: a child of the
// container's window.
HWND CreateInPlaceWindow(HWND parent, const RECT& position) {
  // The class is registered once, on the first call. If that fails, the zero is kept and later
  // calls also give null.
  static const ATOM registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kInPlaceWindowClass;
    return RegisterClassExW(&wc);
  }();
  if (!registered || !parent) return nullptr;
  // The window takes a position and a size, not two corners: a rectangle from (10, 20) to (110,
  // 70) gives a window of 100 by 50.
  return CreateWindowExW(0, kInPlaceWindowClass, u"", WS_CHILD | WS_VISIBLE, position.left,
                         position.top, position.right - position.left,
                         position.bottom - position.top, parent, nullptr, nullptr, nullptr);
}

// The object holds references to up to two sites: site_ until another is set, and inPlaceSite_ for
// as long as it is active in place. The in-place window exists only during that activation, and
// uiActive_ is true only while inPlaceSite_ is set.
class EmbedObject final
    : public com::CountedUnknown<IOleObject, IPersistStorage, IStandInEmbed, IOleInPlaceObject> {
 public:
  explicit EmbedObject(REFCLSID clsid) : clsid_(clsid) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // Each of the four interfaces has an IUnknown base of its own. COM compares objects by their
    // IUnknown pointer, so a query for it must always give the same one, here that of IOleObject.
    if (iid == IID_IUnknown || iid == IID_IOleObject) {
      *object = static_cast<IOleObject*>(this);
    } else if (iid == IID_IPersistStorage || iid == IID_IPersist) {
      *object = static_cast<IPersistStorage*>(this);
    } else if (iid == IID_IStandInEmbed) {
      *object = static_cast<IStandInEmbed*>(this);
    } else if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow) {
      *object = static_cast<IOleInPlaceObject*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  HRESULT SetClientSite(IOleClientSite* site) override {
    // The new site gets its reference before the old one loses its own, so setting the same site
    // again cannot destroy it in between.
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = site_;
    // The caller receives a reference of its own and has to release it.
    if (site_) site_->AddRef();
    return S_OK;
  }
  HRESULT SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  // Closing with unsaved changes that are to be kept saves them first, as
  // the server's own close does: the containers hear of the save, then of
  // the close. An object in place leaves its container's window first.
  HRESULT Close(DWORD saveOption) override {
    const bool save = saveOption == OLECLOSE_SAVEIFDIRTY;
    if (inPlaceSite_) {
      EndInPlace(save);
    } else if (save && dirty_) {
      advise_.SendOnSave();
    }
    if (open_ && site_) site_->OnShowWindow(FALSE);
    open_ = false;
    advise_.SendOnClose();
    return SetClientSite(nullptr);
  }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override {
    return advise_.Advise(sink, connection);
  }
  HRESULT Unadvise(DWORD connection) override { return advise_.Unadvise(connection); }
  // Every verb but open and hide is the primary verb: in place where the
  // site allows it, else in the server's own window.
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite* active, LONG, HWND parent, LPCRECT) override {
    // A site passed with the verb goes before the one set earlier.
    IOleClientSite* site = active ? active : site_;
    switch (verb) {
      case OLEIVERB_OPEN:
        return Open(site);
      case OLEIVERB_HIDE:
        if (open_ && site) site->OnShowWindow(FALSE);
        open_ = false;
        return S_OK;
      default:
        // OLEIVERB_INPLACEACTIVATE activates without the UI; the other verbs that come here ask
        // for the UI as well.
        return ActivateInPlace(site, parent, verb != OLEIVERB_INPLACEACTIVATE) ? S_OK : Open(site);
    }
  }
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
    // The two words of the extent take 8 bytes, and the copies below rely on them being there. A
    // stream of exactly 8 bytes is valid and leaves the native data empty.
    if (SUCCEEDED(hr) && size < sizeof(int32_t) * 2) hr = STG_E_READFAULT;
    std::vector<uint8_t> bytes;
    if (SUCCEEDED(hr)) {
      bytes.resize(size);
      ULONG read = 0;
      hr = stream->Read(bytes.data(), static_cast<ULONG>(size), &read);
      // A short read counts as a failure, since the unread rest of the buffer would otherwise pass
      // for native zeros.
      if (SUCCEEDED(hr) && read != size) hr = STG_E_READFAULT;
    }
    stream->Release();
    // No member has changed up to here, so a failed load leaves the object as it was.
    if (FAILED(hr)) return hr;
    int32_t cx = 0;
    int32_t cy = 0;
    std::memcpy(&cx, bytes.data(), sizeof cx);
    std::memcpy(&cy, bytes.data() + sizeof cx, sizeof cy);
    extent_ = SIZE{cx, cy};
    // What follows the extent is native data: a stream of 20 bytes gives 12 of them.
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
    // The extent is written as two 32-bit integers whatever the width of a LONG, which is the
    // layout Load reads back.
    const int32_t words[2] = {static_cast<int32_t>(extent_.cx), static_cast<int32_t>(extent_.cy)};
    hr = stream->Write(words, sizeof words, nullptr);
    if (SUCCEEDED(hr) && !native_.empty()) {
      hr = stream->Write(native_.data(), static_cast<ULONG>(native_.size()), nullptr);
    }
    stream->Release();
    return hr;
  }
  HRESULT SaveCompleted(IStorage*) override {
    // The dirty mark goes here and not in Save, so the object still counts as changed if the
    // container never completes the save.
    dirty_ = false;
    return S_OK;
  }
  // No storage pointer is kept between calls, so there is nothing to let go of.
  HRESULT HandsOffStorage() override { return S_OK; }

  HRESULT SetNative(const uint8_t* bytes, ULONG size) override {
    // A null pointer is accepted with size 0, which empties the native data.
    if (!bytes && size) return E_INVALIDARG;
    native_.assign(bytes, bytes + size);
    dirty_ = true;
    return S_OK;
  }
  // The size reported is the full one, even if less was copied: with 10 bytes held and room for 4,
  // it copies 4 and reports 10. A null buffer with capacity 0 therefore asks for the size alone.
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
    // The notice goes out after the new extent is stored, so a sink that asks for the size in
    // response gets the new one.
    advise_.SendOnViewChange(1);
    return S_OK;
  }
  HRESULT MoveFromServer(const RECT* position) override {
    if (!position) return E_POINTER;
    // This only asks the container for the move; the window itself moves when the container
    // answers through SetObjectRects. Without an in-place site there is no one to ask.
    return inPlaceSite_ ? inPlaceSite_->OnPosRectChange(position) : E_UNEXPECTED;
  }

  // IOleInPlaceObject.
  HRESULT GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  HRESULT InPlaceDeactivate() override {
    EndInPlace(true);
    return S_OK;
  }
  HRESULT UIDeactivate() override {
    // Only the UI state ends here: the window and the in-place site stay until InPlaceDeactivate
    // or Close.
    EndUI(true);
    return S_OK;
  }
  HRESULT SetObjectRects(LPCRECT position, LPCRECT) override {
    if (!position) return E_POINTER;
    if (!inPlaceSite_) return E_UNEXPECTED;
    if (window_) {
      MoveWindow(window_, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, TRUE);
    }
    return S_OK;
  }

 private:
  // The last reference may go while the object is still active in place. The window and both sites
  // are then let go without any notice to the container.
  ~EmbedObject() {
    if (window_) DestroyWindow(window_);
    if (inPlaceSite_) inPlaceSite_->Release();
    if (site_) site_->Release();
  }

  HRESULT Open(IOleClientSite* site) {
    if (site) site->OnShowWindow(TRUE);
    open_ = true;
    return S_OK;
  }
  // In place (and, with ui, UI active) when the site lets the object;
  // false when it does not.
  bool ActivateInPlace(IOleClientSite* site, HWND parent, bool ui) {
    // An object already in place skips this set-up, so a second verb can add the UI to it without
    // making another window.
    if (!inPlaceSite_) {
      IOleInPlaceSite* inPlace = nullptr;
      if (!site ||
          FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) {
        return false;
      }
      if (inPlace->CanInPlaceActivate() != S_OK) {
        inPlace->Release();
        return false;
      }
      // The reference from QueryInterface is kept here and given back by EndInPlace; the refusal
      // above has to release it at once.
      inPlaceSite_ = inPlace;
      inPlace->OnInPlaceActivate();
      RECT position{};
      RECT clip{};
      inPlace->GetWindowContext(&position, &clip);
      // The container may pass no parent window with the verb, and then the site is asked for its
      // own.
      if (!parent) inPlace->GetWindow(&parent);
      // The window may be null if it could not be made. The object still counts as in place, which
      // is why the other methods test window_ separately.
      window_ = CreateInPlaceWindow(parent, position);
    }
    if (ui && !uiActive_) {
      uiActive_ = true;
      inPlaceSite_->OnUIActivate();
    }
    return true;
  }
  // Unsaved changes are saved before the UI goes, so that the container
  // keeps what was edited in place (unless the close discards them).
  void EndUI(bool save) {
    if (!uiActive_) return;
    // The mark is cleared before the calls out, so a container that deactivates the UI again from
    // within them finds nothing left to do.
    uiActive_ = false;
    if (save && dirty_) {
      if (site_) site_->SaveObject();
      advise_.SendOnSave();
    }
    // No null check is needed: the UI becomes active only with a site present, and EndInPlace ends
    // the UI before it clears that site.
    inPlaceSite_->OnUIDeactivate(FALSE);
  }
  void EndInPlace(bool save) {
    if (!inPlaceSite_) return;
    // The UI goes first because EndUI still needs inPlaceSite_ to tell the container.
    EndUI(save);
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    IOleInPlaceSite* site = inPlaceSite_;
    // The member is cleared before the site is told, so a nested deactivation returns at once; the
    // local pointer keeps the reference for the last call and its release.
    inPlaceSite_ = nullptr;
    site->OnInPlaceDeactivate();
    site->Release();
  }

  const CLSID clsid_;
  com::OleAdviseHolder advise_;
  IOleClientSite* site_ = nullptr;
  // The site of the in-place activation (with a reference) and the
  // object's window in the container's window meanwhile.
  IOleInPlaceSite* inPlaceSite_ = nullptr;
  HWND window_ = nullptr;
  bool uiActive_ = false;
  // Shown in the server's own window.
  bool open_ = false;
  SIZE extent_{kDefaultExtent, kDefaultExtent};
  std::vector<uint8_t> native_;
  // Set by SetExtent, SetNative and ResizeFromServer; cleared by Load and SaveCompleted.
  bool dirty_ = false;
};

class EmbedFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit EmbedFactory(REFCLSID clsid) : clsid_(clsid) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object,
                                          [&] { return new EmbedObject(clsid_); });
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
  // After a successful registration the factory lives on through the reference held there; after a
  // failed one this release destroys it.
  factory->Release();
  return hr;
}

// Registers the class and writes both directions of the lookup: the ProgID's CLSID key holds the
// class id, and the class's ProgID key holds the name. For "Some.Doc" these are "Some.Doc\CLSID"
// and "CLSID\{...}\ProgID".
StandInEmbedProgID::StandInEmbedProgID(const char16_t* progId, REFCLSID clsid) : progId_(progId) {
  // A class id in braces takes 38 characters, and the terminating null makes 39.
  char16_t text[39] = {};
  StringFromGUID2(clsid, text, static_cast<int>(std::size(text)));
  classKey_ = std::u16string(u"CLSID\\") + text;
  RegisterStandInEmbedServerAs(clsid, &cookie_);
  RegSetValueW(HKEY_CLASSES_ROOT, (progId_ + u"\\CLSID").c_str(), REG_SZ, text, 0);
  RegSetValueW(HKEY_CLASSES_ROOT, (classKey_ + u"\\ProgID").c_str(), REG_SZ, progId_.c_str(), 0);
}

// Whole key trees are deleted, with anything else stored below them, so two of these objects for
// the same name or class must not overlap in lifetime.
StandInEmbedProgID::~StandInEmbedProgID() {
  CoRevokeClassObject(cookie_);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, progId_.c_str());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey_.c_str());
}
