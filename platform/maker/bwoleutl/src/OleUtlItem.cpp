/*
 * Implements items that stand for OLE objects: a base item with size, position and aspect, and a
 * client item that holds a COM object and listens to it. Replacing the object ends the old
 * notification and site connections before making new ones, and the object's notifications reach
 * the item through its sink as changes. Copying an item clones its object through an in-memory
 * storage where possible. Saving and loading pass a fixed run of little-endian words, then the
 * client's ProgID, so both sides must keep the same order. Class id and ProgID lookups ask the
 * object or registry first and fall back to the stored text.
 */
#include "bwoleutl/OleUtlItem.h"

#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleControl.h"
#include "com/OleLink.h"
#include "com/Persist.h"

void COleUtlItem::GetServerExtent(int32_t* width, int32_t* height) const {
  if (width) *width = serverWidth_;
  if (height) *height = serverHeight_;
}

void COleUtlItem::SetServerExtent(int32_t width, int32_t height) {
  serverWidth_ = width;
  serverHeight_ = height;
}

void COleUtlItem::Close(int) { state_ = kOleUtlStateLoaded; }

// The copy keeps its own number_, secondNumber_ and state_; these are not carried over, although
// the two numbers are part of what SaveLibraryPart writes.
void COleUtlItem::CopyLibraryWordsTo(COleUtlItem& copy) const {
  copy.typeWord_ = typeWord_;
  copy.oleType_ = oleType_;
  copy.serverWidth_ = serverWidth_;
  copy.serverHeight_ = serverHeight_;
  copy.position_ = position_;
  copy.drawAspect_ = drawAspect_;
  copy.iconInfo_ = iconInfo_;
  copy.presentation_ = presentation_;
}

COleUtlClientItem::COleUtlClientItem(uint32_t typeWord, int oleType)
    : COleUtlItem(typeWord, oleType), sink_(*this), site_(*this) {}

// The object must be let go in the body, while sink_ and site_ still exist, because members are
// destroyed only after it and the object may hold pointers to them.
COleUtlClientItem::~COleUtlClientItem() {
  SetObject(nullptr);
  SetStorage(nullptr);
}

void COleUtlClientItem::SetStorage(IStorage* storage) {
  // The new reference is taken before the old one is dropped, so setting the storage already held
  // cannot destroy it in between.
  if (storage) storage->AddRef();
  if (storage_) storage_->Release();
  storage_ = storage;
}

void COleUtlClientItem::Unadvise() {
  // A cookie of 0 means no notification connection, so a repeated call does nothing.
  if (!object_ || !adviseCookie_) return;
  IOleObject* ole = nullptr;
  if (SUCCEEDED(object_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
    ole->Unadvise(adviseCookie_);
    ole->Release();
  }
  adviseCookie_ = 0;
}

void COleUtlClientItem::SetObject(IUnknown* object) {
  // Setting the same object again keeps its existing connection instead of advising a second time.
  if (object == object_) return;
  if (object) object->AddRef();
  // The sink and site are taken off while the old object is still referenced; after the Release
  // below, object_ could point to a destroyed object.
  Unadvise();
  DetachSite(object_);
  if (object_) object_->Release();
  object_ = object;
  AttachSite(object_);
  IOleObject* ole = nullptr;
  if (object_ &&
      SUCCEEDED(object_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
    // An object that sends no notifications is held all the same.
    if (FAILED(ole->Advise(&sink_, &adviseCookie_))) adviseCookie_ = 0;
    ole->Release();
  }
}

HRESULT COleUtlClientItem::Sink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IAdviseSink) {
    *object = static_cast<IAdviseSink*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

void COleUtlClientItem::Sink::OnDataChange(FORMATETC*, STGMEDIUM*) {
  item_.OnChange(kOleUtlChanged, 0);
}

void COleUtlClientItem::Sink::OnViewChange(DWORD, LONG) { item_.OnChange(kOleUtlChanged, 0); }

void COleUtlClientItem::Sink::OnRename(IMoniker*) { item_.OnChange(kOleUtlRenamed, 0); }

void COleUtlClientItem::Sink::OnSave() { item_.OnChange(kOleUtlSaved, 0); }

void COleUtlClientItem::Sink::OnClose() {
  // The state changes before the notification, so whoever handles the close already sees the item
  // as loaded.
  item_.SetState(kOleUtlStateLoaded);
  item_.OnChange(kOleUtlClosed, 0);
}

// With closeObject nonzero the server is asked to close, saving if it has changes. The item keeps
// its reference to the object either way, and the base call sets the loaded state even when there
// is no object or it lacks IOleObject.
void COleUtlClientItem::Close(int closeObject) {
  if (closeObject && object_) {
    IOleObject* ole = nullptr;
    if (SUCCEEDED(object_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
      ole->Close(OLECLOSE_SAVEIFDIRTY);
      ole->Release();
    }
  }
  COleUtlItem::Close(closeObject);
}

namespace {

// A new object of the object's class holding what the object holds now,
// made through a compound file on memory; null when the object does not
// keep itself in a storage or the copy fails.
IUnknown* CloneObject(IUnknown* object) {
  IPersistStorage* persist = nullptr;
  if (!object ||
      FAILED(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist))) ||
      !persist) {
    return nullptr;
  }
  IUnknown* clone = nullptr;
  ILockBytes* bytes = nullptr;
  IStorage* storage = nullptr;
  // A null handle makes COM allocate the memory, and TRUE frees it with the last reference to the
  // byte array.
  HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
  if (SUCCEEDED(hr)) {
    hr = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                      &storage);
    // The compound file holds its own reference to the bytes, so this one can go at once.
    bytes->Release();
  }
  if (SUCCEEDED(hr)) hr = OleSave(persist, storage, FALSE);
  // After a save the object may not write to its storage until SaveCompleted is called. Null tells
  // it to stay with the storage it had, not move to the temporary one. This runs even when the
  // save failed.
  persist->SaveCompleted(nullptr);
  persist->Release();
  // The result is not checked: a failed load leaves clone null, which the caller takes as "cannot
  // be copied".
  if (SUCCEEDED(hr)) OleLoad(storage, IID_IUnknown, nullptr, reinterpret_cast<void**>(&clone));
  if (storage) storage->Release();
  return clone;
}

}  // namespace

