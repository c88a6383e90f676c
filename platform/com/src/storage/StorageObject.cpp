/*
 * Implements storages as objects over a tree of elements, where a direct storage edits its
 * parent's tree in place and a transacted one edits a private copy until Commit. Element calls
 * check the state and mode first, then look up or replace a child, and report edits through
 * Changed, which climbs to the nearest transacted storage or marks the root dirty. Commit
 * publishes a copy into the base element, and at the root the medium is written before that.
 * Elements that are destroyed, replaced or rolled back are flagged, so storage objects still open
 * on them answer STG_E_REVERTED.
 */
#include "storage/StorageObject.h"

#include <vector>

#include "com/ComApi.h"
#include "storage/CompoundFileReader.h"
#include "storage/CompoundFileWriter.h"
#include "storage/FileLockBytes.h"

namespace com::storage {

namespace {

// The mode bits CreateStorage accepts; OpenStorage takes the same set without STGM_CREATE.
constexpr DWORD kStorageElementFlags = STGM_CREATE | STGM_TRANSACTED | kStgmAccessMask |
                                       kStgmShareMask | STGM_PRIORITY | STGM_NOSCRATCH |
                                       STGM_NOSNAPSHOT;
constexpr size_t kStorageCopyChunk = 64 * 1024;

// Access value 3 names no access mode, and share values above STGM_SHARE_DENY_NONE (0x40), such as
// 0x50, are refused.
bool ValidAccessAndShare(DWORD mode) {
  DWORD share = mode & kStgmShareMask;
  return (mode & kStgmAccessMask) != 0x3 && share <= STGM_SHARE_DENY_NONE &&
         (share == 0 || share >= STGM_SHARE_EXCLUSIVE);
}

bool NameExcluded(SNB exclude, const std::u16string& name) {
  if (!exclude) return false;
  // An SNB is an array of name pointers that ends with a null pointer.
  for (OLECHAR** entry = exclude; *entry; ++entry) {
    if (CompareElementNames(*entry, name) == 0) return true;
  }
  return false;
}

// Leaves the elements that exclude names empty, as a storage opened with
// exclusions shows them.
void EmptyExcluded(Element& storage, SNB exclude) {
  // The child itself stays in the map with its name, class and state bits, so it is still listed
  // and can be opened.
  for (auto& [name, child] : storage.children) {
    if (!NameExcluded(exclude, name)) continue;
    child->content.reset();
    child->damaged = false;
    child->children.clear();
  }
}

HRESULT CopyStreamTo(const Element& stream, IStream* target) {
  if (stream.damaged) return STG_E_DOCFILECORRUPT;
  std::vector<uint8_t> chunk;
  uint64_t size = stream.Size();
  // The last chunk shrinks to what is left: 150000 bytes go as 65536, 65536 and 18928. An empty
  // stream never enters the loop, so its null content is not touched.
  for (uint64_t offset = 0; offset < size; offset += chunk.size()) {
    chunk.resize(static_cast<size_t>(std::min<uint64_t>(kStorageCopyChunk, size - offset)));
    HRESULT hr = stream.content->Read(offset, chunk.data(), chunk.size());
    if (SUCCEEDED(hr)) hr = target->Write(chunk.data(), static_cast<ULONG>(chunk.size()), nullptr);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

HRESULT RootState::WriteToMedium(const Element& tree) {
  return ReplaceLockBytes(medium.get(),
                          [&](ImageSink& sink) { return WriteCompoundFile(tree, version, sink); });
}

HRESULT StorageObject::OpenRoot(std::shared_ptr<RootState> root, DWORD mode, SNB exclude,
                                IStorage** storage) {
  // Taken before root is moved into the constructor, which leaves the local pointer empty.
  auto base = root->committed;
  auto* object = new StorageObject(std::move(root), nullptr, base, mode);
  if (exclude) EmptyExcluded(*object->node_, exclude);
  *storage = object;
  return S_OK;
}

StorageObject::StorageObject(std::shared_ptr<RootState> root, StorageObject* parent,
                             std::shared_ptr<Element> base, DWORD mode)
    : root_(std::move(root)), parent_(parent), base_(std::move(base)), mode_(mode) {
  // CopyTree shares the stream bytes, so a transacted open costs memory per element, not per byte.
  // A direct storage has node_ and base_ point to the same element, which puts its edits straight
  // into the parent's tree.
  node_ = Transacted() ? CopyTree(*base_) : base_;
  if (parent_) {
    // parent_ is a raw pointer, so this reference is what keeps the parent alive. The open mark on
    // base_ makes a second open of the same element fail until the destructor clears it.
    parent_->AddRef();
    base_->open = true;
  }
}

StorageObject::~StorageObject() {
  if (parent_) {
    base_->open = false;
    // This may be the parent's last reference and run its destructor too, up to the root and its
    // final write. The child writes nothing itself: direct edits are already in the parent's tree,
    // and uncommitted transacted ones are dropped.
    parent_->Release();
    return;
  }
  // A direct root writes what changed when it goes away; nobody is left to
  // hear of a failure, and the old file stays whole when it fails.
  if (!Transacted() && CanWrite() && root_->dirty) root_->WriteToMedium(*node_);
}

// Destroying an element flags the base_ of a storage open on it. Revert flags the old working
// tree, which holds the base_ of each child storage opened from it. The climb through parent_
// catches storages nested inside a transacted copy, whose own elements were not flagged.
bool StorageObject::IsReverted() const {
  return node_->reverted || base_->reverted || (parent_ && parent_->IsReverted());
}

// The root has depth 0 and a storage opened from it depth 1.
int StorageObject::Depth() const {
  int depth = 0;
  for (const StorageObject* s = parent_; s; s = s->parent_) ++depth;
  return depth;
}

// With a direct storage inside a transacted one, the climb stops at the transacted one and the
// root stays clean until commits carry the change up. With direct storages all the way, the root
// becomes dirty at once.
void StorageObject::Changed() {
  if (Transacted()) return;
  if (parent_) {
    parent_->Changed();
  } else {
    root_->dirty = true;
  }
}

Element* StorageObject::Find(LPCOLESTR name) const {
  auto it = node_->children.find(name);
  return it == node_->children.end() ? nullptr : it->second.get();
}

// A reverted storage is reported before bad arguments. Elements can be opened only with
// STGM_SHARE_EXCLUSIVE, which fits the single open mark each element has.
HRESULT StorageObject::CheckElementCall(LPCOLESTR name, DWORD mode, bool creating) const {
  if (IsReverted()) return STG_E_REVERTED;
  if (!name) return STG_E_INVALIDNAME;
  if (!ValidAccessAndShare(mode) || (mode & kStgmShareMask) != STGM_SHARE_EXCLUSIVE) {
    return STG_E_INVALIDFLAG;
  }
  // Only new names are checked against the naming rules; when opening, a malformed name simply is
  // not found.
  if (creating && !IsValidElementName(name)) return STG_E_INVALIDNAME;
  bool wantsWrite = (mode & kStgmAccessMask) != STGM_READ;
  // Creating needs write access to this storage even when the new element itself is asked for
  // read-only.
  if ((creating || wantsWrite) && !CanWrite()) return STG_E_ACCESSDENIED;
  return S_OK;
}

// Changed is not called here; both callers do so once the new element is in place. The old element
// is flagged before it is erased, since the map may hold the last reference to it.
HRESULT StorageObject::ClearName(const std::u16string& name, DWORD mode) {
  auto it = node_->children.find(name);
  if (it == node_->children.end()) return S_OK;
  if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
  if (it->second->open) return STG_E_ACCESSDENIED;
  MarkReverted(*it->second);
  node_->children.erase(it);
  return S_OK;
}

HRESULT StorageObject::CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** stream) {
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  if (mode & (STGM_TRANSACTED | STGM_DELETEONRELEASE)) return STG_E_INVALIDFUNCTION;
  if (HRESULT hr = CheckElementCall(name, mode, true); FAILED(hr)) return hr;
  if (HRESULT hr = ClearName(name, mode); FAILED(hr)) return hr;
  auto element = std::make_shared<Element>();
  element->type = ElementType::kStream;
  element->name = name;
  node_->children.emplace(element->name, element);
  Changed();
  *stream = StreamObject::Make(this, element, mode);
  return S_OK;
}

HRESULT StorageObject::OpenStream(LPCOLESTR name, void*, DWORD mode, DWORD, IStream** stream) {
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  if (mode & (STGM_TRANSACTED | STGM_DELETEONRELEASE | STGM_CREATE)) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckElementCall(name, mode, false); FAILED(hr)) return hr;
  auto it = node_->children.find(name);
  if (it == node_->children.end() || it->second->type != ElementType::kStream) {
    return STG_E_FILENOTFOUND;
  }
  // The open mark is tested before the damage flag, so a busy element reports STG_E_ACCESSDENIED.
  if (it->second->open) return STG_E_ACCESSDENIED;
  if (it->second->damaged) return STG_E_DOCFILECORRUPT;
  *stream = StreamObject::Make(this, it->second, mode);
  return S_OK;
}

HRESULT StorageObject::CreateStorage(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (mode & ~kStorageElementFlags) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckElementCall(name, mode, true); FAILED(hr)) return hr;
  // This must come before ClearName, or a refusal for depth would already have removed the
  // existing element.
  if (Depth() >= kMaxStorageDepth) return STG_E_ACCESSDENIED;
  if (HRESULT hr = ClearName(name, mode); FAILED(hr)) return hr;
  auto element = std::make_shared<Element>();
  element->type = ElementType::kStorage;
  element->name = name;
  element->ctime = element->mtime = CurrentFileTime();
  node_->children.emplace(element->name, element);
  Changed();
  *storage = new StorageObject(root_, this, element, mode);
  return S_OK;
}

HRESULT StorageObject::OpenStorage(LPCOLESTR name, IStorage*, DWORD mode, SNB exclude, DWORD,
                                   IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (mode & (~kStorageElementFlags | STGM_CREATE)) return STG_E_INVALIDFLAG;
  // Excluded elements are emptied in the working copy. A direct storage has no such copy, so its
  // parent would lose the data.
  if (exclude && !(mode & STGM_TRANSACTED)) return STG_E_INVALIDFLAG;
  if (HRESULT hr = CheckElementCall(name, mode, false); FAILED(hr)) return hr;
  auto it = node_->children.find(name);
  if (it == node_->children.end() || it->second->type != ElementType::kStorage) {
    return STG_E_FILENOTFOUND;
  }
  if (it->second->open) return STG_E_ACCESSDENIED;
  auto* object = new StorageObject(root_, this, it->second, mode);
  if (exclude) EmptyExcluded(*object->node_, exclude);
  *storage = object;
  return S_OK;
}

bool StorageObject::Within(IStorage* storage, const Element& element) {
  // Both elements are compared because a transacted storage works on a copy, and only its base_ is
  // the element in the parent's tree. A storage of another implementation gives false.
  for (auto* s = dynamic_cast<StorageObject*>(storage); s; s = s->parent_) {
    if (s->node_.get() == &element || s->base_.get() == &element) return true;
  }
  return false;
}

// Merges from's children into target: a stream replaces an element of the same name, while an
// existing storage is opened and filled further. The filters apply to this level only, as the
// recursion passes true, true and no exclusions. The first failure ends the copy and leaves what
// was already written.
HRESULT StorageObject::CopyElementsTo(const Element& from, IStorage* target, bool streams,
                                      bool storages, SNB exclude) const {
  constexpr DWORD kTargetMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  for (const auto& [name, child] : from.children) {
    if (NameExcluded(exclude, name)) continue;
    if (child->type == ElementType::kStream) {
      if (!streams) continue;
      ComPtr<IStream> stream;
      HRESULT hr =
          target->CreateStream(name.c_str(), kTargetMode | STGM_CREATE, 0, 0, stream.Receive());
      if (SUCCEEDED(hr)) hr = CopyStreamTo(*child, stream.get());
      if (FAILED(hr)) return hr;
      continue;
    }
    if (!storages) continue;
    ComPtr<IStorage> storage;
    HRESULT hr =
        target->OpenStorage(name.c_str(), nullptr, kTargetMode, nullptr, 0, storage.Receive());
    if (hr == STG_E_FILENOTFOUND) {
      // OpenStorage of this library also reports not found when the name belongs to a stream;
      // STGM_CREATE then replaces that stream with a storage.
      hr = target->CreateStorage(name.c_str(), kTargetMode | STGM_CREATE, 0, 0, storage.Receive());
    }
    if (SUCCEEDED(hr)) hr = CopyElementsTo(*child, storage.get(), true, true, nullptr);
    if (SUCCEEDED(hr)) hr = storage->SetClass(child->clsid);
    // The full mask overwrites all 32 bits, so none of the target's old state bits survive.
    if (SUCCEEDED(hr)) hr = storage->SetStateBits(child->stateBits, ~DWORD{0});
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT StorageObject::CopyTo(DWORD excludedIidCount, const IID* excludedIids, SNB exclude,
                              IStorage* target) {
  if (!target || (excludedIidCount && !excludedIids)) return STG_E_INVALIDPOINTER;
  if (IsReverted()) return STG_E_REVERTED;
  // A target inside this storage would gain elements while its tree is still being walked, and the
  // copy would feed on itself.
  if (Within(target, *node_)) return STG_E_ACCESSDENIED;
  bool streams = true;
  bool storages = true;
  for (DWORD i = 0; i < excludedIidCount; ++i) {
    if (excludedIids[i] == IID_IStream) streams = false;
    if (excludedIids[i] == IID_IStorage) storages = false;
  }
  if (HRESULT hr = CopyElementsTo(*node_, target, streams, storages, exclude); FAILED(hr)) {
    return hr;
  }
  return target->SetClass(node_->clsid);
}

// A move is a copy followed by DestroyElement on the source. If the copy fails the source stays
// untouched, though the target may keep a partial element.
HRESULT StorageObject::MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName,
                                     DWORD flags) {
  if (!target) return STG_E_INVALIDPOINTER;
  if (!name || !newName) return STG_E_INVALIDNAME;
  if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY) return STG_E_INVALIDFLAG;
  if (IsReverted()) return STG_E_REVERTED;
  if (flags == STGMOVE_MOVE && !CanWrite()) return STG_E_ACCESSDENIED;
  auto it = node_->children.find(name);
  if (it == node_->children.end()) return STG_E_FILENOTFOUND;
  std::shared_ptr<Element> element = it->second;
  if (element->open) return STG_E_ACCESSDENIED;
  // An element moved onto itself would be replaced by its own empty copy.
  auto* sameStorage = dynamic_cast<StorageObject*>(target);
  if (sameStorage && sameStorage->node_ == node_ && CompareElementNames(name, newName) == 0) {
    return STG_E_ACCESSDENIED;
  }
  constexpr DWORD kTargetMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
  HRESULT hr = S_OK;
  if (element->type == ElementType::kStream) {
    ComPtr<IStream> stream;
    hr = target->CreateStream(newName, kTargetMode, 0, 0, stream.Receive());
    if (SUCCEEDED(hr)) hr = CopyStreamTo(*element, stream.get());
  } else {
    // A storage cannot go into itself or anything below it, for the same reason as in CopyTo.
    if (Within(target, *element)) return STG_E_ACCESSDENIED;
    ComPtr<IStorage> storage;
    hr = target->CreateStorage(newName, kTargetMode, 0, 0, storage.Receive());
    if (SUCCEEDED(hr)) hr = CopyElementsTo(*element, storage.get(), true, true, nullptr);
    if (SUCCEEDED(hr)) hr = storage->SetClass(element->clsid);
    if (SUCCEEDED(hr)) hr = storage->SetStateBits(element->stateBits, ~DWORD{0});
  }
  if (FAILED(hr) || flags == STGMOVE_COPY) return hr;
  return DestroyElement(name);
}

HRESULT StorageObject::Commit(DWORD) {
  if (IsReverted()) return STG_E_REVERTED;
  if (!Transacted()) {
    // A nested direct storage has nothing to publish, since its edits are already in the parent's
    // tree and go out with the parent.
    if (parent_ || !CanWrite()) return S_OK;
    if (HRESULT hr = root_->WriteToMedium(*node_); FAILED(hr)) return hr;
    root_->dirty = false;
    return S_OK;
  }
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  // A separate copy is published, so that later edits in node_ do not show in base_ before the
  // next Commit.
  auto published = CopyTree(*node_);
  if (!parent_) {
    // The medium is written first: if that fails, base_ still holds the last committed state and
    // node_ keeps the edits for another try.
    if (HRESULT hr = root_->WriteToMedium(*published); FAILED(hr)) return hr;
    root_->dirty = false;
  }
  // The fields are filled in place because the parent's map, or the root's committed pointer,
  // refers to this very element. Pointing base_ at the new tree would cut the link.
  base_->clsid = published->clsid;
  base_->stateBits = published->stateBits;
  base_->ctime = published->ctime;
  base_->mtime = published->mtime;
  base_->children = std::move(published->children);
  // If the parent is transacted too, the change waits there for the parent's own Commit; otherwise
  // it climbs on towards the root.
  if (parent_) parent_->Changed();
  return S_OK;
}

HRESULT StorageObject::Revert() {
  if (IsReverted()) return STG_E_REVERTED;
  if (!Transacted()) return S_OK;
  // The old tree is flagged before it is dropped, so child storages opened from it fail from now
  // on. This storage stays usable, because its new node_ carries no flag.
  MarkReverted(*node_);
  node_ = CopyTree(*base_);
  return S_OK;
}

HRESULT StorageObject::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** elements) {
  if (!elements) return STG_E_INVALIDPOINTER;
  *elements = nullptr;
  if (IsReverted()) return STG_E_REVERTED;
  *elements = MakeElementEnumerator(*node_);
  return S_OK;
}

