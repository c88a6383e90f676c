/*
 * Registers four embeddable OLE controls that share one implementation and differ by class id. The
 * object's constructor registers a factory for each class and links its ProgID and CLSID in the
 * registry; the destructor undoes both. A container sees a regular embedded object with a client
 * site, extent, storage, class information and events. What the container does, such as the last
 * verb, updates and copy preparations, is counted or kept and can be read back through
 * IStandInControl. Properties set by name live in memory alone, as storage holds just the extent.
 */
#include "outside/StandInControls.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "com/AdviseSink.h"
#include "com/ComApi.h"
#include "com/ConnectionPoint.h"
#include "com/OleControl.h"
#include "com/Persist.h"
#include "com/SimpleUnknown.h"
#include "com/Storage.h"
#include "com/TypeLib.h"
#include "outside/PictureControl.h"
#include "standin/ServerRegistration.h"
#include "win/Registry.h"

namespace {

// Identifies the type library that GetClassInfo builds in memory from the tables below.
constexpr GUID kLibId = com::MakeGuid("6C2F5D3D-8B4E-4F22-A062-3E1B7C8D9F01");
constexpr char16_t kContentsStream[] = u"Contents";
constexpr DISPID kImageWidthId = 1001;
constexpr DISPID kImageHeightId = 1002;
// Properties stored by name are numbered from here.
constexpr DISPID kFirstPropertyId = 2000;
// Reported for each class alike: the object is edited in place and wants to be active whenever it
// is visible.
constexpr DWORD kControlStatus = OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;

constexpr com::MemberDescription kEventMembers[] = {
    {kStandInClickEvent, INVOKE_FUNC, u"Click", {}},
    {kStandInErrorEvent, INVOKE_FUNC, u"Error", {}},
};
// Marks the events interface as the default source, which is how a container reading the class
// information finds out what to connect to.
constexpr com::ImplTypeDescription kControlImpl[] = {
    {IID_StandInControlEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};

struct ControlClass {
  const CLSID* clsid;
  const char16_t* progId;
};
// The constructor and destructor walk this table and pair entry i with cookie i, so the cookie
// array must be as long as the table. Each class also needs an entry in kTypes, or GetClassInfo
// cannot find it.
constexpr ControlClass kClasses[] = {
    {&CLSID_StandInPictureCtrl, u"BW.PictureCtrl.1"},
    {&CLSID_StandInChart, u"BW.Chart.1"},
    {&CLSID_StandInMovieCtrl, u"BW.MovieCtrl.1"},
    {&CLSID_StandInMarqueeCtrl, u"BW.ImitateMarqueeCtrl.1"},
};

constexpr com::TypeDescription kTypes[] = {
    {IID_StandInControlEvents,
     TKIND_DISPATCH,
     u"StandInControlEvents",
     nullptr,
     0,
     kEventMembers,
     {}},
    {CLSID_StandInPictureCtrl,
     TKIND_COCLASS,
     u"PictureCtrl",
     nullptr,
     TYPEFLAG_FCANCREATE,
     {},
     kControlImpl},
    {CLSID_StandInChart, TKIND_COCLASS, u"Chart", nullptr, TYPEFLAG_FCANCREATE, {}, kControlImpl},
    {CLSID_StandInMovieCtrl,
     TKIND_COCLASS,
     u"MovieCtrl",
     nullptr,
     TYPEFLAG_FCANCREATE,
     {},
     kControlImpl},
    {CLSID_StandInMarqueeCtrl,
     TKIND_COCLASS,
     u"ImitateMarqueeCtrl",
     nullptr,
     TYPEFLAG_FCANCREATE,
     {},
     kControlImpl},
};
constexpr com::TypeLibDescription kLib{kLibId,  1,       0,     0, 0, u"StandInControls",
                                       nullptr, nullptr, kTypes};

// One object serves all four classes, and clsid_ decides the few differences: IBwPictureControl is
// offered by the picture class, the image size by name by the movie class.
class Control final
    : public com::CountedUnknown<IOleObject, IPersistStorage, IOleInPlaceObject, IProvideClassInfo,
                                 IConnectionPointContainer, IBwPictureControl, IStandInControl> {
 public:
  explicit Control(REFCLSID clsid) : clsid_(clsid), events_(IID_StandInControlEvents, this) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // Several bases each carry an IUnknown. IUnknown is always answered through IOleObject, since
    // COM compares that pointer to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IOleObject) {
      *object = static_cast<IOleObject*>(this);
    } else if (iid == IID_IPersistStorage || iid == IID_IPersist) {
      *object = static_cast<IPersistStorage*>(this);
    } else if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow) {
      *object = static_cast<IOleInPlaceObject*>(this);
    } else if (iid == IID_IProvideClassInfo) {
      *object = static_cast<IProvideClassInfo*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
      *object = static_cast<IConnectionPointContainer*>(this);
    } else if (iid == IID_IDispatch ||
               (iid == IID_IBwPictureControl && clsid_ == CLSID_StandInPictureCtrl)) {
      *object = static_cast<IBwPictureControl*>(this);
    } else if (iid == IID_IStandInControl) {
      *object = static_cast<IStandInControl*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  // IOleObject.
  HRESULT SetClientSite(IOleClientSite* site) override {
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot destroy it in between. Null simply drops the site.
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
  HRESULT SetHostNames(LPCOLESTR app, LPCOLESTR object) override {
    hostApplication_ = app ? app : u"";
    hostObject_ = object ? object : u"";
    return S_OK;
  }
  HRESULT Close(DWORD) override {
    // Sinks are told first, then the site is released. Nothing is saved here, whatever the save
    // option says.
    advise_.SendOnClose();
    return SetClientSite(nullptr);
  }
  HRESULT DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) override {
    // Verbs have no effect beyond being remembered; the site, window and rectangle are ignored.
    lastVerb_ = verb;
    return S_OK;
  }
  HRESULT Update() override {
    ++updates_;
    return S_OK;
  }
  HRESULT GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
  HRESULT SetExtent(DWORD, SIZE* size) override {
    if (!size) return E_INVALIDARG;
    extent_ = *size;
    // Set even when the size is unchanged. Load and SaveCompleted reset it.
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
    *status = kControlStatus;
    return S_OK;
  }
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override {
    return advise_.Advise(sink, connection);
  }
  HRESULT Unadvise(DWORD connection) override { return advise_.Unadvise(connection); }

  // IPersistStorage: the extent (two 32-bit words) in "Contents".
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = clsid_;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  // Checks the storage and writes nothing to it; the extent keeps its initial value until
  // SetExtent or Load.
  HRESULT InitNew(IStorage* storage) override { return storage ? S_OK : E_INVALIDARG; }
  // Reads the two words that Save wrote. The extent and the dirty flag change only after all 8
  // bytes have arrived, so a missing or short stream leaves the control as it was.
  HRESULT Load(IStorage* storage) override {
    if (!storage) return E_INVALIDARG;
    IStream* stream = nullptr;
    HRESULT hr =
        storage->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr)) return hr;
    int32_t words[2] = {};
    ULONG read = 0;
    hr = stream->Read(words, sizeof words, &read);
    stream->Release();
    if (FAILED(hr)) return hr;
    if (read != sizeof words) return STG_E_READFAULT;
    extent_ = SIZE{words[0], words[1]};
    dirty_ = false;
    return S_OK;
  }
  // Replaces an existing stream of that name. The control stays dirty afterwards, because only
  // SaveCompleted tells it that the container has finished.
  HRESULT Save(IStorage* storage, BOOL) override {
    if (!storage) return E_INVALIDARG;
    IStream* stream = nullptr;
    HRESULT hr = storage->CreateStream(
        kContentsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    const int32_t words[2] = {static_cast<int32_t>(extent_.cx), static_cast<int32_t>(extent_.cy)};
    hr = stream->Write(words, sizeof words, nullptr);
    stream->Release();
    // Freezes the PrepareCopy count at this moment, so that comparing the two counters shows
    // whether a preparation came before or after the save. It is taken even if the write failed,
    // but not if the stream could not be created.
    preparedAtSave_ = prepared_;
    return hr;
  }
  HRESULT SaveCompleted(IStorage*) override {
    dirty_ = false;
    return S_OK;
  }
  HRESULT HandsOffStorage() override { return S_OK; }

  // IOleInPlaceObject: the control draws into its container's window.
  HRESULT GetWindow(HWND* hwnd) override {
    if (!hwnd) return E_POINTER;
    *hwnd = nullptr;
    // There is no window of its own to report, so the handle is null and the call fails.
    return E_FAIL;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT UIDeactivate() override { return S_OK; }
  HRESULT SetObjectRects(LPCRECT position, LPCRECT) override {
    // The rectangles are checked for presence only and not kept.
    return position ? S_OK : E_INVALIDARG;
  }

  // IProvideClassInfo.
  HRESULT GetClassInfo(ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    ITypeLib* lib = nullptr;
    // The library is built for each call and released before returning, whether or not the class
    // was found in it. The caller owns the type information it receives.
    HRESULT hr = com::CreateTypeLib(kLib, &lib);
    if (FAILED(hr)) return hr;
    hr = lib->GetTypeInfoOfGuid(clsid_, info);
    lib->Release();
    return hr;
  }

  // IConnectionPointContainer.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    com::ConnectionPoint* all[] = {&events_};
    return com::EnumConnectionPointsOf(all, points);
  }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    com::ConnectionPoint* all[] = {&events_};
    return com::FindConnectionPointIn(all, iid, point);
  }

  // IDispatch: the movie control's picture size by name.
  HRESULT GetTypeInfoCount(UINT* count) override {
    // No type information is offered through IDispatch; GetClassInfo is the way to it.
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Resolves one name per call; a request that also asks for parameter names is turned down.
    if (!names || !ids || count != 1) return DISP_E_UNKNOWNNAME;
    const std::u16string_view name(names[0]);
    if (clsid_ == CLSID_StandInMovieCtrl && name == u"ImageWidthHIMETRIC") {
      ids[0] = kImageWidthId;
    } else if (clsid_ == CLSID_StandInMovieCtrl && name == u"ImageHeightHIMETRIC") {
      ids[0] = kImageHeightId;
    } else {
      // An unknown name is not an error: it gets a fresh slot, so even a lookup adds an empty
      // property. Names are compared exactly, including case. The two image names land here as
      // well for classes other than the movie control.
      ids[0] = PropertyId(name);
    }
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (clsid_ == CLSID_StandInMovieCtrl && (id == kImageWidthId || id == kImageHeightId)) {
      // The picture size can be read but not set.
      if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
      if (result) {
        result->vt = VT_I4;
        result->lVal = id == kImageWidthId ? kStandInPictureWidth : kStandInPictureHeight;
      }
      return S_OK;
    }
    // Ids map straight to positions: 2000 is slot 0, 2001 slot 1. An id below 2000 turns into a
    // huge slot, but the next line rejects it before the slot is used.
    const size_t slot = static_cast<size_t>(id - kFirstPropertyId);
    if (id < kFirstPropertyId || slot >= properties_.size()) return DISP_E_MEMBERNOTFOUND;
    if (flags & DISPATCH_PROPERTYPUT) {
      if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      // VariantCopy releases the slot's former value and stores a deep copy, so the caller may
      // clear its argument afterwards.
      return VariantCopy(&properties_[slot].value, &params->rgvarg[0]);
    }
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    // A property that was looked up but never put answers an empty variant.
    return result ? VariantCopy(result, &properties_[slot].value) : S_OK;
  }

  // IBwPictureControl.
  HRESULT GetImageWidth(LONG* width) override {
    if (!width) return E_POINTER;
    *width = kStandInPictureWidth;
    return S_OK;
  }
  HRESULT GetImageHeight(LONG* height) override {
    if (!height) return E_POINTER;
    *height = kStandInPictureHeight;
    return S_OK;
  }
  HRESULT PrepareCopy(LONG flag) override {
    // Counts calls with flag 1 alone; others succeed without a trace.
    if (flag == 1) ++prepared_;
    return S_OK;
  }

  // IStandInControl.
  HRESULT Fire(DISPID id, VARIANT* args, UINT count) override {
    DISPPARAMS params{args, nullptr, count, 0};
    return events_.FireEvent(id, &params);
  }
  ULONG EventSinkCount() override { return static_cast<ULONG>(events_.ConnectionCount()); }
  std::u16string HostApplication() override { return hostApplication_; }
  std::u16string HostObject() override { return hostObject_; }
  LONG LastVerb() override { return lastVerb_; }
  ULONG PreparedCount() override { return prepared_; }
  ULONG PreparedCountAtSave() override { return preparedAtSave_; }
  ULONG UpdateCount() override { return updates_; }
  // Finds a property by exact name without creating it, unlike GetIDsOfNames. The target must be
  // an initialised variant because VariantCopy clears it before copying.
  HRESULT GetProperty(LPCOLESTR name, VARIANT* value) override {
    if (!name || !value) return E_POINTER;
    for (const Property& property : properties_) {
      if (property.name == name) return VariantCopy(value, &property.value);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // A property a container stored by name, kept as it was given.
  struct Property {
    std::u16string name;
    VARIANT value{};
  };

  ~Control() {
    if (site_) site_->Release();
    for (Property& property : properties_) VariantClear(&property.value);
  }

  // The number of a stored property, given on first mention.
  DISPID PropertyId(std::u16string_view name) {
    for (size_t i = 0; i < properties_.size(); ++i) {
      if (properties_[i].name == name) return kFirstPropertyId + static_cast<DISPID>(i);
    }
    properties_.push_back({std::u16string(name), {}});
    return kFirstPropertyId + static_cast<DISPID>(properties_.size() - 1);
  }

  CLSID clsid_;
  com::ConnectionPoint events_;
  com::OleAdviseHolder advise_;
  IOleClientSite* site_ = nullptr;
  // Both sides start at the same length, so a new control is square.
  SIZE extent_{kStandInControlExtent, kStandInControlExtent};
  std::u16string hostApplication_;
  std::u16string hostObject_;
  LONG lastVerb_ = kStandInNoVerb;
  ULONG prepared_ = 0;
  ULONG preparedAtSave_ = 0;
  ULONG updates_ = 0;
  bool dirty_ = false;
  std::vector<Property> properties_;
};

class Factory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit Factory(REFCLSID clsid) : clsid_(clsid) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    return outside::standin::CreateObject(outer, iid, object, [&] { return new Control(clsid_); });
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  CLSID clsid_;
};

