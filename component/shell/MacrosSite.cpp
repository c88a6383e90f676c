#include "shell/MacrosSite.h"

#include <string>
#include <string_view>
#include <vector>

#include "bwpre/ScriptObject.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "zidu/Exceptions.h"

IMPLEMENT_DYNCREATE(CMacrosSite, CCmdTarget)

namespace {

// The engines' ProgIDs by kind; a kind without one is looked up as the
// empty ProgID, which no class has.
const char16_t* ProgIdOfKind(int kind) {
  switch (kind) {
    case 1:
      return u"BW.Macros.1";
    case 2:
      return u"BW.Macros.2";
    default:
      return u"";
  }
}

constexpr DWORD kPrivateStorageMode =
    STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
// Where the target's elements of the engine wait while the new ones are
// copied in.
constexpr char16_t kKeptElementPrefix[] = u"~KeptBaseStorage";

// Releases an interface on every path.
template <class T>
struct Held {
  T* p = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
};

bool IsEngineElementName(std::u16string_view name) {
  return name.size() >= CMacrosSite::kBaseStorageNameLength &&
         name.substr(0, CMacrosSite::kBaseStorageNameLength) ==
             std::u16string_view(CMacrosSite::kBaseStorageName,
                                 CMacrosSite::kBaseStorageNameLength);
}

// The names of the target's storages that belong to the engine.
HRESULT FindEngineStorages(IStorage* target, std::vector<std::u16string>* names) {
  Held<IEnumSTATSTG> elements;
  if (HRESULT hr = target->EnumElements(0, nullptr, 0, &elements.p); FAILED(hr)) return hr;
  STATSTG stat{};
  while (elements.p->Next(1, &stat, nullptr) == S_OK) {
    std::u16string name = stat.pwcsName ? stat.pwcsName : u"";
    CoTaskMemFree(stat.pwcsName);
    if (stat.type == STGTY_STORAGE && IsEngineElementName(name)) names->push_back(name);
  }
  return S_OK;
}

}  // namespace

CMacrosSite::CMacrosSite(int kind) {
  CreatePrivateStorage();
  CreateEngine(kind);
  if (persist_) {
    if (HRESULT hr = persist_->InitNew(private_); FAILED(hr)) FailConstruction(hr);
  }
}

CMacrosSite::CMacrosSite(IStorage* source, BOOL readOnly, int kind) {
  CreatePrivateStorage();
  if (!source) FailConstruction(E_INVALIDARG);
  if (HRESULT hr = source->CopyTo(0, nullptr, nullptr, private_); FAILED(hr)) FailConstruction(hr);
  CreateEngine(kind);
  if (readOnly) SetReadOnly();
  if (persist_) {
    if (HRESULT hr = persist_->Load(private_); FAILED(hr)) FailConstruction(hr);
  }
}

CMacrosSite::~CMacrosSite() {
  if (engine_) {
    IScriptObject* engine = engine_;
    engine_ = nullptr;
    const ULONG ours = persist_ ? 1 : 0;
    if (engine->Release() > ours) {
      // Someone else keeps the engine: it must not point back at what this
      // site belonged to, nor hold the storage that goes with the site.
      VARIANT none;
      VariantInit(&none);
      none.vt = VT_I4;
      none.lVal = 0;
      engine_ = engine;
      PutProperty(u"Parent", &none);
      engine_ = nullptr;
      if (persist_) persist_->HandsOffStorage();
    }
  }
  if (persist_) persist_->Release();
  if (private_) private_->Release();
  if (memory_) memory_->Release();
}

void CMacrosSite::FailConstruction(HRESULT hr) {
  if (persist_) persist_->Release();
  if (engine_) engine_->Release();
  if (private_) private_->Release();
  if (memory_) memory_->Release();
  persist_ = nullptr;
  engine_ = nullptr;
  private_ = nullptr;
  memory_ = nullptr;
  AfxThrowOleException(hr);
}