HRESULT StorageObject::DestroyElement(LPCOLESTR name) {
  if (!name) return STG_E_INVALIDNAME;
  if (IsReverted()) return STG_E_REVERTED;
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  auto it = node_->children.find(name);
  if (it == node_->children.end()) return STG_E_FILENOTFOUND;
  // An element may be destroyed while open. The object holding it keeps the memory alive but finds
  // the flag at its next check.
  MarkReverted(*it->second);
  node_->children.erase(it);
  Changed();
  return S_OK;
}

HRESULT StorageObject::RenameElement(LPCOLESTR oldName, LPCOLESTR newName) {
  if (!oldName || !newName) return STG_E_INVALIDNAME;
  if (IsReverted()) return STG_E_REVERTED;
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  if (!IsValidElementName(newName)) return STG_E_INVALIDNAME;
  auto it = node_->children.find(oldName);
  if (it == node_->children.end()) return STG_E_FILENOTFOUND;
  auto clash = node_->children.find(newName);
  // A new name that compares equal to the old one finds the same entry, so a change of spelling
  // alone is let through.
  if (clash != node_->children.end() && clash != it) return STG_E_FILEALREADYEXISTS;
  if (it->second->open) return STG_E_ACCESSDENIED;
  // The map is keyed by name, so the entry must be taken out and put back under the new key. This
  // reference keeps the element and its content alive in between.
  std::shared_ptr<Element> element = it->second;
  node_->children.erase(it);
  element->name = newName;
  node_->children.emplace(element->name, element);
  Changed();
  return S_OK;
}