// Gives the braced form of the id. That is 38 characters, and the array has one more for the
// closing null, as StringFromGUID2 requires room for both.
std::u16string ClassText(REFCLSID clsid) {
  char16_t text[39] = {};
  StringFromGUID2(clsid, text, static_cast<int>(std::size(text)));
  return text;
}

}  // namespace

StandInControls::StandInControls() {
  for (size_t i = 0; i < std::size(kClasses); ++i) {
    const ControlClass& c = kClasses[i];
    auto* factory = new Factory(*c.clsid);
    CoRegisterClassObject(*c.clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookies_[i]);
    // The registration keeps the factory alive from here on, until the destructor revokes the
    // cookie.
    factory->Release();
    const std::u16string clsid = ClassText(*c.clsid);
    // Writes the default value of each key, making the lookup work both ways: from
    // "BW.Chart.1\CLSID" to the class id, and from the id's "ProgID" key back to the name.
    RegSetValueW(HKEY_CLASSES_ROOT, (std::u16string(c.progId) + u"\\CLSID").c_str(), REG_SZ,
                 clsid.c_str(), 0);
    RegSetValueW(HKEY_CLASSES_ROOT, (u"CLSID\\" + clsid + u"\\ProgID").c_str(), REG_SZ, c.progId,
                 0);
  }
}

StandInControls::~StandInControls() {
  for (size_t i = 0; i < std::size(kClasses); ++i) {
    CoRevokeClassObject(cookies_[i]);
    // Removes both keys with all that lies below them, including anything others have added there.
    // The id is formatted by the same ClassText as at registration, so the paths match.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kClasses[i].progId);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (u"CLSID\\" + ClassText(*kClasses[i].clsid)).c_str());
  }
}