void CMacrosSite::CreatePrivateStorage() {
  HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &memory_);
  if (SUCCEEDED(hr)) hr = StgCreateDocfileOnILockBytes(memory_, kPrivateStorageMode, 0, &private_);
  if (FAILED(hr)) FailConstruction(hr);
}

void CMacrosSite::CreateEngine(int kind) {
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(ProgIdOfKind(kind), &clsid);
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IScriptObject,
                          reinterpret_cast<void**>(&engine_));
  }
  if (FAILED(hr)) {
    engine_ = nullptr;
    FailConstruction(hr);
  }
  if (FAILED(engine_->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist_)))) {
    persist_ = nullptr;
  }
}

void CMacrosSite::PutProperty(const char16_t* name, VARIANT* value) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  LONG id = DISPID_UNKNOWN;
  if (FAILED(engine_->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{value, &named, 1, 1};
  engine_->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

void CMacrosSite::SetParent(IUnknown* object) {
  VARIANT value;
  VariantInit(&value);
  if (!object) {
    value.vt = VT_I4;
    value.lVal = 0;
  } else if (SUCCEEDED(object->QueryInterface(IID_IDispatch,
                                              reinterpret_cast<void**>(&value.pdispVal)))) {
    value.vt = VT_DISPATCH;
  } else {
    // A run-time object that is no automation object goes as the object
    // itself.
    object->AddRef();
    value.vt = VT_UNKNOWN;
    value.punkVal = object;
  }
  PutProperty(u"Parent", &value);
  VariantClear(&value);
}

void CMacrosSite::SetReadOnly() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  PutProperty(u"ReadOnly", &value);
}

void CMacrosSite::SetSaved() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 1;
  PutProperty(u"Saved", &value);
}

HRESULT CMacrosSite::Save(IStorage* target) {
  if (!target) return E_INVALIDARG;
  if (persist_) {
    if (HRESULT hr = persist_->Save(private_, TRUE); FAILED(hr)) return hr;
    if (HRESULT hr = private_->Commit(STGC_DEFAULT); FAILED(hr)) return hr;
    if (HRESULT hr = persist_->SaveCompleted(nullptr); FAILED(hr)) return hr;
  }
  CLSID own{};
  const bool hasOwnClass = SUCCEEDED(ReadClassStg(target, &own)) && !(own == GUID_NULL);
  CLSID engineClass = GUID_NULL;
  if (persist_ && !hasOwnClass && SUCCEEDED(persist_->GetClassID(&engineClass))) {
    WriteClassStg(target, engineClass);
  }
  // The engine's old elements step aside under names of their own until the
  // copy has succeeded: a failed copy brings them back.
  std::vector<std::u16string> old;
  if (HRESULT hr = FindEngineStorages(target, &old); FAILED(hr)) return hr;
  std::vector<std::u16string> kept;
  auto restore = [&] {
    std::vector<std::u16string> partial;
    FindEngineStorages(target, &partial);
    for (const auto& name : partial) target->DestroyElement(name.c_str());
    for (size_t i = 0; i < kept.size(); ++i) {
      target->RenameElement(kept[i].c_str(), old[i].c_str());
    }
  };
  for (size_t i = 0; i < old.size(); ++i) {
    const std::string digits = std::to_string(i);
    const std::u16string keptName =
        kKeptElementPrefix + std::u16string(digits.begin(), digits.end());
    target->DestroyElement(keptName.c_str());
    if (HRESULT hr = target->RenameElement(old[i].c_str(), keptName.c_str()); FAILED(hr)) {
      restore();
      return hr;
    }
    kept.push_back(keptName);
  }
  const HRESULT copied = private_->CopyTo(0, nullptr, nullptr, target);
  // The copy brings the private storage's class along: the target keeps the
  // class it has (the document's own, say), or the engine's.
  WriteClassStg(target, hasOwnClass ? own : engineClass);
  if (FAILED(copied)) {
    restore();
    return copied;
  }
  for (const auto& name : kept) target->DestroyElement(name.c_str());
  return S_OK;
}