HRESULT StorageObject::SetElementTimes(LPCOLESTR name, const FILETIME* ctime, const FILETIME*,
                                       const FILETIME* mtime) {
  if (IsReverted()) return STG_E_REVERTED;
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  // A null name means this storage itself, the root included.
  Element* element = name ? Find(name) : node_.get();
  if (!element) return STG_E_FILENOTFOUND;
  // The format keeps times for storages only; a stream's are always zero.
  if (element->type != ElementType::kStorage) return S_OK;
  if (ctime) element->ctime = *ctime;
  if (mtime) element->mtime = *mtime;
  Changed();
  return S_OK;
}

HRESULT StorageObject::SetClass(REFCLSID clsid) {
  if (IsReverted()) return STG_E_REVERTED;
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  node_->clsid = clsid;
  Changed();
  return S_OK;
}

HRESULT StorageObject::SetStateBits(DWORD bits, DWORD mask) {
  if (IsReverted()) return STG_E_REVERTED;
  if (!CanWrite()) return STG_E_ACCESSDENIED;
  // Only bits in mask change: state 0x0F with bits 0xF0 and mask 0x3C keeps 0x03, takes 0x30 and
  // becomes 0x33.
  node_->stateBits = (node_->stateBits & ~mask) | (bits & mask);
  Changed();
  return S_OK;
}