void COleUtlClientItem::CopyLibraryWordsTo(COleUtlItem& copy) const {
  COleUtlItem::CopyLibraryWordsTo(copy);
  // The target may be an item of another kind; then just the base fields are carried over.
  auto* client = dynamic_cast<COleUtlClientItem*>(&copy);
  if (!client) return;
  client->progId_ = progId_;
  // The copy gets an object of its own, so that what its server changes
  // leaves the original alone; an object that cannot be copied is shared.
  if (IUnknown* clone = CloneObject(object_)) {
    client->SetObject(clone);
    // SetObject took its own reference, so the one from creating the clone is given back.
    clone->Release();
  } else {
    client->SetObject(object_);
  }
}

// Returns 0 when there is no object, it is not a link, or the query fails. No OLEUPDATE value is
// 0, so callers can tell this from a real option.
int COleUtlLinkItem::GetUpdateOption() const {
  IOleLink* link = nullptr;
  if (!GetObject() ||
      FAILED(GetObject()->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link)))) {
    return 0;
  }
  DWORD option = 0;
  if (FAILED(link->GetUpdateOptions(&option))) option = 0;
  link->Release();
  return static_cast<int>(option);
}

HRESULT COleUtlLinkItem::SetUpdateOption(int option) {
  IOleLink* link = nullptr;
  if (!GetObject() ||
      FAILED(GetObject()->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link)))) {
    return E_FAIL;
  }
  const HRESULT hr = link->SetUpdateOptions(static_cast<DWORD>(option));
  link->Release();
  return hr;
}

// The object's own answer comes first, then the class registered for the stored ProgID. A null
// item, or failure of both ways, gives the all-zero CLSID.
CLSID OleUtlGetItemClsid(const COleUtlClientItem* item) {
  CLSID clsid{};
  if (!item) return clsid;
  IPersist* persist = nullptr;
  if (item->GetObject() &&
      SUCCEEDED(
          item->GetObject()->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist))) &&
      persist) {
    const HRESULT hr = persist->GetClassID(&clsid);
    persist->Release();
    if (SUCCEEDED(hr)) return clsid;
    // A failed GetClassID may have written part of the id, so it is cleared before the fallback.
    clsid = CLSID{};
  }
  if (!item->GetProgIDText().empty() &&
      FAILED(CLSIDFromProgID(item->GetProgIDText().c_str(), &clsid))) {
    clsid = CLSID{};
  }
  return clsid;
}

std::u16string OleUtlGetClassProgID(REFCLSID clsid) {
  LPOLESTR progId = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return {};
  std::u16string text = progId;
  CoTaskMemFree(progId);
  return text;
}

// The registry's ProgID for the item's class wins over the stored one. If the class is not
// registered on this machine, the lookup comes back empty and the stored text is returned.
std::u16string OleUtlGetItemProgID(const COleUtlClientItem* item) {
  if (!item) return {};
  std::u16string text = OleUtlGetClassProgID(OleUtlGetItemClsid(item));
  return text.empty() ? item->GetProgIDText() : text;
}

// These four tests go by the item's real C++ type, not its type word, and a null item gives false.
// An item of a derived class also passes the test for its base.
bool OleUtlIsClientItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlClientItem*>(item) != nullptr;
}
bool OleUtlIsEmbedItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlEmbedItem*>(item) != nullptr;
}
bool OleUtlIsLinkItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlLinkItem*>(item) != nullptr;
}
bool OleUtlIsOcxItem(const COleUtlItem* item) {
  return dynamic_cast<const COleUtlOcxItem*>(item) != nullptr;
}