HRESULT StorageObject::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return STG_E_INVALIDPOINTER;
  if (IsReverted()) return STG_E_REVERTED;
  // A root element is named by its root state, a nested one by its element.
  return FillStat(*node_, parent_ ? std::u16string_view(node_->name) : root_->name, mode_, flags,
                  stat);
}

HRESULT FillStat(const Element& element, std::u16string_view name, DWORD mode, DWORD flags,
                 STATSTG* stat) {
  *stat = STATSTG{};
  stat->type = element.type == ElementType::kStream ? STGTY_STREAM : STGTY_STORAGE;
  // Storages have no content, so their size is 0.
  stat->cbSize.QuadPart = element.Size();
  stat->mtime = element.mtime;
  stat->ctime = element.ctime;
  stat->grfMode = mode;
  stat->clsid = element.clsid;
  stat->grfStateBits = element.stateBits;
  if (flags & STATFLAG_NONAME) return S_OK;
  // One extra character holds the terminator: "abc" takes (3 + 1) * 2 = 8 bytes. The caller owns
  // the name and frees it with CoTaskMemFree.
  stat->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
  if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
  std::copy(name.begin(), name.end(), stat->pwcsName);
  stat->pwcsName[name.size()] = u'\0';
  return S_OK;
}

}  // namespace com::storage