// The bytes are laid out by hand, lowest first, so the stream does not depend on the machine:
// 0x0102 is written as 02 01 00 00.
HRESULT OleUtlWriteU32(IStream* stream, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes, sizeof bytes, &written);
  // A stream can report success yet take fewer bytes, so the count is checked as well.
  return FAILED(hr) ? hr : written == sizeof bytes ? S_OK : STG_E_WRITEFAULT;
}

HRESULT OleUtlReadU32(IStream* stream, uint32_t* value) {
  uint8_t bytes[4] = {};
  ULONG read = 0;
  const HRESULT hr = stream->Read(bytes, sizeof bytes, &read);
  if (FAILED(hr)) return hr;
  // Reading at the end of a stream may succeed with fewer bytes; a partial word counts as a
  // failure and *value stays unset.
  if (read != sizeof bytes) return STG_E_READFAULT;
  *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
  return S_OK;
}

namespace {

// A ProgID longer than any class name is a damaged stream, not a reason to
// allocate without bound.
constexpr uint32_t kMaxProgIdUnits = 255;

}  // namespace

HRESULT COleUtlItem::SaveLibraryPart(IStream* stream) const {
  if (!stream) return E_POINTER;
  // The order and count are the stored format: LoadLibraryPart takes these 11 words back by
  // position, 44 bytes in all. Any change must be made in both.
  const uint32_t words[] = {typeWord_,
                            static_cast<uint32_t>(oleType_),
                            static_cast<uint32_t>(number_),
                            static_cast<uint32_t>(secondNumber_),
                            static_cast<uint32_t>(position_.left),
                            static_cast<uint32_t>(position_.top),
                            static_cast<uint32_t>(position_.right),
                            static_cast<uint32_t>(position_.bottom),
                            static_cast<uint32_t>(drawAspect_),
                            static_cast<uint32_t>(serverWidth_),
                            static_cast<uint32_t>(serverHeight_)};
  for (uint32_t word : words) {
    if (const HRESULT hr = OleUtlWriteU32(stream, word); FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT COleUtlItem::LoadLibraryPart(IStream* stream) {
  if (!stream) return E_POINTER;
  uint32_t words[11] = {};
  // All words are read before any field is assigned, so a stream that ends early leaves the base
  // fields as they were.
  for (uint32_t& word : words) {
    if (const HRESULT hr = OleUtlReadU32(stream, &word); FAILED(hr)) return hr;
  }
  typeWord_ = words[0];
  oleType_ = static_cast<int>(words[1]);
  // The signed casts restore negative values: -1 is saved as 0xFFFFFFFF and returns as -1.
  number_ = static_cast<int32_t>(words[2]);
  secondNumber_ = static_cast<int32_t>(words[3]);
  position_ = RECT{static_cast<LONG>(words[4]), static_cast<LONG>(words[5]),
                   static_cast<LONG>(words[6]), static_cast<LONG>(words[7])};
  drawAspect_ = static_cast<int>(words[8]);
  serverWidth_ = static_cast<int32_t>(words[9]);
  serverHeight_ = static_cast<int32_t>(words[10]);
  return S_OK;
}

HRESULT COleUtlClientItem::SaveLibraryPart(IStream* stream) const {
  HRESULT hr = COleUtlItem::SaveLibraryPart(stream);
  if (FAILED(hr)) return hr;
  // The length counts UTF-16 units, not bytes, and no NUL is stored: a ProgID of 4 units takes 4 +
  // 8 bytes. An empty one is the zero length alone.
  hr = OleUtlWriteU32(stream, static_cast<uint32_t>(progId_.size()));
  if (FAILED(hr) || progId_.empty()) return hr;
  const auto bytes = static_cast<ULONG>(progId_.size() * sizeof(char16_t));
  ULONG written = 0;
  hr = stream->Write(progId_.data(), bytes, &written);
  return FAILED(hr) ? hr : written == bytes ? S_OK : STG_E_WRITEFAULT;
}

HRESULT COleUtlClientItem::LoadLibraryPart(IStream* stream) {
  HRESULT hr = COleUtlItem::LoadLibraryPart(stream);
  if (FAILED(hr)) return hr;
  uint32_t units = 0;
  hr = OleUtlReadU32(stream, &units);
  if (FAILED(hr)) return hr;
  // The limit is inclusive: 255 units pass, 256 fail.
  if (units > kMaxProgIdUnits) return STG_E_READFAULT;
  std::u16string text(units, u'\0');
  const auto bytes = static_cast<ULONG>(units * sizeof(char16_t));
  ULONG read = 0;
  if (units) {
    hr = stream->Read(text.data(), bytes, &read);
    if (FAILED(hr)) return hr;
    if (read != bytes) return STG_E_READFAULT;
  }
  // progId_ is replaced only once the whole text has arrived; a length of 0 clears it.
  progId_ = std::move(text);
  return S_OK;
}
